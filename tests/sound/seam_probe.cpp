// Plays the game's real main window, with the real sound player, the way a
// player would, for the sound seam tests: the sink is recorded and judged by
// seam_test.sh. Help requests go nowhere.
//
//   seam_probe scene [--wait MS]
//     scene        Beginner 1 from Restart Level: an accepted move; 1.2 s
//                  later a refused press; 1.2 s later a move and, 0.1 s
//                  after it, another; 1.2 s later the puzzle solved with
//                  quick moves; 1.2 s later the winning click, the win
//                  dialog closed after 2.5 s
//   seam_probe moves N INTERVAL_MS [--wait MS]
//                  N accepted moves INTERVAL_MS apart (the target right and
//                  back), then ends the way the game does
//     --wait MS    wait up to MS for the sound output before playing
//                  (default 0: play at once, sound or not)
//
// Prints one "key: value..." a line, times in ms of the wall clock:
//   output: STATE            where the sound output stood before the first move
//   event: NAME WALL_MS      a press and when it was made
//   press-max-us: N          the longest press, on the UI thread
//   stall-max-ms: N          the longest the event loop went without turning
//   underflows: N            sounds that ran dry at the sink
//   exiting: WALL_MS
#include "engine/ModSlidora.h"
#include "engine/Solver.h"
#include "help/ContextIDs.h"
#include "platform/HelpBridge.h"
#include "platform/Random.h"
#include "platform/sound/Sound.h"
#include "ui/frmSlidora.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

using namespace slidora;

class NoHelpViewer : public platform::HelpTransport {
public:
    void Deliver(const help::HelpRequest& /*request*/) override {}
};

long long WallMs() { return QDateTime::currentMSecsSinceEpoch(); }

const char* OutputName(platform::SoundPlayer::Output output) {
    switch (output) {
        case platform::SoundPlayer::Output::NotLookedFor: return "not-looked-for";
        case platform::SoundPlayer::Output::LookingFor: return "looking";
        case platform::SoundPlayer::Output::Ready: return "ready";
        case platform::SoundPlayer::Output::Unavailable: return "unavailable";
        case platform::SoundPlayer::Output::NoModule: return "no-module";
    }
    return "?";
}

// Notes the longest time the event loop went without turning: a UI thread
// held up by the sound would show here.
class StallWatch : public QObject {
public:
    StallWatch() {
        clock_.start();
        timer_.callOnTimeout([this] { longest_ = std::max(longest_, clock_.restart()); });
        timer_.start(10);
    }
    qint64 longest() const { return longest_; }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 longest_ = 0;
};

struct Press {
    int piece;
    Qt::MouseButton button;
};

class Player {
public:
    explicit Player(ui::frmSlidora& window) : window_(window) {}

    void Restart() { window_.findChild<QAction*>(QStringLiteral("levelsRestart"))->trigger(); }

    // Presses and notes it; true when the piece moved or the puzzle was won.
    bool Do(const char* name, Press press) {
        const engine::PieceStrings before = window_.board().pieces();
        const long long at = WallMs();
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(&window_.imgPiece(press.piece), press.button, Qt::NoModifier, QPoint(5, 5));
        longestPress_ = std::max(longestPress_, clock.nsecsElapsed() / 1000);
        std::printf("event: %s %lld\n", name, at);
        return window_.board().pieces() != before || window_.board().gameOver();
    }

    // A press the rules refuse: a piece against the edge or another piece.
    std::optional<Press> Refused() const {
        using namespace engine;
        const Board& board = window_.board();
        const Grid& grid = board.boardGrid();
        for (int piece = 1; piece < kPieceCount; ++piece) {
            const Piece at = board.piece(piece);
            if (!at.takesPart) continue;
            const bool vertical = at.vertical;
            const int col = at.column, row = at.row;
            const int along = vertical ? row : col, length = PieceLength(piece);
            auto taken = [&](int at) {
                if (at < 0 || at >= kBoardSize) return true;
                return vertical ? grid[static_cast<std::size_t>(col)][static_cast<std::size_t>(at)] != 0
                                : grid[static_cast<std::size_t>(at)][static_cast<std::size_t>(row)] != 0;
            };
            if (taken(along - 1)) return Press{piece, Qt::LeftButton};
            if (taken(along + length)) return Press{piece, Qt::RightButton};
        }
        return std::nullopt;
    }

