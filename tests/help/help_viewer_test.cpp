// The viewer's brain and windows, in this process: what each request shows,
// links, history, the finder, macros, and its messages about bad files.

#include "help/viewer/BuiltInHelp.h"
#include "help/viewer/HelpViewer.h"
#include "help/viewer/Macros.h"
#include "help/viewer/TopicHtml.h"

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>

namespace slidora::helpviewer {
namespace {

using namespace platform;
using helpfile::Link;
using helpfile::LinkKind;

constexpr char kFixture[] = R"(@help Fixture Help
@contents 1
@window Wnd2 320 240 Second Window

@topic 1 Contents
Go to [two](2), see [a word](popup 3) or [the side](4>Wnd2).

@topic 2 Two
Back to [one](1). Escaped <b>tags</b> & ampersands stay text.

@topic 3 A Word
A short explanation.

@topic 4 Side
In the side window: [two, here too](2).
)";

class Viewer : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        file = Write("Fixture.HLP", kFixture);
    }

    std::string Write(const char* name, const QByteArray& text) {
        QFile out(folder.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(text);
        return out.fileName().toStdString();
    }

    void Request(std::uint32_t command, HelpData data, const std::string& target = {}) {
        viewer.Handle({1, target.empty() ? file : target, command, std::move(data)});
    }

    void ClickLink(TopicPane& pane, const Link& link) { emit pane.Browser().anchorClicked(LinkUrl(link)); }

    QString MainTitle() const { return viewer.Main() ? viewer.Main()->Pane().Title() : QString(); }
    QString MessageText() const { return viewer.Message() ? viewer.Message()->text() : QString(); }

    QTemporaryDir folder;
    std::string file;
    QStringList reports;
    bool quitCalled = false;
    HelpViewer viewer{[this](const QString& line) { reports << line; }};
};

TEST_F(Viewer, ShowsATopicByNumberInOneReusedWindow) {
    Request(HELP_CONTEXT, 2u);
    ASSERT_NE(viewer.Main(), nullptr);
    MainHelpWindow* first = viewer.Main();
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(MainTitle(), "Two");
    EXPECT_EQ(first->windowTitle(), "Two - Fixture Help");
    EXPECT_TRUE(first->Pane().Text().contains("Escaped <b>tags</b> & ampersands stay text."));
    Request(HELP_CONTEXT, 1u);
    EXPECT_EQ(viewer.Main(), first);
    EXPECT_EQ(MainTitle(), "Contents");
    EXPECT_EQ(reports, (QStringList{"show main 1 2 Two", "show main 1 1 Contents"}));
}

TEST_F(Viewer, LinksJumpPopUpAndOpenTheSecondaryWindowAndBackReturns) {
    Request(HELP_CONTENTS, 0u);
    EXPECT_EQ(MainTitle(), "Contents");
    EXPECT_FALSE(viewer.Main()->BackButton().isEnabled());

    ClickLink(viewer.Main()->Pane(), {LinkKind::Jump, 2, {}});
    EXPECT_EQ(MainTitle(), "Two");
    EXPECT_TRUE(viewer.Main()->BackButton().isEnabled());
    viewer.Main()->BackButton().click();
    EXPECT_EQ(MainTitle(), "Contents");
    EXPECT_FALSE(viewer.Main()->BackButton().isEnabled());

    ClickLink(viewer.Main()->Pane(), {LinkKind::Popup, 3, {}});
    ASSERT_NE(viewer.Popup(), nullptr);
    EXPECT_TRUE(viewer.Popup()->isVisible());
    EXPECT_EQ(viewer.Popup()->Pane().Title(), "A Word");

    ClickLink(viewer.Main()->Pane(), {LinkKind::Window, 4, "Wnd2"});
    SecondaryHelpWindow* side = viewer.Secondary("Wnd2");
    ASSERT_NE(side, nullptr);
    EXPECT_EQ(side->windowTitle(), "Second Window");
    EXPECT_EQ(side->size(), QSize(320, 240));
    // A jump made in the secondary window stays there.
    ClickLink(side->Pane(), {LinkKind::Jump, 2, {}});
    EXPECT_EQ(side->Pane().Title(), "Two");
    EXPECT_EQ(MainTitle(), "Contents");
}

