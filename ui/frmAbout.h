// The About box.
#pragma once

#include "platform/DialogChrome.h"

namespace slidora::ui {

// The About box: the game's name between two icons, a credit line and OK.
class frmAbout : public platform::FixedDialog {
public:
    frmAbout();

private:
    void Load();
};

}  // namespace slidora::ui
