// Tests of the Options dialog: picking a puzzle with the scroll bar or at random, its keys and colours.
#include "platform/Random.h"
#include "platform/display/Twips.h"
#include "ui/frmOptions.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace slidora::ui {
namespace {

using namespace engine;

TEST(RandomLevel, DrawsMapOntoTheWholeRange) {
    const double justBelowOne = std::nextafter(1.0, 0.0);
    EXPECT_EQ(frmOptions::ValueFromDraw(0.0, 5), 1);
    EXPECT_EQ(frmOptions::ValueFromDraw(justBelowOne, 5), 5);
    EXPECT_EQ(frmOptions::ValueFromDraw(0.0, 8), 1);
    EXPECT_EQ(frmOptions::ValueFromDraw(justBelowOne, 8), 8);
    EXPECT_EQ(frmOptions::ValueFromDraw(0.2, 5), 2);
    EXPECT_EQ(frmOptions::ValueFromDraw(0.19999, 5), 1);
    EXPECT_EQ(frmOptions::ValueFromDraw(0.875, 8), 8);
    EXPECT_EQ(frmOptions::ValueFromDraw(0.87499, 8), 7);
}

class OptionsDialog : public ::testing::Test {
protected:
    OptionsDialog() {
        for (int i = 0; i < kLevelCount; ++i) mod_.levelNames[i] = kLevelNames[i];
    }

    template <class Widget>
    static Widget* Find(const QWidget& dialog, const char* name) {
        auto* control = dialog.findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }

    static QScrollBar* LevelBar(const QWidget& d) { return Find<QScrollBar>(d, "hscrLevelVal"); }
    static QScrollBar* GameBar(const QWidget& d) { return Find<QScrollBar>(d, "hscrGameVal"); }
    static QLabel* LevelName(const QWidget& d) { return Find<QLabel>(d, "lblLevelName"); }
    static QLabel* GameNumber(const QWidget& d) { return Find<QLabel>(d, "lblGameVal"); }

    // The game number rides above its scroll bar: 420 twips for game 1, 125 more for each game after.
    static void ExpectGameNumberShows(const QWidget& dialog, int game) {
        EXPECT_EQ(GameNumber(dialog)->text(), QString::number(game));
        EXPECT_EQ(GameNumber(dialog)->geometry(), platform::TwipsRect(420 + 125 * (game - 1), 360, 255, 255))
            << "game " << game;
    }

    // The labels agree with the scroll bars.
    static void ExpectInStep(const QWidget& dialog) {
        EXPECT_EQ(LevelName(dialog)->text(), kLevelNames[LevelBar(dialog)->value() - 1]);
        ExpectGameNumberShows(dialog, GameBar(dialog)->value());
    }

