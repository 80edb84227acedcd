// The fewest moves that bring the target against the opening, found by breadth-first search.
#include "engine/Solver.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace slidora::engine {

namespace {

// A position packs each piece's place along its own axis (column for a
// horizontal piece, row for a vertical one) into four bits.
using Position = std::uint64_t;

int PlaceOf(Position position, int piece) { return static_cast<int>((position >> (4 * piece)) & 0xF); }

Position WithPlace(Position position, int piece, int place) {
    const auto shift = static_cast<unsigned>(4 * piece);
    return (position & ~(Position{0xF} << shift)) | (Position(place) << shift);
}

// The pieces that take part, with their cells precomputed for each place
// along their axis, so a position's occupancy is a handful of ORs and each
// move's test a single AND.
struct Layout {
    std::array<int, kPieceCount> pieces{};  // indexes of the pieces taking part
    int count = 0;
    std::array<std::array<std::uint64_t, kBoardSize>, kPieceCount> bodyAt{};    // cells covered at each place
    std::array<std::array<std::uint64_t, kBoardSize>, kPieceCount> behindAt{};  // the cell a backward move enters
    std::array<std::array<std::uint64_t, kBoardSize>, kPieceCount> aheadAt{};   // the cell a forward move enters
};

// Always set in an occupancy: a move that would leave the board "enters" it.
constexpr std::uint64_t kOffBoard = std::uint64_t{1} << 63;

std::uint64_t CellBit(int column, int row) { return std::uint64_t{1} << (row * kBoardSize + column); }

void AddPiece(Layout& layout, int piece, bool vertical, int fixed) {
    layout.pieces[layout.count++] = piece;
    const auto cell = [&](int place) {
        if (place < 0 || place >= kBoardSize) return kOffBoard;
        return vertical ? CellBit(fixed, place) : CellBit(place, fixed);
    };
    for (int place = 0; place < kBoardSize; ++place) {
        for (int k = 0; k < PieceLength(piece); ++k) layout.bodyAt[piece][place] |= cell(place + k) & ~kOffBoard;
        layout.behindAt[piece][place] = cell(place - 1);
        layout.aheadAt[piece][place] = cell(place + PieceLength(piece));
    }
}

std::uint64_t Occupancy(const Layout& layout, Position position) {
    std::uint64_t cells = kOffBoard;
    for (int n = 0; n < layout.count; ++n) {
        const int piece = layout.pieces[n];
        cells |= layout.bodyAt[piece][PlaceOf(position, piece)];
    }
    return cells;
}

// Every position reached, in the order reached: breadth-first order, so the
// list is its own queue. Each remembers where it came from.
struct Node {
    Position position;
    std::uint32_t parent;
    std::uint8_t piece;
    std::uint8_t direction;
};

// An open-addressing set of the positions reached so far.
class PositionSet {
public:
    PositionSet() : slots_(std::size_t{1} << kInitialBits, kEmpty) {}

    // False if the position was there already.
    bool Insert(Position position) {
        if (2 * (count_ + 1) > slots_.size()) Grow();
        return Place(slots_, position);
    }

private:
    // No position has a nibble of 15 (places run from 0 to 5).
    static constexpr Position kEmpty = ~Position{0};
    static constexpr int kInitialBits = 14;

    std::size_t Index(Position position) const {
        // Multiplicative hashing: the product's top bits depend on every
        // piece's nibble, so they pick the slot.
        return static_cast<std::size_t>((position * 0x9E3779B97F4A7C15ull) >> (64 - bits_));
    }

    bool Place(std::vector<Position>& slots, Position position) {
        for (std::size_t at = Index(position);; at = (at + 1) & (slots.size() - 1)) {
            if (slots[at] == kEmpty) {
                slots[at] = position;
                ++count_;
                return true;
            }
            if (slots[at] == position) return false;
        }
    }

    void Grow() {
        std::vector<Position> old(slots_.size() * 2, kEmpty);
        old.swap(slots_);
        ++bits_;
        count_ = 0;
        for (Position position : old)
            if (position != kEmpty) Place(slots_, position);
    }

    std::vector<Position> slots_;
    int bits_ = kInitialBits;
    std::size_t count_ = 0;
};

std::vector<SolverMove> PathTo(const std::vector<Node>& nodes, std::uint32_t end) {
    std::vector<SolverMove> moves;
    for (std::uint32_t at = end; at != 0; at = nodes[at].parent)
        moves.push_back({nodes[at].piece, nodes[at].direction != 0 ? Direction::Forward : Direction::Backward});
    std::reverse(moves.begin(), moves.end());
    return moves;
}

}  // namespace

Solution Solve(const PieceStrings& pieces) {
    Layout layout;
    Position start = 0;
    for (int piece = 0; piece < kPieceCount; ++piece) {
        const Piece at = pieces.At(piece);
        if (!at.takesPart) continue;
        AddPiece(layout, piece, at.vertical, at.vertical ? at.column : at.row);
        start = WithPlace(start, piece, at.vertical ? at.row : at.column);
    }

    Solution solution;
    std::vector<Node> nodes{{start, 0, 0, 0}};
    nodes.reserve(1 << 13);
    PositionSet seen;
    seen.Insert(start);
    const auto reach = [&](Position next, std::uint32_t from, int piece, int direction) {
        if (seen.Insert(next))
            nodes.push_back({next, from, static_cast<std::uint8_t>(piece), static_cast<std::uint8_t>(direction)});
    };
    for (std::uint32_t at = 0; at < nodes.size(); ++at) {
        const Position position = nodes[at].position;
        ++solution.statesExplored;
        if (PlaceOf(position, kTargetPiece) == kExitColumn) {
            solution.solved = true;
            solution.moves = PathTo(nodes, at);
            solution.fewestMoves = static_cast<int>(solution.moves.size());
            return solution;
        }
        const std::uint64_t cells = Occupancy(layout, position);
        for (int n = 0; n < layout.count; ++n) {
            const int piece = layout.pieces[n];
            const int place = PlaceOf(position, piece);
            const Position oneStep = Position{1} << (4 * piece);
            if ((cells & layout.behindAt[piece][place]) == 0) reach(position - oneStep, at, piece, 0);
            if ((cells & layout.aheadAt[piece][place]) == 0) reach(position + oneStep, at, piece, 1);
        }
    }
    return solution;
}

}  // namespace slidora::engine
