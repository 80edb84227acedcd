// The theme icons are the game's window icon, enlarged by repeating pixels:
// no colour of their own, nothing moved, crisp edges.
#include <QImage>
#include <QImageReader>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

QImage WindowIcon() {
    return QImage(QStringLiteral(SLIDORA_GENERATED_DIR "/res/icon/1.ico"), "ICO")
        .convertToFormat(QImage::Format_ARGB32);
}

QString ThemeIconPath(int size) {
    return QStringLiteral(SLIDORA_ICON_THEME_DIR "/%1x%1/apps/" SLIDORA_APP_ID ".png").arg(size);
}

QImage ThemeIcon(int size) { return QImage(ThemeIconPath(size), "PNG").convertToFormat(QImage::Format_ARGB32); }

// True if the icon has this colour at (x, y) or one pixel around it.
bool NearbyInIcon(const QImage& icon, int x, int y, QRgb colour) {
    for (int sy = std::max(0, y - 1); sy <= std::min(icon.height() - 1, y + 1); ++sy)
        for (int sx = std::max(0, x - 1); sx <= std::min(icon.width() - 1, x + 1); ++sx)
            if (icon.pixel(sx, sy) == colour) return true;
    return false;
}

class ThemeIconSize : public testing::TestWithParam<int> {
protected:
    void SetUp() override {
        icon = WindowIcon();
        ASSERT_EQ(icon.size(), QSize(32, 32)) << "the window icon was not built or not read";
        themed = ThemeIcon(GetParam());
        ASSERT_FALSE(themed.isNull()) << ThemeIconPath(GetParam()).toStdString();
    }
    QImage icon;
    QImage themed;
};

TEST_P(ThemeIconSize, IsAPngOfTheThemeSize) {
    QImageReader reader(ThemeIconPath(GetParam()));
    EXPECT_EQ(reader.format(), "png");
    EXPECT_EQ(themed.size(), QSize(GetParam(), GetParam()));
}

TEST_P(ThemeIconSize, EveryPixelIsTheWindowIconsPixelThere) {
    const int size = GetParam();
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const QRgb colour = themed.pixel(x, y);
            ASSERT_TRUE(NearbyInIcon(icon, x * 32 / size, y * 32 / size, colour))
                << "pixel (" << x << ", " << y << ") = " << std::hex << colour << " is not the icon's there";
        }
    }
}

// Sizes that are whole multiples of the icon's 32 pixels.
class ThemeIconWholeFactor : public ThemeIconSize {};

TEST_P(ThemeIconWholeFactor, RepeatsEachPixelAsASquare) {
    const int size = GetParam();
    const int factor = size / 32;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            ASSERT_EQ(themed.pixel(x, y), icon.pixel(x / factor, y / factor)) << "at (" << x << ", " << y << ")";
}

INSTANTIATE_TEST_SUITE_P(Hicolor, ThemeIconSize, testing::Values(32, 48, 64, 128, 256));
INSTANTIATE_TEST_SUITE_P(Hicolor, ThemeIconWholeFactor, testing::Values(32, 64, 128, 256));

}  // namespace
