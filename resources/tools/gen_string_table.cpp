// Turns the readable string table (resources/strings.txt) into a C++ source
// that the program carries: a sorted array of (id, text) pairs.
//
// usage: gen_string_table <strings.txt> <out.cpp>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

namespace {

struct ParseError {
    int line;
    std::string what;
};

std::string TrimLeft(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    return first == std::string::npos ? std::string() : text.substr(first);
}

// One line: <id> <blanks> "<text>" [<blanks> # comment]
std::pair<int, std::string> ParseEntry(const std::string& line, int lineNo) {
    std::size_t pos = 0;
    int id = 0;
    try {
        id = std::stoi(line, &pos);
    } catch (const std::exception&) {
        throw ParseError{lineNo, "expected a numeric id"};
    }
    if (id <= 0 || id > 65535) throw ParseError{lineNo, "id out of range 1..65535"};
    const auto open = line.find('"', pos);
    if (open == std::string::npos || line.find_first_not_of(" \t", pos) != open)
        throw ParseError{lineNo, "expected a quoted text after the id"};
    const auto close = line.find('"', open + 1);
    if (close == std::string::npos) throw ParseError{lineNo, "unterminated text"};
    const std::string rest = TrimLeft(line.substr(close + 1));
    if (!rest.empty() && rest[0] != '#') throw ParseError{lineNo, "unexpected characters after the text"};
    return {id, line.substr(open + 1, close - open - 1)};
}

std::map<int, std::string> ParseTable(std::istream& in) {
    std::map<int, std::string> table;
    std::string line;
    for (int lineNo = 1; std::getline(in, line); ++lineNo) {
        const std::string trimmed = TrimLeft(line);
        if (trimmed.empty() || trimmed[0] == '#') continue;
        auto [id, text] = ParseEntry(trimmed, lineNo);
        if (!table.emplace(id, text).second) throw ParseError{lineNo, "duplicate id " + std::to_string(id)};
    }
    return table;
}

std::string CppLiteral(const std::string& text) {
    std::ostringstream out;
    out << '"';
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') out << '\\' << c;
        else if (c < 0x20 || c >= 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\%03o", c);
            out << buf;
        } else out << c;
    }
    out << '"';
    return out.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: gen_string_table <strings.txt> <out.cpp>\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << argv[1] << ": cannot open\n";
        return 1;
    }
    std::map<int, std::string> table;
    try {
        table = ParseTable(in);
    } catch (const ParseError& error) {
        std::cerr << argv[1] << ":" << error.line << ": " << error.what << "\n";
        return 1;
    }
    std::ofstream out(argv[2]);
    out << "// Generated from strings.txt by gen_string_table. Do not edit.\n"
        << "#include \"StringTable.h\"\n\n#include <algorithm>\n#include <array>\n\n"
        << "namespace slidora::resources {\nnamespace {\n\n"
        << "struct Entry {\n    int id;\n    std::string_view text;\n};\n\n"
        << "constexpr std::array<Entry, " << table.size() << "> kEntries{{\n";
    for (const auto& [id, text] : table) out << "    {" << id << ", " << CppLiteral(text) << "},\n";
    out << "}};\n\n}  // namespace\n\n"
        << "std::optional<std::string_view> FindString(int id) {\n"
        << "    const auto it = std::lower_bound(kEntries.begin(), kEntries.end(), id,\n"
        << "                                     [](const Entry& e, int wanted) { return e.id < wanted; });\n"
        << "    if (it == kEntries.end() || it->id != id) return std::nullopt;\n"
        << "    return it->text;\n}\n\n}  // namespace slidora::resources\n";
    return out ? 0 : 1;
}
