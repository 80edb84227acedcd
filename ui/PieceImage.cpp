#include "ui/PieceImage.h"

#include "platform/Twips.h"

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

void PieceImage::SetLeftTwips(int twips) {
    left_ = twips;
    ApplyGeometry();
}

void PieceImage::SetTopTwips(int twips) {
    top_ = twips;
    ApplyGeometry();
}

void PieceImage::SetWidthTwips(int twips) {
    width_ = twips;
    ApplyGeometry();
}

void PieceImage::SetHeightTwips(int twips) {
    height_ = twips;
    ApplyGeometry();
}

void PieceImage::ApplyGeometry() { setGeometry(platform::TwipsRect(left_, top_, width_, height_)); }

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
