// The sound output on Qt Multimedia: one QAudioSink at a time, reading from
// a QBuffer over a copy of the samples.
#include "platform/SoundOutput.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>

#include <memory>

namespace slidora::platform {
namespace {

QAudioFormat QtFormat(const PcmFormat& pcm) {
    QAudioFormat format;
    format.setSampleRate(pcm.sampleRate);
    format.setChannelCount(pcm.channels);
    format.setSampleFormat(pcm.bitsPerSample == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
    return format;
}

class QtSoundOutput final : public SoundOutput {
public:
    ~QtSoundOutput() override { Stop(); }

    // Safe off the UI thread: Qt builds its device registry under a lock and
    // hands back a QAudioDevice, an implicitly shared value.
    bool Find() override {
        device_ = QMediaDevices::defaultAudioOutput();
        return !device_.isNull();
    }

    bool Start(std::span<const std::uint8_t> pcm, const PcmFormat& format) override {
        Stop();
        buffer_ = std::make_unique<QBuffer>();
        buffer_->setData(reinterpret_cast<const char*>(pcm.data()), static_cast<qsizetype>(pcm.size()));
        buffer_->open(QIODevice::ReadOnly);
        sink_ = std::make_unique<QAudioSink>(device_, QtFormat(format));
        // Left to run out on its own: the sink reports Idle well before the
        // last samples are heard, so stopping it then would clip the sound.
        sink_->start(buffer_.get());
        return sink_->error() == QAudio::NoError;
    }

    void Stop() override {
        // The sink first: it must not outlive the buffer it reads.
        if (sink_) sink_->stop();
        sink_.reset();
        buffer_.reset();
    }

private:
    QAudioDevice device_;
    // The sink reads from the buffer until it is deleted: it is declared
    // after the buffer so it goes first.
    std::unique_ptr<QBuffer> buffer_;
    std::unique_ptr<QAudioSink> sink_;
};

}  // namespace
}  // namespace slidora::platform

// The caller takes the object over (see SoundOutputFactory).
extern "C" Q_DECL_EXPORT slidora::platform::SoundOutput* slidora_make_sound_output() {
    return std::make_unique<slidora::platform::QtSoundOutput>().release();
}
