// The help file parser: the real help file, the structure it builds, the
// errors it reports with their lines, and survival of damaged input.

#include "help/format/HelpFile.h"
#include "help/format/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>

namespace slidora::help {
namespace {

std::string ReadHelpSource() {
    std::ifstream in(SLIDORA_HELP_SOURCE, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Header() { return "@help Test\n@window W2 300 200 Second\n"; }

HelpFile ParseOk(const std::string& text) {
    auto result = ParseHelpFile(text);
    EXPECT_TRUE(result.file) << result.error.Describe();
    return result.file ? *result.file : HelpFile{};
}

TEST(HelpSource, HasEveryTopicAndWindowTheGameAsksFor) {
    const auto result = ParseHelpFile(ReadHelpSource());
    ASSERT_TRUE(result.file) << result.error.Describe();
    const HelpFile& file = *result.file;
    EXPECT_EQ(file.title, "Slidora Help");
    for (std::uint32_t id : {10u, 20u, 240u, 250u, 64000u}) EXPECT_NE(file.FindTopic(id), nullptr) << id;
    EXPECT_NE(file.FindWindow("HlpWnd02"), nullptr);
    EXPECT_NE(file.FindWindow("HlpWnd03"), nullptr);
    EXPECT_EQ(file.FindTopic(10)->title, "How to Play");
    EXPECT_NE(PlainText(*file.FindTopic(12)).find("933"), std::string::npos);
}

TEST(HelpParser, BuildsBlocksSpansAndLinks) {
    const HelpFile file = ParseOk(Header() +
                                  "@topic 5 Five\n"
                                  "First *bold* and _it \\* alic_\n"
                                  "  joined [jump](6), [pop](popup 6) and [win](6>W2).\n"
                                  "\n"
                                  "## Head\n"
                                  "- one\n"
                                  "  more\n"
                                  "- two\n"
                                  "12. three\n"
                                  "; a comment does not break the list\n"
                                  "@topic 6 Six (with parentheses)\n"
                                  "Text (not a link).\n");
    ASSERT_EQ(file.topics().size(), 2u);
    EXPECT_EQ(file.contents, 5u);  // the first topic when @contents is absent
    const Topic& five = file.topics()[0];
    ASSERT_EQ(five.blocks.size(), 5u);
    EXPECT_EQ(five.blocks[0].kind, BlockKind::Paragraph);
    const std::vector<Span> expected = {
        {"First ", false, false, {}},   {"bold", true, false, {}},
        {" and ", false, false, {}},    {"it * alic", false, true, {}},
        {" joined ", false, false, {}}, {"jump", false, false, Link{LinkKind::Jump, 6, {}}},
        {", ", false, false, {}},       {"pop", false, false, Link{LinkKind::Popup, 6, {}}},
        {" and ", false, false, {}},    {"win", false, false, Link{LinkKind::Window, 6, "W2"}},
        {".", false, false, {}},
    };
    EXPECT_EQ(five.blocks[0].spans, expected);
    EXPECT_EQ(five.blocks[1].kind, BlockKind::Heading);
    EXPECT_EQ(five.blocks[2].kind, BlockKind::Bullet);
    EXPECT_EQ(five.blocks[2].spans.front().text, "one more");
    EXPECT_EQ(five.blocks[3].kind, BlockKind::Bullet);
    EXPECT_EQ(five.blocks[4].kind, BlockKind::Numbered);
    EXPECT_EQ(file.topics()[1].title, "Six (with parentheses)");
    EXPECT_EQ(file.topics()[1].blocks[0].spans.front().text, "Text (not a link).");
}

TEST(HelpParser, AcceptsCrLfAByteOrderMarkAndTheLargestNumber) {
    const HelpFile file = ParseOk("\xEF\xBB\xBF@help T\r\n@contents 4294967295\r\n@topic 4294967295 Big\r\nText\r\n");
    EXPECT_EQ(file.contents, 4294967295u);
    EXPECT_EQ(file.topics()[0].blocks[0].spans[0].text, "Text");
}

// Many topics and links, as a generated file of the largest size has them:
// every number finds its own topic, also in a copy of the file.
TEST(HelpParser, FindsEachOfManyTopicsAndWindowsByItsOwnNumberAndName) {
    std::string text = "@help Many\n";
    constexpr int kTopics = 5000;
    const auto number = [](auto n) { return std::to_string(n); };
    for (int w = 0; w < 50; ++w)
        text.append("@window W").append(number(w)).append(" 300 200 Window ").append(number(w)) += '\n';
    for (int t = 0; t < kTopics; ++t) {
        const int id = (t * 7919) % kTopics;  // not in order
        text += "@topic ";
        text += number(id) + " T" + number(id) + "\nSee [next](" + number((id + 1) % kTopics) + ") and [side](" +
                number(id) + ">W" + number(id % 50) + ").\n";
    }
    std::optional<HelpFile> copy;
    {
        const HelpFile parsed = ParseOk(text);
        copy = parsed;
    }
    ASSERT_EQ(copy->topics().size(), static_cast<std::size_t>(kTopics));
    for (std::uint32_t id : {0u, 1u, 2500u, 4999u}) {
        const Topic* topic = copy->FindTopic(id);
        ASSERT_NE(topic, nullptr) << id;
        EXPECT_EQ(topic->title, std::string("T").append(std::to_string(id)));
        EXPECT_EQ(topic->blocks[0].spans[1].link, (Link{LinkKind::Jump, (id + 1) % kTopics, {}}));
    }
    EXPECT_EQ(copy->FindTopic(kTopics), nullptr);
    ASSERT_NE(copy->FindWindow("W49"), nullptr);
    EXPECT_EQ(copy->FindWindow("W49")->caption, "Window 49");
    EXPECT_EQ(copy->FindWindow("W50"), nullptr);
    EXPECT_EQ(copy->FindWindow("w49"), nullptr);

    HelpFile added;
    EXPECT_TRUE(added.AddTopic({7, "Seven", {}}));
    EXPECT_FALSE(added.AddTopic({7, "Again", {}}));
    EXPECT_EQ(added.topics().size(), 1u);
    EXPECT_EQ(added.FindTopic(7)->title, "Seven");
}

struct Malformed {
    const char* name;
    std::string text;
    int line;
    const char* message;  // a part of the expected message
};

class HelpParserErrors : public testing::TestWithParam<Malformed> {};

TEST_P(HelpParserErrors, NamesTheLine) {
    const Malformed& bad = GetParam();
    const auto result = ParseHelpFile(bad.text);
    ASSERT_FALSE(result.file);
    EXPECT_EQ(result.error.line, bad.line) << result.error.message;
    EXPECT_NE(result.error.message.find(bad.message), std::string::npos) << result.error.message;
}

const std::string kTopic = "@topic 1 One\n";

// The limits as help/FORMAT.md promises them to a help file's author.
constexpr std::size_t kDocumentedLineBytes = 4000;
constexpr std::size_t kDocumentedFileBytes = 1024 * 1024;

INSTANTIATE_TEST_SUITE_P(
    Table, HelpParserErrors,
    testing::Values(
        Malformed{"Empty", "", 1, "@help"}, Malformed{"NoHelpLine", "@topic 1 One\nText\n", 1, "@help"},
        Malformed{"NoTopic", "@help T\n\n", 2, "no @topic"},
        Malformed{"TextBeforeTopic", "@help T\nstray text\n", 2, "before the first @topic"},
        Malformed{"UnknownDirective", "@help T\n@include x\n", 2, "unknown directive @include"},
        Malformed{"SecondHelp", "@help T\n@help U\n", 2, "second @help"},
        Malformed{"HeaderAfterTopic", "@help T\n" + kTopic + "Text\n@window W 300 200 C\n", 4,
                  "before the first @topic"},
        Malformed{"TopicWithoutText", "@help T\n" + kTopic + "@topic 2 Two\nText\n", 2, "no text"},
        Malformed{"LastTopicWithoutText", "@help T\n" + kTopic + "Text\n@topic 2 Two\n\n", 4, "no text"},
        Malformed{"DuplicateTopic", "@help T\n" + kTopic + "a\n@topic 1 Again\nb\n", 4, "second topic numbered 1"},
        Malformed{"NumberTooLarge", "@help T\n@topic 4294967296 Big\nText\n", 2, "context number"},
        Malformed{"SignedNumber", "@help T\n@topic -1 Minus\nText\n", 2, "context number"},
        Malformed{"NoTitle", "@help T\n@topic 7\nText\n", 2, "title"},
        Malformed{"UnclosedBold", "@help T\n" + kTopic + "ok\nsome *bold\n", 4, "bold"},
        Malformed{"UnclosedItalic", "@help T\n" + kTopic + "_it\n", 3, "italic"},
        Malformed{"Overlap", "@help T\n" + kTopic + "*a _b* c_\n", 3, "overlap"},
        Malformed{"LoneBracket", "@help T\n" + kTopic + "a ] b\n", 3, "] without"},
        Malformed{"UnclosedLinkText", "@help T\n" + kTopic + "[text\n", 3, "not closed with ]"},
        Malformed{"LinkWithoutTarget", "@help T\n" + kTopic + "[text] more\n", 3, "target"},
        Malformed{"UnclosedTarget", "@help T\n" + kTopic + "[text](1\n", 3, "not closed with )"},
        Malformed{"BadTarget", "@help T\n" + kTopic + "[text](one)\n", 3, "bad link target"},
        Malformed{"EmptyLinkText", "@help T\n" + kTopic + "[](1)\n", 3, "empty link text"},
        Malformed{"LinkToNowhere", "@help T\n" + kTopic + "a\n\nsee [it](99)\n", 5, "topic 99"},
        Malformed{"LinkToUnknownWindow", "@help T\n" + kTopic + "see [it](1>Nope)\n", 3, "window Nope"},
        Malformed{"ContentsToNowhere", "@help T\n@contents 9\n" + kTopic + "a\n", 2, "@contents names topic 9"},
        Malformed{"BadEscape", "@help T\n" + kTopic + "a \\n b\n", 3, "unknown escape"},
        Malformed{"BackslashAtEnd", "@help T\n" + kTopic + "a \\\n", 3, "backslash"},
        Malformed{"UnindentedAfterItem", "@help T\n" + kTopic + "- item\nnot indented\n", 4, "indent"},
        Malformed{"IndentAfterHeading", "@help T\n" + kTopic + "## Head\n  indented\n", 4, "indented line"},
        Malformed{"EmptyHeading", "@help T\n" + kTopic + "##\n", 3, "heading"},
        Malformed{"EmptyItem", "@help T\n" + kTopic + "-\n", 3, "empty list item"},
        Malformed{"WindowNameTooLong", "@help T\n@window TooLongName 300 200 C\n", 2, "window name"},
        Malformed{"WindowTooSmall", "@help T\n@window W 100 200 C\n", 2, "width"},
        Malformed{"WindowWithoutCaption", "@help T\n@window W 300 200\n", 2, "caption"},
        Malformed{"SecondWindow", "@help T\n@window W 300 200 C\n@window W 300 200 D\n", 3, "second window"},
        Malformed{"ControlCharacter", "@help T\n" + kTopic + std::string("a\x01b\n"), 3, "control character"},
        Malformed{"LoneCarriageReturn", "@help T\n" + kTopic + "a\rb\n", 3, "control character"},
        Malformed{"InvalidUtf8", "@help T\n" + kTopic + "caf\xC3(\n", 3, "UTF-8"},
        Malformed{"Surrogate", "@help T\n" + kTopic + "\xED\xA0\x80\n", 3, "UTF-8"},
        Malformed{"Overlong", "@help T\n" + kTopic + "\xC0\xAF\n", 3, "UTF-8"},
        Malformed{"LongLine", "@help T\n" + kTopic + std::string(kDocumentedLineBytes + 1, 'a') + "\n", 3,
                  "longer than"},
        Malformed{"TooLarge", std::string(kDocumentedFileBytes + 1, '\n'), 0, "larger than"}),
    [](const testing::TestParamInfo<Malformed>& info) { return std::string(info.param.name); });

// Damages the real help file in many small ways: every result must be a file
// or an error on a line of the input, and none may crash or take long.
TEST(HelpParser, SurvivesThousandsOfDamagedHelpFiles) {
    const std::string source = ReadHelpSource();
    ASSERT_FALSE(source.empty());
    std::mt19937 random(20240611);
    const std::string specials =
        "*_[]()@;#-.\\>\n \t\r\x01\xC3\xFF"
        "0123456789";
    int errors = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string text = source;
        const int edits = 1 + static_cast<int>(random() % 4);
        for (int e = 0; e < edits; ++e) {
            const std::size_t at = random() % text.size();
            switch (random() % 5) {
                case 0: text[at] = specials[random() % specials.size()]; break;
                case 1: text.insert(at, 1, specials[random() % specials.size()]); break;
                case 2: text.erase(at, 1 + random() % 40); break;
                case 3: text.insert(at, text.substr(random() % text.size(), random() % 200)); break;
                default: text[at] = static_cast<char>(random() % 256); break;
            }
            if (text.empty()) text.push_back('x');
        }
        const auto result = ParseHelpFile(text);
        if (result.file) continue;
        ++errors;
        const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
        ASSERT_GE(result.error.line, 1) << text;
        ASSERT_LE(result.error.line, lines) << text;
        ASSERT_FALSE(result.error.message.empty());
    }
    EXPECT_GT(errors, 1000);  // the damage was real
}

TEST(HelpText, TrimsOnlyTheBlanksItIsGiven) {
    const struct {
        std::string_view text, blanks, start, end, both;
    } cases[] = {
        {" \t a b \t", kBlanks, "a b \t", " \t a b", "a b"},
        {"\t x \t", " ", "\t x \t", "\t x \t", "\t x \t"},
        {"  ", kBlanks, "", "", ""},
        {"", kBlanks, "", "", ""},
        {"x", kBlanks, "x", "x", "x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TrimStart(c.text, c.blanks), c.start) << '"' << c.text << '"';
        EXPECT_EQ(TrimEnd(c.text, c.blanks), c.end) << '"' << c.text << '"';
        EXPECT_EQ(Trim(c.text, c.blanks), c.both) << '"' << c.text << '"';
    }
}

}  // namespace
}  // namespace slidora::help
