// The player without a working sound server: no server at all, and one that
// takes the connection and never answers. Either way the UI thread must get
// its calls back at once and hear nothing of it. Playback through a live
// server is tested by playback_test.sh.
#include "platform/InstallPaths.h"
#include "platform/sound/Sound.h"
#include "wave_analysis.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace slidora::platform {

// The player's states by name in failure messages.
static void PrintTo(SoundPlayer::Output output, std::ostream* os) {
    constexpr std::array<const char*, 5> kNames{"NotLookedFor", "LookingFor", "Ready", "Unavailable", "NoModule"};
    *os << kNames.at(static_cast<std::size_t>(output));
}

namespace {

using Output = SoundPlayer::Output;

std::vector<std::uint8_t> MoveWave() {
    return testing::ReadBytes(std::string(SLIDORA_GENERATED_DIR) + "/res/wave/102.wav");
}

// Counts Qt's warnings while it lives.
class WarningCounter {
public:
    WarningCounter() : previous_(qInstallMessageHandler(&Count)) { count_ = 0; }
    ~WarningCounter() { qInstallMessageHandler(previous_); }
    static int count() { return count_; }

private:
    static void Count(QtMsgType type, const QMessageLogContext&, const QString&) {
        if (type != QtDebugMsg && type != QtInfoMsg) ++count_;
    }
    static inline int count_ = 0;
    QtMessageHandler previous_;
};

// A unix socket that takes connections into its backlog and never answers:
// a sound server that has hung.
class HungServer {
public:
    explicit HungServer(const QString& path) {
        fd_ = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = path.toLocal8Bit();
        if (fd_ < 0 || static_cast<std::size_t>(name.size()) >= sizeof address.sun_path) return;
        std::copy(name.begin(), name.end(), address.sun_path);
        listening_ = bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && listen(fd_, 16) == 0;
    }
    ~HungServer() {
        for (const int client : clients_) close(client);
        if (fd_ >= 0) close(fd_);
    }
    bool listening() const { return listening_; }
    int fd() const { return fd_; }

