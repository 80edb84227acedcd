#pragma once

// The transport to the help viewer program: one viewer per game instance,
// started on the first request that needs it, spoken to over a local socket.
// Nothing here waits for the viewer: requests queue until it has connected.

#include "platform/HelpBridge.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <deque>

class QLocalServer;
class QLocalSocket;
class QProcess;

namespace slidora::platform {

struct HelpViewerLaunch {
    QString program;            // empty: "slidora-help" in the game's folder
    QStringList extraArguments; // passed after the connection's own
    QString outputFile;         // the viewer's standard output; empty: discarded
};

class HelpViewerProcess : public QObject, public HelpTransport {
public:
    explicit HelpViewerProcess(HelpViewerLaunch launch = {});
    ~HelpViewerProcess() override;

    void Deliver(const HelpRequest& request) override;

    bool ViewerRunning() const;
    QString ServerName() const { return serverName_; }

private:
    bool StartViewer();
    bool Listen();
    void Accept();
    void SendPending();
    void Forget();
    void WarnOnce(const QString& message);
    QString Program() const;

    HelpViewerLaunch launch_;
    QString serverName_;
    QLocalServer* server_ = nullptr;  // children of this object
    QProcess* process_ = nullptr;
    QLocalSocket* socket_ = nullptr;
    std::deque<QByteArray> pending_;
    bool warned_ = false;
};

}  // namespace slidora::platform
