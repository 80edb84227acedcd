#include "platform/Resources.h"

#include "StringTable.h"

#include <QFile>
#include <QPixmap>

namespace slidora::platform {

namespace {

QString ResourcePath(const char* kind, int id, const char* extension) {
    return QStringLiteral(":/res/%1/%2.%3").arg(QLatin1String(kind)).arg(id).arg(QLatin1String(extension));
}

QImage LoadImageFile(const QString& path, const char* format) {
    QImage image;
    if (QFile::exists(path)) image.load(path, format);
    return image;
}

// Where the white disc between the two arrows sits in each pointer icon.
std::optional<QPoint> CursorHotSpot(int groupId) {
    switch (groupId) {
        case 101: return QPoint(15, 15);  // horizontal: disc at x 13..18, y 12..18
        case 102: return QPoint(15, 15);  // vertical: disc at x 12..18, y 13..18
        default: return std::nullopt;
    }
}

}  // namespace

std::optional<std::string> LoadResString(int id) {
    const auto text = resources::FindString(id);
    if (!text) return std::nullopt;
    return std::string(*text);
}

QImage LoadResBitmap(int id) { return LoadImageFile(ResourcePath("bitmap", id, "bmp"), "BMP"); }

QImage LoadResIconImage(int groupId) {
    return LoadImageFile(ResourcePath("icon", groupId, "ico"), "ICO").convertToFormat(QImage::Format_ARGB32);
}

QIcon LoadResIcon(int groupId) {
    const QImage image = LoadResIconImage(groupId);
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

std::optional<QCursor> LoadResCursor(int groupId) {
    const auto hotSpot = CursorHotSpot(groupId);
    const QImage image = LoadResIconImage(groupId);
    if (!hotSpot || image.isNull()) return std::nullopt;
    return QCursor(QPixmap::fromImage(image), hotSpot->x(), hotSpot->y());
}

std::optional<std::vector<std::uint8_t>> LoadResWave(int id) {
    QFile file(ResourcePath("wave", id, "wav"));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = file.readAll();
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

QImage LoadWindowPicture(WindowPicture picture) {
    switch (picture) {
        case WindowPicture::Board: return LoadImageFile(QStringLiteral(":/res/picture/board.bmp"), "BMP");
        case WindowPicture::WinBubble: return LoadImageFile(QStringLiteral(":/res/picture/win_bubble.bmp"), "BMP");
        case WindowPicture::WinRosette: return LoadImageFile(QStringLiteral(":/res/picture/win_rosette.bmp"), "BMP");
    }
    return {};
}

}  // namespace slidora::platform
