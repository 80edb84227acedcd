// A main window without a window: records what the game asks of it, and
// answers the two modal dialogs with scripted choices.
#pragma once

#include "StringTable.h"
#include "engine/Game.h"
#include "engine/Navigation.h"

#include <functional>
#include <string>
#include <vector>

namespace slidora::engine::testing {

// A piece picture as last shown. A hidden picture keeps what it showed before.
struct PieceView {
    bool visible = false;
    Piece piece;
    bool slidOut = false;
};

class FakeWindow : public BoardWindow {
public:
    explicit FakeWindow(ModSlidora& mod) : mod_(mod) {}

    void ShowPieces(const Board& board) override {
        for (int index = 0; index < kPieceCount; ++index) {
            PieceView& view = pieces[index];
            const Piece piece = board.piece(index);
            view.visible = piece.takesPart;
            if (!piece.takesPart) continue;
            view.piece = piece;
            view.slidOut = board.gameOver() && index == kTargetPiece;
        }
        Log("ShowPieces");
    }
    void ShowMoves() override {
        movesLabel = MovesText(mod_);
        Log("ShowMoves");
    }
    void ShowLevel() override {
        levelLabel = LevelText(mod_);
        Log("ShowLevel");
    }
    void EnableLevelMenus(bool previous, bool next) override {
        prevEnabled = previous;
        nextEnabled = next;
        Log("EnableLevelMenus");
    }
    void PlayWave(const std::vector<std::uint8_t>& wave) override {
        Log(&wave == &mod_.winWave ? "PlayWave win" : &wave == &mod_.moveWave ? "PlayWave move" : "PlayWave ?");
    }
    void ShowWinDialog() override {
        Log("ShowWinDialog");
        mod_.winChoice = nextWinChoice;
    }
    void ShowOptionsDialog() override {
        Log("ShowOptionsDialog");
        if (onOptionsDialog) onOptionsDialog(mod_);
    }

    int Count(const std::string& entry) const {
        int count = 0;
        for (const auto& logged : log) count += logged == entry;
        return count;
    }

    std::array<PieceView, kPieceCount> pieces{};
    std::string levelLabel;
    std::string movesLabel;
    bool prevEnabled = true;  // every item is enabled until the first load
    bool nextEnabled = true;
    WinChoice nextWinChoice = WinChoice::Close;
    std::function<void(ModSlidora&)> onOptionsDialog;
    std::vector<std::string> log;

private:
    void Log(std::string entry) { log.push_back(std::move(entry)); }
    ModSlidora& mod_;
};

inline StringSource GameStrings() { return resources::LoadString; }

// The program-wide state, the fake window and the game as the main window's
// start-up leaves them: navigation set up and the sounds loaded, no puzzle yet.
struct Session {
    Session() {
        InitNavigation(mod);
        mod.winWave = {1, 2, 3};
        mod.moveWave = {4, 5, 6};
    }
    const Board& board() const { return game.board(); }
    const PieceStrings& pieces() const { return game.board().pieces(); }

    ModSlidora mod;
    FakeWindow window{mod};
    Game game{mod, window, GameStrings()};
};

}  // namespace slidora::engine::testing
