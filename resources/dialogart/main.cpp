// slidora_dialogart <outdir> [scale]
// Writes <outdir>/res/picture/win_bubble.bmp and win_rosette.bmp. Without a
// scale it writes the set the game carries: those at their natural size and
// win_bubble@2x.bmp and win_rosette@2x.bmp drawn twice as fine for screens
// of double pixel density. With a scale it writes only the two plain names,
// drawn at that scale.
#include "Artwork.h"
#include "IndexedBitmap.h"

#include "BmpFile.h"
#include "ResourceIds.h"

#include <QDir>
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <span>
#include <vector>

namespace {

using namespace slidora::art;

bool WriteBmp(const QString& path, const QImage& picture, std::span<const QRgb> keyColours) {
    return slidora::resources::SaveIndexedBmp(ReduceToPalette(picture, keyColours), path);
}

struct Scale {
    int factor;
    QString suffix;
};

bool WritePictures(const QString& pictureDir, const Scale& scale) {
    const auto path = [&](const char* name) { return pictureDir + "/" + name + scale.suffix + ".bmp"; };
    return WriteBmp(path(slidora::resources::kWinBubblePicture), DrawWinBubble(scale.factor), kBubbleColours) &&
           WriteBmp(path(slidora::resources::kWinRosettePicture), DrawWinRosette(scale.factor), kRosetteColours);
}

// The scales asked for: both the game's when none is given, none when the
// one given is not a whole number from 1 to 8.
std::vector<Scale> ParseScales(int argc, char** argv) {
    if (argc < 3) {
        return {{1, QString()}, {2, QStringLiteral("@2x")}};
    }
    bool isNumber = false;
    const int scale = QString::fromLocal8Bit(argv[2]).toInt(&isNumber);
    if (!isNumber || scale < 1 || scale > 8) {
        return {};
    }
    return {{scale, QString()}};
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const std::vector<Scale> scales = ParseScales(argc, argv);
    if (argc < 2 || argc > 3 || scales.empty()) {
        std::fprintf(stderr, "usage: slidora_dialogart <outdir> [scale 1..8]\n");
        return 2;
    }
    const QString pictureDir = QDir(QString::fromLocal8Bit(argv[1])).filePath("res/picture");
    if (!QDir().mkpath(pictureDir)) {
        std::fprintf(stderr, "slidora_dialogart: cannot create %s\n", qPrintable(pictureDir));
        return 1;
    }
    const bool written =
        std::all_of(scales.begin(), scales.end(), [&](const Scale& scale) { return WritePictures(pictureDir, scale); });
    if (!written) {
        std::fprintf(stderr, "slidora_dialogart: cannot write into %s\n", qPrintable(pictureDir));
        return 1;
    }
    return 0;
}
