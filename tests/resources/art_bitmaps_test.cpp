// The generated bitmaps as files: real 8-bit Windows BMPs with a palette of
// 256 colours each, of the sizes the board and the pieces are laid out for,
// and twice those for the set drawn twice as fine.
#include "ArtFiles.h"

#include <gtest/gtest.h>

namespace {

using namespace slidora::art::testing;

struct BitmapCase {
    std::string name;
    int width;
    int height;
};

// Both sets: the natural size and the one drawn twice as fine.
std::vector<BitmapCase> AllBitmaps() {
    std::vector<BitmapCase> cases;
    for (int scale : kScales) {
        cases.push_back({BoardName(scale), 377 * scale, 377 * scale});
        for (int id = 101; id <= 116; ++id) cases.push_back({BitmapName(id, scale), 161 * scale, 49 * scale});
        for (int id = 202; id <= 216; ++id) cases.push_back({BitmapName(id, scale), 49 * scale, 161 * scale});
    }
    return cases;
}

TEST(ArtBitmaps, AreEightBitBmpsWithFullPalettes) {
    for (const auto& bitmap : AllBitmaps()) {
        SCOPED_TRACE(bitmap.name);
        const Bytes bytes = ReadBytes(bitmap.name);
        ASSERT_GT(bytes.size(), 54u);
        EXPECT_EQ(bytes[0], 'B');
        EXPECT_EQ(bytes[1], 'M');
        EXPECT_EQ(Field(bytes, 2, 4), bytes.size());
        EXPECT_EQ(Field(bytes, 14, 4), 40u) << "BITMAPINFOHEADER";
        EXPECT_EQ(static_cast<int>(Field(bytes, 18, 4)), bitmap.width);
        EXPECT_EQ(static_cast<int>(Field(bytes, 22, 4)), bitmap.height) << "positive height: bottom-up rows";
        EXPECT_EQ(Field(bytes, 28, 2), 8u) << "bits per pixel";
        EXPECT_EQ(Field(bytes, 30, 4), 0u) << "uncompressed";
        const std::uint32_t coloursUsed = Field(bytes, 46, 4);
        EXPECT_TRUE(coloursUsed == 0 || coloursUsed == 256);
        const std::uint32_t pixelOffset = Field(bytes, 10, 4);
        EXPECT_EQ(pixelOffset, 14u + 40u + 256u * 4u);
        const auto stride = static_cast<std::uint32_t>((bitmap.width + 3) / 4 * 4);
        EXPECT_EQ(bytes.size(), pixelOffset + stride * static_cast<std::uint32_t>(bitmap.height));
        EXPECT_EQ(NonZeroPadding(bytes, bitmap.width, bitmap.height), 0);

        const QImage image = LoadImage(bitmap.name);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.width(), bitmap.width);
        EXPECT_EQ(image.height(), bitmap.height);
        EXPECT_EQ(image.format(), QImage::Format_Indexed8);
        EXPECT_EQ(image.colorCount(), 256);
    }
}

}  // namespace