    ModSlidora mod_;
    platform::Random random_;
};

TEST_F(OptionsDialog, OpensAtTheCurrentPuzzle) {
    struct Case {
        int level;
        int game;
        const char* name;
        int numberLeftPixels;
    };
    // 420 and 1295 twips.
    const Case cases[] = {{0, 0, "Beginner", 28}, {4, 7, "Expert", 86}, {2, 4, "Intermediate", 61}};
    for (const Case& c : cases) {
        mod_.curLevel = c.level;
        mod_.curGame = c.game;
        const frmOptions dialog(mod_, random_);
        EXPECT_EQ(LevelName(dialog)->text(), c.name);
        EXPECT_EQ(LevelBar(dialog)->value(), c.level + 1);
        EXPECT_EQ(GameBar(dialog)->value(), c.game + 1);
        EXPECT_EQ(GameNumber(dialog)->x(), c.numberLeftPixels);
        ExpectGameNumberShows(dialog, c.game + 1);
    }
}

TEST_F(OptionsDialog, TheGameNumberFollowsTheScrollBarStepByStep) {
    mod_.curGame = 7;
    const frmOptions dialog(mod_, random_);
    for (int game = 7; game >= 1; --game) {
        GameBar(dialog)->triggerAction(QAbstractSlider::SliderSingleStepSub);
        ExpectGameNumberShows(dialog, game);
    }
    GameBar(dialog)->triggerAction(QAbstractSlider::SliderSingleStepSub);  // already at 1
    ExpectGameNumberShows(dialog, 1);
    GameBar(dialog)->triggerAction(QAbstractSlider::SliderPageStepAdd);
    ExpectGameNumberShows(dialog, 2);
}

TEST_F(OptionsDialog, TheLevelNameFollowsTheScrollBar) {
    const frmOptions dialog(mod_, random_);
    for (int level : {3, 5, 1, 2, 4}) {
        LevelBar(dialog)->setValue(level);
        EXPECT_EQ(LevelName(dialog)->text(), kLevelNames[level - 1]);
    }
}

TEST_F(OptionsDialog, DraggingChangesNothingUntilTheThumbIsReleased) {
    const frmOptions dialog(mod_, random_);
    QScrollBar* bar = GameBar(dialog);
    bar->setSliderDown(true);
    bar->setSliderPosition(6);
    ExpectGameNumberShows(dialog, 1);
    bar->setSliderDown(false);
    ExpectGameNumberShows(dialog, 6);
}

TEST_F(OptionsDialog, OkWithoutAChangeKeepsThePosition) {
    mod_.curLevel = 2;
    mod_.curGame = 4;
    frmOptions dialog(mod_, random_);
    dialog.show();
    QTest::mouseClick(Find<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(mod_.curLevel, 2);
    EXPECT_EQ(mod_.curGame, 4);
}

TEST_F(OptionsDialog, OnlyOkTakesTheChoice) {
    mod_.curLevel = 1;
    mod_.curGame = 1;
    frmOptions dialog(mod_, random_);
    QTimer::singleShot(0, &dialog, [this] {
        QWidget& modal = *QApplication::activeModalWidget();
        LevelBar(modal)->setValue(3);
        GameBar(modal)->setValue(5);
        for (int i = 0; i < 5; ++i) QTest::mouseClick(Find<QPushButton>(modal, "btnRandomGame"), Qt::LeftButton);
        LevelBar(modal)->setValue(3);
        GameBar(modal)->setValue(5);
        EXPECT_EQ(mod_.curLevel, 1);
        EXPECT_EQ(mod_.curGame, 1);
        QTest::mouseClick(Find<QPushButton>(modal, "btnOK"), Qt::LeftButton);
    });
    QTimer::singleShot(5000, &dialog, [&dialog] { dialog.done(-1); });
    EXPECT_NE(dialog.exec(), -1);
    EXPECT_EQ(mod_.curLevel, 2);  // Intermediate
    EXPECT_EQ(mod_.curGame, 4);   // game 5
}

TEST_F(OptionsDialog, RandomLevelReachesEveryLevelAndGameAndKeepsTheLabelsInStep) {
    mod_.curLevel = 3;
    mod_.curGame = 2;
    frmOptions dialog(mod_, random_);
    dialog.show();
    auto* randomButton = Find<QPushButton>(dialog, "btnRandomGame");
    std::set<int> levels;
    std::set<int> games;
    for (int i = 0; i < 400; ++i) {
        QTest::mouseClick(randomButton, Qt::LeftButton);
        ExpectInStep(dialog);
        levels.insert(LevelBar(dialog)->value());
        games.insert(GameBar(dialog)->value());
    }
    EXPECT_EQ(levels, std::set<int>({1, 2, 3, 4, 5}));
    EXPECT_EQ(games, std::set<int>({1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(mod_.curLevel, 3);
    EXPECT_EQ(mod_.curGame, 2);
    dialog.hide();
}

// A clock stuck on one tick that counts how often it is read.
int g_clockReads = 0;
std::uint64_t StoppedClock() {
    ++g_clockReads;
    return 42;
}

TEST_F(OptionsDialog, RandomLevelReseedsAtEveryClickEvenWithinOneClockTick) {
    platform::Random stopped(7, &StoppedClock);
    frmOptions dialog(mod_, stopped);
    dialog.show();
    auto* randomButton = Find<QPushButton>(dialog, "btnRandomGame");
    g_clockReads = 0;
    std::set<std::pair<int, int>> drawn;
    for (int click = 1; click <= 40; ++click) {
        QTest::mouseClick(randomButton, Qt::LeftButton);
        EXPECT_EQ(g_clockReads, click);
        drawn.insert({LevelBar(dialog)->value(), GameBar(dialog)->value()});
    }
    // Forty puzzles: a generator that started over at each reseed would show one.
    EXPECT_GT(drawn.size(), 10u);
    dialog.hide();
}

TEST_F(OptionsDialog, TabReachesOnlyTheTwoButtons) {
    frmOptions dialog(mod_, random_);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    auto* ok = Find<QPushButton>(dialog, "btnOK");
    auto* randomButton = Find<QPushButton>(dialog, "btnRandomGame");
    EXPECT_EQ(QApplication::focusWidget(), ok);
    for (QWidget* next : {randomButton, ok, randomButton}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next);
    }
    EXPECT_EQ(LevelBar(dialog)->focusPolicy(), Qt::ClickFocus);
    EXPECT_EQ(GameBar(dialog)->focusPolicy(), Qt::ClickFocus);
    dialog.hide();
}

TEST_F(OptionsDialog, EnterOnAScrollBarPressesNothing) {
    frmOptions dialog(mod_, random_);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    GameBar(dialog)->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(GameBar(dialog), Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    dialog.hide();
}

TEST_F(OptionsDialog, ColoursAndScrollBars) {
    const frmOptions dialog(mod_, random_);
    EXPECT_EQ(Find<QLabel>(dialog, "lblEasier")->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_EQ(Find<QLabel>(dialog, "lblHarder")->palette().color(QPalette::WindowText), QColor(255, 0, 0));

    const QLabel* name = LevelName(dialog);
    EXPECT_TRUE(name->autoFillBackground());
    EXPECT_EQ(name->palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(name->frameShape(), QFrame::Box);
    EXPECT_EQ(name->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);

    for (const QScrollBar* bar : {LevelBar(dialog), GameBar(dialog)}) {
        EXPECT_EQ(bar->singleStep(), 1);
        EXPECT_EQ(bar->pageStep(), 1);
        EXPECT_FALSE(bar->hasTracking());
        EXPECT_EQ(bar->orientation(), Qt::Horizontal);
    }
    EXPECT_EQ(LevelBar(dialog)->maximum(), 5);
    EXPECT_EQ(GameBar(dialog)->maximum(), 8);
    EXPECT_EQ(LevelBar(dialog)->minimum(), 1);
    EXPECT_EQ(GameBar(dialog)->minimum(), 1);
}

}  // namespace
}  // namespace slidora::ui
