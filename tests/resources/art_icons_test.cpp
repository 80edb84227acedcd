// The four icons: real .ico files with one 32 x 32 image in the standard 16
// colours, and the pixels of the miniature board and of the two pointers.
#include "ArtFiles.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using namespace slidora::art::testing;

constexpr int kSize = 32;

const std::array<Rgb, 16> kStandardColours{{
    {0, 0, 0},
    {128, 0, 0},
    {0, 128, 0},
    {128, 128, 0},
    {0, 0, 128},
    {128, 0, 128},
    {0, 128, 128},
    {192, 192, 192},
    {128, 128, 128},
    {255, 0, 0},
    {0, 255, 0},
    {255, 255, 0},
    {0, 0, 255},
    {255, 0, 255},
    {0, 255, 255},
    {255, 255, 255},
}};

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kSilver{192, 192, 192};
constexpr Rgb kOlive{128, 128, 0};
constexpr Rgb kYellow{255, 255, 0};
constexpr Rgb kWhite{255, 255, 255};

std::string IconName(int id) { return "icon/" + std::to_string(id) + ".ico"; }

TEST(ArtIcons, AreIcoFilesWithOneSixteenColourImage) {
    for (int id : {1, 101, 102, 401}) {
        SCOPED_TRACE(id);
        const Bytes bytes = ReadBytes(IconName(id));
        ASSERT_GT(bytes.size(), 62u);
        EXPECT_EQ(Field(bytes, 0, 2), 0u);
        EXPECT_EQ(Field(bytes, 2, 2), 1u) << "type: icon";
        EXPECT_EQ(Field(bytes, 4, 2), 1u) << "one image";
        EXPECT_EQ(bytes[6], kSize);
        EXPECT_EQ(bytes[7], kSize);
        EXPECT_EQ(Field(bytes, 12, 2), 4u) << "bits per pixel in the directory";
        const std::uint32_t imageBytes = Field(bytes, 14, 4);
        const std::uint32_t offset = Field(bytes, 18, 4);
        EXPECT_EQ(offset + imageBytes, bytes.size());
        // BITMAPINFOHEADER: height doubled for the colour image and the AND mask.
        EXPECT_EQ(Field(bytes, offset, 4), 40u);
        EXPECT_EQ(Field(bytes, offset + 4, 4), static_cast<std::uint32_t>(kSize));
        EXPECT_EQ(Field(bytes, offset + 8, 4), static_cast<std::uint32_t>(2 * kSize));
        EXPECT_EQ(Field(bytes, offset + 14, 2), 4u);
        for (std::size_t i = 0; i < 16; ++i) {
            const std::size_t entry = offset + 40 + 4 * i;
            const Rgb colour{bytes[entry + 2], bytes[entry + 1], bytes[entry]};
            EXPECT_EQ(colour, kStandardColours[i]) << "palette entry " << i;
        }
        // 4-bit colour rows of 16 bytes and 1-bit mask rows of 4 bytes.
        EXPECT_EQ(imageBytes, 40u + 64u + 16u * kSize + 4u * kSize);

        const QImage image = LoadImage(IconName(id));
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(kSize, kSize));
    }
}

TEST(ArtIcons, AboutPictureIsTheApplicationIcon) { EXPECT_EQ(ReadBytes(IconName(1)), ReadBytes(IconName(401))); }

struct Fill {
    int left, top, right, bottom;  // inclusive
    Rgb colour;
};

void ExpectFill(const QImage& image, const Fill& area) {
    for (int y = area.top; y <= area.bottom; ++y)
        for (int x = area.left; x <= area.right; ++x) EXPECT_EQ(RgbAt(image, x, y), area.colour) << x << "," << y;
}

