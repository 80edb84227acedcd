// The interface of the sound output module, loaded at run time, and the sample layout it plays.
#pragma once

#include <cstdint>
#include <span>

namespace slidora::platform {

// How the samples handed to a SoundOutput are laid out.
struct PcmFormat {
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;  // 8 (unsigned) or 16 (signed)
};

// The desktop's sound output. It lives in a module of its own
// (slidora_sound_output, beside the game) so that the sound server's client
// library is loaded only once the player looks for an output, on its worker
// thread, never while the game starts.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;

    // Looks for the default output; false when there is none. Blocks until
    // the sound server answers, or for a few seconds when it does not: call
    // it on a worker thread.
    virtual bool Find() = 0;
    // Starts playing `pcm`, copied, and returns at once; cuts off the sound
    // still playing. False when the output refuses it. UI thread only.
    virtual bool Start(std::span<const std::uint8_t> pcm, const PcmFormat& format) = 0;
    // Cuts off the sound still playing, if any. UI thread only.
    virtual void Stop() = 0;
    // False once the connection to the sound server has gone (the server
    // ended or restarted). It never comes back: a new output must be found.
    // Any thread.
    virtual bool Connected() const = 0;
    // How often a sound ran dry at the sink before its end, since Find.
    // Any thread.
    virtual std::uint64_t Underflows() const = 0;
};

// The module's one entry point and its name for dlsym. The caller owns the
// object it answers and must keep the module loaded while the object lives.
using SoundOutputFactory = SoundOutput* (*)();
inline constexpr char kSoundOutputFactoryName[] = "slidora_make_sound_output";

}  // namespace slidora::platform
