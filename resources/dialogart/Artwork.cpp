#include "Artwork.h"

#include <QPainter>
#include <QString>
#include <QSvgRenderer>

#include <cmath>
#include <numbers>

namespace slidora::dialogart {
namespace {

// Geometry of the speech bubble, in picture pixels. The oval leans a little
// so that the three stepped lines of text the dialog writes over it
// (from the upper left down to the lower right) all sit on cream.
constexpr double bubbleCentreX = 140;
constexpr double bubbleCentreY = 60;
constexpr double bubbleRadiusX = 135;
constexpr double bubbleRadiusY = 54;
constexpr double bubbleTiltDegrees = 11;
constexpr double heavyOutline = 7;  // left and bottom
constexpr double lightOutline = 2;  // top and right
constexpr double shadowOffset = 5;  // down and to the left

QString ellipse(double cx, double cy, double rx, double ry, const char* fill) {
    return QStringLiteral(R"svg(<ellipse cx="%1" cy="%2" rx="%3" ry="%4" fill="%5"/>)svg")
        .arg(cx).arg(cy).arg(rx).arg(ry).arg(QLatin1String(fill));
}

QString bubbleSvg() {
    // The cream oval is the black one moved up and right and shrunk, which
    // leaves the outline heavy on the left and bottom and light elsewhere.
    const double shift = (heavyOutline - lightOutline) / 2;
    const double shrink = (heavyOutline + lightOutline) / 2;
    const QString tilt = QStringLiteral("rotate(%1 %2 %3)")
                             .arg(bubbleTiltDegrees).arg(bubbleCentreX).arg(bubbleCentreY);
    const QString tail = QStringLiteral("M 228 88 Q 248 104 268 122 Q 250 112 206 100 Z");
    QString svg = QStringLiteral(R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 275 128">)svg");
    svg += QStringLiteral(R"svg(<rect width="275" height="128" fill="#C0C0FF"/>)svg");
    svg += QStringLiteral(R"svg(<g transform="translate(%1 %2)" fill="#E7E7E7"><g transform="%3">%4</g><path d="%5"/></g>)svg")
               .arg(-shadowOffset).arg(shadowOffset).arg(tilt)
               .arg(ellipse(bubbleCentreX, bubbleCentreY, bubbleRadiusX, bubbleRadiusY, "#E7E7E7"))
               .arg(tail);
    svg += QStringLiteral(R"svg(<g transform="%1">%2</g>)svg")
               .arg(tilt, ellipse(bubbleCentreX, bubbleCentreY, bubbleRadiusX, bubbleRadiusY, "#000000"));
    svg += QStringLiteral(R"svg(<path d="%1" fill="#FFFFCE" stroke="#000000" stroke-width="3" stroke-linejoin="round"/>)svg")
               .arg(tail);
    svg += QStringLiteral(R"svg(<g transform="%1">%2</g>)svg")
               .arg(tilt, ellipse(bubbleCentreX + shift, bubbleCentreY - shift,
                                  bubbleRadiusX - shrink, bubbleRadiusY - shrink, "#FFFFCE"));
    svg += QStringLiteral("</svg>");
    return svg;
}

// The medallion's serrated edge: `teeth` points between two radii.
QString zigZagRing(double cx, double cy, double innerRadius, double outerRadius, int teeth) {
    QString points;
    for (int i = 0; i < 2 * teeth; ++i) {
        const double angle = std::numbers::pi * i / teeth;
        const double radius = i % 2 == 0 ? outerRadius : innerRadius;
        points += QStringLiteral("%1,%2 ")
                      .arg(cx + radius * std::sin(angle), 0, 'f', 2)
                      .arg(cy - radius * std::cos(angle), 0, 'f', 2);
    }
    return points.trimmed();
}

QString rosetteSvg() {
    QString svg = QStringLiteral(R"SVG(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 163 172">
<rect width="163" height="172" fill="#C0C0FF"/>
<g stroke="#000000" stroke-width="2" stroke-linejoin="round" stroke-linecap="round">
  <!-- shirt and shoulders -->
  <path d="M -4 172 L -4 128 Q 4 108 34 102 L 70 102 Q 112 106 134 126 L 150 172 Z" fill="#FFFFFF"/>
  <!-- collar -->
  <path d="M 22 104 L 40 92 L 52 118 L 36 130 Z" fill="#7BC6BD"/>
  <path d="M 84 104 L 66 92 L 54 118 L 72 130 Z" fill="#84B5B5"/>
  <!-- neck -->
  <path d="M 38 86 L 40 104 Q 53 112 66 104 L 64 82 Z" fill="#FFC6AD"/>
  <!-- raised arm -->
  <path d="M 112 120 L 142 60 L 160 66 L 150 130 Z" fill="#FFFFFF"/>
  <path d="M 140 62 L 146 22 L 162 24 L 160 66 Z" fill="#FFD6C6"/>
  <!-- head -->
  <path d="M 14 56 Q 12 26 40 24 Q 64 24 64 56 Q 64 84 44 90 Q 22 92 14 78 Q 8 74 10 68 Z" fill="#FFD6C6"/>
  <!-- hair -->
  <path d="M 44 34 Q 66 30 66 56 Q 66 70 60 74 Q 58 58 50 46 Z" fill="#F7DE7B"/>
  <!-- ear -->
  <ellipse cx="54" cy="62" rx="5" ry="7" fill="#FFC6AD"/>
  <!-- cap -->
  <path d="M 16 38 Q 18 12 44 12 Q 68 14 68 40 Z" fill="#B5DBD8"/>
  <path d="M 22 38 L 0 44 L 2 36 L 24 32 Z" fill="#7BC6BD"/>
  <!-- face -->
  <path d="M 28 52 Q 32 50 36 52" fill="none"/>
  <path d="M 20 74 Q 30 80 38 72" fill="#C64A4A"/>
  <!-- ribbons -->
  <path d="M 90 96 L 72 160 L 80 154 L 86 164 L 104 104 Z" fill="#FF9C9C"/>
  <path d="M 114 100 L 128 166 L 134 156 L 144 162 L 130 96 Z" fill="#FF9C9C"/>
  <!-- medallion -->
  <polygon points="%1" fill="#FF9C9C"/>
  <circle cx="104" cy="64.5" r="40" fill="#C64A4A" stroke="none"/>
  <circle cx="104" cy="64.5" r="38.5" fill="#FFD6D6" stroke-width="1.5"/>
  <path d="M 79 43 A 33 33 0 0 1 95 33" fill="none" stroke="#FFFFFF" stroke-width="4"/>
  <!-- fist -->
  <rect x="136" y="8" width="24" height="22" rx="7" fill="#FFD6C6"/>
</g>
</svg>)SVG");
    return svg.arg(zigZagRing(104, 64.5, 40, 47.5, 22));
}

QImage render(const QString& svg, QSize size, int scale) {
    QImage picture(size * scale, QImage::Format_ARGB32);
    picture.fill(QColor::fromRgb(dialogBackground));
    QSvgRenderer renderer(svg.toUtf8());
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(picture.size())));
    return picture;
}

} // namespace

QImage drawWinBubble(int scale) {
    return render(bubbleSvg(), bubbleSize, scale);
}

QImage drawWinRosette(int scale) {
    return render(rosetteSvg(), rosetteSize, scale);
}

} // namespace slidora::dialogart
