// Writes a fuzz target's inputs into a folder as files, for libFuzzer:
//
//   fuzz_seeds TARGET FOLDER [HEXFILE...]    generated seeds and kept inputs
//   fuzz_seeds --hex FOLDER                  prints a folder's files as hex lines
#include "Corpus.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>

namespace {

void WriteAll(const std::vector<slidora::fuzz::Bytes>& inputs, const std::filesystem::path& folder,
              const std::string& prefix) {
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        std::ofstream out(folder / (prefix + std::to_string(i)), std::ios::binary);
        out.write(reinterpret_cast<const char*>(inputs[i].data()), static_cast<std::streamsize>(inputs[i].size()));
        if (!out) throw std::runtime_error("cannot write into " + folder.string());
    }
}

int PrintHex(const char* folder) {
    for (const auto& input : slidora::fuzz::ReadInputs(folder))
        std::printf("%s\n", slidora::fuzz::ToHex(input).c_str());
    return 0;
}

int WriteSeeds(int argc, char** argv) {
    const std::filesystem::path folder = argv[2];
    std::filesystem::create_directories(folder);
    const auto seeds = slidora::fuzz::GeneratedSeeds(argv[1]);
    if (seeds.empty()) throw std::runtime_error(std::string("no seeds for ") + argv[1]);
    WriteAll(seeds, folder, "seed-");
    for (int i = 3; i < argc; ++i)
        WriteAll(slidora::fuzz::ReadInputs(argv[i]), folder, "kept" + std::to_string(i) + "-");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: fuzz_seeds TARGET FOLDER [HEXFILE...] | --hex FOLDER\n");
        return 2;
    }
    try {
        return std::strcmp(argv[1], "--hex") == 0 ? PrintHex(argv[2]) : WriteSeeds(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
