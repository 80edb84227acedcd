// The picture and icon generator run again: it draws the very bytes the
// build embedded, both sets of pictures and the icons.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(ArtGenerator, DrawsTheSameBytesEveryRun) {
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    QProcess generator;
    generator.start(QStringLiteral(SLIDORA_BIN_DIR "/slidora_artgen"), {out.path()});
    ASSERT_TRUE(generator.waitForFinished(300000));
    ASSERT_EQ(generator.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(generator.exitCode(), 0);

    const QDir fresh(out.path() + "/res");
    const QDir built(QStringLiteral(SLIDORA_GENERATED_DIR "/res"));
    int compared = 0;
    for (QDirIterator it(fresh.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString relative = fresh.relativeFilePath(it.next());
        EXPECT_TRUE(Contents(fresh.filePath(relative)) == Contents(built.filePath(relative))) << relative.toStdString();
        ++compared;
    }
    // 31 piece pictures and the board in two sets, and four icons.
    EXPECT_EQ(compared, 2 * 32 + 4);
}

}  // namespace
