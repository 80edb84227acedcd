// Reading one puzzle's entries out of the string table.
#include "engine/Catalogue.h"

namespace slidora::engine {

namespace {

std::string EntryOrEmpty(const StringSource& strings, int id) { return strings(id).value_or(std::string()); }

}  // namespace

PuzzleEntries ReadPuzzle(const StringSource& strings, int level, int game) {
    const int n = PuzzleNumber(level, game);
    PuzzleEntries entries;
    entries.pieces =
        PieceStrings(EntryOrEmpty(strings, kPieceOnBaseId + n), EntryOrEmpty(strings, kOrientationBaseId + n),
                     EntryOrEmpty(strings, kColumnBaseId + n), EntryOrEmpty(strings, kRowBaseId + n));
    // Par: the two characters from position 2 * (n - 1) + 1, counting from 1.
    const std::string parString = EntryOrEmpty(strings, kParStringId);
    const std::size_t parStart = 2 * static_cast<std::size_t>(n - 1);
    entries.par = parStart < parString.size() ? parString.substr(parStart, 2) : std::string();
    return entries;
}

}  // namespace slidora::engine
