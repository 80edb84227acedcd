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

constexpr int length = 161;
constexpr int thickness = 49;

QImage lyingPiece(int index, int scale = 1) { return loadImage(bitmapName(101 + index, scale)); }

bool isGreen(const QImage& image, int x, int y) { return rgbAt(image, x, y) == fieldGreen; }

// How many pixels of green lie at the start of `row`, counted from the left
// (fromLeft) or the right end.
int greenRun(const QImage& image, int row, bool fromLeft) {
    const int width = image.width();
    int run = 0;
    while (run < width && isGreen(image, fromLeft ? run : width - 1 - run, row)) ++run;
    return run;
}

int greenInRow(const QImage& image, int row) {
    int count = 0;
    for (int x = 0; x < image.width(); ++x) count += isGreen(image, x, row) ? 1 : 0;
    return count;
}

TEST(ArtPieces, CornersFollowTheRoundedEndProfile) {
    // Rows 1 to 8 counted in from a long edge, as the table of reaches has them.
    constexpr std::array<int, 8> reach{23, 16, 12, 8, 6, 4, 3, 2};
    for (int index = 0; index < 16; ++index) {
        const QImage image = lyingPiece(index);
        ASSERT_FALSE(image.isNull()) << index;
        for (int fromEdge = 0; fromEdge <= thickness / 2; ++fromEdge) {
            for (int row : {fromEdge, thickness - 1 - fromEdge}) {
                for (bool fromLeft : {true, false}) {
                    SCOPED_TRACE(testing::Message()
                                 << "piece " << index << " row " << row << (fromLeft ? " left" : " right"));
                    const int run = greenRun(image, row, fromLeft);
                    if (fromEdge == 0) {
                        EXPECT_GE(run, 36);
                        EXPECT_LE(run, 40);
                    } else if (fromEdge <= 8) {
                        EXPECT_NEAR(run, reach[static_cast<std::size_t>(fromEdge - 1)], 1);
                    } else if (fromEdge <= 10) {
                        EXPECT_EQ(run, 1);
                    } else if (fromEdge == 11) {
                        EXPECT_LE(run, 1);
                    } else {
                        EXPECT_EQ(run, 0);
                    }
                }
                // The green is the corners only: none of the bar is field green.
                EXPECT_EQ(greenInRow(image, row), greenRun(image, row, true) + greenRun(image, row, false))
                    << "piece " << index << " row " << row;
            }
        }
    }
}

TEST(ArtPieces, TwiceAsFineCornersAreTheProfileDoubled) {
    for (int index = 0; index < 16; ++index) {
        const QImage natural = lyingPiece(index);
        const QImage fine = lyingPiece(index, 2);
        ASSERT_EQ(fine.size(), QSize(2 * length, 2 * thickness)) << index;
        for (int row = 0; row < 2 * thickness; ++row) {
            for (bool fromLeft : {true, false}) {
                EXPECT_EQ(greenRun(fine, row, fromLeft), 2 * greenRun(natural, row / 2, fromLeft))
                    << "piece " << index << " row " << row << (fromLeft ? " left" : " right");
            }
            EXPECT_EQ(greenInRow(fine, row), greenRun(fine, row, true) + greenRun(fine, row, false))
                << "piece " << index << " row " << row;
        }
    }
}

