// The viewer's brain and windows, in this process: what each request shows,
// links, history, the finder, macros, and its messages about bad files.

#include "help/viewer/BuiltInHelp.h"
#include "help/viewer/HelpViewer.h"
#include "help/viewer/Macros.h"
#include "help/viewer/TopicDocument.h"

#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextList>
#include <QWindow>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <ostream>
#include <thread>

namespace slidora::help {

// Stands in for the desktop: records every address the viewer would open.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    explicit UrlRecorder(const QStringList& schemes) : schemes_(schemes) {
        for (const QString& scheme : schemes_) QDesktopServices::setUrlHandler(scheme, this, "Open");
    }
    ~UrlRecorder() override {
        for (const QString& scheme : schemes_) QDesktopServices::unsetUrlHandler(scheme);
    }
    QList<QUrl> opened;
public slots:
    void Open(const QUrl& url) { opened << url; }

private:
    QStringList schemes_;
};

namespace {

using help::Link;
using help::LinkKind;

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
        viewer.Handle({target.empty() ? file : target, command, std::move(data)});
    }

    void ClickLink(TopicPane& pane, const Link& link) { emit pane.Browser().anchorClicked(LinkUrl(link)); }

    QString MainTitle() const { return viewer.Main() ? viewer.Main()->Pane().Title() : QString(); }
    QString MessageText() const { return viewer.Message() ? viewer.Message()->text() : QString(); }
    QLabel* MessageLabel() const {
        return viewer.Message() ? viewer.Message()->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")) : nullptr;
    }

    // Clicks the whole widget over, a few pixels apart.
    static void ClickEverywhere(QWidget& widget) {
        for (int y = 1; y < widget.height(); y += 4)
            for (int x = 1; x < widget.width(); x += 4) QTest::mouseClick(&widget, Qt::LeftButton, {}, QPoint(x, y));
    }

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
        {file + ">Nope", 1,
         QStringLiteral("The help file \"%1\" has no window named Nope.").arg(QString::fromStdString(file))},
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

// Damaged files whose faulty lines are markup: the message quotes them as
// they are written, and nothing in them is loaded, opened or followed.
TEST_F(Viewer, QuotesHostileMarkupInItsMessagesAsPlainText) {
    const QString fifo = folder.filePath(QStringLiteral("some-fifo"));
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    const QString targets[] = {
        QStringLiteral("<a href=\"file:///etc/passwd\"><font size=7>CLICK HERE</font></a>"),
        QStringLiteral("<img src=\"/dev/zero\">"),
        QStringLiteral("<img src=\"%1\">").arg(fifo),
    };
    UrlRecorder desktop({QStringLiteral("file"), QStringLiteral("http"), QStringLiteral("https")});
    for (const QString& target : targets) {
        const std::string damaged =
            Write("Hostile.HLP", "@help Hostile\n@topic 1 One\nSee [this](" + target.toUtf8() + ").\n");
        Request(HELP_CONTEXT, 1u, damaged);
        const QString quoted = QStringLiteral("bad link target \"%1\"").arg(target);
        EXPECT_TRUE(MessageText().contains(quoted)) << MessageText().toStdString();
        QLabel* label = MessageLabel();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
        EXPECT_TRUE(label->text().contains(quoted));
        ClickEverywhere(*label);
        EXPECT_EQ(desktop.opened, QList<QUrl>()) << target.toStdString();
        Request(HELP_CONTEXT, 2u);  // and the viewer goes on
        EXPECT_EQ(MainTitle(), "Two");
        viewer.Main()->hide();
    }
}

