// Centring a top-level window on its screen by its frame, whenever the window manager makes the frame known.
#pragma once

#include "platform/display/Centring.h"

#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <memory>
#include <vector>

class QWidget;

namespace slidora::platform {

class X11WindowWatcher;

// Centres a top-level window on its screen by its outer (frame) size. On X11
// the window manager is asked for the frame before the window is mapped, so
// the first placement is already right where it answers; the window is
// centred again whenever the frame turns out different (a window manager
// that frames the window late, or changes its frame), until the player moves
// the window.
class WindowCentring : public QObject {
public:
    WindowCentring(QWidget& window, Centring rule);
    ~WindowCentring() override;

    // Call from the window's showEvent: the window exists, not yet mapped.
    void Start();
    void CentreNow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMargins Frame() const;
    bool Held() const;
    void OnMoved();
    void OnFrameChanged(bool always = false);

    QWidget& window_;
    Centring rule_;
    std::unique_ptr<X11WindowWatcher> watcher_;
    bool following_ = false;
    bool movePending_ = false;   // placed, and the window system has not shown it there yet
    bool returning_ = false;     // held maximised or full screen since it was last centred
    QPoint placedAt_;            // the frame's top-left as last placed
    QMargins centredFor_;        // the frame it was placed for
    QSize centredSize_;          // and the window's size then
    std::vector<QPoint> asked_;  // every place asked for the client area since Start
};

}  // namespace slidora::platform
