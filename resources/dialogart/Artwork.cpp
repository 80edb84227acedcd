#include "Artwork.h"

#include <QPainter>
#include <QString>
#include <QSvgRenderer>

#include <cmath>
#include <numbers>

namespace slidora::dialogart {
namespace {

// Geometry of the speech bubble, in picture pixels. The oval leans a little
// so that the three stepped lines of text the dialog writes over it (from
// the upper left down to the lower right) all sit on cream. Nothing is drawn
// right of x 199 below y 111: the rosette picture overlaps that corner.
constexpr double bubbleCentreX = 143;
constexpr double bubbleCentreY = 57;
constexpr double bubbleRadiusX = 131;
constexpr double bubbleRadiusY = 47;
constexpr double bubbleTiltDegrees = 8;
constexpr double heavyOutline = 7; // left and bottom
constexpr double lightOutline = 2; // top and right
constexpr double shadowOffset = 5; // down and to the left

struct Point {
    double x;
    double y;
};

// A point `degrees` from the end of the outer oval's long axis towards its
// lower side, at `reach` times the way from the centre to the rim.
Point bubbleRim(double degrees, double reach) {
    const double tilt = bubbleTiltDegrees * std::numbers::pi / 180;
    const double angle = degrees * std::numbers::pi / 180;
    const double along = reach * bubbleRadiusX * std::cos(angle);
    const double across = reach * bubbleRadiusY * std::sin(angle);
    return {bubbleCentreX + along * std::cos(tilt) - across * std::sin(tilt),
            bubbleCentreY + along * std::sin(tilt) + across * std::cos(tilt)};
}

// The tail leaves the rim at the lower right and points down and right. Its
// root lies inside the oval, where the cream drawn over it hides the seam.
QString bubbleTail() {
    const Point upperRoot = bubbleRim(16, 0.85);
    const Point upper = bubbleRim(16, 1);
    const Point lower = bubbleRim(34, 1);
    const Point lowerRoot = bubbleRim(34, 0.85);
    const Point tip{271, 105};
    return QStringLiteral("M %1 %2 L %3 %4 Q %5 %6 %7 %8 Q %9 %10 %11 %12 L %13 %14 Z")
        .arg(upperRoot.x).arg(upperRoot.y)
        .arg(upper.x).arg(upper.y)
        .arg(upper.x + 4).arg(upper.y + 12)
        .arg(tip.x).arg(tip.y)
        .arg(lower.x + 16).arg(lower.y + 2)
        .arg(lower.x).arg(lower.y)
        .arg(lowerRoot.x).arg(lowerRoot.y);
}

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
    const QString tail = bubbleTail();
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
  <!-- shirt -->
  <path d="M 3 175 L 3 122 Q 8 104 28 100 L 56 100 Q 96 102 118 116 L 128 175 Z" fill="#FFFFFF"/>
  <path d="M 40 126 L 42 175" fill="none" stroke-width="1.5"/>
  <circle cx="41" cy="138" r="1.6" fill="#000000" stroke="none"/>
  <circle cx="41.5" cy="154" r="1.6" fill="#000000" stroke="none"/>
  <!-- raised arm: sleeve, forearm -->
  <path d="M 98 110 Q 122 94 150 94 L 165 96 L 165 136 Q 130 136 112 140 Z" fill="#FFFFFF"/>
  <path d="M 132 124 Q 138 126 146 124" fill="none" stroke-width="1.5"/>
  <path d="M 141 96 L 143 36 L 165 36 L 165 96 Z" fill="#FFD6C6"/>
  <path d="M 147 50 Q 149 70 147 90" fill="none" stroke="#EFAD94" stroke-width="2"/>
  <path d="M 139 98 Q 152 92 165 96" fill="none"/>
  <!-- neck -->
  <path d="M 26 84 L 30 104 Q 42 110 54 102 L 52 84 Z" fill="#FFC6AD"/>
  <path d="M 30 92 Q 40 96 52 90" fill="none" stroke="#EFAD94" stroke-width="2"/>
  <!-- collar -->
  <path d="M 24 96 L 40 108 L 36 128 L 12 110 Z" fill="#7BC6BD"/>
  <path d="M 58 96 L 42 108 L 46 128 L 70 110 Z" fill="#84B5B5"/>
  <!-- hair at the back of the head -->
  <path d="M 40 40 L 64 38 Q 68 62 60 78 Q 54 86 44 84 Q 50 62 40 40 Z" fill="#F7DE7B"/>
  <path d="M 56 50 Q 60 62 56 74" fill="none" stroke="#DEB54A" stroke-width="2"/>
  <!-- face, looking left -->
  <path d="M 18 42 Q 14 48 14 54 L 6 64 Q 5 67 12 68 Q 11 71 12 73 Q 9 78 14 82
           Q 18 90 30 90 Q 42 90 48 84 Q 52 62 48 40 Z" fill="#FFD6C6"/>
  <path d="M 11 66 Q 14 66 15 62" fill="none" stroke="#EFAD94" stroke-width="1.5"/>
  <ellipse cx="31" cy="68" rx="6" ry="4" fill="#FFC6AD" stroke="none"/>
  <!-- ear -->
  <ellipse cx="48" cy="62" rx="5.5" ry="8" fill="#FFC6AD"/>
  <path d="M 47 58 Q 51 62 47 66" fill="none" stroke="#EFAD94" stroke-width="1.5"/>
  <!-- eye and brow -->
  <ellipse cx="23" cy="55" rx="2" ry="3.2" fill="#000000" stroke="none"/>
  <path d="M 17 47 Q 23 44 29 48" fill="none" stroke-width="2"/>
  <!-- smile -->
  <path d="M 11 72 Q 22 76 30 70 Q 26 84 14 80 Z" fill="#C64A4A"/>
  <path d="M 12.5 73.2 Q 22 76.5 28.5 72 L 27.5 75 Q 20 78 13.2 75.5 Z" fill="#FFFFFF" stroke="none"/>
  <!-- fringe under the cap -->
  <path d="M 16 40 Q 20 50 26 44 Q 28 50 34 44 L 34 38 Z" fill="#F7DE7B"/>
  <!-- cap -->
  <path d="M 14 42 Q 14 18 40 18 Q 64 18 66 42 Z" fill="#B5DBD8"/>
  <path d="M 52 22 Q 60 28 60 42 L 66 42 Q 64 26 52 22 Z" fill="#84B5B5" stroke-width="1.5"/>
  <path d="M 38 18 Q 36 30 38 42" fill="none" stroke-width="1.5"/>
  <path d="M 20 40 L 1 46 Q 0 50 4 50 L 24 46 Z" fill="#7BC6BD"/>
  <circle cx="40" cy="19" r="2" fill="#84B5B5" stroke-width="1.5"/>
  <!-- ribbon tails, each with its fold -->
  <path d="M 90 96 L 70 158 L 79 152 L 84 164 L 106 102 Z" fill="#FF9C9C"/>
  <path d="M 98 99 L 80 154" fill="none" stroke="#C64A4A" stroke-width="3"/>
  <path d="M 110 100 L 128 166 L 134 155 L 144 160 L 126 94 Z" fill="#FF9C9C"/>
  <path d="M 118 97 L 134 157" fill="none" stroke="#C64A4A" stroke-width="3"/>
  <!-- medallion -->
  <polygon points="%1" fill="#FF9C9C"/>
  <circle cx="104" cy="64.5" r="41.5" fill="#C64A4A" stroke="none"/>
  <circle cx="104" cy="64.5" r="38.5" fill="#FFD6D6" stroke-width="1.5"/>
  <path d="M 78 42 A 34 34 0 0 1 96 31.5" fill="none" stroke="#FFFFFF" stroke-width="4"/>
  <circle cx="101" cy="31" r="1.8" fill="#FFFFFF" stroke="none"/>
  <!-- fist gripping the medallion's rim: back of the hand, four curled
       fingers in front, the thumb across them -->
  <path d="M 140 10 Q 156 4 163 14 L 165 40 Q 156 46 142 42 Z" fill="#FFD6C6"/>
  <path d="M 142 10 L 134 10 Q 128 13.5 134 17 L 144 17 Z" fill="#FFD6C6"/>
  <path d="M 143 17 L 132 17 Q 126 21.5 132 25 L 144 25 Z" fill="#FFD6C6"/>
  <path d="M 143 25 L 132 25 Q 126 29.5 132 33 L 144 33 Z" fill="#FFD6C6"/>
  <path d="M 143 33 L 134 33 Q 128 37.5 134 41 L 145 41 Z" fill="#FFD6C6"/>
  <path d="M 160 22 Q 150 14 138 18 Q 134 21 138 24 Q 150 22 158 28 Z" fill="#FFC6AD"/>
</g>
</svg>)SVG");
    return svg.arg(zigZagRing(104, 64.5, 41, 48, 18));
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