TEST(ArtIcons, BoardIconShowsTenOutlinedBlocksInASilverFrame) {
    const QImage image = LoadImage(IconName(1)).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) ASSERT_EQ(qAlpha(image.pixel(x, y)), 255) << x << "," << y;

    // The olive ground round the silver square, and the exit tab.
    for (int i = 0; i < kSize; ++i) {
        for (int edge : {0, 1, 2}) {
            EXPECT_EQ(RgbAt(image, i, edge), kOlive);
            EXPECT_EQ(RgbAt(image, edge, i), kOlive);
        }
        if (i < 11 || i > 15) {
            for (int edge : {29, 30, 31}) EXPECT_EQ(RgbAt(image, edge, i), kOlive) << edge << "," << i;
        }
    }
    ExpectFill(image, {29, 11, 31, 15, kSilver});
    for (int i = 3; i <= 28; ++i) {
        EXPECT_EQ(RgbAt(image, i, 3), kSilver);
        EXPECT_EQ(RgbAt(image, 3, i), kSilver);
        EXPECT_EQ(RgbAt(image, i, 28), kSilver);
        EXPECT_EQ(RgbAt(image, 28, i), kSilver);
    }

    const std::array<Fill, 10> blocks{{
        {5, 5, 13, 7, {255, 0, 0}},
        {18, 5, 26, 7, {0, 0, 255}},
        {5, 11, 9, 13, kWhite},
        {13, 11, 18, 13, kYellow},
        {22, 11, 26, 13, {128, 0, 0}},
        {5, 18, 7, 26, {0, 255, 255}},
        {11, 18, 15, 20, {0, 255, 0}},
        {11, 24, 15, 26, {0, 0, 128}},
        {19, 18, 20, 26, kOlive},
        {24, 18, 26, 26, {255, 0, 255}},
    }};
    for (const Fill& block : blocks) {
        SCOPED_TRACE(testing::Message() << "block at " << block.left << "," << block.top);
        ExpectFill(image, block);
        // A one-pixel black outline all round.
        for (int x = block.left - 1; x <= block.right + 1; ++x) {
            EXPECT_EQ(RgbAt(image, x, block.top - 1), kBlack);
            EXPECT_EQ(RgbAt(image, x, block.bottom + 1), kBlack);
        }
        for (int y = block.top - 1; y <= block.bottom + 1; ++y) {
            EXPECT_EQ(RgbAt(image, block.left - 1, y), kBlack);
            EXPECT_EQ(RgbAt(image, block.right + 1, y), kBlack);
        }
    }
}

QImage Pointer(int id) { return LoadImage(IconName(id)).convertToFormat(QImage::Format_ARGB32); }

bool Opaque(const QImage& image, int x, int y) { return qAlpha(image.pixel(x, y)) == 255; }

// What the horizontal pointer must show, along one axis: `along` runs from
// tip to tip, `across` over the bases. The vertical pointer is the same with
// the axes swapped.
void ExpectPointerShape(const QImage& image, bool upright) {
    auto at = [&](int along, int across) {
        return upright ? RgbAt(image, across, along) : RgbAt(image, along, across);
    };
    auto isOpaque = [&](int along, int across) {
        if (along < 0 || across < 0 || along >= kSize || across >= kSize) return false;
        return upright ? Opaque(image, across, along) : Opaque(image, along, across);
    };

    // Alpha is either fully on or fully off (an AND mask).
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const int alpha = qAlpha(image.pixel(x, y));
            EXPECT_TRUE(alpha == 0 || alpha == 255) << x << "," << y;
        }
    // Transparent background: the corners and the space above and below the bases.
    for (int corner : {0, 31}) {
        EXPECT_FALSE(isOpaque(corner, 0));
        EXPECT_FALSE(isOpaque(corner, 31));
    }
    for (int base : {12, 19}) {
        EXPECT_FALSE(isOpaque(base, 0));
        EXPECT_FALSE(isOpaque(base, 31));
        // Each base: black, from 2 to 28.
        for (int across = 2; across <= 28; ++across) EXPECT_EQ(at(base, across), kBlack) << base << "," << across;
        EXPECT_FALSE(isOpaque(base, 1));
        EXPECT_FALSE(isOpaque(base, 29));
    }
    // The tips, on the middle line.
    EXPECT_TRUE(isOpaque(0, 15));
    EXPECT_TRUE(isOpaque(31, 15));
    EXPECT_FALSE(isOpaque(0, 13));
    EXPECT_FALSE(isOpaque(31, 17));

    // Each triangle is yellow inside its black edges and holds a black letter.
    for (auto [from, to] : {std::pair{1, 11}, std::pair{20, 30}}) {
        int yellowCount = 0, inkCount = 0;
        for (int along = from; along <= to; ++along) {
            for (int across = 0; across < kSize; ++across) {
                if (!isOpaque(along, across)) continue;
                const bool edge = !isOpaque(along, across - 1) || !isOpaque(along, across + 1) ||
                                  !isOpaque(along - 1, across) || !isOpaque(along + 1, across);
                if (at(along, across) == kYellow) ++yellowCount;
                if (!edge && at(along, across) == kBlack) ++inkCount;
            }
        }
        EXPECT_GT(yellowCount, 80) << "triangle " << from;
        EXPECT_GE(inkCount, 10) << "letter in triangle " << from;
    }
}

