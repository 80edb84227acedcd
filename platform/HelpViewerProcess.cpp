// Starting the help viewer program, queuing requests into its standard input, and letting it go.
#include "platform/HelpViewerProcess.h"

#include "platform/InstallPaths.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSocketNotifier>

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace slidora::platform {
namespace {

constexpr int kExitGraceMs = 2000;
constexpr char kGroupProperty[] = "slidoraViewerGroup";

// Each viewer leads a process group of its own. Once the viewer has ended,
// what is left of its group is what it started (helpers, a forked copy of
// itself): that goes with it.
void EndLeftovers(const QProcess& viewer) {
    const qint64 group = viewer.property(kGroupProperty).toLongLong();
    if (group > 0) ::kill(-static_cast<pid_t>(group), SIGKILL);
}

bool SamePipe(int fd, const struct stat& pipe) {
    struct stat status {};
    return ::fstat(fd, &status) == 0 && S_ISFIFO(status.st_mode) && status.st_dev == pipe.st_dev &&
           status.st_ino == pipe.st_ino;
}

// Qt (6.4) starts a program in a child that shares its memory until exec,
// and a child whose exec fails marks the start-up pipe's write end closed
// for both: the parent never closes it, and each failed start of a viewer
// that is there but cannot be run would cost a descriptor. While starting,
// the process watches that pipe's read end; any other descriptor of this
// process on the same pipe is the lost write end (after a good start none
// is left).
void CloseLostStartPipe(const QProcess& process) {
    for (const QSocketNotifier* notifier : process.findChildren<QSocketNotifier*>()) {
        struct stat pipe {};
        const int readEnd = static_cast<int>(notifier->socket());
        if (notifier->type() != QSocketNotifier::Read || ::fstat(readEnd, &pipe) != 0 || !S_ISFIFO(pipe.st_mode))
            continue;
        DIR* descriptors = ::opendir("/proc/self/fd");
        if (descriptors == nullptr) return;
        while (const dirent* entry = ::readdir(descriptors)) {
            const int fd = std::atoi(entry->d_name);
            if (entry->d_name[0] != '.' && fd != readEnd && fd != ::dirfd(descriptors) && SamePipe(fd, pipe))
                ::close(fd);
        }
        ::closedir(descriptors);
    }
}

}  // namespace

HelpViewerProcess::HelpViewerProcess(HelpViewerLaunch launch) : launch_(std::move(launch)) {}

HelpViewerProcess::~HelpViewerProcess() {
    if (process_) leaving_.push_back(std::exchange(process_, nullptr));
    // A viewer leaves when its standard input ends; one that does not is not
    // left behind. All of them are given the same grace at once.
    for (QProcess* viewer : leaving_) {
        viewer->disconnect(this);
        viewer->closeWriteChannel();
    }
    const QDeadlineTimer grace(kExitGraceMs);
    for (QProcess* viewer : leaving_) {
        if (viewer->state() == QProcess::NotRunning || viewer->waitForFinished(grace.remainingTime())) continue;
        viewer->kill();
        viewer->waitForFinished(kExitGraceMs);
    }
}

bool HelpViewerProcess::ViewerRunning() const { return process_ && process_->state() != QProcess::NotRunning; }

qint64 HelpViewerProcess::ViewerProcessId() const { return ViewerRunning() ? process_->processId() : 0; }

qint64 HelpViewerProcess::BytesWaiting() const {
    qint64 bytes = process_ ? process_->bytesToWrite() : 0;
    for (const auto& frame : pending_) bytes += frame.size();
    return bytes;
}

void HelpViewerProcess::Deliver(const help::HelpRequest& request) {
    if (request.command == help::HELP_QUIT) return Release(request);
    if (!ViewerRunning() && !StartViewer()) return;
    if (pending_.size() >= kMaxPending) pending_.pop_front();
    pending_.push_back(help::EncodeHelpRequest(request));
    SendPending();
}

QString HelpViewerProcess::Program() const {
    if (!launch_.program.isEmpty()) return launch_.program;
    return HelpViewerProgram();
}

bool HelpViewerProcess::StartViewer() {
    const QString program = Program();
    if (!QFileInfo(program).isExecutable()) {
        WarnOnce(QStringLiteral("slidora: no help viewer at %1").arg(program));
        return false;
    }
    Forget();
    process_ = new QProcess(this);
    process_->setProgram(program);
    process_->setArguments(QStringList{QStringLiteral("--serve")} + launch_.extraArguments);
    // Standard input stays a pipe from this process: the requests' only way in.
    process_->setStandardOutputFile(launch_.outputFile.isEmpty() ? QProcess::nullDevice() : launch_.outputFile,
                                    QIODevice::Append);
    process_->setStandardErrorFile(QProcess::nullDevice());
    // Its own process group: the game can end all of it, and a signal from
    // the terminal meant for the game does not reach it.
    process_->setChildProcessModifier([] { ::setpgid(0, 0); });
    QProcess* started = process_;
    connect(process_, &QProcess::bytesWritten, this, &HelpViewerProcess::SendPending);
    connect(process_, &QProcess::finished, this, [this, started] {
        if (process_ == started) Forget();
    });
    connect(process_, &QProcess::errorOccurred, this, [this, started](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart || process_ != started) return;
        WarnOnce(QStringLiteral("slidora: cannot start the help viewer %1").arg(started->program()));
        Forget();
    });
    // Tied to the process itself: these hold however the game lets it go.
    connect(process_, &QProcess::started, process_,
            [started] { started->setProperty(kGroupProperty, started->processId()); });
    connect(process_, &QProcess::finished, process_, [started] { EndLeftovers(*started); });
    process_->start();
    CloseLostStartPipe(*started);
    return process_ != nullptr;
}

// The viewer takes what waits for it and the quit, and is on its way out:
// a request after this one must not reach it. Releasing a viewer that is not
// there starts none.
void HelpViewerProcess::Release(const help::HelpRequest& quit) {
    if (!ViewerRunning()) return;
    QProcess* viewer = std::exchange(process_, nullptr);
    viewer->disconnect(this);
    pending_.push_back(help::EncodeHelpRequest(quit));
    for (const auto& frame : pending_) viewer->write(frame);
    pending_.clear();
    viewer->closeWriteChannel();
    leaving_.push_back(viewer);
    connect(viewer, &QProcess::stateChanged, this, [this, viewer](QProcess::ProcessState state) {
        if (state != QProcess::NotRunning) return;
        std::erase(leaving_, viewer);
        viewer->disconnect(this);
        viewer->deleteLater();
    });
}

// The queue goes to the process only once the pipe has taken everything
// before it: a viewer that stops reading then holds the game to one queue's
// worth of requests, and the queue keeps the latest.
void HelpViewerProcess::SendPending() {
    if (!process_ || process_->bytesToWrite() > 0) return;
    for (const auto& frame : pending_) process_->write(frame);
    pending_.clear();
}

void HelpViewerProcess::Forget() {
    pending_.clear();
    if (process_) {
        process_->disconnect(this);
        process_->deleteLater();
        process_ = nullptr;
    }
}

void HelpViewerProcess::WarnOnce(const QString& message) {
    if (warned_) return;
    warned_ = true;
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

}  // namespace slidora::platform
