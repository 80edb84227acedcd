// The board's rules worked out anew, so the monkey can judge the engine and window without asking them.
#pragma once

#include "engine/Catalogue.h"

#include <array>
#include <optional>
#include <string>

namespace slidora::ui {
class frmSlidora;
}

namespace slidora::monkey {

// The four digit strings of a board, one character per piece.
struct Pieces {
    std::string on;
    std::string orient;
    std::string col;
    std::string row;
    bool operator==(const Pieces&) const = default;
};

Pieces PiecesOf(const ui::frmSlidora& window);
Pieces PiecesOf(const engine::PuzzleEntries& entries);
std::string Describe(const Pieces& pieces);

// How many pieces cover each cell; a piece reaching past the edge is named
// rather than counted.
struct Occupancy {
    std::array<std::array<int, engine::kBoardSize>, engine::kBoardSize> count{};
    int outsidePiece = -1;
};
Occupancy Occupy(const Pieces& pieces);

// The strings after a press on `piece` in `direction` (0 left or up, 1 right
// or down), or nothing when the cell it would enter is off the board or
// taken. The winning press is not a move and is not handled here.
std::optional<Pieces> MoveAfterPress(const Pieces& pieces, int piece, int direction);

// What must hold of the window after any event: digit strings, the grid, no
// overlaps, pieces inside the board, pictures shown and placed as the digits
// say. Answers the first rule broken, or an empty text.
std::string CheckWindow(const ui::frmSlidora& window, bool loaded);

}  // namespace slidora::monkey
