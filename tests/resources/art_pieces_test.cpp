// The sixteen piece pictures, measured on the generated files: the rounded
// corner profile, the upright pictures turned from the lying ones, the tones
// of each bar and the rim and end shading that make it look rounded; for
// the set drawn twice as fine too.
#include "ArtFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using namespace slidora::art::testing;

constexpr int kLength = 161;
constexpr int kThickness = 49;

QImage LyingPiece(int index, int scale = 1) { return LoadImage(BitmapName(101 + index, scale)); }

bool IsGreen(const QImage& image, int x, int y) { return RgbAt(image, x, y) == kFieldGreen; }

// How many pixels of green lie at the start of `row`, counted from the left
// (fromLeft) or the right end.
int GreenRun(const QImage& image, int row, bool fromLeft) {
    const int width = image.width();
    int run = 0;
    while (run < width && IsGreen(image, fromLeft ? run : width - 1 - run, row)) ++run;
    return run;
}

int GreenInRow(const QImage& image, int row) {
    int count = 0;
    for (int x = 0; x < image.width(); ++x) count += IsGreen(image, x, row) ? 1 : 0;
    return count;
}

TEST(ArtPieces, CornersFollowTheRoundedEndProfile) {
    // Rows 1 to 8 counted in from a long edge, as the table of reaches has them.
    constexpr std::array<int, 8> kReach{23, 16, 12, 8, 6, 4, 3, 2};
    for (int index = 0; index < 16; ++index) {
        const QImage image = LyingPiece(index);
        ASSERT_FALSE(image.isNull()) << index;
        for (int fromEdge = 0; fromEdge <= kThickness / 2; ++fromEdge) {
            for (int row : {fromEdge, kThickness - 1 - fromEdge}) {
                for (bool fromLeft : {true, false}) {
                    SCOPED_TRACE(testing::Message()
                                 << "piece " << index << " row " << row << (fromLeft ? " left" : " right"));
                    const int run = GreenRun(image, row, fromLeft);
                    if (fromEdge == 0) {
                        EXPECT_GE(run, 36);
                        EXPECT_LE(run, 40);
                    } else if (fromEdge <= 8) {
                        EXPECT_NEAR(run, kReach[static_cast<std::size_t>(fromEdge - 1)], 1);
                    } else if (fromEdge <= 10) {
                        EXPECT_EQ(run, 1);
                    } else if (fromEdge == 11) {
                        EXPECT_LE(run, 1);
                    } else {
                        EXPECT_EQ(run, 0);
                    }
                }
                // The green is the corners only: none of the bar is field green.
                EXPECT_EQ(GreenInRow(image, row), GreenRun(image, row, true) + GreenRun(image, row, false))
                    << "piece " << index << " row " << row;
            }
        }
    }
}

TEST(ArtPieces, TwiceAsFineCornersAreTheProfileDoubled) {
    for (int index = 0; index < 16; ++index) {
        const QImage natural = LyingPiece(index);
        const QImage fine = LyingPiece(index, 2);
        ASSERT_EQ(fine.size(), QSize(2 * kLength, 2 * kThickness)) << index;
        for (int row = 0; row < 2 * kThickness; ++row) {
            for (bool fromLeft : {true, false}) {
                EXPECT_EQ(GreenRun(fine, row, fromLeft), 2 * GreenRun(natural, row / 2, fromLeft))
                    << "piece " << index << " row " << row << (fromLeft ? " left" : " right");
            }
            EXPECT_EQ(GreenInRow(fine, row), GreenRun(fine, row, true) + GreenRun(fine, row, false))
                << "piece " << index << " row " << row;
        }
    }
}

