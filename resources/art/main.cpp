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
std::vector<slidora::art::IndexedImage> drawPieces(int scale) {
    std::vector<std::future<slidora::art::IndexedImage>> drawing;
    for (int index = 0; index < slidora::art::pieceCount; ++index)
        drawing.push_back(std::async(std::launch::async, slidora::art::drawPiece, index, scale));
    std::vector<slidora::art::IndexedImage> pieces;
    for (auto& piece : drawing) pieces.push_back(piece.get());
    return pieces;
}

bool writeBmp(const std::filesystem::path& path, const slidora::art::IndexedImage& picture) {
    return slidora::resources::saveIndexedBmp(slidora::art::toQImage(picture), QString::fromStdString(path.string()));
}

bool writePictures(const std::filesystem::path& out, const Scale& scale) {
    bool ok = true;
    const auto bitmaps = out / "res" / "bitmap";
    auto bitmapPath = [&](int id) { return bitmaps / (std::to_string(id) + scale.suffix + ".bmp"); };
    const std::vector<slidora::art::IndexedImage> pieces = drawPieces(scale.factor);
    for (int index = 0; index < slidora::art::pieceCount; ++index) {
        const slidora::art::IndexedImage& lying = pieces[static_cast<std::size_t>(index)];
        ok &= writeBmp(bitmapPath(101 + index), lying);
        if (index > 0) ok &= writeBmp(bitmapPath(201 + index), slidora::art::turnCounterClockwise(lying));
    }
    const auto board = out / "res" / "picture" / (std::string("board") + scale.suffix + ".bmp");
    ok &= writeBmp(board, slidora::art::drawBoard(scale.factor));
    return ok;
}

bool writeAll(const std::filesystem::path& out) {
    using slidora::resources::writeFile;
    bool ok = true;
    for (const Scale& scale : scales) ok &= writePictures(out, scale);

    const auto icons = out / "res" / "icon";
    const auto boardIcon = slidora::art::encodeIco4(slidora::art::drawBoardIcon());
    ok &= writeFile(icons / "1.ico", boardIcon);
    ok &= writeFile(icons / "401.ico", boardIcon);
    ok &= writeFile(icons / "101.ico", slidora::art::encodeIco4(slidora::art::drawHorizontalPointer()));
    ok &= writeFile(icons / "102.ico", slidora::art::encodeIco4(slidora::art::drawVerticalPointer()));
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
