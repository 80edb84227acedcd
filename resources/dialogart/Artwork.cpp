// Rendering the win dialog's SVG drawings into images.
#include "Artwork.h"

#include <QPainter>
#include <QString>
#include <QSvgRenderer>

namespace slidora::art {
namespace {

// The drawings are the SVG files beside this one, embedded in the generator.
// An empty image when the drawing cannot be read.
QImage render(const QString& svgFile, QSize size, int scale) {
    QSvgRenderer renderer(svgFile);
    if (!renderer.isValid()) {
        return {};
    }
    QImage picture(size * scale, QImage::Format_ARGB32);
    picture.fill(QColor::fromRgb(dialogBackground));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(picture.size())));
    return picture;
}

}  // namespace

QImage drawWinBubble(int scale) { return render(QStringLiteral(":/dialogart/win_bubble.svg"), bubbleSize, scale); }

QImage drawWinRosette(int scale) { return render(QStringLiteral(":/dialogart/win_rosette.svg"), rosetteSize, scale); }

}  // namespace slidora::art
