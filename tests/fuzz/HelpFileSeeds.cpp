// Help files: the game's own, small ones that use each piece of the
// format, ones that break a rule each, and damaged copies of the game's.
#include "Corpus.h"

#include <fstream>
#include <iterator>
#include <string>

namespace slidora::fuzz {
namespace {

constexpr std::string_view kHeader = "@help Seeds\n@window W1 420 360 Tips\n\n";

// Each is a topic body or a whole file; the short ones get kHeader.
constexpr std::string_view kFeatures[] = {
    "@topic 10 Plain\nOne paragraph\njoined over two lines.\n",
    "@topic 10 Marks\n*bold* _italic_ *bold _both_* \\* \\_ \\[ \\] \\( \\) \\\\ \\@ \\; \\# \\- \\.\n",
    "@topic 10 Links\nSee [this](20), [a popup](popup 20) and [a window](20>W1).\n\n@topic 20 Target\nHere.\n",
    "@topic 10 Lists\n## Heading\n- one\n  goes on\n- two\n\n1. first\n22. second\n333. third\n",
    "@topic 4294967295 Largest\nText.\n",
    "; a comment\n@topic 10 Comments\n; inside too\nText.\r\nWith CR LF.\r\n",
    "@topic 10 Tabs\nText\twith a tab.\t\n",
    "@topic 10 Unicode\nCaf\xc3\xa9 \xe2\x80\x94 \xf0\x9f\x8e\xb2\n",
};

constexpr std::string_view kFaults[] = {
    "",
    "@topic 10 No header\nText.\n",
    "@help A\n@help B\n@topic 10 T\nText.\n",
    "@help A\nText before a topic.\n",
    "@help A\n@contents 99\n@topic 10 T\nText.\n",
    "@help A\n@window TOOLONGNAME 420 360 X\n@topic 10 T\nText.\n",
    "@help A\n@window W 199 2001 X\n@topic 10 T\nText.\n",
    "@help A\n@topic 10 T\n@topic 10 Again\nText.\n",
    "@help A\n@topic 4294967296 T\nText.\n",
    "@help A\n@topic 10 Empty\n",
    "@help A\n@topic 10 T\n*open\n",
    "@help A\n@topic 10 T\n*bold _inner* wrong_\n",
    "@help A\n@topic 10 T\n[link](11)\n",
    "@help A\n@topic 10 T\n[link](10>NOWIN)\n",
    "@help A\n@topic 10 T\n[*bold in link*](10)\n",
    "@help A\n@topic 10 T\n\\q is no escape\n",
    "@help A\n@topic 10 T\n- item\nnot indented\n",
    "@help A\n@topic 10 T\n1234. four digits\n",
    "@help A\n@topic 10 T\nBad \xc3 UTF-8\n",
    "@help A\n@topic 10 T\nA control \x01 character\n",
    "@help A\n@bogus directive\n@topic 10 T\nText.\n",
    // Markup where a link target belongs: the viewer quotes it in its message.
    "@help A\n@topic 10 T\nSee [this](<a href=\"file:///etc/passwd\"><font size=7>CLICK HERE</font></a>).\n",
    "@help A\n@topic 10 T\nSee [this](<img src=\"/dev/zero\">).\n",
    "@help A\n@topic 10 T\nSee [this](<img src=\"some-fifo\">).\n",
    "@help A\n@<img src=\"/dev/zero\">\n@topic 10 T\nText.\n",
};

// Valid files with what once cost the viewer: markup and the modified mark
// in titles and captions.
constexpr std::string_view kOddButValid[] = {
    "@help Odd [*] Help\n@window W 300 200 Side [*][*] <b>x</b>\n\n@topic 1 Star [*] <img src=\"/dev/zero\">\n"
    "Text <a href=\"file:///etc/passwd\">here</a> [side](1>W).\n",
};

// Many topics, each linking to the next: the look-ups by number.
std::string ManyTopics(std::uint32_t count) {
    std::string text = "@help Many\n";
    for (std::uint32_t id = 0; id < count; ++id) {
        text.append("@topic ").append(std::to_string(id)).append(" T\n[next](");
        text.append(std::to_string((id + 1) % count)).append(")\n");
    }
    return text;
}

std::string ReadSource() {
    std::ifstream in(SLIDORA_HELP_SOURCE, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes AsBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

// The game's file cut short, with a NUL, a stray byte and an overlong line.
std::vector<Bytes> Damaged(const std::string& source) {
    std::vector<Bytes> copies;
    for (std::size_t cut = 97; cut < source.size(); cut += source.size() / 9) {
        copies.push_back(AsBytes(source.substr(0, cut)));
    }
    const std::size_t middle = source.size() / 2;
    for (std::string_view insert : {std::string_view("\0", 1), std::string_view("\xff"), std::string_view("\r")}) {
        std::string copy = source;
        copy.insert(middle, insert);
        copies.push_back(AsBytes(copy));
    }
    copies.push_back(AsBytes(std::string(kHeader) + "@topic 10 Long\n" + std::string(4001, 'x') + "\n"));
    return copies;
}

}  // namespace

std::vector<Bytes> HelpFileSeeds() {
    std::vector<Bytes> seeds;
    for (std::string_view feature : kFeatures) seeds.push_back(AsBytes(std::string(kHeader) + std::string(feature)));
    for (std::string_view fault : kFaults) seeds.push_back(AsBytes(fault));
    for (std::string_view odd : kOddButValid) seeds.push_back(AsBytes(odd));
    seeds.push_back(AsBytes(ManyTopics(3000)));
    const std::string source = ReadSource();
    if (!source.empty()) {
        seeds.push_back(AsBytes(source));
        for (Bytes& copy : Damaged(source)) seeds.push_back(std::move(copy));
    }
    return seeds;
}

}  // namespace slidora::fuzz