TEST_F(Viewer, ServesPopupsSecondaryWindowsTheFinderAndHelpOnHelp) {
    Request(HELP_CONTEXTPOPUP, 3u);
    ASSERT_NE(viewer.Popup(), nullptr);
    EXPECT_EQ(viewer.Popup()->Pane().Title(), "A Word");
    EXPECT_EQ(viewer.Main(), nullptr);

    Request(HELP_CONTEXT, 4u, file + ">Wnd2");
    ASSERT_NE(viewer.Secondary("Wnd2"), nullptr);
    EXPECT_EQ(viewer.Secondary("Wnd2")->Pane().Title(), "Side");
    EXPECT_EQ(viewer.Main(), nullptr);

    Request(HELP_FINDER, 0u);
    FinderDialog* finder = viewer.Finder();
    ASSERT_NE(finder, nullptr);
    EXPECT_EQ(finder->VisibleTopics(), 4);
    finder->Search("EXPLANATION");
    EXPECT_EQ(finder->VisibleTopics(), 1);
    finder->Search("nothing like this");
    EXPECT_EQ(finder->VisibleTopics(), 0);
    finder->Search("  SIDE   window ");
    ASSERT_EQ(finder->VisibleTopics(), 1);
    emit finder->List().itemActivated(finder->List().currentItem());
    EXPECT_EQ(MainTitle(), "Side");
    EXPECT_FALSE(finder->isVisible());

    Request(HELP_HELPONHELP, 0u, "/no/such/file");
    EXPECT_EQ(MainTitle(), "Using Help");
    EXPECT_EQ(viewer.Message(), nullptr);
}

TEST_F(Viewer, RunsOnlyHarmlessNavigationMacros) {
    Request(HELP_COMMAND, std::string("ExecProgram(\"xterm\", 0); JumpContext(2)") + '\0');
    EXPECT_EQ(MainTitle(), "Two");
    Request(HELP_COMMAND, std::string("RunProgram(\"sh -c ':;JumpContents()'\"):Back()") + '\0');
    EXPECT_EQ(MainTitle(), "Two");  // Back() had no earlier topic
    EXPECT_TRUE(reports.contains("ignore macro ExecProgram(\"xterm\", 0)"));
    EXPECT_TRUE(reports.contains("ignore macro RunProgram(\"sh -c ':;JumpContents()'\")"));
    Request(HELP_COMMAND, std::string("JumpContents()") + '\0');
    EXPECT_EQ(MainTitle(), "Contents");
}

TEST_F(Viewer, ExplainsWhatIsWrongNamingTheFile) {
    const std::string missing = folder.filePath("gone/Slidora.HLP").toStdString();
    const std::string damaged = Write("Damaged.HLP", "@help T\n\n@topic 5 Five\n[broken(5)\n");
    const struct {
        std::string target;
        std::uint32_t topic;
        QString message;
    } cases[] = {
        {missing, 10, QStringLiteral("Cannot find the help file \"%1\".").arg(QString::fromStdString(missing))},
        {folder.path().toStdString(), 10, QStringLiteral("\"%1\" is not a help file.").arg(folder.path())},
        {damaged, 5,
         QStringLiteral("The help file \"%1\" is damaged: line 4: link text is not closed with ].")
             .arg(QString::fromStdString(damaged))},
        {file, 99, QStringLiteral("The help file \"%1\" has no topic number 99.").arg(QString::fromStdString(file))},
        {file + ">Nope", 1, QStringLiteral("The help file \"%1\" has no window named Nope.").arg(QString::fromStdString(file))},
    };
    for (const auto& c : cases) {
        Request(HELP_CONTEXT, c.topic, c.target);
        EXPECT_EQ(MessageText(), c.message);
        ASSERT_NE(viewer.Message(), nullptr);
        EXPECT_TRUE(viewer.Message()->isVisible());
    }
    EXPECT_EQ(viewer.Main(), nullptr);
}

