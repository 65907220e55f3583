/*
 * Carries out one POS terminal's shift operations over HTTP: each builds its query or body,
 * creates a client, sends one request and, where the reply matters, checks its shape before
 * decoding. All but getPosInfo and open do the client part inside wrapped(), which turns failures
 * into PosInfoError; those two let the original exceptions through. The lambdas given to wrapped()
 * refer to a query or body in the calling coroutine's frame, so the call must be awaited there and
 * not returned or stored. Closing and recalling share simpleCommand, and the printer reports share
 * settleReport.
 */
#include "app/repositories/pos_info_repository.h"

#include "app/core/platform_split_settings.h"
#include "app/network/api_client.h"
#include "app/network/api_exception.h"

namespace brevane {

namespace {

// Plain concatenation, so the suffix must bring its own leading slash: "/cash-in-out/" gives
// "/pos/cash-in-out/", and "/" gives "/pos/".
QString path(const char *suffix)
{
    return QLatin1String(PosInfoRepository::kBasePath) + QLatin1String(suffix);
}

// An absent text becomes an invalid QVariant, which stays distinct from an empty text. The callers
// still append the parameter, so its name is not dropped from the query.
QVariant optionalText(const std::optional<QString> &value)
{
    return value ? QVariant(*value) : QVariant();
}

// Hands back the reference it was given, so the result is good only while the reply lives; the
// callers decode from it at once. A null body is refused like any other non-object.
const Json &expectObject(const Json &data)
{
    if (!data.is_object())
        throw DecodeError("reply", "expected object, got " + json::kindName(data));
    return data;
}

// An empty array gives an empty list, but a null body is a DecodeError. The lines keep the reply's
// order, and one element that fails to decode fails the whole list.
QList<CashInOut> cashLines(const Json &data)
{
    if (!data.is_array())
        throw DecodeError("reply", "expected list, got " + json::kindName(data));
    QList<CashInOut> lines;
    lines.reserve(qsizetype(data.size()));
    for (const Json &element : data)
        lines.append(CashInOut::fromJson(element));
    return lines;
}

Json cashData(const QList<CashInOut> &lines)
{
    return json::list(lines, [](const CashInOut &line) { return line.toJson(); });
}

// Runs one operation and turns any failure into a PosInfoError carrying it.
template <class T, class F> QCoro::Task<T> wrapped(F operation)
{
    // The handlers run from the most specific type to the most general. A PosInfoError goes on
    // untouched, keeping its status and told flag; an ApiException hands over its status and
    // counts as told, so a 401 arrives as statusCode() 401 with told() true. Anything else keeps
    // only its message, with no status and told() false.
    try {
        // The await has to happen inside the try, or a failure of the operation would surface past
        // the handlers. The operation is held by value because a coroutine lambda reads its
        // captures from the closure object, which must therefore outlive the run.
        co_return co_await operation();
    } catch (const PosInfoError &) {
        throw;
    } catch (const ApiException &e) {
        throw PosInfoError(e.what(), e.statusCode());
    } catch (const std::exception &e) {
        throw PosInfoError(e.what());
    }
}

} // namespace

QCoro::Task<Pos> PosInfoRepository::getPosInfo(bool showsFailures) const
{
    QueryParameters query{{QStringLiteral("pos_code"), getPosNo()},
                          {QStringLiteral("store_code"), getStoreNo()},
                          {QStringLiteral("origin_currency"), getMainCurrency()}};
    if (isMultiNational())
        query.append({QStringLiteral("destination_currency"), optionalText(getSubLanguage())});
    ApiClient client = co_await BasePosRepository::createClient();
    // Must be set before the request goes out. It touches this client only, which ends with the
    // call, so other operations keep their own setting.
    client.setShowsFailures(showsFailures);
    const ApiResponse reply = co_await client.get(path("/"), query);
    co_return Pos::fromJson(expectObject(reply.data));
}

QCoro::Task<Pos> PosInfoRepository::getPosInfoForMb(QString posCode, QString storeCode,
                                                    QString originCurrency) const
{
    const QueryParameters query{{QStringLiteral("pos_code"), posCode},
                                {QStringLiteral("store_code"), storeCode},
                                {QStringLiteral("origin_currency"), originCurrency}};
    co_return co_await wrapped<Pos>([&query]() -> QCoro::Task<Pos> {
        ApiClient client = co_await BasePosRepository::createClient();
        const ApiResponse reply = co_await client.get(path("/"), query);
        co_return Pos::fromJson(expectObject(reply.data));
    });
}

QCoro::Task<QList<CashInOut>> PosInfoRepository::open(Pos pos, QList<CashInOut> lines) const
{
    Json body = Json::object();
    body["command"] = toWire(PosCommand::Open).toStdString();
    body["pos_data"] = pos.toJson();
    body["cash_data"] = cashData(lines);
    const RequestBody request(body);
    ApiClient client = co_await BasePosRepository::createClient();
    // The reply is read after the server has answered the command, so a DecodeError from here does
    // not show that the opening was refused.
    const ApiResponse reply = co_await client.put(path("/"), request);
    co_return cashLines(reply.data);
}

QCoro::Task<> PosInfoRepository::settle(PosCommand command, Pos pos, QList<CashInOut> lines,
                                        double openCash, std::optional<QString> timeCode) const
{
    Json body = Json::object();
    body["command"] = toWire(command).toStdString();
    body["pos_data"] = pos.toJson();
    body["cash_data"] = cashData(lines);
    body["t_open_cash"] = openCash;
    // The key is present in the body even for the whole day, then with null, whereas the cash and
    // daily report queries leave time_code out.
    body["time_code"] = json::nullable(timeCode);
    const RequestBody request(body);
    const bool settles = command == PosCommand::Settle;
    co_await wrapped<bool>([&request, settles]() -> QCoro::Task<bool> {
        ApiClient client = co_await BasePosRepository::createClient();
        const ApiResponse reply = co_await client.put(path("/"), request);
        // Only Settle insists on an empty reply; a body that answers Report is ignored. Thrown
        // inside wrapped(), this reaches the caller as a PosInfoError without a status, at a point
        // where the server has already answered the command.
        if (settles && !reply.data.is_null())
            throw DecodeError("reply", "expected nothing, got " + json::kindName(reply.data));
        // The value means nothing and is discarded; completing without an exception is the result.
        co_return true;
    });
}

namespace {

// Sends a command that needs only the POS record; whatever a successful reply contains is ignored.
// The record is taken by reference from the calling coroutine's frame, which holds because
// closePos and recallSettle await this call.
QCoro::Task<> simpleCommand(PosCommand command, const Pos &pos)
{
    Json body = Json::object();
    body["command"] = toWire(command).toStdString();
    body["pos_data"] = pos.toJson();
    const RequestBody request(body);
    co_await wrapped<bool>([&request]() -> QCoro::Task<bool> {
        ApiClient client = co_await BasePosRepository::createClient();
        co_await client.put(path("/"), request);
        co_return true;
    });
}

} // namespace

QCoro::Task<> PosInfoRepository::closePos(Pos pos) const
{
    co_await simpleCommand(PosCommand::Close, pos);
}

QCoro::Task<> PosInfoRepository::recallSettle(Pos pos) const
{
    co_await simpleCommand(PosCommand::RecallSettle, pos);
}

QCoro::Task<QList<CashInOut>> PosInfoRepository::cashInOut(QList<CashInOut> lines) const
{
    // The lines are the whole body here, a bare array without the command and pos_data that
    // surround them in open and settle.
    const RequestBody request(cashData(lines));
    co_return co_await wrapped<QList<CashInOut>>([&request]() -> QCoro::Task<QList<CashInOut>> {
        ApiClient client = co_await BasePosRepository::createClient();
        const ApiResponse reply = co_await client.post(path("/cash-in-out/"), request);
        co_return cashLines(reply.data);
    });
}

QCoro::Task<QList<CashInOut>> PosInfoRepository::getCashInOut(std::optional<QString> timeNo) const
{
    // The whole day is asked for by leaving the time slot out.
    QueryParameters query{{QStringLiteral("pos_code"), getPosNo()},
                          {QStringLiteral("store_code"), getStoreNo()}};
    // Only nullopt means the whole day; a slot that is present but empty is still sent.
    if (timeNo)
        query.append({QStringLiteral("time_code"), *timeNo});
    co_return co_await wrapped<QList<CashInOut>>([&query]() -> QCoro::Task<QList<CashInOut>> {
        ApiClient client = co_await BasePosRepository::createClient();
        const ApiResponse reply = co_await client.get(path("/cash-in-out/"), query);
        co_return cashLines(reply.data);
    });
}

QCoro::Task<QString> PosInfoRepository::validateForClose() const
{
    const QueryParameters query{{QStringLiteral("pos_code"), getPosNo()},
                                {QStringLiteral("store_code"), getStoreNo()}};
    co_return co_await wrapped<QString>([&query]() -> QCoro::Task<QString> {
        ApiClient client = co_await BasePosRepository::createClient();
        const ApiResponse reply = co_await client.get(path("/validate-for-close/"), query);
        // Null and "" both come out as an empty text, meaning nothing blocks the close. Any other
        // kind is an error, so that an unexpected reply cannot pass for permission.
        if (reply.data.is_null())
            co_return QString();
        if (!reply.data.is_string())
            throw DecodeError("reply", "expected text, got " + json::kindName(reply.data));
        co_return json::toQString(reply.data);
    });
}

QCoro::Task<> PosInfoRepository::validateForSettle() const
{
    const QueryParameters query{{QStringLiteral("pos_code"), getPosNo()},
                                {QStringLiteral("store_code"), getStoreNo()}};
    co_await wrapped<bool>([&query]() -> QCoro::Task<bool> {
        ApiClient client = co_await BasePosRepository::createClient();
        // The reply's content is not read: a success status is the permission, and a refusal
        // arrives as the exception of a failed request.
        co_await client.get(path("/validate-for-settle/"), query);
        co_return true;
    });
}

QCoro::Task<SettleReport>
PosInfoRepository::settleReport(QString reportType, QString openDate,
                                std::optional<std::optional<QString>> timeCode) const
{
    QueryParameters query{{QStringLiteral("pos_code"), getPosNo()},
                          {QStringLiteral("store_code"), getStoreNo()},
                          {QStringLiteral("report_type"), reportType}};
    // The two levels of optional give three cases: an empty outer one leaves time_code out, a set
    // outer one with an empty inner one sends the parameter with an invalid QVariant, and a full
    // one sends the text.
    if (timeCode)
        query.append({QStringLiteral("time_code"), optionalText(*timeCode)});
    query.append({QStringLiteral("open_date"), openDate});
    co_return co_await wrapped<SettleReport>([&query]() -> QCoro::Task<SettleReport> {
        ApiClient client = co_await BasePosRepository::createClient();
        const ApiResponse reply = co_await client.get(path("/settle_report/"), query);
        co_return SettleReport::fromJson(expectObject(reply.data));
    });
}

QCoro::Task<SettleReport> PosInfoRepository::getSettleReportForPrinter(QString openDate) const
{
    co_return co_await settleReport(QStringLiteral("settle"), openDate, std::nullopt);
}

QCoro::Task<SettleReport> PosInfoRepository::getSystemSettleReportForPrinter(QString openDate) const
{
    co_return co_await settleReport(QStringLiteral("system_settle"), openDate, std::nullopt);
}

QCoro::Task<SettleReport>
PosInfoRepository::getDailyReportForPrinter(QString openDate, std::optional<QString> timeCode) const
{
    // The whole day is asked for by leaving the time slot out.
    std::optional<std::optional<QString>> slot;
    // The test is needed because assigning an empty timeCode would still fill the outer optional,
    // and settleReport would then send time_code without a value instead of leaving it out.
    if (timeCode)
        slot = timeCode;
    co_return co_await settleReport(QStringLiteral("daily_report"), openDate, slot);
}

QCoro::Task<Settle> PosInfoRepository::getGeneratedReportForSettle() const
{
    const QueryParameters query{{QStringLiteral("pos_code"), getPosNo()},
                                {QStringLiteral("store_code"), getStoreNo()}};
    co_return co_await wrapped<Settle>([&query]() -> QCoro::Task<Settle> {
        ApiClient client = co_await BasePosRepository::createClient();
        const ApiResponse reply =
            co_await client.get(path("/get_generated_report_for_settle/"), query);
        co_return Settle::fromJson(expectObject(reply.data));
    });
}

// Asks for the same report type as getDailyReportForPrinter, but from another endpoint and decoded
// as a Settle.
QCoro::Task<Settle> PosInfoRepository::getGeneratedReport(QString openDate,
                                                          std::optional<QString> timeCode) const
{
    QueryParameters query{{QStringLiteral("pos_code"), getPosNo()},
                          {QStringLiteral("store_code"), getStoreNo()},
                          {QStringLiteral("report_type"), QStringLiteral("daily_report")},
                          {QStringLiteral("open_date"), openDate}};
    if (timeCode)
        query.append({QStringLiteral("time_code"), *timeCode});
    co_return co_await wrapped<Settle>([&query]() -> QCoro::Task<Settle> {
        ApiClient client = co_await BasePosRepository::createClient();
        const ApiResponse reply = co_await client.get(path("/get_generated_report/"), query);
        co_return Settle::fromJson(expectObject(reply.data));
    });
}

} // namespace brevane
