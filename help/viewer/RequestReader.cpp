// Reading the game's requests off a file descriptor as they arrive, until the game's end of it closes.
#include "help/viewer/RequestReader.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <utility>
#include <vector>

namespace slidora::help {
namespace {

constexpr std::size_t kChunkBytes = 16 * 1024;

}  // namespace

RequestReader::RequestReader(int fd, Take take, Ended ended)
    : fd_(fd), take_(std::move(take)), ended_(std::move(ended)) {
    // A closed descriptor would never wake the notifier: the viewer would wait
    // for a game that cannot reach it.
    if (fd_ < 0 || ::fcntl(fd_, F_GETFD) == -1) {
        Stop(End::Closed);
        return;
    }
    notifier_ = std::make_unique<QSocketNotifier>(static_cast<qintptr>(fd_), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] { ReadSome(); });
}

RequestReader::~RequestReader() = default;

bool RequestReader::Reading() const { return notifier_ && notifier_->isEnabled(); }

// One read per wake-up: the descriptor has bytes, so it cannot block, and
// whatever is left wakes the notifier again.
void RequestReader::ReadSome() {
    std::array<char, kChunkBytes> chunk;
    ssize_t got = 0;
    do {
        got = ::read(fd_, chunk.data(), chunk.size());
    } while (got < 0 && errno == EINTR);
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    if (got <= 0) return Stop(End::Closed);

    std::vector<HelpRequest> requests;
    const bool sound = decoder_.Feed(QByteArray(chunk.data(), static_cast<qsizetype>(got)), requests);
    for (const auto& request : requests) take_(request);
    if (!sound) Stop(End::Damaged);
}

void RequestReader::Stop(End why) {
    // An ended pipe stays readable and would wake the notifier for ever.
    if (notifier_) notifier_->setEnabled(false);
    if (ended_) std::exchange(ended_, nullptr)(why);
}

}  // namespace slidora::help
