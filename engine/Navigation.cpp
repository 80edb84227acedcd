// Stepping through the puzzles, the labels' texts and the score.
#include "engine/Navigation.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace slidora::engine {

void InitNavigation(ModSlidora& mod) {
    std::copy(kLevelNames.begin(), kLevelNames.end(), mod.levelNames.begin());
    mod.curLevel = 0;
    mod.curGame = 0;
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

bool IsFirstPuzzle(const ModSlidora& mod) { return mod.curLevel == 0 && mod.curGame == 0; }

bool IsLastPuzzle(const ModSlidora& mod) {
    return mod.curLevel == kLevelCount - 1 && mod.curGame == kGamesPerLevel - 1;
}

int ParFromText(std::string_view parMoves) {
    int par = 0;
    const auto [end, error] = std::from_chars(parMoves.data(), parMoves.data() + parMoves.size(), par);
    if (error != std::errc{} || end == parMoves.data() || par < 0) return 0;
    return par;
}

long long Score(int par, int moves) {
    const long long counted = std::max(moves, 1);
    return 1000LL * std::max(par, 0) / counted;
}

std::string LevelText(const ModSlidora& mod) {
    return mod.levelNames[static_cast<std::size_t>(mod.curLevel)] + " - " + std::to_string(mod.curGame + 1);
}

std::string MovesText(const ModSlidora& mod) {
    char text[32];
    std::snprintf(text, sizeof text, "%03d/%03d", mod.moveCount, ParFromText(mod.parMoves));
    return text;
}

}  // namespace slidora::engine
