// Where the main window draws its client area, the board and each piece, in twips.
#pragma once

#include "engine/PieceStrings.h"

namespace slidora::ui {

struct TwipsBox {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const TwipsBox&, const TwipsBox&) = default;
};

namespace layout {
// The main window's client area, below the menu bar and inside the border.
constexpr int kClientWidth = 5955;
constexpr int kClientHeight = 6150;
// The board picture inside its one-pixel border; the pieces stand on it.
constexpr TwipsBox kBoard{120, 240, 5685, 5685};

constexpr int kCellPitch = 840;
constexpr int kGridLeft = 480;
constexpr int kGridTop = 600;
constexpr int kPieceThickness = 735;
// The target of a solved puzzle reaches this far past the exit column, into
// the frame's opening.
constexpr int kExitSlide = 375;
}  // namespace layout

// The box of piece `index` standing where `piece` says; `slidOut` puts the
// solved target into the opening.
constexpr TwipsBox PieceBox(int index, const engine::Piece& piece, bool slidOut) {
    const int length = layout::kPieceThickness + layout::kCellPitch * (engine::PieceLength(index) - 1);
    TwipsBox box{layout::kGridLeft + layout::kCellPitch * piece.column,
                 layout::kGridTop + layout::kCellPitch * piece.row, piece.vertical ? layout::kPieceThickness : length,
                 piece.vertical ? length : layout::kPieceThickness};
    if (slidOut) box.left += layout::kExitSlide;
    return box;
}

}  // namespace slidora::ui
