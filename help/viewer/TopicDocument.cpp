// Writing a topic into a text document, and turning its links into URLs and back.
#include "help/viewer/TopicDocument.h"

#include "help/viewer/Utf8.h"

#include <QColor>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace slidora::help {
namespace {

using help::Block;
using help::BlockKind;
using help::Link;
using help::LinkKind;
using help::Span;

constexpr qreal kParagraphGap = 12;  // above and below each paragraph, as rich text has it
constexpr qreal kItemGap = 2;        // between list items
constexpr qreal kListIndent = 40;    // the item's text from the left edge
constexpr qreal kMarkerWidth = 24;   // the marker hangs this far into the indent
constexpr qreal kHeadingScale = 1.2;

bool IsListItem(BlockKind kind) { return kind == BlockKind::Bullet || kind == BlockKind::Numbered; }

QTextBlockFormat BlockFormatFor(BlockKind kind, bool firstInList, bool lastInList) {
    QTextBlockFormat format;
    if (IsListItem(kind)) {
        format.setLeftMargin(kListIndent);
        format.setTextIndent(-kMarkerWidth);
        format.setTopMargin(firstInList ? kParagraphGap : kItemGap);
        format.setBottomMargin(lastInList ? kParagraphGap : 0);
        return format;
    }
    format.setTopMargin(kParagraphGap);
    format.setBottomMargin(kParagraphGap);
    if (kind == BlockKind::Heading) format.setHeadingLevel(3);
    return format;
}

QTextCharFormat CharFormatFor(const Span& span, const QTextCharFormat& base) {
    QTextCharFormat format = base;
    if (span.bold) format.setFontWeight(QFont::Bold);
    if (span.italic) format.setFontItalic(true);
    if (span.link) {
        format.setAnchor(true);
        format.setAnchorHref(LinkUrl(*span.link).toString(QUrl::FullyEncoded));
        format.setForeground(span.link->kind == LinkKind::Popup ? QColor(0x00, 0x70, 0x00) : QColor(0x00, 0x00, 0xc0));
    }
    return format;
}

QTextCharFormat BaseFormatFor(BlockKind kind, const QTextDocument& document) {
    QTextCharFormat format;
    if (kind == BlockKind::Heading) {
        format.setFontWeight(QFont::Bold);
        format.setFontPointSize(document.defaultFont().pointSizeF() * kHeadingScale);
    }
    return format;
}

// The marker of a list item: a bullet, or its number counted from 1 in a run
// of numbered items.
QString Marker(BlockKind kind, int number) {
    return kind == BlockKind::Numbered ? QString::number(number) + QLatin1Char('.') : QString(QChar(0x2022));
}

}  // namespace

void WriteTopic(const help::Topic& topic, QTextDocument& document) {
    document.clear();
    document.setUndoRedoEnabled(false);
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    int number = 0;
    std::size_t spans = 0;
    const std::size_t blocks = std::min(topic.blocks.size(), kMaxShownBlocks);
    for (std::size_t i = 0; i < blocks && spans < kMaxShownSpans; ++i) {
        const Block& block = topic.blocks[i];
        const bool first = i == 0 || topic.blocks[i - 1].kind != block.kind;
        const bool last = i + 1 == topic.blocks.size() || topic.blocks[i + 1].kind != block.kind;
        number = first ? 1 : number + 1;
        const QTextCharFormat base = BaseFormatFor(block.kind, document);
        if (i == 0) {
            cursor.setBlockFormat(BlockFormatFor(block.kind, first, last));
            cursor.setBlockCharFormat(base);
        } else {
            cursor.insertBlock(BlockFormatFor(block.kind, first, last), base);
        }
        if (IsListItem(block.kind)) cursor.insertText(Marker(block.kind, number) + QLatin1Char(' '), base);
        for (std::size_t s = 0; s < block.spans.size() && spans < kMaxShownSpans; ++s, ++spans)
            cursor.insertText(FromUtf8(block.spans[s].text), CharFormatFor(block.spans[s], base));
    }
    std::size_t allSpans = 0;
    for (const Block& block : topic.blocks) allSpans += block.spans.size();
    if (blocks < topic.blocks.size() || spans < allSpans) {
        cursor.insertBlock(BlockFormatFor(BlockKind::Paragraph, true, true), QTextCharFormat());
        cursor.insertText(QStringLiteral("This topic is too long to be shown in full."));
    }
    cursor.endEditBlock();
}

QUrl LinkUrl(const Link& link) {
    const QString topic = QString::number(link.topic);
    switch (link.kind) {
        case LinkKind::Popup: return QUrl(QStringLiteral("popup:") + topic);
        case LinkKind::Window: return QUrl(QStringLiteral("window:%1:%2").arg(FromUtf8(link.window), topic));
        case LinkKind::Jump: break;
    }
    return QUrl(QStringLiteral("jump:") + topic);
}

std::optional<Link> LinkFromUrl(const QUrl& url) {
    const QString scheme = url.scheme();
    QString path = url.path();
    std::string window;
    if (scheme == QLatin1String("window")) {
        const auto colon = path.indexOf(QLatin1Char(':'));
        if (colon < 0) return std::nullopt;
        window = path.left(colon).toStdString();
        if (!help::IsWindowName(window)) return std::nullopt;
        path = path.mid(colon + 1);
    }
    bool ok = false;
    const auto topic = path.toUInt(&ok);
    if (!ok) return std::nullopt;
    if (scheme == QLatin1String("jump")) return Link{LinkKind::Jump, topic, {}};
    if (scheme == QLatin1String("popup")) return Link{LinkKind::Popup, topic, {}};
    if (scheme == QLatin1String("window")) return Link{LinkKind::Window, topic, window};
    return std::nullopt;
}

}  // namespace slidora::help
