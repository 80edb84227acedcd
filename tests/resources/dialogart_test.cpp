// The win dialog's two pictures as the generator writes them: read back from
// the BMP files byte by byte, not through Qt's image loader.
#include "ArtFiles.h"

#include <QColor>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QTemporaryDir>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr QRgb kBackground = 0xFFC0C0FF;
constexpr QRgb kCream = 0xFFFFFFCE;
constexpr QRgb kShadowGrey = 0xFFE7E7E7;
constexpr QRgb kPalePink = 0xFFFFD6D6;
constexpr QRgb kPink = 0xFFFF9C9C;

const std::string kBubblePath = "/res/picture/win_bubble.bmp";
const std::string kRosettePath = "/res/picture/win_rosette.bmp";
// Drawn twice as fine, for screens of double pixel density.
const std::string kFineBubblePath = "/res/picture/win_bubble@2x.bmp";
const std::string kFineRosettePath = "/res/picture/win_rosette@2x.bmp";

Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t Le(const Bytes& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = value << 8 | bytes.at(at + static_cast<std::size_t>(i));
    }
    return value;
}

// An 8 bpp bottom-up BMP, decoded by hand.
struct Bmp8 {
    Bytes bytes;
    int width = 0;
    int height = 0;

    explicit Bmp8(Bytes fileBytes) : bytes(std::move(fileBytes)) {
        if (bytes.size() >= 54) {
            width = static_cast<int>(Le(bytes, 18, 4));
            height = static_cast<int>(Le(bytes, 22, 4));
        }
    }
    std::uint32_t paletteEntries() const {
        const std::uint32_t used = Le(bytes, 46, 4);
        return used == 0 ? 256 : used;
    }
    QRgb paletteColour(std::uint32_t index) const {
        const std::size_t at = 14 + Le(bytes, 14, 4) + 4 * index;
        return qRgb(bytes.at(at + 2), bytes.at(at + 1), bytes.at(at));
    }
    QRgb at(int x, int y) const {
        const auto stride = static_cast<std::size_t>((width + 3) / 4 * 4);
        const std::size_t row = static_cast<std::size_t>(height - 1 - y);
        return paletteColour(bytes.at(Le(bytes, 10, 4) + row * stride + static_cast<std::size_t>(x)));
    }
    int countWhere(const QRect& area, const std::function<bool(QRgb)>& wanted) const {
        int found = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                found += wanted(at(x, y)) ? 1 : 0;
            }
        }
        return found;
    }
    int count(const QRect& area, QRgb colour) const {
        return countWhere(area, [colour](QRgb c) { return c == colour; });
    }
    QRect rect() const { return {0, 0, width, height}; }
};

Bmp8 Load(const std::string& name) { return Bmp8(ReadFile(SLIDORA_GENERATED_DIR + name)); }

bool IsDark(QRgb c) { return qRed(c) + qGreen(c) + qBlue(c) < 300; }

// Walking in from the picture's edge along `line`: how many dark pixels the
// first dark stretch holds, and whether shadow grey came before it.
struct Crossing {
    int darkRun = 0;
    bool shadowFirst = false;
};

Crossing CrossFromEdge(const std::vector<QRgb>& line) {
    Crossing crossing;
    std::size_t i = 0;
    for (; i < line.size() && !IsDark(line[i]); ++i) {
        crossing.shadowFirst = crossing.shadowFirst || line[i] == kShadowGrey;
    }
    for (; i < line.size() && IsDark(line[i]); ++i) {
        ++crossing.darkRun;
    }
    return crossing;
}

std::vector<QRgb> Row(const Bmp8& bmp, int y, bool fromRight) {
    std::vector<QRgb> line;
    for (int i = 0; i < bmp.width; ++i) {
        line.push_back(bmp.at(fromRight ? bmp.width - 1 - i : i, y));
    }
    return line;
}

std::vector<QRgb> Column(const Bmp8& bmp, int x, bool fromBottom) {
    std::vector<QRgb> line;
    for (int i = 0; i < bmp.height; ++i) {
        line.push_back(bmp.at(x, fromBottom ? bmp.height - 1 - i : i));
    }
    return line;
}

