/*
 * Loads report totals for the screen and fetches reports for the printer. The two totals events
 * end in a success state with the new figures or in a failed state. The three print events fetch a
 * report, read the printer settings, emit the outcome and only then print. Their success states
 * take over the totals of the current state, so printing does not blank the figures on screen. The
 * settle and system settle reports share one helper and differ in the request and the state types;
 * the daily one has its own path for its time range and busy notice.
 */
#include "app/application/report/report_bloc.h"
#include "app/application/application_log.h"

#include "app/core/custom_exception.h"
#include "app/core/user_notifier.h"
#include "app/printing/documents/settle_report_printer.h"
#include "app/printing/printer_util.h"
#include "app/repositories/pos_info_repository.h"

namespace brevane {

namespace {

// The configured printer; a missing or incomplete setting throws.
PrinterSettings reportPrinter()
{
    return PrinterUtil::getPrinterInfo();
}

// Loads a settle report of the open day with `fetch`, tells the outcome with Success (keeping the
// totals on screen) or Failed, then prints it. `what` names the report in the log.
template <class Success, class Failed, class Fetch>
QCoro::Task<> printSettleReportOfDay(const ReportBloc &bloc, Fetch fetch, Pos pos, User user,
                                     const char *what, ReportBloc::Emitter &emit)
{
    SettleReport report;
    PrinterSettings printer;
    try {
        // The report comes first and the printer settings second, both inside the try: a missing
        // printer therefore ends in Failed, and nothing is printed.
        report = co_await fetch(pos.currentOpenDate);
        printer = reportPrinter();
    } catch (const std::exception &e) {
        qCWarning(lcApplication).noquote() << "report: the" << what << "report failed:" << e.what();
        emit(Failed{});
        co_return;
    }
    // The totals are read here, after the request, so they are those of the state current at this
    // moment. Success is emitted before printing starts and says that the report was loaded, not
    // that it was printed.
    emit(Success{bloc.totals()});
    co_await SettleReportPrinter::print(pos, user, report, printer);
}

} // namespace

ReportBloc::ReportBloc(QObject *parent) : Bloc(ReportInitial{}, parent)
{
    // The handlers get the event by reference, but the member coroutines take it by value, so each
    // keeps its own copy across its suspensions.
    on<FetchReport>([this](const FetchReport &e, Emitter &emit) { return fetchReport(e, emit); });
    on<FetchReportForSettle>(
        [this](const FetchReportForSettle &, Emitter &emit) { return fetchReportForSettle(emit); });
    on<FetchSettleReportForPrinter>([this](const FetchSettleReportForPrinter &e, Emitter &emit) {
        return fetchSettleForPrinter(e, emit);
    });
    on<FetchReportForDaily>([this](const FetchReportForDaily &e, Emitter &emit) {
        return fetchDailyForPrinter(e, emit);
    });
    on<FetchSystemSettleReportForPrinter>(
        [this](const FetchSystemSettleReportForPrinter &e, Emitter &emit) {
            return fetchSystemSettleForPrinter(e, emit);
        });
}

// Reads the totals out of whichever state is current. The result refers into that state, so copy
// it before emitting the next one.
const std::optional<Settle> &ReportBloc::totals() const
{
    // The explicit return type keeps this a reference; a deduced one would return a copy, and the
    // method would refer to a temporary.
    return visit([](const auto &s) -> const std::optional<Settle> & { return s.totals; }, state());
}

QCoro::Task<> ReportBloc::fetchReport(FetchReport event, Emitter &emit)
{
    PosInfoRepository repository;
    try {
        const Settle settle =
            co_await repository.getGeneratedReport(event.openDate, event.timeCode);
        emit(ReportFetchSuccess{settle});
    } catch (const std::exception &e) {
        qCWarning(lcApplication).noquote() << "report: the totals were not loaded:" << e.what();
        emit(ReportFetchFailed{});
    }
}

QCoro::Task<> ReportBloc::fetchReportForSettle(Emitter &emit)
{
    PosInfoRepository repository;
    try {
        const Settle settle = co_await repository.getGeneratedReportForSettle();
        emit(ReportFetchSuccess{settle});
    } catch (const std::exception &e) {
        qCWarning(lcApplication).noquote()
            << "report: the totals of the settle were not loaded:" << e.what();
        emit(ReportFetchFailed{});
    }
}

QCoro::Task<> ReportBloc::fetchSettleForPrinter(FetchSettleReportForPrinter event, Emitter &emit)
{
    // The lambda captures nothing, and its date parameter and repository live in its own coroutine
    // frame, so they last until the request is finished.
    auto fetch = [](QString openDate) -> QCoro::Task<SettleReport> {
        PosInfoRepository repository;
        co_return co_await repository.getSettleReportForPrinter(openDate);
    };
    co_await printSettleReportOfDay<ReportForPrintFetchSuccess, ReportForPrintFetchFailed>(
        *this, fetch, event.pos, event.user, "settle", emit);
}

QCoro::Task<> ReportBloc::fetchSystemSettleForPrinter(FetchSystemSettleReportForPrinter event,
                                                      Emitter &emit)
{
    auto fetch = [](QString openDate) -> QCoro::Task<SettleReport> {
        PosInfoRepository repository;
        co_return co_await repository.getSystemSettleReportForPrinter(openDate);
    };
    // Differs from the settle report in the repository call, the pair of state types and the name
    // used in the log.
    co_await printSettleReportOfDay<SystemReportForPrintFetchSuccess,
                                    SystemReportForPrintFetchFailed>(
        *this, fetch, event.pos, event.user, "system settle", emit);
}

QCoro::Task<> ReportBloc::fetchDailyForPrinter(FetchReportForDaily event, Emitter &emit)
{
    PosInfoRepository repository;
    SettleReport report;
    PrinterSettings printer;
    try {
        {
            // The inner block limits the busy notice to the request; it is gone before the printer
            // settings are read and before any state is emitted.
            ScopedBusy busy(QString::fromLatin1(kFetchingData));
            report = co_await repository.getDailyReportForPrinter(event.pos.currentOpenDate,
                                                                  event.timeCode);
        }
        // Still inside the try, so a printer that is not set up is reported as a failed fetch,
        // before success is announced.
        printer = reportPrinter();
    } catch (const std::exception &e) {
        qCWarning(lcApplication).noquote() << "report: the daily report failed:" << e.what();
        emit(ReportFetchFailed{});
        co_return;
    }
    emit(ReportForDailyFetchSuccess{totals()});
    // Without a time table the report covers no particular range and is labelled "Total".
    const QString label =
        event.timeTable ? event.timeTable->getRangeTime() : QStringLiteral("Total");
    co_await SettleReportPrinter::print(event.pos, event.user, report, printer, label,
                                        QStringLiteral("daily_report"));
}

} // namespace brevane
