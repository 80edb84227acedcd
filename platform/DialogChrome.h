// The game's dialogs: controls built from design tables, and the fixed dialog that centres itself on the screen.
#pragma once

#include "platform/display/Centring.h"

#include <QDialog>
#include <QFont>
#include <QRgb>

#include <span>

class QPushButton;

namespace slidora::platform {

class WindowCentring;

// --- Control tables -----------------------------------------------------
// Each dialog is built from a table that reads like its design: name, kind,
// place and size in twips inside its container, content and font.

enum class ControlKind { Picture, Label, Button, Frame, HScrollBar };

struct DesignFont {
    const char* family = nullptr;  // nullptr: the toolkit's own font
    double points = 0;
    bool bold = false;
    bool italic = false;
};

struct ControlDesign {
    const char* name;
    ControlKind kind;
    const char* container;  // the frame it lies in; nullptr: the window
    int left;
    int top;
    int width;
    int height;
    const char* content;
    DesignFont font;
};

QFont MakeFont(const DesignFont& design);

// Creates every control of the table inside window, in table order (later
// ones stack above earlier ones), each with its name as objectName. Buttons
// are never default buttons; scroll bars take the focus only when clicked.
void BuildControls(QWidget& window, std::span<const ControlDesign> table);

// Raises the named controls in turn, so the last one ends on top.
void StackBottomUp(QWidget& window, std::span<const char* const> names);

// A button that Enter does not press unless it has the focus.
void MakePlainButton(QPushButton& button);

// --- The dialog window --------------------------------------------------

struct DialogDesign {
    const char* caption;
    QRgb background;
    int clientWidth;   // twips
    int clientHeight;  // twips
    Centring centring;
};

// A modal dialog with a fixed border and a title bar with the caption only,
// no owner window, no default or cancel button: Enter presses the focused
// button, Escape does nothing, and every close request is refused, whoever
// makes it. The program closes it with CloseOnPurpose().
// It builds its controls from its table.
class FixedDialog : public QDialog {
public:
    FixedDialog(const DialogDesign& design, std::span<const ControlDesign> controls);

    // Centres the window on its screen by the dialog's rule. The frame size
    // comes from the window manager some milliseconds after the window is
    // shown; the dialog centres itself again once it is known.
    void CentreOnScreen();

protected:
    void CloseOnPurpose();

    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    template <class Widget>
    Widget* Control(const char* name) const {
        return findChild<Widget*>(QString::fromLatin1(name));
    }

private:
    QRgb background_;
    WindowCentring* centring_;  // owned by the dialog as its child
};

}  // namespace slidora::platform
