// Checks a shared object's ELF header and segments against its file size before the program loads it.
#include "platform/sound/ModuleFile.h"

#include <QCryptographicHash>

#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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

// What a complete shared object's header and segment table hold.
struct Layout {
    Header header{};
    std::vector<Segment> segments;
};

std::optional<Layout> ReadLayout(const File& file) {
    struct stat status {};
    if (file.fd() < 0 || fstat(file.fd(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    const auto fileSize = static_cast<std::uint64_t>(status.st_size);
    Layout layout;
    if (!file.ReadAt(&layout.header, sizeof layout.header, 0) || !SaneHeader(layout.header, fileSize))
        return std::nullopt;
    layout.segments.resize(layout.header.e_phnum);
    if (!file.ReadAt(layout.segments.data(), layout.segments.size() * sizeof(Segment), layout.header.e_phoff) ||
        !SegmentsInsideFile(layout.segments, fileSize))
        return std::nullopt;
    return layout;
}

void AddBytes(QCryptographicHash& hash, const void* bytes, std::size_t size) {
    hash.addData(QByteArrayView(static_cast<const char*>(bytes), static_cast<qsizetype>(size)));
}

// The segment's bytes, where it holds the ELF header (the first segment
// does) with the header as given in its place.
bool AddSegment(QCryptographicHash& hash, const File& file, const Segment& segment, const Header& header) {
    constexpr std::uint64_t kChunk = 1 << 16;
    std::vector<char> chunk(kChunk);
    for (std::uint64_t done = 0; done < segment.p_filesz;) {
        const std::uint64_t size = std::min(kChunk, segment.p_filesz - done);
        const std::uint64_t at = segment.p_offset + done;
        if (!file.ReadAt(chunk.data(), size, at)) return false;
        for (std::uint64_t i = at; i < std::min<std::uint64_t>(at + size, sizeof header); ++i)
            chunk[i - at] = reinterpret_cast<const char*>(&header)[i];
        AddBytes(hash, chunk.data(), size);
        done += size;
    }
    return true;
}

}  // namespace

bool IsCompleteSharedObject(const std::string& path) { return ReadLayout(File(path)).has_value(); }

std::optional<QByteArray> LoadedImageDigest(const std::string& path) {
    const File file(path);
    std::optional<Layout> layout = ReadLayout(file);
    if (!layout) return std::nullopt;
    // Where the section table lies, and whether there is one, is no concern of
    // the loader's, and stripping changes it.
    Header header = layout->header;
    header.e_shoff = 0;
    header.e_shnum = 0;
    header.e_shentsize = 0;
    header.e_shstrndx = 0;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    AddBytes(hash, &header, sizeof header);
    AddBytes(hash, layout->segments.data(), layout->segments.size() * sizeof(Segment));
    for (const Segment& segment : layout->segments) {
        if (segment.p_type == PT_LOAD && !AddSegment(hash, file, segment, header)) return std::nullopt;
    }
    return hash.result().toHex();
}

}  // namespace slidora::platform
