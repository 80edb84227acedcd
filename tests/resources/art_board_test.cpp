// The board picture: every region of its pixel table, measured pixel by
// pixel on the generated file, and the wood's grain.
#include "ArtFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace arttest;

enum class Look { wood, line, field, black };

struct Area {
    int left, top, right, bottom;   // inclusive
    Look look;
};

// Painted in order, each over the ones before it.
constexpr std::array<Area, 8> boardTable{{
    {0, 0, 376, 376, Look::wood},
    {17, 17, 361, 361, Look::line},        // the field line framing the field
    {19, 19, 359, 359, Look::field},
    {376, 126, 376, 195, Look::line},      // the opening closed at the picture's edge
    {360, 126, 376, 126, Look::line},      // and along its top
    {360, 127, 375, 195, Look::field},     // the exit, open through the field line
    {0, 0, 376, 0, Look::black},           // the outer edge, top
    {0, 0, 0, 376, Look::black},           // and left
}};

Look expectedLook(int x, int y) {
    Look look = Look::wood;
    for (const Area& area : boardTable)
        if (x >= area.left && x <= area.right && y >= area.top && y <= area.bottom) look = area.look;
    return look;
}

bool looksLike(const Rgb& c, Look look) {
    switch (look) {
        case Look::black: return c == Rgb{0, 0, 0};
        case Look::line: return std::max({c.r, c.g, c.b}) <= 40;
        case Look::field: return c == fieldGreen;
        case Look::wood:
            return c.r >= 66 && c.r <= 181 && c.g >= 33 && c.g <= 90 && c.b >= 16 && c.b <= 41 && c.r > c.g && c.g > c.b;
    }
    return false;
}

const char* nameOf(Look look) {
    switch (look) {
        case Look::black: return "black edge";
        case Look::line: return "near-black line";
        case Look::field: return "field green";
        case Look::wood: return "wood";
    }
    return "?";
}

QImage board() { return loadImage("picture/board.bmp"); }

TEST(ArtBoard, EveryPixelHasTheLookOfItsRegion) {
    const QImage image = board();
    ASSERT_EQ(image.size(), QSize(377, 377));
    int wrong = 0;
    for (int y = 0; y < 377; ++y) {
        for (int x = 0; x < 377; ++x) {
            const Look look = expectedLook(x, y);
            const Rgb c = rgbAt(image, x, y);
            if (!looksLike(c, look) && ++wrong <= 10)
                ADD_FAILURE() << "(" << x << ", " << y << ") should be " << nameOf(look) << ", is " << c.r << ","
                              << c.g << "," << c.b;
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST(ArtBoard, ExitMeetsTheGridOfThePieces) {
    const QImage image = board();
    // Row 2's pieces cover rows 135 to 183; a solved target reaches column 376.
    for (int y = 135; y <= 183; ++y)
        for (int x = 352; x <= 375; ++x) EXPECT_EQ(rgbAt(image, x, y), fieldGreen) << x << "," << y;
    // The opening's bottom edge meets the wood with no line.
    for (int x = 362; x <= 376; ++x) EXPECT_TRUE(looksLike(rgbAt(image, x, 196), Look::wood)) << x;
}

double luma(const Rgb& c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; }

TEST(ArtBoard, WoodIsGrainedAlongTheVertical) {
    const QImage image = board();
    double down = 0, across = 0, low = 255, high = 0;
    std::vector<QRgb> colours;
    for (int y = 1; y < 376; ++y) {
        for (int x = 1; x < 376; ++x) {
            if (expectedLook(x, y) != Look::wood) continue;
            const double here = luma(rgbAt(image, x, y));
            low = std::min(low, here);
            high = std::max(high, here);
            colours.push_back(image.pixel(x, y));
            if (expectedLook(x, y + 1) == Look::wood && expectedLook(x + 1, y) == Look::wood) {
                down += std::abs(here - luma(rgbAt(image, x, y + 1)));
                across += std::abs(here - luma(rgbAt(image, x + 1, y)));
            }
        }
    }
    // Grain lines run down: neighbours above and below differ less than neighbours side by side.
    EXPECT_LT(down * 1.5, across);
    EXPECT_GT(high - low, 40.0);
    std::sort(colours.begin(), colours.end());
    EXPECT_GE(std::unique(colours.begin(), colours.end()) - colours.begin(), 64);
}

}  // namespace
