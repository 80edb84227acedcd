// The behaviour every dialog of the game shares: the two centring rules,
// the title-bar-only fixed window, and the keys and closes it refuses.
#include "platform/DialogChrome.h"
#include "platform/Random.h"
#include "platform/display/Twips.h"
#include "platform/display/WindowCentring.h"
#include "ui/frmAbout.h"
#include "ui/frmOptions.h"
#include "ui/frmWinGame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace slidora::platform {
namespace {

using engine::kLevelCount;
using engine::kLevelNames;
using engine::ModSlidora;
using ui::frmAbout;
using ui::frmOptions;
using ui::frmWinGame;

struct CentringCase {
    int screen;
    int window;
    double keepingHalves;
    int onWholeTwips;
};

TEST(DialogCentring, BothRulesOnTwips) {
    const CentringCase cases[] = {
        {11520, 4800, 3360, 3360},    // even difference: both rules agree
        {11520, 4815, 3352.5, 3352},  // odd difference: a half twip kept, or dropped
        {4800, 4815, -7.5, -7},       // a dialog wider than the screen: cut towards zero
        {4800, 4830, -15, -15},
    };
    for (const CentringCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen << " - " << c.window);
        EXPECT_DOUBLE_EQ(CentreKeepingHalfTwips(c.screen, c.window), c.keepingHalves);
        EXPECT_EQ(CentreOnWholeTwips(c.screen, c.window), c.onWholeTwips);
    }
}

TEST(DialogCentring, FramePositionInPixels) {
    // 1024 x 768 screen, a 377 x 307 frame: 647 x 461 pixels to share out,
    // 4852.5 x 3457.5 twips kept by the half-twip rule (323.5, 230.5 px,
    // rounded away from zero), 4852 x 3457 on whole twips (just below).
    const QRect screen(0, 0, 1024, 768);
    EXPECT_EQ(CentredFramePosition(screen, {377, 307}, Centring::KeepHalfTwips), QPoint(324, 231));
    EXPECT_EQ(CentredFramePosition(screen, {377, 307}, Centring::WholeTwips), QPoint(323, 230));
    EXPECT_EQ(CentredFramePosition(screen, {376, 306}, Centring::WholeTwips), QPoint(324, 231));
    // A second screen to the right: the same place on it.
    EXPECT_EQ(CentredFramePosition(QRect(1024, 0, 1024, 768), {377, 307}, Centring::KeepHalfTwips), QPoint(1348, 231));
}

// A frame larger than the screen keeps its top-left corner, with the title
// bar and the menu bar, inside the available area; one that fits is centred
// on the whole screen as before, unless that puts its top under a panel.
TEST(DialogCentring, AFrameNeverStartsOutsideTheAvailableArea) {
    struct PlaceCase {
        QRect screen;
        QRect available;
        QSize frame;
        QPoint expected;
    };
    const QRect screen(0, 0, 1024, 768);
    const PlaceCase cases[] = {
        {screen, screen, {400, 300}, {312, 234}},
        {screen, QRect(0, 27, 1024, 741), {400, 300}, {312, 234}},  // a top panel, not in the way
        {screen, QRect(0, 27, 1024, 741), {400, 740}, {312, 27}},   // centred at 14: under the panel
        {screen, screen, {1191, 1266}, {0, 0}},                     // three times the game's size
        {screen, QRect(40, 0, 984, 768), {1191, 300}, {40, 234}},   // a left panel
        {QRect(1024, 0, 1024, 768), QRect(1024, 0, 1024, 768), {1191, 1266}, {1024, 0}},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.available.x() << "," << c.available.y() << " " << c.frame.width() << "x"
                                        << c.frame.height());
        EXPECT_EQ(PlaceFrame(c.screen, c.available, c.frame, Centring::KeepHalfTwips), c.expected);
    }
}

// Each of the game's dialogs, made afresh as the game makes it.
struct DialogMaker {
    const char* name;
    std::function<std::unique_ptr<FixedDialog>(ModSlidora&, Random&)> make;
    Centring centring;
};

void PrintTo(const DialogMaker& maker, std::ostream* out) { *out << maker.name; }

class EveryDialog : public testing::TestWithParam<DialogMaker> {
protected:
    EveryDialog() {
        for (int i = 0; i < kLevelCount; ++i) mod_.levelNames[i] = kLevelNames[i];
        mod_.parMoves = "14";
        mod_.moveCount = 15;
        dialog_ = GetParam().make(mod_, random_);
    }

    // Runs the dialog modally; step runs inside the modal loop. Returns false
    // if the dialog was still open a few seconds later.
    bool ExecClosesAfter(const std::function<void(QWidget& modal)>& step) {
        bool closedInTime = true;
        QTimer::singleShot(0, dialog_.get(), [&] {
            QWidget* modal = QApplication::activeModalWidget();
            ASSERT_EQ(modal, dialog_.get());
            ASSERT_TRUE(QTest::qWaitForWindowActive(modal));
            step(*modal);
        });
        QTimer::singleShot(5000, dialog_.get(), [&] {
            closedInTime = false;
            dialog_->done(QDialog::Rejected);
        });
        dialog_->exec();
        return closedInTime;
    }

