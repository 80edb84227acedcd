// slidora_dialogart <outdir> [scale]
// Writes <outdir>/res/picture/win_bubble.bmp and win_rosette.bmp.
#include "Artwork.h"
#include "IndexedBitmap.h"

#include <QDir>
#include <QSaveFile>
#include <QGuiApplication>

#include <cstdio>
#include <span>

namespace {

using namespace slidora::dialogart;

bool writeBmp(const QString& path, const QImage& picture, std::span<const QRgb> keyColours) {
    const std::vector<std::uint8_t> bytes = encodeBmp8(reduceToPalette(picture, keyColours));
    // All or nothing, so an interrupted build never leaves half a picture.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    const auto size = static_cast<qint64>(bytes.size());
    return file.write(reinterpret_cast<const char*>(bytes.data()), size) == size && file.commit();
}

// 1 when no scale is given, 0 when the one given is not a whole number
// from 1 to 8.
int parseScale(int argc, char** argv) {
    if (argc < 3) {
        return 1;
    }
    bool isNumber = false;
    const int scale = QString::fromLocal8Bit(argv[2]).toInt(&isNumber);
    return isNumber && scale >= 1 && scale <= 8 ? scale : 0;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const int scale = parseScale(argc, argv);
    if (argc < 2 || argc > 3 || scale == 0) {
        std::fprintf(stderr, "usage: slidora_dialogart <outdir> [scale 1..8]\n");
        return 2;
    }
    const QString pictureDir = QDir(QString::fromLocal8Bit(argv[1])).filePath("res/picture");
    if (!QDir().mkpath(pictureDir)) {
        std::fprintf(stderr, "slidora_dialogart: cannot create %s\n", qPrintable(pictureDir));
        return 1;
    }
    const bool written =
        writeBmp(pictureDir + "/win_bubble.bmp", drawWinBubble(scale), bubbleColours) &&
        writeBmp(pictureDir + "/win_rosette.bmp", drawWinRosette(scale), rosetteColours);
    if (!written) {
        std::fprintf(stderr, "slidora_dialogart: cannot write into %s\n", qPrintable(pictureDir));
        return 1;
    }
    return 0;
}
