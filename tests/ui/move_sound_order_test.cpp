// A move is drawn before its sound starts: the piece stands painted in its new place when the sound is
// handed over, and the winning slide likewise, with the win dialog opening only after the win sound.
#include "engine/Solver.h"
#include "help/ContextIDs.h"
#include "platform/HelpBridge.h"
#include "platform/Random.h"
#include "platform/sound/RiffWave.h"
#include "platform/sound/Sound.h"
#include "ui/frmSlidora.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace slidora::testing {
namespace {

class NoHelpViewer : public platform::HelpTransport {
public:
    void Deliver(const help::HelpRequest& /*request*/) override {}
};

// An output that is always there and notes each sound it is given.
class RecordingOutput : public platform::SoundOutput {
public:
    explicit RecordingOutput(std::function<void(std::size_t)> started) : started_(std::move(started)) {}
    bool Find() override { return true; }
    bool Start(std::span<const std::uint8_t> pcm, const platform::PcmFormat& /*format*/) override {
        started_(pcm.size());
        return true;
    }
    void Stop() override {}
    bool Connected() const override { return true; }
    std::uint64_t Underflows() const override { return 0; }

private:
    std::function<void(std::size_t)> started_;
};

// Where a piece stood when it was last painted.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget& piece) : piece_(piece) { piece_.installEventFilter(this); }
    bool DrawnWhereItStands() const { return painted_ == piece_.geometry(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted_ = piece_.geometry();
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget& piece_;
    QRect painted_;
};

// What the window showed at the moment a sound started.
struct SoundStart {
    std::size_t samplesBytes = 0;
    bool pieceDrawn = false;
    bool dialogOpen = false;
};

class MoveSoundOrder : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<ui::frmSlidora>(mod, services);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        sound.FindOutput();
        ASSERT_TRUE(QTest::qWaitFor([&] { return sound.output() == platform::SoundPlayer::Output::Ready; }, 5000));
        window->findChild<QAction*>(QStringLiteral("levelsRestart"))->trigger();  // Beginner 1
        QTest::qWait(0);
        watch = std::make_unique<PaintWatch>(window->imgPiece(engine::kTargetPiece));
    }
    void TearDown() override {
        watch.reset();
        if (window) window->close();
        window.reset();
    }

    void Press(int piece, Qt::MouseButton button) {
        QTest::mouseClick(&window->imgPiece(piece), button, Qt::NoModifier, QPoint(5, 5));
    }
    // Presses the win dialog's Close once the dialog is up; looks no more
    // once the window has gone.
    void CloseTheDialogOnceUp() {
        QTimer::singleShot(0, window.get(), [this] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (dialog == nullptr) {
                CloseTheDialogOnceUp();
                return;
            }
            dialogShown = true;
            dialog->findChild<QPushButton*>(QStringLiteral("btnOption3"))->click();
        });
    }
    static std::size_t SamplesBytes(const std::vector<std::uint8_t>& wave) {
        const auto parsed = platform::ParseRiffWave(wave);
        return parsed ? parsed->pcm.size() : 0;
    }

    std::vector<SoundStart> starts;
    bool dialogShown = false;
    std::unique_ptr<PaintWatch> watch;
    engine::ModSlidora mod;
    NoHelpViewer helpTransport;
    platform::HelpBridge helpBridge{helpTransport};
    help::ContextIDs help{helpBridge};
    platform::SoundPlayer sound{[this]() -> platform::SoundPlayer::OutputFactory {
        return [this] {
            return std::make_unique<RecordingOutput>([this](std::size_t bytes) {
                starts.push_back(
                    {bytes, watch && watch->DrawnWhereItStands(), QApplication::activeModalWidget() != nullptr});
            });
        };
    }};
    platform::Random random{42};
    ui::GameServices services{sound, help, helpBridge, random};
    std::unique_ptr<ui::frmSlidora> window;
};

TEST_F(MoveSoundOrder, EachMoveIsDrawnBeforeItsSoundStarts) {
    // The target of Beginner 1 right into the free cell and back.
    for (const Qt::MouseButton button : {Qt::RightButton, Qt::LeftButton}) {
        const QRect before = window->imgPiece(engine::kTargetPiece).geometry();
        starts.clear();
        Press(engine::kTargetPiece, button);
        ASSERT_NE(window->imgPiece(engine::kTargetPiece).geometry(), before) << "the press was refused";
        ASSERT_EQ(starts.size(), 1U) << "one move sound";
        EXPECT_EQ(starts[0].samplesBytes, SamplesBytes(mod.moveWave));
        EXPECT_TRUE(starts[0].pieceDrawn) << "the sound started before the piece was drawn in its new place";
    }
}

TEST_F(MoveSoundOrder, TheWinningSlideIsDrawnBeforeTheWinSoundAndTheDialogOpensAfterIt) {
    const engine::Solution solution = engine::Solve(window->board().pieces());
    ASSERT_TRUE(solution.solved);
    for (const engine::SolverMove& move : solution.moves)
        Press(move.piece, move.direction == engine::Direction::Backward ? Qt::LeftButton : Qt::RightButton);
    ASSERT_EQ(window->board().piece(engine::kTargetPiece).column, engine::kExitColumn);
    starts.clear();
    CloseTheDialogOnceUp();
    Press(engine::kTargetPiece, Qt::RightButton);
    EXPECT_TRUE(dialogShown);
    ASSERT_EQ(starts.size(), 1U) << "the win sound alone";
    EXPECT_EQ(starts[0].samplesBytes, SamplesBytes(mod.winWave));
    EXPECT_TRUE(starts[0].pieceDrawn) << "the win sound started before the target was drawn in the opening";
    EXPECT_FALSE(starts[0].dialogOpen) << "the win sound started only once the dialog was up";
}

}  // namespace
}  // namespace slidora::testing
