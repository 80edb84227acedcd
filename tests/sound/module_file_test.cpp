// The check made on the sound output module before it is loaded: the module
// as built passes, and each way a file on disk can be damaged or wrong is
// refused, without blocking on a file that is not a regular one.
#include "platform/sound/ModuleFile.h"
#include "platform/sound/SoundModuleDigest.h"
#include "wave_analysis.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <elf.h>
#include <link.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace slidora::platform {
namespace {

using Image = std::vector<std::uint8_t>;

Image BuiltModule() { return testing::ReadBytes(SLIDORA_SOUND_MODULE); }

ElfW(Ehdr) & HeaderOf(Image& image) { return *reinterpret_cast<ElfW(Ehdr)*>(image.data()); }

ElfW(Phdr) & LastLoadable(Image& image) {
    const ElfW(Ehdr)& header = HeaderOf(image);
    auto* segments = reinterpret_cast<ElfW(Phdr)*>(image.data() + header.e_phoff);
    ElfW(Phdr)* last = nullptr;
    for (int i = 0; i < header.e_phnum; ++i) {
        if (segments[i].p_type == PT_LOAD) last = &segments[i];
    }
    return *last;
}

class ModuleFileTest : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const Image& image) {
        const std::string path = dir_.filePath(QString::fromStdString(name)).toStdString();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
        return path;
    }
    QTemporaryDir dir_;
};

TEST_F(ModuleFileTest, TheBuiltModulePasses) {
    const Image module = BuiltModule();
    ASSERT_GT(module.size(), 16000u);
    EXPECT_TRUE(IsCompleteSharedObject(SLIDORA_SOUND_MODULE));
    // A copy elsewhere is the same file.
    EXPECT_TRUE(IsCompleteSharedObject(Write("copy.so", module)));
}

TEST_F(ModuleFileTest, DamagedImagesAreRefused) {
    const Image module = BuiltModule();
    ASSERT_GE(module.size(), sizeof(ElfW(Ehdr)));
    struct Damage {
        const char* what;
        std::function<void(Image&)> apply;
    };
    const std::vector<Damage> damages = {
        {"cut to its first 16,000 bytes", [](Image& m) { m.resize(16000); }},
        {"cut to one byte short", [](Image& m) { m.resize(LastLoadable(m).p_offset + LastLoadable(m).p_filesz - 1); }},
        {"cut inside its header", [](Image& m) { m.resize(40); }},
        {"empty", [](Image& m) { m.clear(); }},
        {"bad magic", [](Image& m) { m[1] = 'X'; }},
        {"another class", [](Image& m) { m[EI_CLASS] = m[EI_CLASS] == ELFCLASS64 ? ELFCLASS32 : ELFCLASS64; }},
        {"another byte order", [](Image& m) { m[EI_DATA] = m[EI_DATA] == ELFDATA2LSB ? ELFDATA2MSB : ELFDATA2LSB; }},
        {"another machine",
         [](Image& m) { HeaderOf(m).e_machine = static_cast<ElfW(Half)>(HeaderOf(m).e_machine + 1); }},
        {"an object file, not a shared one", [](Image& m) { HeaderOf(m).e_type = ET_REL; }},
        {"segment table past the end", [](Image& m) { HeaderOf(m).e_phoff = m.size() - 8; }},
        {"segment table entries of the wrong size", [](Image& m) { HeaderOf(m).e_phentsize = 8; }},
        {"no segments", [](Image& m) { HeaderOf(m).e_phnum = 0; }},
        {"a loadable segment past the end", [](Image& m) { LastLoadable(m).p_filesz += m.size(); }},
        {"a loadable segment whose offset wraps round",
         [](Image& m) { LastLoadable(m).p_offset = ~ElfW(Off){0} - 10; }},
        {"a segment with more file than memory",
         [](Image& m) { LastLoadable(m).p_memsz = LastLoadable(m).p_filesz - 1; }},
    };
    for (const Damage& damage : damages) {
        Image image = module;
        damage.apply(image);
        EXPECT_FALSE(IsCompleteSharedObject(Write("damaged.so", image))) << damage.what;
    }
}

// The game loads only the module it was built with: stripped as an install
// or a package strips it, it is still that module; changed anywhere the
// loader reads, it is not.
TEST_F(ModuleFileTest, TheDigestSurvivesStrippingAndNoDamageToWhatIsLoaded) {
    const auto built = LoadedImageDigest(SLIDORA_SOUND_MODULE);
    ASSERT_TRUE(built);
    EXPECT_EQ(*built, QByteArray(kSoundModuleDigest));
    EXPECT_EQ(built->size(), 64);

    const Image module = BuiltModule();
    const struct {
        const char* what;
        QStringList arguments;
    } strips[] = {
        {"strip", {}},
        {"strip as packages are stripped", {"--remove-section=.comment", "--remove-section=.note", "--strip-unneeded"}},
        {"strip of debugging only", {"--strip-debug"}},
    };
    for (const auto& strip : strips) {
        const QString copy = QString::fromStdString(Write("stripped.so", module));
        const int status = QProcess::execute(QStringLiteral("strip"), strip.arguments + QStringList{copy});
        if (status < 0) GTEST_SKIP() << "strip is not installed";
        ASSERT_EQ(status, 0) << strip.what;
        EXPECT_EQ(LoadedImageDigest(copy.toStdString()), built) << strip.what;
    }

    Image scratch = module;
    const ElfW(Off) middleOfLastLoadable = LastLoadable(scratch).p_offset + LastLoadable(scratch).p_filesz / 2;
    const std::vector<std::pair<const char*, std::function<void(Image&)>>> damages = {
        {"zeroed from 0x1000", [](Image& m) { std::fill(m.begin() + 0x1000, m.end(), 0); }},
        {"one byte of the last loadable segment", [&](Image& m) { m[middleOfLastLoadable] ^= 0x5a; }},
        {"the entry point", [](Image& m) { HeaderOf(m).e_entry += 1; }},
    };
    for (const auto& [what, apply] : damages) {
        Image image = module;
        apply(image);
        const auto digest = LoadedImageDigest(Write("damaged.so", image));
        ASSERT_TRUE(digest) << what;  // the ELF checks pass: only the digest tells
        EXPECT_NE(*digest, *built) << what;
    }
    EXPECT_FALSE(LoadedImageDigest(Write("cut.so", Image(module.begin(), module.begin() + 16000))));
}

TEST_F(ModuleFileTest, WhatIsNoRegularFileIsRefusedWithoutWaiting) {
    const std::string fifo = dir_.filePath("fifo.so").toStdString();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Opened for reading the ordinary way, a FIFO with no writer would hold
    // the caller here for good.
    EXPECT_FALSE(IsCompleteSharedObject(fifo));
    EXPECT_FALSE(IsCompleteSharedObject(dir_.path().toStdString()));
    EXPECT_FALSE(IsCompleteSharedObject(dir_.filePath("missing.so").toStdString()));
    EXPECT_FALSE(IsCompleteSharedObject(""));
}

}  // namespace
}  // namespace slidora::platform
