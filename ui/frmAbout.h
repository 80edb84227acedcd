#pragma once

#include "platform/DialogChrome.h"

namespace slidora {

// The About box: the game's name between two icons, a credit line and OK.
class frmAbout : public platform::FixedDialog {
public:
    static constexpr int kHelpContextId = 240;

    frmAbout();

private:
    void Load();
};

}  // namespace slidora
