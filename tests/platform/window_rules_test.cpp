// The window rules on every platform: fixed windows keep their size, a minimised modal dialog comes back.

#include "platform/display/WindowRules.h"

#include <qpa/qwindowsysteminterface.h>
#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace slidora::platform {
namespace {

// A fixed-size main window and a modal dialog, with the rules watching.
class RulesOnEveryPlatform : public testing::Test {
protected:
    explicit RulesOnEveryPlatform(bool nativeWayland = false) : nativeWayland_(nativeWayland) {}
    void SetUp() override {
        rules = std::make_unique<WindowRules>(nativeWayland_);
        main.setFixedSize(300, 200);
        main.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
        dialog.setFixedSize(120, 80);
        dialog.setModal(true);
    }
    void TearDown() override {
        dialog.hide();
        main.hide();
    }
    const bool nativeWayland_;
    std::unique_ptr<WindowRules> rules;
    QMainWindow main;
    QDialog dialog;
};

// The same windows, with the rules a native Wayland client keeps besides.
class RulesOnNativeWayland : public RulesOnEveryPlatform {
protected:
    RulesOnNativeWayland() : RulesOnEveryPlatform(true) {}
};

TEST_F(RulesOnEveryPlatform, AFixedWindowIsNeverLeftMaximisedOrFullScreen) {
    for (QWidget* window : {static_cast<QWidget*>(&main), static_cast<QWidget*>(&dialog)}) {
        window->show();
        const QSize size = window->size();
        for (const Qt::WindowState state : {Qt::WindowMaximized, Qt::WindowFullScreen}) {
            window->setWindowState(state);
            EXPECT_TRUE(QTest::qWaitFor([&] { return window->windowState() == Qt::WindowNoState; }, 1000)) << state;
            EXPECT_EQ(window->size(), size);
        }
    }
}

TEST_F(RulesOnEveryPlatform, AResizableWindowMayStayMaximised) {
    QMainWindow resizable;
    resizable.resize(300, 200);
    resizable.show();
    resizable.setWindowState(Qt::WindowMaximized);
    QTest::qWait(50);
    EXPECT_TRUE(resizable.windowState() & Qt::WindowMaximized);
}

// The player clicks the main window, or picks it in the task bar, while the
// dialog that blocks it is minimised: the window system activates the main
// window, and the dialog comes back in front of it.
TEST_F(RulesOnEveryPlatform, AMinimisedModalDialogComesBackWhenTheMainWindowIsActivated) {
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.setWindowState(Qt::WindowMinimized);
    QWindowSystemInterface::handleWindowActivated(main.windowHandle(), Qt::ActiveWindowFocusReason);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !(dialog.windowState() & Qt::WindowMinimized); }, 1000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &dialog; }, 1000));
    EXPECT_TRUE(dialog.isVisible());
}

// The compositor places an ownerless dialog over the window it belongs to
// only when it knows which one that is.
TEST_F(RulesOnNativeWayland, ADialogWithoutOwnerGetsTheMainWindowAsTransientParent) {
    EXPECT_EQ(rules->mainWindow(), &main);
    dialog.show();
    ASSERT_NE(dialog.windowHandle(), nullptr);
    EXPECT_EQ(dialog.windowHandle()->transientParent(), main.windowHandle());
}

// Minimised through Qt's own title bar, the only minimise Qt hears of there.
TEST_F(RulesOnNativeWayland, AMinimisedModalDialogComesBackAtOnce) {
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.setWindowState(Qt::WindowMinimized);
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.windowState() == Qt::WindowNoState; }, 1000));
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(RulesOnNativeWayland, TheMainWindowIsActiveAgainWhenADialogCloses) {
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.hide();
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &main; }, 1000));
}

}  // namespace
}  // namespace slidora::platform
