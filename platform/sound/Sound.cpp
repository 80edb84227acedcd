// Plays WAVE images through the sound output module, which a worker thread loads once and searches with.
#include "platform/sound/Sound.h"

#include "platform/InstallPaths.h"
#include "platform/sound/ModuleFile.h"
#include "platform/sound/RiffWave.h"
#include "platform/sound/SoundModuleDigest.h"

#include <QFile>

#include <dlfcn.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

namespace slidora::platform {
namespace {

// Loaded on the worker thread and never unloaded: the objects it makes run
// its code until the program ends. dlopen rather than QLibrary, so that no Qt
// object is made on a thread that may still run when the program ends. None
// when there is no module or it is refused.
SoundOutputFactory LoadOutputModule(const std::string& path) {
    // A module cut short would be mapped past its end and bring the program
    // down at its first call, and one whose contents were damaged (an
    // interrupted write, a bad disk) can crash the loader itself: only the
    // module the game was built with is loaded. One that is not there at all
    // is the usual case of a game without sound.
    const bool present = access(path.c_str(), F_OK) == 0;
    if (present && !IsCompleteSharedObject(path)) {
        qWarning("No sound: %s is damaged", path.c_str());
        return nullptr;
    }
    if (present && LoadedImageDigest(path) != QByteArray(kSoundModuleDigest)) {
        qWarning("No sound: %s is not the module this game was built with", path.c_str());
        return nullptr;
    }
    // Bound at once: a module whose libraries lack a symbol is refused here,
    // quietly, rather than ending the program at its first call.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    const auto make = module ? reinterpret_cast<SoundOutputFactory>(dlsym(module, kSoundOutputFactoryName)) : nullptr;
    if (!make) {
        const char* why = dlerror();
        qWarning("No sound: %s", why ? why : "the sound output module has no entry point");
    }
    return make;
}

}  // namespace

// What the worker thread and the player share. The worker may outlive the
// player (it can be waiting on a hung server when the program ends), so both
// hold it; whichever lets go last takes the outputs in it along.
struct SoundPlayer::OutputSearch {
    std::mutex mutex;
    // Wakes the worker (a search asked for, the player gone) and the player
    // waiting for the module to load.
    std::condition_variable changed;
    bool loading = true;
    bool moduleLoaded = false;
    // A search has ended since the player last looked; `found` is its output,
    // none when no server answered.
    bool done = false;
    std::unique_ptr<SoundOutput> found;
    // The player asks for a new search once the server of its output has
    // gone, and hands that output over to be ended.
    bool wanted = false;
    std::unique_ptr<SoundOutput> retired;
    bool playerGone = false;
};

// Runs on the worker thread for as long as the player lives. The module is
// checked and loaded once: what was loaded stays in memory, so a file
// replaced on disk since (an upgrade) is no concern of this run's. An output
// whose server has gone is ended here too: ending it joins the thread of its
// connection, which the UI thread need not wait for. Loading is the one step
// the player waits for when it goes.
void SoundPlayer::Search(const std::shared_ptr<OutputSearch>& search, const OutputLoader& load) {
    const OutputFactory make = load();
    {
        std::lock_guard lock(search->mutex);
        search->loading = false;
        search->moduleLoaded = static_cast<bool>(make);
        search->done = !make;
    }
    search->changed.notify_all();
    if (!make) return;
    std::unique_lock lock(search->mutex);
    while (!search->playerGone) {
        std::unique_ptr<SoundOutput> retired = std::move(search->retired);
        search->wanted = false;
        lock.unlock();
        retired.reset();
        // A connection that failed cannot be reused, and the server may be
        // back by now (restarted, or started after the game): each search
        // makes a new output with a connection of its own. It may wait for
        // the server for a few seconds.
        std::unique_ptr<SoundOutput> output = make();
        if (output && !output->Find()) output.reset();
        lock.lock();
        const bool found = output != nullptr;
        search->found = std::move(output);
        search->done = true;
        // An output serves until its server goes, and the player says so.
        // Without one, look again in a while: a server that is down answers
        // at once, but one that hangs holds each search for seconds.
        const auto asked = [&search] { return search->playerGone || search->wanted; };
        if (found) search->changed.wait(lock, asked);
        else search->changed.wait_for(lock, kSearchInterval, asked);
    }
}

SoundPlayer::SoundPlayer(QObject* parent) : QObject(parent) {}

SoundPlayer::SoundPlayer(OutputLoader loader, QObject* parent) : QObject(parent), loader_(std::move(loader)) {}

// A search still waiting on a hung server is not waited for: it gives up on
// its own within seconds, and the program may end before then. Its loading
// of the module is: the program may end as soon as the player has gone, and
// a library loaded while the program runs its finalisers has its
// initialisers, and those of everything it uses, run a second time.
SoundPlayer::~SoundPlayer() {
    Stop();
    if (!search_) return;
    std::unique_lock lock(search_->mutex);
    search_->playerGone = true;
    search_->changed.notify_all();
    search_->changed.wait(lock, [this] { return !search_->loading; });
}

SoundPlayer::OutputLoader SoundPlayer::ModuleAt(std::string path) {
    return [path = std::move(path)]() -> OutputFactory {
        const SoundOutputFactory make = LoadOutputModule(path);
        if (!make) return nullptr;
        return [make] { return std::unique_ptr<SoundOutput>(make()); };
    };
}

void SoundPlayer::FindOutput() {
    if (output_ == Output::NotLookedFor) StartSearch();
}

void SoundPlayer::StartSearch() {
    searchStarted_ = std::chrono::steady_clock::now();
    auto search = std::make_shared<OutputSearch>();
    try {
        // The program's folder is read here, once: the worker may outlive
        // the application object.
        OutputLoader load = loader_ ? loader_ : ModuleAt(QFile::encodeName(SoundOutputModule()).toStdString());
        std::thread(&SoundPlayer::Search, search, std::move(load)).detach();
        search_ = std::move(search);
        output_ = Output::LookingFor;
    } catch (const std::system_error&) {
        output_ = Output::Unavailable;  // no thread now; perhaps at a later play
    }
}

// Only when the worker could not be started: it does all the looking again.
void SoundPlayer::LookAgainIfDue() {
    if (!search_ && output_ == Output::Unavailable &&
        std::chrono::steady_clock::now() - searchStarted_ >= kSearchInterval) {
        StartSearch();
    }
}

SoundPlayer::Output SoundPlayer::output() {
    if ((output_ == Output::LookingFor || output_ == Output::Unavailable) && search_) {
        std::lock_guard lock(search_->mutex);
        if (search_->done) {
            search_->done = false;
            device_ = std::move(search_->found);
            output_ = device_ ? Output::Ready : search_->moduleLoaded ? Output::Unavailable : Output::NoModule;
        }
    }
    // The server went away since the output was found.
    if (output_ == Output::Ready && !device_->Connected()) Retire();
    return output_;
}

std::uint64_t SoundPlayer::underflows() const { return pastUnderflows_ + (device_ ? device_->Underflows() : 0); }

bool SoundPlayer::PlaySoundA(std::span<const std::uint8_t> sound, void* /*module*/, unsigned flags) {
    FindOutput();
    // Only sounds in memory are supported. Without SND_ASYNC the sound still
    // plays asynchronously: the UI thread never waits for one.
    if ((flags & SND_MEMORY) == 0) return false;
    const std::optional<RiffWave> wave = ParseRiffWave(sound);
    if (!wave || wave->pcm.empty()) return false;
    Stop();
    if (output() != Output::Ready) {
        // This sound is lost; the worker may have found the server by one of
        // the next plays.
        LookAgainIfDue();
        return false;
    }
    return Start(*wave);
}

bool SoundPlayer::Start(const RiffWave& wave) {
    const PcmFormat format{
        .sampleRate = wave.sampleRate, .channels = wave.channels, .bitsPerSample = wave.bitsPerSample};
    if (device_->Start(wave.pcm, format)) return true;
    // Refused because the server has just gone: look again.
    if (!device_->Connected()) Retire();
    return false;
}

void SoundPlayer::Stop() {
    if (device_) device_->Stop();
}

// The worker ends the output and looks for a new one; this only hands over.
void SoundPlayer::Retire() {
    pastUnderflows_ += device_->Underflows();
    output_ = Output::Unavailable;
    {
        std::lock_guard lock(search_->mutex);
        search_->retired = std::move(device_);
        search_->wanted = true;
    }
    search_->changed.notify_all();
}

}  // namespace slidora::platform
