// Blank palette pictures, and saving them as 8-bit BMPs all or nothing.
#include "BmpFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace slidora::resources {

QImage BlankIndexedImage(QSize size, QList<QRgb> colours) {
    QImage picture(size, QImage::Format_Indexed8);
    colours.resize(256, qRgb(0, 0, 0));
    picture.setColorTable(colours);
    // Qt writes each row's padding as it lies in memory, and fill() leaves
    // the padding alone: zero the whole buffer so the bytes never vary.
    std::fill_n(picture.bits(), picture.sizeInBytes(), uchar{0});
    return picture;
}

bool SaveIndexedBmp(const QImage& picture, const QString& path) {
    if (picture.format() != QImage::Format_Indexed8 || picture.colorCount() != 256) return false;
    // Without a screen Qt would stamp its fallback of 100 dpi into the header.
    constexpr int kDotsPerMetreAt96Dpi = 3780;
    QImage stamped = picture;
    stamped.setDotsPerMeterX(kDotsPerMetreAt96Dpi);
    stamped.setDotsPerMeterY(kDotsPerMetreAt96Dpi);
    if (!QDir().mkpath(QFileInfo(path).path())) return false;
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && stamped.save(&file, "BMP") && file.commit();
}

}  // namespace slidora::resources
