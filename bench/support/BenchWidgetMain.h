#pragma once
// The main of a benchmark that drives windows: the benchmarks run inside an offscreen
// QApplication. Only benchmarks that link the toolkit include this.

#include <QApplication>
#include <QtGlobal>

#include <benchmark/benchmark.h>

#include <functional>

namespace qbbench {

// Runs the benchmarks the command line names inside an offscreen application: setUp once the
// application exists, before the first benchmark; tearDown after the last one, while the
// application still exists. An argument neither the toolkit nor the benchmark library knows
// fails the run.
inline int RunWidgetBenchmarks(int argc, char** argv, const std::function<void()>& setUp = {},
                               const std::function<void()>& tearDown = {})
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv); // keeps a reference to argc: it outlives the application here
    if (setUp)
        setUp();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    if (tearDown)
        tearDown();
    benchmark::Shutdown();
    return 0;
}

} // namespace qbbench
