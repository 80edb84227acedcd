// Which window system the game picks and where it finds its files.
#include "platform/InstallPaths.h"
#include "platform/display/DisplayPlatform.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace slidora::platform {
namespace {

struct DisplayCase {
    const char* qpaPlatform;
    const char* display;
    QStringList installed;
    const char* platforms;  // for QT_QPA_PLATFORM; empty: none to start on
};

TEST(DisplayChoiceRule, AnXServerWinsUnlessTheUserChoseAndOnlyInstalledPlatformsAreAskedFor) {
    const QStringList all = {QStringLiteral("xcb"), QStringLiteral("wayland"), QStringLiteral("offscreen")};
    const QStringList noWayland = {QStringLiteral("xcb"), QStringLiteral("offscreen")};
    const QStringList noX11 = {QStringLiteral("wayland"), QStringLiteral("offscreen")};
    const DisplayCase cases[] = {
        {nullptr, ":0", all, "xcb;wayland"},  // Wayland if the X server refuses
        {"", ":1", all, "xcb;wayland"},       // set but empty is unset
        {nullptr, nullptr, all, "wayland"},   // Wayland only
        {nullptr, "", all, "wayland"},
        {"wayland", ":0", all, "wayland"},  // the user's choice stands
        {"offscreen", nullptr, all, "offscreen"},
        {"XCB:nograb", nullptr, all, "XCB:nograb"},  // names in any case, with options
        // A missing plugin is never asked for; with none left, nothing is.
        {nullptr, ":0", noWayland, "xcb"},
        {nullptr, ":0", noX11, "wayland"},
        {nullptr, nullptr, noWayland, ""},  // a Wayland session without qt6-wayland
        {"wayland", ":0", noWayland, ""},   // the user's choice is not overruled
        {"wayland;xcb:nograb", ":0", noWayland, "xcb:nograb"},
        {nullptr, ":0", {}, ""},
    };
    for (const DisplayCase& c : cases) {
        EXPECT_EQ(ChooseDisplay(c.qpaPlatform, c.display, c.installed).toStdString(), c.platforms)
            << "QT_QPA_PLATFORM=" << (c.qpaPlatform ? c.qpaPlatform : "(unset)")
            << " DISPLAY=" << (c.display ? c.display : "(unset)") << " installed "
            << c.installed.join(u',').toStdString();
    }
}

// Plugins as Qt installs them, copied into a folder of the test's own.
TEST(PlatformPlugins, AreKnownByTheKeysInTheirMetadata) {
    const QString qtPlugins = QLibraryInfo::path(QLibraryInfo::PluginsPath);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const auto copy = [&](const QString& from, const QString& to) {
        ASSERT_TRUE(QFile::copy(qtPlugins + from, folder.filePath(to))) << from.toStdString();
    };
    copy(QStringLiteral("/platforms/libqoffscreen.so"), QStringLiteral("libqoffscreen.so"));
    copy(QStringLiteral("/platforms/libqminimal.so"), QStringLiteral("libsomethingelse.so"));
    copy(QStringLiteral("/imageformats/libqgif.so"), QStringLiteral("libqgif.so"));  // a plugin, not a platform
    QFile junk(folder.filePath(QStringLiteral("libqjunk.so")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a library");
    junk.close();

    QStringList found = InstalledPlatforms({folder.path(), folder.filePath(QStringLiteral("missing"))});
    found.sort();
    EXPECT_EQ(found.join(u',').toStdString(), "minimal,offscreen");
}

// Sets an environment variable for as long as it lives.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value)
        : name_(name), wasSet_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
        qputenv(name, value);
    }
    ~ScopedVariable() { wasSet_ ? qputenv(name_, old_) : qunsetenv(name_); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    bool wasSet_;
    QByteArray old_;
};

TEST(PlatformPlugins, AreLookedForWhereQtLooks) {
    const ScopedVariable pluginPath("QT_PLUGIN_PATH", "/one:/two");
    const ScopedVariable platformPath("QT_QPA_PLATFORM_PLUGIN_PATH", "/three");
    const QStringList folders = PlatformPluginFolders();
    const QString qtFolder = QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms");
    EXPECT_EQ(folders.join(u':').toStdString(), "/three:/one/platforms:/two/platforms:" + qtFolder.toStdString());
}

class GameFiles : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("games")));
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("lib/games/slidora")));
    }
    void Touch(const QString& relative) {
        QFile file(root.filePath(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QString Game() const { return root.filePath(QStringLiteral("games")); }
    QString Find() const {
        return FileForGame(Game(), QStringLiteral("../lib/games/slidora"), QStringLiteral("slidora-help"));
    }
    QTemporaryDir root;
};

TEST_F(GameFiles, TheInstalledPlaceComesFirst) {
    Touch(QStringLiteral("lib/games/slidora/slidora-help"));
    Touch(QStringLiteral("games/slidora-help"));
    EXPECT_EQ(Find(), root.filePath(QStringLiteral("lib/games/slidora/slidora-help")));
}

TEST_F(GameFiles, BesideTheGameWhenNotInstalled) {
    Touch(QStringLiteral("games/slidora-help"));
    EXPECT_EQ(Find(), root.filePath(QStringLiteral("games/slidora-help")));
}

TEST_F(GameFiles, MissingEverywhereNamesTheInstalledPlace) {
    EXPECT_EQ(Find(), root.filePath(QStringLiteral("lib/games/slidora/slidora-help")));
}

TEST(GameFilesInTheBuildTree, AllBesideTheGame) {
    // The test programs run from the build tree's bin/, as the game does.
    const QString bin = QCoreApplication::applicationDirPath();
    EXPECT_EQ(HelpViewerProgram(), bin + QStringLiteral("/slidora-help"));
    EXPECT_EQ(SoundOutputModule(), bin + QStringLiteral("/libslidora_sound_output.so"));
    EXPECT_EQ(HelpFileFolder(), bin);
}

}  // namespace
}  // namespace slidora::platform