TEST(ArtPieces, UprightPicturesAreTheLyingOnesTurnedCounterClockwise) {
    for (int scale : scales) {
        const int long_ = length * scale, thick = thickness * scale;
        for (int index = 1; index < 16; ++index) {
            SCOPED_TRACE(bitmapName(201 + index, scale));
            const QImage lying = lyingPiece(index, scale);
            const QImage upright = loadImage(bitmapName(201 + index, scale));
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

double luma(const Rgb& c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; }

std::vector<Rgb> barPixels(const QImage& image) {
    std::vector<Rgb> bar;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (!isGreen(image, x, y)) bar.push_back(rgbAt(image, x, y));
    return bar;
}

struct Mean {
    double r = 0, g = 0, b = 0;
};

Mean meanOf(std::vector<Rgb>::const_iterator first, std::vector<Rgb>::const_iterator last) {
    Mean sum;
    for (auto it = first; it != last; ++it) {
        sum.r += it->r;
        sum.g += it->g;
        sum.b += it->b;
    }
    const auto count = static_cast<double>(last - first);
    return {sum.r / count, sum.g / count, sum.b / count};
}

void expectNear(const Mean& measured, const Rgb& wanted, const char* what) {
    EXPECT_NEAR(measured.r, wanted.r, 6.0) << what << " red";
    EXPECT_NEAR(measured.g, wanted.g, 6.0) << what << " green";
    EXPECT_NEAR(measured.b, wanted.b, 6.0) << what << " blue";
}

// Average, mean of the darkest tenth, mean of the lightest tenth (by luma).
constexpr std::array<Tones, 16> toneTable{{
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

void expectTonesOf(int index, int scale) {
    SCOPED_TRACE(bitmapName(101 + index, scale));
    std::vector<Rgb> bar = barPixels(lyingPiece(index, scale));
    ASSERT_GT(bar.size(), 7000u * static_cast<unsigned>(scale * scale));
    std::stable_sort(bar.begin(), bar.end(), [](const Rgb& a, const Rgb& b) { return luma(a) < luma(b); });
    const auto tenth = static_cast<std::ptrdiff_t>(bar.size() / 10);
    const Tones& wanted = toneTable[static_cast<std::size_t>(index)];
    expectNear(meanOf(bar.begin(), bar.end()), wanted.average, "average");
    expectNear(meanOf(bar.begin(), bar.begin() + tenth), wanted.dark, "darkest tenth");
    expectNear(meanOf(bar.end() - tenth, bar.end()), wanted.light, "lightest tenth");
}

TEST(ArtPieces, BarTonesMatchTheirTable) {
    for (int scale : scales)
        for (int index = 0; index < 16; ++index) expectTonesOf(index, scale);
}

// Pixels of the bar sorted by how far they lie from its outline.
struct BarRegions {
    std::vector<double> outline;                                   // lumas of bar pixels next to the green or the edge
    std::vector<double> inside;                                    // at least 4 pixels in from the outline
    std::vector<double> leftEnd, leftInner, rightEnd, rightInner;  // off the outline, by columns
};

bool barAt(const QImage& image, int x, int y) {
    return x >= 0 && y >= 0 && x < image.width() && y < image.height() && !isGreen(image, x, y);
}

bool nearOutline(const QImage& image, int x, int y, int reach) {
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx)
            if (!barAt(image, x + dx, y + dy)) return true;
    return false;
}

// Distances in natural-size pixels; a picture at `scale` has `scale` of
// its own to each.
BarRegions regionsOf(const QImage& image, int scale) {
    BarRegions regions;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!barAt(image, x, y)) continue;
            const double value = luma(rgbAt(image, x, y));
            if (nearOutline(image, x, y, scale)) {
                regions.outline.push_back(value);
                continue;
            }
            if (!nearOutline(image, x, y, 4 * scale)) regions.inside.push_back(value);
            const int along = x / scale;
            if (along < 10) regions.leftEnd.push_back(value);
            if (along >= 20 && along < 30) regions.leftInner.push_back(value);
            if (along > length - 11) regions.rightEnd.push_back(value);
            if (along <= length - 21 && along > length - 31) regions.rightInner.push_back(value);
        }
    }
    return regions;
}

double average(const std::vector<double>& values) {
    double sum = 0;
    for (double v : values) sum += v;
    return sum / static_cast<double>(values.size());
}

double median(std::vector<double> values) {
    auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

void expectRimEndsAndTexture(int index, int scale) {
    SCOPED_TRACE(bitmapName(101 + index, scale));
    const QImage image = lyingPiece(index, scale);
    const BarRegions regions = regionsOf(image, scale);
    EXPECT_LT(average(regions.outline), average(regions.inside));
    EXPECT_LT(median(regions.leftEnd), median(regions.leftInner));
    EXPECT_LT(median(regions.rightEnd), median(regions.rightInner));

    // A texture, not a flat fill: away from the rim and the shaded ends,
    // where the shading changes only across the bar, the colour still
    // changes along each row.
    double spread = 0;
    int rows = 0;
    for (int y = 5 * scale; y < (thickness - 5) * scale; ++y, ++rows) {
        std::vector<double> row;
        for (int x = 40 * scale; x <= 120 * scale; ++x) row.push_back(luma(rgbAt(image, x, y)));
        const double mean = average(row);
        double variance = 0;
        for (double v : row) variance += (v - mean) * (v - mean);
        spread += std::sqrt(variance / static_cast<double>(row.size()));
    }
    EXPECT_GE(spread / rows, 1.0);
}

TEST(ArtPieces, BarsAreTexturedWithADarkRimAndDarkerEnds) {
    for (int scale : scales)
        for (int index = 0; index < 16; ++index) expectRimEndsAndTexture(index, scale);
}

TEST(ArtPieces, TwiceAsFineBarsAreFinerDetailOfTheSameBars) {
    for (int index = 0; index < 16; ++index) {
        SCOPED_TRACE(index);
        const QImage natural = lyingPiece(index);
        const FineComparison bar =
            compareFine(lyingPiece(index, 2), natural, [&](int x, int y) { return !isGreen(natural, x, y); });
        ASSERT_GT(bar.blocks, 7000);
        EXPECT_LT(bar.meanDifference, 4.0) << "the fine bar, averaged, is the natural bar";
        EXPECT_LT(bar.flatBlocks, 0.5) << "the fine bar is not the natural bar with its pixels doubled";
    }
}

}  // namespace
