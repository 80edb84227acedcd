// The monkey's random events on the main window, and the checks that follow each one.
#include "Monkey.h"

#include "engine/Board.h"
#include "platform/Resources.h"
#include "ui/frmSlidora.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTest>

#include <algorithm>
#include <cstdio>

namespace slidora::monkey {

using namespace engine;

namespace {

constexpr int kLastPuzzle = kPuzzleCount - 1;
constexpr std::size_t kRecentEvents = 16;

template <class Child>
Child* Find(const ui::frmSlidora& window, const char* name) {
    return window.findChild<Child*>(QString::fromLatin1(name));
}

int DirectionOf(Qt::MouseButton button) {
    if (button == Qt::LeftButton) return 0;
    if (button == Qt::RightButton) return 1;
    return -1;
}

const char* ButtonName(Qt::MouseButton button) {
    switch (DirectionOf(button)) {
        case 0: return "left";
        case 1: return "right";
        default: return "middle";
    }
}

struct Binding {
    Kind kind;
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

constexpr std::array<Binding, 6> kBindings{{
    {Kind::Restart, "Restart Level", Qt::Key_R, Qt::ControlModifier},
    {Kind::Prev, "Previous Level", Qt::Key_P, Qt::ControlModifier},
    {Kind::Next, "Next Level", Qt::Key_N, Qt::ControlModifier},
    {Kind::NewGame, "New Game", Qt::Key_F2, Qt::NoModifier},
    {Kind::HelpKey, "How to Play", Qt::Key_F1, Qt::NoModifier},
    {Kind::About, "About", Qt::Key_unknown, Qt::NoModifier},  // a menu item without a key
}};

const Binding& BindingOf(Kind kind) {
    return *std::find_if(kBindings.begin(), kBindings.end(), [kind](const Binding& b) { return b.kind == kind; });
}

std::string PuzzleName(int puzzle) {
    return std::string(kLevelNames[static_cast<std::size_t>(puzzle / kGamesPerLevel)]) + " " +
           std::to_string(puzzle % kGamesPerLevel + 1);
}

Event Press(Kind kind, int piece, Qt::MouseButton button) {
    Event event;
    event.kind = kind;
    event.piece = piece;
    event.button = button;
    return event;
}

Event Plain(Kind kind) {
    Event event;
    event.kind = kind;
    return event;
}

std::string Unchanged(const Pieces& beforePieces, bool beforeOver, int beforePuzzle, const Pieces& afterPieces,
                      bool afterOver, int afterPuzzle) {
    if (afterPieces != beforePieces) return "the board changed: " + Describe(afterPieces);
    if (afterOver != beforeOver) return afterOver ? "the board froze" : "the frozen board came back to life";
    if (afterPuzzle != beforePuzzle) return "the position moved to " + PuzzleName(afterPuzzle);
    return {};
}

}  // namespace

std::string Event::Describe() const {
    const std::string on = piece < 0 ? "no piece" : "piece " + std::to_string(piece);
    switch (kind) {
        case Kind::PiecePress: return std::string(ButtonName(button)) + " press on " + on;
        case Kind::SolverPress: return std::string(ButtonName(button)) + " press on " + on + " (solver)";
        case Kind::BoardPress:
            return std::string(ButtonName(button)) + " press at (" + std::to_string(at.x()) + ", " +
                   std::to_string(at.y()) + ") on " + on;
        case Kind::Idle: return "event loop turn";
        default: return std::string(BindingOf(kind).name) + (byKey ? " by its key" : " from the menu");
    }
}

Monkey::Monkey(ui::frmSlidora& window, const ModSlidora& mod, std::function<std::size_t()> helpRequests,
               std::uint64_t seed)
    : window_(window),
      controls_{Find<QLabel>(window, "lblLevel"),       Find<QLabel>(window, "lblMoves"),
                Find<QAction>(window, "fileNew"),       Find<QAction>(window, "levelsPrev"),
                Find<QAction>(window, "levelsRestart"), Find<QAction>(window, "levelsNext"),
                Find<QAction>(window, "helpAbout"),     Find<QAction>(window, "helpHowTo")},
      mod_(mod),
      helpRequests_(std::move(helpRequests)),
      seed_(seed),
      random_(seed),
      answerer_(random_) {
    for (int puzzle = 0; puzzle < kPuzzleCount; ++puzzle) {
        catalogue_.push_back(ReadPuzzle(platform::LoadResString, puzzle / kGamesPerLevel, puzzle % kGamesPerLevel));
    }
}

bool Monkey::Run(long count) {
    for (long index = 0; index < count; ++index) {
        const Event event = Choose();
        recent_.push_back(event);
        if (recent_.size() > kRecentEvents) recent_.pop_front();
        const Snapshot before = Take();
        std::string fault = Perform(event);
        const Snapshot after = Take();
        const std::vector<DialogAnswer> answers = answerer_.TakeAnswers();
        tally_.dialogs += static_cast<long>(answers.size());
        if (fault.empty()) fault = answerer_.TakeFault();
        if (fault.empty()) fault = Judge(event, before, after, answers);
        if (fault.empty()) fault = JudgeLabels(after);
        if (fault.empty()) fault = CheckWindow(window_, loaded_);
        if (fault.empty() && QApplication::activeModalWidget()) fault = "a dialog is still open";
        if (!fault.empty()) {
            Report(index, fault);
            return false;
        }
        FollowPlan(event, before, after);
        if (event.kind == Kind::SolverPress) ++tally_.solverPresses;
        ++tally_.events;
    }
    return true;
}

Monkey::Snapshot Monkey::Take() const {
    Snapshot snapshot;
    snapshot.pieces = PiecesOf(window_);
    snapshot.gameOver = window_.board().gameOver();
    snapshot.moveCount = mod_.moveCount;
    snapshot.puzzle = kGamesPerLevel * mod_.curLevel + mod_.curGame;
    snapshot.prevEnabled = controls_.prev->isEnabled();
    snapshot.nextEnabled = controls_.next->isEnabled();
    snapshot.helpRequests = helpRequests_();
    snapshot.levelLabel = controls_.level->text();
    snapshot.movesLabel = controls_.moves->text();
    return snapshot;
}

// ---- choosing events --------------------------------------------------------

Event Monkey::Choose() {
    // Once on the solver's way, mostly stay on it so puzzles get solved.
    if (solving_ && Roll(20) != 0) {
        if (auto press = SolverPress()) return *press;
        solving_ = false;
    }
    const Kind kind = Pick();
    switch (kind) {
        case Kind::BoardPress: return BoardPress();
        case Kind::SolverPress:
            solving_ = true;
            if (auto press = SolverPress()) return *press;
            return RandomPress();
        case Kind::PiecePress: return RandomPress();
        case Kind::Idle: return Plain(Kind::Idle);
        default: return Shortcut(kind);
    }
}

// A kind of event by its share of the mix.
Kind Monkey::Pick() {
    struct Share {
        Kind kind;
        int perMille;
    };
    static constexpr std::array<Share, 10> kMix{{{Kind::PiecePress, 635},
                                                 {Kind::BoardPress, 150},
                                                 {Kind::SolverPress, 15},
                                                 {Kind::Restart, 60},
                                                 {Kind::Next, 40},
                                                 {Kind::Prev, 40},
                                                 {Kind::NewGame, 20},
                                                 {Kind::About, 10},
                                                 {Kind::HelpKey, 10},
                                                 {Kind::Idle, 20}}};
    int roll = Roll(1000);
    for (const Share& share : kMix) {
        if (roll < share.perMille) return share.kind;
        roll -= share.perMille;
    }
    return Kind::PiecePress;
}

Event Monkey::RandomPress() {
    static constexpr std::array<Qt::MouseButton, 9> kButtons{Qt::LeftButton,  Qt::LeftButton,  Qt::LeftButton,
                                                             Qt::LeftButton,  Qt::RightButton, Qt::RightButton,
                                                             Qt::RightButton, Qt::RightButton, Qt::MiddleButton};
    return Press(Kind::PiecePress, Roll(kPieceCount), kButtons[static_cast<std::size_t>(Roll(kButtons.size()))]);
}

// A press anywhere on the client area reaches whatever lies there.
Event Monkey::BoardPress() {
    Event event = RandomPress();
    event.kind = Kind::BoardPress;
    const QWidget* client = window_.centralWidget();
    event.at = QPoint(Roll(client->width()), Roll(client->height()));
    const QWidget* hit = client->childAt(event.at);
    event.piece = -1;
    for (int piece = 0; piece < kPieceCount; ++piece) {
        if (hit == &window_.imgPiece(piece)) event.piece = piece;
    }
    return event;
}

std::optional<Event> Monkey::SolverPress() {
    if (!loaded_ || window_.board().gameOver()) return std::nullopt;
    const Pieces now = PiecesOf(window_);
    if (now.col[kTargetPiece] == '4') return Press(Kind::SolverPress, kTargetPiece, Qt::RightButton);
    if (now != planFor_ || planStep_ >= plan_.size()) {
        Solution solution = Solve(PieceStrings(now.on, now.orient, now.col, now.row));
        if (!solution.solved || solution.moves.empty()) return std::nullopt;
        plan_ = std::move(solution.moves);
        planStep_ = 0;
        planFor_ = now;
    }
    const SolverMove& move = plan_[planStep_];
    return Press(Kind::SolverPress, move.piece,
                 move.direction == Direction::Backward ? Qt::LeftButton : Qt::RightButton);
}

// A planned move made on the board it was planned for moves the plan on;
// anything else makes the next solver press plan afresh.
void Monkey::FollowPlan(const Event& event, const Snapshot& before, const Snapshot& after) {
    if (event.kind == Kind::SolverPress && planStep_ < plan_.size() && before.pieces == planFor_ &&
        after.pieces != before.pieces) {
        ++planStep_;
        planFor_ = after.pieces;
    }
}

Event Monkey::Shortcut(Kind kind) {
    Event event = Plain(kind);
    event.byKey = kind != Kind::About && Roll(2) == 0;
    return event;
}

// ---- performing them --------------------------------------------------------

std::string Monkey::Perform(const Event& event) {
    switch (event.kind) {
        case Kind::PiecePress:
        case Kind::SolverPress:
            QTest::mouseClick(&window_.imgPiece(event.piece), event.button, Qt::NoModifier, QPoint(2, 2));
            return {};
        case Kind::BoardPress: {
            QWidget* client = window_.centralWidget();
            QWidget* hit = client->childAt(event.at);
            QWidget* target = hit ? hit : client;
            QTest::mouseClick(target, event.button, Qt::NoModifier, target->mapFrom(client, event.at));
            return {};
        }
        case Kind::Idle: QCoreApplication::processEvents(); return {};
        default: return PressShortcut(event);
    }
}

std::string Monkey::PressShortcut(const Event& event) {
    // Keys reach only the active window; so does the F1 that How to Play sends.
    const bool needsFocus = event.byKey || event.kind == Kind::HelpKey;
    if (needsFocus && QApplication::activeWindow() != &window_) {
        window_.activateWindow();
        if (!QTest::qWaitForWindowActive(&window_, 2000)) return "the main window does not become active again";
    }
    if (event.byKey) {
        const Binding& binding = BindingOf(event.kind);
        QTest::keyClick(&window_, binding.key, binding.modifiers);
        return {};
    }
    const std::array<std::pair<Kind, QAction*>, 6> items{{{Kind::Restart, controls_.restart},
                                                          {Kind::Prev, controls_.prev},
                                                          {Kind::Next, controls_.next},
                                                          {Kind::NewGame, controls_.fileNew},
                                                          {Kind::HelpKey, controls_.howToPlay},
                                                          {Kind::About, controls_.about}}};
    for (const auto& [kind, action] : items) {
        if (kind == event.kind) action->trigger();
    }
    // How to Play only posts F1: it is handled on the next turn of the loop.
    if (event.kind == Kind::HelpKey) QCoreApplication::processEvents();
    return {};
}

// ---- judging what they did --------------------------------------------------

std::string Monkey::Judge(const Event& event, const Snapshot& before, const Snapshot& after,
                          const std::vector<DialogAnswer>& answers) {
    const auto unchanged = [&] {
        return Unchanged(before.pieces, before.gameOver, before.puzzle, after.pieces, after.gameOver, after.puzzle);
    };
    const auto opened = [&answers](DialogKind kind) { return answers.size() == 1 && answers[0].kind == kind; };
    switch (event.kind) {
        case Kind::PiecePress:
        case Kind::SolverPress:
        case Kind::BoardPress: return JudgePress(event, before, after, answers);
        case Kind::Restart: return answers.empty() ? JudgeLoad(after, puzzle_) : "Restart Level opened a dialog";
        case Kind::Prev: return JudgeStep(before, after, !loaded_ || puzzle_ > 0, std::max(puzzle_ - 1, 0));
        case Kind::Next:
            return JudgeStep(before, after, !loaded_ || puzzle_ < kLastPuzzle, std::min(puzzle_ + 1, kLastPuzzle));
        case Kind::NewGame:
            return opened(DialogKind::Options) ? JudgeLoad(after, answers[0].puzzle)
                                               : "New Game opened no options dialog";
        case Kind::About: return opened(DialogKind::About) ? unchanged() : "About opened no About box";
        case Kind::HelpKey:
            if (!answers.empty()) return "F1 opened a dialog";
            if (after.helpRequests != before.helpRequests + 1) return "F1 made no help request";
            return unchanged();
        case Kind::Idle: return answers.empty() ? unchanged() : "a dialog opened by itself";
    }
    return {};
}

std::string Monkey::JudgeStep(const Snapshot& before, const Snapshot& after, bool enabled, int puzzle) {
    if (enabled) return JudgeLoad(after, puzzle);
    // A greyed item does nothing, neither from the menu nor by its key.
    if (after.moveCount != before.moveCount) return "a greyed level item reset the move count";
    return Unchanged(before.pieces, before.gameOver, before.puzzle, after.pieces, after.gameOver, after.puzzle);
}

std::string Monkey::JudgePress(const Event& event, const Snapshot& before, const Snapshot& after,
                               const std::vector<DialogAnswer>& answers) {
    const int piece = event.piece;
    const int direction = DirectionOf(event.button);
    const bool heeded =
        piece >= 0 && loaded_ && !before.gameOver && before.pieces.on[static_cast<std::size_t>(piece)] == '1';
    if (heeded && piece == kTargetPiece && direction == 1 && before.pieces.col[kTargetPiece] == '4') {
        return JudgeWin(before, after, answers);
    }
    if (!answers.empty()) return "a press that is no win opened a dialog";
    const std::optional<Pieces> moved =
        heeded && direction >= 0 ? MoveAfterPress(before.pieces, piece, direction) : std::nullopt;
    if (!moved) {
        ++tally_.refused;
        return Unchanged(before.pieces, before.gameOver, before.puzzle, after.pieces, after.gameOver, after.puzzle);
    }
    if (after.pieces != *moved)
        return "the move should give " + Describe(*moved) + " but gave " + Describe(after.pieces);
    if (after.gameOver || after.puzzle != before.puzzle) return "a move froze the board or changed the position";
    ++moves_;
    ++tally_.accepted;
    return {};
}

std::string Monkey::JudgeWin(const Snapshot& before, const Snapshot& after, const std::vector<DialogAnswer>& answers) {
    solving_ = false;
    plan_.clear();
    if (answers.empty() || answers[0].kind != DialogKind::Win) return "the winning press opened no win dialog";
    const DialogAnswer& win = answers[0];
    ++tally_.wins[static_cast<std::size_t>(win.choice)];
    if (win.nextEnabled != (puzzle_ != kLastPuzzle)) return "Go To Next Level is greyed wrongly";
    const long long score = 1000LL * Par(puzzle_) / std::max(moves_, 1);
    if (win.score != QString::number(score)) {
        return "the score shows " + win.score.toStdString() + " for " + std::to_string(moves_) + " moves, not " +
               std::to_string(score);
    }
    const std::size_t dialogs = win.choice == 2 ? 2 : 1;
    if (answers.size() != dialogs || (dialogs == 2 && answers[1].kind != DialogKind::Options)) {
        return "win choice " + std::to_string(win.choice) + " opened the wrong dialogs";
    }
    switch (win.choice) {
        case 0: return JudgeLoad(after, std::min(puzzle_ + 1, kLastPuzzle));
        case 1: return JudgeLoad(after, puzzle_);
        case 2: return JudgeLoad(after, answers[1].puzzle);
        default:
            if (!after.gameOver) return "Close left the solved board playable";
            return Unchanged(before.pieces, true, before.puzzle, after.pieces, after.gameOver, after.puzzle);
    }
}

std::string Monkey::JudgeLoad(const Snapshot& after, int puzzle) {
    puzzle_ = puzzle;
    loaded_ = true;
    moves_ = 0;
    ++tally_.loads;
    if (after.puzzle != puzzle) return "the window is at " + PuzzleName(after.puzzle) + ", not " + PuzzleName(puzzle);
    const Pieces start = PiecesOf(catalogue_[static_cast<std::size_t>(puzzle)]);
    if (after.pieces != start) return PuzzleName(puzzle) + " did not start from its layout: " + Describe(after.pieces);
    if (after.gameOver) return "a load left the board frozen";
    return {};
}

int Monkey::Par(int puzzle) const { return std::stoi(catalogue_[static_cast<std::size_t>(puzzle)].par); }

// The labels, the move count and the level items, after any event.
std::string Monkey::JudgeLabels(const Snapshot& after) const {
    if (after.prevEnabled != (!loaded_ || puzzle_ > 0)) return "Previous Level is enabled wrongly";
    if (after.nextEnabled != (!loaded_ || puzzle_ < kLastPuzzle)) return "Next Level is enabled wrongly";
    if (!loaded_) {
        if (!after.levelLabel.isEmpty() || !after.movesLabel.isEmpty()) return "the labels show text before a load";
        return {};
    }
    if (after.moveCount != moves_) {
        return "moveCount is " + std::to_string(after.moveCount) + " after " + std::to_string(moves_) +
               " accepted moves";
    }
    const QString moves =
        QStringLiteral("%1/%2").arg(moves_, 3, 10, QLatin1Char('0')).arg(Par(puzzle_), 3, 10, QLatin1Char('0'));
    if (after.movesLabel != moves) return "the moves label shows " + after.movesLabel.toStdString();
    const QString level = QStringLiteral("%1 - %2")
                              .arg(QLatin1String(kLevelNames[static_cast<std::size_t>(puzzle_ / kGamesPerLevel)]))
                              .arg(puzzle_ % kGamesPerLevel + 1);
    if (after.levelLabel != level) return "the level label shows " + after.levelLabel.toStdString();
    return {};
}

void Monkey::Report(long index, const std::string& fault) const {
    std::fprintf(stderr, "FAILED at event %ld: %s\n", index + 1, fault.c_str());
    std::fprintf(stderr, "  replay: SLIDORA_MONKEY_SEED=%llu slidora_monkey --events %ld\n",
                 static_cast<unsigned long long>(seed_), index + 1);
    std::fprintf(stderr, "  the monkey's account: %s, %s, %d moves\n", loaded_ ? "loaded" : "nothing loaded",
                 PuzzleName(puzzle_).c_str(), moves_);
    std::fprintf(stderr, "  the board now: %s%s\n", Describe(PiecesOf(window_)).c_str(),
                 window_.board().gameOver() ? " (solved)" : "");
    std::fprintf(stderr, "  the last events, oldest first:\n");
    for (const Event& event : recent_) std::fprintf(stderr, "    %s\n", event.Describe().c_str());
}

}  // namespace slidora::monkey