TEST(ArtPieces, UprightPicturesAreTheLyingOnesTurnedCounterClockwise) {
    for (int scale : kScales) {
        const int long_ = kLength * scale, thick = kThickness * scale;
        for (int index = 1; index < 16; ++index) {
            SCOPED_TRACE(BitmapName(201 + index, scale));
            const QImage lying = LyingPiece(index, scale);
            const QImage upright = LoadImage(BitmapName(201 + index, scale));
            ASSERT_EQ(upright.width(), thick);
            ASSERT_EQ(upright.height(), long_);
            EXPECT_EQ(upright.colorTable(), lying.colorTable());
            int mismatches = 0;
            for (int y = 0; y < thick; ++y)
                for (int x = 0; x < long_; ++x)
                    // The right end becomes the top row.
                    mismatches += upright.pixelIndex(y, long_ - 1 - x) != lying.pixelIndex(x, y) ? 1 : 0;
            EXPECT_EQ(mismatches, 0);
        }
    }
}

struct Tones {
    Rgb average, dark, light;
};

double Luma(const Rgb& c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; }

std::vector<Rgb> BarPixels(const QImage& image) {
    std::vector<Rgb> bar;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (!IsGreen(image, x, y)) bar.push_back(RgbAt(image, x, y));
    return bar;
}

struct Mean {
    double r = 0, g = 0, b = 0;
};

Mean MeanOf(std::vector<Rgb>::const_iterator first, std::vector<Rgb>::const_iterator last) {
    Mean sum;
    for (auto it = first; it != last; ++it) {
        sum.r += it->r;
        sum.g += it->g;
        sum.b += it->b;
    }
    const auto count = static_cast<double>(last - first);
    return {sum.r / count, sum.g / count, sum.b / count};
}

void ExpectNear(const Mean& measured, const Rgb& wanted, const char* what) {
    EXPECT_NEAR(measured.r, wanted.r, 6.0) << what << " red";
    EXPECT_NEAR(measured.g, wanted.g, 6.0) << what << " green";
    EXPECT_NEAR(measured.b, wanted.b, 6.0) << what << " blue";
}

// Average, mean of the darkest tenth, mean of the lightest tenth (by luma).
constexpr std::array<Tones, 16> kToneTable{{
    {{138, 94, 80}, {137, 47, 47}, {140, 134, 101}},
    {{159, 118, 69}, {150, 111, 69}, {171, 127, 69}},
    {{136, 66, 31}, {94, 46, 21}, {176, 85, 41}},
    {{112, 50, 7}, {94, 38, 5}, {123, 57, 8}},
    {{133, 90, 42}, {105, 70, 33}, {156, 107, 49}},
    {{97, 40, 24}, {66, 24, 8}, {115, 49, 33}},
    {{146, 107, 60}, {120, 82, 51}, {157, 123, 71}},
    {{124, 90, 39}, {95, 60, 16}, {160, 128, 69}},
    {{156, 122, 88}, {116, 83, 44}, {173, 140, 102}},
    {{131, 104, 39}, {115, 82, 26}, {140, 117, 48}},
    {{139, 67, 32}, {96, 47, 22}, {176, 85, 41}},
    {{118, 102, 78}, {102, 85, 62}, {132, 118, 100}},
    {{142, 69, 10}, {119, 51, 0}, {166, 85, 16}},
    {{132, 91, 44}, {77, 56, 33}, {156, 107, 49}},
    {{103, 43, 28}, {46, 14, 7}, {115, 49, 33}},
    {{126, 76, 49}, {103, 54, 33}, {150, 101, 66}},
}};

void ExpectTonesOf(int index, int scale) {
    SCOPED_TRACE(BitmapName(101 + index, scale));
    std::vector<Rgb> bar = BarPixels(LyingPiece(index, scale));
    ASSERT_GT(bar.size(), 7000u * static_cast<unsigned>(scale * scale));
    std::stable_sort(bar.begin(), bar.end(), [](const Rgb& a, const Rgb& b) { return Luma(a) < Luma(b); });
    const auto tenth = static_cast<std::ptrdiff_t>(bar.size() / 10);
    const Tones& wanted = kToneTable[static_cast<std::size_t>(index)];
    ExpectNear(MeanOf(bar.begin(), bar.end()), wanted.average, "average");
    ExpectNear(MeanOf(bar.begin(), bar.begin() + tenth), wanted.dark, "darkest tenth");
    ExpectNear(MeanOf(bar.end() - tenth, bar.end()), wanted.light, "lightest tenth");
}

