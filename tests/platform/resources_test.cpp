// Resources by number: every id the game asks for is served, and an id it
// does not carry gives "no such resource", never a crash or another file.

#include "platform/Resources.h"

#include <gtest/gtest.h>

namespace slidora::platform {
namespace {

TEST(Resources, ServesTheGamesIds) {
    EXPECT_EQ(LoadResString(601).value(), "1011101110101110");
    for (int id : {101, 116, 202, 216}) EXPECT_FALSE(LoadResBitmap(id, 1).isNull()) << id;
    EXPECT_EQ(LoadResBitmap(101, 1).size(), QSize(161, 49));
    EXPECT_EQ(LoadResBitmap(216, 1).size(), QSize(49, 161));
    for (int id : {1, 101, 102, 401}) EXPECT_EQ(LoadResIconImage(id).size(), QSize(32, 32)) << id;
    const auto winWave = LoadResWave(101);
    ASSERT_TRUE(winWave);
    ASSERT_GE(winWave->size(), 44u);
    EXPECT_EQ(std::string(winWave->begin(), winWave->begin() + 4), "RIFF");
    EXPECT_TRUE(LoadResWave(102));
    EXPECT_EQ(LoadWindowPicture(WindowPicture::Board, 1).size(), QSize(377, 377));
}

TEST(Resources, PointersHaveTheirHotSpotOnTheDisc) {
    for (int id : {101, 102}) {
        const auto pointer = LoadResCursor(id);
        ASSERT_TRUE(pointer) << id;
        EXPECT_EQ(pointer->hotSpot(), QPoint(15, 15)) << id;
    }
    EXPECT_FALSE(LoadResCursor(1));  // an icon, not a pointer
}

TEST(Resources, UnknownIdsAreNoSuchResource) {
    for (int id : {0, 500, 502, 600, 641, 1000}) EXPECT_FALSE(LoadResString(id)) << id;
    // No bitmap 201: the target piece is never vertical.
    for (int id : {100, 117, 201, 217, 301}) EXPECT_TRUE(LoadResBitmap(id, 1).isNull()) << id;
    for (int id : {0, 2, 103, 400}) EXPECT_TRUE(LoadResIconImage(id).isNull()) << id;
    EXPECT_TRUE(LoadResIcon(3).isNull());
    for (int id : {0, 100, 103}) EXPECT_FALSE(LoadResWave(id)) << id;
}

}  // namespace
}  // namespace slidora::platform
