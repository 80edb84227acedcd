// Checks a shared object's ELF header and segments against its file size before the program loads it.
#include "platform/ModuleFile.h"

#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <vector>

// The program's own ELF header, placed by the linker.
extern "C" const ElfW(Ehdr) __ehdr_start;

namespace slidora::platform {
namespace {

using Header = ElfW(Ehdr);
using Segment = ElfW(Phdr);

// A descriptor closed at the end of the scope.
class File {
public:
    explicit File(const std::string& path) : fd_(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)) {}
    ~File() {
        if (fd_ >= 0) close(fd_);
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    int fd() const { return fd_; }
    bool ReadAt(void* into, std::size_t size, std::uint64_t offset) const {
        return pread(fd_, into, size, static_cast<off_t>(offset)) == static_cast<ssize_t>(size);
    }

private:
    int fd_;
};

bool InsideFile(std::uint64_t offset, std::uint64_t size, std::uint64_t fileSize) {
    return offset <= fileSize && size <= fileSize - offset;
}

// Of this program's kind, and a shared object whose table of segments is
// where the loader expects it.
bool SaneHeader(const Header& header, std::uint64_t fileSize) {
    const Header& own = __ehdr_start;
    return std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0 && header.e_ident[EI_CLASS] == own.e_ident[EI_CLASS] &&
           header.e_ident[EI_DATA] == own.e_ident[EI_DATA] && header.e_ident[EI_VERSION] == EV_CURRENT &&
           header.e_version == EV_CURRENT && header.e_type == ET_DYN && header.e_machine == own.e_machine &&
           header.e_ehsize == sizeof(Header) && header.e_phentsize == sizeof(Segment) && header.e_phnum > 0 &&
           header.e_phnum < PN_XNUM &&
           InsideFile(header.e_phoff, std::uint64_t{header.e_phnum} * sizeof(Segment), fileSize);
}

bool SegmentsInsideFile(const std::vector<Segment>& segments, std::uint64_t fileSize) {
    bool anyLoadable = false;
    for (const Segment& segment : segments) {
        if (segment.p_type != PT_LOAD && segment.p_type != PT_DYNAMIC) continue;
        if (!InsideFile(segment.p_offset, segment.p_filesz, fileSize)) return false;
        if (segment.p_type == PT_LOAD) {
            if (segment.p_filesz > segment.p_memsz) return false;
            anyLoadable = true;
        }
    }
    return anyLoadable;
}

}  // namespace

bool IsCompleteSharedObject(const std::string& path) {
    const File file(path);
    struct stat status {};
    if (file.fd() < 0 || fstat(file.fd(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
    const auto fileSize = static_cast<std::uint64_t>(status.st_size);
    Header header{};
    if (!file.ReadAt(&header, sizeof header, 0) || !SaneHeader(header, fileSize)) return false;
    std::vector<Segment> segments(header.e_phnum);
    return file.ReadAt(segments.data(), segments.size() * sizeof(Segment), header.e_phoff) &&
           SegmentsInsideFile(segments, fileSize);
}

}  // namespace slidora::platform
