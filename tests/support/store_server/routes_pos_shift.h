#pragma once

// The shift of the stand-in store server, shared by the POS routes (routes_pos.cpp) and the
// report routes (routes_pos_report.cpp). Everything lives in the server's documents:
//   "pos"    the POS records (status, open date, opening cash, settle flags)
//   "shift"  {"openings": [...], "cash_moves": [...], "settlements": [...], "settle_counter": n}
//   "receipts", "catalog", "store" are read for the reports.
// The functions take the whole document object and run under the data lock (updateAll).

#include "app/core/json_support.h"

#include <QDateTime>

#include <optional>
#include <string>
#include <vector>

namespace brevane::test::shift {

// The POS record with this number in this store, or null.
Json *findPos(Json &documents, const std::string &posCode, const std::string &storeCode);
// The shift document, created with its lists when missing.
Json &shiftDocument(Json &documents);

// A text from a JSON value that may be a text or a number; "" for anything else.
std::string text(const Json &value);
double number(const Json &value);
// The server's clock: the machine's, ahead by `setClockAheadMs` (negative: behind); read in the
// zone `setUtcOffsetSeconds` names, else the machine's.
QDateTime now();
void setClockAheadMs(qint64 ms);
void setUtcOffsetSeconds(std::optional<int> seconds);
std::optional<int> utcOffsetSeconds();
// The current local time as the server writes it on cash lines ("yyyy-MM-ddTHH:mm:ss").
std::string nowText();

// Whether an HHmm time ("0930") or a date-time text ("2026-01-15T09:30:00") lies in the time
// slot `timeCode` of the store's time table; "__all__" and none mean the whole day.
bool inTimeSlot(const Json &documents, const std::optional<std::string> &timeCode,
                const std::string &timeText);

// Marks an order or order line as deleted now by the staff member `staffCode`, as the deleted
// orders and lines of the reports name it.
void stampDeletion(Json &record, const Json &documents, const std::string &staffCode);

// What a report is made of: which POS, which business date, which part of the day, and the
// cash counted when the shift was settled.
struct ReportScope
{
    std::vector<std::string> posCodes;
    std::string storeCode;
    std::string openDate;
    std::optional<std::string> timeCode;
    std::string settleNumber = "0";
    Json countedCash = Json::array(); // cash lines counted at the settle
    double openCash = 0.0;
    double tomorrowOpenCash = 0.0;
};

// The settlement report of the scope, in the shape the terminal decodes and prints.
Json buildSettleReport(const Json &documents, const ReportScope &scope);
// The sales summary of the scope for the settle and daily report screens.
Json buildSettleSummary(const Json &documents, const ReportScope &scope,
                        const std::string &settleType);

} // namespace brevane::test::shift
