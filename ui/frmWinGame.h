// The win dialog: the greeting, the score against par and the four ways on.
#pragma once

#include "engine/ModSlidora.h"
#include "platform/DialogChrome.h"

#include <array>

class QLabel;
class QPushButton;

namespace slidora::ui {

// Records in winChoice which way on the player chose; the game acts on the
// choice once the dialog has closed.
class frmWinGame : public platform::FixedDialog {
public:
    explicit frmWinGame(engine::ModSlidora& mod);

private:
    void Load();
    void btnOption_Click(int index);

    engine::ModSlidora& mod_;
    QLabel* lblScore_ = nullptr;
    std::array<QPushButton*, 4> btnOption_{};
};

}  // namespace slidora::ui