    void ShowAndActivate() {
        dialog_->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog_.get()));
    }

    ModSlidora mod_;
    Random random_{1};
    std::unique_ptr<FixedDialog> dialog_;
};

TEST_P(EveryDialog, IsAFixedOwnerlessWindowWithTheCaptionOnly) {
    const Qt::WindowFlags flags = dialog_->windowFlags();
    EXPECT_EQ(dialog_->windowType(), Qt::Dialog);
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    for (Qt::WindowType absent : {Qt::WindowSystemMenuHint, Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint,
                                  Qt::WindowCloseButtonHint}) {
        EXPECT_FALSE(flags.testFlag(absent)) << absent;
    }
    EXPECT_EQ(dialog_->parentWidget(), nullptr);
    EXPECT_TRUE(dialog_->isModal());
    EXPECT_EQ(dialog_->minimumSize(), dialog_->maximumSize());
    EXPECT_FALSE(dialog_->testAttribute(Qt::WA_DeleteOnClose));  // the caller owns it
}

TEST_P(EveryDialog, NoButtonIsADefaultButton) {
    const auto buttons = dialog_->findChildren<QPushButton*>();
    ASSERT_FALSE(buttons.isEmpty());
    for (const QPushButton* button : buttons) {
        EXPECT_FALSE(button->autoDefault()) << button->objectName().toStdString();
        EXPECT_FALSE(button->isDefault()) << button->objectName().toStdString();
    }
}

TEST_P(EveryDialog, IsCentredOnTheScreenByItsRule) {
    ShowAndActivate();
    // The frame's size comes a little after the window shows; the dialog
    // centres itself again once it is known.
    const auto centred = [this] {
        const QRect frame = dialog_->frameGeometry();
        return frame.topLeft() ==
               CentredFramePosition(dialog_->screen()->geometry(), frame.size(), GetParam().centring);
    };
    EXPECT_TRUE(QTest::qWaitFor(centred, 2000))
        << "frame at " << dialog_->frameGeometry().x() << "," << dialog_->frameGeometry().y();
}

TEST_P(EveryDialog, EscapeAndTheWindowManagersCloseLeaveItOpen) {
    const ModSlidora before = mod_;
    ShowAndActivate();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(dialog_->isVisible());

    // What the window manager's close button or Alt+F4 delivers. sendEvent()
    // would clear the spontaneous mark; notify() keeps it.
    QCloseEvent fromWindowManager;
    QSpontaneKeyEvent::setSpontaneous(&fromWindowManager);
    QApplication::instance()->notify(dialog_.get(), &fromWindowManager);
    EXPECT_FALSE(fromWindowManager.isAccepted());
    EXPECT_TRUE(dialog_->isVisible());

    EXPECT_EQ(mod_.winChoice, before.winChoice);
    EXPECT_EQ(mod_.curLevel, before.curLevel);
    EXPECT_EQ(mod_.curGame, before.curGame);
    dialog_->hide();
}

// A Wayland compositor's close (its close button, Alt+F4) reaches the dialog
// through the window's own close(), not as a spontaneous event; so does a
// program's close of every window. Only the dialog's buttons end it.
TEST_P(EveryDialog, ACloseThroughTheWindowItselfLeavesItOpen) {
    const ModSlidora before = mod_;
    ShowAndActivate();
    EXPECT_FALSE(dialog_->windowHandle()->close());
    EXPECT_TRUE(dialog_->isVisible());
    QApplication::closeAllWindows();
    EXPECT_TRUE(dialog_->isVisible());
    EXPECT_EQ(mod_.winChoice, before.winChoice);
    EXPECT_EQ(mod_.curLevel, before.curLevel);
    EXPECT_EQ(mod_.curGame, before.curGame);
    dialog_->hide();
}

TEST_P(EveryDialog, EnterAndSpacePressTheFocusedButton) {
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        SCOPED_TRACE(key);
        dialog_ = GetParam().make(mod_, random_);
        bool pressed = false;
        EXPECT_TRUE(ExecClosesAfter([&](QWidget& modal) {
            auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
            ASSERT_NE(focused, nullptr);
            ASSERT_EQ(focused->window(), &modal);
            QObject::connect(focused, &QPushButton::clicked, [&] { pressed = true; });
            // The button that opens the dialog with the focus closes it.
            QTest::keyClick(focused, key);
        }));
        EXPECT_TRUE(pressed);
    }
}

const DialogMaker kDialogs[] = {
    {"WinDialog", [](ModSlidora& mod, Random&) { return std::make_unique<frmWinGame>(mod); }, Centring::KeepHalfTwips},
    {"LevelOptions", [](ModSlidora& mod, Random& random) { return std::make_unique<frmOptions>(mod, random); },
     Centring::KeepHalfTwips},
    {"About", [](ModSlidora&, Random&) { return std::make_unique<frmAbout>(); }, Centring::WholeTwips},
};

INSTANTIATE_TEST_SUITE_P(Dialogs, EveryDialog, testing::ValuesIn(kDialogs),
                         [](const testing::TestParamInfo<DialogMaker>& info) { return info.param.name; });

}  // namespace
}  // namespace slidora::platform
