// Plays WAVE files through SoundPlayer, the way the game does, for the
// playback tests and the latency bench.
//
//   sound_probe [options] STEP...
//     STEP            a WAVE file to play, or +MS to let MS milliseconds pass
//     --wait MS       wait up to MS ms for the output before the first step (5000)
//     --hold MS       keep running MS ms after the last step (2500)
//     --repeat N      play each file step N times, 20 ms apart (1)
//     --latency N     instead of steps: play the first file N times while
//                     recording SINK.monitor with parec, and print the delay
//                     from each call to its first sound and the underflows
//                     (needs --monitor)
//     --monitor SRC   the source to record for --latency
//
// Prints what it did on stdout, one "key: value" a line.
#include "platform/sound/Sound.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using slidora::platform::SND_ASYNC;
using slidora::platform::SND_MEMORY;
using slidora::platform::SoundPlayer;

struct Options {
    int waitMs = 5000;
    int holdMs = 2500;
    int repeat = 1;
    int latencyRuns = 0;
    QString monitor;
    QStringList steps;
};

Options ParseOptions(const QStringList& args) {
    Options o;
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--wait" && hasValue) o.waitMs = args[++i].toInt();
        else if (a == "--hold" && hasValue) o.holdMs = args[++i].toInt();
        else if (a == "--repeat" && hasValue) o.repeat = args[++i].toInt();
        else if (a == "--latency" && hasValue) o.latencyRuns = args[++i].toInt();
        else if (a == "--monitor" && hasValue) o.monitor = args[++i];
        else o.steps << a;
    }
    return o;
}

std::vector<std::uint8_t> ReadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    return {bytes.begin(), bytes.end()};
}

const char* OutputName(SoundPlayer::Output output) {
    switch (output) {
        case SoundPlayer::Output::NotLookedFor: return "not-looked-for";
        case SoundPlayer::Output::LookingFor: return "looking";
        case SoundPlayer::Output::Ready: return "ready";
        case SoundPlayer::Output::Unavailable: return "unavailable";
        case SoundPlayer::Output::NoModule: return "no-module";
    }
    return "?";
}

void WaitForOutput(SoundPlayer& player, int waitMs) {
    QElapsedTimer clock;
    clock.start();
    player.FindOutput();
    (void)QTest::qWaitFor([&] { return player.output() != SoundPlayer::Output::LookingFor; }, waitMs);
    std::printf("output: %s after %lld ms\n", OutputName(player.output()), clock.elapsed());
}

void RunSteps(SoundPlayer& player, const Options& o) {
    for (const QString& step : o.steps) {
        if (step.startsWith('+')) {
            QTest::qWait(step.mid(1).toInt());
            continue;
        }
        const std::vector<std::uint8_t> wave = ReadFile(step);
        for (int n = 0; n < o.repeat; ++n) {
            QElapsedTimer call;
            call.start();
            const bool played = player.PlaySoundA(wave, nullptr, SND_MEMORY | SND_ASYNC);
            std::printf("play: %s %s %lld us\n", qPrintable(step), played ? "true" : "false",
                        call.nsecsElapsed() / 1000);
            if (n + 1 < o.repeat) QTest::qWait(20);
        }
    }
    QTest::qWait(o.holdMs);
}

// ---- latency ----------------------------------------------------------------

// Reads parec's raw stream (s16le mono 44100) as it comes and notes when the
// first sample above a threshold arrives after each play.
class Recorder {
public:
    explicit Recorder(const QString& source) {
        process_.start("parec",
                       {"--latency-msec=20", "-d", source, "--rate=44100", "--channels=1", "--format=s16le", "--raw"});
    }
    ~Recorder() {
        process_.terminate();
        process_.waitForFinished(2000);
    }
    // Two seconds through: by then an idle null sink has been brought back
    // from running ahead of real time to keeping time.
    bool Streaming() {
        Drain();
        return bytes_ > 2 * 88200;
    }
    // Milliseconds from now to the first loud sample, or -1.
    double AwaitSound(int timeoutMs) {
        Drain();
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutMs) {
            Pause();
            if (Drain()) return clock.nsecsElapsed() / 1e6;
        }
        return -1.0;
    }
    void AwaitSilence(int ms) {
        QElapsedTimer quiet;
        quiet.start();
        while (quiet.elapsed() < ms) {
            Pause();
            if (Drain()) quiet.restart();
        }
    }

private:
    // The sink is fed from the event loop: keep it turning while waiting.
    void Pause() {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        process_.waitForReadyRead(1);
    }
    // Takes what has arrived; true when it held a loud sample.
    bool Drain() {
        const QByteArray chunk = process_.readAllStandardOutput();
        bytes_ += chunk.size();
        bool loud = false;
        for (qsizetype i = 0; i + 1 < chunk.size(); i += 2) {
            const auto sample = static_cast<std::int16_t>(static_cast<std::uint8_t>(chunk[i]) |
                                                          (static_cast<std::uint8_t>(chunk[i + 1]) << 8));
            loud = loud || sample > 300 || sample < -300;
        }
        return loud;
    }
    QProcess process_;
    qint64 bytes_ = 0;
};

int MeasureLatency(SoundPlayer& player, const Options& o) {
    if (o.steps.isEmpty() || o.monitor.isEmpty()) return 2;
    const std::vector<std::uint8_t> wave = ReadFile(o.steps.first());
    Recorder recorder(o.monitor);
    if (!QTest::qWaitFor([&] { return recorder.Streaming(); }, 8000)) {
        std::printf("latency: recorder did not start\n");
        return 1;
    }
    std::vector<double> delays;
    for (int run = 0; run < o.latencyRuns; ++run) {
        recorder.AwaitSilence(300);
        player.PlaySoundA(wave, nullptr, SND_MEMORY | SND_ASYNC);
        const double delay = recorder.AwaitSound(2000);
        std::printf("latency-run: %.1f ms\n", delay);
        if (delay >= 0) delays.push_back(delay);
    }
    if (delays.empty()) return 1;
    std::sort(delays.begin(), delays.end());
    std::printf("latency: median %.1f ms, min %.1f ms, max %.1f ms over %zu plays\n", delays[delays.size() / 2],
                delays.front(), delays.back(), delays.size());
    std::printf("underflows: %llu over %d plays\n", static_cast<unsigned long long>(player.underflows()),
                o.latencyRuns);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Line by line: the playback tests watch the plays as they are made.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QCoreApplication app(argc, argv);
    const Options options = ParseOptions(app.arguments());

    // What the sound layer costs the UI thread when the game starts: making
    // the player and the first play, which finds no output yet and is skipped.
    QElapsedTimer clock;
    clock.start();
    SoundPlayer player;
    const qint64 constructNs = clock.nsecsElapsed();
    const std::vector<std::uint8_t> first =
        options.steps.isEmpty() ? std::vector<std::uint8_t>{} : ReadFile(options.steps.first());
    clock.restart();
    player.PlaySoundA(first, nullptr, SND_MEMORY | SND_ASYNC);
    const qint64 firstPlayNs = clock.nsecsElapsed();
    std::printf("ui-thread: construct %lld us, first play %lld us\n", constructNs / 1000, firstPlayNs / 1000);

    WaitForOutput(player, options.waitMs);
    if (options.latencyRuns > 0) return MeasureLatency(player, options);
    RunSteps(player, options);
    std::printf("underflows: %llu\n", static_cast<unsigned long long>(player.underflows()));
    std::printf("done\n");
    return 0;
}
