// Reading and splicing the digits of the four piece strings.
#include "engine/PieceStrings.h"

#include <utility>

namespace slidora::engine {

namespace {

int DigitAt(const std::string& digits, int piece) {
    const auto index = static_cast<std::size_t>(piece);
    if (piece < 0 || index >= digits.size()) return 0;
    const int digit = digits[index] - '0';
    return digit >= 0 && digit <= 9 ? digit : 0;
}

void SpliceDigit(std::string& digits, int piece, int value) {
    const auto index = static_cast<std::size_t>(piece);
    if (piece < 0 || index >= digits.size() || value < 0 || value > 9) return;
    digits[index] = static_cast<char>('0' + value);
}

}  // namespace

PieceStrings::PieceStrings(std::string on, std::string orient, std::string col, std::string row)
    : pieceOn_(std::move(on)), pieceOrient_(std::move(orient)), pieceCol_(std::move(col)), pieceRow_(std::move(row)) {}

Piece PieceStrings::At(int piece) const {
    return {DigitAt(pieceOn_, piece) == 1, DigitAt(pieceOrient_, piece) == 1, DigitAt(pieceCol_, piece),
            DigitAt(pieceRow_, piece)};
}

void PieceStrings::SetColumn(int piece, int column) { SpliceDigit(pieceCol_, piece, column); }
void PieceStrings::SetRow(int piece, int row) { SpliceDigit(pieceRow_, piece, row); }

Grid PieceStrings::Occupancy() const {
    Grid grid{};
    for (int index = 0; index < kPieceCount; ++index) {
        const Piece piece = At(index);
        if (!piece.takesPart) continue;
        for (int k = 0; k < PieceLength(index); ++k) {
            const int column = piece.vertical ? piece.column : piece.column + k;
            const int row = piece.vertical ? piece.row + k : piece.row;
            if (InsideBoard(column, row)) grid[column][row] = 1;
        }
    }
    return grid;
}

}  // namespace slidora::engine
