// The forty puzzles as the string table carries them, read through the
// addressing rule, and checked against the rules of play by the solver.

#include "FakeWindow.h"
#include "StringTable.h"
#include "engine/Solver.h"

#include <gtest/gtest.h>

#include <set>

namespace slidora::engine {
namespace {

using testing::GameStrings;

// The least number of moves to bring each puzzle's target to column 4, as
// the puzzle authors give it, puzzle 1 first.
constexpr std::array<int, kPuzzleCount> kFewestMoves{
    14, 16, 17, 18, 18, 18, 22, 22,  // Beginner
    21, 32, 32, 32, 33, 34, 33, 41,  // Novice
    44, 46, 47, 49, 49, 49, 51, 52,  // Intermediate
    50, 54, 55, 56, 57, 60, 62, 63,  // Advanced
    65, 69, 71, 77, 77, 81, 82, 75,  // Expert
};

TEST(StringTable, ServesEveryEntryAndRefusesUnknownIds) {
    EXPECT_EQ(resources::FindString(501).value(),
              "14161718181822222232323233343743444647494949515254545556576062646569727777818283");
    EXPECT_EQ(resources::FindString(601).value(), "1011101110101110");
    EXPECT_EQ(resources::FindString(940).value(), "2000035401440300");
    for (int base : {600, 700, 800, 900}) {
        for (int n = 1; n <= kPuzzleCount; ++n) EXPECT_TRUE(resources::FindString(base + n)) << base + n;
        EXPECT_FALSE(resources::FindString(base)) << base;
        EXPECT_FALSE(resources::FindString(base + 41)) << base + 41;
    }
    for (int id : {0, -1, 500, 502, 1000, 65535}) EXPECT_FALSE(resources::FindString(id)) << id;
}

struct AddressCase {
    int level;
    int game;
    int puzzle;
    const char* par;
};

TEST(Catalogue, AddressingRuleReadsTheEntriesOfThePuzzle) {
    const AddressCase cases[] = {{0, 0, 1, "14"}, {1, 0, 9, "22"}, {4, 7, 40, "83"}, {2, 4, 21, "49"}};
    for (const auto& c : cases) {
        std::set<int> asked;
        const StringSource recording = [&](int id) {
            asked.insert(id);
            return GameStrings()(id);
        };
        const PuzzleEntries entries = ReadPuzzle(recording, c.level, c.game);
        EXPECT_EQ(asked, (std::set<int>{501, 600 + c.puzzle, 700 + c.puzzle, 800 + c.puzzle, 900 + c.puzzle}));
        EXPECT_EQ(entries.par, c.par);
        EXPECT_EQ(entries.pieces.pieceCol(), *GameStrings()(800 + c.puzzle));
    }
}

// Invariants 1 to 6 of every puzzle, checked from the raw strings.
void ExpectWellFormed(const PuzzleEntries& p, int puzzle) {
    SCOPED_TRACE("puzzle " + std::to_string(puzzle));
    for (const std::string* digits :
         {&p.pieces.pieceOn(), &p.pieces.pieceOrient(), &p.pieces.pieceCol(), &p.pieces.pieceRow()}) {
        ASSERT_EQ(digits->size(), 16u);
        for (char c : *digits) ASSERT_TRUE(c >= '0' && c <= '9');
    }
    int taking = 0;
    std::array<std::array<int, kBoardSize>, kBoardSize> cover{};
    for (int i = 0; i < kPieceCount; ++i) {
        const char on = p.pieces.pieceOn()[i], o = p.pieces.pieceOrient()[i], c = p.pieces.pieceCol()[i],
                   r = p.pieces.pieceRow()[i];
        ASSERT_TRUE(on == '0' || on == '1');
        if (on == '0') {
            EXPECT_EQ(std::string({o, c, r}), "000") << "absent piece " << i;
            continue;
        }
        ++taking;
        ASSERT_TRUE(o == '0' || o == '1');
        ASSERT_TRUE(c <= '5' && r <= '5');
        for (int k = 0; k < PieceLength(i); ++k) {
            const int col = (c - '0') + (o == '0' ? k : 0);
            const int row = (r - '0') + (o == '1' ? k : 0);
            ASSERT_TRUE(col < kBoardSize && row < kBoardSize) << "piece " << i << " leaves the board";
            EXPECT_EQ(++cover[col][row], 1) << "overlap at " << col << "," << row;
        }
    }
    EXPECT_EQ(p.pieces.pieceOn()[0], '1');
    EXPECT_TRUE(taking >= 6 && taking <= 14) << taking;
    EXPECT_EQ(p.pieces.pieceOrient()[0], '0');
    EXPECT_EQ(p.pieces.pieceRow()[0], '2');
    EXPECT_LE(p.pieces.pieceCol()[0], '3');
}

TEST(Catalogue, EveryPuzzleIsWellFormedAndSolvableInItsFewestMoves) {
    ASSERT_EQ(resources::FindString(501)->size(), 80u);
    int previousPar = 0;
    int atPar = 0;
    for (int n = 1; n <= kPuzzleCount; ++n) {
        const PuzzleEntries p = ReadPuzzle(GameStrings(), (n - 1) / 8, (n - 1) % 8);
        ExpectWellFormed(p, n);
        const int par = std::stoi(p.par);
        EXPECT_GE(par, previousPar) << "par decreases at puzzle " << n;
        previousPar = par;
        const Solution solution = Solve(p.pieces);
        ASSERT_TRUE(solution.solved) << "puzzle " << n;
        EXPECT_EQ(solution.fewestMoves, kFewestMoves[n - 1]) << "puzzle " << n;
        EXPECT_EQ(static_cast<int>(solution.moves.size()), solution.fewestMoves);
        EXPECT_LE(solution.fewestMoves, par) << "puzzle " << n;
        atPar += solution.fewestMoves == par;
    }
    EXPECT_EQ(resources::FindString(501)->substr(0, 2), "14");
    EXPECT_EQ(previousPar, 83);
    EXPECT_EQ(atPar, 33);
}

TEST(Solver, ReportsAnUnsolvableLayout) {
    // A horizontal piece in the target's own row at columns 4 and 5 can never
    // leave that row, so the target never reaches column 4.
    const Solution solution =
        Solve(PieceStrings("1100000000000000", "0000000000000000", "0400000000000000", "2200000000000000"));
    EXPECT_FALSE(solution.solved);
    // Every pair of places with the target left of the other piece: 3 + 2 + 1.
    EXPECT_EQ(solution.statesExplored, 6u);
}

}  // namespace
}  // namespace slidora::engine
