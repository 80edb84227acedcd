// Registers the stand-ins for the fonts the windows were designed with.
#include "platform/display/Fonts.h"

#include <QFont>

namespace slidora::platform {

void InstallFontSubstitutions() {
    QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
    QFont::insertSubstitution(QStringLiteral("Comic Sans MS"), QStringLiteral("Comic Neue"));
}

}  // namespace slidora::platform