TEST_F(Viewer, TheTopicBrowserLoadsNoResourceAndFollowsOnlyTopicLinks) {
    Request(HELP_CONTEXT, 1u);
    TopicPane& pane = viewer.Main()->Pane();
    UrlRecorder desktop({QStringLiteral("file"), QStringLiteral("http")});
    const QUrl resources[] = {QUrl::fromLocalFile(QString::fromStdString(file)),
                              QUrl(QStringLiteral("file:///dev/zero")), QUrl(QStringLiteral("Fixture.HLP"))};
    for (const QUrl& resource : resources) {
        for (int type : {QTextDocument::ImageResource, QTextDocument::StyleSheetResource, QTextDocument::HtmlResource})
            EXPECT_FALSE(pane.Browser().loadResource(type, resource).isValid()) << resource.toString().toStdString();
    }
    for (const char* foreign : {"file:///etc/passwd", "http://example.org/", "Fixture.HLP"})
        emit pane.Browser().anchorClicked(QUrl(QString::fromLatin1(foreign)));
    EXPECT_EQ(MainTitle(), "Contents");
    EXPECT_FALSE(viewer.Main()->BackButton().isEnabled());
    EXPECT_EQ(desktop.opened, QList<QUrl>());
    EXPECT_TRUE(pane.Browser().source().isEmpty());
}

// Qt drops "[*]" from window titles unless it is escaped.
TEST_F(Viewer, ShowsTitlesAndCaptionsAsWritten) {
    const std::string odd = Write("Odd.HLP",
                                  "@help Odd [*] Help\n@window W 300 200 Side [*][*] <b>x</b>\n\n"
                                  "@topic 1 Star [*] One\nSee [the side](1>W).\n");
    Request(HELP_CONTEXT, 1u, odd);
    ASSERT_NE(viewer.Main(), nullptr);
    ASSERT_NE(viewer.Main()->windowHandle(), nullptr);
    EXPECT_EQ(viewer.Main()->windowHandle()->title(), "Star [*] One - Odd [*] Help");
    EXPECT_EQ(MainTitle(), "Star [*] One");
    Request(HELP_CONTEXT, 1u, odd + ">W");
    ASSERT_NE(viewer.Secondary("W"), nullptr);
    ASSERT_NE(viewer.Secondary("W")->windowHandle(), nullptr);
    EXPECT_EQ(viewer.Secondary("W")->windowHandle()->title(), "Side [*][*] <b>x</b>");
}

TEST_F(Viewer, BackRemembersOnlyTheLatestTopics) {
    const int requests = static_cast<int>(HelpViewer::kMaxHistory) + 51;
    for (int i = 0; i < requests; ++i) Request(HELP_CONTEXT, i % 2 == 0 ? 1u : 2u);
    int steps = 0;
    while (viewer.Main()->BackButton().isEnabled() && steps <= requests) {
        viewer.Main()->BackButton().click();
        ++steps;
    }
    EXPECT_EQ(steps, static_cast<int>(HelpViewer::kMaxHistory));
    // The oldest topic that Back still reaches.
    const int oldest = requests - 1 - steps;
    EXPECT_EQ(MainTitle(), oldest % 2 == 0 ? "Contents" : "Two");
}

// What stands at the path is checked once opened, without waiting: a FIFO,
// a device or a directory never holds the viewer up, and a file is read only
// as far as the format allows.
TEST_F(Viewer, NeverWaitsOnWhatIsNotAHelpFile) {
    const QString fifo = folder.filePath(QStringLiteral("fifo.HLP"));
    const QString device = folder.filePath(QStringLiteral("zero.HLP"));
    const QString huge = folder.filePath(QStringLiteral("huge.HLP"));
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), device));
    {
        QFile sparse(huge);
        ASSERT_TRUE(sparse.open(QIODevice::WriteOnly));
        ASSERT_TRUE(sparse.resize(qint64{8} << 30));
    }
    const struct {
        QString path;
        QString message;
    } cases[] = {
        {fifo, QStringLiteral("\"%1\" is not a help file.").arg(fifo)},
        {device, QStringLiteral("\"%1\" is not a help file.").arg(device)},
        {huge, QStringLiteral("The help file \"%1\" is damaged: the file is larger than 1048576 bytes.").arg(huge)},
    };
    for (const auto& c : cases) {
        Request(HELP_CONTEXT, 1u, c.path.toStdString());
        EXPECT_EQ(MessageText(), c.message);
    }
    // A NUL in the path: not the file before it.
    Request(HELP_CONTEXT, 1u, file + std::string("\0/elsewhere", 11));
    EXPECT_TRUE(MessageText().startsWith(QStringLiteral("Cannot find the help file"))) << MessageText().toStdString();
    // A path that held a good file and now holds a FIFO.
    Request(HELP_CONTEXT, 1u);
    EXPECT_EQ(MainTitle(), "Contents");
    ASSERT_TRUE(QFile::remove(QString::fromStdString(file)));
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    Request(HELP_CONTEXT, 2u);
    EXPECT_EQ(MessageText(), QStringLiteral("\"%1\" is not a help file.").arg(QString::fromStdString(file)));
    EXPECT_EQ(MainTitle(), "Contents");
}

