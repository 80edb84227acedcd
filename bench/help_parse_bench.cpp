// Reading help files of the largest size the format allows (1 MiB), made of
// as many small topics, links, list items or spans as fit (goal: each under
// 100 ms).

#include "HelpShapes.h"
#include "help/format/HelpFile.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using slidora::help::kMaxFileBytes;
using slidora::help::ParseHelpFile;

// "@topic N T" with one word of text, numbered from 1, up to the size limit.
std::string ManyTopics() {
    std::string text = "@help Many topics\n";
    for (std::uint32_t id = 1;; ++id) {
        const std::string topic = std::string("@topic ").append(std::to_string(id)).append(" T\nx\n");
        if (text.size() + topic.size() > kMaxFileBytes) return text;
        text += topic;
    }
}

// A few thousand topics, then one topic of lines of links to all of them, in
// turn, up to the size limit.
std::string ManyLinks() {
    constexpr std::uint32_t kTopics = 5000;
    std::string text = "@help Many links\n";
    for (std::uint32_t id = 1; id <= kTopics; ++id) text.append("@topic ").append(std::to_string(id)).append(" T\nx\n");
    text += "@topic 0 Links\n";
    std::string line;
    for (std::uint32_t n = 0;; ++n) {
        const std::string link = std::string("[a](").append(std::to_string(1 + n % kTopics)).append(") ");
        if (line.size() + link.size() > 3000) {
            if (text.size() + line.size() + 1 > kMaxFileBytes) return text;
            text += line + "\n";
            line.clear();
        }
        line += link;
    }
}

void Parse(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        const auto result = ParseHelpFile(text);
        if (!result.file) state.SkipWithError(result.error.Describe().c_str());
        benchmark::DoNotOptimize(result.file);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}

void BM_ParseManyTopics(benchmark::State& state) {
    const std::string text = ManyTopics();
    Parse(state, text);
    if (const auto parsed = ParseHelpFile(text); parsed.file)
        state.counters["topics"] = static_cast<double>(parsed.file->topics().size());
}
BENCHMARK(BM_ParseManyTopics)->Unit(benchmark::kMillisecond);

void BM_ParseManyLinks(benchmark::State& state) {
    const std::string text = ManyLinks();
    Parse(state, text);
    const auto parsed = ParseHelpFile(text);
    if (!parsed.file) return;
    std::size_t links = 0;
    for (const auto& block : parsed.file->FindTopic(0)->blocks)
        for (const auto& span : block.spans) links += span.link ? 1 : 0;
    state.counters["links"] = static_cast<double>(links);
}
BENCHMARK(BM_ParseManyLinks)->Unit(benchmark::kMillisecond);

void BM_ParseListItems(benchmark::State& state) { Parse(state, slidora::bench::ListItems()); }
BENCHMARK(BM_ParseListItems)->Unit(benchmark::kMillisecond);

void BM_ParseAlternatingItems(benchmark::State& state) { Parse(state, slidora::bench::AlternatingItems()); }
BENCHMARK(BM_ParseAlternatingItems)->Unit(benchmark::kMillisecond);

void BM_ParseManySpans(benchmark::State& state) { Parse(state, slidora::bench::ManySpans()); }
BENCHMARK(BM_ParseManySpans)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
