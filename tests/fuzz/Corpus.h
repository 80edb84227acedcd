// Inputs for the fuzz targets: made by code at run time, or kept in the repository as hex text.
#pragma once

// No binary files in git.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace slidora::fuzz {

using Bytes = std::vector<std::uint8_t>;

// Valid inputs for a target ("riff_wave" or "help_file") and damaged copies
// of them. Empty for a target it does not know.
std::vector<Bytes> GeneratedSeeds(std::string_view target);
std::vector<Bytes> RiffWaveSeeds();
std::vector<Bytes> HelpFileSeeds();

// The inputs a path holds: every regular file of a folder as one input, or
// a hex text file with one input a line ('#' starts a comment line, blank
// lines are skipped). Throws std::runtime_error for what it cannot read.
std::vector<Bytes> ReadInputs(const std::string& path);

std::string ToHex(const Bytes& bytes);
Bytes FromHex(std::string_view hex);  // throws std::runtime_error on a bad digit

}  // namespace slidora::fuzz
