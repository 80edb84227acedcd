// The game's side of help: the help file's path, the exact request of every
// help operation, the bridge's own rules and the requests' form on the wire.

#include "help/ContextIDs.h"
#include "help/protocol/HelpProtocol.h"
#include "platform/HelpBridge.h"
#include "platform/HelpViewerProcess.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <signal.h>

#include <cerrno>
#include <functional>

namespace slidora::help {
namespace {

using help::HelpRequest;
using platform::HelpBridge;
using platform::HelpTransport;

class RecordingTransport : public HelpTransport {
public:
    void Deliver(const HelpRequest& request) override { requests.push_back(request); }
    std::vector<HelpRequest> requests;
};

struct PathCase {
    std::string folder;
    std::string path;
};

class HelpFilePathRule : public testing::TestWithParam<PathCase> {};

TEST_P(HelpFilePathRule, JoinsTheFolderAsReported) { EXPECT_EQ(HelpFilePath(GetParam().folder), GetParam().path); }

INSTANTIATE_TEST_SUITE_P(Folders, HelpFilePathRule,
                         testing::Values(PathCase{"/", "/Slidora.HLP"},
                                         PathCase{"/usr/games/slidora", "/usr/games/slidora/Slidora.HLP"},
                                         PathCase{"/opt/my game ", "/opt/my game /Slidora.HLP"},
                                         PathCase{"  /srv/slidora  ", "  /srv/slidora  /Slidora.HLP"},
                                         PathCase{"/  ", "/  Slidora.HLP"}, PathCase{" /", " /Slidora.HLP"},
                                         PathCase{"", "/Slidora.HLP"}, PathCase{"/g/\t", "/g/\t/Slidora.HLP"}));

class HelpRequests : public testing::Test {
protected:
    static constexpr std::uint32_t kOwner = 0x0BADF00D;
    RecordingTransport transport;
    HelpBridge bridge{transport};
    ContextIDs contextIds{bridge};
    std::string file;

    void SetUp() override {
        contextIds.InitHelp(kOwner);
        file = bridge.HelpFile();
    }
};

TEST_F(HelpRequests, InitHelpRecordsTheOwnerAndTheFileBesideTheProgram) {
    EXPECT_EQ(contextIds.HelpOwner(), kOwner);
    EXPECT_EQ(file, HelpFilePath(QCoreApplication::applicationDirPath().toStdString()));
    EXPECT_TRUE(transport.requests.empty());  // it does not look for the file
}

TEST_F(HelpRequests, EachOperationSendsItsOwnRequest) {
    using namespace platform;
    const std::string macro = std::string("JumpContents()") + '\0';
    const struct {
        const char* operation;
        std::function<void()> call;
        HelpRequest expected;
    } cases[] = {
        {"ShowHelpContext", [&] { contextIds.ShowHelpContext(250); }, {file, HELP_CONTEXT, 250u}},
        {"ShowHelpPopup", [&] { contextIds.ShowHelpPopup(31); }, {file, HELP_CONTEXTPOPUP, 31u}},
        {"ShowHelpOnHelp", [&] { contextIds.ShowHelpOnHelp(); }, {file, HELP_HELPONHELP, 0u}},
        {"ShowHelpTopic64000", [&] { contextIds.ShowHelpTopic64000(); }, {file, HELP_CONTEXT, 64000u}},
        {"ShowHelpFinder", [&] { contextIds.ShowHelpFinder(); }, {file, HELP_FINDER, 0u}},
        {"ShowHelpContents", [&] { contextIds.ShowHelpContents(); }, {file, HELP_CONTENTS, 0u}},
        {"ShowHelpContextWnd03", [&] { contextIds.ShowHelpContextWnd03(70); }, {file + ">HlpWnd03", HELP_CONTEXT, 70u}},
        {"ShowHelpContextWnd02", [&] { contextIds.ShowHelpContextWnd02(60); }, {file + ">HlpWnd02", HELP_CONTEXT, 60u}},
        {"RunHelpMacro", [&] { contextIds.RunHelpMacro("JumpContents()"); }, {file, HELP_COMMAND, macro}},
        {"ShowHelpContext of -1", [&] { contextIds.ShowHelpContext(-1); }, {file, HELP_CONTEXT, 0xFFFFFFFFu}},
        {"QuitHelp", [&] { contextIds.QuitHelp(); }, {file, HELP_QUIT, std::string(5, '\0')}},
    };
    for (const auto& c : cases) {
        transport.requests.clear();
        c.call();
        ASSERT_EQ(transport.requests.size(), 1u) << c.operation;
        EXPECT_EQ(transport.requests[0], c.expected) << c.operation;
    }
}

// The game's end as the player meets it, through the real viewer program:
// QuitHelp, then the game goes. An open viewer is told to quit and goes with
// the game; a game that never opened help starts no viewer at its end.
class GameEnd : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    QStringList Report() const {
        QFile file(report);
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    static bool WaitUntil(const std::function<bool()>& done) {
        for (int waited = 0; waited < 20000 && !done(); waited += 20) QTest::qWait(20);
        return done();
    }

