#pragma once

// A topic as rich text for Qt's text browser. Every piece of the file's text
// is escaped: a help file can bring formatting and links, nothing else.

#include "help/format/HelpFile.h"

#include <QString>
#include <QUrl>

#include <optional>

namespace slidora::helpviewer {

QString TopicHtml(const helpfile::Topic& topic);

// Links travel through the browser as URLs of our own schemes.
QUrl LinkUrl(const helpfile::Link& link);
std::optional<helpfile::Link> LinkFromUrl(const QUrl& url);

}  // namespace slidora::helpviewer
