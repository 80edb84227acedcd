// F1 in a window, F1 inside a modal dialog, and the posted F1 of How to Play.

#include "platform/HelpBridge.h"
#include "platform/HelpKeys.h"

#include <qpa/qwindowsysteminterface.h>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <gtest/gtest.h>

namespace slidora::platform {
namespace {

using help::HELP_CONTEXT;
using help::HelpData;
using help::HelpRequest;

class RecordingTransport : public HelpTransport {
public:
    void Deliver(const HelpRequest& request) override { requests.push_back(request); }
    std::vector<HelpRequest> requests;
};

// A window with a few controls, answering F1 with its own topic.
struct TestWindow {
    TestWindow(int contextId, HelpBridge& bridge) {
        auto* layout = new QVBoxLayout(&window);
        edit = new QLineEdit(&window);
        button = new QPushButton(QStringLiteral("OK"), &window);
        layout->addWidget(edit);
        layout->addWidget(button);
        InstallHelpContext(window, contextId, bridge);
    }
    QDialog window;
    QLineEdit* edit;
    QPushButton* button;
};

class HelpKeys : public testing::Test {
protected:
    void SetUp() override { bridge.SetHelpFile("/games/slidora/Slidora.HLP"); }

    void ShowActive(QWidget& window) {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    void ExpectOneRequestFor(std::uint32_t topic) {
        ASSERT_EQ(transport.requests.size(), 1u);
        const HelpRequest& request = transport.requests[0];
        EXPECT_EQ(request.command, HELP_CONTEXT);
        EXPECT_EQ(request.data, HelpData(topic));
        EXPECT_EQ(request.file, "/games/slidora/Slidora.HLP");
    }

    RecordingTransport transport;
    HelpBridge bridge{transport};
};

TEST_F(HelpKeys, F1AsksForTheWindowsTopicWhicheverControlHasTheFocus) {
    TestWindow main(10, bridge);
    ShowActive(main.window);
    for (QWidget* focus : std::initializer_list<QWidget*>{main.edit, main.button}) {
        transport.requests.clear();
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key_F1);
        ExpectOneRequestFor(10);
    }
}

// The request carries the time of the key that asked for it, as the window
// system stamped it, for a viewer that must bring its window forward.
TEST_F(HelpKeys, TheRequestCarriesTheTimeOfThePressThatAskedForIt) {
    TestWindow main(10, bridge);
    ShowActive(main.window);
    QWindow* window = main.window.windowHandle();
    for (const ulong time : {4711ul, 90210ul}) {
        transport.requests.clear();
        QTest::mouseClick(main.edit, Qt::LeftButton);  // a press just before, with a time of its own
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(
            window, time, QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        ExpectOneRequestFor(10);
        EXPECT_EQ(transport.requests[0].userTime, time);
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(
            window, time + 1, QEvent::KeyRelease, Qt::Key_F1, Qt::NoModifier);
    }
}

TEST_F(HelpKeys, F1InAModalDialogAsksForTheDialogsTopicAndLeavesItOpen) {
    TestWindow main(10, bridge);
    ShowActive(main.window);
    TestWindow options(20, bridge);
    auto* scrollBar = new QScrollBar(Qt::Horizontal, &options.window);
    options.window.layout()->addWidget(scrollBar);
    bool stillOpen = false;
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        EXPECT_EQ(modal, &options.window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&options.window));
        scrollBar->setFocus();
        QTest::keyClick(scrollBar, Qt::Key_F1);
        QCoreApplication::processEvents();
        stillOpen = options.window.isVisible();
        options.window.accept();
    });
    options.window.exec();
    EXPECT_TRUE(stillOpen);
    ExpectOneRequestFor(20);
}

TEST_F(HelpKeys, PostHelpKeyReturnsAtOnceAndTheKeyOpensTheActiveWindowsTopic) {
    TestWindow main(10, bridge);
    ShowActive(main.window);
    PostHelpKey();
    EXPECT_TRUE(transport.requests.empty()) << "handled before PostHelpKey returned";
    QCoreApplication::processEvents();
    ExpectOneRequestFor(10);
}

TEST_F(HelpKeys, PostHelpKeyGoesToTheModalDialogWhenOneIsOpen) {
    TestWindow main(10, bridge);
    ShowActive(main.window);
    TestWindow about(240, bridge);
    QTimer::singleShot(0, [&] {
        PostHelpKey();
        QTimer::singleShot(0, [&] { about.window.accept(); });
    });
    about.window.exec();
    ExpectOneRequestFor(240);
}

TEST_F(HelpKeys, PostHelpKeyWithoutAnActiveWindowDoesNothing) {
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    PostHelpKey();
    QCoreApplication::processEvents();
    EXPECT_TRUE(transport.requests.empty());
}

}  // namespace
}  // namespace slidora::platform
