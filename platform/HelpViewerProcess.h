// The transport to the help viewer program: one viewer per game instance, fed through its standard input.
#pragma once

// The viewer starts on the first request that needs it. Nothing here waits for the viewer: requests queue until
// it reads. A viewer told to quit is let go: the next request starts a new one.

#include "platform/HelpBridge.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <deque>
#include <vector>

class QProcess;

namespace slidora::platform {

struct HelpViewerLaunch {
    QString program;             // empty: the game's own help viewer
    QStringList extraArguments;  // passed after the transport's own
    QString outputFile;          // the viewer's standard output; empty: discarded
};

class HelpViewerProcess : public QObject, public HelpTransport {
public:
    // Requests beyond this many, while the viewer has not taken the earlier
    // ones, push out the oldest: the player only cares about the latest ones.
    static constexpr std::size_t kMaxPending = 32;

    explicit HelpViewerProcess(HelpViewerLaunch launch = {});
    ~HelpViewerProcess() override;

    void Deliver(const help::HelpRequest& request) override;

    bool ViewerRunning() const;
    // The viewer's process id while it runs, else 0.
    qint64 ViewerProcessId() const;
    // Bytes of requests the viewer has not taken into its pipe yet.
    qint64 BytesWaiting() const;

private:
    bool StartViewer();
    void Release(const help::HelpRequest& quit);
    void SendPending();
    void Forget();
    void WarnOnce(const QString& message);
    QString Program() const;

    HelpViewerLaunch launch_;
    QProcess* process_ = nullptr;     // a child of this object
    std::vector<QProcess*> leaving_;  // told to quit, not yet ended; children too
    std::deque<QByteArray> pending_;
    bool warned_ = false;
};

}  // namespace slidora::platform
