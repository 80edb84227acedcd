// F1 in each of the game's real windows asks for that window's own topic, and
// How to Play asks for the main window's.

#include "MainWindowFixture.h"

#include <QPushButton>

namespace slidora::ui {
namespace {

using namespace engine;

class HelpTopicsTest : public testing::MainWindowTest {
protected:
    // The topics asked for since the last call, in order.
    std::vector<std::uint32_t> TopicsAsked() {
        std::vector<std::uint32_t> topics;
        for (const help::HelpRequest& request : helpTransport.requests) {
            if (request.command != help::HELP_CONTEXT) continue;
            const auto* topic = std::get_if<std::uint32_t>(&request.data);
            topics.push_back(topic ? *topic : 0xFFFFFFFFu);
        }
        helpTransport.requests.clear();
        return topics;
    }

    // Presses F1 in the dialog, then closes it with the named button.
    static std::function<void(QWidget&)> F1ThenPress(const char* button) {
        return [button](QWidget& dialog) {
            // F1 reaches the shortcuts of the active window only.
            EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
            QTest::keyClick(&dialog, Qt::Key_F1);
            dialog.findChild<QPushButton*>(QString::fromLatin1(button))->click();
        };
    }
};

TEST_F(HelpTopicsTest, TheMainWindowAndHowToPlayAskForTopicTen) {
    Key(Qt::Key_F1);
    EXPECT_EQ(TopicsAsked(), std::vector<std::uint32_t>{10});
    Action("helpHowTo").trigger();
    QCoreApplication::processEvents();  // How to Play posts its F1
    EXPECT_EQ(TopicsAsked(), std::vector<std::uint32_t>{10});
}

TEST_F(HelpTopicsTest, EachDialogAsksForItsOwnTopic) {
    WhenDialogOpens(F1ThenPress("btnOK"));
    Action("helpAbout").trigger();
    EXPECT_EQ(TopicsAsked(), std::vector<std::uint32_t>{240});

    WhenDialogOpens(F1ThenPress("btnOK"));
    Key(Qt::Key_F2);
    EXPECT_EQ(TopicsAsked(), std::vector<std::uint32_t>{20});

    Key(Qt::Key_R, Qt::ControlModifier);
    SolveToTheOpening();
    WhenDialogOpens(F1ThenPress("btnOption3"));
    Press(0, Qt::RightButton);
    EXPECT_EQ(TopicsAsked(), std::vector<std::uint32_t>{250});
}

}  // namespace
}  // namespace slidora::ui
