// slidora_desktop_icons <theme folder> <name> <size>...: the game's window
// icon as PNG files for a desktop icon theme, one
// <theme folder>/<size>x<size>/apps/<name>.png a size.
//
// The icon is drawn by the art library and read back through the same ICO
// path the game's own window icon takes, so both show the same pixels. It is
// enlarged by repeating pixels, never by smoothing: the pixel art stays crisp.

#include "Encoders.h"
#include "Icons.h"

#include <QByteArray>
#include <QDir>
#include <QImage>
#include <QString>

#include <cstdio>

namespace {

QImage BoardIcon() {
    const std::vector<std::uint8_t> ico = slidora::art::EncodeIco4(slidora::art::DrawBoardIcon());
    const auto bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(ico.data()), static_cast<qsizetype>(ico.size()));
    return QImage::fromData(bytes, "ICO").convertToFormat(QImage::Format_ARGB32);
}

bool WriteIcon(const QImage& icon, const QString& themeFolder, const QString& name, int size) {
    const QString folder = QStringLiteral("%1/%2x%2/apps").arg(themeFolder).arg(size);
    return QDir().mkpath(folder) && icon.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                                        .save(folder + QLatin1Char('/') + name + QStringLiteral(".png"), "PNG");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: slidora_desktop_icons <theme folder> <name> <size>...\n");
        return 2;
    }
    const QImage icon = BoardIcon();
    if (icon.isNull()) {
        std::fprintf(stderr, "slidora_desktop_icons: the icon could not be read back (is Qt's ICO plugin there?)\n");
        return 1;
    }
    for (int i = 3; i < argc; ++i) {
        const int size = QString::fromLocal8Bit(argv[i]).toInt();
        if (size < icon.width() ||
            !WriteIcon(icon, QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]), size)) {
            std::fprintf(stderr, "slidora_desktop_icons: could not write the %s pixel icon\n", argv[i]);
            return 1;
        }
    }
    return 0;
}
