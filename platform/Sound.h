#pragma once

#include <QAudioDevice>
#include <QObject>
#include <QTimer>

#include <cstdint>
#include <memory>
#include <span>

class QAudioSink;
class QBuffer;

namespace slidora::platform {

struct RiffWave;

// Flags of PlaySoundA that the game uses.
inline constexpr unsigned SND_ASYNC = 0x0001;   // return as soon as the sound starts
inline constexpr unsigned SND_MEMORY = 0x0004;  // `sound` is a WAVE image in memory

// Plays WAVE images from memory, one at a time: each new sound cuts off the
// one still playing. The application makes one player and hands it round by
// reference.
//
// Finding the sound output can block for half a minute when the sound server
// hangs, so it is looked for on a worker thread, never on the caller's: the
// search starts once the event loop runs (or at the first play), and sounds
// asked for before it has ended are skipped. Without a usable output every
// play is skipped quietly.
class SoundPlayer : public QObject {
    Q_OBJECT

public:
    enum class Output { NotLookedFor, LookingFor, Ready, Unavailable };

    explicit SoundPlayer(QObject* parent = nullptr);
    ~SoundPlayer() override;

    // Parses `sound`, starts playing it and returns at once. False when
    // nothing plays: no SND_MEMORY, an empty or unreadable image, no output
    // (yet). `module` is not used. The player copies the samples, so `sound`
    // need not outlive the call.
    bool PlaySoundA(std::span<const std::uint8_t> sound, void* module, unsigned flags);

    // Starts looking for the output if that has not begun; never waits.
    void FindOutput();
    // Where the search stands; picks up its result once it has ended.
    Output output();

private:
    struct OutputSearch;  // shared with the worker thread
    static void Search(const std::shared_ptr<OutputSearch>& search);

    void CheckOnSearch();
    void WarmUp();
    bool Start(const RiffWave& wave);
    void Stop();

    std::shared_ptr<OutputSearch> search_;
    QTimer searchWatch_;
    Output output_ = Output::NotLookedFor;
    QAudioDevice device_;
    // The sink reads from the buffer until it is deleted: it is declared
    // after the buffer so it goes first.
    std::unique_ptr<QBuffer> buffer_;
    std::unique_ptr<QAudioSink> sink_;
};

}  // namespace slidora::platform
