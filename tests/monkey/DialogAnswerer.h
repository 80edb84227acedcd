// Answers every modal dialog the game opens, at random, and notes what it saw and chose.
#pragma once

// It answers from inside the dialog's own event loop.

#include <QObject>
#include <QString>

#include <random>
#include <string>
#include <vector>

class QDialog;

namespace slidora::monkey {

enum class DialogKind { Win, Options, About };

struct DialogAnswer {
    DialogKind kind = DialogKind::About;
    int choice = -1;          // win dialog: the button that closed it
    bool nextEnabled = true;  // win dialog: "Go To Next Level" could be pressed
    QString score;            // win dialog: the score shown
    int puzzle = -1;          // options dialog: 0..39, the puzzle OK took
};

class DialogAnswerer : public QObject {
public:
    explicit DialogAnswerer(std::mt19937_64& random);
    ~DialogAnswerer() override;

    // The dialogs answered since the last call, in the order they opened.
    std::vector<DialogAnswer> TakeAnswers();
    // A rule a dialog broke while it was answered, or an empty text.
    std::string TakeFault();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Answer(QDialog& dialog);
    void AnswerWin(QDialog& dialog);
    void AnswerOptions(QDialog& dialog);
    void AnswerAbout(QDialog& dialog);
    void PressEscapeSometimes(QDialog& dialog);
    bool Click(QDialog& dialog, const QString& button);
    void Fault(const std::string& text);
    int Roll(int count) { return static_cast<int>(random_() % static_cast<std::uint64_t>(count)); }

    std::mt19937_64& random_;
    std::vector<DialogAnswer> answers_;
    std::string fault_;
};

}  // namespace slidora::monkey
