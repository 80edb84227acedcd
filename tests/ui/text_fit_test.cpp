// Every text of every window fits its control in the fonts that stand in for
// the design's, at the longest text the control can show; and no two controls
// overlap unless the design stacks them.

#include "MainWindowFixture.h"
#include "ui/frmAbout.h"
#include "ui/frmOptions.h"
#include "ui/frmWinGame.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QPushButton>
#include <QScrollBar>

#include <set>
#include <utility>

namespace slidora::ui {
namespace {

using namespace engine;

// Room a button's frame and a group box's frame take from their text.
constexpr int kButtonMargin = 4;
constexpr int kGroupTitleMargin = 8;

// Where a one-line label draws its text's ink, in the label's coordinates.
// A glyph's ink may lean a pixel past its advance (a bold r's ear), in the
// design's fonts as in their stand-ins; the advance is what the design fitted.
QRect TextInk(const QLabel& label) {
    const QRect room = label.contentsRect();
    const QFontMetrics metrics(label.font());
    const QRect ink = metrics.tightBoundingRect(label.text());
    const int advance = metrics.horizontalAdvance(label.text());
    int left = room.left();
    if (label.alignment() & Qt::AlignHCenter) left += (room.width() - advance) / 2;
    if (label.alignment() & Qt::AlignRight) left += room.width() - advance;
    int baseline = room.top() + metrics.ascent();
    if (label.alignment() & Qt::AlignVCenter) baseline += (room.height() - metrics.height()) / 2;
    if (label.alignment() & Qt::AlignBottom) baseline += room.height() - metrics.height();
    return QRect(left, baseline + ink.top(), advance, ink.height());
}

void ExpectLabelFits(const QLabel& label) {
    const std::string name = label.objectName().toStdString() + ": " + label.text().toStdString();
    if (label.wordWrap()) {
        EXPECT_LE(label.heightForWidth(label.width()), label.height()) << name;
        return;
    }
    EXPECT_TRUE(label.contentsRect().contains(TextInk(label))) << name;
}

void ExpectButtonFits(const QPushButton& button) {
    QString text = button.text();
    text.remove(QLatin1Char('&'));
    const QFontMetrics metrics(button.font());
    EXPECT_LE(metrics.horizontalAdvance(text) + 2 * kButtonMargin, button.width()) << text.toStdString();
    EXPECT_LE(metrics.height(), button.height()) << text.toStdString();
}

void ExpectGroupTitleFits(const QGroupBox& box) {
    const QFontMetrics metrics(box.font());
    EXPECT_LE(metrics.horizontalAdvance(box.title()) + 2 * kGroupTitleMargin, box.width()) << box.title().toStdString();
}

// Checks every text in `window` as it stands now.
void ExpectTextsFit(const QWidget& window) {
    for (const QLabel* label : window.findChildren<QLabel*>())
        if (!label->text().isEmpty()) ExpectLabelFits(*label);
    for (const QPushButton* button : window.findChildren<QPushButton*>()) ExpectButtonFits(*button);
    for (const QGroupBox* box : window.findChildren<QGroupBox*>()) ExpectGroupTitleFits(*box);
}

using Pair = std::pair<QString, QString>;

// No two sibling controls overlap, but for the pairs the design stacks.
void ExpectNoOverlaps(const QWidget& container, const std::set<Pair>& stacked) {
    QList<const QWidget*> controls;
    for (const QObject* child : container.children())
        if (child->isWidgetType() && !child->objectName().isEmpty()) controls << static_cast<const QWidget*>(child);
    for (qsizetype i = 0; i < controls.size(); ++i) {
        for (qsizetype j = i + 1; j < controls.size(); ++j) {
            const QWidget& a = *controls[i];
            const QWidget& b = *controls[j];
            if (a.isHidden() || b.isHidden()) continue;
            if (stacked.contains({a.objectName(), b.objectName()}) ||
                stacked.contains({b.objectName(), a.objectName()}))
                continue;
            EXPECT_FALSE(a.geometry().intersects(b.geometry()))
                << a.objectName().toStdString() << " overlaps " << b.objectName().toStdString();
        }
    }
}

std::set<Pair> EachWith(const QString& lower, std::initializer_list<const char*> upper) {
    std::set<Pair> pairs;
    for (const char* name : upper) pairs.insert({lower, QString::fromLatin1(name)});
    return pairs;
}

class TextFitTest : public testing::MainWindowTest {};

TEST_F(TextFitTest, MainWindowWithTheLongestLevelName) {
    mod.curLevel = 2;  // "Intermediate - 8"
    mod.curGame = 7;
    Key(Qt::Key_R, Qt::ControlModifier);
    ASSERT_EQ(LevelText(), "Intermediate - 8");
    ExpectTextsFit(*window);
    // The design stacks the labels on the board's rail, over the pieces'
    // top edges and over one another's ends: their texts must stay apart.
    const char* labels[] = {"Label3", "lblLevel", "Label2", "lblMoves"};
    for (std::size_t i = 0; i + 1 < std::size(labels); ++i) {
        const QLabel& left = Label(labels[i]);
        const QLabel& right = Label(labels[i + 1]);
        EXPECT_LT(TextInk(left).translated(left.pos()).right(), TextInk(right).translated(right.pos()).left())
            << labels[i] << " runs into " << labels[i + 1];
    }
}

TEST_F(TextFitTest, OptionsDialogAtEveryLevel) {
    for (int i = 0; i < kLevelCount; ++i) mod.levelNames[i] = kLevelNames[i];
    frmOptions dialog(mod, random);
    auto* level = dialog.findChild<QScrollBar*>("hscrLevelVal");
    auto* game = dialog.findChild<QScrollBar*>("hscrGameVal");
    for (int value = level->minimum(); value <= level->maximum(); ++value) {
        level->setValue(value);
        game->setValue(std::min(value + 3, game->maximum()));
        ExpectTextsFit(dialog);
    }
    ExpectNoOverlaps(dialog, {});
    for (const char* frame : {"Frame1", "fraDifficulty"})
        ExpectNoOverlaps(*dialog.findChild<QWidget*>(QString::fromLatin1(frame)), {});
}

TEST_F(TextFitTest, WinDialogWithAFourDigitScore) {
    for (int i = 0; i < kLevelCount; ++i) mod.levelNames[i] = kLevelNames[i];
    mod.parMoves = "83";
    mod.moveCount = 75;
    const frmWinGame dialog(mod);
    ASSERT_EQ(dialog.findChild<QLabel*>("lblScore")->text().size(), 4);
    ExpectTextsFit(dialog);
    // The two pictures lie under the texts and the score; the greetings overlap one another.
    std::set<Pair> stacked = EachWith("Image2", {"Label1", "Label2", "Label15", "Image1"});
    stacked.insert({"Image1", "lblScore"});
    for (const Pair& pair : EachWith("Label2", {"Label1", "Label15"})) stacked.insert(pair);
    ExpectNoOverlaps(dialog, stacked);
}

TEST_F(TextFitTest, AboutBox) {
    const frmAbout dialog;
    ExpectTextsFit(dialog);
    ExpectNoOverlaps(dialog, {});
}

}  // namespace
}  // namespace slidora::ui
