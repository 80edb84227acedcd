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

#include <functional>

namespace slidora::platform {
namespace {

constexpr int kPatienceMs = 20000;  // a bound for a slow shared machine, not a speed goal

bool WaitUntil(const std::function<bool()>& done) {
    for (int waited = 0; waited < kPatienceMs; waited += 20) {
        if (done()) return true;
        QTest::qWait(20);
    }
    return done();
}

bool AnyProcessMentions(const QString& text) {
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains(text.toUtf8())) return true;
    }
    return false;
}

class ViewerProcess : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    HelpViewerLaunch Launch() const { return {QStringLiteral(SLIDORA_HELP_VIEWER), {QStringLiteral("--report")}, report}; }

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

    QTemporaryDir folder;
    QString report = folder.filePath(QStringLiteral("report.txt"));
};

TEST_F(ViewerProcess, ShowsTopicsInOneWindowAndClosesOnQuit) {
    HelpViewerProcess transport(Launch());
    HelpBridge bridge(transport);
    bridge.SetHelpFile(SLIDORA_HELP_FILE);
    help::ContextIDs contextIds(bridge);

    contextIds.ShowHelpContext(10);
    EXPECT_TRUE(transport.ViewerRunning());
    EXPECT_TRUE(Report().isEmpty()) << "the request was handled before WinHelpA returned";
    ASSERT_TRUE(WaitForReport(QStringLiteral("show main 1 10 How to Play")));

    contextIds.ShowHelpContext(20);
    ASSERT_TRUE(WaitForReport(QStringLiteral("show main 1 20 Level Options")));  // the same window

    contextIds.QuitHelp();
    ASSERT_TRUE(WaitForReport(QStringLiteral("quit")));
    EXPECT_TRUE(WaitUntil([&] { return !transport.ViewerRunning(); }));

    // The next request finds no viewer and starts a new one.
    contextIds.ShowHelpContextWnd02(60);
    EXPECT_TRUE(WaitForReport(QStringLiteral("show HlpWnd02 1 60 Tips for Solving")));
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

    bridge.WinHelpA(1, missing, HELP_CONTEXT, 10u);
    ASSERT_TRUE(WaitForReport(QStringLiteral("message Cannot find the help file \"%1\".").arg(QString::fromStdString(missing))));

    bridge.WinHelpA(1, damaged, HELP_CONTEXT, 10u);
    ASSERT_TRUE(WaitForReport(QStringLiteral("message The help file \"%1\" is damaged: "
                                             "line 3: bold text (*) is not closed on this line.")
                                  .arg(QString::fromStdString(damaged))));

    bridge.WinHelpA(1, SLIDORA_HELP_FILE, HELP_CONTEXT, 250u);
    EXPECT_TRUE(WaitForReport(QStringLiteral("show main 1 250 You Win!!")));
    EXPECT_TRUE(transport.ViewerRunning());
}

TEST_F(ViewerProcess, AMissingViewerProgramCostsOneLineOnStandardError) {
    HelpViewerProcess transport({QStringLiteral("/nonexistent/slidora-help"), {}, report});
    HelpBridge bridge(transport);
    testing::internal::CaptureStderr();
    for (std::uint32_t topic : {10u, 20u, 250u}) bridge.WinHelpA(1, SLIDORA_HELP_FILE, HELP_CONTEXT, topic);
    QCoreApplication::processEvents();
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(transport.ViewerRunning());
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_NE(errors.find("/nonexistent/slidora-help"), std::string::npos);
}

TEST_F(ViewerProcess, TheViewerEndsWithItsGame) {
    QString server;
    {
        HelpViewerProcess transport(Launch());
        HelpBridge bridge(transport);
        bridge.WinHelpA(1, SLIDORA_HELP_FILE, HELP_CONTEXT, 10u);
        ASSERT_TRUE(WaitForReport(QStringLiteral("show main 1 10 How to Play")));
        server = transport.ServerName();
        ASSERT_TRUE(AnyProcessMentions(server));
    }
    EXPECT_TRUE(WaitUntil([&] { return !AnyProcessMentions(server); }));
}

}  // namespace
}  // namespace slidora::platform
