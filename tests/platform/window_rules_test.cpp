// The window rules on every platform: fixed windows keep their size, a minimised modal dialog comes back; on Wayland,
// what goes to the compositor.

#include "platform/display/WindowRules.h"

#include <qpa/qwindowsysteminterface.h>
#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace slidora::platform {
namespace {

// What the rules ask of the compositor, in order. A withdrawal notes whether
// the window had already been told of the states it takes back (the title
// bar's request reaches the compositor before that), a mark whether the
// window had painted a frame yet.
struct RecordingRequests : CompositorRequests {
    struct Withdrawal {
        QWindow* window;
        Qt::WindowStates states;
        bool widgetToldFirst;
    };
    void WithdrawSizeStates(QWindow& window, Qt::WindowStates states) override {
        bool told = false;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->windowHandle() == &window) told = (widget->windowState() & states) != 0;
        withdrawals.push_back({&window, states, told});
    }
    void MarkModal(QWindow& window) override { marks.emplace_back(&window, framesPainted); }

    std::vector<Withdrawal> withdrawals;
    std::vector<std::pair<QWindow*, int>> marks;  // the window, and the frames painted before its mark
    int framesPainted = 0;
};

// A dialog that counts its frames into the record.
class CountingDialog : public QDialog {
public:
    explicit CountingDialog(RecordingRequests& record) : record_(record) {}

protected:
    void paintEvent(QPaintEvent* event) override {
        ++record_.framesPainted;
        QDialog::paintEvent(event);
    }

private:
    RecordingRequests& record_;
};

// A fixed-size main window and a modal dialog, with the rules watching.
class RulesOnEveryPlatform : public testing::Test {
protected:
    explicit RulesOnEveryPlatform(bool nativeWayland = false) : nativeWayland_(nativeWayland) {}
    void SetUp() override {
        auto recording = std::make_unique<RecordingRequests>();
        requests = recording.get();
        rules = std::make_unique<WindowRules>(nativeWayland_, nullptr, std::move(recording));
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
    RecordingRequests* requests = nullptr;  // the rules own it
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

// Qt's title bar sets the window's states itself and so sends the request on
// its way; the withdrawal must be made before the event loop turns (and with
// it the program's requests leave), which is before the widget hears of it.
TEST_F(RulesOnNativeWayland, ATitleBarSizeRequestOnAFixedWindowIsTakenBackInTheSameTurn) {
    for (QWidget* window : {static_cast<QWidget*>(&main), static_cast<QWidget*>(&dialog)}) {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        QWindow* handle = window->windowHandle();
        const QSize size = window->size();
        for (const Qt::WindowState state : {Qt::WindowMaximized, Qt::WindowFullScreen}) {
            requests->withdrawals.clear();
            handle->setWindowStates(state);
            ASSERT_EQ(requests->withdrawals.size(), 1u) << window->metaObject()->className() << " " << state;
            EXPECT_EQ(requests->withdrawals[0].window, handle);
            EXPECT_EQ(requests->withdrawals[0].states, Qt::WindowStates(state));
            EXPECT_FALSE(requests->withdrawals[0].widgetToldFirst);
            EXPECT_TRUE(QTest::qWaitFor([&] { return handle->windowStates() == Qt::WindowNoState; }, 1000)) << state;
            EXPECT_EQ(window->windowState(), Qt::WindowNoState);
            EXPECT_EQ(window->size(), size);
        }
    }
}

TEST_F(RulesOnNativeWayland, SizeRequestsOnAResizableWindowAndMinimisingAreLeftAlone) {
    QMainWindow resizable;
    resizable.resize(300, 200);
    resizable.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&resizable));
    resizable.windowHandle()->setWindowStates(Qt::WindowMaximized);
    main.windowHandle()->setWindowStates(Qt::WindowMinimized);
    QTest::qWait(50);
    EXPECT_TRUE(requests->withdrawals.empty());
    EXPECT_TRUE(resizable.windowState() & Qt::WindowMaximized);
}

// Each show makes a new surface, which the compositor must be told of before
// it places it: before the first frame, once, and for modal dialogs alone.
TEST_F(RulesOnNativeWayland, AModalDialogIsMarkedBeforeTheFirstFrameOfEachShow) {
    CountingDialog counted(*requests);
    counted.setModal(true);
    QDialog modeless;
    modeless.setModal(false);
    for (int show = 1; show <= 2; ++show) {
        for (QDialog* window : {static_cast<QDialog*>(&counted), &modeless}) window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&counted));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&modeless));
        ASSERT_TRUE(QTest::qWaitFor([&] { return requests->framesPainted > 0; }, 1000));
        QTest::qWait(20);
        ASSERT_EQ(requests->marks.size(), static_cast<std::size_t>(show)) << "show " << show;
        EXPECT_EQ(requests->marks.back().first, counted.windowHandle());
        EXPECT_EQ(requests->marks.back().second, 0) << "frames painted before the mark, show " << show;
        for (QDialog* window : {static_cast<QDialog*>(&counted), &modeless}) window->hide();
        requests->framesPainted = 0;
    }
}

TEST_F(RulesOnNativeWayland, TheMainWindowIsActiveAgainWhenADialogCloses) {
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.hide();
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &main; }, 1000));
}

}  // namespace
}  // namespace slidora::platform
