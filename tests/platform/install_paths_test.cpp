// Finding the game's files from a folder whose name is not valid in the file system's encoding.
#include "platform/InstallPaths.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace slidora::platform {
namespace {

// Makes the folder `name` (raw bytes) inside `parent` holding an empty
// file "slidora-help"; returns the folder's full name in bytes.
QByteArray MakeFolderWithViewer(const QTemporaryDir& parent, const QByteArray& name) {
    const QByteArray folder = QFile::encodeName(parent.path()) + '/' + name;
    EXPECT_EQ(::mkdir(folder.constData(), 0700), 0);
    const int fd = ::open((folder + "/slidora-help").constData(), O_WRONLY | O_CREAT, 0700);
    EXPECT_GE(fd, 0);
    ::close(fd);
    return folder;
}

TEST(InstallPaths, AFolderOfAnyNameLeadsToItsFiles) {
    QTemporaryDir parent;
    ASSERT_TRUE(parent.isValid());
    const QByteArray names[] = {"plain", "caf\xc3\xa9", "latin1-caf\xe9", "bytes-\xff\xfe-\x80"};
    for (const QByteArray& name : names) {
        SCOPED_TRACE(name.toHex().toStdString());
        const QByteArray folder = MakeFolderWithViewer(parent, name);
        const QString path = FolderPath(folder);
        const QString viewer =
            FileForGame(path, QStringLiteral("../lib/games/slidora"), QStringLiteral("slidora-help"));
        EXPECT_TRUE(QFileInfo(viewer).isFile()) << viewer.toStdString();
        // The bytes the system is given lead to the same file.
        struct stat byPath {};
        struct stat byName {};
        ASSERT_EQ(::stat(QFile::encodeName(viewer).constData(), &byPath), 0);
        ASSERT_EQ(::stat((folder + "/slidora-help").constData(), &byName), 0);
        EXPECT_EQ(byPath.st_ino, byName.st_ino);
    }
    // A valid name stays the name.
    const QByteArray valid = QFile::encodeName(parent.path()) + "/caf\xc3\xa9";
    EXPECT_EQ(FolderPath(valid), QFile::decodeName(valid));
}

}  // namespace
}  // namespace slidora::platform
