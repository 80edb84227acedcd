// The monkey: random events on the offscreen main window, every one checked.
//
//   slidora_monkey [--events N] [--seed S]
//
// The seed comes from --seed, else SLIDORA_MONKEY_SEED, else the clock, and
// is printed first so that a failing run can be replayed. The game's random
// numbers come from the same seed and a stopped clock, so Random Level in the
// options dialog replays too.

#include "Monkey.h"
#include "help/ContextIDs.h"
#include "platform/HelpBridge.h"
#include "platform/Random.h"
#include "platform/display/Fonts.h"
#include "platform/sound/Sound.h"
#include "ui/frmSlidora.h"

#include <QApplication>
#include <QTest>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>

namespace {

struct Settings {
    long events = 5000;
    std::uint64_t seed = 0;
};

std::uint64_t ClockSeed() {
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

Settings ReadSettings(int argc, char** argv) {
    Settings settings;
    const char* seedText = std::getenv("SLIDORA_MONKEY_SEED");
    settings.seed = seedText ? std::strtoull(seedText, nullptr, 10) : ClockSeed();
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--events") == 0) settings.events = std::strtol(argv[i + 1], nullptr, 10);
        if (std::strcmp(argv[i], "--seed") == 0) settings.seed = std::strtoull(argv[i + 1], nullptr, 10);
    }
    return settings;
}

// Help requests are counted, not sent to a viewer.
class CountingHelpTransport : public slidora::platform::HelpTransport {
public:
    void Deliver(const slidora::help::HelpRequest&) override { ++count; }
    std::size_t count = 0;
};

// QTest warns of every press or release that no widget takes, and the
// offscreen platform of size hints: both are expected here by the thousand.
void QuietHarmlessWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QLatin1String("Mouse event")) || message.contains(QLatin1String("propagateSizeHints"))) {
        return;
    }
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

void PrintTally(const slidora::monkey::Tally& tally, double seconds) {
    const long wins = std::accumulate(tally.wins.begin(), tally.wins.end(), 0L);
    std::printf("%ld events in %.2f s: %.0f events/s\n", tally.events, seconds, tally.events / seconds);
    std::printf("  moves accepted %ld, presses refused %ld, solver presses %ld, loads %ld, dialogs %ld\n",
                tally.accepted, tally.refused, tally.solverPresses, tally.loads, tally.dialogs);
    std::printf("  wins %ld (next %ld, replay %ld, choose %ld, close %ld)\n", wins, tally.wins[0], tally.wins[1],
                tally.wins[2], tally.wins[3]);
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    qInstallMessageHandler(QuietHarmlessWarnings);
    slidora::platform::InstallFontSubstitutions();
    const Settings settings = ReadSettings(argc, argv);
    std::printf("monkey seed %llu, %ld events\n", static_cast<unsigned long long>(settings.seed), settings.events);
    std::fflush(stdout);

    slidora::engine::ModSlidora mod;
    CountingHelpTransport helpTransport;
    slidora::platform::HelpBridge helpBridge{helpTransport};
    slidora::help::ContextIDs help{helpBridge};
    slidora::platform::SoundPlayer sound;
    slidora::platform::Random random{settings.seed, [] { return std::uint64_t{0}; }};
    slidora::ui::GameServices services{sound, help, helpBridge, random};
    slidora::ui::frmSlidora window(mod, services);
    window.show();
    if (!QTest::qWaitForWindowActive(&window)) {
        std::fprintf(stderr, "FAILED: the main window did not become active\n");
        return 1;
    }

    slidora::monkey::Monkey monkey(
        window, mod, [&helpTransport] { return helpTransport.count; }, settings.seed);
    const auto start = std::chrono::steady_clock::now();
    bool passed = monkey.Run(settings.events);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    PrintTally(monkey.tally(), elapsed.count());

    const auto& wins = monkey.tally().wins;
    if (passed && settings.events >= 2000 && std::accumulate(wins.begin(), wins.end(), 0L) == 0) {
        std::fprintf(stderr, "FAILED: no puzzle was solved, so the win went untried\n");
        passed = false;
    }
    window.close();
    return passed ? 0 : 1;
}
