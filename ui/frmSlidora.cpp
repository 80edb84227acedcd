// Building the main window, and showing the board and the labels from state.
#include "ui/frmSlidora.h"

#include "ResourceIds.h"
#include "engine/Navigation.h"
#include "help/ContextIDs.h"
#include "platform/DialogChrome.h"
#include "platform/HelpKeys.h"
#include "platform/Resources.h"
#include "platform/display/Twips.h"
#include "platform/display/WindowCentring.h"
#include "platform/sound/Sound.h"
#include "ui/frmAbout.h"
#include "ui/frmOptions.h"
#include "ui/frmWinGame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QTimer>

namespace slidora::ui {

using engine::kPieceCount;

namespace {

constexpr QRgb kBackground = qRgb(255, 255, 192);
constexpr QRgb kLabelText = qRgb(224, 224, 224);

// Looking for the sound output loads the sound libraries and talks to the
// server: work on another thread, but enough to hold up the window's first
// frame on a busy machine. So it waits until the window has been drawn; no
// player makes a move this soon.
constexpr int kSoundSearchDelayMs = 300;

// The board picture at its natural size inside a one-pixel border, which
// answers mouse movement by restoring the default pointer.
class BoardImage : public QLabel {
public:
    BoardImage(QWidget* parent, std::function<void()> moved) : QLabel(parent), moved_(std::move(moved)) {
        setMouseTracking(true);
    }

protected:
    void mouseMoveEvent(QMouseEvent*) override { moved_(); }

private:
    std::function<void()> moved_;
};

using platform::ControlDesign;
using platform::ControlKind;

constexpr platform::DesignFont kLabelFont{"Times New Roman", 12, true, true};

// Bottom to top: a later label is drawn above an earlier one.
// clang-format off
constexpr std::array<ControlDesign, 4> kLabels{{
    // name       kind                in       Left  Top  Width Height content   font
    {"lblLevel", ControlKind::Label, nullptr, 1440, 240, 2295,  375, "",       kLabelFont},
    {"Label3",   ControlKind::Label, nullptr,  600, 240,  855,  375, "Game:",  kLabelFont},
    {"Label2",   ControlKind::Label, nullptr, 3720, 240,  855,  375, "Moves:", kLabelFont},
    {"lblMoves", ControlKind::Label, nullptr, 4560, 240,  975,  375, "",       kLabelFont},
}};
// clang-format on

// The menus as the design lists them: a menu's row has no action, and its
// items follow it; a caption "-" is a separator.
struct MenuDesign {
    const char* name;
    const char* caption;
    int shortcut;  // a key combination; 0 for none
    void (frmSlidora::*action)();
};

engine::MouseButton GameButton(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton: return engine::MouseButton::Left;
        case Qt::RightButton: return engine::MouseButton::Right;
        default: return engine::MouseButton::Other;
    }
}

}  // namespace

frmSlidora::frmSlidora(engine::ModSlidora& mod, GameServices& services)
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                               Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      mod_(mod),
      services_(services),
      game_(mod, *this, platform::LoadResString) {
    setObjectName(QStringLiteral("frmSlidora"));
    setWindowTitle(QStringLiteral("Slidora"));
    setWindowIcon(platform::LoadResIcon(resources::kProgramIcon));

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(platform::TwipsSize(layout::kClientWidth, layout::kClientHeight));
    client->setAutoFillBackground(true);
    QPalette palette = client->palette();
    palette.setColor(QPalette::Window, QColor(kBackground));
    client->setPalette(palette);
    setCentralWidget(client);

    BuildBoard(*client);
    BuildLabels(*client);
    BuildMenus();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    centring_ = new platform::WindowCentring(*this, platform::Centring::KeepHalfTwips);
    horizontalPointer_ = platform::LoadResCursor(resources::kHorizontalPointerIcon);
    verticalPointer_ = platform::LoadResCursor(resources::kVerticalPointerIcon);
    Load();
}

frmSlidora::~frmSlidora() = default;

void frmSlidora::BuildBoard(QWidget& client) {
    auto* imgBoard = new BoardImage(&client, [this] { BoardPointer(); });
    imgBoard->setObjectName(QStringLiteral("imgBoard"));
    imgBoard->setFrameStyle(QFrame::Box | QFrame::Plain);
    imgBoard->setLineWidth(1);
    QPalette palette = imgBoard->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    imgBoard->setPalette(palette);
    imgBoard->setPixmap(QPixmap::fromImage(platform::LoadWindowPicture(platform::WindowPicture::Board)));
    const TwipsBox& place = layout::kBoard;
    imgBoard->setGeometry(platform::TwipsRect(place.left, place.top, place.width, place.height));

    for (int i = 0; i < kPieceCount; ++i) {
        PieceImage::Handlers handlers{
            [this, i](Qt::MouseButton button) { game_.PieceMouseDown(i, GameButton(button)); },
            [this, i] { PiecePointer(i); }};
        imgPiece_[i] = new PieceImage(&client, std::move(handlers));
        imgPiece_[i]->setObjectName(QStringLiteral("imgPiece%1").arg(i));
    }
}

