// The main window: the board, the sixteen piece pictures, the labels and the menus.
#pragma once

#include "engine/BoardWindow.h"
#include "engine/Game.h"
#include "engine/ModSlidora.h"
#include "ui/GameServices.h"
#include "ui/PieceImage.h"

#include <QCursor>
#include <QMainWindow>

#include <array>
#include <optional>

class QAction;
class QLabel;

namespace slidora::platform {
class WindowCentring;
}

namespace slidora::ui {

// It is the game's window, and does no more than show the board and the
// program-wide state and pass the player's presses on.
class frmSlidora : public QMainWindow, public engine::BoardWindow {
public:
    frmSlidora(engine::ModSlidora& mod, GameServices& services);
    ~frmSlidora() override;

    const engine::Board& board() const { return game_.board(); }
    PieceImage& imgPiece(int index) const { return *imgPiece_[static_cast<std::size_t>(index)]; }

    // BoardWindow
    void ShowPieces(const engine::Board& board) override;
    void ShowMoves() override;
    void ShowLevel() override;
    void EnableLevelMenus(bool previous, bool next) override;
    void PlayWave(const std::vector<std::uint8_t>& wave) override;
    void ShowWinDialog() override;
    void ShowOptionsDialog() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Load();
    void BuildBoard(QWidget& client);
    void BuildLabels(QWidget& client);
    void BuildMenus();
    void fileNew_Click();
    void fileExit_Click();
    void levelsPrev_Click();
    void levelsRestart_Click();
    void levelsNext_Click();
    void helpHowTo_Click();
    void helpAbout_Click();
    void PiecePointer(int piece);
    void BoardPointer();
    void SetPointer(int pointerId);
    void ShowPicture(int piece, bool vertical);
    void NamePieces(const engine::Board& board);

    static constexpr int kDefaultPointer = 0;

    engine::ModSlidora& mod_;
    GameServices& services_;
    engine::Game game_;
    std::array<PieceImage*, engine::kPieceCount> imgPiece_{};
    // The bitmap each picture holds, and at which pixel ratio: loaded again
    // only when either changes.
    std::array<std::pair<int, qreal>, engine::kPieceCount> pictureShown_{};
    QLabel* lblLevel_ = nullptr;
    QLabel* lblMoves_ = nullptr;
    QAction* levelsPrev_ = nullptr;
    QAction* levelsNext_ = nullptr;
    std::optional<QCursor> horizontalPointer_;
    std::optional<QCursor> verticalPointer_;
    int pointerId_ = kDefaultPointer;
    platform::WindowCentring* centring_ = nullptr;
    bool centred_ = false;
    bool unloaded_ = false;
};

}  // namespace slidora::ui
