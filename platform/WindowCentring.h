// Centring a top-level window on its screen by its frame size, once the window manager reports it.
#pragma once

#include "platform/DialogChrome.h"

#include <QObject>
#include <QSize>
#include <QTimer>

class QWidget;

namespace slidora::platform {

// Centres a top-level window on its screen by its outer (frame) size. The
// window manager reports the frame only some milliseconds after the window
// is shown, so the window is centred at once by what is known, and again
// each time the frame turns out different, until the frame is known or half
// a second has passed.
class WindowCentring : public QObject {
public:
    WindowCentring(QWidget& window, Centring rule);

    // Call from the window's showEvent.
    void Start();
    void CentreNow();

private:
    void Watch();

    QWidget& window_;
    Centring rule_;
    QTimer watch_;
    int ticks_ = 0;
    QSize centredForFrame_;
};

}  // namespace slidora::platform
