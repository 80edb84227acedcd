// A topic as a text document for Qt's text browser, and its links as URLs and back.
#pragma once

// The document is built from the parsed topic, never from markup: a help file can bring formatting and links,
// nothing else. It is built in one pass, in time and memory in proportion to the topic's size, however many list
// items or spans it holds.

#include "help/format/HelpFile.h"

#include <QUrl>

#include <cstddef>

#include <optional>

class QTextDocument;

namespace slidora::help {

// A topic shows at most this many paragraphs and items, and this many
// pieces of text of one look: far more than any topic a person reads, few
// enough that any topic the format allows shows at once. A topic past
// either is cut there, with a line saying so.
constexpr std::size_t kMaxShownBlocks = 5000;
constexpr std::size_t kMaxShownSpans = 50000;

// Replaces what `document` holds with the topic's text. List items are
// paragraphs of their own with a marker (a bullet, or the item's number in
// its list) and a hanging indent: the document holds no list objects, whose
// upkeep in Qt grows with the square of their items.
void WriteTopic(const help::Topic& topic, QTextDocument& document);

// Links travel through the browser as URLs of our own schemes.
QUrl LinkUrl(const help::Link& link);
std::optional<help::Link> LinkFromUrl(const QUrl& url);

}  // namespace slidora::help
