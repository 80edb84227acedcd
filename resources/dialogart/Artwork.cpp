// Rendering the win dialog's SVG drawings into images.
#include "Artwork.h"

#include <QPainter>
#include <QString>
#include <QSvgRenderer>

namespace slidora::art {
namespace {

// The drawings are the SVG files beside this one, embedded in the generator.
// An empty image when the drawing cannot be read.
QImage Render(const QString& svgFile, QSize size, int scale) {
    QSvgRenderer renderer(svgFile);
    if (!renderer.isValid()) {
        return {};
    }
    QImage picture(size * scale, QImage::Format_ARGB32);
    picture.fill(QColor::fromRgb(kDialogBackground));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(picture.size())));
    return picture;
}

}  // namespace

QImage DrawWinBubble(int scale) { return Render(QStringLiteral(":/dialogart/win_bubble.svg"), kBubbleSize, scale); }

QImage DrawWinRosette(int scale) { return Render(QStringLiteral(":/dialogart/win_rosette.svg"), kRosetteSize, scale); }

}  // namespace slidora::art
