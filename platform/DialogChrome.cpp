// Building dialogs' controls from design tables, and the fixed dialog window itself.
#include "platform/DialogChrome.h"

#include "platform/display/Twips.h"
#include "platform/display/WindowCentring.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>

namespace slidora::platform {

namespace {

QWidget* ContainerFor(QWidget& window, const ControlDesign& design) {
    if (design.container == nullptr) return &window;
    auto* frame = window.findChild<QWidget*>(QString::fromLatin1(design.container));
    return frame != nullptr ? frame : &window;
}

QWidget* CreateControl(const ControlDesign& design, QWidget* parent) {
    const QString content = QString::fromUtf8(design.content);
    switch (design.kind) {
        case ControlKind::Picture: {
            auto* picture = new QLabel(parent);
            picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);  // natural size, never stretched
            return picture;
        }
        case ControlKind::Label: {
            auto* label = new QLabel(content, parent);
            label->setTextFormat(Qt::PlainText);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            return label;
        }
        case ControlKind::Button: {
            auto* button = new QPushButton(content, parent);
            MakePlainButton(*button);
            return button;
        }
        case ControlKind::Frame: return new QGroupBox(content, parent);
        case ControlKind::HScrollBar: {
            auto* bar = new QScrollBar(Qt::Horizontal, parent);
            bar->setFocusPolicy(Qt::ClickFocus);
            return bar;
        }
    }
    return nullptr;
}

}  // namespace

QFont MakeFont(const DesignFont& design) {
    QFont font(QString::fromLatin1(design.family));
    font.setPointSizeF(design.points);
    font.setBold(design.bold);
    font.setItalic(design.italic);
    return font;
}

void BuildControls(QWidget& window, std::span<const ControlDesign> table) {
    for (const ControlDesign& design : table) {
        QWidget* control = CreateControl(design, ContainerFor(window, design));
        control->setObjectName(QString::fromLatin1(design.name));
        control->setGeometry(TwipsRect(design.left, design.top, design.width, design.height));
        if (design.font.family != nullptr) control->setFont(MakeFont(design.font));
    }
}

void StackBottomUp(QWidget& window, std::span<const char* const> names) {
    for (const char* name : names) {
        if (auto* control = window.findChild<QWidget*>(QString::fromLatin1(name))) control->raise();
    }
}

void MakePlainButton(QPushButton& button) {
    button.setAutoDefault(false);
    button.setDefault(false);
}

FixedDialog::FixedDialog(const DialogDesign& design, std::span<const ControlDesign> controls)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      background_(design.background),
      centring_(new WindowCentring(*this, design.centring)) {
    setWindowTitle(QString::fromUtf8(design.caption));
    setModal(true);
    setFixedSize(TwipsSize(design.clientWidth, design.clientHeight));
    BuildControls(*this, controls);
}

void FixedDialog::CentreOnScreen() { centring_->CentreNow(); }

void FixedDialog::CloseOnPurpose() { done(QDialog::Accepted); }

void FixedDialog::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Escape:
            event->accept();  // there is no cancel button
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (auto* button = qobject_cast<QPushButton*>(focusWidget()); button != nullptr && button->isEnabled()) {
                button->click();
            }
            event->accept();
            return;
        default: QDialog::keyPressEvent(event);
    }
}

void FixedDialog::closeEvent(QCloseEvent* event) {
    // Every close request is refused: the player leaves through one of the
    // dialog's buttons. The window manager's close on X11 arrives as a
    // spontaneous event, but a Wayland compositor's close arrives through the
    // window's own close(), just as a program's would; the dialog's buttons
    // end it with done(), which hides it without asking here.
    event->ignore();
}

// The background is painted rather than set in the dialog's palette: a
// palette set on the dialog hands each of its controls a palette of its own,
// new at every opening, and the style's pictures of buttons and scroll bars,
// cached by palette, would be drawn and kept anew for each opening.
void FixedDialog::paintEvent(QPaintEvent* event) {
    QPainter(this).fillRect(event->rect(), QColor::fromRgb(background_));
}

void FixedDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) centring_->Start();
}

}  // namespace slidora::platform
