// Writing a generated file's bytes, standard C++ only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

namespace slidora::resources {

// Writes bytes to path, creating its folder; false when it cannot.
inline bool WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

}  // namespace slidora::resources
