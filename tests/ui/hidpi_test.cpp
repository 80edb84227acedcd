// Screens of double pixel density: the pictures come from the art drawn
// twice as fine and still cover their logical places.
//
// The HiDpiWindow tests hold at whatever device pixel ratio the application
// runs at. Here they run at 1; HiDpiScaleFactorTwo runs them once more in a
// child process started with Qt's scale factor 2.

#include "MainWindowFixture.h"
#include "platform/Resources.h"
#include "platform/display/Twips.h"
#include "ui/PieceImage.h"
#include "ui/frmWinGame.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProcess>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace slidora::ui {
namespace {

using namespace engine;

struct Picture {
    const char* name;
    std::function<QImage(qreal)> load;
    QSize natural;
    const char* file;  // as generated, at scale 2
};

const std::vector<Picture>& Pictures() {
    using platform::WindowPicture;
    static const std::vector<Picture> pictures{
        {"target piece", [](qreal r) { return platform::LoadResBitmap(101, r); }, {161, 49}, "bitmap/101@2x.bmp"},
        {"upright piece 14", [](qreal r) { return platform::LoadResBitmap(215, r); }, {49, 161}, "bitmap/215@2x.bmp"},
        {"board",
         [](qreal r) { return platform::LoadWindowPicture(WindowPicture::Board, r); },
         {377, 377},
         "picture/board@2x.bmp"},
        {"bubble",
         [](qreal r) { return platform::LoadWindowPicture(WindowPicture::WinBubble, r); },
         {275, 128},
         "picture/win_bubble@2x.bmp"},
        {"rosette",
         [](qreal r) { return platform::LoadWindowPicture(WindowPicture::WinRosette, r); },
         {163, 172},
         "picture/win_rosette@2x.bmp"},
    };
    return pictures;
}

QImage Generated(const char* file) { return QImage(QStringLiteral(SLIDORA_GENERATED_DIR "/res/") + file); }

// Pixels that differ between two pictures of one size, compared as RGB.
int DifferingPixels(const QImage& a, const QImage& b) {
    const QImage left = a.convertToFormat(QImage::Format_RGB32);
    const QImage right = b.convertToFormat(QImage::Format_RGB32);
    if (left.size() != right.size()) return -1;
    int differing = 0;
    for (int y = 0; y < left.height(); ++y)
        for (int x = 0; x < left.width(); ++x) differing += left.pixel(x, y) != right.pixel(x, y) ? 1 : 0;
    return differing;
}

TEST(HiDpiPictures, ComeTwiceAsFineFromARatioOfTwo) {
    struct Case {
        qreal ratio;
        int scale;
    };
    for (const Case& c : {Case{1.0, 1}, Case{1.5, 1}, Case{2.0, 2}, Case{3.0, 2}}) {
        for (const Picture& picture : Pictures()) {
            SCOPED_TRACE(::testing::Message() << picture.name << " at ratio " << c.ratio);
            const QImage image = picture.load(c.ratio);
            ASSERT_FALSE(image.isNull());
            EXPECT_EQ(image.size(), picture.natural * c.scale);
            EXPECT_EQ(image.devicePixelRatio(), c.scale);
            EXPECT_EQ(image.deviceIndependentSize(), QSizeF(picture.natural));
            if (c.scale == 2) {
                EXPECT_EQ(DifferingPixels(image, Generated(picture.file)), 0) << "not the @2x art";
            }
        }
    }
    // No bitmap 201 at any ratio.
    EXPECT_TRUE(platform::LoadResBitmap(201, 2.0).isNull());
    EXPECT_TRUE(platform::LoadResBitmap(201, 1.0).isNull());
}

TEST(HiDpiPictures, QtsSwitchAgainstDoubleImagesHoldsForThemToo) {
    qputenv("QT_HIGHDPI_DISABLE_2X_IMAGE_LOADING", "1");
    const QImage piece = platform::LoadResBitmap(101, 2.0);
    const QImage board = platform::LoadWindowPicture(platform::WindowPicture::Board, 2.0);
    qunsetenv("QT_HIGHDPI_DISABLE_2X_IMAGE_LOADING");
    EXPECT_EQ(piece.size(), QSize(161, 49));
    EXPECT_EQ(piece.devicePixelRatio(), 1.0);
    EXPECT_EQ(board.size(), QSize(377, 377));
    EXPECT_EQ(platform::LoadResBitmap(101, 2.0).size(), QSize(322, 98));
}

// What a widget shows on a device of `ratio`: the widget painted into an
// image of that density.
QImage Painted(QWidget& widget, qreal ratio) {
    QImage target(widget.size() * ratio, QImage::Format_RGB32);
    target.setDevicePixelRatio(ratio);
    target.fill(Qt::magenta);
    widget.render(&target);
    return target;
}

TEST(HiDpiPieceImage, DrawsTheFineArtAtDevicePixels) {
    const QImage art = platform::LoadResBitmap(113, 2.0);  // piece 12, long
    ui::PieceImage piece(nullptr, {});
    piece.SetBitmap(art);
    piece.SetPlace({0, 0, 2415, 735});
    ASSERT_EQ(piece.size(), QSize(161, 49));
    // A long piece shows its picture at its own size: one device pixel for
    // each pixel of the fine art.
    EXPECT_EQ(DifferingPixels(Painted(piece, 2.0), art), 0);
}

// The offscreen screen has a ratio of 1: Qt's scale factor alone sets it.
qreal ExpectedRatio() {
    bool ok = false;
    const double factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    return ok ? factor : 1.0;
}

int ArtScale() { return ExpectedRatio() >= 2 ? 2 : 1; }

class HiDpiWindow : public testing::MainWindowTest {};

TEST_F(HiDpiWindow, RunsAtTheRatioItWasStartedFor) {
    EXPECT_EQ(qApp->devicePixelRatio(), ExpectedRatio());
    EXPECT_EQ(window->devicePixelRatio(), ExpectedRatio());
}

TEST_F(HiDpiWindow, ControlsKeepTheirTwipsPlacesInLogicalPixels) {
    Key(Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(window->centralWidget()->size(), QSize(397, 410));
    struct Place {
        const char* name;
        int left, top, width, height;
    };
    for (const Place& p : {Place{"imgBoard", 120, 240, 5685, 5685}, Place{"lblMoves", 4560, 240, 975, 375},
                           Place{"Label2", 3720, 240, 855, 375}, Place{"Label3", 600, 240, 855, 375},
                           Place{"lblLevel", 1440, 240, 2295, 375},
                           // Beginner 1: piece 14 long and upright at column 5, row 1; the target short at column 0.
                           Place{"imgPiece14", 4680, 1440, 735, 2415}, Place{"imgPiece0", 480, 2280, 1575, 735}}) {
        const auto* widget = window->findChild<QWidget*>(QString::fromLatin1(p.name));
        ASSERT_NE(widget, nullptr) << p.name;
        EXPECT_EQ(widget->geometry(), platform::TwipsRect(p.left, p.top, p.width, p.height)) << p.name;
    }
    const auto& board = Label("imgBoard");
    EXPECT_EQ(board.contentsRect(), QRect(1, 1, 377, 377));
    EXPECT_EQ(board.pixmap().deviceIndependentSize(), QSizeF(377, 377));
    EXPECT_EQ(board.pixmap().size(), QSize(377, 377) * ArtScale());
    EXPECT_EQ(window->imgPiece(14).Bitmap().size(), QSize(49, 161) * ArtScale());
    EXPECT_EQ(window->imgPiece(0).Bitmap().size(), QSize(161, 49) * ArtScale());
}

TEST_F(HiDpiWindow, BoardAndPiecesShowTheirArtPixelForPixel) {
    Key(Qt::Key_R, Qt::ControlModifier);
    ui::PieceImage& piece = window->imgPiece(14);
    const QPixmap shownPiece = piece.grab();
    EXPECT_EQ(shownPiece.devicePixelRatio(), ExpectedRatio());
    EXPECT_EQ(DifferingPixels(shownPiece.toImage(), piece.Bitmap()), 0);

    // The board picture inside its one-pixel border, where no piece lies.
    auto& board = Label("imgBoard");
    const QImage shownBoard = board.grab(board.contentsRect()).toImage();
    const QImage art = platform::LoadWindowPicture(platform::WindowPicture::Board);
    EXPECT_EQ(DifferingPixels(shownBoard, art), 0);
}

TEST_F(HiDpiWindow, WinDialogPicturesCoverTheirNaturalSize) {
    mod.parMoves = "14";
    mod.moveCount = 14;
    const frmWinGame dialog(mod);
    for (const auto& [name, size] : {std::pair{"Image2", QSize(275, 128)}, std::pair{"Image1", QSize(163, 172)}}) {
        const auto* label = dialog.findChild<QLabel*>(QString::fromLatin1(name));
        ASSERT_NE(label, nullptr) << name;
        EXPECT_EQ(label->pixmap().deviceIndependentSize(), QSizeF(size)) << name;
        EXPECT_EQ(label->pixmap().size(), size * ArtScale()) << name;
        EXPECT_EQ(label->size(), size) << name;
    }
}

TEST(HiDpiScaleFactorTwo, TheWindowTestsPassAgainAtScaleFactorTwo) {
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("QT_SCALE_FACTOR", "2");
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=HiDpiWindow.*:HiDpiPieceImage.*"});
    ASSERT_TRUE(child.waitForFinished(120000));
    const std::string output = child.readAll().toStdString();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output;
    EXPECT_EQ(child.exitCode(), 0) << output;
    // Every window test of this file ran there and passed.
    const ::testing::TestSuite* suite = nullptr;
    for (int i = 0; i < ::testing::UnitTest::GetInstance()->total_test_suite_count(); ++i) {
        const ::testing::TestSuite* candidate = ::testing::UnitTest::GetInstance()->GetTestSuite(i);
        if (std::string(candidate->name()) == "HiDpiWindow") suite = candidate;
    }
    ASSERT_NE(suite, nullptr);
    std::string missing;
    for (int i = 0; i < suite->total_test_count(); ++i) {
        const std::string passed = std::string("[       OK ] HiDpiWindow.") + suite->GetTestInfo(i)->name();
        if (output.find(passed) == std::string::npos) missing += passed + "\n";
    }
    EXPECT_EQ(missing, "");
}

}  // namespace
}  // namespace slidora::ui
