#include "platform/Sound.h"

#include "platform/InstallPaths.h"
#include "platform/RiffWave.h"

#include <QCoreApplication>
#include <QFile>

#include <dlfcn.h>

#include <mutex>
#include <string>
#include <system_error>
#include <thread>

namespace slidora::platform {
namespace {

// Loaded on the worker thread and never unloaded: the objects it makes run
// its code until the program ends. dlopen rather than QLibrary, so that no Qt
// object is made on a thread that may still run when the program ends. Find
// may wait for the sound server for a few seconds.
std::unique_ptr<SoundOutput> FindOutputInModule(const std::string& path) {
    // Bound at once: a module whose libraries lack a symbol is refused here,
    // quietly, rather than ending the program at its first call.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    const auto make = module ? reinterpret_cast<SoundOutputFactory>(dlsym(module, kSoundOutputFactoryName)) : nullptr;
    if (!make) {
        const char* why = dlerror();
        qWarning("No sound: %s", why ? why : "the sound output module has no entry point");
        return nullptr;
    }
    std::unique_ptr<SoundOutput> output(make());
    if (!output || !output->Find()) return nullptr;
    return output;
}

}  // namespace

// What the worker thread and the player share. The worker may outlive the
// player (it can be waiting on a hung server when the program ends), so both
// hold it; whichever lets go last takes the output with it.
struct SoundPlayer::OutputSearch {
    std::mutex mutex;
    bool done = false;
    std::unique_ptr<SoundOutput> output;
};

// Runs on the worker thread.
void SoundPlayer::Search(const std::shared_ptr<OutputSearch>& search, const std::string& modulePath) {
    std::unique_ptr<SoundOutput> output = FindOutputInModule(modulePath);
    std::lock_guard lock(search->mutex);
    search->output = std::move(output);
    search->done = true;
}

SoundPlayer::SoundPlayer(QObject* parent) : QObject(parent) {}

// A search still waiting on a hung server is not waited for: it gives up on
// its own within seconds, and the program may end before then.
SoundPlayer::~SoundPlayer() {
    Stop();
}

void SoundPlayer::FindOutput() {
    if (output_ != Output::NotLookedFor) return;
    search_ = std::make_shared<OutputSearch>();
    try {
        // The program's folder is read here: the worker may outlive the
        // application object.
        const QString module = SoundOutputModule();
        std::thread(&SoundPlayer::Search, search_, QFile::encodeName(module).toStdString()).detach();
        output_ = Output::LookingFor;
    } catch (const std::system_error&) {
        output_ = Output::Unavailable;
    }
}

SoundPlayer::Output SoundPlayer::output() {
    if (output_ != Output::LookingFor) return output_;
    std::lock_guard lock(search_->mutex);
    if (search_->done) {
        device_ = std::move(search_->output);
        output_ = device_ ? Output::Ready : Output::Unavailable;
    }
    return output_;
}

bool SoundPlayer::PlaySoundA(std::span<const std::uint8_t> sound, void* /*module*/, unsigned flags) {
    FindOutput();
    // Only sounds in memory are supported. Without SND_ASYNC the sound still
    // plays asynchronously: the UI thread never waits for one.
    if ((flags & SND_MEMORY) == 0) return false;
    const std::optional<RiffWave> wave = ParseRiffWave(sound);
    if (!wave || wave->pcm.empty()) return false;
    Stop();
    if (output() != Output::Ready) return false;
    return Start(*wave);
}

bool SoundPlayer::Start(const RiffWave& wave) {
    const PcmFormat format{.sampleRate = wave.sampleRate, .channels = wave.channels, .bitsPerSample = wave.bitsPerSample};
    if (device_->Start(wave.pcm, format)) return true;
    // The output has gone (the server died, say): stay quiet from now on
    // rather than fail, and warn, at every move.
    device_.reset();
    output_ = Output::Unavailable;
    return false;
}

void SoundPlayer::Stop() {
    if (device_) device_->Stop();
}

}  // namespace slidora::platform
