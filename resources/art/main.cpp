// slidora_artgen <outdir>: draws the piece pictures, the board picture and
// the icons into <outdir>/res/... for the build to embed. The pictures come
// twice: at their natural size, and drawn twice as fine for screens of
// double pixel density, under the same name with "@2x".

#include "Board.h"
#include "Encoders.h"
#include "Icons.h"
#include "Pieces.h"

#include "BmpFile.h"
#include "WriteFile.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

namespace {

struct Scale {
    int factor;
    const char* suffix;
};
constexpr std::array<Scale, 2> scales{{{1, ""}, {2, "@2x"}}};

// Each piece is drawn on its own, from its own seeds: side by side.
std::vector<artgen::IndexedImage> drawPieces(int scale) {
    std::vector<std::future<artgen::IndexedImage>> drawing;
    for (int index = 0; index < artgen::pieceCount; ++index)
        drawing.push_back(std::async(std::launch::async, artgen::drawPiece, index, scale));
    std::vector<artgen::IndexedImage> pieces;
    for (auto& piece : drawing) pieces.push_back(piece.get());
    return pieces;
}

bool writeBmp(const std::filesystem::path& path, const artgen::IndexedImage& picture) {
    return slidora::resources::saveIndexedBmp(artgen::toQImage(picture), QString::fromStdString(path.string()));
}

bool writePictures(const std::filesystem::path& out, const Scale& scale) {
    bool ok = true;
    const auto bitmaps = out / "res" / "bitmap";
    auto bitmapPath = [&](int id) { return bitmaps / (std::to_string(id) + scale.suffix + ".bmp"); };
    const std::vector<artgen::IndexedImage> pieces = drawPieces(scale.factor);
    for (int index = 0; index < artgen::pieceCount; ++index) {
        const artgen::IndexedImage& lying = pieces[static_cast<std::size_t>(index)];
        ok &= writeBmp(bitmapPath(101 + index), lying);
        if (index > 0) ok &= writeBmp(bitmapPath(201 + index), artgen::turnCounterClockwise(lying));
    }
    const auto board = out / "res" / "picture" / (std::string("board") + scale.suffix + ".bmp");
    ok &= writeBmp(board, artgen::drawBoard(scale.factor));
    return ok;
}

bool writeAll(const std::filesystem::path& out) {
    using slidora::resources::writeFile;
    bool ok = true;
    for (const Scale& scale : scales) ok &= writePictures(out, scale);

    const auto icons = out / "res" / "icon";
    const auto boardIcon = artgen::encodeIco4(artgen::drawBoardIcon());
    ok &= writeFile(icons / "1.ico", boardIcon);
    ok &= writeFile(icons / "401.ico", boardIcon);
    ok &= writeFile(icons / "101.ico", artgen::encodeIco4(artgen::drawHorizontalPointer()));
    ok &= writeFile(icons / "102.ico", artgen::encodeIco4(artgen::drawVerticalPointer()));
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: slidora_artgen <output folder>\n");
        return 2;
    }
    if (!writeAll(argv[1])) {
        std::fprintf(stderr, "slidora_artgen: could not write every file under %s\n", argv[1]);
        return 1;
    }
    return 0;
}
