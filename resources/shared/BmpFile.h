// Writing the generated pictures: 8-bit palette BMPs through Qt's own BMP writer.
#pragma once

#include <QImage>
#include <QString>

namespace slidora::resources {

// A Format_Indexed8 picture of `size` with `colours` as its colour table
// (padded with black to 256 entries), every pixel index 0.
QImage BlankIndexedImage(QSize size, QList<QRgb> colours);

// Writes `picture`, which must be Format_Indexed8 with a full 256-entry
// colour table, as an uncompressed 8-bit BMP at 96 dots per inch, creating
// its folder. All or nothing, so an interrupted build never leaves half a
// picture. False when the picture is not such or the file cannot be written.
bool SaveIndexedBmp(const QImage& picture, const QString& path);

}  // namespace slidora::resources