// The path flips between a help file and a FIFO while the viewer reads it:
// whichever it finds, every request is answered.
TEST_F(Viewer, AnswersEveryRequestWhileThePathFlipsBetweenAFileAndAFifo) {
    const QString fifo = folder.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    const std::string link = folder.filePath(QStringLiteral("Flipping.HLP")).toStdString();
    const std::string next = link + ".next";
    ASSERT_EQ(::symlink(file.c_str(), link.c_str()), 0);
    std::atomic<bool> stop = false;
    std::thread flipper([&] {
        for (int i = 0; !stop; ++i) {
            ::unlink(next.c_str());
            if (::symlink(i % 2 == 0 ? file.c_str() : fifo.toLocal8Bit().constData(), next.c_str()) == 0)
                std::rename(next.c_str(), link.c_str());
        }
    });
    constexpr int kRequests = 300;
    for (int i = 0; i < kRequests; ++i) Request(HELP_CONTEXT, i % 2 == 0 ? 1u : 2u, link);
    stop = true;
    flipper.join();
    const auto answered = std::count_if(reports.begin(), reports.end(), [](const QString& line) {
        return line.startsWith(QLatin1String("show main ")) || line.endsWith(QLatin1String("is not a help file."));
    });
    EXPECT_EQ(answered, kRequests);
}

// A damaged file's verdict holds until the file changes: the same file is not
// read again at every request.
TEST_F(Viewer, RemembersADamagedFileUntilItChanges) {
    const QByteArray damaged = "@help T\n@topic 1 One\nsome *bold\n";
    const QByteArray repaired = "@help T\n@topic 1 One\nsome bold.\n";
    ASSERT_EQ(damaged.size(), repaired.size());
    const std::string path = Write("Once.HLP", damaged);
    const QString expected =
        QStringLiteral("The help file \"%1\" is damaged: line 3: bold text (*) is not closed on this line.")
            .arg(QString::fromStdString(path));
    Request(HELP_CONTEXT, 1u, path);
    EXPECT_EQ(MessageText(), expected);

    // Repaired in place, with the same size and modification time: still the
    // verdict of before, so the file was not read again.
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    Write("Once.HLP", repaired);
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    viewer.Message()->hide();
    Request(HELP_CONTEXT, 1u, path);
    EXPECT_EQ(MessageText(), expected);
    EXPECT_TRUE(viewer.Message()->isVisible());
    EXPECT_EQ(viewer.Main(), nullptr);

    // A new modification time: read afresh.
    const timespec later[2] = {before.st_atim, {before.st_mtim.tv_sec + 1, before.st_mtim.tv_nsec}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), later, 0), 0);
    Request(HELP_CONTEXT, 1u, path);
    EXPECT_EQ(MainTitle(), "One");
}

// A run of the shown text with its look, neighbours of one look merged.
struct Shown {
    Shown(const char* text, bool bold = false, bool italic = false, const char* link = "")
        : Shown(QString::fromUtf8(text), bold, italic, QString::fromLatin1(link)) {}
    Shown(QString text, bool bold, bool italic, QString link)
        : text(std::move(text)), bold(bold), italic(italic), link(std::move(link)) {}
    QString text;
    bool bold, italic;
    QString link;
    bool operator==(const Shown&) const = default;
};

