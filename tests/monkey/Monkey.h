// Drives the main window with random presses, shortcuts, menu items and dialog answers.
#pragma once

// After every event it checks the window against the monkey's own account of what that event must have done.

#include "BoardChecks.h"
#include "DialogAnswerer.h"
#include "engine/Catalogue.h"
#include "engine/ModSlidora.h"
#include "engine/Solver.h"

#include <QPoint>
#include <QString>

#include <optional>

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <random>
#include <string>
#include <vector>

class QAction;
class QLabel;

namespace slidora::ui {
class frmSlidora;
}

namespace slidora::monkey {

enum class Kind { PiecePress, BoardPress, SolverPress, Restart, Prev, Next, NewGame, About, HelpKey, Idle };

struct Event {
    Kind kind = Kind::Idle;
    int piece = -1;  // the piece pressed, -1 for none
    Qt::MouseButton button = Qt::NoButton;
    QPoint at;           // board presses: the point in the client area
    bool byKey = false;  // shortcuts: the key rather than the menu item
    std::string Describe() const;
};

struct Tally {
    long events = 0;
    long accepted = 0;
    long refused = 0;
    long loads = 0;
    long solverPresses = 0;
    std::array<long, 4> wins{};  // by the win dialog's choice
    long dialogs = 0;
};

class Monkey {
public:
    // `helpRequests` tells how many help requests the window has made.
    Monkey(ui::frmSlidora& window, const engine::ModSlidora& mod, std::function<std::size_t()> helpRequests,
           std::uint64_t seed);

    // Plays `count` events; at the first broken rule prints it with the
    // events that led to it and answers false.
    bool Run(long count);
    const Tally& tally() const { return tally_; }

private:
    struct Snapshot {
        Pieces pieces;
        bool gameOver = false;
        int moveCount = 0;
        int puzzle = 0;  // from curLevel and curGame
        bool prevEnabled = false;
        bool nextEnabled = false;
        std::size_t helpRequests = 0;
        QString levelLabel;
        QString movesLabel;
    };

    Snapshot Take() const;
    Event Choose();
    Kind Pick();
    Event RandomPress();
    Event BoardPress();
    std::optional<Event> SolverPress();
    void FollowPlan(const Event& event, const Snapshot& before, const Snapshot& after);
    Event Shortcut(Kind kind);
    std::string Perform(const Event& event);
    std::string PressShortcut(const Event& event);
    std::string Judge(const Event& event, const Snapshot& before, const Snapshot& after,
                      const std::vector<DialogAnswer>& answers);
    std::string JudgePress(const Event& event, const Snapshot& before, const Snapshot& after,
                           const std::vector<DialogAnswer>& answers);
    std::string JudgeWin(const Snapshot& before, const Snapshot& after, const std::vector<DialogAnswer>& answers);
    std::string JudgeLoad(const Snapshot& after, int puzzle);
    std::string JudgeStep(const Snapshot& before, const Snapshot& after, bool enabled, int puzzle);
    std::string JudgeLabels(const Snapshot& after) const;
    int Par(int puzzle) const;
    void Report(long index, const std::string& fault) const;
    int Roll(int count) { return static_cast<int>(random_() % static_cast<std::uint64_t>(count)); }

    // The window's own controls, found once by name.
    struct Controls {
        QLabel* level;
        QLabel* moves;
        QAction* fileNew;
        QAction* prev;
        QAction* restart;
        QAction* next;
        QAction* about;
        QAction* howToPlay;
    };

    ui::frmSlidora& window_;
    Controls controls_;
    const engine::ModSlidora& mod_;
    std::function<std::size_t()> helpRequests_;
    std::uint64_t seed_;
    std::mt19937_64 random_;
    DialogAnswerer answerer_;
    std::vector<engine::PuzzleEntries> catalogue_;

    // The monkey's own account of the game.
    bool loaded_ = false;
    int puzzle_ = 0;  // 0..39
    int moves_ = 0;   // accepted moves since the last load

    // Following the solver: a plan for the board it was made on.
    bool solving_ = false;
    Pieces planFor_;
    std::vector<engine::SolverMove> plan_;
    std::size_t planStep_ = 0;

    std::deque<Event> recent_;
    Tally tally_;
};

}  // namespace slidora::monkey
