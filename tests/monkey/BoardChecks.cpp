// The monkey's own account of the board: piece places, pictures and occupancy worked out from scratch.
#include "BoardChecks.h"

#include "engine/Board.h"
#include "platform/display/Twips.h"
#include "ui/frmSlidora.h"

#include <QRect>

#include <algorithm>

namespace slidora::monkey {

using namespace engine;

namespace {

// Where pictures stand, in twips of the client area.
constexpr int kGridLeft = 480;
constexpr int kGridTop = 600;
constexpr int kPitch = 840;
constexpr int kThickness = 735;
constexpr int kExitSlide = 375;

int Digit(const std::string& digits, int piece) { return digits[static_cast<std::size_t>(piece)] - '0'; }

bool Inside(int column, int row) { return column >= 0 && column < kBoardSize && row >= 0 && row < kBoardSize; }

bool IsDigits(const std::string& digits, char highest) {
    return digits.size() == kPieceCount &&
           std::all_of(digits.begin(), digits.end(), [highest](char c) { return c >= '0' && c <= highest; });
}

QRect ExpectedTwips(const Pieces& pieces, int piece, bool gameOver) {
    const int length = kThickness + kPitch * (PieceLength(piece) - 1);
    int left = kGridLeft + kPitch * Digit(pieces.col, piece);
    if (piece == kTargetPiece && gameOver) left += kExitSlide;
    const int top = kGridTop + kPitch * Digit(pieces.row, piece);
    return Digit(pieces.orient, piece) == 1 ? QRect(left, top, kThickness, length)
                                            : QRect(left, top, length, kThickness);
}

std::string Text(const QRect& r) {
    return QStringLiteral("(%1, %2, %3 x %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

std::string CheckPicture(const ui::frmSlidora& window, const Pieces& pieces, int piece, bool gameOver) {
    const ui::PieceImage& image = window.imgPiece(piece);
    const bool takesPart = pieces.on[static_cast<std::size_t>(piece)] == '1';
    const std::string name = "imgPiece(" + std::to_string(piece) + ")";
    if (image.isHidden() == takesPart)
        return name + (takesPart ? " is hidden but takes part" : " shows but takes no part");
    if (!takesPart) return {};
    // Every place is a whole number of pixels (15 twips each), so the pixels
    // tell the twips exactly.
    const QRect expected = ExpectedTwips(pieces, piece, gameOver);
    const QRect pixels = platform::TwipsRect(expected.x(), expected.y(), expected.width(), expected.height());
    if (image.geometry() != pixels) {
        return name + " covers " + Text(image.geometry()) + " pixels, its digits say " + Text(expected) + " twips";
    }
    return {};
}

std::string CheckUnloaded(const ui::frmSlidora& window) {
    const Board& board = window.board();
    if (!board.pieces().pieceOn().empty()) return "the board holds pieces before any puzzle was loaded";
    if (board.boardGrid() != Grid{}) return "the grid is not empty before any puzzle was loaded";
    for (int piece = 0; piece < kPieceCount; ++piece) {
        if (!window.imgPiece(piece).isHidden()) return "a piece shows before any puzzle was loaded";
    }
    return {};
}

std::string CheckOccupancy(const Pieces& pieces) {
    const Occupancy occupancy = Occupy(pieces);
    if (occupancy.outsidePiece >= 0) {
        return "piece " + std::to_string(occupancy.outsidePiece) + " reaches past the board: " + Describe(pieces);
    }
    for (int c = 0; c < kBoardSize; ++c) {
        for (int r = 0; r < kBoardSize; ++r) {
            if (occupancy.count[c][r] > 1) {
                return "two pieces cover cell (" + std::to_string(c) + ", " + std::to_string(r) +
                       "): " + Describe(pieces);
            }
        }
    }
    return {};
}

}  // namespace

Pieces PiecesOf(const ui::frmSlidora& window) {
    const PieceStrings& pieces = window.board().pieces();
    return {pieces.pieceOn(), pieces.pieceOrient(), pieces.pieceCol(), pieces.pieceRow()};
}

Pieces PiecesOf(const PuzzleEntries& entries) {
    const PieceStrings& pieces = entries.pieces;
    return {pieces.pieceOn(), pieces.pieceOrient(), pieces.pieceCol(), pieces.pieceRow()};
}

std::string Describe(const Pieces& pieces) {
    return "on " + pieces.on + " orient " + pieces.orient + " col " + pieces.col + " row " + pieces.row;
}

Occupancy Occupy(const Pieces& pieces) {
    Occupancy occupancy;
    for (int piece = 0; piece < kPieceCount; ++piece) {
        if (pieces.on[static_cast<std::size_t>(piece)] != '1') continue;
        const bool vertical = Digit(pieces.orient, piece) == 1;
        for (int k = 0; k < PieceLength(piece); ++k) {
            const int c = Digit(pieces.col, piece) + (vertical ? 0 : k);
            const int r = Digit(pieces.row, piece) + (vertical ? k : 0);
            if (Inside(c, r)) ++occupancy.count[c][r];
            else occupancy.outsidePiece = piece;
        }
    }
    return occupancy;
}

std::optional<Pieces> MoveAfterPress(const Pieces& pieces, int piece, int direction) {
    const bool vertical = Digit(pieces.orient, piece) == 1;
    int column = Digit(pieces.col, piece);
    int row = Digit(pieces.row, piece);
    int& along = vertical ? row : column;
    along += direction == 0 ? -1 : PieceLength(piece);
    if (!Inside(column, row) || Occupy(pieces).count[column][row] != 0) return std::nullopt;
    Pieces after = pieces;
    char& digit = (vertical ? after.row : after.col)[static_cast<std::size_t>(piece)];
    digit = static_cast<char>(digit + (direction == 0 ? -1 : 1));
    return after;
}

std::string CheckWindow(const ui::frmSlidora& window, bool loaded) {
    if (!loaded) return CheckUnloaded(window);
    const Board& board = window.board();
    const Pieces pieces = PiecesOf(window);
    if (!IsDigits(pieces.on, '1') || !IsDigits(pieces.orient, '1') || !IsDigits(pieces.col, '5') ||
        !IsDigits(pieces.row, '5')) {
        return "the piece strings are not sixteen digits in range: " + Describe(pieces);
    }
    if (board.boardGrid() != PieceStrings(pieces.on, pieces.orient, pieces.col, pieces.row).Occupancy()) {
        return "boardGrid is not the grid of the piece strings";
    }
    if (std::string fault = CheckOccupancy(pieces); !fault.empty()) return fault;
    for (int piece = 0; piece < kPieceCount; ++piece) {
        if (std::string fault = CheckPicture(window, pieces, piece, board.gameOver()); !fault.empty()) return fault;
    }
    return {};
}

}  // namespace slidora::monkey
