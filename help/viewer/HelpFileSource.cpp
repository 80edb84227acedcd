// Opening a help file without blocking on what stands at its path, and reading no more than the limit.
#include "help/viewer/HelpFileSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace slidora::help {

HelpFileSource::HelpFileSource(const QString& path) {
    const QByteArray name = path.toLocal8Bit();
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer;
    // O_NOCTTY: a terminal at the path must not become the viewer's own.
    // A NUL would cut the path short and name another file: no file has such a name.
    const bool named = !name.isEmpty() && !name.contains('\0');
    fd_ = named ? ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC) : -1;
    if (fd_ < 0) {
        const int error = named ? errno : ENOENT;
        status_ = error == ENOENT || error == ENOTDIR ? Status::Missing : Status::Unreadable;
        error_ = qt_error_string(error);
        return;
    }
    struct stat info {};
    if (::fstat(fd_, &info) != 0) {
        error_ = qt_error_string(errno);
        return;
    }
    if (!S_ISREG(info.st_mode)) {
        status_ = Status::NotAFile;
        return;
    }
    status_ = Status::Open;
    stamp_ = {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
              static_cast<std::int64_t>(info.st_size),
              static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
}

HelpFileSource::~HelpFileSource() {
    if (fd_ >= 0) ::close(fd_);
}

QByteArray HelpFileSource::Read(std::size_t maxBytes) {
    QByteArray bytes;
    if (status_ != Status::Open) return bytes;
    // The size fstat saw is only a hint: the file may grow or shrink meanwhile.
    constexpr std::size_t kChunk = 64 * 1024;
    while (static_cast<std::size_t>(bytes.size()) < maxBytes) {
        const std::size_t want = std::min(kChunk, maxBytes - static_cast<std::size_t>(bytes.size()));
        const qsizetype start = bytes.size();
        bytes.resize(start + static_cast<qsizetype>(want));
        const ssize_t got = ::read(fd_, bytes.data() + start, want);
        if (got < 0 && errno == EINTR) {
            bytes.resize(start);
            continue;
        }
        bytes.resize(start + std::max<qsizetype>(got, 0));
        if (got <= 0) break;
    }
    return bytes;
}

}  // namespace slidora::help
