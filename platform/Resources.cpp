// Loading the game's strings, pictures, icons and cursors by number, at natural or double density.
#include "platform/Resources.h"

#include "ResourceIds.h"
#include "StringTable.h"

#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QPixmap>

namespace slidora::platform {

namespace {

QString ResourcePath(const char* kind, int id, const char* extension) {
    return QStringLiteral(":/res/%1/%2.%3").arg(QLatin1String(kind)).arg(id).arg(QLatin1String(extension));
}

// Reads the file as `format` only. Left to guess, Qt would load every
// image plugin it has to ask each whether it knows the file: four libraries
// and a good part of the start-up for icons whose format is known.
QImage LoadImageFile(const QString& path, const char* format) {
    if (!QFile::exists(path)) return {};
    QImageReader reader(path, format);
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

bool DoubleArtWanted(qreal devicePixelRatio) {
    return devicePixelRatio >= 2 && qEnvironmentVariableIsEmpty("QT_HIGHDPI_DISABLE_2X_IMAGE_LOADING");
}

// The bitmap `stem` + ".bmp", or its twice-as-fine twin `stem` + "@2x.bmp"
// when the ratio asks for it and it exists.
QImage LoadPicture(const QString& stem, qreal devicePixelRatio) {
    if (DoubleArtWanted(devicePixelRatio)) {
        QImage fine = LoadImageFile(stem + QStringLiteral("@2x.bmp"), "BMP");
        if (!fine.isNull()) {
            fine.setDevicePixelRatio(2);
            return fine;
        }
    }
    return LoadImageFile(stem + QStringLiteral(".bmp"), "BMP");
}

QString PictureStem(const char* name) { return QStringLiteral(":/res/picture/") + QLatin1String(name); }

QString PictureStem(WindowPicture picture) {
    switch (picture) {
        case WindowPicture::Board: return PictureStem(resources::kBoardPicture);
        case WindowPicture::WinBubble: return PictureStem(resources::kWinBubblePicture);
        case WindowPicture::WinRosette: return PictureStem(resources::kWinRosettePicture);
    }
    return {};
}

// Where the white disc between the two arrows sits in each pointer icon.
std::optional<QPoint> CursorHotSpot(int groupId) {
    if (groupId == resources::kHorizontalPointerIcon) return QPoint(15, 15);  // disc at x 13..18, y 12..18
    if (groupId == resources::kVerticalPointerIcon) return QPoint(15, 15);    // disc at x 12..18, y 13..18
    return std::nullopt;
}

}  // namespace

std::optional<std::string> LoadResString(int id) { return resources::LoadString(id); }

qreal ApplicationPixelRatio() {
    const auto* app = qobject_cast<const QGuiApplication*>(QCoreApplication::instance());
    return app != nullptr ? app->devicePixelRatio() : 1.0;
}

QImage LoadResBitmap(int id) { return LoadResBitmap(id, ApplicationPixelRatio()); }

QImage LoadResBitmap(int id, qreal devicePixelRatio) {
    return LoadPicture(QStringLiteral(":/res/bitmap/%1").arg(id), devicePixelRatio);
}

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

QImage LoadWindowPicture(WindowPicture picture) { return LoadWindowPicture(picture, ApplicationPixelRatio()); }

QImage LoadWindowPicture(WindowPicture picture, qreal devicePixelRatio) {
    const QString stem = PictureStem(picture);
    return stem.isEmpty() ? QImage() : LoadPicture(stem, devicePixelRatio);
}

}  // namespace slidora::platform
