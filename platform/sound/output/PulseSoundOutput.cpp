// The sound output on the desktop's sound server, through libpulse's
// asynchronous API. The connection runs on a thread of libpulse's own (its
// threaded mainloop); the game's threads take that loop's lock only for the
// moment it takes to hand a sound over, and never wait for the server there.
#include "platform/sound/output/SoundOutput.h"

#include <pulse/channelmap.h>
#include <pulse/context.h>
#include <pulse/rtclock.h>
#include <pulse/sample.h>
#include <pulse/stream.h>
#include <pulse/thread-mainloop.h>
#include <pulse/timeval.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace slidora::platform {
namespace {

// How long a server that takes the connection may take to answer it.
constexpr pa_usec_t kServerPatience = 5 * PA_USEC_PER_SEC;
// What the server is asked to hold of a sound ahead of the sink: about the
// delay between a move and its sound. The whole sound is handed over at once
// all the same (see Feed), so this sets only how soon playback starts.
constexpr pa_usec_t kBufferedTime = 20 * PA_USEC_PER_MSEC;

// The mainloop's lock, held for a scope.
class LoopLock {
public:
    explicit LoopLock(pa_threaded_mainloop* loop) : loop_(loop) { pa_threaded_mainloop_lock(loop_); }
    ~LoopLock() { pa_threaded_mainloop_unlock(loop_); }
    LoopLock(const LoopLock&) = delete;
    LoopLock& operator=(const LoopLock&) = delete;

private:
    pa_threaded_mainloop* loop_;
};

bool Settled(pa_context_state_t state) { return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state); }

// Lets go of a stream that is no longer played. A stream can only be
// disconnected once the server has made it, so one still being made is
// disconnected when it is ready; our reference goes once it has ended.
void FinishStream(pa_stream* stream, void* /*unused*/) {
    switch (pa_stream_get_state(stream)) {
        case PA_STREAM_READY:
            if (pa_stream_disconnect(stream) == 0) return;
            break;  // the connection is going: the stream ends with it
        case PA_STREAM_CREATING: return;
        case PA_STREAM_UNCONNECTED:
        case PA_STREAM_FAILED:
        case PA_STREAM_TERMINATED:
            pa_stream_set_state_callback(stream, nullptr, nullptr);
            pa_stream_unref(stream);
            return;
    }
}

void Abandon(pa_stream* stream) {
    pa_stream_set_write_callback(stream, nullptr, nullptr);
    pa_stream_set_underflow_callback(stream, nullptr, nullptr);
    pa_stream_set_state_callback(stream, &FinishStream, nullptr);
    FinishStream(stream, nullptr);
}

pa_sample_spec SampleLayout(const PcmFormat& format) {
    pa_sample_spec layout{};
    layout.format = format.bitsPerSample == 8 ? PA_SAMPLE_U8 : PA_SAMPLE_S16LE;
    layout.rate = static_cast<std::uint32_t>(format.sampleRate);
    layout.channels = static_cast<std::uint8_t>(format.channels);
    return layout;
}

// A small target length keeps the sound close behind the call; the rest is
// left to the server.
pa_buffer_attr LowLatencyBuffer(const pa_sample_spec& layout) {
    constexpr auto kServerChooses = static_cast<std::uint32_t>(-1);
    pa_buffer_attr buffer{};
    buffer.maxlength = kServerChooses;
    buffer.tlength = static_cast<std::uint32_t>(pa_usec_to_bytes(kBufferedTime, &layout));
    buffer.prebuf = kServerChooses;
    buffer.minreq = kServerChooses;
    buffer.fragsize = kServerChooses;
    return buffer;
}

class PulseSoundOutput final : public SoundOutput {
public:
    PulseSoundOutput() = default;
    ~PulseSoundOutput() override { TearDown(); }
    PulseSoundOutput(const PulseSoundOutput&) = delete;
    PulseSoundOutput& operator=(const PulseSoundOutput&) = delete;

    bool Find() override;
    bool Start(std::span<const std::uint8_t> pcm, const PcmFormat& format) override;
    void Stop() override;
    bool Connected() const override { return connected_; }
    std::uint64_t Underflows() const override { return underflows_; }

private:
    // libpulse calls these on its thread, with the loop's lock held.
    static void OnContextState(pa_context* context, void* self);
    static void OnPatienceOut(pa_mainloop_api* api, pa_time_event* event, const struct timeval* at, void* self);
    static void OnWritable(pa_stream* stream, std::size_t bytes, void* self);
    static void OnStreamState(pa_stream* stream, void* self);
    static void OnDrained(pa_stream* stream, int success, void* self);
    static void OnUnderflow(pa_stream* stream, void* self);

