// The level options dialog.
#pragma once

#include "engine/ModSlidora.h"
#include "platform/DialogChrome.h"
#include "platform/Random.h"

class QLabel;
class QPushButton;
class QScrollBar;

namespace slidora::ui {

// The level options dialog: the player picks a level and a game with two
// scroll bars, or both at random, and takes the choice with OK, which writes
// curLevel and curGame. OK is the only way out.
class frmOptions : public platform::FixedDialog {
public:
    frmOptions(engine::ModSlidora& mod, platform::Random& random);

    // A scroll value from 1 to count for a draw r in [0, 1).
    static int ValueFromDraw(double r, int count);

private:
    void Load();
    void hscrLevelVal_Change(int value);
    void hscrGameVal_Change(int value);
    void btnRandomGame_Click();
    void btnOK_Click();

    engine::ModSlidora& mod_;
    platform::Random& random_;
    QScrollBar* hscrLevelVal_ = nullptr;
    QScrollBar* hscrGameVal_ = nullptr;
    QLabel* lblLevelName_ = nullptr;
    QLabel* lblGameVal_ = nullptr;
};

}  // namespace slidora::ui
