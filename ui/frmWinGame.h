#pragma once

#include "engine/ModSlidora.h"
#include "platform/DialogChrome.h"

#include <array>
#include <string_view>

class QLabel;
class QPushButton;

namespace slidora {

// The win dialog: congratulates the player, shows the score against par and
// records in winChoice which way on was chosen (0 next puzzle, 1 replay,
// 2 choose a puzzle, 3 close). The caller acts on the choice afterwards.
class frmWinGame : public platform::FixedDialog {
public:
    static constexpr int kHelpContextId = 250;

    explicit frmWinGame(ModSlidora& mod);

    // floor(1000 x par / moves): 1000 for a solution in par moves.
    static long long Score(int par, int moves);
    // The par as the catalogue writes it, "14"; anything else counts as 0.
    static int ParFromText(std::string_view parMoves);

private:
    void Load();
    void btnOption_Click(int index);

    ModSlidora& mod_;
    QLabel* lblScore_ = nullptr;
    std::array<QPushButton*, 4> btnOption_{};
};

}  // namespace slidora