TEST(ArtPieces, BarTonesMatchTheirTable) {
    for (int scale : kScales)
        for (int index = 0; index < 16; ++index) ExpectTonesOf(index, scale);
}

// Pixels of the bar sorted by how far they lie from its outline.
struct BarRegions {
    std::vector<double> outline;                                   // lumas of bar pixels next to the green or the edge
    std::vector<double> inside;                                    // at least 4 pixels in from the outline
    std::vector<double> leftEnd, leftInner, rightEnd, rightInner;  // off the outline, by columns
};

bool BarAt(const QImage& image, int x, int y) {
    return x >= 0 && y >= 0 && x < image.width() && y < image.height() && !IsGreen(image, x, y);
}

bool NearOutline(const QImage& image, int x, int y, int reach) {
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx)
            if (!BarAt(image, x + dx, y + dy)) return true;
    return false;
}

// Distances in natural-size pixels; a picture at `scale` has `scale` of
// its own to each.
BarRegions RegionsOf(const QImage& image, int scale) {
    BarRegions regions;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!BarAt(image, x, y)) continue;
            const double value = Luma(RgbAt(image, x, y));
            if (NearOutline(image, x, y, scale)) {
                regions.outline.push_back(value);
                continue;
            }
            if (!NearOutline(image, x, y, 4 * scale)) regions.inside.push_back(value);
            const int along = x / scale;
            if (along < 10) regions.leftEnd.push_back(value);
            if (along >= 20 && along < 30) regions.leftInner.push_back(value);
            if (along > kLength - 11) regions.rightEnd.push_back(value);
            if (along <= kLength - 21 && along > kLength - 31) regions.rightInner.push_back(value);
        }
    }
    return regions;
}

double Average(const std::vector<double>& values) {
    double sum = 0;
    for (double v : values) sum += v;
    return sum / static_cast<double>(values.size());
}

double Median(std::vector<double> values) {
    auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

void ExpectRimEndsAndTexture(int index, int scale) {
    SCOPED_TRACE(BitmapName(101 + index, scale));
    const QImage image = LyingPiece(index, scale);
    const BarRegions regions = RegionsOf(image, scale);
    EXPECT_LT(Average(regions.outline), Average(regions.inside));
    EXPECT_LT(Median(regions.leftEnd), Median(regions.leftInner));
    EXPECT_LT(Median(regions.rightEnd), Median(regions.rightInner));

    // A texture, not a flat fill: away from the rim and the shaded ends,
    // where the shading changes only across the bar, the colour still
    // changes along each row.
    double spread = 0;
    int rows = 0;
    for (int y = 5 * scale; y < (kThickness - 5) * scale; ++y, ++rows) {
        std::vector<double> row;
        for (int x = 40 * scale; x <= 120 * scale; ++x) row.push_back(Luma(RgbAt(image, x, y)));
        const double mean = Average(row);
        double variance = 0;
        for (double v : row) variance += (v - mean) * (v - mean);
        spread += std::sqrt(variance / static_cast<double>(row.size()));
    }
    EXPECT_GE(spread / rows, 1.0);
}

TEST(ArtPieces, BarsAreTexturedWithADarkRimAndDarkerEnds) {
    for (int scale : kScales)
        for (int index = 0; index < 16; ++index) ExpectRimEndsAndTexture(index, scale);
}

TEST(ArtPieces, TwiceAsFineBarsAreFinerDetailOfTheSameBars) {
    for (int index = 0; index < 16; ++index) {
        SCOPED_TRACE(index);
        const QImage natural = LyingPiece(index);
        const FineComparison bar =
            CompareFine(LyingPiece(index, 2), natural, [&](int x, int y) { return !IsGreen(natural, x, y); });
        ASSERT_GT(bar.blocks, 7000);
        EXPECT_LT(bar.meanDifference, 4.0) << "the fine bar, averaged, is the natural bar";
        EXPECT_LT(bar.flatBlocks, 0.5) << "the fine bar is not the natural bar with its pixels doubled";
    }
}

}  // namespace