    // Those below need the loop's lock, or the loop stopped.
    bool Connect();
    bool AwaitServer();
    void EndPatience();
    bool Play(std::vector<std::uint8_t> samples, const PcmFormat& format);
    void Feed();
    void Release();
    void TearDown();

    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    // The timer on the search, while it runs.
    pa_time_event* patience_ = nullptr;
    bool patienceOut_ = false;
    // The sound playing, if any, whether the server has had it all, and its
    // length in bytes.
    pa_stream* stream_ = nullptr;
    std::vector<std::uint8_t> samples_;
    bool fed_ = false;
    std::int64_t soundBytes_ = 0;
    // Read by the player without the loop's lock.
    std::atomic<bool> connected_ = false;
    std::atomic<std::uint64_t> underflows_ = 0;
};

bool PulseSoundOutput::Find() {
    loop_ = pa_threaded_mainloop_new();
    if (!loop_ || pa_threaded_mainloop_start(loop_) < 0) {
        TearDown();
        return false;
    }
    bool ready = false;
    {
        LoopLock lock(loop_);
        ready = Connect() && AwaitServer();
    }
    if (!ready) TearDown();
    connected_ = ready;
    return ready;
}

bool PulseSoundOutput::Connect() {
    context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), "Slidora");
    if (!context_) return false;
    pa_context_set_state_callback(context_, &OnContextState, this);
    // No autospawn: a game has no business starting a sound server.
    return pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) == 0;
}

// pa_threaded_mainloop_wait has no timeout: a timer on the loop wakes the
// wait when the server has taken too long.
bool PulseSoundOutput::AwaitServer() {
    patience_ = pa_context_rttime_new(context_, pa_rtclock_now() + kServerPatience, &OnPatienceOut, this);
    if (!patience_) return false;
    while (!Settled(pa_context_get_state(context_)) && !patienceOut_) pa_threaded_mainloop_wait(loop_);
    EndPatience();
    return pa_context_get_state(context_) == PA_CONTEXT_READY;
}

// Ended on the loop's thread when the server answers: freed from another
// thread, the timer would still wake the loop once, seconds later.
void PulseSoundOutput::EndPatience() {
    if (!patience_) return;
    pa_threaded_mainloop_get_api(loop_)->time_free(patience_);
    patience_ = nullptr;
}

bool PulseSoundOutput::Start(std::span<const std::uint8_t> pcm, const PcmFormat& format) {
    if (!loop_) return false;
    // Copied before the lock is taken: the loop's thread may be feeding.
    std::vector<std::uint8_t> samples(pcm.begin(), pcm.end());
    LoopLock lock(loop_);
    Release();
    // The server went away since the last sound: this context is done for.
    if (!connected_) return false;
    return Play(std::move(samples), format);
}

void PulseSoundOutput::Stop() {
    if (!loop_) return;
    LoopLock lock(loop_);
    Release();
}

bool PulseSoundOutput::Play(std::vector<std::uint8_t> samples, const PcmFormat& format) {
    const pa_sample_spec layout = SampleLayout(format);
    pa_channel_map channels;
    // WAVE images order their channels as WAVEFORMATEXTENSIBLE does.
    if (!pa_sample_spec_valid(&layout) ||
        !pa_channel_map_init_extend(&channels, layout.channels, PA_CHANNEL_MAP_WAVEEX)) {
        return false;
    }
    stream_ = pa_stream_new(context_, "Slidora", &layout, &channels);
    if (!stream_) return false;
    samples_ = std::move(samples);
    fed_ = false;
    pa_stream_set_write_callback(stream_, &OnWritable, this);
    pa_stream_set_state_callback(stream_, &OnStreamState, this);
    pa_stream_set_underflow_callback(stream_, &OnUnderflow, this);
    const pa_buffer_attr buffer = LowLatencyBuffer(layout);
    if (pa_stream_connect_playback(stream_, nullptr, &buffer, PA_STREAM_ADJUST_LATENCY, nullptr, nullptr) != 0) {
        Release();
        return false;
    }
    return true;
}

