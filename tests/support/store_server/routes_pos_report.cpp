/*
 * Answers the report requests of a POS: settle reports for one POS or the whole store, a daily
 * report, and two sales summaries. Each handler turns its query into a ReportScope, which holds
 * the POS, the store, the business date and perhaps a time slot, and hands it to buildSettleReport
 * or buildSettleSummary for the reply. Counted cash is taken from the entries that the Settle and
 * Report commands filed in the shift document, so a "settle" report has an answer only after a
 * settle on that date.
 */
#include "tests/support/store_server/routes.h"
#include "tests/support/store_server/routes_pos_shift.h"
#include "tests/support/store_server/store_server.h"

namespace brevane::test {

using namespace shift;

namespace {

// The last settle (or daily report command) of a POS on a business date, or null.
const Json *lastEntry(const Json &shiftDoc, const std::string &command, const std::string &posCode,
                      const std::string &openDate)
{
    // Entries are appended in order, so letting each match replace the one before gives the
    // newest: after a settle, a recall and a second settle, the second is found. The pointer leads
    // into shiftDoc and must not be used after the settlements change.
    const Json *found = nullptr;
    for (const Json &entry : shiftDoc["settlements"]) {
        if (text(entry.value("command", Json())) == command &&
            text(entry.value("pos_no", Json())) == posCode &&
            text(entry.value("open_date", Json())) == openDate)
            found = &entry;
    }
    return found;
}

// Sets the amounts and the number but appends the cash lines. A second call on the same scope
// would therefore lose the first amounts and keep both sets of lines, so a total over several POS
// needs a fresh scope for each entry.
void takeCount(ReportScope &scope, const Json &entry)
{
    scope.settleNumber = text(entry.value("settle_number", Json("0")));
    scope.openCash = number(entry.value("open_cash", Json()));
    scope.tomorrowOpenCash = number(entry.value("t_open_cash", Json()));
    for (const Json &line : entry.value("cash_data", Json::array()))
        scope.countedCash.push_back(line);
}

// GET /pos/settle_report/: the report of a settled POS ("settle"), of every POS of the store on
// the primary POS ("system_settle"), or of the day or one time slot so far ("daily_report").
StoreReply settleReport(const StoreRequest &request, StoreServer &server)
{
    const std::string posCode = request.requiredQuery("pos_code");
    const std::string storeCode = request.requiredQuery("store_code");
    const std::string reportType = request.requiredQuery("report_type");
    const std::string openDate = request.requiredQuery("open_date");
    const auto timeCode = request.query("time_code");
    return server.data().updateAll([&](Json &documents) {
        Json *pos = findPos(documents, posCode, storeCode);
        if (!pos)
            throw StoreError(404, "posNotFound", Json::array({posCode}));
        const Json &shiftDoc = shiftDocument(documents);
        ReportScope scope;
        scope.storeCode = storeCode;
        scope.openDate = openDate;
        if (reportType == "settle") {
            // Found by date and not by the state of the POS, so the report can still be fetched
            // after the shift is closed.
            const Json *entry = lastEntry(shiftDoc, "Settle", posCode, openDate);
            if (!entry)
                throw StoreError(404, "settleReportNotFound", Json::array({openDate}));
            scope.posCodes = {posCode};
            takeCount(scope, *entry);
        } else if (reportType == "system_settle") {
            if (text(pos->value("primary_pos_no", Json())) != posCode)
                throw StoreError(400, "notPrimaryPos", Json::array({posCode}));
            for (const Json &other : documents["pos"]) {
                if (text(other.value("store_id", Json())) != storeCode)
                    continue;
                const std::string code = text(other.value("pos_no", Json()));
                // Listed before its entry is looked for: a POS without a settle on this date is
                // still part of the scope and merely adds no cash.
                scope.posCodes.push_back(code);
                if (const Json *entry = lastEntry(shiftDoc, "Settle", code, openDate)) {
                    ReportScope one;
                    takeCount(one, *entry);
                    // Opening cash of 100 and 150 on two POS gives 250. The counted lines are
                    // joined one after another, so a denomination counted on both appears twice.
                    scope.openCash += one.openCash;
                    scope.tomorrowOpenCash += one.tomorrowOpenCash;
                    for (const Json &line : one.countedCash)
                        scope.countedCash.push_back(line);
                    // The store's report carries the settle number of the primary POS that asked
                    // for it, not those of the others.
                    if (code == posCode)
                        scope.settleNumber = one.settleNumber;
                }
            }
        } else if (reportType == "daily_report") {
            scope.posCodes = {posCode};
            // Only the daily report can be cut down to a time slot; the two settle types ignore
            // time_code.
            scope.timeCode = timeCode;
            // Taken from the POS record first, so the report works before any Report command has
            // been sent. A filed entry then replaces it and brings the counted cash.
            scope.openCash = number(pos->value("open_cash", Json()));
            if (const Json *entry = lastEntry(shiftDoc, "Report", posCode, openDate)) {
                takeCount(scope, *entry);
                scope.settleNumber = "0";
            }
        } else {
            throw StoreError(400, "invalidReportType", Json::array({reportType}));
        }
        return StoreReply::ok(buildSettleReport(documents, scope));
    });
}

// GET /pos/get_generated_report_for_settle/: the sales summary of the open shift.
StoreReply generatedForSettle(const StoreRequest &request, StoreServer &server)
{
    const std::string posCode = request.requiredQuery("pos_code");
    const std::string storeCode = request.requiredQuery("store_code");
    return server.data().updateAll([&](Json &documents) {
        const Json *pos = findPos(documents, posCode, storeCode);
        if (!pos)
            throw StoreError(404, "posNotFound", Json::array({posCode}));
        ReportScope scope;
        scope.posCodes = {posCode};
        scope.storeCode = storeCode;
        // The date is the POS's current one, so the summary covers the running shift, and after a
        // close it already looks at the next business day.
        scope.openDate = text(pos->value("open_date", Json()));
        return StoreReply::ok(buildSettleSummary(documents, scope, "settle"));
    });
}

// GET /pos/get_generated_report/: the sales summary of a day or one of its time slots.
StoreReply generated(const StoreRequest &request, StoreServer &server)
{
    const std::string posCode = request.requiredQuery("pos_code");
    const std::string storeCode = request.requiredQuery("store_code");
    const std::string openDate = request.requiredQuery("open_date");
    const auto reportType = request.query("report_type");
    // The type may be left out, but if it is given, the daily report is the only one accepted.
    if (reportType && *reportType != "daily_report")
        throw StoreError(400, "invalidReportType", Json::array({*reportType}));
    return server.data().updateAll([&](Json &documents) {
        // The record serves only to refuse an unknown POS. The date comes from the request, so
        // other days than the current one can be asked for.
        if (!findPos(documents, posCode, storeCode))
            throw StoreError(404, "posNotFound", Json::array({posCode}));
        ReportScope scope;
        scope.posCodes = {posCode};
        scope.storeCode = storeCode;
        scope.openDate = openDate;
        scope.timeCode = request.query("time_code");
        return StoreReply::ok(buildSettleSummary(documents, scope, "report"));
    });
}

} // namespace

// Registers the three report routes, all of them for signed-in staff.
void installPosReportRoutes(StoreServer &server)
{
    server.route("GET", "/pos/settle_report/", Access::Staff, settleReport);
    server.route("GET", "/pos/get_generated_report_for_settle/", Access::Staff, generatedForSettle);
    server.route("GET", "/pos/get_generated_report/", Access::Staff, generated);
}

} // namespace brevane::test