void frmSlidora::BuildLabels(QWidget& client) {
    platform::BuildControls(client, kLabels);
    // Light grey, drawn straight on the wood of the board's top rail.
    for (const ControlDesign& design : kLabels) {
        auto* label = client.findChild<QLabel*>(QString::fromLatin1(design.name));
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, QColor(kLabelText));
        label->setPalette(palette);
        label->setIndent(0);
    }
    lblLevel_ = client.findChild<QLabel*>(QStringLiteral("lblLevel"));
    lblMoves_ = client.findChild<QLabel*>(QStringLiteral("lblMoves"));
}

void frmSlidora::BuildMenus() {
    // The direction pointer belongs to the board: the menu bar, a child of
    // the window, would otherwise show it too.
    menuBar()->setCursor(Qt::ArrowCursor);
    // clang-format off
    static constexpr std::array<MenuDesign, 12> kMenus{{
        // name            caption                shortcut                                   action
        {"mnuFile",       "&File",               0,                                          nullptr},
        {"fileNew",       "&New Game",           Qt::Key_F2,                                 &frmSlidora::fileNew_Click},
        {"fileSep",       "-",                   0,                                          nullptr},
        {"fileExit",      "E&xit",               0,                                          &frmSlidora::fileExit_Click},
        {"mnuLevels",     "&Levels",             0,                                          nullptr},
        {"levelsPrev",    "&Previous Level",     (Qt::CTRL | Qt::Key_P).toCombined(),        &frmSlidora::levelsPrev_Click},
        {"levelsRestart", "&Restart Level",      (Qt::CTRL | Qt::Key_R).toCombined(),        &frmSlidora::levelsRestart_Click},
        {"levelsNext",    "Next Level",          (Qt::CTRL | Qt::Key_N).toCombined(),        &frmSlidora::levelsNext_Click},
        {"mnuHelp",       "&Help",               0,                                          nullptr},
        {"helpHowTo",     "&How to Play  F1",    0,                                          &frmSlidora::helpHowTo_Click},
        {"helpSep",       "-",                   0,                                          nullptr},
        {"helpAbout",     "&About",              0,                                          &frmSlidora::helpAbout_Click},
    }};
    // clang-format on
    QMenu* menu = nullptr;
    for (const MenuDesign& design : kMenus) {
        const QString name = QString::fromLatin1(design.name);
        const QString caption = QString::fromUtf8(design.caption);
        if (design.action == nullptr && caption != QLatin1String("-")) {
            menu = menuBar()->addMenu(caption);
            menu->setObjectName(name);
            continue;
        }
        QAction* item = caption == QLatin1String("-") ? menu->addSeparator() : menu->addAction(caption);
        item->setObjectName(name);
        if (design.shortcut != 0) item->setShortcut(QKeySequence(design.shortcut));
        if (design.action != nullptr) connect(item, &QAction::triggered, this, design.action);
    }
    levelsPrev_ = findChild<QAction*>(QStringLiteral("levelsPrev"));
    levelsNext_ = findChild<QAction*>(QStringLiteral("levelsNext"));
}

void frmSlidora::fileNew_Click() { game_.FileNew(); }

void frmSlidora::fileExit_Click() { close(); }

void frmSlidora::levelsPrev_Click() { game_.LevelsPrev(); }

void frmSlidora::levelsRestart_Click() { game_.LevelsRestart(); }

void frmSlidora::levelsNext_Click() { game_.LevelsNext(); }

// The F1 in the item's caption is only text: F1 reaches the window's own help
// shortcut, which the item merely imitates.
void frmSlidora::helpHowTo_Click() { platform::PostHelpKey(); }

void frmSlidora::helpAbout_Click() {
    frmAbout dialog;
    platform::InstallHelpContext(dialog, help::kAboutHelpId, services_.helpBridge);
    dialog.exec();
}

// The window's load event: the program's start-up.
void frmSlidora::Load() {
    services_.help.InitHelp(static_cast<std::uint32_t>(winId()));
    // From here on a step that fails is skipped and start-up goes on.
    if (auto wave = platform::LoadResWave(resources::kWinWave)) mod_.winWave = std::move(*wave);
    if (auto wave = platform::LoadResWave(resources::kMoveWave)) mod_.moveWave = std::move(*wave);
    // Centring needs the frame's size, known only once the window is shown:
    // showEvent does it.
    engine::InitNavigation(mod_);
    platform::InstallHelpContext(*this, help::kMainWindowHelpId, services_.helpBridge);
}

