// The four digit strings that record where the pieces stand, and the one
// typed reading of them that the rest of the game goes through.
#pragma once

#include "engine/Constants.h"

#include <array>
#include <cstdint>
#include <string>

namespace slidora::engine {

// Pieces 12..15 are three cells long, the others two.
constexpr int PieceLength(int piece) { return piece > 11 ? 3 : 2; }

// One piece as the strings describe it. Column and row are those of its
// top-left cell; a piece that does not take part has no place.
struct Piece {
    bool takesPart = false;
    bool vertical = false;
    int column = 0;
    int row = 0;
};

// 6 x 6 occupancy, first index the column, second the row: 1 where a piece
// covers the cell, 0 where it is free.
using Grid = std::array<std::array<std::int16_t, kBoardSize>, kBoardSize>;

constexpr bool InsideBoard(int column, int row) {
    return column >= 0 && column < kBoardSize && row >= 0 && row < kBoardSize;
}

// Four strings of sixteen digits, one character per piece: takes part (1 or
// 0), orientation (1 vertical, 0 horizontal), column and row. A move splices
// one digit; nothing else in the game reads or writes the digits.
class PieceStrings {
public:
    PieceStrings() = default;
    PieceStrings(std::string on, std::string orient, std::string col, std::string row);

    // The catalogue always holds sixteen digits; a short or damaged string
    // reads as 0 there, so it can never make the game read out of bounds.
    Piece At(int piece) const;

    void SetColumn(int piece, int column);
    void SetRow(int piece, int row);

    // The cells the pieces that take part cover, computed whole.
    Grid Occupancy() const;

    const std::string& pieceOn() const { return pieceOn_; }
    const std::string& pieceOrient() const { return pieceOrient_; }
    const std::string& pieceCol() const { return pieceCol_; }
    const std::string& pieceRow() const { return pieceRow_; }

    friend bool operator==(const PieceStrings&, const PieceStrings&) = default;

private:
    std::string pieceOn_;
    std::string pieceOrient_;
    std::string pieceCol_;
    std::string pieceRow_;
};

}  // namespace slidora::engine
