// Help files of the largest size the format allows, in the shapes that cost a reader or a viewer the most.
#pragma once

#include "help/format/HelpFile.h"

#include <string>

namespace slidora::bench {

// Lines `line` repeated under "@topic 1 Shape" up to the size limit.
inline std::string OneTopicOf(const std::string& line) {
    std::string text = "@help Shape\n@topic 1 Shape\n";
    while (text.size() + line.size() <= help::kMaxFileBytes) text += line;
    return text;
}

// One-word list items: "- a".
inline std::string ListItems() { return OneTopicOf("- a\n"); }

// Bulleted and numbered items by turns: every item a list of its own.
inline std::string AlternatingItems() { return OneTopicOf("- a\n1. b\n"); }

// Bold and italic letters by turns, lines joined into one paragraph: about
// 350,000 spans.
inline std::string ManySpans() {
    std::string line;
    while (line.size() + 6 < 3000) line += "*b*_i_";
    return OneTopicOf(line + "\n");
}

}  // namespace slidora::bench
