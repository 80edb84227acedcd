// Each window against the design's own table of places, sizes, texts, fonts and colours: a wrong number in the code
// fails here.
#include "MainWindowFixture.h"
#include "design/DesignCheck.h"
#include "design/frmAbout.h"
#include "design/frmOptions.h"
#include "design/frmSlidora.h"
#include "design/frmWinGame.h"
#include "ui/frmAbout.h"
#include "ui/frmOptions.h"
#include "ui/frmWinGame.h"

#include <functional>
#include <memory>

namespace slidora::ui {
namespace {

using namespace testing::design;
using testing::MainWindowTest;

struct DialogCase {
    const char* name;
    std::function<std::unique_ptr<QDialog>(engine::ModSlidora&, platform::Random&)> make;
    const Window& design;
};

TEST(Design, EachDialogStandsAsItsDesignSays) {
    const DialogCase cases[] = {
        {"Level options", [](auto& mod, auto& random) { return std::make_unique<frmOptions>(mod, random); },
         kOptionsDialog},
        {"Win", [](auto& mod, auto&) { return std::make_unique<frmWinGame>(mod); }, kWinDialog},
        {"About", [](auto&, auto&) { return std::make_unique<frmAbout>(); }, kAboutDialog},
    };
    for (const DialogCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::ModSlidora mod;
        for (int i = 0; i < engine::kLevelCount; ++i) mod.levelNames[i] = engine::kLevelNames[i];
        mod.parMoves = "14";
        mod.moveCount = 15;
        platform::Random random{1};
        const std::unique_ptr<QDialog> dialog = c.make(mod, random);
        ExpectDesign(*dialog, *dialog, c.design);
    }
}

TEST_F(MainWindowTest, StandsAsItsDesignSays) { ExpectDesign(*window, *window->centralWidget(), kMainWindow); }

}  // namespace
}  // namespace slidora::ui