// The whole sound goes to the server at its first request, however little
// it asks for: fed piece by piece as it asks, a sound ran dry now and then on
// a busy machine. The server holds it all (a sound is a few tens of KB) and
// still starts playing after the small target length. Then it is asked to
// play that to the end before the stream goes, so no tail is clipped.
void PulseSoundOutput::Feed() {
    if (fed_) return;  // all given, draining
    // libpulse copies what it is given (no free callback).
    if (pa_stream_write(stream_, samples_.data(), samples_.size(), nullptr, 0, PA_SEEK_RELATIVE) != 0) {
        Release();
        return;
    }
    fed_ = true;
    soundBytes_ = static_cast<std::int64_t>(samples_.size());
    samples_ = {};
    if (pa_operation* drain = pa_stream_drain(stream_, &OnDrained, this)) {
        pa_operation_unref(drain);
    } else {
        Release();
    }
}

// Nothing of the sound stays behind, so the loop sleeps until the next one.
void PulseSoundOutput::Release() {
    if (!stream_) return;
    Abandon(stream_);
    stream_ = nullptr;
    samples_ = {};
    fed_ = false;
}

// Neither step waits for the server: the loop's thread is woken through a
// pipe of its own, and a disconnection only closes the socket.
void PulseSoundOutput::TearDown() {
    if (!loop_) return;
    pa_threaded_mainloop_stop(loop_);
    Release();
    if (context_) {
        pa_context_set_state_callback(context_, nullptr, nullptr);
        pa_context_disconnect(context_);
        pa_context_unref(context_);
        context_ = nullptr;
    }
    pa_threaded_mainloop_free(loop_);
    loop_ = nullptr;
}

// A context that has failed or ended stays so (libpulse cannot reconnect
// it): the loss is noted at once, so that the player stops handing sounds to
// a dead connection and looks for a new one.
void PulseSoundOutput::OnContextState(pa_context* context, void* self) {
    auto* output = static_cast<PulseSoundOutput*>(self);
    const pa_context_state_t state = pa_context_get_state(context);
    if (Settled(state)) output->EndPatience();
    if (!PA_CONTEXT_IS_GOOD(state)) {
        output->connected_ = false;
        output->Release();
    }
    pa_threaded_mainloop_signal(output->loop_, 0);
}

void PulseSoundOutput::OnPatienceOut(pa_mainloop_api* /*api*/, pa_time_event* /*event*/, const struct timeval* /*at*/,
                                     void* self) {
    auto* output = static_cast<PulseSoundOutput*>(self);
    output->patienceOut_ = true;
    pa_threaded_mainloop_signal(output->loop_, 0);
}

void PulseSoundOutput::OnWritable(pa_stream* stream, std::size_t /*bytes*/, void* self) {
    auto* output = static_cast<PulseSoundOutput*>(self);
    if (stream == output->stream_) output->Feed();
}

// The sink found the sound's buffer empty. At the sound's end that is how a
// drained stream finishes; before it, a hole was heard. A server that does
// not say where it ran dry is taken at its word.
void PulseSoundOutput::OnUnderflow(pa_stream* stream, void* self) {
    auto* output = static_cast<PulseSoundOutput*>(self);
    if (stream != output->stream_) return;
    const std::int64_t at = pa_stream_get_underflow_index(stream);
    if (!output->fed_ || at < 0 || at < output->soundBytes_) ++output->underflows_;
}

// The server may end a stream itself (a sink removed, the server dying).
void PulseSoundOutput::OnStreamState(pa_stream* stream, void* self) {
    auto* output = static_cast<PulseSoundOutput*>(self);
    if (stream == output->stream_ && !PA_STREAM_IS_GOOD(pa_stream_get_state(stream))) output->Release();
}

// A stream cut off while it drained is no longer stream_: its drain is moot.
void PulseSoundOutput::OnDrained(pa_stream* stream, int /*success*/, void* self) {
    auto* output = static_cast<PulseSoundOutput*>(self);
    if (stream == output->stream_) output->Release();
}

}  // namespace
}  // namespace slidora::platform

// The caller takes the object over (see SoundOutputFactory).
extern "C" __attribute__((visibility("default"))) slidora::platform::SoundOutput* slidora_make_sound_output() {
    return std::make_unique<slidora::platform::PulseSoundOutput>().release();
}
