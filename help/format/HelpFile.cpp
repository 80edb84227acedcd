// Reads the help file's text into topics, windows and links, and names what is wrong with a damaged one.
#include "help/format/HelpFile.h"

#include "help/format/Text.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace slidora::help {
namespace {

// Thrown inside the parser only; ParseHelpFile turns it into a ParseError.
struct Failure {
    ParseError error;
};

[[noreturn]] void Fail(int line, std::string message) { throw Failure{{line, std::move(message)}}; }

constexpr std::string_view kEscapable = "\\*_[]()@;#-.";
constexpr int kMinWindowWidth = 200;
constexpr int kMinWindowHeight = 150;
constexpr int kMaxWindowSize = 2000;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Length of the UTF-8 sequence at the start of text, or 0 if it is not a
// well-formed one (overlong forms, surrogates and values past U+10FFFF).
std::size_t Utf8SequenceLength(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else return 0;
    if (text.size() < length) return 0;
    if (byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    return length;
}

void CheckCharacters(std::string_view line, int lineNo) {
    if (line.size() > kMaxLineBytes)
        Fail(lineNo, "the line is longer than " + std::to_string(kMaxLineBytes) + " bytes");
    for (std::size_t i = 0; i < line.size();) {
        const auto c = static_cast<unsigned char>(line[i]);
        if ((c < 0x20 && c != '\t') || c == 0x7F)
            Fail(lineNo, "control character " + std::to_string(c) + " in the text");
        const std::size_t length = Utf8SequenceLength(line.substr(i));
        if (length == 0) Fail(lineNo, "the text is not valid UTF-8");
        i += length;
    }
}

// A decimal number without sign that fits in 32 bits.
std::optional<std::uint32_t> ParseNumber(std::string_view text) {
    if (text.empty() || text.size() > 10 || !std::all_of(text.begin(), text.end(), IsDigit)) return std::nullopt;
    std::uint64_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    if (value > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

// Splits off the first word of text (up to blanks); text keeps the rest.
std::string_view TakeWord(std::string_view& text) {
    text = TrimStart(text);
    const auto end = std::find_if(text.begin(), text.end(), IsBlank);
    const std::string_view word(text.data(), static_cast<std::size_t>(end - text.begin()));
    text.remove_prefix(word.size());
    text = TrimStart(text);
    return word;
}

struct PendingLink {
    Link link;
    int line = 0;
};

// Text markup of one line: *bold*, _italic_, [text](target) and \ escapes.
class InlineParser {
public:
    InlineParser(std::string_view line, int lineNo) : line_(line), lineNo_(lineNo) {}

    std::vector<Span> Run(std::vector<PendingLink>& links) {
        while (pos_ < line_.size()) Step(links);
        Flush();
        if (!open_.empty())
            Fail(lineNo_, open_.back() == '*' ? "bold text (*) is not closed on this line"
                                              : "italic text (_) is not closed on this line");
        return std::move(spans_);
    }

private:
    void Step(std::vector<PendingLink>& links) {
        const char c = line_[pos_];
        if (c == '\\') {
            text_ += TakeEscape();
        } else if (c == '*' || c == '_') {
            Flush();
            Toggle(c);
            ++pos_;
        } else if (c == '[') {
            Flush();
            TakeLink(links);
        } else if (c == ']') {
            Fail(lineNo_, "] without a [ before it");
        } else {
            text_ += c;
            ++pos_;
        }
    }

    char TakeEscape() {
        if (pos_ + 1 >= line_.size()) Fail(lineNo_, "a backslash ends the line");
        const char next = line_[pos_ + 1];
        if (kEscapable.find(next) == std::string_view::npos) Fail(lineNo_, std::string("unknown escape \\") + next);
        pos_ += 2;
        return next;
    }

    void Toggle(char mark) {
        if (!open_.empty() && open_.back() == mark) {
            open_.pop_back();
        } else if (std::find(open_.begin(), open_.end(), mark) != open_.end()) {
            Fail(lineNo_, "bold and italic overlap: close the inner one first");
        } else {
            open_.push_back(mark);
        }
    }

    bool IsOpen(char mark) const { return std::find(open_.begin(), open_.end(), mark) != open_.end(); }

    void TakeLink(std::vector<PendingLink>& links) {
        ++pos_;  // the [
        std::string text;
        while (true) {
            if (pos_ >= line_.size()) Fail(lineNo_, "link text is not closed with ]");
            const char c = line_[pos_];
            if (c == ']') break;
            if (c == '\\') {
                text += TakeEscape();
                continue;
            }
            if (c == '[' || c == '*' || c == '_') Fail(lineNo_, std::string("unescaped ") + c + " inside link text");
            text += c;
            ++pos_;
        }
        ++pos_;  // the ]
        if (text.empty()) Fail(lineNo_, "empty link text");
        if (pos_ >= line_.size() || line_[pos_] != '(')
            Fail(lineNo_, "a link needs its target in ( ) right after the ]");
        const std::size_t close = line_.find(')', pos_);
        if (close == std::string_view::npos) Fail(lineNo_, "link target is not closed with )");
        const Link link = ParseTarget(line_.substr(pos_ + 1, close - pos_ - 1));
        pos_ = close + 1;
        links.push_back({link, lineNo_});
        spans_.push_back({std::move(text), IsOpen('*'), IsOpen('_'), link});
    }

    Link ParseTarget(std::string_view target) const {
        constexpr std::string_view kPopup = "popup ";
        if (target.substr(0, kPopup.size()) == kPopup) {
            if (auto id = ParseNumber(target.substr(kPopup.size()))) return {LinkKind::Popup, *id, {}};
        } else if (const auto arrow = target.find('>'); arrow != std::string_view::npos) {
            const auto id = ParseNumber(target.substr(0, arrow));
            const auto window = target.substr(arrow + 1);
            if (id && IsWindowName(window)) return {LinkKind::Window, *id, std::string(window)};
        } else if (auto id = ParseNumber(target)) {
            return {LinkKind::Jump, *id, {}};
        }
        Fail(lineNo_, "bad link target \"" + std::string(target) +
                          "\": write a topic number, \"popup\" and a number, or a number, > and a window name");
    }

    void Flush() {
        if (text_.empty()) return;
        spans_.push_back({std::move(text_), IsOpen('*'), IsOpen('_'), std::nullopt});
        text_.clear();
    }

    std::string_view line_;
    int lineNo_;
    std::size_t pos_ = 0;
    std::string text_;
    std::vector<char> open_;  // the marks now open, innermost last
    std::vector<Span> spans_;
};

void AppendSpans(Block& block, std::vector<Span> spans) {
    for (auto& span : spans) {
        Span* last = block.spans.empty() ? nullptr : &block.spans.back();
        if (last && !last->link && !span.link && last->bold == span.bold && last->italic == span.italic)
            last->text += span.text;
        else block.spans.push_back(std::move(span));
    }
}

// The bullet or number that starts a list item, or 0 if the line starts none.
std::size_t ListMarkerLength(std::string_view line, BlockKind& kind) {
    if (line.size() >= 2 && line[0] == '-' && line[1] == ' ') {
        kind = BlockKind::Bullet;
        return 2;
    }
    std::size_t digits = 0;
    while (digits < line.size() && digits < 4 && IsDigit(line[digits])) ++digits;
    if (digits >= 1 && digits <= 3 && line.substr(digits, 2) == ". ") {
        kind = BlockKind::Numbered;
        return digits + 2;
    }
    return 0;
}

class Parser {
public:
    HelpFile Run(std::string_view text) {
        if (text.size() > kMaxFileBytes) Fail(0, "the file is larger than " + std::to_string(kMaxFileBytes) + " bytes");
        if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
        int lineNo = 0;
        while (!text.empty() || lineNo == 0) {
            const std::size_t end = std::min(text.find('\n'), text.size());
            std::string_view line = text.substr(0, end);
            text.remove_prefix(std::min(end + 1, text.size()));
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            ++lineNo;
            CheckCharacters(line, lineNo);
            Line(TrimEnd(line), lineNo);
        }
        Finish(lineNo);
        return std::move(file_);
    }

private:
    enum class Open { None, Paragraph, Item };

    void Line(std::string_view line, int lineNo) {
        if (!line.empty() && line[0] == ';') return;
        if (!line.empty() && line[0] == '@') return Directive(line.substr(1), lineNo);
        if (file_.topics().empty()) {
            if (!line.empty()) Fail(lineNo, "text before the first @topic");
            return;
        }
        Body(line, lineNo);
    }

    void Directive(std::string_view rest, int lineNo) {
        const std::string_view name = TakeWord(rest);
        if (name == "topic") return StartTopic(rest, lineNo);
        if (name != "help" && name != "contents" && name != "window")
            Fail(lineNo, "unknown directive @" + std::string(name));
        if (!file_.topics().empty()) Fail(lineNo, "@" + std::string(name) + " must come before the first @topic");
        if (name == "help") return HelpTitle(rest, lineNo);
        if (name == "contents") return Contents(rest, lineNo);
        WindowDefinition(rest, lineNo);
    }

    void HelpTitle(std::string_view rest, int lineNo) {
        if (haveTitle_) Fail(lineNo, "a second @help line");
        if (rest.empty()) Fail(lineNo, "@help needs the help file's title");
        file_.title = std::string(rest);
        haveTitle_ = true;
    }

    void Contents(std::string_view rest, int lineNo) {
        if (contentsLine_ != 0) Fail(lineNo, "a second @contents line");
        const auto id = ParseNumber(rest);
        if (!id) Fail(lineNo, "@contents needs a topic number");
        file_.contents = *id;
        contentsLine_ = lineNo;
    }

    void WindowDefinition(std::string_view rest, int lineNo) {
        WindowDef window;
        window.name = std::string(TakeWord(rest));
        const auto width = ParseNumber(TakeWord(rest));
        const auto height = ParseNumber(TakeWord(rest));
        window.caption = std::string(rest);
        if (!IsWindowName(window.name)) Fail(lineNo, "a window name is 1 to 8 letters, digits or _");
        if (!width || !height || *width < kMinWindowWidth || *height < kMinWindowHeight || *width > kMaxWindowSize ||
            *height > kMaxWindowSize)
            Fail(lineNo, "@window needs a width of 200 to 2000 and a height of 150 to 2000 pixels");
        if (window.caption.empty()) Fail(lineNo, "@window needs a caption after its size");
        window.width = static_cast<int>(*width);
        window.height = static_cast<int>(*height);
        const std::string name = window.name;
        if (!file_.AddWindow(std::move(window))) Fail(lineNo, "a second window named " + name);
    }

    void StartTopic(std::string_view rest, int lineNo) {
        if (!haveTitle_) Fail(lineNo, "the file must start with an @help line before the first @topic");
        CloseTopic();
        const auto id = ParseNumber(TakeWord(rest));
        if (!id) Fail(lineNo, "@topic needs a context number from 0 to 4294967295");
        if (rest.empty()) Fail(lineNo, "@topic needs a title after its number");
        if (!file_.AddTopic({*id, std::string(rest), {}}))
            Fail(lineNo, "a second topic numbered " + std::to_string(*id));
        topicLine_ = lineNo;
        open_ = Open::None;
    }

    void CloseTopic() {
        if (!file_.topics().empty() && file_.LastTopicText().empty()) Fail(topicLine_, "the topic has no text");
    }

    void Body(std::string_view line, int lineNo) {
        if (line.empty()) {
            open_ = Open::None;
            return;
        }
        if (IsBlank(line[0])) return Continuation(TrimStart(line), lineNo);
        if (line.substr(0, 2) == "##") return Heading(line.substr(2), lineNo);
        BlockKind kind{};
        if (const std::size_t marker = ListMarkerLength(line, kind)) return NewBlock(kind, line.substr(marker), lineNo);
        if (line == "-") Fail(lineNo, "empty list item");
        if (open_ == Open::Item)
            Fail(lineNo, "indent the next line of a list item by a blank, or leave an empty line before a paragraph");
        if (open_ == Open::Paragraph) return Continuation(line, lineNo);
        NewBlock(BlockKind::Paragraph, line, lineNo);
    }

    void Heading(std::string_view rest, int lineNo) {
        if (rest.empty() || rest[0] != ' ' || TrimStart(rest).empty())
            Fail(lineNo, "a heading is ## followed by a blank and its text");
        NewBlock(BlockKind::Heading, TrimStart(rest), lineNo);
        open_ = Open::None;
    }

    void NewBlock(BlockKind kind, std::string_view text, int lineNo) {
        text = TrimStart(text);
        if (text.empty()) Fail(lineNo, "empty list item");
        Block block{kind, {}};
        AppendSpans(block, InlineParser(text, lineNo).Run(links_));
        file_.LastTopicText().push_back(std::move(block));
        open_ = kind == BlockKind::Paragraph ? Open::Paragraph : Open::Item;
    }

    void Continuation(std::string_view text, int lineNo) {
        if (open_ == Open::None) Fail(lineNo, "an indented line must continue a paragraph or a list item");
        Block& block = file_.LastTopicText().back();
        AppendSpans(block, {Span{" ", false, false, std::nullopt}});
        AppendSpans(block, InlineParser(text, lineNo).Run(links_));
    }

    void Finish(int lastLine) {
        if (!haveTitle_) Fail(1, "the file must start with an @help line");
        if (file_.topics().empty()) Fail(lastLine, "the file has no @topic");
        CloseTopic();
        if (contentsLine_ == 0) file_.contents = file_.topics().front().id;
        else if (!file_.FindTopic(file_.contents))
            Fail(contentsLine_,
                 "@contents names topic " + std::to_string(file_.contents) + ", which the file does not have");
        for (const auto& pending : links_) CheckLink(pending);
    }

    void CheckLink(const PendingLink& pending) const {
        const Link& link = pending.link;
        if (!file_.FindTopic(link.topic))
            Fail(pending.line, "link to topic " + std::to_string(link.topic) + ", which the file does not have");
        if (link.kind == LinkKind::Window && !file_.FindWindow(link.window))
            Fail(pending.line, "link to window " + link.window + ", which no @window line defines");
    }

    HelpFile file_;
    bool haveTitle_ = false;
    int contentsLine_ = 0;
    int topicLine_ = 0;
    Open open_ = Open::None;
    std::vector<PendingLink> links_;
};

}  // namespace

const Topic* HelpFile::FindTopic(std::uint32_t id) const {
    const auto found = topicIndex_.find(id);
    return found == topicIndex_.end() ? nullptr : &topics_[found->second];
}

const WindowDef* HelpFile::FindWindow(std::string_view name) const {
    const auto found = windowIndex_.find(std::string(name));
    return found == windowIndex_.end() ? nullptr : &windows_[found->second];
}

bool HelpFile::AddTopic(Topic topic) {
    if (!topicIndex_.emplace(topic.id, topics_.size()).second) return false;
    topics_.push_back(std::move(topic));
    return true;
}

bool HelpFile::AddWindow(WindowDef window) {
    if (!windowIndex_.emplace(window.name, windows_.size()).second) return false;
    windows_.push_back(std::move(window));
    return true;
}

std::string ParseError::Describe() const {
    return line > 0 ? "line " + std::to_string(line) + ": " + message : message;
}

bool IsWindowName(std::string_view name) {
    const auto allowed = [](char c) {
        return IsDigit(c) || c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    };
    return !name.empty() && name.size() <= 8 && std::all_of(name.begin(), name.end(), allowed);
}

ParseResult ParseHelpFile(std::string_view text) {
    try {
        return {Parser().Run(text), {}};
    } catch (const Failure& failure) {
        return {std::nullopt, failure.error};
    }
}

std::string PlainText(const Topic& topic) {
    std::string text = topic.title;
    for (const auto& block : topic.blocks) {
        text += '\n';
        for (const auto& span : block.spans) text += span.text;
    }
    return text;
}

}  // namespace slidora::help