// Reads the black letter inside `area` of a pointer: the ink is black that
// touches no transparent pixel (the outlines all do). An L has a full bottom
// stroke and nothing in its top right; an R has its bowl there and a split foot.
char LetterIn(const QImage& image, QRect area) {
    QRect ink;
    const auto inked = [&](int x, int y) {
        if (!area.contains(x, y) || !Opaque(image, x, y) || RgbAt(image, x, y) != kBlack) return false;
        for (auto [dx, dy] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}})
            if (!Opaque(image, x + dx, y + dy)) return false;
        return true;
    };
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (inked(x, y)) ink |= QRect(x, y, 1, 1);
    if (ink.width() < 3 || ink.height() < 3) return '?';
    bool fullFoot = true;
    for (int x = ink.left(); x <= ink.right(); ++x) fullFoot = fullFoot && inked(x, ink.bottom());
    bool topRight = false;
    for (int y = ink.top(); y <= ink.top() + ink.height() / 3; ++y)
        for (int x = ink.left() + ink.width() * 3 / 5; x <= ink.right(); ++x) topRight = topRight || inked(x, y);
    if (fullFoot && !topRight) return 'L';
    if (!fullFoot && topRight) return 'R';
    return '?';
}

TEST(ArtIcons, PointersCarryLTowardsTheLeftButtonsWayAndRTowardsTheRightButtons) {
    // Left button: left or up. Right button: right or down. Bases excluded.
    const QImage lying = Pointer(101);
    EXPECT_EQ(LetterIn(lying, QRect(QPoint(1, 0), QPoint(11, 31))), 'L');
    EXPECT_EQ(LetterIn(lying, QRect(QPoint(20, 0), QPoint(30, 31))), 'R');
    const QImage upright = Pointer(102);
    EXPECT_EQ(LetterIn(upright, QRect(QPoint(0, 1), QPoint(31, 11))), 'L');
    EXPECT_EQ(LetterIn(upright, QRect(QPoint(0, 20), QPoint(31, 30))), 'R');
}

TEST(ArtIcons, HorizontalPointerHasTrianglesBackToBackAndADisc) {
    const QImage image = Pointer(101);
    ExpectPointerShape(image, false);
    // The disc between the bases: x 13 to 18, y 12 to 18, white with a black outline.
    QRect disc;
    for (int y = 0; y < kSize; ++y)
        for (int x = 13; x <= 18; ++x)
            if (Opaque(image, x, y)) disc |= QRect(x, y, 1, 1);
    EXPECT_EQ(disc, QRect(QPoint(13, 12), QPoint(18, 18)));
    EXPECT_EQ(RgbAt(image, 15, 15), kWhite);
    EXPECT_EQ(RgbAt(image, 13, 15), kBlack);
    EXPECT_EQ(RgbAt(image, 18, 15), kBlack);
}

TEST(ArtIcons, VerticalPointerIsTheSameDesignUpright) {
    const QImage image = Pointer(102);
    ExpectPointerShape(image, true);
    QRect disc;
    for (int y = 13; y <= 18; ++y)
        for (int x = 0; x < kSize; ++x)
            if (Opaque(image, x, y)) disc |= QRect(x, y, 1, 1);
    EXPECT_EQ(disc, QRect(QPoint(12, 13), QPoint(18, 18)));
    EXPECT_EQ(RgbAt(image, 15, 15), kWhite);

    // The outlines are the horizontal pointer's mirrored across the diagonal;
    // only the letters differ, kept upright.
    const QImage lying = Pointer(101);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) EXPECT_EQ(Opaque(image, x, y), Opaque(lying, y, x)) << x << "," << y;
}

}  // namespace
