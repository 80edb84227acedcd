// Building the win dialog and recording the choice made in it.
#include "ui/frmWinGame.h"

#include "engine/Navigation.h"
#include "platform/Resources.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace slidora::ui {

namespace {

using platform::ControlDesign;
using platform::ControlKind;
using platform::DesignFont;

constexpr platform::DialogDesign kWindow{"You Win!!", qRgb(192, 192, 255), 5625, 4290,
                                         platform::Centring::KeepHalfTwips};

constexpr DesignFont kGreetingFont{"Times New Roman", 14.25, true, true};
constexpr DesignFont kScoreFont{"Times New Roman", 24, true, false};
constexpr DesignFont kButtonFont{"Times New Roman", 9.75, true, false};

// clang-format off
constexpr std::array<ControlDesign, 10> kControls{{
    // name          kind                  in       Left  Top   Width Height content               font
    {"Image2",      ControlKind::Picture, nullptr,    0,    0, 4125, 1920, "",                   {}},
    {"Label1",      ControlKind::Label,   nullptr,  600,  240, 2175,  375, "Congratulations!",   kGreetingFont},
    {"Label2",      ControlKind::Label,   nullptr, 1200,  600, 2175,  375, "You Solved It!",     kGreetingFont},
    {"Label15",     ControlKind::Label,   nullptr, 1560,  960, 2295,  375, "Here's Your Score!", kGreetingFont},
    {"Image1",      ControlKind::Picture, nullptr, 3000, 1680, 2445, 2580, "",                   {}},
    {"lblScore",    ControlKind::Label,   nullptr, 4080, 2400,  960,  495, "",                   kScoreFont},
    {"btnOption0",  ControlKind::Button,  nullptr,  120, 2160, 2295,  375, "Go To Next Level",   kButtonFont},
    {"btnOption1",  ControlKind::Button,  nullptr,  120, 2640, 2295,  375, "Replay Same Level",  kButtonFont},
    {"btnOption2",  ControlKind::Button,  nullptr,  120, 3120, 2295,  375, "Choose New Level",   kButtonFont},
    {"btnOption3",  ControlKind::Button,  nullptr,  120, 3720,  855,  375, "Close",              kButtonFont},
}};
// clang-format on

// From the bottom up.
constexpr std::array<const char*, 10> kStacking{"Image2", "Label15",    "Label1",     "Image1",     "lblScore",
                                                "Label2", "btnOption0", "btnOption1", "btnOption2", "btnOption3"};

constexpr auto kNextLevelButton = static_cast<std::size_t>(engine::WinChoice::NextLevel);

void ShowPicture(QLabel& picture, platform::WindowPicture which) {
    const QImage image = platform::LoadWindowPicture(which);
    if (!image.isNull()) picture.setPixmap(QPixmap::fromImage(image));
}

}  // namespace

frmWinGame::frmWinGame(engine::ModSlidora& mod) : FixedDialog(kWindow, kControls), mod_(mod) {
    platform::StackBottomUp(*this, kStacking);
    for (std::size_t i = 0; i < btnOption_.size(); ++i) {
        const QString name = QStringLiteral("btnOption%1").arg(i);
        btnOption_[i] = findChild<QPushButton*>(name);
        connect(btnOption_[i], &QPushButton::clicked, this, [this, i] { btnOption_Click(static_cast<int>(i)); });
    }
    lblScore_ = Control<QLabel>("lblScore");
    lblScore_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QPalette black = lblScore_->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    lblScore_->setPalette(black);

    // Only Close is reached with Tab; the others take the focus when clicked.
    for (int i : {0, 1, 2}) btnOption_[i]->setFocusPolicy(Qt::ClickFocus);
    setTabOrder(btnOption_[0], btnOption_[1]);
    setTabOrder(btnOption_[1], btnOption_[3]);
    setTabOrder(btnOption_[3], btnOption_[2]);

    ShowPicture(*Control<QLabel>("Image2"), platform::WindowPicture::WinBubble);
    ShowPicture(*Control<QLabel>("Image1"), platform::WindowPicture::WinRosette);
    Load();
}

void frmWinGame::Load() {
    CentreOnScreen();
    lblScore_->setText(QString::number(engine::Score(engine::ParFromText(mod_.parMoves), mod_.moveCount)));
    if (engine::IsLastPuzzle(mod_)) btnOption_[kNextLevelButton]->setEnabled(false);
}

void frmWinGame::btnOption_Click(int index) {
    mod_.winChoice = static_cast<engine::WinChoice>(index);
    CloseOnPurpose();
}

}  // namespace slidora::ui