void PrintTo(const Shown& run, std::ostream* out) {
    *out << '"' << run.text.toStdString() << '"' << (run.bold ? " bold" : "") << (run.italic ? " italic" : "")
         << (run.link.isEmpty() ? "" : " -> ") << run.link.toStdString();
}

std::vector<Shown> Runs(const QTextDocument& document) {
    std::vector<Shown> runs;
    const auto add = [&runs](Shown run) {
        if (!runs.empty() && runs.back().bold == run.bold && runs.back().italic == run.italic &&
            runs.back().link == run.link)
            runs.back().text += run.text;
        else runs.push_back(std::move(run));
    };
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block != document.begin()) add("\n");
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            EXPECT_FALSE(format.isImageFormat()) << it.fragment().text().toStdString();
            add({it.fragment().text(), format.fontWeight() >= QFont::Bold, format.fontItalic(),
                 format.isAnchor() ? format.anchorHref() : QString()});
        }
    }
    return runs;
}

// A topic brings text, its look and links to topics: markup of any other
// kind in it is shown as the characters it is written with.
TEST_F(Viewer, ShowsATopicsLookAndLinksAndEveryOtherCharacterAsText) {
    const std::string topics = Write("Look.HLP", R"(@help Look
@window W 300 200 Side
@topic 1 One
## Head <i>ing</i> #
Plain *bold*, _italic_ and *_both_*: [a jump](2), [a pop](popup 2), [side](2>W).

<b>no</b> &amp; \[no\]\(2\) !\[x\]\(y\) `c` www.example.org <http://x.org> ~~s~~ | a |

Edges: x*(b)*y, *\*s\** and _a_b.
- one
- two
1. first
2. second

@topic 2 Two
Two.
)");
    Request(HELP_CONTEXT, 1u, topics);
    ASSERT_NE(viewer.Main(), nullptr) << MessageText().toStdString();
    const QTextDocument& document = *viewer.Main()->Pane().Browser().document();
    const std::vector<Shown> expected = {
        {"Head <i>ing</i> #", true},
        {"\nPlain "},
        {"bold", true},
        {", "},
        {"italic", false, true},
        {" and "},
        {"both", true, true},
        {": "},
        {"a jump", false, false, "jump:2"},
        {", "},
        {"a pop", false, false, "popup:2"},
        {", "},
        {"side", false, false, "window:W:2"},
        {".\n<b>no</b> &amp; [no](2) ![x](y) `c` www.example.org <http://x.org> ~~s~~ | a |\nEdges: x"},
        {"(b)", true},
        {"y, "},
        {"*s*", true},
        {" and "},
        {"a", false, true},
        {"b.\n\u2022 one\n\u2022 two\n1. first\n2. second"},
    };
    EXPECT_EQ(Runs(document), expected);

    QTextBlock block = document.begin();
    EXPECT_EQ(block.blockFormat().headingLevel(), 3);
    for (int i = 0; i < 4; ++i) block = block.next();
    // List items hang their marker into the indent of their text.
    for (int item = 0; item < 4; ++item, block = block.next()) {
        EXPECT_GT(block.blockFormat().leftMargin(), 0) << block.text().toStdString();
        EXPECT_LT(block.blockFormat().textIndent(), 0) << block.text().toStdString();
    }
    EXPECT_EQ(document.begin().next().blockFormat().leftMargin(), 0);
}

