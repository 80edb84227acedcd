// Building the level options dialog, and the choice of level and game in it.
#include "ui/frmOptions.h"

#include "platform/display/Twips.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>
#include <array>
#include <cmath>

namespace slidora::ui {

namespace {

using platform::ControlDesign;
using platform::ControlKind;
using platform::DesignFont;

constexpr platform::DialogDesign kWindow{"Level Options", qRgb(255, 224, 192), 4695, 2610,
                                         platform::Centring::KeepHalfTwips};

constexpr DesignFont kCaptionFont{"Times New Roman", 12, true, true};
constexpr DesignFont kSmallFont{"Times New Roman", 9.75, true, false};
constexpr DesignFont kButtonFont{"Times New Roman", 12, true, false};

// Places inside a frame are measured from the frame's corner.
// clang-format off
constexpr std::array<ControlDesign, 10> kControls{{
    // name             kind                     in               Left  Top   Width Height content              font
    {"Frame1",         ControlKind::Frame,      nullptr,          120,  240, 2055, 1575, "Select a level:",    kCaptionFont},
    {"hscrLevelVal",   ControlKind::HScrollBar, "Frame1",         240,  480, 1575,  255, "",                   {}},
    {"lblLevelName",   ControlKind::Label,      "Frame1",         240,  960, 1575,  375, "",                   kCaptionFont},
    {"fraDifficulty",  ControlKind::Frame,      nullptr,         2520,  240, 2055, 1575, "Select difficulty:", kCaptionFont},
    {"lblGameVal",     ControlKind::Label,      "fraDifficulty",  420,  360,  255,  255, "1",                  kSmallFont},
    {"hscrGameVal",    ControlKind::HScrollBar, "fraDifficulty",  240,  720, 1455,  255, "",                   {}},
    {"lblEasier",      ControlKind::Label,      "fraDifficulty",  120, 1080,  615,  255, "Easier",             kSmallFont},
    {"lblHarder",      ControlKind::Label,      "fraDifficulty", 1200, 1080,  615,  255, "Harder",             kSmallFont},
    {"btnOK",          ControlKind::Button,     nullptr,          120, 2040,  855,  375, "OK",                 kButtonFont},
    {"btnRandomGame",  ControlKind::Button,     nullptr,         2880, 2040, 1695,  375, "Random Level",       kButtonFont},
}};
// clang-format on

constexpr int kGameLabelLeft = 420;  // at game 1
constexpr int kGameLabelStep = 125;  // further right for each game above 1
constexpr int kGameLabelTop = 360;
constexpr int kGameLabelSize = 255;

void SetTextColour(QLabel& label, QColor colour) {
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, colour);
    label.setPalette(palette);
}

void SetUpScrollBar(QScrollBar& bar, int maximum) {
    bar.setRange(1, maximum);
    bar.setValue(1);
    bar.setSingleStep(1);
    bar.setPageStep(1);
    bar.setTracking(false);  // values change on release, not while dragging
}

}  // namespace

frmOptions::frmOptions(engine::ModSlidora& mod, platform::Random& random)
    : FixedDialog(kWindow, kControls), mod_(mod), random_(random) {
    hscrLevelVal_ = Control<QScrollBar>("hscrLevelVal");
    hscrGameVal_ = Control<QScrollBar>("hscrGameVal");
    lblLevelName_ = Control<QLabel>("lblLevelName");
    lblGameVal_ = Control<QLabel>("lblGameVal");

    SetUpScrollBar(*hscrLevelVal_, engine::kLevelCount);
    SetUpScrollBar(*hscrGameVal_, engine::kGamesPerLevel);
    lblLevelName_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblLevelName_->setFrameStyle(QFrame::Box | QFrame::Plain);
    lblLevelName_->setLineWidth(1);
    QPalette white = lblLevelName_->palette();
    white.setColor(QPalette::Window, Qt::white);
    lblLevelName_->setPalette(white);
    lblLevelName_->setAutoFillBackground(true);
    lblGameVal_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    SetTextColour(*Control<QLabel>("lblEasier"), QColor(0, 0, 255));
    SetTextColour(*Control<QLabel>("lblHarder"), QColor(255, 0, 0));

    connect(hscrLevelVal_, &QScrollBar::valueChanged, this, &frmOptions::hscrLevelVal_Change);
    connect(hscrGameVal_, &QScrollBar::valueChanged, this, &frmOptions::hscrGameVal_Change);
    connect(Control<QPushButton>("btnRandomGame"), &QPushButton::clicked, this, &frmOptions::btnRandomGame_Click);
    connect(Control<QPushButton>("btnOK"), &QPushButton::clicked, this, &frmOptions::btnOK_Click);
    Load();
}

int frmOptions::ValueFromDraw(double r, int count) {
    const int value = static_cast<int>(std::floor(r * count + 1));
    return std::clamp(value, 1, count);
}

void frmOptions::Load() {
    lblLevelName_->setText(QString::fromStdString(mod_.levelNames[0]));
    CentreOnScreen();
    hscrLevelVal_->setValue(mod_.curLevel + 1);
    hscrGameVal_->setValue(mod_.curGame + 1);
}

void frmOptions::hscrLevelVal_Change(int value) {
    const auto index = static_cast<std::size_t>(std::clamp(value - 1, 0, engine::kLevelCount - 1));
    lblLevelName_->setText(QString::fromStdString(mod_.levelNames[index]));
}

void frmOptions::hscrGameVal_Change(int value) {
    const int left = kGameLabelLeft + kGameLabelStep * (value - 1);
    lblGameVal_->setGeometry(platform::TwipsRect(left, kGameLabelTop, kGameLabelSize, kGameLabelSize));
    lblGameVal_->setText(QString::number(value));
}

void frmOptions::btnRandomGame_Click() {
    random_.Randomize();
    hscrLevelVal_->setValue(ValueFromDraw(random_.Rnd(), engine::kLevelCount));
    hscrGameVal_->setValue(ValueFromDraw(random_.Rnd(), engine::kGamesPerLevel));
}

void frmOptions::btnOK_Click() {
    mod_.curLevel = hscrLevelVal_->value() - 1;
    mod_.curGame = hscrGameVal_->value() - 1;
    CloseOnPurpose();
}

}  // namespace slidora::ui
