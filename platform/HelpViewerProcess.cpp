#include "platform/HelpViewerProcess.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QRandomGenerator>

#include <sys/socket.h>

#include <cstdio>
#include <utility>

namespace slidora::platform {
namespace {

// Requests beyond this many, while the viewer is still starting, push out
// the oldest: the player only cares about the latest ones.
constexpr std::size_t kMaxPending = 32;
constexpr int kExitGraceMs = 2000;

// The process id at the other end of a local socket, or -1.
qint64 PeerProcessId(const QLocalSocket& socket) {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    const auto fd = static_cast<int>(socket.socketDescriptor());
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0) return -1;
    return credentials.pid;
}

}  // namespace

HelpViewerProcess::HelpViewerProcess(HelpViewerLaunch launch) : launch_(std::move(launch)) {}

HelpViewerProcess::~HelpViewerProcess() {
    if (server_) server_->close();
    if (socket_) {
        // The viewer leaves when its game's connection closes.
        socket_->flush();
        if (socket_->bytesToWrite() > 0) socket_->waitForBytesWritten(200);
        socket_->disconnectFromServer();
    }
    if (ViewerRunning() && !process_->waitForFinished(kExitGraceMs)) {
        process_->kill();
        process_->waitForFinished(kExitGraceMs);
    }
}

bool HelpViewerProcess::ViewerRunning() const { return process_ && process_->state() != QProcess::NotRunning; }

void HelpViewerProcess::Deliver(const HelpRequest& request) {
    if (request.command == HELP_QUIT) {
        // Releasing a viewer that is not there starts none.
        if (!ViewerRunning()) return;
    } else if (!ViewerRunning() && !StartViewer()) {
        return;
    }
    if (pending_.size() >= kMaxPending) pending_.pop_front();
    pending_.push_back(EncodeHelpRequest(request));
    SendPending();
    if (socket_ && request.command == HELP_QUIT) socket_->flush();
}

QString HelpViewerProcess::Program() const {
    if (!launch_.program.isEmpty()) return launch_.program;
    return QCoreApplication::applicationDirPath() + QStringLiteral("/slidora-help");
}

bool HelpViewerProcess::StartViewer() {
    const QString program = Program();
    if (!QFileInfo(program).isExecutable()) {
        WarnOnce(QStringLiteral("slidora: no help viewer at %1").arg(program));
        return false;
    }
    if (!Listen()) return false;
    Forget();
    process_ = new QProcess(this);
    process_->setProgram(program);
    process_->setArguments(QStringList{QStringLiteral("--connect"), serverName_} + launch_.extraArguments);
    process_->setStandardInputFile(QProcess::nullDevice());
    process_->setStandardOutputFile(launch_.outputFile.isEmpty() ? QProcess::nullDevice() : launch_.outputFile,
                                    QIODevice::Append);
    process_->setStandardErrorFile(QProcess::nullDevice());
    QProcess* started = process_;
    connect(process_, &QProcess::finished, this, [this, started] {
        if (process_ == started) Forget();
    });
    connect(process_, &QProcess::errorOccurred, this, [this, started](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart || process_ != started) return;
        WarnOnce(QStringLiteral("slidora: cannot start the help viewer %1").arg(started->program()));
        Forget();
    });
    process_->start();
    return true;
}

bool HelpViewerProcess::Listen() {
    if (server_) return true;
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    serverName_ = QStringLiteral("slidora-help-%1-%2")
                      .arg(QCoreApplication::applicationPid())
                      .arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
    if (!server_->listen(serverName_)) {
        WarnOnce(QStringLiteral("slidora: cannot reach the help viewer: %1").arg(server_->errorString()));
        delete server_;
        server_ = nullptr;
        return false;
    }
    connect(server_, &QLocalServer::newConnection, this, &HelpViewerProcess::Accept);
    return true;
}

void HelpViewerProcess::Accept() {
    while (QLocalSocket* incoming = server_->nextPendingConnection()) {
        // Only the viewer this object started gets the requests.
        if (socket_ || !ViewerRunning() || PeerProcessId(*incoming) != process_->processId()) {
            incoming->abort();
            incoming->deleteLater();
            continue;
        }
        socket_ = incoming;
        connect(incoming, &QLocalSocket::disconnected, this, [this, incoming] {
            if (socket_ == incoming) socket_ = nullptr;
            incoming->deleteLater();
        });
        SendPending();
    }
}

void HelpViewerProcess::SendPending() {
    if (!socket_) return;
    for (const auto& frame : pending_) socket_->write(frame);
    pending_.clear();
}

void HelpViewerProcess::Forget() {
    pending_.clear();
    if (QLocalSocket* socket = std::exchange(socket_, nullptr)) {
        socket->abort();
        socket->deleteLater();
    }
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
