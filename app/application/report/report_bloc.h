#pragma once

#include "app/bloc/bloc.h"
#include "app/domain/pos.h"
#include "app/domain/settlement/settle.h"
#include "app/domain/table/time_table.h"
#include "app/domain/user.h"

#include <QString>

#include <optional>

namespace brevane {

// Events.
struct FetchReport
{
    std::optional<QString> timeCode; // none: the whole day
    QString openDate;
};
struct FetchReportForSettle
{
};
struct FetchSettleReportForPrinter
{
    Pos pos;
    User user;
};
struct FetchReportForDaily
{
    std::optional<QString> timeCode; // none: the whole day
    Pos pos;
    User user;
    std::optional<TimeTable> timeTable; // the slot whose range labels the printout
};
struct FetchSystemSettleReportForPrinter
{
    Pos pos;
    User user;
};
using ReportEvent = OneOf<FetchReport, FetchReportForSettle, FetchSettleReportForPrinter,
                          FetchReportForDaily, FetchSystemSettleReportForPrinter>;

// States: the totals on screen, or none. A print success keeps the totals shown before it, so the
// summary stays while the report prints; a failure drops them.
#define BREVANE_REPORT_STATE(Name)                                                                 \
    struct Name                                                                                    \
    {                                                                                              \
        std::optional<Settle> totals;                                                              \
        bool operator==(const Name &) const = default;                                             \
    };
BREVANE_REPORT_STATE(ReportInitial)
BREVANE_REPORT_STATE(ReportFetchSuccess)
BREVANE_REPORT_STATE(ReportFetchFailed)
BREVANE_REPORT_STATE(ReportForPrintFetchSuccess)
BREVANE_REPORT_STATE(ReportForPrintFetchFailed)
BREVANE_REPORT_STATE(ReportForDailyFetchSuccess)
BREVANE_REPORT_STATE(SystemReportForPrintFetchSuccess)
BREVANE_REPORT_STATE(SystemReportForPrintFetchFailed)
#undef BREVANE_REPORT_STATE
using ReportState =
    OneOf<ReportInitial, ReportFetchSuccess, ReportFetchFailed, ReportForPrintFetchSuccess,
          ReportForPrintFetchFailed, ReportForDailyFetchSuccess, SystemReportForPrintFetchSuccess,
          SystemReportForPrintFetchFailed>;

// The totals of the settle and daily report screens, and the printing of the settle, system
// settle and daily reports once the POS has run the command. A printout goes on after the success
// state, also after the screen has closed the holder; a printer that does not answer has been
// reported by the printer check and prints nothing.
class ReportBloc : public Bloc<ReportEvent, ReportState>
{
public:
    explicit ReportBloc(QObject *parent = nullptr);

    // The totals of the current state.
    const std::optional<Settle> &totals() const;

    static constexpr const char *kFetchingData = "Fetching data...";

private:
    QCoro::Task<> fetchReport(FetchReport event, Emitter &emit);
    QCoro::Task<> fetchReportForSettle(Emitter &emit);
    QCoro::Task<> fetchSettleForPrinter(FetchSettleReportForPrinter event, Emitter &emit);
    QCoro::Task<> fetchDailyForPrinter(FetchReportForDaily event, Emitter &emit);
    QCoro::Task<> fetchSystemSettleForPrinter(FetchSystemSettleReportForPrinter event,
                                              Emitter &emit);
};

} // namespace brevane
