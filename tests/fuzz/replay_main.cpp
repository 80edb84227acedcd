// Runs a fuzz target's entry point over its inputs without libFuzzer, so any
// compiler can check them: the generated seeds, then every path given (hex
// corpus files or folders of raw inputs). The entry point aborts on a fault.
#include "Corpus.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

std::size_t Replay(const std::vector<slidora::fuzz::Bytes>& inputs) {
    for (const auto& input : inputs) LLVMFuzzerTestOneInput(input.data(), input.size());
    return inputs.size();
}

}  // namespace

int main(int argc, char** argv) {
    const auto seeds = slidora::fuzz::GeneratedSeeds(SLIDORA_FUZZ_TARGET);
    if (seeds.empty()) {
        std::fprintf(stderr, "no seeds for %s\n", SLIDORA_FUZZ_TARGET);
        return 1;
    }
    std::size_t count = Replay(seeds);
    try {
        for (int i = 1; i < argc; ++i) count += Replay(slidora::fuzz::ReadInputs(argv[i]));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    std::printf("%s: %zu inputs replayed\n", SLIDORA_FUZZ_TARGET, count);
    return 0;
}
