// The centring arithmetic in twips, and the frame's place in pixels that follows from it.
#include "platform/display/Centring.h"

#include "platform/display/Twips.h"

#include <algorithm>

namespace slidora::platform {

namespace {

double CentreTwips(int screenTwips, int windowTwips, Centring rule) {
    return rule == Centring::KeepHalfTwips ? CentreKeepingHalfTwips(screenTwips, windowTwips)
                                           : CentreOnWholeTwips(screenTwips, windowTwips);
}

}  // namespace

double CentreKeepingHalfTwips(int screenTwips, int windowTwips) { return (screenTwips - windowTwips) / 2.0; }

int CentreOnWholeTwips(int screenTwips, int windowTwips) { return (screenTwips - windowTwips) / 2; }

QPoint CentredFramePosition(const QRect& screenPixels, QSize framePixels, Centring rule) {
    const double top = CentreTwips(PixelsToTwips(screenPixels.height()), PixelsToTwips(framePixels.height()), rule);
    const double left = CentreTwips(PixelsToTwips(screenPixels.width()), PixelsToTwips(framePixels.width()), rule);
    return screenPixels.topLeft() + QPoint(TwipsToPixels(left), TwipsToPixels(top));
}

QPoint PlaceFrame(const QRect& screen, const QRect& available, QSize framePixels, Centring rule) {
    const QPoint centred = CentredFramePosition(screen, framePixels, rule);
    return {std::max(centred.x(), available.left()), std::max(centred.y(), available.top())};
}

}  // namespace slidora::platform
