// The benchmark program: a Qt application on the offscreen platform around Google Benchmark, so
// benchmarks may render widgets and run the event loop.
//
// BREVANE_BENCH_STYLE_SHEET=<file> sets that file as the application's style sheet first, to
// measure what one application-wide sheet costs the screens.

#include "app/widgets/app_style.h"
#include "bench/bench_check.h"

#include <QApplication>
#include <QFile>

#include <cstdio>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

// The reporter chosen by --benchmark_format, remembering whether any benchmark's own check
// failed (a run that ended with an error), so that the program can fail.
class FailureCountingReporter : public benchmark::BenchmarkReporter
{
public:
    explicit FailureCountingReporter(benchmark::BenchmarkReporter *shown) : m_shown(shown) {}

    bool ReportContext(const Context &context) override
    {
        m_shown->SetOutputStream(&GetOutputStream());
        m_shown->SetErrorStream(&GetErrorStream());
        return m_shown->ReportContext(context);
    }
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.error_occurred)
                m_failed.push_back(run.benchmark_name() + ": " + run.error_message);
            else if (run.run_type == Run::RT_Iteration &&
                     run.counters.count(brevane::bench::kCheckFailed) > 0)
                m_failed.push_back(run.benchmark_name() + ": " + run.report_label);
        }
        m_shown->ReportRuns(runs);
    }
    void Finalize() override { m_shown->Finalize(); }

    const std::vector<std::string> &failed() const { return m_failed; }

private:
    std::unique_ptr<benchmark::BenchmarkReporter> m_shown;
    std::vector<std::string> m_failed;
};

} // namespace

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
    FailureCountingReporter reporter(benchmark::CreateDefaultDisplayReporter());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (const std::string &failure : reporter.failed())
        std::fprintf(stderr, "benchmark check failed: %s\n", failure.c_str());
    return reporter.failed().empty() ? 0 : 1;
}