    // The solver's moves up to the winning click, `gapMs` apart.
    bool SolveToTheOpening(int gapMs) {
        using namespace engine;
        const Board& board = window_.board();
        const Solution solution = Solve(board.pieces());
        if (!solution.solved) return false;
        for (const SolverMove& move : solution.moves) {
            Do("solve", {move.piece, move.direction == Direction::Backward ? Qt::LeftButton : Qt::RightButton});
            QTest::qWait(gapMs);
        }
        return board.piece(kTargetPiece).column == kExitColumn;
    }

    qint64 longestPress() const { return longestPress_; }

private:
    ui::frmSlidora& window_;
    qint64 longestPress_ = 0;
};

// Closes the win dialog `afterMs` after it opens, with its Close button.
void CloseWinDialogAfter(int afterMs) {
    QTimer::singleShot(20, [afterMs] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (dialog == nullptr) {
            CloseWinDialogAfter(afterMs);
            return;
        }
        QTimer::singleShot(afterMs, dialog, [dialog] { dialog->findChild<QPushButton*>("btnOption3")->click(); });
    });
}

int Scene(Player& player) {
    player.Restart();
    QTest::qWait(300);
    if (!player.Do("move", {0, Qt::RightButton})) return 3;
    QTest::qWait(1200);
    const std::optional<Press> refused = player.Refused();
    if (!refused || player.Do("refused", *refused)) return 3;
    QTest::qWait(1200);
    if (!player.Do("move", {0, Qt::LeftButton})) return 3;
    QTest::qWait(100);
    if (!player.Do("cutting-move", {0, Qt::RightButton})) return 3;
    QTest::qWait(1200);
    player.Restart();
    if (!player.SolveToTheOpening(20)) return 3;
    QTest::qWait(1200);
    CloseWinDialogAfter(2500);
    if (!player.Do("win", {0, Qt::RightButton})) return 3;
    QTest::qWait(500);
    return 0;
}

int Moves(Player& player, int count, int intervalMs) {
    player.Restart();
    QTest::qWait(300);
    for (int n = 0; n < count; ++n) {
        if (!player.Do("move", {0, n % 2 == 0 ? Qt::RightButton : Qt::LeftButton})) return 3;
        QTest::qWait(intervalMs);
    }
    return 0;
}

int Run(QApplication& app) {
    QStringList args = app.arguments();
    int waitMs = 0;
    if (const qsizetype at = args.indexOf("--wait"); at > 0 && at + 1 < args.size()) {
        waitMs = args[at + 1].toInt();
        args.remove(at, 2);
    }
    const QString scene = args.value(1);
    if (scene != "scene" && !(scene == "moves" && args.size() == 4)) return 2;

    engine::ModSlidora mod;
    platform::SoundPlayer sound;
    NoHelpViewer viewer;
    platform::HelpBridge helpBridge(viewer);
    help::ContextIDs help(helpBridge);
    platform::Random random(7);
    ui::GameServices services{sound, help, helpBridge, random};
    ui::frmSlidora window(mod, services);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) return 4;
    (void)QTest::qWaitFor([&] { return sound.output() == platform::SoundPlayer::Output::Ready; }, waitMs);
    std::printf("output: %s\n", OutputName(sound.output()));

    StallWatch stalls;
    Player player(window);
    const int result = scene == "scene" ? Scene(player) : Moves(player, args[2].toInt(), args[3].toInt());
    std::printf("press-max-us: %lld\n", player.longestPress());
    std::printf("stall-max-ms: %lld\n", stalls.longest());
    std::printf("underflows: %llu\n", static_cast<unsigned long long>(sound.underflows()));
    std::printf("exiting: %lld\n", WallMs());
    window.close();
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    int result = 0;
    {
        QApplication app(argc, argv);
        result = Run(app);
    }
    // As the game does: a search may still wait on a hung server.
    std::fflush(nullptr);
    std::_Exit(result);
}
