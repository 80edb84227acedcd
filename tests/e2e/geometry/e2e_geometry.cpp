// Writes the board's, pieces' and windows' numbers the end-to-end tests look for on screen, from the game's sources.
#include "../../ui/design/frmAbout.h"
#include "../../ui/design/frmOptions.h"
#include "../../ui/design/frmSlidora.h"
#include "../../ui/design/frmWinGame.h"

#include "Board.h"
#include "Pieces.h"
#include "StringTable.h"
#include "engine/Catalogue.h"
#include "engine/Constants.h"
#include "engine/Navigation.h"
#include "engine/Solver.h"
#include "platform/display/Twips.h"
#include "ui/BoardLayout.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <optional>
#include <stdexcept>

namespace {

namespace art = slidora::art;
namespace design = slidora::testing::design;
namespace engine = slidora::engine;
namespace layout = slidora::ui::layout;
using slidora::platform::TwipsRect;
using slidora::platform::TwipsSize;
using slidora::platform::TwipsToPixels;

QJsonArray BoxJson(const QRect& box) { return {box.x(), box.y(), box.width(), box.height()}; }
QJsonArray SizeJson(const QSize& size) { return {size.width(), size.height()}; }
QJsonArray ColourJson(QRgb colour) { return {qRed(colour), qGreen(colour), qBlue(colour)}; }
QJsonArray ColourJson(art::Rgb colour) { return {colour.r, colour.g, colour.b}; }

// The box of every pixel of one palette entry in a drawn picture.
QRect BoxOfIndex(const art::IndexedImage& image, std::uint8_t index) {
    QRect box;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (image.At(x, y) == index) box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

std::optional<std::uint8_t> IndexOf(const art::IndexedImage& image, art::Rgb colour) {
    for (std::size_t i = 0; i < image.palette.size(); ++i) {
        if (image.palette[i] == colour) return static_cast<std::uint8_t>(i);
    }
    return std::nullopt;
}

// The board picture's place in the client area: the board element is drawn
// with a border of the same width all round, and the picture fills the rest.
QRect BoardPicture() {
    const QRect element =
        TwipsRect(layout::kBoard.left, layout::kBoard.top, layout::kBoard.width, layout::kBoard.height);
    const int border = (element.width() - art::kBoardPixels) / 2;
    return element.adjusted(border, border, -border, -border);
}

QJsonObject BoardJson() {
    const QRect element =
        TwipsRect(layout::kBoard.left, layout::kBoard.top, layout::kBoard.width, layout::kBoard.height);
    const QRect picture = BoardPicture();
    QJsonObject fields;
    for (int scale : {1, 2}) {
        const art::IndexedImage drawn = art::DrawBoard(scale);
        const auto green = IndexOf(drawn, art::kFieldGreen);
        if (!green) throw std::runtime_error("the board picture has no field green");
        fields.insert(QString::number(scale), BoxJson(BoxOfIndex(drawn, *green)));
    }
    const art::IndexedImage natural = art::DrawBoard(1);
    const int middle = natural.height / 2;
    int edgeWidth = 0;
    while (natural.At(edgeWidth, middle) == natural.At(0, middle)) ++edgeWidth;
    const QPoint gridCorner(TwipsToPixels(layout::kGridLeft), TwipsToPixels(layout::kGridTop));
    return {
        {"element", BoxJson(element)},
        {"picture", BoxJson(picture)},
        {"border", picture.x() - element.x()},
        // The picture's own first column and row: its outer edge.
        {"edge_colour", ColourJson(natural.ColourAt(0, middle))},
        {"edge_width", edgeWidth},
        {"field_colour", ColourJson(art::kFieldGreen)},
        {"field_at_scale", fields},
        {"cell_pitch", TwipsToPixels(layout::kCellPitch)},
        {"grid_origin", QJsonArray{gridCorner.x() - picture.x(), gridCorner.y() - picture.y()}},
        {"piece_thickness", TwipsToPixels(layout::kPieceThickness)},
        {"exit_slide", TwipsToPixels(layout::kExitSlide)},
        {"exit_column", engine::kExitColumn},
        {"size", engine::kBoardSize},
    };
}

// One puzzle as it stands at its start: where each piece's picture lies in
// board picture pixels, the par and a shortest solution ("L": left button,
// "R": right).
QJsonObject PuzzleJson(int level, int game) {
    const engine::PuzzleEntries entries = engine::ReadPuzzle(slidora::resources::LoadString, level, game);
    const QPoint picture = BoardPicture().topLeft();
    QJsonArray pieces;
    for (int i = 0; i < engine::kPieceCount; ++i) {
        const engine::Piece piece = entries.pieces.At(i);
        QJsonObject entry{{"index", i},
                          {"takes_part", piece.takesPart},
                          {"vertical", piece.vertical},
                          {"column", piece.column},
                          {"row", piece.row},
                          {"length", engine::PieceLength(i)}};
        if (piece.takesPart) {
            const slidora::ui::TwipsBox box = slidora::ui::PieceBox(i, piece, false);
            entry.insert("box", BoxJson(TwipsRect(box.left, box.top, box.width, box.height).translated(-picture)));
        }
        pieces.append(entry);
    }
    const engine::Solution solution = engine::Solve(entries.pieces);
    QJsonArray moves;
    for (const engine::SolverMove& move : solution.moves) {
        moves.append(QJsonArray{move.piece, move.direction == engine::Direction::Backward ? "L" : "R"});
    }
    return {{"level", level},
            {"game", game},
            {"number", engine::PuzzleNumber(level, game)},
            {"par", engine::ParFromText(entries.par)},
            {"pieces", pieces},
            {"solved", solution.solved},
            {"solution", moves}};
}

QJsonObject WindowJson(const design::Window& window) {
    QJsonObject controls;
    for (const design::Control& control : window.controls) {
        controls.insert(QString::fromLatin1(control.name),
                        BoxJson(TwipsRect(control.left, control.top, control.width, control.height)));
    }
    return {{"caption", QString::fromUtf8(window.caption)},
            {"client", SizeJson(TwipsSize(window.clientWidth, window.clientHeight))},
            {"background", ColourJson(window.background)},
            {"controls", controls}};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.json\n", argv[0]);
        return 2;
    }
    QJsonArray puzzles;
    for (int level = 0; level < engine::kLevelCount; ++level) {
        for (int game = 0; game < engine::kGamesPerLevel; ++game) puzzles.append(PuzzleJson(level, game));
    }
    const QJsonObject windows{{"main", WindowJson(design::kMainWindow)},
                              {"options", WindowJson(design::kOptionsDialog)},
                              {"about", WindowJson(design::kAboutDialog)},
                              {"win", WindowJson(design::kWinDialog)}};
    const QJsonObject root{
        {"board", BoardJson()},
        {"pieces", QJsonObject{{"long_corner_reach", art::kCornerReach[0]},
                               {"picture_length", art::kPieceLength},
                               {"picture_thickness", art::kPieceThickness}}},
        {"windows", windows},
        {"puzzles", puzzles},
    };
    QFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(QJsonDocument(root).toJson()) < 0) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
