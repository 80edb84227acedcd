// slidora_artgen <outdir>: draws the piece pictures, the board picture and
// the icons into <outdir>/res/... for the build to embed.

#include "Board.h"
#include "Encoders.h"
#include "Icons.h"
#include "Pieces.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

bool writeAll(const std::filesystem::path& out) {
    using artgen::writeFile;
    bool ok = true;
    const auto bitmaps = out / "res" / "bitmap";
    for (int index = 0; index < artgen::pieceCount; ++index) {
        const artgen::IndexedImage lying = artgen::drawPiece(index);
        ok &= writeFile(bitmaps / (std::to_string(101 + index) + ".bmp"), artgen::encodeBmp8(lying));
        if (index > 0) {
            const auto upright = artgen::turnCounterClockwise(lying);
            ok &= writeFile(bitmaps / (std::to_string(201 + index) + ".bmp"), artgen::encodeBmp8(upright));
        }
    }
    ok &= writeFile(out / "res" / "picture" / "board.bmp", artgen::encodeBmp8(artgen::drawBoard()));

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