// Qt's list objects cost, for each item added, work in proportion to the
// items already in the list: a topic of many one-word items would hold the
// viewer for minutes. Whatever a topic's shape, its document holds one
// block per paragraph or item, no list object, and formats shared by all
// spans of one look; a topic past the limits is shown up to them, with a
// line that says so.
TEST_F(Viewer, BuildsTopicsOfAnyShapeInOneBlockPerParagraphWithoutListObjects) {
    constexpr int kItems = 4000;
    constexpr int kTooMany = static_cast<int>(kMaxShownBlocks) + 1000;
    std::string items = "@help Shapes\n@topic 1 Items\n";
    for (int i = 0; i < kItems; ++i) items += "- a\n";
    items += "\n@topic 2 Alternating\n";
    for (int i = 0; i < kItems / 2; ++i) items += "- a\n1. b\n";
    items += "\n@topic 3 Spans\n";
    for (int i = 0; i < kItems / 20; ++i) items += std::string(20, 'x') + " *b* _i_ *b* _i_ *b* _i_ *b* _i_ *b* _i_\n";
    items += "\n@topic 4 Too many items\n";
    for (int i = 0; i < kTooMany; ++i) items += "1. a\n";
    items += "\n@topic 5 Too many spans\n";
    for (std::size_t i = 0; i < kMaxShownSpans / 200 + 10; ++i) {
        for (int k = 0; k < 100; ++k) items += "*b*_i_";
        items += "\n";
    }
    const std::string path = Write("Shapes.HLP", QByteArray::fromStdString(items));

    const QString cut = QStringLiteral("This topic is too long to be shown in full.");
    const struct {
        std::uint32_t topic;
        int blocks;
        QString lastBlock;
    } cases[] = {
        {1, kItems, QString::fromUtf8("\u2022 a")},
        {2, kItems, QStringLiteral("1. b")},  // each run of one kind is a list of its own
        {3, 1, {}},
        {4, static_cast<int>(kMaxShownBlocks) + 1, cut},
        {5, 2, cut},
    };
    for (const auto& c : cases) {
        Request(HELP_CONTEXT, c.topic, path);
        ASSERT_NE(viewer.Main(), nullptr) << MessageText().toStdString();
        const QTextDocument& document = *viewer.Main()->Pane().Browser().document();
        EXPECT_EQ(document.blockCount(), c.blocks) << c.topic;
        EXPECT_TRUE(document.findChildren<QTextList*>().isEmpty()) << c.topic;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
            ASSERT_EQ(block.textList(), nullptr) << c.topic;
        if (!c.lastBlock.isEmpty()) {
            EXPECT_EQ(document.lastBlock().text(), c.lastBlock) << c.topic;
        }
        // Plain, bold and italic text, and the block's own: a handful however many spans.
        EXPECT_LE(document.allFormats().size(), 8) << c.topic;
    }
    // The numbers run on to the last item shown.
    Request(HELP_CONTEXT, 4u, path);
    const int lastShown = static_cast<int>(kMaxShownBlocks) - 1;
    EXPECT_EQ(viewer.Main()->Pane().Browser().document()->findBlockByNumber(lastShown).text(),
              QStringLiteral("%1. a").arg(kMaxShownBlocks));
}

// A title is wrapped to the window: one without a blank, as long as a line
// may be, neither widens the window nor loses a character.
TEST_F(Viewer, ALongTitleWithoutBlanksWrapsInsideItsWindow) {
    const QString title(3985, QLatin1Char('W'));
    const std::string path = Write("Title.HLP", "@help Title\n@topic 1 " + title.toUtf8() + "\nText.\n");
    Request(HELP_CONTEXT, 1u, path);
    ASSERT_NE(viewer.Main(), nullptr) << MessageText().toStdString();
    EXPECT_EQ(MainTitle(), title);
    viewer.Main()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer.Main()));
    EXPECT_LT(viewer.Main()->minimumSizeHint().width(), 600);
    EXPECT_LT(viewer.Main()->width(), 1000);
    EXPECT_LT(viewer.Main()->height(), 4000);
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
    const MacroList list =
        ParseMacros(" contents() ;JC( 42 ):Back():FINDER();JumpContext(x);ExecFile(\"a;b\");JumpContext(99999999999)");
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
    const auto parsed = help::ParseHelpFile(HelpOnHelpText());
    ASSERT_TRUE(parsed.file) << parsed.error.Describe();
    EXPECT_EQ(parsed.file->FindTopic(parsed.file->contents)->title, "Using Help");
}

}  // namespace
}  // namespace slidora::help

#include "help_viewer_test.moc"
