// Opening the dialogs again and again: each opening finds what the first one drew and holds no more memory.
#include "engine/ModSlidora.h"
#include "platform/Random.h"
#include "ui/frmAbout.h"
#include "ui/frmOptions.h"
#include "ui/frmWinGame.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QApplication>
#include <QGroupBox>
#include <QTest>

#include <gtest/gtest.h>

#include <malloc.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace slidora::ui {
namespace {

using OpenDialog = std::function<std::unique_ptr<QDialog>()>;

struct Opening {
    std::map<std::string, qint64> paletteKeys;  // of each control the style draws from its cache
    qsizetype widgets = 0;                      // every widget of the application while it is open
};

// Opens, paints and closes one dialog, as the game does.
Opening OpenOnce(const OpenDialog& open) {
    Opening opening;
    {
        const std::unique_ptr<QDialog> dialog = open();
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        dialog->grab();
        for (const QWidget* control : dialog->findChildren<QWidget*>()) {
            if (qobject_cast<const QAbstractButton*>(control) || qobject_cast<const QAbstractSlider*>(control) ||
                qobject_cast<const QGroupBox*>(control))
                opening.paletteKeys[control->objectName().toStdString()] = control->palette().cacheKey();
        }
        opening.widgets = QApplication::allWidgets().size();
        dialog->done(QDialog::Accepted);
    }
    QCoreApplication::processEvents();
    return opening;
}

std::size_t LiveHeap() { return mallinfo2().uordblks; }

class DialogSoak : public testing::TestWithParam<const char*> {
protected:
    OpenDialog Opener() {
        const std::string name = GetParam();
        if (name == "About") return [] { return std::make_unique<frmAbout>(); };
        if (name == "Level Options") return [this] { return std::make_unique<frmOptions>(mod_, random_); };
        return [this] { return std::make_unique<frmWinGame>(mod_); };
    }

    engine::ModSlidora mod_;
    platform::Random random_;
};

// The style keeps its pictures of buttons, scroll bars and frames by the
// palette they were drawn with: a control with a new palette at each
// opening has them drawn and kept anew, until the picture cache is full.
TEST_P(DialogSoak, EachOpeningDrawsWithThePalettesOfTheFirst) {
    const OpenDialog open = Opener();
    const Opening first = OpenOnce(open);
    ASSERT_FALSE(first.paletteKeys.empty());
    for (int again = 0; again < 3; ++again) {
        const Opening later = OpenOnce(open);
        EXPECT_EQ(later.paletteKeys, first.paletteKeys);
        EXPECT_EQ(later.widgets, first.widgets);
    }
}

// What the application holds after many openings, measured from the heap:
// the cost of each opening stays where a few settling allocations put it,
// far from the tens of kilobytes a cached picture per control costs.
TEST_P(DialogSoak, ManyOpeningsHoldNoMoreHeapThanAFew) {
    if (LiveHeap() == 0) GTEST_SKIP() << "no heap figures under this allocator";
    const OpenDialog open = Opener();
    for (int warm = 0; warm < 20; ++warm) OpenOnce(open);
    const std::size_t before = LiveHeap();
    constexpr int kOpenings = 200;
    for (int opening = 0; opening < kOpenings; ++opening) OpenOnce(open);
    const std::size_t after = LiveHeap();
    const std::size_t grown = after > before ? after - before : 0;
    EXPECT_LT(grown, std::size_t{kOpenings} * 1024) << "bytes over " << kOpenings << " openings";
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogSoak, testing::Values("About", "Level Options", "You Win"),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::erase(name, ' ');
                             return name;
                         });

}  // namespace
}  // namespace slidora::ui
