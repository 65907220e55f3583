// The benchmark program: a Qt application on the offscreen platform around Google Benchmark, so
// benchmarks may render widgets and run the event loop.
//
// BREVANE_BENCH_STYLE_SHEET=<file> sets that file as the application's style sheet first, to
// measure what one application-wide sheet costs the screens.

#include "app/widgets/app_style.h"

#include <QApplication>
#include <QFile>

#include <cstdio>

#include <benchmark/benchmark.h>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    brevane::AppStyle::apply(app); // screens are measured with the look they run with
    const QString sheetFile = qEnvironmentVariable("BREVANE_BENCH_STYLE_SHEET");
    if (!sheetFile.isEmpty()) {
        QFile sheet(sheetFile);
        if (!sheet.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read the style sheet %s\n", qPrintable(sheetFile));
            return 1;
        }
        app.setStyleSheet(QString::fromUtf8(sheet.readAll()));
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
