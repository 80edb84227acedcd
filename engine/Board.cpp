// The rules of a single move.
#include "engine/Board.h"

#include <utility>

namespace slidora::engine {

void Board::Load(PieceStrings pieces) {
    pieces_ = std::move(pieces);
    gameOver_ = false;
    RebuildGrid();
}

MoveOutcome Board::MovePiece(int index, Direction direction) {
    if (gameOver_ || index < 0 || index >= kPieceCount) return MoveOutcome::Refused;
    const Piece moving = pieces_.At(index);
    if (!moving.takesPart) return MoveOutcome::Refused;
    if (direction == Direction::Forward && index == kTargetPiece && moving.column == kExitColumn) {
        gameOver_ = true;
        return MoveOutcome::Won;
    }
    const int step = direction == Direction::Forward ? 1 : -1;
    // The cell the piece would move into: past its far end going forward.
    const int reach = direction == Direction::Forward ? PieceLength(index) : -1;
    const int column = moving.vertical ? moving.column : moving.column + reach;
    const int row = moving.vertical ? moving.row + reach : moving.row;
    if (!InsideBoard(column, row) || boardGrid_[column][row] != 0) return MoveOutcome::Refused;

    if (moving.vertical) pieces_.SetRow(index, moving.row + step);
    else pieces_.SetColumn(index, moving.column + step);
    RebuildGrid();
    return MoveOutcome::Moved;
}

}  // namespace slidora::engine
