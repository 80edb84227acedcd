// Showing the largest help files in the viewer: a topic written into its document and laid out at the main
// window's width (goal: under a second and under 200 MB for each shape).

#include "HelpShapes.h"
#include "help/viewer/TopicDocument.h"

#include <QApplication>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

// The process's peak resident memory so far, in MB.
double PeakMb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

void Show(benchmark::State& state, const std::string& text) {
    const auto parsed = slidora::help::ParseHelpFile(text);
    if (!parsed.file) {
        state.SkipWithError(parsed.error.Describe().c_str());
        return;
    }
    const slidora::help::Topic& topic = parsed.file->topics().front();
    for (auto _ : state) {
        QTextDocument document;
        slidora::help::WriteTopic(topic, document);
        document.setTextWidth(520);
        benchmark::DoNotOptimize(document.size());
        state.counters["blocks"] = document.blockCount();
    }
    state.counters["peak MB"] = PeakMb();
}

void BM_ShowListItems(benchmark::State& state) { Show(state, slidora::bench::ListItems()); }
BENCHMARK(BM_ShowListItems)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ShowAlternatingItems(benchmark::State& state) { Show(state, slidora::bench::AlternatingItems()); }
BENCHMARK(BM_ShowAlternatingItems)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ShowManySpans(benchmark::State& state) { Show(state, slidora::bench::ManySpans()); }
BENCHMARK(BM_ShowManySpans)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);  // fonts for the layout
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
