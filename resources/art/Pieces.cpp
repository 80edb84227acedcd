#include "Pieces.h"

#include "Board.h"

#include <algorithm>

namespace artgen {

bool isCorner(int x, int y) {
    const int fromEdge = std::min(y, pieceThickness - 1 - y);
    if (fromEdge >= static_cast<int>(cornerReach.size())) return false;
    const int fromEnd = std::min(x, pieceLength - 1 - x);
    return fromEnd < cornerReach[static_cast<std::size_t>(fromEdge)];
}

namespace {
constexpr std::array<Rgb, pieceCount> averages{{
    {138, 94, 80}, {159, 118, 69}, {136, 66, 31}, {112, 50, 7},
    {133, 90, 42}, {97, 40, 24}, {146, 107, 60}, {124, 90, 39},
    {156, 122, 88}, {131, 104, 39}, {139, 67, 32}, {118, 102, 78},
    {142, 69, 10}, {132, 91, 44}, {103, 43, 28}, {126, 76, 49},
}};
}  // namespace

IndexedImage drawPiece(int index) {
    IndexedImage image(pieceLength, pieceThickness);
    image.palette.assign(256, Rgb{});
    image.palette[0] = fieldGreen;
    image.palette[1] = averages[static_cast<std::size_t>(index)];
    for (int y = 0; y < pieceThickness; ++y)
        for (int x = 0; x < pieceLength; ++x) image.at(x, y) = isCorner(x, y) ? 0 : 1;
    return image;
}

IndexedImage turnCounterClockwise(const IndexedImage& image) {
    IndexedImage turned(image.height, image.width);
    turned.palette = image.palette;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) turned.at(y, image.width - 1 - x) = image.at(x, y);
    return turned;
}

}  // namespace artgen
