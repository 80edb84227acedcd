// Building the About box.
#include "ui/frmAbout.h"

#include "ResourceIds.h"
#include "platform/Resources.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include <array>

namespace slidora::ui {

namespace {

using platform::ControlDesign;
using platform::ControlKind;
using platform::DesignFont;

constexpr platform::DialogDesign kWindow{"About Slidora", qRgb(255, 255, 128), 3840, 2190,
                                         platform::Centring::WholeTwips};

constexpr DesignFont kTitleFont{"Comic Sans MS", 12, true, false};
constexpr DesignFont kTextFont{"Comic Sans MS", 9.75, true, false};

// clang-format off
constexpr std::array<ControlDesign, 5> kControls{{
    // name       kind                  in       Left  Top   Width Height content  font
    {"imgIcon1", ControlKind::Picture, nullptr,  120,  240,  480,  480, "",       {}},
    {"lblTitle", ControlKind::Label,   nullptr,  840,  240, 2175,  375, "",       kTitleFont},
    {"imgIcon2", ControlKind::Picture, nullptr, 3240,  240,  480,  480, "",       {}},
    {"lblCredit",ControlKind::Label,   nullptr,  240,  840, 3360,  495,
     "Every block drawn, every puzzle tested, by the Slidora team.", kTextFont},
    {"btnOK",    ControlKind::Button,  nullptr, 1440, 1560,  975,  495, "OK",     kTextFont},
}};
// clang-format on

void ShowAboutIcon(QLabel& picture) {
    const QImage icon = platform::LoadResIconImage(resources::kAboutIcon);
    if (!icon.isNull()) picture.setPixmap(QPixmap::fromImage(icon));
}

}  // namespace

frmAbout::frmAbout() : FixedDialog(kWindow, kControls) {
    auto* title = Control<QLabel>("lblTitle");
    title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QPalette blue = title->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
    title->setPalette(blue);
    auto* credit = Control<QLabel>("lblCredit");
    credit->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    credit->setWordWrap(true);
    connect(Control<QPushButton>("btnOK"), &QPushButton::clicked, this, &frmAbout::CloseOnPurpose);
    Load();
}

void frmAbout::Load() {
    CentreOnScreen();
    Control<QLabel>("lblTitle")->setText(QStringLiteral("Slidora"));
    // Each picture loads the icon afresh, as the design has it.
    ShowAboutIcon(*Control<QLabel>("imgIcon1"));
    ShowAboutIcon(*Control<QLabel>("imgIcon2"));
}

}  // namespace slidora::ui
