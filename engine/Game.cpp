// From a press or a menu command to a move, a sound, the labels and a dialog.
#include "engine/Game.h"

#include "engine/Navigation.h"

#include <utility>

namespace slidora::engine {

Game::Game(ModSlidora& mod, BoardWindow& window, StringSource strings)
    : mod_(mod), window_(window), strings_(std::move(strings)) {}

void Game::LoadPuzzle() {
    PuzzleEntries entries = ReadPuzzle(strings_, mod_.curLevel, mod_.curGame);
    mod_.moveCount = 0;
    mod_.parMoves = std::move(entries.par);
    board_.Load(std::move(entries.pieces));
    window_.ShowPieces(board_);
    window_.ShowMoves();
    window_.ShowLevel();
    EnableLevelMenus();
}

MoveOutcome Game::PieceMouseDown(int piece, MouseButton button) {
    switch (button) {
        case MouseButton::Left: return MovePiece(piece, Direction::Backward);
        case MouseButton::Right: return MovePiece(piece, Direction::Forward);
        case MouseButton::Other: break;
    }
    return MoveOutcome::Refused;
}

MoveOutcome Game::MovePiece(int piece, Direction direction) {
    const MoveOutcome outcome = board_.MovePiece(piece, direction);
    switch (outcome) {
        case MoveOutcome::Refused: break;
        case MoveOutcome::Moved:
            mod_.moveCount += 1;
            window_.ShowPieces(board_);
            window_.PlayWave(mod_.moveWave);
            window_.ShowMoves();
            break;
        case MoveOutcome::Won: Win(); break;
    }
    return outcome;
}

void Game::Win() {
    window_.ShowPieces(board_);
    window_.PlayWave(mod_.winWave);
    window_.ShowWinDialog();
    ActOnWinChoice();
}

void Game::ActOnWinChoice() {
    switch (mod_.winChoice) {
        case WinChoice::NextLevel:
            NextPuzzle(mod_);
            LoadPuzzle();
            break;
        case WinChoice::Replay: LoadPuzzle(); break;
        case WinChoice::ChooseLevel:
            window_.ShowOptionsDialog();
            LoadPuzzle();
            break;
        case WinChoice::Close: break;  // the solved board stays frozen
    }
}

void Game::EnableLevelMenus() { window_.EnableLevelMenus(!IsFirstPuzzle(mod_), !IsLastPuzzle(mod_)); }

void Game::LevelsPrev() {
    PrevPuzzle(mod_);
    LoadPuzzle();
}

void Game::LevelsRestart() { LoadPuzzle(); }

void Game::LevelsNext() {
    NextPuzzle(mod_);
    LoadPuzzle();
}

void Game::FileNew() {
    window_.ShowOptionsDialog();
    LoadPuzzle();
}

}  // namespace slidora::engine
