// The board: where the pieces stand, which cells they cover, and the rules of
// a single move. Pure state; it knows nothing of windows, sounds or dialogs.
#pragma once

#include "engine/PieceStrings.h"

namespace slidora::engine {

// A press moves its piece backward (left or up) or forward (right or down).
enum class Direction { Backward, Forward };

// What a press did: nothing, one cell of one piece, or the winning move.
enum class MoveOutcome { Refused, Moved, Won };

// The four piece strings are the only record of where the pieces are; the
// grid is derived from them and rebuilt whole after every change.
class Board {
public:
    // Sets up a puzzle afresh, not solved.
    void Load(PieceStrings pieces);

    // Moves the piece one cell if the rules allow it. Moving the target
    // forward while it stands against the opening wins: its strings keep
    // the exit column, and the board is solved and takes no more moves.
    MoveOutcome MovePiece(int piece, Direction direction);

    Piece piece(int index) const { return pieces_.At(index); }
    const PieceStrings& pieces() const { return pieces_; }
    const Grid& boardGrid() const { return boardGrid_; }
    bool gameOver() const { return gameOver_; }

private:
    void RebuildGrid() { boardGrid_ = pieces_.Occupancy(); }

    PieceStrings pieces_;
    Grid boardGrid_{};
    bool gameOver_ = false;
};

}  // namespace slidora::engine
