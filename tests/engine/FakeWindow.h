#pragma once

// A main window without a window: records what the engine asks of it, and
// answers the two modal dialogs with scripted choices.

#include "StringTable.h"
#include "engine/Board.h"

#include <functional>
#include <string>
#include <vector>

namespace slidora::testing {

struct PieceView {
    bool visible = false;
    int bitmap = 0;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

class FakeWindow : public BoardWindow {
public:
    explicit FakeWindow(ModSlidora& mod) : mod_(mod) {}

    void SetPieceVisible(int piece, bool visible) override {
        pieces[piece].visible = visible;
        Log("visible " + std::to_string(piece));
    }
    void SetPieceBitmap(int piece, int bitmapId) override {
        pieces[piece].bitmap = bitmapId;
        Log("bitmap " + std::to_string(piece));
    }
    int PieceLeft(int piece) const override { return pieces[piece].left; }
    int PieceTop(int piece) const override { return pieces[piece].top; }
    void SetPieceLeft(int piece, int twips) override {
        pieces[piece].left = twips;
        Log("left " + std::to_string(piece));
    }
    void SetPieceTop(int piece, int twips) override {
        pieces[piece].top = twips;
        Log("top " + std::to_string(piece));
    }
    void SetPieceWidth(int piece, int twips) override {
        pieces[piece].width = twips;
        Log("width " + std::to_string(piece));
    }
    void SetPieceHeight(int piece, int twips) override {
        pieces[piece].height = twips;
        Log("height " + std::to_string(piece));
    }
    void ShowMoves() override {
        movesLabel = MovesText(mod_);
        Log("ShowMoves");
    }
    void ShowLevel() override {
        levelLabel = LevelText(mod_);
        Log("ShowLevel");
    }
    void SetPrevLevelEnabled(bool enabled) override {
        prevEnabled = enabled;
        Log("prev");
    }
    void SetNextLevelEnabled(bool enabled) override {
        nextEnabled = enabled;
        Log("next");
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
    int nextWinChoice = 3;
    std::function<void(ModSlidora&)> onOptionsDialog;
    std::vector<std::string> log;

private:
    void Log(std::string entry) { log.push_back(std::move(entry)); }
    ModSlidora& mod_;
};

inline StringSource GameStrings() {
    return [](int id) -> std::optional<std::string> {
        const auto text = resources::FindString(id);
        return text ? std::optional<std::string>(std::string(*text)) : std::nullopt;
    };
}

// The program-wide state, the fake window and the board as the application
// sets them up at start-up.
struct Game {
    Game() {
        InitNavigation(mod);
        mod.winWave = {1, 2, 3};
        mod.moveWave = {4, 5, 6};
    }
    ModSlidora mod;
    FakeWindow window{mod};
    Board board{mod, window, GameStrings()};
};

}  // namespace slidora::testing
