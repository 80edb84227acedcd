// The heap the game holds after opening About and Level Options many times: figures to read, not a test.
//
//   dialog_memory_bench [OPENINGS...]     (default: 20 500)
//
// Each opening builds the dialog, shows it, lets it paint and closes it, as
// the game does. After each count the live heap (mallinfo2) is printed.

#include "engine/ModSlidora.h"
#include "platform/Random.h"
#include "ui/frmAbout.h"
#include "ui/frmOptions.h"

#include <QApplication>
#include <QTest>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

double LiveHeapMb() { return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0); }

void OpenAndClose(QDialog& dialog) {
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog)) std::fprintf(stderr, "a dialog was not shown\n");
    dialog.grab();  // paints every control, as the screen would
    dialog.done(QDialog::Accepted);
    QCoreApplication::processEvents();
}

void Measure(const char* name, const std::vector<int>& counts, const std::function<void()>& openOnce) {
    int opened = 0;
    std::printf("%-14s start %7.2f MB", name, LiveHeapMb());
    for (const int count : counts) {
        for (; opened < count; ++opened) openOnce();
        std::printf(", after %d: %7.2f MB", count, LiveHeapMb());
    }
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
    if (counts.empty()) counts = {20, 500};
    slidora::engine::ModSlidora mod;
    slidora::platform::Random random;
    Measure("About", counts, [] {
        slidora::ui::frmAbout dialog;
        OpenAndClose(dialog);
    });
    Measure("Level Options", counts, [&] {
        slidora::ui::frmOptions dialog(mod, random);
        OpenAndClose(dialog);
    });
    return 0;
}