    // Plays a game from InitHelp to its end; returns the viewer's process id
    // seen while the game ran, 0 when there was none.
    qint64 PlayAndClose(bool openHelp) {
        qint64 viewer = 0;
        platform::HelpViewerProcess transport(
            {QStringLiteral(SLIDORA_HELP_VIEWER), {QStringLiteral("--report")}, report});
        HelpBridge bridge(transport);
        ContextIDs contextIds(bridge);
        contextIds.InitHelp(7);
        if (openHelp) {
            contextIds.ShowHelpContext(10);
            viewer = transport.ViewerProcessId();
            EXPECT_TRUE(WaitUntil([&] { return Report().contains(QStringLiteral("show main 1 10 How to Play")); }))
                << Report().join(QLatin1Char('|')).toStdString();
        }
        contextIds.QuitHelp();
        EXPECT_FALSE(transport.ViewerRunning()) << "the game keeps no viewer once it has said it is done";
        return viewer;
    }

    QTemporaryDir folder;
    QString report = folder.filePath(QStringLiteral("report.txt"));
};

TEST_F(GameEnd, ClosesAnOpenViewer) {
    const qint64 viewer = PlayAndClose(true);
    ASSERT_GT(viewer, 0);
    EXPECT_TRUE(WaitUntil([&] { return ::kill(static_cast<pid_t>(viewer), 0) == -1 && errno == ESRCH; }));
    // Its windows closed on the game's quit, not only because the game went.
    EXPECT_TRUE(Report().contains(QStringLiteral("quit"))) << Report().join(QLatin1Char('|')).toStdString();
}

TEST_F(GameEnd, StartsNoViewerWhenHelpWasNeverOpened) {
    EXPECT_EQ(PlayAndClose(false), 0);
    QTest::qWait(200);
    EXPECT_FALSE(QFile::exists(report)) << "a viewer was started";
}

TEST(HelpBridgeRules, RefusesRequestsWithoutAFileOrTooLargeToCarry) {
    RecordingTransport transport;
    HelpBridge bridge(transport);
    EXPECT_FALSE(bridge.WinHelpA(0u, "", help::HELP_CONTEXT, 10u));
    EXPECT_FALSE(bridge.WinHelpA(0u, std::string(help::kMaxHelpFileArgument + 1, 'a'), help::HELP_CONTEXT, 10u));
    EXPECT_FALSE(bridge.WinHelpA(0u, "/f", help::HELP_COMMAND, std::string(help::kMaxHelpDataBytes + 1, 'm')));
    EXPECT_TRUE(transport.requests.empty());
    EXPECT_TRUE(bridge.WinHelpA(0u, "", help::HELP_QUIT, std::string(5, '\0')));
    EXPECT_EQ(transport.requests.size(), 1u);
}

TEST(HelpWire, RequestsSurviveTheTripInPiecesOfAnySize) {
    using namespace platform;
    const std::vector<HelpRequest> sent = {
        {"/games/Slidora.HLP", HELP_CONTEXT, 10u},
        {"/games/Slidora.HLP>HlpWnd02", HELP_CONTEXT, 0xFFFFFFFFu},
        {"", HELP_QUIT, std::string(5, '\0')},
        {"/caf\xC3\xA9/Slidora.HLP", HELP_COMMAND, std::string("Back()\0", 7)},
    };
    QByteArray stream;
    for (const auto& request : sent) stream += EncodeHelpRequest(request);
    for (const qsizetype piece : {qsizetype{1}, qsizetype{3}, qsizetype{64}, stream.size()}) {
        HelpRequestDecoder decoder;
        std::vector<HelpRequest> received;
        for (qsizetype at = 0; at < stream.size(); at += piece)
            ASSERT_TRUE(decoder.Feed(stream.mid(at, piece), received));
        EXPECT_EQ(received, sent) << "pieces of " << piece;
    }
}

// The player's time goes with each request; a frame from a game that sent
// none (it ends with the data) reads as time 0.
TEST(HelpWire, TheUserTimeTravelsAndAFrameWithoutItReadsAsNone) {
    using namespace platform;
    const HelpRequest timed{"/f", HELP_CONTEXT, 10u, 0xFEDCBA98u};
    HelpRequestDecoder decoder;
    std::vector<HelpRequest> received;
    ASSERT_TRUE(decoder.Feed(EncodeHelpRequest(timed), received));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].userTime, 0xFEDCBA98u);

