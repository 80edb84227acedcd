// libFuzzer entry: any bytes must parse to a help file or to an error with a
// line inside the input, never crash or hang.
#include "help/format/HelpFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto result = slidora::help::ParseHelpFile(text);
    const auto lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    if (!result.file && (result.error.line < 0 || result.error.line > lines || result.error.message.empty()))
        std::abort();
    if (!result.file) return 0;
    // A file that parsed finds each of its topics and windows, and every link leads somewhere.
    const auto& file = *result.file;
    for (const auto& topic : file.topics()) {
        if (file.FindTopic(topic.id) != &topic) std::abort();
        for (const auto& block : topic.blocks)
            for (const auto& span : block.spans)
                if (span.link && !file.FindTopic(span.link->topic)) std::abort();
    }
    for (const auto& window : file.windows())
        if (file.FindWindow(window.name) != &window) std::abort();
    if (!file.FindTopic(file.contents)) std::abort();
    return 0;
}
