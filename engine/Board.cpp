#include "engine/Board.h"

#include <cstdio>
#include <utility>

namespace slidora {

namespace {

// The numeric value of piece i's digit in one of the state strings. The
// catalogue always holds sixteen digits; a short string reads as 0 so that a
// damaged table can never make the engine read out of bounds.
int DigitAt(const std::string& digits, int piece) {
    const auto index = static_cast<std::size_t>(piece);
    if (index >= digits.size()) return 0;
    return digits[index] - '0';
}

bool TakesPart(const std::string& pieceOn, int piece) { return DigitAt(pieceOn, piece) == 1; }

void SpliceDigit(std::string& digits, int piece, int value) {
    digits[static_cast<std::size_t>(piece)] = static_cast<char>('0' + value);
}

bool InsideBoard(int column, int row) { return column >= 0 && column < kBoardSize && row >= 0 && row < kBoardSize; }

int ParseNumber(const std::string& digits) {
    int value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') break;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::string ZeroPadded(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%03d", value);
    return text;
}

}  // namespace

Grid GridFromStrings(const std::string& pieceOn, const std::string& pieceOrient, const std::string& pieceCol,
                     const std::string& pieceRow) {
    Grid grid{};
    for (int piece = 0; piece < kPieceCount; ++piece) {
        if (!TakesPart(pieceOn, piece)) continue;
        const bool vertical = DigitAt(pieceOrient, piece) == 1;
        const int column = DigitAt(pieceCol, piece);
        const int row = DigitAt(pieceRow, piece);
        for (int k = 0; k < PieceLength(piece); ++k) {
            const int c = vertical ? column : column + k;
            const int r = vertical ? row + k : row;
            if (InsideBoard(c, r)) grid[c][r] = 1;
        }
    }
    return grid;
}

Board::Board(ModSlidora& mod, BoardWindow& window, StringSource strings)
    : mod_(mod), window_(window), strings_(std::move(strings)) {}

void Board::LoadPuzzle() {
    mod_.moveCount = 0;
    gameOver_ = false;
    PuzzleEntries entries = ReadPuzzle(strings_, mod_.curLevel, mod_.curGame);
    pieceOn_ = std::move(entries.pieceOn);
    pieceOrient_ = std::move(entries.pieceOrient);
    pieceCol_ = std::move(entries.pieceCol);
    pieceRow_ = std::move(entries.pieceRow);
    mod_.parMoves = std::move(entries.par);

    for (int piece = 0; piece < kPieceCount; ++piece) {
        if (!TakesPart(pieceOn_, piece)) {
            // Only hidden: its bitmap, size and place stay from before, unseen.
            window_.SetPieceVisible(piece, false);
            continue;
        }
        const int orientation = DigitAt(pieceOrient_, piece);
        const int length = layout::PieceLengthTwips(piece);
        window_.SetPieceBitmap(piece, PieceBitmapId(piece, orientation));
        if (orientation == 1) {
            window_.SetPieceHeight(piece, length);
            window_.SetPieceWidth(piece, layout::kPieceThickness);
        } else {
            window_.SetPieceHeight(piece, layout::kPieceThickness);
            window_.SetPieceWidth(piece, length);
        }
        window_.SetPieceTop(piece, layout::PieceTop(DigitAt(pieceRow_, piece)));
        window_.SetPieceLeft(piece, layout::PieceLeft(DigitAt(pieceCol_, piece)));
        window_.SetPieceVisible(piece, true);
    }
    RebuildGrid();
    window_.ShowMoves();
    window_.ShowLevel();
    EnableLevelMenus(mod_, window_);
}

void Board::RebuildGrid() { boardGrid_ = GridFromStrings(pieceOn_, pieceOrient_, pieceCol_, pieceRow_); }

void Board::PieceMouseDown(int piece, MouseButton button) {
    if (gameOver_) return;
    if (button == MouseButton::Left) MovePiece(piece, kBackward);
    else if (button == MouseButton::Right) MovePiece(piece, kForward);
}

void Board::MovePiece(int piece, int direction) {
    if (piece < 0 || piece >= kPieceCount || !TakesPart(pieceOn_, piece)) return;
    const bool vertical = DigitAt(pieceOrient_, piece) == 1;
    const int column = DigitAt(pieceCol_, piece);
    const int row = DigitAt(pieceRow_, piece);
    const int length = PieceLength(piece);

    int step = 0;
    int enteredColumn = column;  // the cell the piece would move into
    int enteredRow = row;
    if (direction == kBackward) {
        step = -1;
        (vertical ? enteredRow : enteredColumn) -= 1;
    } else if (direction == kForward) {
        // The target against the opening leaves the board: the winning click.
        if (piece == kTargetPiece && column == 4) {
            Win();
            return;
        }
        step = 1;
        (vertical ? enteredRow : enteredColumn) += length;
    } else {
        return;
    }
    if (!InsideBoard(enteredColumn, enteredRow) || boardGrid_[enteredColumn][enteredRow] != 0) return;

    if (vertical) {
        window_.SetPieceTop(piece, window_.PieceTop(piece) + layout::kCellPitch * step);
        window_.PlayWave(mod_.moveWave);
        SpliceDigit(pieceRow_, piece, row + step);
    } else {
        window_.SetPieceLeft(piece, window_.PieceLeft(piece) + layout::kCellPitch * step);
        window_.PlayWave(mod_.moveWave);
        SpliceDigit(pieceCol_, piece, column + step);
    }
    RebuildGrid();
    mod_.moveCount += 1;
    window_.ShowMoves();
}

void Board::Win() {
    gameOver_ = true;
    // The exit slide reaches into the frame's opening; the strings keep column 4.
    window_.SetPieceLeft(kTargetPiece, window_.PieceLeft(kTargetPiece) + layout::kExitSlide);
    window_.PlayWave(mod_.winWave);
    window_.ShowWinDialog();
    ActOnWinChoice();
}

void Board::ActOnWinChoice() {
    switch (mod_.winChoice) {
        case 0:  // "Go To Next Level"
            NextPuzzle(mod_);
            LoadPuzzle();
            break;
        case 2:  // "Choose New Level"
            window_.ShowOptionsDialog();
            LoadPuzzle();
            break;
        case 3:  // "Close": the solved board stays frozen
            break;
        default:  // "Replay Same Level", and any value no button gives
            LoadPuzzle();
            break;
    }
}

void Board::LevelsPrev() {
    PrevPuzzle(mod_);
    LoadPuzzle();
}

void Board::LevelsRestart() { LoadPuzzle(); }

void Board::LevelsNext() {
    NextPuzzle(mod_);
    LoadPuzzle();
}

void Board::FileNew() {
    window_.ShowOptionsDialog();
    LoadPuzzle();
}

void NextPuzzle(ModSlidora& mod) {
    mod.curGame += 1;
    if (mod.curGame > kGamesPerLevel - 1) {
        if (mod.curLevel != kLevelCount - 1) {
            mod.curGame = 0;
            mod.curLevel += 1;
        } else {
            mod.curGame -= 1;
        }
    }
}

void PrevPuzzle(ModSlidora& mod) {
    mod.curGame -= 1;
    if (mod.curGame < 0) {
        if (mod.curLevel != 0) {
            mod.curGame = kGamesPerLevel - 1;
            mod.curLevel -= 1;
        } else {
            mod.curGame += 1;
        }
    }
}

void EnableLevelMenus(const ModSlidora& mod, BoardWindow& window) {
    window.SetPrevLevelEnabled(!(mod.curLevel == 0 && mod.curGame == 0));
    window.SetNextLevelEnabled(!(mod.curLevel == kLevelCount - 1 && mod.curGame == kGamesPerLevel - 1));
}

void InitNavigation(ModSlidora& mod) {
    for (int level = 0; level < kLevelCount; ++level) mod.levelNames[level] = kLevelNames[level];
    mod.curLevel = 0;
    mod.curGame = 0;
}

std::string LevelText(const ModSlidora& mod) {
    return mod.levelNames[static_cast<std::size_t>(mod.curLevel)] + " - " + std::to_string(mod.curGame + 1);
}

std::string MovesText(const ModSlidora& mod) {
    return ZeroPadded(mod.moveCount) + "/" + ZeroPadded(ParseNumber(mod.parMoves));
}

}  // namespace slidora
