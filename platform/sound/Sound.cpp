// Plays WAVE images through the sound output module, which a worker thread finds and loads.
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

// What one search found.
struct Found {
    bool moduleLoaded = false;
    std::unique_ptr<SoundOutput> output;  // none when no server answered
};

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

// May wait for the sound server for a few seconds.
Found FindOutputOfModule(SoundOutputFactory make) {
    if (!make) return {};
    Found found{.moduleLoaded = true, .output = std::unique_ptr<SoundOutput>(make())};
    if (found.output && !found.output->Find()) found.output.reset();
    return found;
}

}  // namespace

// What the worker thread and the player share. The worker may outlive the
// player (it can be waiting on a hung server when the program ends), so both
// hold it; whichever lets go last takes the output with it.
struct SoundPlayer::OutputSearch {
    std::mutex mutex;
    std::condition_variable loaded;
    bool loading = true;
    bool done = false;
    Found found;
};

// Runs on the worker thread. An output whose server has gone is ended here
// too: ending it joins the thread of its connection, which the UI thread
// need not wait for. That and the server come after the module is loaded,
// the one step the player waits for when it goes.
void SoundPlayer::Search(const std::shared_ptr<OutputSearch>& search, const std::string& modulePath,
                         std::unique_ptr<SoundOutput> retired) {
    const SoundOutputFactory make = LoadOutputModule(modulePath);
    {
        std::lock_guard lock(search->mutex);
        search->loading = false;
    }
    search->loaded.notify_all();
    retired.reset();
    Found found = FindOutputOfModule(make);
    std::lock_guard lock(search->mutex);
    search->found = std::move(found);
    search->done = true;
}

SoundPlayer::SoundPlayer(QObject* parent) : QObject(parent) {}

// A search still waiting on a hung server is not waited for: it gives up on
// its own within seconds, and the program may end before then. Its loading
// of the module is: the program may end as soon as the player has gone, and
// a library loaded while the program runs its finalisers has its
// initialisers, and those of everything it uses, run a second time.
SoundPlayer::~SoundPlayer() {
    Stop();
    if (!search_) return;
    std::unique_lock lock(search_->mutex);
    search_->loaded.wait(lock, [this] { return !search_->loading; });
}

void SoundPlayer::FindOutput() {
    if (output_ == Output::NotLookedFor) StartSearch();
}

// A connection that failed cannot be reused, and the server may be back by
// now (restarted, or started after the game): each search makes a new output
// with a connection of its own.
void SoundPlayer::StartSearch() {
    searchStarted_ = std::chrono::steady_clock::now();
    auto search = std::make_shared<OutputSearch>();
    try {
        // The program's folder is read here: the worker may outlive the
        // application object.
        const QString module = SoundOutputModule();
        std::thread(&SoundPlayer::Search, search, QFile::encodeName(module).toStdString(), std::move(retired_))
            .detach();
        search_ = std::move(search);
        output_ = Output::LookingFor;
    } catch (const std::system_error&) {
        output_ = Output::Unavailable;  // no thread now; perhaps at a later play
    }
}

// Not more often than every few seconds: a server that is down answers a
// connection at once, but one that hangs holds each search for seconds.
void SoundPlayer::LookAgainIfDue() {
    if (output_ == Output::Unavailable && std::chrono::steady_clock::now() - searchStarted_ >= kSearchInterval) {
        StartSearch();
    }
}

SoundPlayer::Output SoundPlayer::output() {
    if (output_ == Output::LookingFor) {
        std::lock_guard lock(search_->mutex);
        if (search_->done) {
            device_ = std::move(search_->found.output);
            output_ = device_ ? Output::Ready : search_->found.moduleLoaded ? Output::Unavailable : Output::NoModule;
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
        // This sound is lost; one of the next plays may find the server.
        LookAgainIfDue();
        return false;
    }
    return Start(*wave);
}

bool SoundPlayer::Start(const RiffWave& wave) {
    const PcmFormat format{
        .sampleRate = wave.sampleRate, .channels = wave.channels, .bitsPerSample = wave.bitsPerSample};
    if (device_->Start(wave.pcm, format)) return true;
    // Refused because the server has just gone: look again later.
    if (!device_->Connected()) {
        Retire();
        LookAgainIfDue();
    }
    return false;
}

void SoundPlayer::Stop() {
    if (device_) device_->Stop();
}

void SoundPlayer::Retire() {
    pastUnderflows_ += device_->Underflows();
    retired_ = std::move(device_);
    output_ = Output::Unavailable;
}

}  // namespace slidora::platform
