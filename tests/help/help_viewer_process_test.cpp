// The real viewer program, started and spoken to through the bridge. The
// viewer runs on the offscreen platform and reports each step on its
// standard output, which the tests read.

#include "help/ContextIDs.h"
#include "platform/HelpBridge.h"
#include "platform/HelpViewerProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <vector>

namespace slidora::platform {
namespace {

using help::EncodeHelpRequest;
using help::HELP_COMMAND;
using help::HELP_CONTEXT;
using help::HELP_QUIT;
using help::HelpRequest;
using help::kMaxHelpDataBytes;

constexpr int kPatienceMs = 20000;  // a bound for a slow shared machine, not a speed goal

bool WaitUntil(const std::function<bool()>& done) {
    for (int waited = 0; waited < kPatienceMs; waited += 20) {
        if (done()) return true;
        QTest::qWait(20);
    }
    return done();
}

bool ProcessGone(qint64 pid) { return ::kill(static_cast<pid_t>(pid), 0) == -1 && errno == ESRCH; }

class ViewerProcess : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    HelpViewerLaunch Launch() const {
        return {QStringLiteral(SLIDORA_HELP_VIEWER), {QStringLiteral("--report")}, report};
    }

    QStringList Report() const {
        QFile file(report);
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    bool WaitForReport(const QString& line) const {
        return WaitUntil([&] { return Report().contains(line); });
    }

    std::string WriteFile(const char* name, const QByteArray& text) const {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return file.fileName().toStdString();
    }

    // A stand-in for the viewer program: a shell script.
    HelpViewerLaunch FakeViewer(const char* name, const QByteArray& script) const {
        const QString path = QString::fromStdString(WriteFile(name, "#!/bin/sh\n" + script));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return {path, {}, {}};
    }

    QTemporaryDir folder;
    QString report = folder.filePath(QStringLiteral("report.txt"));
};

TEST_F(ViewerProcess, ShowsTopicsInOneWindowAndClosesOnQuit) {
    HelpViewerProcess transport(Launch());
    HelpBridge bridge(transport);
    bridge.SetHelpFile(SLIDORA_HELP_FILE);
    help::ContextIDs contextIds(bridge);

    // All three go before the viewer has even started: none may be lost.
    contextIds.ShowHelpContext(10);
    contextIds.ShowHelpContextWnd02(60);
    contextIds.ShowHelpContext(20);
    EXPECT_TRUE(transport.ViewerRunning());
    EXPECT_TRUE(Report().isEmpty()) << "a request was handled before WinHelpA returned";
    ASSERT_TRUE(WaitForReport(QStringLiteral("show main 1 20 Level Options")));
    EXPECT_EQ(Report().join(QLatin1Char('|')).toStdString(),
              "show main 1 10 How to Play|show HlpWnd02 2 60 Tips for Solving|show main 1 20 Level Options")
        << "main is one window, and the order is the game's";

    contextIds.QuitHelp();
    ASSERT_TRUE(WaitForReport(QStringLiteral("quit")));
    EXPECT_TRUE(WaitUntil([&] { return !transport.ViewerRunning(); }));

    // The next request finds no viewer and starts a new one.
    contextIds.ShowHelpContextWnd02(60);
    EXPECT_TRUE(WaitForReport(QStringLiteral("show HlpWnd02 1 60 Tips for Solving")));
}

// A request made right after the quit must not go to the viewer on its way
// out: a new viewer shows it, and the old one still ends and is reaped.
TEST_F(ViewerProcess, ARequestRightAfterQuitStartsANewViewer) {
    HelpViewerProcess transport(Launch());
    HelpBridge bridge(transport);
    bridge.SetHelpFile(SLIDORA_HELP_FILE);
    help::ContextIDs contextIds(bridge);

    contextIds.ShowHelpContext(10);
    const qint64 first = transport.ViewerProcessId();
    ASSERT_GT(first, 0);
    contextIds.QuitHelp();
    contextIds.ShowHelpContextWnd02(60);
    const qint64 second = transport.ViewerProcessId();
    EXPECT_GT(second, 0);
    EXPECT_NE(second, first);

    // Window serials count per viewer: a 1 for HlpWnd02 means a fresh one.
    ASSERT_TRUE(WaitForReport(QStringLiteral("show HlpWnd02 1 60 Tips for Solving")))
        << Report().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(WaitUntil([&] { return ProcessGone(first); })) << "the viewer told to quit is reaped";
    EXPECT_TRUE(Report().contains(QStringLiteral("show main 1 10 How to Play")));
    EXPECT_TRUE(Report().contains(QStringLiteral("quit")));
    EXPECT_FALSE(Report().contains(QStringLiteral("show HlpWnd02 2 60 Tips for Solving")));

    // The new viewer stays and takes what follows.
    contextIds.ShowHelpContext(20);
    EXPECT_TRUE(WaitForReport(QStringLiteral("show main 2 20 Level Options")));
    EXPECT_EQ(transport.ViewerProcessId(), second);
}

TEST_F(ViewerProcess, QuitWithoutAViewerStartsNone) {
    HelpViewerProcess transport(Launch());
    HelpBridge bridge(transport);
    bridge.SetHelpFile(SLIDORA_HELP_FILE);
    help::ContextIDs(bridge).QuitHelp();
    EXPECT_FALSE(transport.ViewerRunning());
    QTest::qWait(300);
    EXPECT_FALSE(QFile::exists(report));
}

TEST_F(ViewerProcess, ReportsMissingAndDamagedFilesByNameAndGoesOn) {
    HelpViewerProcess transport(Launch());
    HelpBridge bridge(transport);
    const std::string missing = folder.filePath(QStringLiteral("nowhere/Slidora.HLP")).toStdString();
    const std::string damaged = WriteFile("Damaged.HLP", "@help T\n@topic 10 Ten\nsome *bold\n");

    bridge.WinHelpA(0u, missing, HELP_CONTEXT, 10u);
    ASSERT_TRUE(WaitForReport(
        QStringLiteral("message Cannot find the help file \"%1\".").arg(QString::fromStdString(missing))));

    bridge.WinHelpA(0u, damaged, HELP_CONTEXT, 10u);
    ASSERT_TRUE(WaitForReport(QStringLiteral("message The help file \"%1\" is damaged: "
                                             "line 3: bold text (*) is not closed on this line.")
                                  .arg(QString::fromStdString(damaged))));

    bridge.WinHelpA(0u, SLIDORA_HELP_FILE, HELP_CONTEXT, 250u);
    EXPECT_TRUE(WaitForReport(QStringLiteral("show main 1 250 You Win!!")));
    EXPECT_TRUE(transport.ViewerRunning());
}

// The viewer's peak memory in kB, from the kernel's account of it.
long PeakMemoryKb(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Damaged files whose faulty text is markup that would open an address, read
// without end or wait for ever: each is reported as text, and the viewer
// answers the next request without growing.
TEST_F(ViewerProcess, HostileHelpFilesCostTheViewerNothing) {
    const QString fifo = folder.filePath(QStringLiteral("some-fifo"));
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    HelpViewerProcess transport(Launch());
    HelpBridge bridge(transport);
    const struct {
        QString target;
        std::uint32_t next;
        const char* shown;
    } cases[] = {
        {QStringLiteral("<a href=\"file:///etc/passwd\"><font size=7>CLICK HERE</font></a>"), 10, "How to Play"},
        {QStringLiteral("<img src=\"/dev/zero\">"), 20, "Level Options"},
        {QStringLiteral("<img src=\"%1\">").arg(fifo), 250, "You Win!!"},
    };
    for (const auto& c : cases) {
        const std::string damaged =
            WriteFile("Hostile.HLP", "@help Hostile\n@topic 1 One\nSee [this](" + c.target.toUtf8() + ").\n");
        bridge.WinHelpA(0u, damaged, HELP_CONTEXT, 1u);
        bridge.WinHelpA(0u, SLIDORA_HELP_FILE, HELP_CONTEXT, c.next);
        const QString message =
            QStringLiteral("message The help file \"%1\" is damaged: line 3: bad link target \"%2\"")
                .arg(QString::fromStdString(damaged), c.target);
        ASSERT_TRUE(WaitForReport(QStringLiteral("show main 1 %1 %2").arg(c.next).arg(QLatin1String(c.shown))))
            << c.target.toStdString();
        EXPECT_EQ(Report().filter(message).size(), 1) << Report().join(QLatin1Char('\n')).toStdString();
    }
    const long peak = PeakMemoryKb(transport.ViewerProcessId());
    EXPECT_GT(peak, 0);
    EXPECT_LT(peak, 256 * 1024) << "kB";
}

TEST_F(ViewerProcess, AMissingViewerProgramCostsOneLineOnStandardError) {
    HelpViewerProcess transport({QStringLiteral("/nonexistent/slidora-help"), {}, report});
    HelpBridge bridge(transport);
    testing::internal::CaptureStderr();
    for (std::uint32_t topic : {10u, 20u, 250u}) bridge.WinHelpA(0u, SLIDORA_HELP_FILE, HELP_CONTEXT, topic);
    QCoreApplication::processEvents();
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(transport.ViewerRunning());
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_NE(errors.find("/nonexistent/slidora-help"), std::string::npos);
}

// Gone, or a zombie that nobody has reaped yet (the viewer's orphans go to
// whatever adopts them, which may be slow to reap).
bool ProcessEnded(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return ProcessGone(pid);
    const QByteArray line = stat.readAll();
    const auto close = line.lastIndexOf(')');
    return close >= 0 && line.mid(close + 2, 1) == "Z";
}

int OpenDescriptors() { return static_cast<int>(QDir(QStringLiteral("/proc/self/fd")).count()); }

// A viewer program that is there and marked executable but cannot be run
// (no such interpreter): each F1 fails to start it, and costs nothing.
TEST_F(ViewerProcess, AViewerThatCannotBeRunCostsNoDescriptorPerRequest) {
    const QString path = QString::fromStdString(WriteFile("broken-viewer", "#!/nonexistent/interpreter\n"));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    HelpViewerProcess transport({path, {}, {}});
    HelpBridge bridge(transport);
    testing::internal::CaptureStderr();
    bridge.WinHelpA(0u, SLIDORA_HELP_FILE, HELP_CONTEXT, 10u);
    QTest::qWait(50);
    const int before = OpenDescriptors();
    for (int press = 0; press < 40; ++press) {
        bridge.WinHelpA(0u, SLIDORA_HELP_FILE, HELP_CONTEXT, 10u);
        QTest::qWait(10);
    }
    QTest::qWait(50);
    EXPECT_EQ(OpenDescriptors(), before);
    EXPECT_FALSE(transport.ViewerRunning());
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
}

// What a viewer started goes with the game, not only the viewer itself.
TEST_F(ViewerProcess, WhatTheViewerStartedEndsWithTheGame) {
    const QString helper = folder.filePath(QStringLiteral("helper.pid"));
    qint64 viewer = 0;
    {
        HelpViewerProcess transport(FakeViewer("forking-viewer", "sleep 60 &\necho $! >" + helper.toUtf8() +
                                                                     ".tmp\nmv " + helper.toUtf8() + ".tmp " +
                                                                     helper.toUtf8() + "\nexec cat >/dev/null\n"));
        HelpBridge bridge(transport);
        bridge.WinHelpA(0u, SLIDORA_HELP_FILE, HELP_CONTEXT, 10u);
        ASSERT_TRUE(WaitUntil([&] { return QFile::exists(helper); }));
        viewer = transport.ViewerProcessId();
        ASSERT_GT(viewer, 0);
    }
    QFile file(helper);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const qint64 child = file.readAll().trimmed().toLongLong();
    ASSERT_GT(child, 0);
    EXPECT_TRUE(ProcessGone(viewer));
    EXPECT_TRUE(WaitUntil([&] { return ProcessEnded(child); })) << "the viewer's own child " << child;
    if (!ProcessEnded(child)) ::kill(static_cast<pid_t>(child), SIGKILL);
}

TEST_F(ViewerProcess, TheViewerEndsWithItsGame) {
    qint64 viewer = 0;
    {
        HelpViewerProcess transport(Launch());
        HelpBridge bridge(transport);
        bridge.WinHelpA(0u, SLIDORA_HELP_FILE, HELP_CONTEXT, 10u);
        ASSERT_TRUE(WaitForReport(QStringLiteral("show main 1 10 How to Play")));
        viewer = transport.ViewerProcessId();
        ASSERT_GT(viewer, 0);
    }
    EXPECT_TRUE(WaitUntil([&] { return ProcessGone(viewer); }));
    // It left on its own when its requests ended, not by the game's kill.
    EXPECT_EQ(Report().last().toStdString(), "requests ended");
}

TEST_F(ViewerProcess, AViewerThatNeverReadsHoldsTheGameToTheLatestRequestsAndIsNotLeftBehind) {
    qint64 viewer = 0;
    {
        HelpViewerProcess transport(FakeViewer("deaf-viewer", "exec sleep 60\n"));
        const HelpRequest large{"/games/Slidora.HLP", HELP_COMMAND, std::string(kMaxHelpDataBytes, 'm')};
        const qint64 frame = EncodeHelpRequest(large).size();
        for (int i = 0; i < 1000; ++i) {
            transport.Deliver(large);
            if (i % 50 == 0) QCoreApplication::processEvents();
        }
        ASSERT_TRUE(transport.ViewerRunning());
        viewer = transport.ViewerProcessId();
        // 16 MB were sent: what waits is the queue and the batch before it.
        EXPECT_GT(transport.BytesWaiting(), 0);
        EXPECT_LE(transport.BytesWaiting(), 2 * static_cast<qint64>(HelpViewerProcess::kMaxPending) * frame);
    }
    EXPECT_TRUE(ProcessGone(viewer));
}

TEST_F(ViewerProcess, AViewerThatIgnoresQuitIsNotLeftBehind) {
    std::vector<qint64> viewers;
    {
        HelpViewerProcess transport(FakeViewer("stubborn-viewer", "exec sleep 60\n"));
        HelpBridge bridge(transport);
        for (int round = 0; round < 2; ++round) {
            bridge.WinHelpA(0u, SLIDORA_HELP_FILE, HELP_CONTEXT, 10u);
            viewers.push_back(transport.ViewerProcessId());
            bridge.WinHelpA(0u, SLIDORA_HELP_FILE, HELP_QUIT, std::string(5, '\0'));
            EXPECT_FALSE(transport.ViewerRunning());
        }
        ASSERT_TRUE(std::all_of(viewers.begin(), viewers.end(), [](qint64 pid) { return pid > 0; }));
        ASSERT_NE(viewers[0], viewers[1]);
        QTest::qWait(100);
        for (const qint64 pid : viewers) EXPECT_FALSE(ProcessGone(pid)) << "still there before the game ends";
    }
    for (const qint64 pid : viewers) EXPECT_TRUE(ProcessGone(pid));
}

TEST_F(ViewerProcess, AViewerThatStopsReadingCostsTheGameNothingAndTheNextRequestStartsAnother) {
    HelpViewerProcess transport(FakeViewer("leaving-viewer", "exec <&-\nexec sleep 1\n"));
    HelpBridge bridge(transport);
    bridge.WinHelpA(0u, SLIDORA_HELP_FILE, HELP_CONTEXT, 10u);
    const qint64 first = transport.ViewerProcessId();
    ASSERT_GT(first, 0);
    ASSERT_TRUE(WaitUntil([&] { return !QFile::exists(QStringLiteral("/proc/%1/fd/0").arg(first)); }));

    // Requests into a pipe that nobody reads any more: the game must not die
    // of the broken pipe, nor complain.
    testing::internal::CaptureStderr();
    for (std::uint32_t topic : {20u, 60u, 250u}) {
        bridge.WinHelpA(0u, SLIDORA_HELP_FILE, HELP_CONTEXT, topic);
        QTest::qWait(20);
    }
    const bool gone = WaitUntil([&] { return !transport.ViewerRunning(); });
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_TRUE(gone);

    bridge.WinHelpA(0u, SLIDORA_HELP_FILE, HELP_CONTEXT, 10u);
    EXPECT_TRUE(transport.ViewerRunning());
    EXPECT_NE(transport.ViewerProcessId(), first);
}

}  // namespace
}  // namespace slidora::platform
