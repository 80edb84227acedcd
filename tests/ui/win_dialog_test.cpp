// Tests of the win dialog: the score, its buttons and keys, and its pictures.
#include "platform/Resources.h"
#include "platform/display/Twips.h"
#include "ui/frmWinGame.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace slidora::ui {
namespace {

using namespace engine;

class WinDialog : public ::testing::Test {
protected:
    WinDialog() {
        for (int i = 0; i < kLevelCount; ++i) mod_.levelNames[i] = kLevelNames[i];
        Solved(0, 0, "14", 14);
    }

    void Solved(int level, int game, const char* par, int moves) {
        mod_.curLevel = level;
        mod_.curGame = game;
        mod_.parMoves = par;
        mod_.moveCount = moves;
    }

    static QPushButton* Option(const QWidget& dialog, int index) {
        return dialog.findChild<QPushButton*>(QStringLiteral("btnOption%1").arg(index));
    }

    static QString ScoreText(const QWidget& dialog) {
        return dialog.findChild<QLabel*>(QStringLiteral("lblScore"))->text();
    }

    ModSlidora mod_;
};

TEST_F(WinDialog, ShowsTheScoreAsPlainDigits) {
    Solved(1, 6, "37", 33);
    EXPECT_EQ(ScoreText(frmWinGame(mod_)), "1121");
    Solved(4, 7, "83", 75);
    EXPECT_EQ(ScoreText(frmWinGame(mod_)), "1106");
    Solved(0, 0, "14", 15);
    EXPECT_EQ(ScoreText(frmWinGame(mod_)), "933");
    Solved(0, 0, "14", 20000);
    EXPECT_EQ(ScoreText(frmWinGame(mod_)), "0");
}

TEST_F(WinDialog, NextLevelIsGreyedOnlyAfterTheLastPuzzle) {
    struct Case {
        int level;
        int game;
        bool nextEnabled;
    };
    const Case cases[] = {{4, 7, false}, {4, 6, true}, {3, 7, true}, {0, 0, true}, {4, 7, false}, {2, 3, true}};
    for (const Case& c : cases) {
        Solved(c.level, c.game, "14", 20);
        const frmWinGame dialog(mod_);
        EXPECT_EQ(Option(dialog, 0)->isEnabled(), c.nextEnabled) << c.level << "/" << c.game;
        for (int i : {1, 2, 3}) EXPECT_TRUE(Option(dialog, i)->isEnabled());
    }
}

TEST_F(WinDialog, EachButtonStoresItsIndexAndCloses) {
    for (int index = 0; index < 4; ++index) {
        mod_.winChoice = static_cast<WinChoice>((index + 1) % 4);
        frmWinGame dialog(mod_);
        QTimer::singleShot(0, &dialog, [index] {
            QTest::mouseClick(Option(*QApplication::activeModalWidget(), index), Qt::LeftButton);
        });
        QTimer::singleShot(5000, &dialog, [&dialog] { dialog.done(-1); });
        EXPECT_NE(dialog.exec(), -1) << "still open after button " << index;
        EXPECT_EQ(mod_.winChoice, static_cast<WinChoice>(index));
        EXPECT_FALSE(dialog.isVisible());
    }
}

TEST_F(WinDialog, AtTheLastPuzzleTheOtherThreeStillWork) {
    Solved(4, 7, "83", 90);
    for (int index : {1, 2, 3}) {
        const WinChoice before = index == 3 ? WinChoice::Replay : WinChoice::Close;
        mod_.winChoice = before;
        frmWinGame dialog(mod_);
        dialog.show();
        QTest::mouseClick(Option(dialog, 0), Qt::LeftButton);  // greyed: nothing
        EXPECT_EQ(mod_.winChoice, before);
        EXPECT_TRUE(dialog.isVisible());
        QTest::mouseClick(Option(dialog, index), Qt::LeftButton);
        EXPECT_EQ(mod_.winChoice, static_cast<WinChoice>(index));
        EXPECT_FALSE(dialog.isVisible());
    }
}

TEST_F(WinDialog, TabReachesOnlyClose) {
    frmWinGame dialog(mod_);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    EXPECT_EQ(QApplication::focusWidget(), Option(dialog, 3));
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), Option(dialog, 3));
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), Option(dialog, 3));
    for (int i : {0, 1, 2}) EXPECT_EQ(Option(dialog, i)->focusPolicy(), Qt::ClickFocus);
    dialog.hide();
}

TEST_F(WinDialog, EnterPressesTheButtonClickedLast) {
    frmWinGame dialog(mod_);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    Option(dialog, 1)->setFocus(Qt::MouseFocusReason);  // where a click on it leaves the focus
    mod_.winChoice = WinChoice::Close;
    QTest::keyClick(Option(dialog, 1), Qt::Key_Return);
    EXPECT_EQ(mod_.winChoice, WinChoice::Replay);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(WinDialog, TheScoreIsCentredInBlack) {
    const frmWinGame dialog(mod_);
    const auto* score = dialog.findChild<QLabel*>(QStringLiteral("lblScore"));
    EXPECT_EQ(score->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(score->palette().color(QPalette::WindowText), QColor(Qt::black));
    EXPECT_FALSE(score->autoFillBackground());
}

TEST_F(WinDialog, PicturesShowAtTheirNaturalSize) {
    const frmWinGame dialog(mod_);
    const std::pair<const char*, platform::WindowPicture> pictures[] = {
        {"Image2", platform::WindowPicture::WinBubble}, {"Image1", platform::WindowPicture::WinRosette}};
    for (const auto& [name, which] : pictures) {
        const QImage image = platform::LoadWindowPicture(which);
        const auto* label = dialog.findChild<QLabel*>(QString::fromLatin1(name));
        if (image.isNull()) {
            EXPECT_TRUE(label->pixmap().isNull()) << name;
            continue;
        }
        EXPECT_EQ(label->pixmap().size(), image.size()) << name;
        EXPECT_FALSE(label->hasScaledContents()) << name;
    }
}

TEST_F(WinDialog, StackingFromTheBottomUp) {
    const frmWinGame dialog(mod_);
    std::vector<std::string> order;  // Qt keeps children in stacking order
    for (const QObject* child : dialog.children()) {
        if (child->isWidgetType()) order.push_back(child->objectName().toStdString());
    }
    EXPECT_EQ(order, std::vector<std::string>({"Image2", "Label15", "Label1", "Image1", "lblScore", "Label2",
                                               "btnOption0", "btnOption1", "btnOption2", "btnOption3"}));
}

}  // namespace
}  // namespace slidora::ui
