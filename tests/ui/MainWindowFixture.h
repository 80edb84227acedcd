// The main window as the application builds it, with help requests recorded instead of reaching a viewer.
#pragma once

#include "engine/Solver.h"
#include "help/ContextIDs.h"
#include "platform/HelpBridge.h"
#include "platform/Random.h"
#include "platform/sound/Sound.h"
#include "ui/frmSlidora.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace slidora::testing {

class RecordingHelpTransport : public platform::HelpTransport {
public:
    void Deliver(const help::HelpRequest& request) override { requests.push_back(request); }
    std::vector<help::HelpRequest> requests;
};

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<ui::frmSlidora>(mod, services);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    void TearDown() override {
        if (window) window->close();
        window.reset();
    }

    QLabel& Label(const char* name) const { return *window->findChild<QLabel*>(QString::fromLatin1(name)); }
    QAction& Action(const char* name) const { return *window->findChild<QAction*>(QString::fromLatin1(name)); }
    QString LevelText() const { return Label("lblLevel").text(); }
    QString MovesText() const { return Label("lblMoves").text(); }

    // Shortcuts reach only the active window; a closed dialog may have left
    // none active.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QTest::keyClick(window.get(), key, modifiers);
    }
    void Press(int piece, Qt::MouseButton button) {
        QTest::mouseClick(&window->imgPiece(piece), button, Qt::NoModifier, QPoint(5, 5));
    }

    // Plays the current puzzle until the target stands against the opening.
    void SolveToTheOpening() {
        const engine::Board& board = window->board();
        const engine::Solution solution = engine::Solve(board.pieces());
        ASSERT_TRUE(solution.solved);
        for (const engine::SolverMove& move : solution.moves)
            Press(move.piece, move.direction == engine::Direction::Backward ? Qt::LeftButton : Qt::RightButton);
        ASSERT_EQ(board.piece(engine::kTargetPiece).column, engine::kExitColumn);
    }

    // Answers the next modal dialog once it is up: `answer` gets the dialog.
    static void WhenDialogOpens(std::function<void(QWidget&)> answer) {
        QTimer::singleShot(0, [answer] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (dialog == nullptr) {
                WhenDialogOpens(answer);  // not up yet: look again
                return;
            }
            answer(*dialog);
        });
    }

    engine::ModSlidora mod;
    RecordingHelpTransport helpTransport;
    platform::HelpBridge helpBridge{helpTransport};
    help::ContextIDs help{helpBridge};
    platform::SoundPlayer sound;
    platform::Random random{42};
    ui::GameServices services{sound, help, helpBridge, random};
    std::unique_ptr<ui::frmSlidora> window;
};

}  // namespace slidora::testing