    // True while no client has hung up on the server: a search that has
    // connected is still waiting for the answer, or none has connected yet.
    // Takes what has come in and reads what the clients sent, never answering.
    bool NoClientHungUp() {
        while (true) {
            pollfd incoming{fd_, POLLIN, 0};
            if (poll(&incoming, 1, 0) != 1) break;
            const int client = accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (client < 0) break;
            clients_.push_back(client);
        }
        for (const int client : clients_) {
            std::array<char, 4096> sent{};
            ssize_t got = 0;
            while ((got = recv(client, sent.data(), sent.size(), MSG_DONTWAIT)) > 0) {
            }
            if (got == 0) return false;
        }
        return true;
    }

private:
    int fd_ = -1;
    bool listening_ = false;
    std::vector<int> clients_;
};

class SoundPlayerWithoutServer : public ::testing::Test {
protected:
    void PointAt(const QString& socketPath) { setenv("PULSE_SERVER", qPrintable("unix:" + socketPath), 1); }
    QTemporaryDir dir_;
};

TEST_F(SoundPlayerWithoutServer, RefusesWhatIsNoSoundAtOnce) {
    PointAt(dir_.filePath("none"));
    SoundPlayer player;
    const std::vector<std::uint8_t> wave = MoveWave();
    const std::vector<std::uint8_t> garbage(100, 0x52);
    const std::vector<std::uint8_t> cut(wave.begin(), wave.begin() + 40);
    EXPECT_FALSE(player.PlaySoundA({}, nullptr, SND_MEMORY | SND_ASYNC));
    EXPECT_FALSE(player.PlaySoundA(garbage, nullptr, SND_MEMORY | SND_ASYNC));
    EXPECT_FALSE(player.PlaySoundA(cut, nullptr, SND_MEMORY | SND_ASYNC));
    EXPECT_FALSE(player.PlaySoundA(wave, nullptr, SND_ASYNC)) << "a file name, which the player does not take";
}

TEST_F(SoundPlayerWithoutServer, NoServerMeansSilenceWithoutComplaint) {
    PointAt(dir_.filePath("none"));
    WarningCounter warnings;
    const std::vector<std::uint8_t> wave = MoveWave();
    SoundPlayer player;
    EXPECT_FALSE(player.PlaySoundA(wave, nullptr, SND_MEMORY | SND_ASYNC)) << "no output yet";
    ASSERT_TRUE(QTest::qWaitFor([&] { return player.output() != Output::LookingFor; }, 10000));
    EXPECT_EQ(player.output(), Output::Unavailable);
    for (int move = 0; move < 200; ++move) {
        EXPECT_FALSE(player.PlaySoundA(wave, nullptr, SND_MEMORY | SND_ASYNC));
    }
    EXPECT_LE(WarningCounter::count(), 1);
}

TEST_F(SoundPlayerWithoutServer, HungServerNeverHoldsUpTheCaller) {
    const QString socketPath = dir_.filePath("hung");
    HungServer server(socketPath);
    ASSERT_TRUE(server.listening());
    PointAt(socketPath);
    const std::vector<std::uint8_t> wave = MoveWave();
    {
        SoundPlayer player;
        player.FindOutput();
        QTest::qWait(50);
        EXPECT_EQ(player.output(), Output::LookingFor);
        EXPECT_FALSE(player.PlaySoundA(wave, nullptr, SND_MEMORY | SND_ASYNC));
        EXPECT_FALSE(player.PlaySoundA(wave, nullptr, SND_MEMORY | SND_ASYNC));
        EXPECT_EQ(player.output(), Output::LookingFor);
    }
    // The search gives up only by hanging up; the player went before that.
    EXPECT_TRUE(server.NoClientHungUp()) << "the player waited for the search to give up";
}

// The program may end as soon as the player has gone, and a library loaded
// while the program runs its finalisers has its initialisers run again (under
// AddressSanitizer the runtime then aborts). So when the player goes the
// module is loaded, or refused, never still loading: even when the search
// then waits on a hung server.
TEST_F(SoundPlayerWithoutServer, LeavesTheModuleLoadedNotLoadingWhenItGoes) {
    const QByteArray module = QFile::encodeName(SoundOutputModule());
    void* before = dlopen(module.constData(), RTLD_LAZY | RTLD_NOLOAD);
    if (before) {
        dlclose(before);
        GTEST_SKIP() << "an earlier test in this process loaded the module";
    }
    const QString socketPath = dir_.filePath("hung");
    HungServer server(socketPath);
    ASSERT_TRUE(server.listening());
    PointAt(socketPath);
    {
        SoundPlayer player;
        player.FindOutput();
    }
    void* after = dlopen(module.constData(), RTLD_LAZY | RTLD_NOLOAD);
    EXPECT_NE(after, nullptr) << module.constData() << " was still being loaded";
    if (after) dlclose(after);
    EXPECT_TRUE(server.NoClientHungUp()) << "the player waited for the hung server";
}

TEST_F(SoundPlayerWithoutServer, GivesUpOnAHungServer) {
    const QString socketPath = dir_.filePath("hung");
    HungServer server(socketPath);
    ASSERT_TRUE(server.listening());
    PointAt(socketPath);
    SoundPlayer player;
    player.FindOutput();
    ASSERT_TRUE(QTest::qWaitFor([&] { return player.output() != Output::LookingFor; }, 20000));
    EXPECT_EQ(player.output(), Output::Unavailable);
    EXPECT_FALSE(player.PlaySoundA(MoveWave(), nullptr, SND_MEMORY | SND_ASYNC));
}

// A unix socket whose every connection is closed as soon as it is taken: a
// sound server that is going down. Counts the connections.
class ClosingServer {
public:
    explicit ClosingServer(const QString& path) : server_(path) {}
    bool listening() const { return server_.listening(); }
    int fd() const { return server_.fd(); }
    // Takes and closes what has come in; the count so far.
    int Connections() {
        while (true) {
            const int connection = accept4(fd(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (connection < 0) return connections_;
            close(connection);
            ++connections_;
        }
    }

private:
    HungServer server_;
    int connections_ = 0;
};

// Lost for now, not for good: plays after a failed search look again, but
// not at every move.
TEST_F(SoundPlayerWithoutServer, LooksAgainAtLaterPlaysEveryFewSeconds) {
    const QString socketPath = dir_.filePath("closing");
    ClosingServer server(socketPath);
    ASSERT_TRUE(server.listening());
    ASSERT_EQ(fcntl(server.fd(), F_SETFL, O_NONBLOCK), 0);
    PointAt(socketPath);
    const std::vector<std::uint8_t> wave = MoveWave();
    SoundPlayer player;
    player.FindOutput();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return server.Connections() == 1 && player.output() == Output::Unavailable; }, 10000));
    // A move every 50 ms for five intervals.
    const auto interval = std::chrono::duration_cast<std::chrono::milliseconds>(SoundPlayer::kSearchInterval).count();
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 5 * interval) {
        EXPECT_FALSE(player.PlaySoundA(wave, nullptr, SND_MEMORY | SND_ASYNC));
        server.Connections();
        QTest::qWait(50);
    }
    const qint64 elapsed = clock.elapsed();
    (void)QTest::qWaitFor([&] { return player.output() != Output::LookingFor; }, 5000);
    const int searches = server.Connections() - 1;
    EXPECT_GE(searches, 2) << "the plays looked again";
    EXPECT_LE(searches, elapsed / interval + 1) << "over " << elapsed << " ms";
}

