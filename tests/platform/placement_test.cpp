// The window placement's transitions, one by one, as the window system's reports drive them.
#include "platform/display/Placement.h"

#include <gtest/gtest.h>

#include <optional>

namespace slidora::platform {
namespace {

using State = Placement::State;

// A 1024 x 768 screen with a 32-pixel panel at the top; a 400 x 300 window
// in a frame of 2 at the sides and bottom and 20 at the top.
const Placement::Area kScreen{QRect(0, 0, 1024, 768), QRect(0, 32, 1024, 736)};
constexpr QSize kSize(400, 300);
const QMargins kFrame(2, 20, 2, 2);
// Centred on the screen by the frame (404 x 322), halves kept: frame at (310, 223),
// so the client area at (312, 243).
constexpr QPoint kCentred(312, 243);
// The same for a frame that came late, 4 at the sides and bottom and 30 at the top
// (408 x 334): frame at (308, 217), client area at (312, 247).
const QMargins kLateFrame(4, 30, 4, 4);
constexpr QPoint kCentredInLateFrame(312, 247);
constexpr QPoint kDropped(40, 60);

struct PlacementTest : testing::Test {
    Placement placement{Centring::KeepHalfTwips};

    std::optional<QPoint> Show() { return placement.Step(Placement::Shown{kScreen, kSize, kFrame}); }
    void Settle() {
        Show();
        placement.Step(Placement::Moved{kCentred});
        ASSERT_EQ(placement.state(), State::Settled);
    }
    void Release() {
        Settle();
        placement.Step(Placement::Moved{kDropped});
        ASSERT_EQ(placement.state(), State::Released);
    }
};

TEST_F(PlacementTest, ShownIsPlacedCentredByItsFrame) {
    EXPECT_EQ(placement.state(), State::Idle);
    EXPECT_EQ(Show(), kCentred);
    EXPECT_EQ(placement.state(), State::Placing);
}

TEST_F(PlacementTest, PlacingSettlesWhenTheWindowStandsWhereItWasAsked) {
    Show();
    EXPECT_EQ(placement.Step(Placement::Moved{kCentred}), std::nullopt);
    EXPECT_EQ(placement.state(), State::Settled);
}

TEST_F(PlacementTest, PlacingTakesNoNoticeOfPlacesOnTheWay) {
    Show();
    EXPECT_EQ(placement.Step(Placement::Moved{QPoint(0, 0)}), std::nullopt);
    EXPECT_EQ(placement.state(), State::Placing);
}

// Until the window manager has said what frame the window has, the frame is
// a guess, and the window manager may still move the client area as it
// frames it: no place counts yet.
TEST_F(PlacementTest, PlacingWaitsForTheWindowManagersFrame) {
    placement.Step(Placement::Shown{kScreen, kSize, kFrame, false});
    EXPECT_EQ(placement.Step(Placement::Moved{kCentred}), std::nullopt);
    EXPECT_EQ(placement.state(), State::Placing);
    EXPECT_EQ(placement.Step(Placement::Moved{QPoint(312, 280)}), std::nullopt) << "moved as it is framed";
    EXPECT_EQ(placement.state(), State::Placing);
    EXPECT_EQ(placement.Step(Placement::Framed{kLateFrame}), kCentredInLateFrame);
    EXPECT_EQ(placement.Step(Placement::Moved{kCentredInLateFrame}), std::nullopt);
    EXPECT_EQ(placement.state(), State::Settled);
}

TEST_F(PlacementTest, AGuessThatWasRightSettlesWhenTheFrameIsConfirmed) {
    placement.Step(Placement::Shown{kScreen, kSize, kFrame, false});
    placement.Step(Placement::Moved{kCentred});
    EXPECT_EQ(placement.Step(Placement::Framed{kFrame}), std::nullopt);
    EXPECT_EQ(placement.state(), State::Settled);
}

TEST_F(PlacementTest, PlacingAsksAgainWhenAnEarlierRequestIsCarriedOutLate) {
    Show();
    placement.Step(Placement::Framed{kLateFrame});
    EXPECT_EQ(placement.Step(Placement::Moved{kCentred}), kCentredInLateFrame);
    EXPECT_EQ(placement.state(), State::Placing);
}

TEST_F(PlacementTest, ALateFramePlacesAgain) {
    for (const bool settled : {false, true}) {
        Placement fresh{Centring::KeepHalfTwips};
        fresh.Step(Placement::Shown{kScreen, kSize, kFrame});
        if (settled) fresh.Step(Placement::Moved{kCentred});
        EXPECT_EQ(fresh.Step(Placement::Framed{kLateFrame}), kCentredInLateFrame) << "settled " << settled;
        EXPECT_EQ(fresh.state(), State::Placing);
        EXPECT_EQ(fresh.Step(Placement::Framed{kLateFrame}), std::nullopt) << "the same frame again";
    }
}

// A window manager that frames the window late carries out the toolkit's
// first size then: the window was placed for another.
TEST_F(PlacementTest, ANewSizePlacesAgain) {
    Settle();
    EXPECT_EQ(placement.Step(Placement::Resized{QSize(200, 100)}), QPoint(412, 343));
    EXPECT_EQ(placement.state(), State::Placing);
    EXPECT_EQ(placement.Step(Placement::Resized{QSize(200, 100)}), std::nullopt);
}

TEST_F(PlacementTest, APlayersMoveReleasesTheWindowForGood) {
    Settle();
    EXPECT_EQ(placement.Step(Placement::Moved{kDropped}), std::nullopt);
    EXPECT_EQ(placement.state(), State::Released);
    const Placement::Event later[] = {Placement::Framed{kLateFrame}, Placement::Resized{QSize(200, 100)},
                                      Placement::Held{true}, Placement::Held{false}, Placement::Moved{kCentred}};
    for (const Placement::Event& event : later) {
        EXPECT_EQ(placement.Step(event), std::nullopt);
        EXPECT_EQ(placement.state(), State::Released);
    }
}

// A window system may report a place asked for earlier after the last one,
// or carry an old request out late: the window is asked back.
TEST_F(PlacementTest, SettledAsksAgainWhenAnOldRequestComesBackLate) {
    Show();
    placement.Step(Placement::Framed{kLateFrame});
    placement.Step(Placement::Moved{kCentredInLateFrame});
    ASSERT_EQ(placement.state(), State::Settled);
    EXPECT_EQ(placement.Step(Placement::Moved{kCentred}), kCentredInLateFrame);
    EXPECT_EQ(placement.state(), State::Placing);
}

// The player may drop the window on a place the game once asked for: a drag
// reports other places first, and once quiet the old places are forgotten.
TEST_F(PlacementTest, ADropOnAPlaceAskedForEarlierIsStillThePlayers) {
    for (const bool dragged : {true, false}) {
        Placement fresh{Centring::KeepHalfTwips};
        fresh.Step(Placement::Shown{kScreen, kSize, kFrame});
        fresh.Step(Placement::Framed{kLateFrame});
        fresh.Step(Placement::Moved{kCentredInLateFrame});
        if (dragged) fresh.Step(Placement::Moved{kDropped});
        else fresh.Step(Placement::Quiet{});
        EXPECT_EQ(fresh.Step(Placement::Moved{kCentred}), std::nullopt) << "dragged " << dragged;
        EXPECT_EQ(fresh.state(), State::Released) << "dragged " << dragged;
    }
}

// A window manager may put the window elsewhere than asked (keeping it off a
// panel, say) and never report the place asked for: once quiet, the window
// stands where it is, and a later move is the player's.
TEST_F(PlacementTest, QuietSettlesAWindowThatNeverStoodWhereAsked) {
    Show();
    EXPECT_EQ(placement.Step(Placement::Moved{QPoint(312, 250)}), std::nullopt);
    EXPECT_EQ(placement.state(), State::Placing);
    EXPECT_EQ(placement.Step(Placement::Quiet{}), std::nullopt);
    EXPECT_EQ(placement.state(), State::Settled);
    placement.Step(Placement::Moved{kDropped});
    EXPECT_EQ(placement.state(), State::Released);
}

TEST_F(PlacementTest, QuietChangesNothingElse) {
    const auto quietIn = [](State wanted, Placement& placement) {
        EXPECT_EQ(placement.Step(Placement::Quiet{}), std::nullopt);
        EXPECT_EQ(placement.state(), wanted);
    };
    quietIn(State::Idle, placement);
    Release();
    quietIn(State::Released, placement);
    Placement held{Centring::KeepHalfTwips};
    held.Step(Placement::Shown{kScreen, kSize, kFrame});
    held.Step(Placement::Held{true});
    quietIn(State::Held, held);
}

TEST_F(PlacementTest, AHeldWindowIsTheWindowManagersUntilLetGo) {
    Settle();
    EXPECT_EQ(placement.Step(Placement::Held{true}), std::nullopt);
    EXPECT_EQ(placement.state(), State::Held);
    EXPECT_EQ(placement.Step(Placement::Moved{QPoint(0, 0)}), std::nullopt);
    EXPECT_EQ(placement.Step(Placement::Framed{kLateFrame}), std::nullopt);
    EXPECT_EQ(placement.Step(Placement::Resized{QSize(1024, 736)}), std::nullopt);
    EXPECT_EQ(placement.state(), State::Held);
    // Let go at its own size again, in the frame it has now.
    placement.Step(Placement::Resized{kSize});
    EXPECT_EQ(placement.Step(Placement::Held{false}), kCentredInLateFrame);
    EXPECT_EQ(placement.state(), State::Placing);
}

TEST_F(PlacementTest, HeldWhilePlacingToo) {
    Show();
    placement.Step(Placement::Held{true});
    EXPECT_EQ(placement.state(), State::Held);
    EXPECT_EQ(placement.Step(Placement::Held{false}), kCentred);
}

TEST_F(PlacementTest, ShownAgainStartsAfresh) {
    Release();
    EXPECT_EQ(Show(), kCentred);
    EXPECT_EQ(placement.state(), State::Placing);
}

TEST_F(PlacementTest, NothingButShowingMovesAWindowNotYetShown) {
    const Placement::Event events[] = {Placement::Framed{kLateFrame}, Placement::Resized{QSize(200, 100)},
                                       Placement::Held{true}, Placement::Held{false}, Placement::Moved{kCentred}};
    for (const Placement::Event& event : events) {
        EXPECT_EQ(placement.Step(event), std::nullopt);
        EXPECT_EQ(placement.state(), State::Idle);
    }
}

// A window manager's frame extents, however large, leave the client area on
// the available area.
TEST(PlacementFrame, ExtentsAreBoundedByTheScreen) {
    struct Case {
        QMargins frame;
        QMargins bounded;
    };
    const QRect available(0, 32, 1024, 736);
    const Case cases[] = {
        {{2, 20, 2, 2}, {2, 20, 2, 2}},
        {{100000, 20, 2, 2}, {624, 20, 0, 2}},
        {{0x7fffffff, 0x7fffffff, 0x7fffffff, 0x7fffffff}, {624, 436, 0, 0}},
        {{-5, -5, 3, 3}, {0, 0, 3, 3}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Placement::BoundedFrame(c.frame, kSize, available), c.bounded)
            << c.frame.left() << "," << c.frame.top() << "," << c.frame.right() << "," << c.frame.bottom();
    }
    // A window wider than the screen gets no frame at all at the sides.
    EXPECT_EQ(Placement::BoundedFrame({2, 20, 2, 2}, QSize(2000, 300), available), QMargins(0, 20, 0, 2));
}

TEST(PlacementFrame, AHostileFrameLeavesTheWindowOnTheScreen) {
    Placement placement{Centring::KeepHalfTwips};
    const Placement::Area screen{QRect(0, 0, 1024, 768), QRect(0, 32, 1024, 736)};
    const auto client = placement.Step(Placement::Shown{screen, kSize, QMargins(100000, 0x7fffffff, 7, 7)});
    ASSERT_TRUE(client);
    EXPECT_TRUE(screen.available.contains(QRect(*client, kSize))) << client->x() << "," << client->y();
}

}  // namespace
}  // namespace slidora::platform
