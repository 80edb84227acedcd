// Telling the game's dialogs apart and answering each at random, from inside its own event loop.
#include "DialogAnswerer.h"

#include "engine/ModSlidora.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

namespace slidora::monkey {

using namespace engine;
namespace {

constexpr const char* kAnsweredProperty = "monkeyAnswered";

template <class Widget>
Widget* Child(QDialog& dialog, const QString& name) {
    return dialog.findChild<Widget*>(name);
}

DialogKind KindOf(QDialog& dialog) {
    if (Child<QPushButton>(dialog, QStringLiteral("btnOption0"))) return DialogKind::Win;
    if (Child<QScrollBar>(dialog, QStringLiteral("hscrLevelVal"))) return DialogKind::Options;
    return DialogKind::About;
}

}  // namespace

DialogAnswerer::DialogAnswerer(std::mt19937_64& random) : random_(random) { qApp->installEventFilter(this); }

DialogAnswerer::~DialogAnswerer() { qApp->removeEventFilter(this); }

std::vector<DialogAnswer> DialogAnswerer::TakeAnswers() { return std::exchange(answers_, {}); }

std::string DialogAnswerer::TakeFault() { return std::exchange(fault_, {}); }

void DialogAnswerer::Fault(const std::string& text) {
    if (fault_.empty()) fault_ = text;
}

bool DialogAnswerer::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Show) return false;
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (!dialog || !dialog->isWindow() || dialog->property(kAnsweredProperty).toBool()) return false;
    dialog->setProperty(kAnsweredProperty, true);
    // Answered once its own event loop runs: exec() has not begun yet.
    QTimer::singleShot(0, dialog, [this, dialog] { Answer(*dialog); });
    return false;
}

void DialogAnswerer::Answer(QDialog& dialog) {
    switch (KindOf(dialog)) {
        case DialogKind::Win: AnswerWin(dialog); break;
        case DialogKind::Options: AnswerOptions(dialog); break;
        case DialogKind::About: AnswerAbout(dialog); break;
    }
    if (dialog.isVisible()) {
        Fault("a dialog stayed open after its answer");
        dialog.done(0);  // keeps the run going to report the fault
    }
}

bool DialogAnswerer::Click(QDialog& dialog, const QString& button) {
    QTest::mouseClick(Child<QPushButton>(dialog, button), Qt::LeftButton);
    return !dialog.isVisible();
}

void DialogAnswerer::PressEscapeSometimes(QDialog& dialog) {
    if (Roll(4) != 0) return;
    QTest::keyClick(&dialog, Qt::Key_Escape);
    if (!dialog.isVisible()) Fault("Escape closed the dialog \"" + dialog.windowTitle().toStdString() + "\"");
}

void DialogAnswerer::AnswerWin(QDialog& dialog) {
    DialogAnswer answer;
    answer.kind = DialogKind::Win;
    answer.nextEnabled = Child<QPushButton>(dialog, QStringLiteral("btnOption0"))->isEnabled();
    answer.score = Child<QLabel>(dialog, QStringLiteral("lblScore"))->text();
    PressEscapeSometimes(dialog);
    answer.choice = Roll(4);
    answers_.push_back(answer);
    if (Click(dialog, QStringLiteral("btnOption%1").arg(answer.choice))) return;
    if (answer.choice != 0 || answer.nextEnabled) {
        Fault("win dialog button " + std::to_string(answer.choice) + " did not close it");
        return;
    }
    // "Go To Next Level" is greyed: the player takes another button.
    answers_.back().choice = 1 + Roll(3);
    Click(dialog, QStringLiteral("btnOption%1").arg(answers_.back().choice));
}

void DialogAnswerer::AnswerOptions(QDialog& dialog) {
    auto* level = Child<QScrollBar>(dialog, QStringLiteral("hscrLevelVal"));
    auto* game = Child<QScrollBar>(dialog, QStringLiteral("hscrGameVal"));
    // Values one beyond either end too: the bars must keep them in range.
    for (int step = Roll(4); step > 0; --step) {
        QScrollBar* bar = Roll(2) == 0 ? level : game;
        bar->setValue(Roll(bar->maximum() + 2));
    }
    if (Roll(4) == 0 && Click(dialog, QStringLiteral("btnRandomGame"))) Fault("Random Level closed the options dialog");
    PressEscapeSometimes(dialog);
    const QString levelName = Child<QLabel>(dialog, QStringLiteral("lblLevelName"))->text();
    const QString gameText = Child<QLabel>(dialog, QStringLiteral("lblGameVal"))->text();
    if (level->value() < 1 || level->value() > kLevelCount || game->value() < 1 || game->value() > kGamesPerLevel) {
        Fault("an options scroll bar left its range");
    } else if (levelName != QLatin1String(kLevelNames[static_cast<std::size_t>(level->value() - 1)]) ||
               gameText != QString::number(game->value())) {
        Fault("the options dialog shows " + levelName.toStdString() + " " + gameText.toStdString() + " for bars at " +
              std::to_string(level->value()) + ", " + std::to_string(game->value()));
    }
    DialogAnswer answer;
    answer.kind = DialogKind::Options;
    answer.puzzle = kGamesPerLevel * (level->value() - 1) + game->value() - 1;
    answers_.push_back(answer);
    if (!Click(dialog, QStringLiteral("btnOK"))) Fault("OK did not close the options dialog");
}

void DialogAnswerer::AnswerAbout(QDialog& dialog) {
    DialogAnswer answer;
    answer.kind = DialogKind::About;
    answers_.push_back(answer);
    PressEscapeSometimes(dialog);
    if (!Click(dialog, QStringLiteral("btnOK"))) Fault("OK did not close the About box");
}

}  // namespace slidora::monkey