void frmSlidora::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (centred_) return;
    centred_ = true;
    centring_->Start();
    QTimer::singleShot(kSoundSearchDelayMs, &services_.sound, &platform::SoundPlayer::FindOutput);
}

void frmSlidora::closeEvent(QCloseEvent* event) {
    // While a dialog is open the window waits for it: a Wayland compositor's
    // close reaches a window that the dialog blocks.
    if (QApplication::activeModalWidget() != nullptr) {
        event->ignore();
        return;
    }
    // Otherwise the unload always goes ahead, by Exit or by the close box.
    if (!unloaded_) {
        unloaded_ = true;
        services_.help.QuitHelp();
    }
    event->accept();
}

void frmSlidora::ShowPieces(const engine::Board& board) {
    for (int index = 0; index < kPieceCount; ++index) {
        const engine::Piece piece = board.piece(index);
        PieceImage& image = imgPiece(index);
        if (!piece.takesPart) {
            image.setVisible(false);
            continue;
        }
        ShowPicture(index, piece.vertical);
        image.SetPlace(PieceBox(index, piece, board.gameOver() && index == engine::kTargetPiece));
        image.setVisible(true);
    }
    NamePieces(board);
}

void frmSlidora::ShowPicture(int piece, bool vertical) {
    const std::pair shown{resources::PieceBitmapId(piece, vertical), platform::ApplicationPixelRatio()};
    auto& held = pictureShown_[static_cast<std::size_t>(piece)];
    if (held == shown) return;
    held = shown;
    imgPiece(piece).SetBitmap(platform::LoadResBitmap(shown.first, shown.second));
}

// Names for assistive technology, in the player's terms: which piece, and
// the cells it covers counted from 1, as the labels count games.
void frmSlidora::NamePieces(const engine::Board& board) {
    for (int index = 0; index < kPieceCount; ++index) {
        const engine::Piece piece = board.piece(index);
        if (!piece.takesPart) continue;
        const int column = piece.column + 1;
        const int row = piece.row + 1;
        const int last = (piece.vertical ? row : column) + engine::PieceLength(index) - 1;
        const QString what =
            index == engine::kTargetPiece ? QStringLiteral("Target piece") : QStringLiteral("Piece %1").arg(index);
        const QString where =
            piece.vertical ? QStringLiteral("vertical, column %1, rows %2 to %3").arg(column).arg(row).arg(last)
                           : QStringLiteral("horizontal, row %1, columns %2 to %3").arg(row).arg(column).arg(last);
        imgPiece(index).setAccessibleName(what + QStringLiteral(", ") + where);
    }
}

void frmSlidora::ShowMoves() { lblMoves_->setText(QString::fromStdString(engine::MovesText(mod_))); }

void frmSlidora::ShowLevel() { lblLevel_->setText(QString::fromStdString(engine::LevelText(mod_))); }

void frmSlidora::EnableLevelMenus(bool previous, bool next) {
    levelsPrev_->setEnabled(previous);
    levelsNext_->setEnabled(next);
}

// The pieces have just been moved, and Qt draws them only when the event loop
// reaches the paint it has posted to the window, at low priority: after
// this handler, and so after the sound has been handed to the server, which
// takes the better part of a millisecond. The player sees the move first and
// hears it a moment later instead: the window's pending paint is drawn and
// flushed here, and the sound starts right after it.
void frmSlidora::PlayWave(const std::vector<std::uint8_t>& wave) {
    QCoreApplication::sendPostedEvents(this, QEvent::UpdateRequest);
    services_.sound.PlaySoundA(wave, nullptr, platform::SND_MEMORY | platform::SND_ASYNC);
}

void frmSlidora::ShowWinDialog() {
    frmWinGame dialog(mod_);
    platform::InstallHelpContext(dialog, help::kWinHelpId, services_.helpBridge);
    dialog.exec();
}

void frmSlidora::ShowOptionsDialog() {
    frmOptions dialog(mod_, services_.random);
    platform::InstallHelpContext(dialog, help::kOptionsHelpId, services_.helpBridge);
    dialog.exec();
}

void frmSlidora::PiecePointer(int piece) {
    if (board().gameOver()) return;
    SetPointer(board().piece(piece).vertical ? resources::kVerticalPointerIcon : resources::kHorizontalPointerIcon);
}

void frmSlidora::BoardPointer() { SetPointer(kDefaultPointer); }

void frmSlidora::SetPointer(int pointerId) {
    // Mouse moves come many times a second: only a change of pointer reaches
    // the window system.
    if (pointerId == pointerId_) return;
    pointerId_ = pointerId;
    const std::optional<QCursor>& custom =
        pointerId == resources::kVerticalPointerIcon ? verticalPointer_ : horizontalPointer_;
    if (pointerId == kDefaultPointer || !custom) unsetCursor();
    else setCursor(*custom);
}

}  // namespace slidora::ui
