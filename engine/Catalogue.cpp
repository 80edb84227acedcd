#include "engine/Catalogue.h"

namespace slidora {

namespace {

std::string EntryOrEmpty(const StringSource& strings, int id) { return strings(id).value_or(std::string()); }

}  // namespace

PuzzleEntries ReadPuzzle(const StringSource& strings, int level, int game) {
    const int n = PuzzleNumber(level, game);
    PuzzleEntries entries;
    entries.pieceOn = EntryOrEmpty(strings, kPieceOnBaseId + n);
    entries.pieceOrient = EntryOrEmpty(strings, kOrientationBaseId + n);
    entries.pieceCol = EntryOrEmpty(strings, kColumnBaseId + n);
    entries.pieceRow = EntryOrEmpty(strings, kRowBaseId + n);
    // Par: the two characters from position 2 * (n - 1) + 1, counting from 1.
    const std::string parString = EntryOrEmpty(strings, kParStringId);
    const std::size_t parStart = 2 * static_cast<std::size_t>(n - 1);
    entries.par = parStart < parString.size() ? parString.substr(parStart, 2) : std::string();
    return entries;
}

}  // namespace slidora