// The outline's true thickness on one side is its thinnest crossing among
// lines that meet the oval's rim head-on somewhere in the band.
int ThinnestCrossing(const std::vector<std::vector<QRgb>>& lines) {
    int thinnest = 1000;
    for (const auto& line : lines) {
        const int run = CrossFromEdge(line).darkRun;
        if (run > 0) {
            thinnest = std::min(thinnest, run);
        }
    }
    return thinnest;
}

struct PictureFormat {
    std::string path;
    int width;
    int height;
};

// Names each case by its file, so the cases keep their names from run to run.
void PrintTo(const PictureFormat& format, std::ostream* out) { *out << format.path; }

class DialogPictureFormat : public testing::TestWithParam<PictureFormat> {};

TEST_P(DialogPictureFormat, IsAnUncompressed8BitPaletteBmpOnTheDialogBackground) {
    const PictureFormat& expected = GetParam();
    const Bmp8 bmp = Load(expected.path);
    ASSERT_GE(bmp.bytes.size(), 54u) << expected.path;
    EXPECT_EQ(bmp.bytes[0], 'B');
    EXPECT_EQ(bmp.bytes[1], 'M');
    EXPECT_EQ(Le(bmp.bytes, 2, 4), bmp.bytes.size());
    EXPECT_EQ(Le(bmp.bytes, 14, 4), 40u) << "info header size";
    EXPECT_EQ(bmp.width, expected.width);
    EXPECT_EQ(bmp.height, expected.height) << "positive height: rows stored bottom-up";
    EXPECT_EQ(Le(bmp.bytes, 26, 2), 1u) << "planes";
    EXPECT_EQ(Le(bmp.bytes, 28, 2), 8u) << "bits per pixel";
    EXPECT_EQ(Le(bmp.bytes, 30, 4), 0u) << "compression";
    ASSERT_LE(bmp.paletteEntries(), 256u);
    const std::uint32_t stride = (static_cast<std::uint32_t>(expected.width) + 3) / 4 * 4;
    EXPECT_EQ(Le(bmp.bytes, 10, 4), 54 + 4 * bmp.paletteEntries()) << "pixels follow the palette";
    EXPECT_EQ(bmp.bytes.size(), Le(bmp.bytes, 10, 4) + stride * static_cast<std::uint32_t>(expected.height));
    EXPECT_EQ(slidora::art::testing::NonZeroPadding(bmp.bytes, bmp.width, bmp.height), 0);

    for (const auto& [x, y] :
         {std::pair{0, 0}, {bmp.width - 1, 0}, {0, bmp.height - 1}, {bmp.width - 1, bmp.height - 1}}) {
        EXPECT_EQ(bmp.at(x, y), kBackground) << expected.path << " corner " << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(WinDialog, DialogPictureFormat,
                         testing::Values(PictureFormat{kBubblePath, 275, 128}, PictureFormat{kRosettePath, 163, 172},
                                         PictureFormat{kFineBubblePath, 550, 256},
                                         PictureFormat{kFineRosettePath, 326, 344}));

TEST(WinBubble, TheThreeLinesOfTextSitOnCream) {
    const Bmp8 bubble = Load(kBubblePath);
    // Where "Congratulations!", "You Solved It!" and "Here's Your Score!"
    // put ink in 14.25 pt bold italic serif, in the labels' places.
    for (const QRect& ink : {QRect(QPoint(41, 20), QPoint(174, 38)), QRect(QPoint(81, 44), QPoint(190, 59)),
                             QRect(QPoint(105, 68), QPoint(254, 86))}) {
        EXPECT_EQ(bubble.count(ink, kCream), ink.width() * ink.height())
            << "text line at " << ink.x() << "," << ink.y();
    }
}

TEST(WinBubble, OutlineIsHeavyOnTheLeftAndBottomAndLightOnTheTopAndRight) {
    const Bmp8 bubble = Load(kBubblePath);
    std::vector<std::vector<QRgb>> fromLeft, fromRight, fromTop, fromBottom;
    for (int y = 30; y <= 85; ++y) {
        fromLeft.push_back(Row(bubble, y, false));
        fromRight.push_back(Row(bubble, y, true));
    }
    for (int x = 80; x < 200; ++x) {
        fromTop.push_back(Column(bubble, x, false));
        fromBottom.push_back(Column(bubble, x, true));
    }
    const int left = ThinnestCrossing(fromLeft);
    const int right = ThinnestCrossing(fromRight);
    const int top = ThinnestCrossing(fromTop);
    const int bottom = ThinnestCrossing(fromBottom);
    EXPECT_GE(left, 4);
    EXPECT_GE(bottom, 4);
    EXPECT_GE(top, 1);
    EXPECT_GE(right, 1);
    EXPECT_GE(left, 2 * right);
    EXPECT_GE(bottom, 2 * top);
}

TEST(WinBubble, ShadowShowsBelowAndLeftOnly) {
    const Bmp8 bubble = Load(kBubblePath);
    const int middleRow = 57;
    const int middleColumn = 143;
    EXPECT_TRUE(CrossFromEdge(Row(bubble, middleRow, false)).shadowFirst);
    EXPECT_TRUE(CrossFromEdge(Column(bubble, middleColumn, true)).shadowFirst);
    EXPECT_FALSE(CrossFromEdge(Row(bubble, middleRow, true)).shadowFirst);
    EXPECT_FALSE(CrossFromEdge(Column(bubble, middleColumn, false)).shadowFirst);
    EXPECT_GT(bubble.count(bubble.rect(), kShadowGrey), 500);
}

// The rosette picture sits at dialog pixel (200, 112) and so overlaps the
// bubble's lower right corner; whichever the dialog puts on top, nothing of
// either picture may be drawn there.
TEST(WinDialogPictures, LeaveTheirOverlapPlainBackground) {
    struct Pair {
        std::string bubble, rosette;
        int scale;
    };
    for (const Pair& pair : {Pair{kBubblePath, kRosettePath, 1}, Pair{kFineBubblePath, kFineRosettePath, 2}}) {
        const Bmp8 bubble = Load(pair.bubble);
        const Bmp8 rosette = Load(pair.rosette);
        const int s = pair.scale;
        const QRect overlapInBubble(QPoint(200 * s, 112 * s), QPoint(275 * s - 1, 128 * s - 1));
        const QRect overlapInRosette(QPoint(0, 0), QPoint(75 * s - 1, 16 * s - 1));
        EXPECT_EQ(bubble.count(overlapInBubble, kBackground), overlapInBubble.width() * overlapInBubble.height())
            << pair.bubble;
        EXPECT_EQ(rosette.count(overlapInRosette, kBackground), overlapInRosette.width() * overlapInRosette.height())
            << pair.rosette;
    }
}

TEST(WinBubble, HasATailAtTheLowerRight) {
    const Bmp8 bubble = Load(kBubblePath);
    // Below and right of where the oval alone would end.
    const QRect tailCorner(QPoint(245, 92), QPoint(274, 111));
    EXPECT_GT(bubble.count(tailCorner, kCream), 20);
    EXPECT_GT(bubble.countWhere(tailCorner, IsDark), 20);
}

struct ColourAmount {
    const char* what;
    QRgb colour;
    QRect where;
    int atLeast;
};

TEST(WinRosette, HoldsItsColoursWhereTheyBelong) {
    const Bmp8 rosette = Load(kRosettePath);
    const QRect whole = rosette.rect();
    const QRect leftHalf(0, 0, 82, 172);
    const QRect medallion(QPoint(56, 16), QPoint(152, 112));
    const QRect belowMedallion(QPoint(60, 100), QPoint(150, 171));
    const std::vector<ColourAmount> expected{
        {"pale pink centre", kPalePink, medallion, 3500},
        {"pink ring", kPink, medallion, 150},
        {"pink ribbon tails", kPink, belowMedallion, 450},
        {"dark red", 0xFFC64A4A, whole, 200},
        {"face skin", 0xFFFFD6C6, leftHalf, 500},
        {"skin shade", 0xFFFFC6AD, whole, 200},
        {"skin deep shade", 0xFFEFAD94, whole, 40},
        {"cap", 0xFFB5DBD8, QRect(0, 0, 82, 60), 350},
        {"teal grey", 0xFF84B5B5, whole, 150},
        {"collar teal", 0xFF7BC6BD, leftHalf, 150},
        {"white shirt", 0xFFFFFFFF, whole, 3000},
        {"black outlines", 0xFF000000, whole, 800},
    };
    for (const ColourAmount& amount : expected) {
        EXPECT_GE(rosette.count(amount.where, amount.colour), amount.atLeast) << amount.what;
    }
}

TEST(WinRosette, ScoreSitsOnThePaleCentreOfTheMedallion) {
    const Bmp8 rosette = Load(kRosettePath);
    // lblScore covers these picture pixels; its black digits need a light,
    // even ground.
    const QRect scoreLabel(QPoint(72, 48), QPoint(136, 81));
    const int area = scoreLabel.width() * scoreLabel.height();
    EXPECT_GE(rosette.count(scoreLabel, kPalePink), area * 95 / 100);
    EXPECT_EQ(rosette.countWhere(scoreLabel, [](QRgb c) { return qGray(c) < 180; }), 0);
}

TEST(WinRosette, MedallionHasAZigZagRing) {
    const Bmp8 rosette = Load(kRosettePath);
    // Round the medallion through the middle of its teeth: pink and
    // background (or what is behind) take turns, tooth after tooth.
    const double centreX = 104;
    const double centreY = 64.5;
    const double radius = 44.5;
    const int steps = 720;
    int changes = 0;
    bool wasPink = false;
    for (int i = 0; i <= steps; ++i) {
        const double angle = 2 * std::numbers::pi * i / steps;
        const int x = static_cast<int>(std::lround(centreX + radius * std::sin(angle)));
        const int y = static_cast<int>(std::lround(centreY - radius * std::cos(angle)));
        const bool isPink = rosette.at(x, y) == kPink;
        changes += i > 0 && isPink != wasPink ? 1 : 0;
        wasPink = isPink;
    }
    EXPECT_GE(changes, 2 * 12);
}

QProcessEnvironment Offscreen() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    return environment;
}

int RunGenerator(const QStringList& arguments) {
    QProcess generator;
    generator.setProcessEnvironment(Offscreen());
    generator.start(QStringLiteral(SLIDORA_BIN_DIR "/slidora_dialogart"), arguments);
    if (!generator.waitForFinished(60000)) {
        return -1;
    }
    return generator.exitStatus() == QProcess::NormalExit ? generator.exitCode() : -1;
}

TEST(DialogArtGenerator, DrawsTheSameBytesEveryRun) {
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    ASSERT_EQ(RunGenerator({out.path()}), 0);
    for (const std::string& name : {kBubblePath, kRosettePath, kFineBubblePath, kFineRosettePath}) {
        EXPECT_EQ(ReadFile(out.path().toStdString() + name), ReadFile(SLIDORA_GENERATED_DIR + name)) << name;
    }
}

TEST(DialogArtGenerator, DrawsLargerAtAScaleAndRefusesBadArguments) {
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    ASSERT_EQ(RunGenerator({out.path(), "2"}), 0);
    const Bmp8 bubble(ReadFile(out.path().toStdString() + kBubblePath));
    const Bmp8 rosette(ReadFile(out.path().toStdString() + kRosettePath));
    EXPECT_EQ(bubble.width, 550);
    EXPECT_EQ(bubble.height, 256);
    EXPECT_EQ(rosette.width, 326);
    EXPECT_EQ(rosette.height, 344);
    EXPECT_EQ(bubble.at(0, 0), kBackground);
    // The set the game carries for double density is this drawing.
    EXPECT_EQ(bubble.bytes, ReadFile(SLIDORA_GENERATED_DIR + kFineBubblePath));
    EXPECT_EQ(rosette.bytes, ReadFile(SLIDORA_GENERATED_DIR + kFineRosettePath));

    EXPECT_NE(RunGenerator({}), 0);
    EXPECT_NE(RunGenerator({out.path(), "0"}), 0);
    EXPECT_NE(RunGenerator({out.path(), "x"}), 0);
}

}  // namespace
