// The board picture: every region of its pixel table, measured pixel by
// pixel on the generated file, and the wood's grain.
#include "ArtFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace slidora::art::testing;

enum class Look { Wood, Line, Field, Black };

struct Area {
    int left, top, right, bottom;  // inclusive
    Look look;
};

// Painted in order, each over the ones before it.
constexpr std::array<Area, 8> kBoardTable{{
    {0, 0, 376, 376, Look::Wood},
    {17, 17, 361, 361, Look::Line},  // the field line framing the field
    {19, 19, 359, 359, Look::Field},
    {376, 126, 376, 195, Look::Line},   // the opening closed at the picture's edge
    {360, 126, 376, 126, Look::Line},   // and along its top
    {360, 127, 375, 195, Look::Field},  // the exit, open through the field line
    {0, 0, 376, 0, Look::Black},        // the outer edge, top
    {0, 0, 0, 376, Look::Black},        // and left
}};

Look ExpectedLook(int x, int y) {
    Look look = Look::Wood;
    for (const Area& area : kBoardTable)
        if (x >= area.left && x <= area.right && y >= area.top && y <= area.bottom) look = area.look;
    return look;
}

bool LooksLike(const Rgb& c, Look look) {
    switch (look) {
        case Look::Black: return c == Rgb{0, 0, 0};
        case Look::Line: return std::max({c.r, c.g, c.b}) <= 40;
        case Look::Field: return c == kFieldGreen;
        case Look::Wood:
            return c.r >= 66 && c.r <= 181 && c.g >= 33 && c.g <= 90 && c.b >= 16 && c.b <= 41 && c.r > c.g &&
                   c.g > c.b;
    }
    return false;
}

const char* NameOf(Look look) {
    switch (look) {
        case Look::Black: return "black edge";
        case Look::Line: return "near-black line";
        case Look::Field: return "field green";
        case Look::Wood: return "wood";
    }
    return "?";
}

QImage Board(int scale = 1) { return LoadImage(BoardName(scale)); }

// Each pixel has the look of the region its natural-size pixel lies in.
void ExpectEveryPixelInItsRegion(const QImage& image, int scale) {
    ASSERT_EQ(image.size(), QSize(377, 377) * scale);
    int wrong = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const Look look = ExpectedLook(x / scale, y / scale);
            const Rgb c = RgbAt(image, x, y);
            if (!LooksLike(c, look) && ++wrong <= 10)
                ADD_FAILURE() << "(" << x << ", " << y << ") should be " << NameOf(look) << ", is " << c.r << "," << c.g
                              << "," << c.b;
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST(ArtBoard, EveryPixelHasTheLookOfItsRegion) { ExpectEveryPixelInItsRegion(Board(), 1); }

TEST(ArtBoard, TwiceAsFineItsRegionsLieAtDoubledPlaces) {
    const QImage image = Board(2);
    ExpectEveryPixelInItsRegion(image, 2);
    // The boundaries where a slip of one fine pixel would show first.
    struct Probe {
        int x, y;
        Look look;
    };
    for (const Probe& p : {Probe{1, 300, Look::Black}, Probe{2, 300, Look::Wood},  // outer edge: 2 pixels
                           Probe{300, 1, Look::Black}, Probe{300, 2, Look::Wood}, Probe{33, 300, Look::Wood},
                           Probe{34, 300, Look::Line},  // field line: 4 pixels
                           Probe{37, 300, Look::Line}, Probe{38, 300, Look::Field}, Probe{740, 253, Look::Line},
                           Probe{740, 254, Look::Field},                               // the exit's top edge
                           Probe{751, 391, Look::Field}, Probe{752, 391, Look::Line},  // its closing line
                           Probe{753, 391, Look::Line}, Probe{740, 392, Look::Wood}}) {
        EXPECT_TRUE(LooksLike(RgbAt(image, p.x, p.y), p.look)) << p.x << "," << p.y << " should be " << NameOf(p.look);
    }
}

TEST(ArtBoard, ExitMeetsTheGridOfThePieces) {
    const QImage image = Board();
    // Row 2's pieces cover rows 135 to 183; a solved target reaches column 376.
    for (int y = 135; y <= 183; ++y)
        for (int x = 352; x <= 375; ++x) EXPECT_EQ(RgbAt(image, x, y), kFieldGreen) << x << "," << y;
    // The opening's bottom edge meets the wood with no line.
    for (int x = 362; x <= 376; ++x) EXPECT_TRUE(LooksLike(RgbAt(image, x, 196), Look::Wood)) << x;
}

double Luma(const Rgb& c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; }

TEST(ArtBoard, WoodIsGrainedAlongTheVertical) {
    for (int scale : kScales) {
        SCOPED_TRACE(BoardName(scale));
        const QImage image = Board(scale);
        const int last = image.width() - 1;
        auto isWood = [scale](int x, int y) { return ExpectedLook(x / scale, y / scale) == Look::Wood; };
        double down = 0, across = 0, low = 255, high = 0;
        std::vector<QRgb> colours;
        for (int y = 1; y < last; ++y) {
            for (int x = 1; x < last; ++x) {
                if (!isWood(x, y)) continue;
                const double here = Luma(RgbAt(image, x, y));
                low = std::min(low, here);
                high = std::max(high, here);
                colours.push_back(image.pixel(x, y));
                if (isWood(x, y + 1) && isWood(x + 1, y)) {
                    down += std::abs(here - Luma(RgbAt(image, x, y + 1)));
                    across += std::abs(here - Luma(RgbAt(image, x + 1, y)));
                }
            }
        }
        // Grain lines run down: neighbours above and below differ less than neighbours side by side.
        EXPECT_LT(down * 1.5, across);
        EXPECT_GT(high - low, 40.0);
        std::sort(colours.begin(), colours.end());
        EXPECT_GE(std::unique(colours.begin(), colours.end()) - colours.begin(), 64);
    }
}

TEST(ArtBoard, TwiceAsFineWoodIsFinerDetailOfTheSameWood) {
    const FineComparison wood =
        CompareFine(Board(2), Board(1), [](int x, int y) { return ExpectedLook(x, y) == Look::Wood; });
    ASSERT_GT(wood.blocks, 20000);
    EXPECT_LT(wood.meanDifference, 4.0) << "the fine wood, averaged, is the natural wood";
    EXPECT_LT(wood.flatBlocks, 0.5) << "the fine wood is not the natural wood with its pixels doubled";
}

}  // namespace
