// Build step: checks the help source and, when it is sound, copies it to the
// help file beside the game. A fault stops the build with its line number.
//
//   slidora-help-check SOURCE [OUTPUT]

#include "help/format/HelpFile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>

namespace {

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return text;
}

bool WriteFile(const std::filesystem::path& path, const std::string& text) {
    const std::filesystem::path temporary = path.string() + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        if (!out.flush()) return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    return !error;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::cerr << "usage: slidora-help-check SOURCE [OUTPUT]\n";
        return 2;
    }
    const std::filesystem::path source = argv[1];
    const auto text = ReadFile(source);
    if (!text) {
        std::cerr << source.string() << ": error: cannot read the file\n";
        return 1;
    }
    const auto result = slidora::help::ParseHelpFile(*text);
    if (!result.file) {
        std::cerr << source.string() << ':' << result.error.line << ": error: " << result.error.message << '\n';
        return 1;
    }
    if (argc == 3 && !WriteFile(argv[2], *text)) {
        std::cerr << argv[2] << ": error: cannot write the file\n";
        return 1;
    }
    return 0;
}
