// Turning a topic into escaped rich text, and its links into URLs and back.
#include "help/viewer/TopicHtml.h"

#include "help/viewer/Utf8.h"

namespace slidora::help {
namespace {

using help::Block;
using help::BlockKind;
using help::Link;
using help::LinkKind;
using help::Span;

QString Escaped(const std::string& text) { return FromUtf8(text).toHtmlEscaped(); }

QString SpanHtml(const Span& span) {
    QString html = Escaped(span.text);
    if (span.link) {
        const char* colour = span.link->kind == LinkKind::Popup ? "#007000" : "#0000c0";
        html = QStringLiteral("<a href=\"%1\" style=\"color:%2\">%3</a>")
                   .arg(LinkUrl(*span.link).toString(QUrl::FullyEncoded).toHtmlEscaped(), colour, html);
    }
    if (span.italic) html = "<i>" + html + "</i>";
    if (span.bold) html = "<b>" + html + "</b>";
    return html;
}

QString SpansHtml(const std::vector<Span>& spans) {
    QString html;
    for (const auto& span : spans) html += SpanHtml(span);
    return html;
}

const char* ListTag(BlockKind kind) {
    if (kind == BlockKind::Bullet) return "ul";
    if (kind == BlockKind::Numbered) return "ol";
    return nullptr;
}

}  // namespace

QString TopicHtml(const help::Topic& topic) {
    QString html;
    const char* openList = nullptr;
    for (const Block& block : topic.blocks) {
        const char* list = ListTag(block.kind);
        if (openList && list != openList) html += QStringLiteral("</%1>").arg(openList);
        if (list && list != openList) html += QStringLiteral("<%1>").arg(list);
        openList = list;
        const QString text = SpansHtml(block.spans);
        if (list) html += "<li>" + text + "</li>";
        else if (block.kind == BlockKind::Heading) html += "<h3>" + text + "</h3>";
        else html += "<p>" + text + "</p>";
    }
    if (openList) html += QStringLiteral("</%1>").arg(openList);
    return html;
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
