// Winning through the real dialogs: the score, and what each of the win
// dialog's choices does to the main window.

#include "MainWindowFixture.h"

#include <QPushButton>
#include <QScrollBar>

namespace slidora::ui {
namespace {

using namespace engine;

class WinFlowTest : public testing::MainWindowTest {
protected:
    // Takes the target out and presses button `choice` of the win dialog,
    // noting what the dialog showed.
    void WinAndChoose(int choice, std::function<void(QWidget&)> afterwards = {}) {
        WhenDialogOpens([this, choice, afterwards](QWidget& dialog) {
            score = dialog.findChild<QLabel*>("lblScore")->text();
            nextEnabled = dialog.findChild<QPushButton*>("btnOption0")->isEnabled();
            if (afterwards) WhenDialogOpens(afterwards);
            dialog.findChild<QPushButton*>(QStringLiteral("btnOption%1").arg(choice))->click();
        });
        Press(0, Qt::RightButton);
    }

    QString score;
    bool nextEnabled = false;
};

TEST_F(WinFlowTest, GoToNextLevelLoadsTheNextPuzzle) {
    Key(Qt::Key_R, Qt::ControlModifier);
    SolveToTheOpening();
    WinAndChoose(0);
    EXPECT_EQ(score, "1000");
    EXPECT_TRUE(nextEnabled);
    EXPECT_EQ(LevelText(), "Beginner - 2");
    EXPECT_EQ(MovesText(), "000/016");
}

TEST_F(WinFlowTest, ReplaySameLevelStartsItAgain) {
    Key(Qt::Key_R, Qt::ControlModifier);
    Press(0, Qt::RightButton);
    Press(0, Qt::LeftButton);  // two moves more than par
    SolveToTheOpening();
    WinAndChoose(1);
    EXPECT_EQ(score, "875");  // 1000 x 14 / 16
    EXPECT_EQ(LevelText(), "Beginner - 1");
    EXPECT_EQ(MovesText(), "000/014");
    EXPECT_EQ(window->imgPiece(0).geometry().topLeft(), QPoint(32, 152));
}

TEST_F(WinFlowTest, ChooseNewLevelLoadsThePuzzleChosenInTheOptionsDialog) {
    Key(Qt::Key_R, Qt::ControlModifier);
    SolveToTheOpening();
    WinAndChoose(2, [](QWidget& options) {
        options.findChild<QScrollBar*>("hscrLevelVal")->setValue(3);
        options.findChild<QScrollBar*>("hscrGameVal")->setValue(5);
        options.findChild<QPushButton*>("btnOK")->click();
    });
    EXPECT_EQ(LevelText(), "Intermediate - 5");
    EXPECT_EQ(MovesText(), "000/049");
    EXPECT_TRUE(Action("levelsPrev").isEnabled());
    EXPECT_TRUE(Action("levelsNext").isEnabled());
}

TEST_F(WinFlowTest, CloseLeavesTheSolvedBoardFrozen) {
    Key(Qt::Key_R, Qt::ControlModifier);
    SolveToTheOpening();
    WinAndChoose(3);
    EXPECT_EQ(MovesText(), "014/014");
    // The exit slide: column 4 plus 25 pixels, the right end at the picture's edge.
    EXPECT_EQ(window->imgPiece(0).geometry(), QRect(32 + 4 * 56 + 25, 152, 105, 49));
    QTest::mouseMove(window->findChild<QWidget*>("imgBoard"), QPoint(150, 40));
    for (int piece : {0, 8, 14}) {
        const QRect before = window->imgPiece(piece).geometry();
        Press(piece, Qt::LeftButton);
        Press(piece, Qt::RightButton);
        QTest::mouseMove(&window->imgPiece(piece), QPoint(10, 10));
        EXPECT_EQ(window->imgPiece(piece).geometry(), before) << piece;
        EXPECT_EQ(window->cursor().shape(), Qt::ArrowCursor) << piece;
    }
    EXPECT_EQ(MovesText(), "014/014");
    Key(Qt::Key_R, Qt::ControlModifier);
    Press(0, Qt::RightButton);
    EXPECT_EQ(MovesText(), "001/014");
}

TEST_F(WinFlowTest, GoToNextLevelIsGreyedOnlyAfterTheLastPuzzle) {
    mod.curLevel = 4;
    mod.curGame = 7;
    Key(Qt::Key_R, Qt::ControlModifier);
    SolveToTheOpening();
    WinAndChoose(1);
    EXPECT_FALSE(nextEnabled);
    EXPECT_EQ(score, "1106");  // 75 moves against a par of 83
    SolveToTheOpening();
    WinAndChoose(1);
    EXPECT_FALSE(nextEnabled);
    Key(Qt::Key_P, Qt::ControlModifier);
    SolveToTheOpening();
    WinAndChoose(3);
    EXPECT_TRUE(nextEnabled);
}

TEST_F(WinFlowTest, NewGameAnsweredAtOnceRestartsTheCurrentPuzzle) {
    mod.curLevel = 1;
    mod.curGame = 6;
    Key(Qt::Key_R, Qt::ControlModifier);
    Press(0, Qt::LeftButton);
    ASSERT_EQ(MovesText(), "001/037");
    WhenDialogOpens([](QWidget& options) { options.findChild<QPushButton*>("btnOK")->click(); });
    Key(Qt::Key_F2);
    EXPECT_EQ(LevelText(), "Novice - 7");
    EXPECT_EQ(MovesText(), "000/037");
}

TEST_F(WinFlowTest, AboutOpensAndClosesWithOk) {
    QString caption;
    WhenDialogOpens([&caption](QWidget& about) {
        caption = about.windowTitle();
        about.findChild<QPushButton*>("btnOK")->click();
    });
    Action("helpAbout").trigger();
    EXPECT_EQ(caption, "About Slidora");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
}  // namespace slidora::ui
