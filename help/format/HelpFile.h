// The help file: a text format of our own, described in help/FORMAT.md.
#pragma once

// Standard C++ only, so the parser can be fuzzed and used by build tools.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace slidora::help {

enum class LinkKind { Jump, Popup, Window };

struct Link {
    LinkKind kind = LinkKind::Jump;
    std::uint32_t topic = 0;
    std::string window;  // only for LinkKind::Window
    bool operator==(const Link&) const = default;
};

// A run of text with one look; a link is a run of its own.
struct Span {
    std::string text;
    bool bold = false;
    bool italic = false;
    std::optional<Link> link;
    bool operator==(const Span&) const = default;
};

enum class BlockKind { Paragraph, Heading, Bullet, Numbered };

struct Block {
    BlockKind kind = BlockKind::Paragraph;
    std::vector<Span> spans;
};

struct Topic {
    std::uint32_t id = 0;
    std::string title;
    std::vector<Block> blocks;
};

// A secondary window: a separate viewer window with its own size and caption.
struct WindowDef {
    std::string name;
    int width = 0;
    int height = 0;
    std::string caption;
};

// Topics and windows are found by number and name through an index, so a
// file of many topics or links is read in one pass. Only AddTopic and
// AddWindow add to them, so the index always agrees with the lists.
struct HelpFile {
    std::string title;
    std::uint32_t contents = 0;

    // In the order they were added.
    const std::vector<Topic>& topics() const { return topics_; }
    const std::vector<WindowDef>& windows() const { return windows_; }

    const Topic* FindTopic(std::uint32_t id) const;
    const WindowDef* FindWindow(std::string_view name) const;
    // False, and nothing added, when the number or the name is taken.
    bool AddTopic(Topic topic);
    bool AddWindow(WindowDef window);
    // The text of the topic added last, which the reader is still filling.
    // There must be one.
    std::vector<Block>& LastTopicText() { return topics_.back().blocks; }

private:
    std::vector<Topic> topics_;
    std::vector<WindowDef> windows_;
    std::unordered_map<std::uint32_t, std::size_t> topicIndex_;
    std::unordered_map<std::string, std::size_t> windowIndex_;
};

struct ParseError {
    int line = 0;  // 1-based; 0 for the file as a whole
    std::string message;
    std::string Describe() const;  // "line 7: ..." or the message alone
};

struct ParseResult {
    std::optional<HelpFile> file;
    ParseError error;  // meaningful only when file is empty
};

// Larger files are refused as a whole.
constexpr std::size_t kMaxFileBytes = 1024 * 1024;
constexpr std::size_t kMaxLineBytes = 4000;

ParseResult ParseHelpFile(std::string_view text);

// True for a secondary window name: 1 to 8 letters, digits or underscores.
bool IsWindowName(std::string_view name);

// The topic's title and text without formatting, for searching.
std::string PlainText(const Topic& topic);

}  // namespace slidora::help
