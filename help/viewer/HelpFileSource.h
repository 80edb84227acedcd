// Reading a help file from disk without trusting what stands at its path.
#pragma once

// A FIFO, a device or a directory there must never hold the viewer up, and no more is read than the format
// allows.

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace slidora::help {

// What identifies one version of a file: when none of it changed, what the
// viewer made of the file before still holds.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = -1;
    std::int64_t modifiedNs = 0;
    bool operator==(const FileStamp&) const = default;
};

class HelpFileSource {
public:
    enum class Status { Open, Missing, NotAFile, Unreadable };

    // Opens without blocking, then looks at what was opened (never at the
    // path a second time), so the check cannot be raced.
    explicit HelpFileSource(const QString& path);
    ~HelpFileSource();
    HelpFileSource(const HelpFileSource&) = delete;
    HelpFileSource& operator=(const HelpFileSource&) = delete;

    Status Outcome() const { return status_; }
    const FileStamp& Stamp() const { return stamp_; }
    // Why the file could not be opened, for Status::Unreadable.
    const QString& Error() const { return error_; }

    // At most maxBytes of the file; fewer only at its end or on a read error.
    QByteArray Read(std::size_t maxBytes);

private:
    int fd_ = -1;
    Status status_ = Status::Unreadable;
    FileStamp stamp_;
    QString error_;
};

}  // namespace slidora::help
