// Drawing a piece picture and passing its mouse events on.
#include "ui/PieceImage.h"

#include "platform/display/Twips.h"

#include <QMouseEvent>
#include <QPainter>

namespace slidora::ui {

PieceImage::PieceImage(QWidget* parent, Handlers handlers) : QWidget(parent), handlers_(std::move(handlers)) {
    setMouseTracking(true);
    hide();
}

void PieceImage::SetBitmap(QImage bitmap) {
    bitmap_ = std::move(bitmap);
    update();
}

void PieceImage::SetPlace(const TwipsBox& place) {
    setGeometry(platform::TwipsRect(place.left, place.top, place.width, place.height));
}

void PieceImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Stretched to the element: a short piece's picture is squeezed to two
    // thirds of its length. Smooth scaling keeps the wood grain readable.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), bitmap_);
}

void PieceImage::mousePressEvent(QMouseEvent* event) {
    if (handlers_.pressed) handlers_.pressed(event->button());
}

void PieceImage::mouseMoveEvent(QMouseEvent*) {
    if (handlers_.moved) handlers_.moved();
}

}  // namespace slidora::ui
