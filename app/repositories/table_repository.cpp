/*
 * Carries out the table operations against the store server, each as one request whose reply is
 * then checked and decoded. Each operation clears m_failed at its start and sets it when an
 * ApiException arrives, then either returns an empty result or rethrows. m_refused is written only
 * by fetchAll and openTableRequest, m_outcomeUnknown and m_refusal only by
 * updateOrderTableRequest. Since these members are shared by all calls on one repository, a caller
 * must read them before starting another operation. Replies are decoded after the try block, so a
 * decoding error does not count as a failed request.
 */
#include "app/repositories/table_repository.h"

#include "app/network/api_client.h"
#include "app/network/api_exception.h"
#include "app/repositories/base_repository/reply_handling.h"
#include "app/repositories/repositories_log.h"

#include <QDebug>

namespace brevane {

namespace {

// Appends the table settings (LIMIT_TIME, CHANGE_TABLE) at the top level of `body`.
void addTableSettings(Json &body, const Json &settings)
{
    // Assigning by key replaces an entry of the same name, so the callers add the settings after
    // their own fields and the settings win.
    for (const auto &[key, value] : settings.items())
        body[key] = value;
}

// Both links can be missing and are tested in order before being followed: a main currency with 2
// decimal digits gives 2, a POS without a currency, or a currency without an origin, gives 0.
int mainCurrencyDigits(const Pos &pos)
{
    return pos.currency && pos.currency->origin ? pos.currency->origin->decimalDigit : 0;
}

} // namespace

QCoro::Task<QList<Table>> TableRepository::fetchAll(bool isDesktop)
{
    // Cleared before the early return below, so a call that sends nothing does not report the
    // failure of the one before it.
    m_failed = false;
    m_refused = false;
    const QString storeCode = getStoreNo();
    const QString posCode = getPosNo();
    if (storeCode.isEmpty() || posCode.isEmpty()) {
        qCInfo(lcRepositories).noquote() << "storeCode or posNo is null";
        co_return QList<Table>{};
    }
    const QueryParameters query{{QStringLiteral("store_code"), storeCode},
                                {QStringLiteral("pos_code"), posCode},
                                {QStringLiteral("is_desktop"), isDesktop}};
    ApiResponse reply;
    try {
        ApiClient client = co_await createClient();
        reply = co_await client.get(QStringLiteral("/pos/tables/"), query);
    } catch (const ApiException &e) {
        // A 401 sets both flags, any other failure only m_failed; a caller that treats a refused
        // sign-in differently must therefore look at m_refused as well.
        m_failed = true;
        m_refused = e.statusCode() == 401;
        co_return QList<Table>{};
    }
    // Here the list is empty with m_failed still false, so lastRequestFailed() tells a failed
    // request from a success status such as 204.
    if (reply.statusCode != 200)
        co_return QList<Table>{};
    co_return decodeReplyList<Table>(reply.data, "tables", Table::fromJson);
}

QCoro::Task<QList<TableArea>> TableRepository::fetchAllTableArea()
{
    m_failed = false;
    ApiResponse reply;
    try {
        ApiClient client = co_await createClient();
        const QueryParameters query{{QStringLiteral("store_code"), getStoreNo()}};
        reply = co_await client.get(QStringLiteral("/pos/get_all_table_area/"), query);
    } catch (const ApiException &) {
        // The flag is set before the exception goes on, so lastRequestFailed() is already right
        // when the caller's handler runs.
        m_failed = true;
        throw;
    }
    co_return decodeReplyList<TableArea>(reply.data, "areas", TableArea::fromJson);
}

QCoro::Task<Json> TableRepository::openTableRequest(QList<Table> tables, qint64 guest,
                                                    QString regionCode,
                                                    std::shared_ptr<Customer> customer,
                                                    bool isDesktop,
                                                    std::shared_ptr<Reservation> reservation)
{
    m_failed = false;
    m_refused = false;
    // A table without an id still takes its place as null, so the array keeps one entry per table
    // in the given order: ids A, none, B become [A, null, B].
    Json codes = Json::array();
    for (const Table &table : tables)
        codes.push_back(table.id ? *table.id : Json(nullptr));
    const Json settings = co_await getSetting();

    ApiResponse reply;
    try {
        ApiClient client = co_await createClient();
        Json body = Json::object();
        body["table_codes"] = codes;
        body["guest"] = guest;
        body["race"] = json::str(regionCode);
        body["pos_code"] = json::str(getPosNo());
        body["third_party_flag"] = false;
        body["reservation"] = reservation ? reservation->toJson() : Json(nullptr);
        body["customer"] = customer ? customer->toJson() : Json(nullptr);
        body["is_desktop"] = isDesktop;
        addTableSettings(body, settings);
        reply = co_await client.post(QStringLiteral("/pos/tables/"), body);
    } catch (const ApiException &e) {
        m_failed = true;
        m_refused = e.statusCode() == 401;
        printErrorResponse(e);
        co_return Json::object();
    }
    if (reply.statusCode != 200)
        co_return Json::object();
    // An order without its keys is of no use to the caller, so a "result" that is not an object is
    // an error here, whereas updateOrderTableRequest hands on whatever value it finds.
    const Json result = replyValue(reply.data, "result");
    if (!result.is_object())
        json::wrongKind("result", "object", result);
    co_return result;
}

QCoro::Task<std::optional<Json>> TableRepository::updateOrderTableRequest(Order &order, Pos pos,
                                                                          QString orderkb)
{
    // All three are reset together, so a refusal code or an unknown outcome of an earlier sending
    // cannot be taken for this one's.
    m_failed = false;
    m_outcomeUnknown = false;
    m_refusal.clear();
    // Computed and encoded before the first wait: the caller's order is recomputed at the call.
    const int digits = mainCurrencyDigits(pos);
    // estimatePro must run before toJson, or the body would carry the amounts from before the
    // recomputation. `order` is a reference and is not touched after the first co_await, so later
    // changes to it do not reach this request.
    order.estimatePro(digits);
    Json body = order.toJson();
    // Also read before the first wait. An order without a table sends null rather than an empty
    // string.
    const Json tableCode = order.tableId.isEmpty() ? Json(nullptr) : json::str(order.tableId);

    ApiResponse reply;
    try {
        ApiClient client = co_await createClient();
        body["pos_code"] = json::str(getPosNo());
        body["store_code"] = json::str(getStoreNo());
        body["order_by"] = json::str(orderkb);
        body["table_code"] = tableCode;
        // These are the digits the order was recomputed with: 2 for both when the main currency
        // has 2, so the server is told the precision behind the amounts.
        const QueryParameters query{{QStringLiteral("num_decimal_places"), digits}};
        reply = co_await client.patch(QStringLiteral("/pos/tables/"), body, query);
    } catch (const ApiException &e) {
        m_failed = true;
        // Decides whether sending again could repeat lines: when the outcome is unknown, the
        // server may already have taken them.
        m_outcomeUnknown = e.outcomeUnknown();
        // Only a 400 carries a refusal code; for other failures m_refusal stays empty, so their
        // message is not mistaken for one.
        if (e.statusCode() == 400)
            m_refusal = e.message();
        printErrorResponse(e);
        co_return std::nullopt;
    }
    // An empty object, unlike the nullopt above, means that the request did not fail but its
    // status was not 200.
    if (reply.statusCode != 200)
        co_return Json::object();
    co_return replyValue(reply.data, "result");
}

QCoro::Task<QList<Order>> TableRepository::keepUnkeepTables(QStringList keep, QList<Json> unkeep,
                                                            QString openDate)
{
    m_failed = false;
    ApiResponse reply;
    try {
        ApiClient client = co_await createClient();
        Json body = Json::object();
        body["pos_code"] = json::str(getPosNo());
        body["store_code"] = json::str(getStoreNo());
        body["open_date"] = json::str(openDate);
        body["keep"] = json::stringList(keep);
        Json releases = Json::array();
        // Each release goes out exactly as the caller built it; its fields are not checked here.
        for (const Json &release : unkeep)
            releases.push_back(release);
        body["unkeep"] = releases;
        reply = co_await client.post(QStringLiteral("/pos/table-keep/"), body);
    } catch (const ApiException &e) {
        m_failed = true;
        printErrorResponse(e);
        co_return QList<Order>{};
    }
    if (reply.statusCode != 200)
        co_return QList<Order>{};
    co_return decodeReplyList<Order>(replyValue(reply.data, "data"), "data", Order::fromJson);
}

QCoro::Task<bool> TableRepository::cleanTable(QString tableCode, QString openDate,
                                              QString orderSequence)
{
    m_failed = false;
    ApiResponse reply;
    try {
        ApiClient client = co_await createClient();
        Json body = Json::object();
        body["pos_code"] = json::str(getPosNo());
        body["store_code"] = json::str(getStoreNo());
        body["table_code"] = json::str(tableCode);
        body["open_date"] = json::str(openDate);
        body["order_sequence"] = json::str(orderSequence);
        reply = co_await client.post(QStringLiteral("/pos/table-cleaning/"), body);
    } catch (const ApiException &) {
        m_failed = true;
        throw;
    }
    co_return reply.statusCode == 200;
}

QCoro::Task<bool> TableRepository::updateOrderTableInformation(QString openDate, Json orderSequence,
                                                               QStringList tableCodes)
{
    m_failed = false;
    // Fetched before the body is built, since addTableSettings needs the values at hand.
    const Json settings = co_await getSetting();
    ApiResponse reply;
    try {
        ApiClient client = co_await createClient();
        Json body = Json::object();
        body["pos_code"] = json::str(getPosNo());
        body["store_code"] = json::str(getStoreNo());
        body["open_date"] = json::str(openDate);
        body["order_sequence"] = orderSequence;
        body["action"] = "change_table";
        body["table_codes"] = json::stringList(tableCodes);
        addTableSettings(body, settings);
        reply = co_await client.post(QStringLiteral("/pos/table-change/"), body);
    } catch (const ApiException &) {
        // Shown once by the REST client; the caller reads lastRequestFailed() and adds nothing.
        m_failed = true;
        co_return false;
    }
    if (reply.statusCode != 200)
        co_return false;
    const Json *data = json::find(reply.data, "data");
    // The pointer is tested first because "data" may be absent. {"data": "NOTHING"} gives true,
    // while another text, another kind of value or no "data" gives false.
    co_return data && (*data == "OK" || *data == "NOTHING");
}

QCoro::Task<bool> TableRepository::updateGuestInformation(QString openDate, Json orderSequence,
                                                          std::shared_ptr<Customer> customer,
                                                          qint64 guest, QString regionCode,
                                                          std::optional<QString> tableId)
{
    m_failed = false;
    // Done before toJson below. The record is shared, so whoever else holds this customer sees the
    // new levelName: levels "Gold" and "Silver" give "Gold".
    if (customer)
        customer->levelName =
            customer->levels.isEmpty() ? QString() : customer->levels.first().name;
    ApiResponse reply;
    try {
        ApiClient client = co_await createClient();
        Json body = Json::object();
        body["pos_code"] = json::str(getPosNo());
        body["store_code"] = json::str(getStoreNo());
        body["table_code"] = json::nullable(tableId);
        body["open_date"] = json::str(openDate);
        body["order_sequence"] = orderSequence;
        body["race"] = json::str(regionCode);
        body["guest"] = guest;
        body["customer"] = customer ? customer->toJson() : Json(nullptr);
        body["table_codes"] = nullptr;
        reply = co_await client.post(QStringLiteral("/pos/guest-info-update/"), body);
    } catch (const ApiException &e) {
        m_failed = true;
        printErrorResponse(e);
        co_return false;
    }
    co_return reply.statusCode == 200;
}

QCoro::Task<> TableRepository::updatePayment(Order order)
{
    m_failed = false;
    // Encoded first; the store and POS codes are set on the body afterwards and so replace entries
    // of those names coming from the order.
    Json body = order.toJson();
    try {
        ApiClient client = co_await createClient();
        body["store_code"] = json::str(getStoreNo());
        body["pos_code"] = json::str(getPosNo());
        co_await client.post(QStringLiteral("/pos/update-payment/"), body);
    } catch (const ApiException &) {
        m_failed = true;
        throw;
    }
}

} // namespace brevane
