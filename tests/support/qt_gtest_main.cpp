// main() for the GoogleTest executables that need a QApplication. Unless the
// caller chose a platform, windows are made on Qt's offscreen platform.
#include "platform/display/Fonts.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    slidora::platform::InstallFontSubstitutions();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
