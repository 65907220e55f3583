#pragma once

#include "app/core/wire_enum.h"
#include "app/domain/cash/cash_in_out.h"
#include "app/domain/pos.h"
#include "app/domain/settlement/settle.h"
#include "app/domain/settlement/settle_report.h"
#include "app/repositories/base_repository/base_pos_repository.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>
#include <stdexcept>

namespace brevane {

// The commands of the shift endpoint, sent by name.
BREVANE_WIRE_ENUM(PosCommand, Open, Settle, Report, Close, RecallSettle)

// A shift request failed; the message is the failure behind it (the request's own error, which
// the user has already seen, or the reply that did not have the expected shape).
class PosInfoError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
    // A failed request, which the REST client has told already.
    PosInfoError(const char *what, std::optional<int> statusCode)
        : std::runtime_error(what), m_statusCode(statusCode), m_told(true)
    {
    }
    // The reply's HTTP status when the failure was a reply (401: the token was refused).
    std::optional<int> statusCode() const { return m_statusCode; }
    // Whether the staff have been told of it (or asked to sign in again) already; a reply that
    // arrived but did not have the expected shape has been told to nobody.
    bool told() const { return m_told; }

private:
    std::optional<int> m_statusCode;
    bool m_told = false;
};

// The store server's endpoints of one POS terminal's shift: the POS record, the shift commands,
// cash in and out, the checks before close and settle, and the reports. Every operation creates
// its own client and sends one request with this POS's and store's codes; every failure reaches
// the caller as an exception.
class PosInfoRepository : public BasePosRepository
{
public:
    // GET /pos/ with pos_code, store_code, origin_currency (the main currency) and, in
    // multi-national mode, destination_currency. Failures pass through unchanged; without
    // `showsFailures` they are not put on the error stream, the caller alone hears of them.
    QCoro::Task<Pos> getPosInfo(bool showsFailures = true) const;
    // GET /pos/ with the given codes (handheld set-up). Failures are wrapped in PosInfoError.
    QCoro::Task<Pos> getPosInfoForMb(QString posCode, QString storeCode,
                                     QString originCurrency) const;
    // PUT /pos/ "Open" with the record and the counted opening cash; the saved lines come back.
    // Failures pass through unchanged.
    QCoro::Task<QList<CashInOut>> open(Pos pos, QList<CashInOut> lines) const;
    // PUT /pos/ "Settle" or "Report" with the counted cash, the next day's opening cash and the
    // time slot (null for the whole day). A settle is answered with nothing: a reply with a body
    // is no answer to it (a PosInfoError without a status, told to nobody).
    QCoro::Task<> settle(PosCommand command, Pos pos, QList<CashInOut> lines, double openCash,
                         std::optional<QString> timeCode) const;
    QCoro::Task<> closePos(Pos pos) const;
    QCoro::Task<> recallSettle(Pos pos) const;
    // POST /pos/cash-in-out/ with the lines; the saved lines come back.
    QCoro::Task<QList<CashInOut>> cashInOut(QList<CashInOut> lines) const;
    QCoro::Task<QList<CashInOut>> getCashInOut(std::optional<QString> timeNo = std::nullopt) const;
    // What still blocks closing this POS; "" when nothing does.
    QCoro::Task<QString> validateForClose() const;
    // Completes when the shift may be settled; throws otherwise.
    QCoro::Task<> validateForSettle() const;
    QCoro::Task<SettleReport> getSettleReportForPrinter(QString openDate) const;
    QCoro::Task<SettleReport> getSystemSettleReportForPrinter(QString openDate) const;
    QCoro::Task<SettleReport> getDailyReportForPrinter(QString openDate,
                                                       std::optional<QString> timeCode) const;
    QCoro::Task<Settle> getGeneratedReportForSettle() const;
    QCoro::Task<Settle> getGeneratedReport(QString openDate, std::optional<QString> timeCode) const;

    static constexpr const char *kBasePath = "/pos";

private:
    QCoro::Task<SettleReport> settleReport(QString reportType, QString openDate,
                                           std::optional<std::optional<QString>> timeCode) const;
};

} // namespace brevane
