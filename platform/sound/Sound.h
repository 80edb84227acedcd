// The game's sounds: PlaySoundA and the player that finds the desktop's sound output.
#pragma once

#include "platform/sound/output/SoundOutput.h"

#include <QObject>

#include <chrono>
#include <cstdint>
#include <functional>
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
// the server hangs, so one worker thread of the player's does all the looking,
// never the caller's thread: the worker starts when the owner asks for it (the
// game does once its window is drawn) or at the first play, and sounds asked
// for before an output is found are skipped; the first play after that picks
// the output up. The output itself comes from the module slidora_sound_output
// beside the program, which the worker checks and loads once, at its start,
// and uses for every later search. Without the module every play is skipped
// quietly for good. Without a server the worker looks again by itself every
// kSearchInterval; once the server of an output has gone, the next play
// notices and the worker looks again at once. So sound comes back when the
// server does, and a play never waits for a search or starts one.
class SoundPlayer : public QObject {
public:
    // LookingFor lasts until the worker's first search has ended; while later
    // searches run, the player is Unavailable until one finds an output.
    enum class Output { NotLookedFor, LookingFor, Ready, Unavailable, NoModule };
    static constexpr std::chrono::milliseconds kSearchInterval{2000};

    // Makes a new output, with a connection of its own, for one search.
    using OutputFactory = std::function<std::unique_ptr<SoundOutput>()>;
    // Loads the output's code and answers its factory, or none when there is
    // no output to be had at all. Called once, on the worker thread.
    using OutputLoader = std::function<OutputFactory()>;

    // Plays through the module beside the program.
    explicit SoundPlayer(QObject* parent = nullptr);
    // Plays through what `loader` loads.
    explicit SoundPlayer(OutputLoader loader, QObject* parent = nullptr);
    ~SoundPlayer() override;

    // The output module at `path`, loaded only when it is the module this
    // game was built with (see ModuleFile.h).
    static OutputLoader ModuleAt(std::string path);

    // Parses `sound`, starts playing it and returns at once. False when
    // nothing plays: no SND_MEMORY, an empty or unreadable image, no output
    // (yet, or for now). `module` is not used. The player copies the
    // samples, so `sound` need not outlive the call.
    bool PlaySoundA(std::span<const std::uint8_t> sound, void* module, unsigned flags);

    // Starts looking for the output if that has not begun; never waits.
    void FindOutput();
    // Where the search stands; picks up an output the worker has found.
    Output output();
    // How often sounds ran dry at the sink, over every output found so far.
    std::uint64_t underflows() const;

private:
    struct OutputSearch;  // shared with the worker thread
    static void Search(const std::shared_ptr<OutputSearch>& search, const OutputLoader& load);

    void StartSearch();
    void LookAgainIfDue();
    bool Start(const RiffWave& wave);
    void Stop();
    void Retire();

    OutputLoader loader_;  // none: the module beside the program
    std::shared_ptr<OutputSearch> search_;
    Output output_ = Output::NotLookedFor;
    std::chrono::steady_clock::time_point searchStarted_;
    // Made by the loaded code, which stays loaded for as long as the program runs.
    std::unique_ptr<SoundOutput> device_;
    std::uint64_t pastUnderflows_ = 0;
};

}  // namespace slidora::platform
