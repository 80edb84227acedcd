#include "platform/Sound.h"

#include "platform/RiffWave.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QTimer>

#include <dlfcn.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace slidora::platform {
namespace {

using namespace std::chrono_literals;

// How long a sound server that takes the connection may take to answer it.
constexpr auto kServerPatience = 5s;
// How long the player's end waits for a search that is already talking to Qt.
constexpr auto kSearchWindUp = 2s;
// How often the UI thread looks whether the search has ended.
constexpr auto kSearchWatchInterval = 20ms;

// ---- asking the sound server before Qt does --------------------------------
//
// Qt 6.4 connects to the desktop sound server through libpulse inside its
// device registry's construction, under a lock that the library's exit code
// takes too. A server that accepts the connection but never answers keeps Qt
// waiting for 30 s, and the program's exit with it. So the server is first
// asked with a connection of our own, given a few seconds; Qt is asked only
// when it has answered. Its handful of entry points is looked up here rather
// than linked, so that libpulse too stays out of the program's start-up.

enum class ServerAnswer { Ready, Silent, Absent, Unknown };

struct PulseApi {
    void* (*mainloopNew)();
    void (*mainloopFree)(void*);
    void* (*mainloopGetApi)(void*);
    int (*mainloopPrepare)(void*, int);
    int (*mainloopPoll)(void*);
    int (*mainloopDispatch)(void*);
    void* (*contextNew)(void*, const char*);
    int (*contextConnect)(void*, const char*, int, const void*);
    int (*contextGetState)(const void*);
    void (*contextDisconnect)(void*);
    void (*contextUnref)(void*);
};

// libpulse's values.
constexpr int kNoAutospawn = 1;
constexpr int kContextReady = 4;
constexpr int kContextFailed = 5;
constexpr int kContextTerminated = 6;
constexpr int kPollSliceMicroseconds = 20'000;

template <typename Function>
bool Resolve(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

bool ResolvePulse(void* library, PulseApi& api) {
    return Resolve(library, "pa_mainloop_new", api.mainloopNew) &&
           Resolve(library, "pa_mainloop_free", api.mainloopFree) &&
           Resolve(library, "pa_mainloop_get_api", api.mainloopGetApi) &&
           Resolve(library, "pa_mainloop_prepare", api.mainloopPrepare) &&
           Resolve(library, "pa_mainloop_poll", api.mainloopPoll) &&
           Resolve(library, "pa_mainloop_dispatch", api.mainloopDispatch) &&
           Resolve(library, "pa_context_new", api.contextNew) &&
           Resolve(library, "pa_context_connect", api.contextConnect) &&
           Resolve(library, "pa_context_get_state", api.contextGetState) &&
           Resolve(library, "pa_context_disconnect", api.contextDisconnect) &&
           Resolve(library, "pa_context_unref", api.contextUnref);
}

ServerAnswer AwaitAnswer(const PulseApi& api, void* loop, void* context) {
    const auto deadline = std::chrono::steady_clock::now() + kServerPatience;
    while (std::chrono::steady_clock::now() < deadline) {
        if (api.mainloopPrepare(loop, kPollSliceMicroseconds) < 0 || api.mainloopPoll(loop) < 0 ||
            api.mainloopDispatch(loop) < 0) {
            return ServerAnswer::Unknown;
        }
        const int state = api.contextGetState(context);
        if (state == kContextReady) return ServerAnswer::Ready;
        if (state == kContextFailed || state == kContextTerminated) return ServerAnswer::Absent;
    }
    return ServerAnswer::Silent;
}

ServerAnswer AskPulse(const PulseApi& api) {
    void* loop = api.mainloopNew();
    if (!loop) return ServerAnswer::Unknown;
    ServerAnswer answer = ServerAnswer::Unknown;
    if (void* context = api.contextNew(api.mainloopGetApi(loop), "Slidora")) {
        answer = api.contextConnect(context, nullptr, kNoAutospawn, nullptr) < 0
                     ? ServerAnswer::Absent
                     : AwaitAnswer(api, loop, context);
        api.contextDisconnect(context);
        api.contextUnref(context);
    }
    api.mainloopFree(loop);
    return answer;
}

ServerAnswer AskSoundServer() {
    // Kept loaded: Qt Multimedia needs it next, and libpulse is no library
    // to take out of a running process.
    void* library = dlopen("libpulse.so.0", RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE);
    if (!library) return ServerAnswer::Unknown;
    PulseApi api{};
    const ServerAnswer answer = ResolvePulse(library, api) ? AskPulse(api) : ServerAnswer::Unknown;
    dlclose(library);
    return answer;
}

// ---- the output module -----------------------------------------------------
//
// Loaded on the worker thread, once the server has answered, and never
// unloaded: the objects it makes run its code until the program ends.
std::unique_ptr<SoundOutput> FindOutputInModule(const QString& folder) {
    QLibrary module(folder + '/' + QLatin1String(kSoundOutputModule));
    const auto make = reinterpret_cast<SoundOutputFactory>(module.resolve(kSoundOutputFactoryName));
    if (!make) {
        qWarning("No sound: %s", qPrintable(module.errorString()));
        return nullptr;
    }
    std::unique_ptr<SoundOutput> output(make());
    if (!output || !output->Find()) return nullptr;
    return output;
}

}  // namespace

// What the worker thread and the player share. The worker may outlive the
// player (it can be stuck on a hung server when the program ends), so both
// hold it.
struct SoundPlayer::OutputSearch {
    std::mutex mutex;
    std::condition_variable ended;
    bool askingQt = false;
    bool done = false;
    bool abandoned = false;
    std::unique_ptr<SoundOutput> output;
};

// Runs on the worker thread.
void SoundPlayer::Search(const std::shared_ptr<OutputSearch>& search, const QString& moduleFolder) {
    const ServerAnswer answer = AskSoundServer();
    {
        std::lock_guard lock(search->mutex);
        const bool serverUsable = answer == ServerAnswer::Ready || answer == ServerAnswer::Unknown;
        if (search->abandoned || !serverUsable) {
            search->done = true;
            search->ended.notify_all();
            return;
        }
        search->askingQt = true;
    }
    std::unique_ptr<SoundOutput> output = FindOutputInModule(moduleFolder);
    std::lock_guard lock(search->mutex);
    search->output = std::move(output);
    search->done = true;
    search->ended.notify_all();
}

SoundPlayer::SoundPlayer(QObject* parent) : QObject(parent) {
    searchWatch_.setInterval(kSearchWatchInterval);
    connect(&searchWatch_, &QTimer::timeout, this, &SoundPlayer::CheckOnSearch);
    // Look for the output once the event loop runs, so the first move is
    // heard and the window has shown before anything touches the server.
    QTimer::singleShot(0, this, &SoundPlayer::FindOutput);
}

SoundPlayer::~SoundPlayer() {
    Stop();
    if (!search_) return;
    std::unique_lock lock(search_->mutex);
    search_->abandoned = true;
    // Once the server has answered, loading the output module and Qt's
    // part of the search take milliseconds; letting them end keeps them
    // clear of the program's exit.
    search_->ended.wait_for(lock, kSearchWindUp, [this] { return search_->done || !search_->askingQt; });
}

void SoundPlayer::FindOutput() {
    if (output_ != Output::NotLookedFor) return;
    search_ = std::make_shared<OutputSearch>();
    try {
        // The program's folder is read here: the worker may outlive the
        // application object.
        std::thread(&SoundPlayer::Search, search_, QCoreApplication::applicationDirPath()).detach();
        output_ = Output::LookingFor;
        searchWatch_.start();
    } catch (const std::system_error&) {
        output_ = Output::Unavailable;
    }
}

void SoundPlayer::CheckOnSearch() {
    if (output() == Output::LookingFor) return;
    searchWatch_.stop();
    // Unless a play has been first.
    if (output_ == Output::Ready && !warmedUp_) WarmUp();
}

// Qt's first sink costs several milliseconds more than later ones: pay that
// now, while the player looks at the board, rather than at the first move.
void SoundPlayer::WarmUp() {
    warmedUp_ = true;
    device_->Start({}, PcmFormat{.sampleRate = 22050, .channels = 1, .bitsPerSample = 16});
    device_->Stop();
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
    warmedUp_ = true;
    const PcmFormat format{.sampleRate = wave.sampleRate, .channels = wave.channels, .bitsPerSample = wave.bitsPerSample};
    if (device_->Start(wave.pcm, format)) return true;
    // The output has gone (the server died, say): stay quiet from now on
    // rather than fail, and warn, at every move.
    Stop();
    output_ = Output::Unavailable;
    return false;
}

void SoundPlayer::Stop() {
    if (device_) device_->Stop();
}

}  // namespace slidora::platform
