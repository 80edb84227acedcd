// The help file's text is UTF-8: the one way it becomes Qt text.
#pragma once

#include <QString>

#include <string_view>

namespace slidora::help {

inline QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace slidora::help