    // magic "SLHP", the file as a byte array, command 1, number kind 0, 20.
    const QByteArray untimed = QByteArray::fromHex(
        "534C4850"
        "00000002"
        "2F66"
        "00000001"
        "00"
        "00000014");
    QByteArray frame = QByteArray::fromHex("00000013") + untimed;
    ASSERT_EQ(untimed.size(), 0x13);
    received.clear();
    ASSERT_TRUE(decoder.Feed(frame, received));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], (HelpRequest{"/f", HELP_CONTEXT, 20u, 0u}));
}

// Natively on Wayland a token for bringing the viewer's window forward
// follows the time, and only when there is one: a request without one is the
// frame an earlier game sent. A token too long to be one breaks the stream.
TEST(HelpWire, AnActivationTokenTravelsAfterTheTimeAndOnlyWhenThereIsOne) {
    using namespace platform;
    const HelpRequest plain{"/f", HELP_CONTEXT, 10u, 7u};
    HelpRequest tokened = plain;
    tokened.activationToken = "3e2f61c0-8d1b_TIME4711";
    const QByteArray plainFrame = EncodeHelpRequest(plain);
    const QByteArray tokenFrame = EncodeHelpRequest(tokened);
    EXPECT_TRUE(plainFrame.endsWith(QByteArray::fromHex("00000007")));
    EXPECT_TRUE(tokenFrame.mid(4).startsWith(plainFrame.mid(4)));
    HelpRequestDecoder decoder;
    std::vector<HelpRequest> received;
    ASSERT_TRUE(decoder.Feed(plainFrame + tokenFrame, received));
    EXPECT_EQ(received, (std::vector<HelpRequest>{plain, tokened}));

    HelpRequest tooLong = plain;
    tooLong.activationToken = std::string(kMaxActivationTokenBytes + 1, 't');
    HelpRequestDecoder refusing;
    received.clear();
    EXPECT_FALSE(refusing.Feed(EncodeHelpRequest(tooLong), received));
    EXPECT_TRUE(received.empty());
}

TEST(HelpWire, BrokenStreamsAreRefusedForGood) {
    using namespace platform;
    const QByteArray good = EncodeHelpRequest({"/f", HELP_CONTEXT, 10u});
    QByteArray wrongMagic = good;
    wrongMagic[5] = 'X';
    QByteArray trailingJunk = good;
    trailingJunk[3] = static_cast<char>(trailingJunk[3] + 1);
    trailingJunk += 'j';
    QByteArray badKind = good;
    badKind[badKind.size() - 9] = 7;  // before the number and the user time
    const QByteArray hugeLength = QByteArray::fromHex("7fffffff") + QByteArray(16, 'a');
    for (const QByteArray& bad : {wrongMagic, trailingJunk, badKind, hugeLength}) {
        HelpRequestDecoder decoder;
        std::vector<HelpRequest> received;
        EXPECT_FALSE(decoder.Feed(bad, received)) << bad.toHex().constData();
        EXPECT_TRUE(received.empty());
        EXPECT_FALSE(decoder.Feed(good, received));  // a broken stream stays broken
    }
}

}  // namespace
}  // namespace slidora::help
