// The main window on the offscreen platform: start-up, layout, menus and
// shortcuts, moves by mouse, the pointer rule and shut-down.

#include "MainWindowFixture.h"
#include "platform/Resources.h"
#include "platform/display/Twips.h"
#include "ui/BoardLayout.h"

#include <QFontInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

namespace slidora::ui {
namespace {

using namespace engine;

using testing::MainWindowTest;

TEST_F(MainWindowTest, StartsEmptyWithEveryMenuItemEnabled) {
    EXPECT_EQ(window->windowTitle(), "Slidora");
    EXPECT_EQ(window->centralWidget()->size(), QSize(397, 410));
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    for (int i = 0; i < kPieceCount; ++i) EXPECT_FALSE(window->imgPiece(i).isVisible()) << i;
    EXPECT_EQ(Label("Label3").text(), "Game:");
    EXPECT_EQ(Label("Label2").text(), "Moves:");
    EXPECT_EQ(LevelText(), "");
    EXPECT_EQ(MovesText(), "");
    for (auto* action : window->findChildren<QAction*>())
        EXPECT_TRUE(action->isEnabled()) << action->text().toStdString();
    EXPECT_EQ(window->cursor().shape(), Qt::ArrowCursor);
    EXPECT_FALSE(mod.winWave.empty());
    EXPECT_FALSE(mod.moveWave.empty());
    EXPECT_EQ(mod.levelNames[4], "Expert");
    EXPECT_TRUE(helpBridge.HelpFile().ends_with("/Slidora.HLP"));
    EXPECT_FALSE(window->windowIcon().isNull());
}

// The places, sizes, texts, fonts and colours are checked against the
// design's table in design_test.cpp.
TEST_F(MainWindowTest, ElementsStackInTheirDrawingOrder) {
    // Children are drawn in order: the board lowest, then piece 0 to 15, then
    // the labels, lblMoves on top.
    QStringList order;
    for (QObject* child : window->centralWidget()->children())
        if (child->isWidgetType()) order << child->objectName();
    EXPECT_EQ(order.first(), "imgBoard");
    EXPECT_LT(order.indexOf("imgPiece0"), order.indexOf("imgPiece15"));
    EXPECT_LT(order.indexOf("imgPiece15"), order.indexOf("lblLevel"));
    EXPECT_EQ(order.last(), "lblMoves");
    // The board picture sits at its natural size inside a one-pixel border.
    const auto* board = window->findChild<QLabel*>("imgBoard");
    EXPECT_EQ(board->pixmap().size(), QSize(377, 377));
    EXPECT_EQ(board->contentsRect(), QRect(1, 1, 377, 377));
}

TEST_F(MainWindowTest, RestartAfterStartUpLoadsBeginnerOne) {
    Key(Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(LevelText(), "Beginner - 1");
    EXPECT_EQ(MovesText(), "000/014");
    EXPECT_FALSE(Action("levelsPrev").isEnabled());
    EXPECT_TRUE(Action("levelsNext").isEnabled());
    const std::string shown = "1011101110101110";
    for (int i = 0; i < kPieceCount; ++i) EXPECT_EQ(window->imgPiece(i).isVisible(), shown[i] == '1') << i;
    // Piece 14: vertical, long, column 5, row 1.
    EXPECT_EQ(window->imgPiece(14).geometry(), QRect(312, 96, 49, 161));
    EXPECT_EQ(window->imgPiece(14).Bitmap().size(), QSize(49, 161));
    // A short piece's picture is squeezed into its 105-pixel length.
    EXPECT_EQ(window->imgPiece(0).geometry(), QRect(32, 152, 105, 49));
    EXPECT_EQ(window->imgPiece(0).Bitmap().size(), QSize(161, 49));
}

// Twips of the client area from the piece strings' cells: 480 + 840 per
// column, 600 + 840 per row, 735 thick, and 375 more into the opening once solved.
TEST(BoardLayout, PieceBoxesFollowTheCellsAndTheExitSlide) {
    struct Case {
        int index;
        Piece piece;
        bool slidOut;
        TwipsBox box;
    };
    const Case cases[] = {
        {0, {true, false, 0, 2}, false, {480, 2280, 1575, 735}},  // the target at its start
        {0, {true, false, 4, 2}, true, {3840 + 375, 2280, 1575, 735}},
        {14, {true, true, 5, 1}, false, {4680, 1440, 735, 2415}},  // long, standing
        {13, {true, false, 3, 0}, false, {3000, 600, 2415, 735}},  // long, lying
        {4, {true, true, 2, 4}, false, {2160, 3960, 735, 1575}},   // short, standing
    };
    for (const Case& c : cases) EXPECT_EQ(PieceBox(c.index, c.piece, c.slidOut), c.box) << c.index;
}

TEST_F(MainWindowTest, APieceAbsentFromTheNextPuzzleIsHiddenAndKeepsItsPlace) {
    Key(Qt::Key_R, Qt::ControlModifier);
    const QRect four = window->imgPiece(4).geometry();  // takes part in game 1, not in game 2
    ASSERT_TRUE(window->imgPiece(4).isVisible());
    Key(Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(LevelText(), "Beginner - 2");
    EXPECT_FALSE(window->imgPiece(4).isVisible());
    EXPECT_EQ(window->imgPiece(4).geometry(), four);
}

TEST_F(MainWindowTest, PressesMoveAPieceOneCellOrNotAtAll) {
    Key(Qt::Key_R, Qt::ControlModifier);
    const QRect eight = window->imgPiece(8).geometry();
    Press(8, Qt::RightButton);  // blocked by piece 10
    EXPECT_EQ(window->imgPiece(8).geometry(), eight);
    Press(8, Qt::MiddleButton);
    EXPECT_EQ(window->imgPiece(8).geometry(), eight);
    Press(8, Qt::LeftButton);
    EXPECT_EQ(window->imgPiece(8).geometry(), eight.translated(0, -56));
    const QRect target = window->imgPiece(0).geometry();
    Press(0, Qt::RightButton);
    EXPECT_EQ(window->imgPiece(0).geometry(), target.translated(56, 0));
    EXPECT_EQ(MovesText(), "002/014");
    EXPECT_EQ(window->imgPiece(0).accessibleName(), "Target piece, horizontal, row 3, columns 2 to 3");
    EXPECT_EQ(window->imgPiece(8).accessibleName(), "Piece 8, vertical, column 5, rows 2 to 3");
}

TEST_F(MainWindowTest, APressAloneMovesAndADoubleClickMovesTwice) {
    Key(Qt::Key_R, Qt::ControlModifier);
    ui::PieceImage& target = window->imgPiece(0);
    const QPoint start = target.geometry().topLeft();
    QTest::mousePress(&target, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(target.geometry().topLeft(), start + QPoint(56, 0));  // before any release
    QTest::mouseRelease(&target, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(target.geometry().topLeft(), start + QPoint(56, 0));  // the release does nothing

    // Through the window, as the window system sends them: the second press
    // of a double click reaches the piece as a double-click event. Piece 13
    // (long, row 0, columns 3 to 5) has two free cells to its left; pressed
    // near its left end, it is still under the pointer after one cell.
    Key(Qt::Key_R, Qt::ControlModifier);
    ui::PieceImage& thirteen = window->imgPiece(13);
    const QPoint from = thirteen.geometry().topLeft();
    QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                       thirteen.mapTo(window.get(), QPoint(5, 5)));
    EXPECT_EQ(thirteen.geometry().topLeft(), from - QPoint(2 * 56, 0));
    EXPECT_EQ(MovesText(), "002/014");
}

TEST_F(MainWindowTest, LabelsShowTheSerifStandInOnTheWood) {
    for (const char* name : {"lblMoves", "Label2", "Label3", "lblLevel"}) {
        const QLabel& label = Label(name);
        EXPECT_EQ(QFontInfo(label.font()).family(), "Liberation Serif") << name;  // the serif stand-in
        EXPECT_FALSE(label.autoFillBackground()) << name;                         // the wood shows through
        EXPECT_EQ(label.alignment(), Qt::AlignLeft | Qt::AlignTop) << name;
    }
}

TEST_F(MainWindowTest, MenusListTheirItemsInOrderWithSeparators) {
    const auto items = [this](const char* menu) {
        QStringList names;
        for (QAction* action : window->findChild<QMenu*>(QString::fromLatin1(menu))->actions())
            names << (action->isSeparator() ? "-" : action->objectName());
        return names;
    };
    EXPECT_EQ(items("mnuFile"), (QStringList{"fileNew", "-", "fileExit"}));
    EXPECT_EQ(items("mnuLevels"), (QStringList{"levelsPrev", "levelsRestart", "levelsNext"}));
    EXPECT_EQ(items("mnuHelp"), (QStringList{"helpHowTo", "-", "helpAbout"}));
}

TEST_F(MainWindowTest, ShortcutsFollowTheEnabledItems) {
    Key(Qt::Key_N, Qt::ControlModifier);  // before any load: game 2
    EXPECT_EQ(LevelText(), "Beginner - 2");
    Key(Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(LevelText(), "Beginner - 1");
    Press(0, Qt::RightButton);
    ASSERT_EQ(MovesText(), "001/014");
    Key(Qt::Key_P, Qt::ControlModifier);  // disabled: nothing reloads
    EXPECT_EQ(MovesText(), "001/014");
    Key(Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(MovesText(), "000/014");

    mod.curLevel = 4;
    mod.curGame = 6;
    Key(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(LevelText(), "Expert - 8");
    EXPECT_FALSE(Action("levelsNext").isEnabled());
    Press(0, Qt::RightButton);
    const QString moves = MovesText();
    Key(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(MovesText(), moves);
}

TEST_F(MainWindowTest, MenusCarryTheirCaptionsAndShortcuts) {
    struct Item {
        const char* name;
        const char* caption;
        QKeySequence shortcut;
    };
    for (const Item& item : {Item{"fileNew", "&New Game", QKeySequence(Qt::Key_F2)}, Item{"fileExit", "E&xit", {}},
                             Item{"levelsPrev", "&Previous Level", QKeySequence(Qt::CTRL | Qt::Key_P)},
                             Item{"levelsRestart", "&Restart Level", QKeySequence(Qt::CTRL | Qt::Key_R)},
                             Item{"levelsNext", "Next Level", QKeySequence(Qt::CTRL | Qt::Key_N)},
                             Item{"helpHowTo", "&How to Play  F1", {}}, Item{"helpAbout", "&About", {}}}) {
        EXPECT_EQ(Action(item.name).text(), item.caption) << item.name;
        EXPECT_EQ(Action(item.name).shortcut(), item.shortcut) << item.name;
    }
    QStringList menus;
    for (QAction* menu : window->menuBar()->actions()) menus << menu->text();
    EXPECT_EQ(menus, (QStringList{"&File", "&Levels", "&Help"}));
}

TEST_F(MainWindowTest, PointerShowsTheDirectionsOfThePieceUnderIt) {
    Key(Qt::Key_R, Qt::ControlModifier);
    const auto pointerImage = [this] {
        return window->cursor().pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    };
    QTest::mouseMove(&window->imgPiece(0), QPoint(10, 10));  // horizontal
    EXPECT_EQ(window->cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(pointerImage(), platform::LoadResIconImage(101));
    EXPECT_EQ(window->cursor().hotSpot(), QPoint(15, 15));
    QTest::mouseMove(&Label("Label3"), QPoint(3, 3));  // labels keep the pointer
    EXPECT_EQ(pointerImage(), platform::LoadResIconImage(101));
    QTest::mouseMove(&window->imgPiece(14), QPoint(10, 10));  // vertical
    EXPECT_EQ(pointerImage(), platform::LoadResIconImage(102));
    QTest::mouseMove(window->findChild<QWidget*>("imgBoard"), QPoint(150, 40));  // bare field
    EXPECT_EQ(window->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(MainWindowTest, TheMenuBarKeepsTheArrowWhileThePointerShowsAPiece) {
    Key(Qt::Key_R, Qt::ControlModifier);
    QTest::mouseMove(&window->imgPiece(0), QPoint(10, 10));
    ASSERT_EQ(window->cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(window->menuBar()->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(MainWindowTest, ExitAndTheCloseBoxBothReleaseHelp) {
    const auto quits = [this] {
        return std::count_if(helpTransport.requests.begin(), helpTransport.requests.end(),
                             [](const auto& request) { return request.command == help::HELP_QUIT; });
    };
    Action("fileExit").trigger();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(quits(), 1);

    frmSlidora second(mod, services);
    second.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&second));
    QCloseEvent closeBox;
    closeBox.setAccepted(false);
    QApplication::sendEvent(&second, &closeBox);
    EXPECT_TRUE(closeBox.isAccepted());
    EXPECT_EQ(quits(), 2);
}

// A Wayland compositor's close reaches the main window even while a modal
// dialog blocks it: the window stays until the dialog has been answered.
TEST_F(MainWindowTest, ACloseWhileADialogIsOpenLeavesTheGameAlone) {
    bool closed = true;
    QTimer::singleShot(0, window.get(), [&] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        closed = window->windowHandle()->close();
        EXPECT_TRUE(window->isVisible());
        modal->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    });
    Action("fileNew").trigger();
    EXPECT_FALSE(closed);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(LevelText(), QStringLiteral("Beginner - 1"));
}

}  // namespace
}  // namespace slidora::ui
