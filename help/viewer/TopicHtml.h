// A topic as rich text for Qt's text browser.
#pragma once

// Every piece of the file's text is escaped: a help file can bring formatting and links, nothing else.

#include "help/format/HelpFile.h"

#include <QString>
#include <QUrl>

#include <optional>

namespace slidora::help {

QString TopicHtml(const help::Topic& topic);

// Links travel through the browser as URLs of our own schemes.
QUrl LinkUrl(const help::Link& link);
std::optional<help::Link> LinkFromUrl(const QUrl& url);

}  // namespace slidora::help
