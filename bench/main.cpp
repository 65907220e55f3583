// The benchmark program: a Qt application on the offscreen platform around Google Benchmark, so
// benchmarks may render widgets and run the event loop.

#include "app/widgets/app_style.h"

#include <QApplication>

#include <benchmark/benchmark.h>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    brevane::AppStyle::apply(app); // screens are measured with the look they run with
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
