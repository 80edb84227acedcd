#pragma once

#include "engine/BoardWindow.h"
#include "engine/Catalogue.h"
#include "engine/ModSlidora.h"

#include <array>
#include <cstdint>
#include <string>

namespace slidora {

// Where pieces stand on the window, in twips of its client area.
namespace layout {
constexpr int kCellPitch = 840;
constexpr int kGridLeft = 480;
constexpr int kGridTop = 600;
constexpr int kPieceThickness = 735;
constexpr int kExitSlide = 375;

constexpr int PieceLeft(int column) { return kGridLeft + kCellPitch * column; }
constexpr int PieceTop(int row) { return kGridTop + kCellPitch * row; }
constexpr int PieceLengthTwips(int piece) { return kPieceThickness + kCellPitch * (PieceLength(piece) - 1); }
}  // namespace layout

// The bitmap id that shows piece i in orientation o (0 horizontal, 1 vertical).
constexpr int PieceBitmapId(int piece, int orientation) { return 100 * orientation + 101 + piece; }

enum class MouseButton { Left = 1, Right = 2, Middle = 4 };
enum Direction { kBackward = 0, kForward = 1 };  // left/up, right/down

// 6 x 6 occupancy, first index the column, second the row: 1 where a piece
// covers the cell, 0 where it is free.
using Grid = std::array<std::array<std::int16_t, kBoardSize>, kBoardSize>;

// Computes the occupancy the four piece strings describe. Pieces that do
// not take part cover nothing, whatever their other digits say.
Grid GridFromStrings(const std::string& pieceOn, const std::string& pieceOrient, const std::string& pieceCol,
                     const std::string& pieceRow);

// The board state of the main window and the rules of play. The four digit
// strings are the only record of where the pieces are; the grid is derived
// from them and rebuilt whole after every change.
class Board {
public:
    Board(ModSlidora& mod, BoardWindow& window, StringSource strings);

    const std::string& pieceOn() const { return pieceOn_; }
    const std::string& pieceOrient() const { return pieceOrient_; }
    const std::string& pieceCol() const { return pieceCol_; }
    const std::string& pieceRow() const { return pieceRow_; }
    const Grid& boardGrid() const { return boardGrid_; }
    bool gameOver() const { return gameOver_; }

    // Starts the current puzzle (curLevel, curGame) afresh.
    void LoadPuzzle();
    void RebuildGrid();

    // A mouse press on the picture of a piece that takes part.
    void PieceMouseDown(int piece, MouseButton button);
    void MovePiece(int piece, int direction);

    // The Levels and File menu commands.
    void LevelsPrev();
    void LevelsRestart();
    void LevelsNext();
    void FileNew();

private:
    void Win();
    void ActOnWinChoice();

    ModSlidora& mod_;
    BoardWindow& window_;
    StringSource strings_;

    std::string pieceOn_;
    std::string pieceOrient_;
    std::string pieceCol_;
    std::string pieceRow_;
    Grid boardGrid_{};
    bool gameOver_ = false;
};

// Navigation over the forty puzzles, in order; neither end wraps around.
void NextPuzzle(ModSlidora& mod);
void PrevPuzzle(ModSlidora& mod);
void EnableLevelMenus(const ModSlidora& mod, BoardWindow& window);

// Fills levelNames and sets the position to Beginner, game 1.
void InitNavigation(ModSlidora& mod);

// The texts of the level and moves labels: "Beginner - 1", "007/014".
std::string LevelText(const ModSlidora& mod);
std::string MovesText(const ModSlidora& mod);

}  // namespace slidora