TEST_F(Viewer, ReadsAChangedFileAfresh) {
    Request(HELP_CONTEXT, 1u);
    EXPECT_EQ(MainTitle(), "Contents");
    QTest::qWait(20);  // a later modification time
    Write("Fixture.HLP", "@help Fixture Help\n@topic 1 Renamed Contents\nNew text, and more of it.\n");
    Request(HELP_CONTEXT, 1u);
    EXPECT_EQ(MainTitle(), "Renamed Contents");
}

TEST_F(Viewer, QuitHidesEveryWindowAndEndsTheProgram) {
    viewer.SetQuitAction([this] { quitCalled = true; });
    Request(HELP_CONTEXT, 1u);
    Request(HELP_CONTEXT, 4u, file + ">Wnd2");
    Request(HELP_QUIT, std::string(5, '\0'));
    EXPECT_TRUE(quitCalled);
    EXPECT_FALSE(viewer.Main()->isVisible());
    EXPECT_FALSE(viewer.Secondary("Wnd2")->isVisible());
}

TEST_F(Viewer, IgnoresRequestsWithTheWrongKindOfData) {
    Request(HELP_CONTEXT, std::string("10"));
    Request(HELP_COMMAND, 5u);
    Request(77, 1u);
    EXPECT_EQ(viewer.Main(), nullptr);
    EXPECT_EQ(viewer.Message(), nullptr);
    EXPECT_EQ(reports, (QStringList{"ignore command 1", "ignore command 258", "ignore command 77"}));
}

TEST(ViewerPieces, SplitsTheWindowOffTheFileArgument) {
    const struct {
        std::string argument;
        QString path, window;
    } cases[] = {
        {"/g/Slidora.HLP>HlpWnd02", "/g/Slidora.HLP", "HlpWnd02"},
        {"/g/Slidora.HLP", "/g/Slidora.HLP", ""},
        {"/a>b/Slidora.HLP", "/a>b/Slidora.HLP", ""},
        {"/g/Slidora.HLP>not a window", "/g/Slidora.HLP>not a window", ""},
        {"/g/Slidora.HLP>", "/g/Slidora.HLP>", ""},
    };
    for (const auto& c : cases) {
        const FileArgument split = SplitFileArgument(c.argument);
        EXPECT_EQ(split.path, c.path) << c.argument;
        EXPECT_EQ(split.window, c.window) << c.argument;
    }
}

TEST(ViewerPieces, ParsesMacrosAndSetsAsideAllOthers) {
    const MacroList list = ParseMacros(" contents() ;JC( 42 ):Back():FINDER();JumpContext(x);ExecFile(\"a;b\");JumpContext(99999999999)");
    const std::vector<MacroAction> expected = {
        {MacroKind::Contents}, {MacroKind::JumpContext, 42}, {MacroKind::Back}, {MacroKind::Search}};
    EXPECT_EQ(list.actions, expected);
    EXPECT_EQ(list.ignored,
              (std::vector<std::string>{"JumpContext(x)", "ExecFile(\"a;b\")", "JumpContext(99999999999)"}));
}

TEST(ViewerPieces, LinksRoundTripThroughTheirUrls) {
    for (const Link& link : {Link{LinkKind::Jump, 0, {}}, Link{LinkKind::Popup, 4294967295u, {}},
                             Link{LinkKind::Window, 60, "HlpWnd02"}}) {
        EXPECT_EQ(LinkFromUrl(LinkUrl(link)), link);
    }
    for (const char* foreign : {"file:///etc/passwd", "http://example.org/", "jump:abc", "window:bad name:3"})
        EXPECT_FALSE(LinkFromUrl(QUrl(QString::fromLatin1(foreign)))) << foreign;
}

TEST(ViewerPieces, HelpOnHelpIsAValidHelpFile) {
    const auto parsed = helpfile::ParseHelpFile(HelpOnHelpText());
    ASSERT_TRUE(parsed.file) << parsed.error.Describe();
    EXPECT_EQ(parsed.file->FindTopic(parsed.file->contents)->title, "Using Help");
}

}  // namespace
}  // namespace slidora::helpviewer
