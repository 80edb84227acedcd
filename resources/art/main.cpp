// slidora_artgen <outdir>: draws the piece pictures, the board picture and
// the icons into <outdir>/res/... for the build to embed. The pictures come
// twice: at their natural size, and drawn twice as fine for screens of
// double pixel density, under the same name with "@2x".

#include "Board.h"
#include "Encoders.h"
#include "Icons.h"
#include "Pieces.h"

#include "BmpFile.h"
#include "ResourceIds.h"
#include "WriteFile.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

namespace {

using namespace slidora::resources;

static_assert(slidora::art::kPieceCount == kPieceBitmapCount, "one picture for each piece the build expects");

struct Scale {
    int factor;
    const char* suffix;
};
constexpr std::array<Scale, 2> kScales{{{1, ""}, {2, "@2x"}}};

// Each piece is drawn on its own, from its own seeds: side by side.
std::vector<slidora::art::IndexedImage> DrawPieces(int scale) {
    std::vector<std::future<slidora::art::IndexedImage>> drawing;
    for (int index = 0; index < slidora::art::kPieceCount; ++index)
        drawing.push_back(std::async(std::launch::async, slidora::art::DrawPiece, index, scale));
    std::vector<slidora::art::IndexedImage> pieces;
    for (auto& piece : drawing) pieces.push_back(piece.get());
    return pieces;
}

bool WriteBmp(const std::filesystem::path& path, const slidora::art::IndexedImage& picture) {
    return slidora::resources::SaveIndexedBmp(slidora::art::ToQImage(picture), QString::fromStdString(path.string()));
}

bool WritePictures(const std::filesystem::path& out, const Scale& scale) {
    bool ok = true;
    const auto bitmaps = out / "res" / "bitmap";
    auto bitmapPath = [&](int id) { return bitmaps / (std::to_string(id) + scale.suffix + ".bmp"); };
    const std::vector<slidora::art::IndexedImage> pieces = DrawPieces(scale.factor);
    for (int index = 0; index < slidora::art::kPieceCount; ++index) {
        const slidora::art::IndexedImage& lying = pieces[static_cast<std::size_t>(index)];
        ok &= WriteBmp(bitmapPath(PieceBitmapId(index, false)), lying);
        // The target always lies: it has no standing picture.
        if (index > 0)
            ok &= WriteBmp(bitmapPath(PieceBitmapId(index, true)), slidora::art::TurnCounterClockwise(lying));
    }
    const auto board =
        out / "res" / "picture" / (std::string(slidora::resources::kBoardPicture) + scale.suffix + ".bmp");
    ok &= WriteBmp(board, slidora::art::DrawBoard(scale.factor));
    return ok;
}

bool WriteAll(const std::filesystem::path& out) {
    using slidora::resources::WriteFile;
    bool ok = true;
    for (const Scale& scale : kScales) ok &= WritePictures(out, scale);

    const auto icons = out / "res" / "icon";
    const auto boardIcon = slidora::art::EncodeIco4(slidora::art::DrawBoardIcon());
    const auto icon = [&icons](int id) { return icons / (std::to_string(id) + ".ico"); };
    ok &= WriteFile(icon(kProgramIcon), boardIcon);
    ok &= WriteFile(icon(kAboutIcon), boardIcon);
    ok &= WriteFile(icon(kHorizontalPointerIcon), slidora::art::EncodeIco4(slidora::art::DrawHorizontalPointer()));
    ok &= WriteFile(icon(kVerticalPointerIcon), slidora::art::EncodeIco4(slidora::art::DrawVerticalPointer()));
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: slidora_artgen <output folder>\n");
        return 2;
    }
    if (!WriteAll(argv[1])) {
        std::fprintf(stderr, "slidora_artgen: could not write every file under %s\n", argv[1]);
        return 1;
    }
    return 0;
}
