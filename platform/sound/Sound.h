// The game's sounds: PlaySoundA and the player that finds the desktop's sound output.
#pragma once

#include "platform/sound/output/SoundOutput.h"

#include <QObject>

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace slidora::platform {

struct RiffWave;

// Flags of PlaySoundA that the game uses.
inline constexpr unsigned SND_ASYNC = 0x0001;   // return as soon as the sound starts
inline constexpr unsigned SND_MEMORY = 0x0004;  // `sound` is a WAVE image in memory

// Plays WAVE images from memory, one at a time: each new sound cuts off the
// one still playing. The application makes one player and hands it round by
// reference.
//
// Finding the sound output waits for the sound server, for a few seconds when
// the server hangs, so it is looked for on a worker thread, never on the
// caller's: the search starts when the owner asks for it (the game does once
// its window is drawn) or at the first play, and sounds asked for before it
// has ended are skipped; the first play after it has ended picks its result
// up. The output itself comes from the module slidora_sound_output beside
// the program, loaded by that search. Without the module every play is
// skipped quietly for good. Without a server, or once the server has gone,
// plays are skipped for now: a later play looks again, at most once every
// kSearchInterval, so sound comes back when the server does.
class SoundPlayer : public QObject {
public:
    enum class Output { NotLookedFor, LookingFor, Ready, Unavailable, NoModule };
    static constexpr std::chrono::milliseconds kSearchInterval{2000};

    explicit SoundPlayer(QObject* parent = nullptr);
    ~SoundPlayer() override;

    // Parses `sound`, starts playing it and returns at once. False when
    // nothing plays: no SND_MEMORY, an empty or unreadable image, no output
    // (yet, or for now). `module` is not used. The player copies the
    // samples, so `sound` need not outlive the call.
    bool PlaySoundA(std::span<const std::uint8_t> sound, void* module, unsigned flags);

    // Starts looking for the output if that has not begun; never waits.
    void FindOutput();
    // Where the search stands; picks up its result once it has ended.
    Output output();
    // How often sounds ran dry at the sink, over every output found so far.
    std::uint64_t underflows() const;

private:
    struct OutputSearch;  // shared with the worker thread
    static void Search(const std::shared_ptr<OutputSearch>& search, const std::string& modulePath,
                       std::unique_ptr<SoundOutput> retired);

    void StartSearch();
    void LookAgainIfDue();
    bool Start(const RiffWave& wave);
    void Stop();
    void Retire();

    std::shared_ptr<OutputSearch> search_;
    Output output_ = Output::NotLookedFor;
    std::chrono::steady_clock::time_point searchStarted_;
    // Made by the module, which stays loaded for as long as the program runs.
    std::unique_ptr<SoundOutput> device_;
    // An output whose server has gone, until the next search ends it.
    std::unique_ptr<SoundOutput> retired_;
    std::uint64_t pastUnderflows_ = 0;
};

}  // namespace slidora::platform
