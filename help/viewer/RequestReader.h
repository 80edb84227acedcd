// The game's requests as they arrive on a file descriptor.
#pragma once

// In the viewer program that is its standard input, a pipe whose other end only the game holds.

#include "help/protocol/HelpProtocol.h"

#include <functional>
#include <memory>

class QSocketNotifier;

namespace slidora::help {

class RequestReader {
public:
    enum class End { Closed, Damaged };
    using Take = std::function<void(const HelpRequest&)>;
    using Ended = std::function<void(End)>;

    // Reads fd from the event loop whenever it has bytes, never waiting for
    // more, and hands each whole request to take. Ended is called once, when
    // the stream ends (at once if fd cannot be read) or breaks the protocol;
    // nothing is read after it. The descriptor stays the caller's.
    RequestReader(int fd, Take take, Ended ended);
    ~RequestReader();
    RequestReader(const RequestReader&) = delete;
    RequestReader& operator=(const RequestReader&) = delete;

    bool Reading() const;

private:
    void ReadSome();
    void Stop(End why);

    int fd_;
    Take take_;
    Ended ended_;
    HelpRequestDecoder decoder_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace slidora::help