// The process's threads but libpulse's own (named "threaded-ml"), which come
// and go with each connection to a server.
int ThreadsButTheSoundLibrarys() {
    int count = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        if (name != "threaded-ml") ++count;
    }
    return count;
}

// Searches take a thread, and against a server that hangs, seconds: the
// player's worker makes them, never the thread that plays, even when a new
// search is due. Each search here hangs for seconds, so a thread started for
// one would still be there.
TEST_F(SoundPlayerWithoutServer, APlayStartsNoSearchOnItsThread) {
    const QString socketPath = dir_.filePath("hung");
    HungServer server(socketPath);
    ASSERT_TRUE(server.listening());
    PointAt(socketPath);
    const std::vector<std::uint8_t> wave = MoveWave();
    SoundPlayer player;
    player.FindOutput();
    ASSERT_TRUE(QTest::qWaitFor([&] { return player.output() != Output::LookingFor; }, 20000));
    ASSERT_EQ(player.output(), Output::Unavailable);
    // The first search began over kSearchInterval ago: another is due.
    const int before = ThreadsButTheSoundLibrarys();
    EXPECT_FALSE(player.PlaySoundA(wave, nullptr, SND_MEMORY | SND_ASYNC));
    EXPECT_EQ(ThreadsButTheSoundLibrarys(), before) << "the play started a thread";
}

// After a search that found no server the player looks again by itself, so
// that the first move after the server has come back is heard.
TEST_F(SoundPlayerWithoutServer, LooksAgainWithoutWaitingForAPlay) {
    const QString socketPath = dir_.filePath("closing");
    ClosingServer server(socketPath);
    ASSERT_TRUE(server.listening());
    ASSERT_EQ(fcntl(server.fd(), F_SETFL, O_NONBLOCK), 0);
    PointAt(socketPath);
    SoundPlayer player;
    player.FindOutput();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return server.Connections() == 1 && player.output() == Output::Unavailable; }, 10000));
    const auto interval = std::chrono::duration_cast<std::chrono::milliseconds>(SoundPlayer::kSearchInterval).count();
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.Connections() >= 3; }, static_cast<int>(5 * interval)))
        << "searches without plays: " << server.Connections() - 1;
}

// The module is checked once, when it is loaded. An upgrade of the game
// replaces the file on disk while the game runs; the module in memory, which
// passed, still serves every later search (after a server restart, say),
// and the new file, which is not the module this game was built with, is
// neither read nor complained about.
TEST_F(SoundPlayerWithoutServer, ChecksTheModuleOnceNotAtEachSearch) {
    const QString module = dir_.filePath("libslidora_sound_output.so");
    ASSERT_TRUE(QFile::copy(QStringLiteral(SLIDORA_SOUND_MODULE), module));
    const QString socketPath = dir_.filePath("closing");
    ClosingServer server(socketPath);
    ASSERT_TRUE(server.listening());
    ASSERT_EQ(fcntl(server.fd(), F_SETFL, O_NONBLOCK), 0);
    PointAt(socketPath);
    WarningCounter warnings;
    const std::vector<std::uint8_t> wave = MoveWave();
    SoundPlayer player(SoundPlayer::ModuleAt(QFile::encodeName(module).toStdString()));
    player.FindOutput();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return server.Connections() == 1 && player.output() == Output::Unavailable; }, 10000));

    // The upgrade writes its file beside the old one and renames it over:
    // a whole shared object, different in one byte of its header.
    std::vector<std::uint8_t> upgraded = testing::ReadBytes(SLIDORA_SOUND_MODULE);
    ASSERT_GT(upgraded.size(), 16U);
    upgraded[15] ^= 0x5a;  // padding of e_ident, which the loader ignores
    const QString written = dir_.filePath("upgrade.so");
    {
        QFile file(written);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(upgraded.data()), static_cast<qint64>(upgraded.size()));
    }
    ASSERT_EQ(std::rename(qPrintable(written), qPrintable(module)), 0);

    // Two more searches; plays along the way, as a player's moves.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            player.PlaySoundA(wave, nullptr, SND_MEMORY | SND_ASYNC);
            return server.Connections() >= 3;
        },
        10000));
    EXPECT_EQ(player.output(), Output::Unavailable) << "no module for good: the new file was checked and refused";
    EXPECT_EQ(WarningCounter::count(), 0);
}

}  // namespace
}  // namespace slidora::platform
