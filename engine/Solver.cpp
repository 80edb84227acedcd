#include "engine/Solver.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <unordered_map>

namespace slidora {

namespace {

// A position packs each piece's place along its own axis (column for a
// horizontal piece, row for a vertical one) into four bits.
using Position = std::uint64_t;

int PlaceOf(Position position, int piece) { return static_cast<int>((position >> (4 * piece)) & 0xF); }

Position WithPlace(Position position, int piece, int place) {
    const auto shift = static_cast<unsigned>(4 * piece);
    return (position & ~(Position{0xF} << shift)) | (Position(place) << shift);
}

struct Layout {
    std::array<bool, kPieceCount> present{};
    std::array<bool, kPieceCount> vertical{};
    std::array<int, kPieceCount> fixedCoordinate{};  // the row of a horizontal piece, the column of a vertical one
};

int Digit(const std::string& digits, int piece) {
    const auto index = static_cast<std::size_t>(piece);
    return index < digits.size() ? digits[index] - '0' : 0;
}

std::uint64_t CellBit(int column, int row) { return std::uint64_t{1} << (row * kBoardSize + column); }

std::uint64_t Occupancy(const Layout& layout, Position position) {
    std::uint64_t cells = 0;
    for (int piece = 0; piece < kPieceCount; ++piece) {
        if (!layout.present[piece]) continue;
        const int place = PlaceOf(position, piece);
        for (int k = 0; k < PieceLength(piece); ++k) {
            cells |= layout.vertical[piece] ? CellBit(layout.fixedCoordinate[piece], place + k)
                                            : CellBit(place + k, layout.fixedCoordinate[piece]);
        }
    }
    return cells;
}

bool CellFree(const Layout& layout, std::uint64_t cells, int piece, int place) {
    if (place < 0 || place >= kBoardSize) return false;
    const int fixed = layout.fixedCoordinate[piece];
    return (cells & (layout.vertical[piece] ? CellBit(fixed, place) : CellBit(place, fixed))) == 0;
}

struct Visit {
    Position parent;
    SolverMove move;
};

std::vector<SolverMove> PathTo(const std::unordered_map<Position, Visit>& visits, Position start, Position end) {
    std::vector<SolverMove> moves;
    for (Position at = end; at != start;) {
        const Visit& visit = visits.at(at);
        moves.push_back(visit.move);
        at = visit.parent;
    }
    std::reverse(moves.begin(), moves.end());
    return moves;
}

}  // namespace

Solution Solve(const std::string& pieceOn, const std::string& pieceOrient, const std::string& pieceCol,
               const std::string& pieceRow) {
    Layout layout;
    Position start = 0;
    for (int piece = 0; piece < kPieceCount; ++piece) {
        layout.present[piece] = Digit(pieceOn, piece) == 1;
        if (!layout.present[piece]) continue;
        layout.vertical[piece] = Digit(pieceOrient, piece) == 1;
        const int column = Digit(pieceCol, piece);
        const int row = Digit(pieceRow, piece);
        layout.fixedCoordinate[piece] = layout.vertical[piece] ? column : row;
        start = WithPlace(start, piece, layout.vertical[piece] ? row : column);
    }

    Solution solution;
    std::unordered_map<Position, Visit> visits;
    visits.reserve(1 << 14);
    visits.emplace(start, Visit{start, {0, 0}});
    std::deque<std::pair<Position, int>> frontier{{start, 0}};
    while (!frontier.empty()) {
        const auto [position, depth] = frontier.front();
        frontier.pop_front();
        ++solution.statesExplored;
        if (PlaceOf(position, kTargetPiece) == 4) {
            solution.solved = true;
            solution.fewestMoves = depth;
            solution.moves = PathTo(visits, start, position);
            return solution;
        }
        const std::uint64_t cells = Occupancy(layout, position);
        for (int piece = 0; piece < kPieceCount; ++piece) {
            if (!layout.present[piece]) continue;
            const int place = PlaceOf(position, piece);
            const std::array<std::pair<int, int>, 2> steps{{{0, place - 1}, {1, place + PieceLength(piece)}}};
            for (const auto& [direction, entered] : steps) {
                if (!CellFree(layout, cells, piece, entered)) continue;
                const Position next = WithPlace(position, piece, place + (direction == 0 ? -1 : 1));
                if (visits.emplace(next, Visit{position, {piece, direction}}).second)
                    frontier.emplace_back(next, depth + 1);
            }
        }
    }
    return solution;
}

}  // namespace slidora
