// Resources by number: every id the game asks for is served, and an id it
// does not carry gives "no such resource", never a crash or another file.

#include "platform/Resources.h"
#include "ResourceIds.h"
#include "engine/Catalogue.h"

#include <QDirIterator>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>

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

using Files = std::set<QString>;

// Every file the game can ask for, worked out from the puzzles and the
// windows: the piece pictures some puzzle shows, at both densities; the four
// icons; the two sounds; the three pictures stored with windows.
Files FilesTheGameAsksFor(std::set<int>& bitmaps) {
    for (int level = 0; level < engine::kLevelCount; ++level) {
        for (int game = 0; game < engine::kGamesPerLevel; ++game) {
            const engine::PieceStrings pieces = engine::ReadPuzzle(LoadResString, level, game).pieces;
            for (int i = 0; i < engine::kPieceCount; ++i) {
                const auto at = static_cast<std::size_t>(i);
                if (pieces.pieceOn()[at] == '1')
                    bitmaps.insert(resources::PieceBitmapId(i, pieces.pieceOrient()[at] == '1'));
            }
        }
    }
    Files files;
    const auto picture = [&files](const QString& stem) {
        files.insert(stem + QStringLiteral(".bmp"));
        files.insert(stem + QStringLiteral("@2x.bmp"));
    };
    for (int id : bitmaps) picture(QStringLiteral(":/res/bitmap/%1").arg(id));
    for (const char* name : {resources::kBoardPicture, resources::kWinBubblePicture, resources::kWinRosettePicture})
        picture(QStringLiteral(":/res/picture/") + QLatin1String(name));
    for (int id : {resources::kProgramIcon, resources::kHorizontalPointerIcon, resources::kVerticalPointerIcon,
                   resources::kAboutIcon})
        files.insert(QStringLiteral(":/res/icon/%1.ico").arg(id));
    for (int id : {resources::kWinWave, resources::kMoveWave})
        files.insert(QStringLiteral(":/res/wave/%1.wav").arg(id));
    return files;
}

Files FilesGenerated() {
    Files files;
    QDirIterator walk(QStringLiteral(":/res"), QDir::Files, QDirIterator::Subdirectories);
    while (walk.hasNext()) files.insert(walk.next());
    return files;
}

std::string Listed(const Files& files) {
    return QStringList(files.begin(), files.end()).join(QLatin1Char(' ')).toStdString();
}

TEST(Resources, EachFileTheGameAsksForIsGeneratedAndNothingElse) {
    std::set<int> bitmaps;
    const Files asked = FilesTheGameAsksFor(bitmaps);
    const Files generated = FilesGenerated();
    Files missing;
    Files unused;
    std::set_difference(asked.begin(), asked.end(), generated.begin(), generated.end(),
                        std::inserter(missing, missing.end()));
    std::set_difference(generated.begin(), generated.end(), asked.begin(), asked.end(),
                        std::inserter(unused, unused.end()));
    EXPECT_TRUE(missing.empty()) << "asked for, not generated: " << Listed(missing);
    EXPECT_TRUE(unused.empty()) << "generated, never asked for: " << Listed(unused);

    // The numbers as the design gives them: every piece lying (101..116) and
    // every piece but the target standing (202..216) occurs in some puzzle.
    std::set<int> design;
    for (int id = 101; id <= 116; ++id) design.insert(id);
    for (int id = 202; id <= 216; ++id) design.insert(id);
    EXPECT_EQ(bitmaps, design);
}

}  // namespace
}  // namespace slidora::platform
