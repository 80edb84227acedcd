#include "platform/Sound.h"

#include "platform/RiffWave.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>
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
// when it has answered. libpulse is loaded already with Qt Multimedia; its
// handful of entry points is looked up here rather than linked.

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
    void* library = dlopen("libpulse.so.0", RTLD_LAZY | RTLD_LOCAL);
    if (!library) return ServerAnswer::Unknown;
    PulseApi api{};
    const ServerAnswer answer = ResolvePulse(library, api) ? AskPulse(api) : ServerAnswer::Unknown;
    dlclose(library);
    return answer;
}

QAudioFormat PcmFormat(int rate, int channels, int bits) {
    QAudioFormat format;
    format.setSampleRate(rate);
    format.setChannelCount(channels);
    format.setSampleFormat(bits == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
    return format;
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
    QAudioDevice device;
};

// Runs on the worker thread.
void SoundPlayer::Search(const std::shared_ptr<OutputSearch>& search) {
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
    // Safe off the UI thread: Qt builds its device registry under a lock and
    // hands back a QAudioDevice, an implicitly shared value.
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    std::lock_guard lock(search->mutex);
    search->device = device;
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
    // Once the server has answered, Qt's part of the search takes
    // milliseconds; letting it end keeps it clear of the program's exit.
    search_->ended.wait_for(lock, kSearchWindUp, [this] { return search_->done || !search_->askingQt; });
}

void SoundPlayer::FindOutput() {
    if (output_ != Output::NotLookedFor) return;
    search_ = std::make_shared<OutputSearch>();
    try {
        std::thread(&SoundPlayer::Search, search_).detach();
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
    if (output_ == Output::Ready && !sink_) WarmUp();
}

// Qt's first sink costs several milliseconds more than later ones: pay that
// now, while the player looks at the board, rather than at the first move.
void SoundPlayer::WarmUp() {
    QBuffer nothing;
    nothing.open(QIODevice::ReadOnly);
    QAudioSink sink(device_, PcmFormat(22050, 1, 16));
    sink.start(&nothing);
    sink.stop();
}

SoundPlayer::Output SoundPlayer::output() {
    if (output_ != Output::LookingFor) return output_;
    std::lock_guard lock(search_->mutex);
    if (search_->done) {
        device_ = search_->device;
        output_ = device_.isNull() ? Output::Unavailable : Output::Ready;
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
    buffer_ = std::make_unique<QBuffer>();
    buffer_->setData(reinterpret_cast<const char*>(wave.pcm.data()), static_cast<qsizetype>(wave.pcm.size()));
    buffer_->open(QIODevice::ReadOnly);
    sink_ = std::make_unique<QAudioSink>(device_, PcmFormat(wave.sampleRate, wave.channels, wave.bitsPerSample));
    // Left to run out on its own: the sink reports Idle well before the last
    // samples are heard, so stopping it then would clip the sound.
    sink_->start(buffer_.get());
    if (sink_->error() == QAudio::NoError) return true;
    // The output has gone (the server died, say): stay quiet from now on
    // rather than fail, and warn, at every move.
    Stop();
    output_ = Output::Unavailable;
    return false;
}

void SoundPlayer::Stop() {
    // The sink first: it must not outlive the buffer it reads.
    if (sink_) sink_->stop();
    sink_.reset();
    buffer_.reset();
}

}  // namespace slidora::platform
