/*
 * Sends the order requests of the POS: loading orders, joining and deleting them, check bill and
 * payment, e-payment, and cooking status. A method builds its query or JSON body, awaits a client,
 * sets that client's options and only then sends. Orders are loaded through loadOrder, which tries
 * the quick reading of the text first and falls back to the parsed value. Failures reach the
 * caller, except in updateReservation and resend, which catch and log them.
 */
#include "app/repositories/order_repository.h"

#include "app/core/json_parse.h"
#include "app/core/json_support.h"
#include "app/core/platform_split_settings.h"
#include "app/network/api_exception.h"
#include "app/repositories/base_repository/e_payment_request.h"
#include "app/repositories/base_repository/reply_handling.h"
#include "app/repositories/repositories_log.h"

#include <QDebug>

namespace brevane {

namespace {

const QString kOrderPath = QStringLiteral("/pos/order/");

// sub_lang goes only while the multinational switch is on; an unset sub-language is sent empty.
void appendOrderSubLanguage(QueryParameters &query)
{
    if (!isMultiNational())
        return;
    const std::optional<QString> language = getSubLanguage();
    query.append({QStringLiteral("sub_lang"), language ? QVariant(*language) : QVariant()});
}

// The value of `key` in the caller's map; a key it lacks goes without a value.
QPair<QString, QVariant> copiedParameter(const QVariantMap &parameters, const QString &key)
{
    return {key, parameters.value(key)};
}

// Reads the order of a GET reply: straight from the text where it can, else from the value.
QCoro::Task<Order> loadOrder(ApiClient &client, const QString &path, const QueryParameters &query)
{
    // The order is read from the text, or else from its value, inside the REST client: an order
    // holding a value no field holds (a whole number beyond its field) fails there as a reply
    // that could not be read, told once, as text that is not JSON is.
    std::optional<Order> read;
    // The lambda writes to a local of this coroutine by reference; that local lives in the
    // coroutine frame and so outlasts the awaited get below.
    client.setTextReader([&read](const char *begin, const char *end) {
        read = orderOfReplyText(begin, end);
        if (!read) {
            // The text is parsed into a value only when the direct reading gave nothing. Returning
            // false reports text that is not JSON, while orderOfReply may throw from here, inside
            // the client's call.
            const Json value = json::parse(begin, end);
            if (value.is_discarded())
                return false;
            read = orderOfReply(value);
        }
        return true;
    });
    const ApiResponse reply = co_await client.get(path, query);
    // If the reader left no order behind, the order is decoded from the reply's value instead.
    if (read)
        co_return std::move(*read);
    co_return orderOfReply(reply.data);
}

// An absent option is left out of the query altogether. For example, 2 decimal places, true and no
// template give num_decimal_places=2 and is_checkbill=true, without promotion_template_id.
QueryParameters paymentQuery(int decimalPlaces, std::optional<bool> isCheckBill,
                             std::optional<qint64> promotionTemplateId)
{
    QueryParameters query{{QStringLiteral("num_decimal_places"), decimalPlaces}};
    if (isCheckBill)
        query.append({QStringLiteral("is_checkbill"), *isCheckBill});
    if (promotionTemplateId)
        query.append({QStringLiteral("promotion_template_id"), *promotionTemplateId});
    return query;
}

} // namespace

// This is the reference reading that orderOfReplyText has to agree with, so a change to one needs
// the same change in the other. json::missing must not return, because the pointer is dereferenced
// right after it.
Order orderOfReply(const Json &body)
{
    const Json *result = json::find(body, "result");
    if (!result)
        json::missing("result");
    if (!result->is_object())
        json::wrongKind("result", "object", *result);
    return json::decodeNested("result", *result, Order::fromJson);
}

// The order of a reply read straight from its text, when that gives what orderOfReply gives for
// the reply's value; none otherwise (text that is not JSON, a reply or order that does not
// decode, a form the text reading leaves to the value's), and the value is read as always.
std::optional<Order> orderOfReplyText(const char *begin, const char *end)
{
    try {
        json::TextReader in(begin, end);
        // A byte order mark is left to the value's reading.
        const char first = in.peek();
        if (first != '{' || !in.enter('{') || in.empty('}'))
            return std::nullopt;
        std::optional<Order> order;
        std::string scratch;
        // Each pass reads one member of the outer object. For {"result":{...},"x":1} the first
        // pass fills the order and finds more to come, the second reads x and finds the end, and
        // the order is returned.
        for (;;) {
            std::string_view key;
            if (!in.key(key, scratch))
                return std::nullopt;
            if (key == "result") {
                // A result sent twice keeps its later value in its first place: left to the value.
                if (order || in.peek() != '{')
                    return std::nullopt;
                order.emplace();
                if (!Order::readJsonText(in, *order, 2))
                    return std::nullopt;
            } else {
                // A member under another key is not kept, but it must still be read to bring the
                // reader to the next one, and a malformed value has to fail the whole reading.
                Json unread;
                if (!in.value(unread, 1))
                    return std::nullopt;
            }
            bool more = false;
            if (!in.next('}', more))
                return std::nullopt;
            if (!more)
                break;
        }
        // Text left over after the closing brace also sends the reply to the value's reading.
        if (!in.end())
            return std::nullopt;
        // Still empty when no "result" came, in which case orderOfReply raises the missing key
        // error.
        return order;
    } catch (...) {
        // A field that fails is reported by the value's decoding, in its own words.
        return std::nullopt;
    }
}

QCoro::Task<Order> OrderRepository::loadOrderItems(QVariantMap parameters, bool showsFailures)
{
    // These three keys are always in the query, even when the map lacks them; open_date and
    // order_sequence are added below only when the map holds them.
    QueryParameters query{copiedParameter(parameters, QStringLiteral("store_code")),
                          copiedParameter(parameters, QStringLiteral("table_code")),
                          copiedParameter(parameters, QStringLiteral("cleaning")),
                          {QStringLiteral("data_return_type"), QStringLiteral("compare")}};
    appendOrderSubLanguage(query);
    for (const char *key : {"open_date", "order_sequence"}) {
        if (parameters.contains(QLatin1String(key)))
            query.append(copiedParameter(parameters, QLatin1String(key)));
    }
    ApiClient client = co_await createClient();
    client.setShowsFailures(showsFailures);
    // loadOrder takes the client, path and query by reference, so it has to be awaited here, while
    // this frame keeps them alive.
    co_return co_await loadOrder(client, kOrderPath, query);
}

// Unlike loadOrderItems, this always sends order_sequence and open_date and fixes cleaning to
// true, whatever the map says about it.
QCoro::Task<Order> OrderRepository::loadOrderWithMergeItem(QVariantMap parameters)
{
    QueryParameters query{copiedParameter(parameters, QStringLiteral("store_code")),
                          copiedParameter(parameters, QStringLiteral("table_code")),
                          copiedParameter(parameters, QStringLiteral("order_sequence")),
                          copiedParameter(parameters, QStringLiteral("open_date")),
                          {QStringLiteral("cleaning"), true},
                          {QStringLiteral("data_return_type"), QStringLiteral("compare")}};
    appendOrderSubLanguage(query);
    ApiClient client = co_await createClient();
    co_return co_await loadOrder(client, kOrderPath, query);
}

QCoro::Task<OrderListInformation> OrderRepository::loadOrderInDay()
{
    ApiClient client = co_await createClient();
    const ApiResponse reply = co_await client.get(QStringLiteral("/pos/order/list/"));
    if (!reply.data.is_object())
        json::wrongKind("", "object", reply.data);
    co_return OrderListInformation::fromJson(reply.data);
}

// The action is passed on unchanged, so one request serves both joining and splitting. Every order
// carries its own open_date beside the one of the whole request. The reply is not read: an
// exception is the only sign of failure.
QCoro::Task<> OrderRepository::joinOrSplitOrderHeader(QList<OrderHeader> orders, QString openDate,
                                                      QString action)
{
    Json body = Json::object();
    body["store_code"] = json::str(getStoreNo());
    body["pos_code"] = json::str(getPosNo());
    body["open_date"] = json::str(openDate);
    body["order_by"] = "0";
    body["orders"] = json::list(orders, [](const OrderHeader &header) {
        return Json{{"open_date", json::str(header.openDate)},
                    {"order_sequence", json::nullable(header.orderCode)}};
    });
    body["action"] = json::str(action);
    ApiClient client = co_await createClient();
    co_await client.post(QStringLiteral("/pos/table-join/"), body);
}

// Only the code of the reason is sent. The result is true for status 200 alone; a failed request
// throws instead of giving false.
QCoro::Task<bool> OrderRepository::deleteOrderHeader(OrderHeader order, ReasonMessage reason)
{
    Json body = Json::object();
    body["store_code"] = json::str(getStoreNo());
    body["reason_code"] = json::str(reason.reasonCode);
    body["order_sequence"] = json::nullable(order.orderCode);
    body["open_date"] = json::str(order.openDate);
    ApiClient client = co_await createClient();
    const ApiResponse reply = co_await client.post(QStringLiteral("/pos/delete-order/"), body);
    co_return reply.statusCode == 200;
}

QCoro::Task<> OrderRepository::updateReservation(Order order)
{
    Json body = Json::object();
    body["open_date"] = json::str(order.openDate);
    body["order_code"] = order.orderCode;
    body["status"] = "check_req";
    // Catching std::exception, wider than the ApiException caught in resend, keeps a failed
    // reservation update from stopping the caller, who gets no sign of it beyond the log line.
    try {
        ApiClient client = co_await createClient();
        // Most orders have no reservation, and the server answers those with an error: the
        // staff are never shown it.
        client.setShowsFailures(false);
        // Written without the final "/": the REST client adds it to every PUT.
        co_await client.put(QStringLiteral("/pos/table-check/reservation/update"), body);
    } catch (const std::exception &e) {
        qCInfo(lcRepositories).noquote() << "Reservation check request not recorded:" << e.what();
    }
}

QCoro::Task<ApiResponse> OrderRepository::checkBill(Order order, int decimalPlaces,
                                                    std::optional<qint64> promotionTemplateId,
                                                    QStringList refusalsToldByCaller)
{
    // The store and POS codes are written after toJson, so they replace any values the order
    // brought under those keys.
    Json body = order.toJson();
    body["store_code"] = json::str(getStoreNo());
    body["pos_code"] = json::str(getPosNo());
    // The nullopt keeps is_checkbill out of the query; payment, which shares this helper, always
    // sends it.
    const QueryParameters query = paymentQuery(decimalPlaces, std::nullopt, promotionTemplateId);
    ApiClient client = co_await createClient();
    client.setRefusalsToldByCaller(std::move(refusalsToldByCaller));
    co_return co_await client.post(QStringLiteral("/pos/submit-checkbill/"), body, query);
}

// The number of orders and splitBill choose the address and the body's shape. One order with
// splitBill false goes to table-payment as an object; one order with splitBill true, or two
// orders, go to splitbill-payment as an array. The reply is returned undecoded in both cases.
QCoro::Task<ApiResponse> OrderRepository::payment(QList<Order> orders, int decimalPlaces,
                                                  bool isCheckBill,
                                                  std::optional<qint64> promotionTemplateId,
                                                  QStringList refusalsToldByCaller, bool splitBill)
{
    const QueryParameters query = paymentQuery(decimalPlaces, isCheckBill, promotionTemplateId);
    if (orders.size() == 1 && !splitBill) {
        Json body = orders.front().toJson();
        body["store_code"] = json::str(getStoreNo());
        body["pos_code"] = json::str(getPosNo());
        ApiClient client = co_await createClient();
        client.setRefusalsToldByCaller(std::move(refusalsToldByCaller));
        co_return co_await client.post(QStringLiteral("/pos/table-payment/"), body, query);
    }
    // Each bill is the order's own JSON; the store and POS codes are not added here as they are
    // for a single order.
    Json bills = Json::array();
    for (Order &order : orders)
        bills.push_back(order.toJson());
    ApiClient client = co_await createClient();
    client.setRefusalsToldByCaller(std::move(refusalsToldByCaller));
    co_return co_await client.post(QStringLiteral("/pos/splitbill-payment/"), bills, query);
}

// Reads a few fields straight from the result without decoding a whole Order, so the answer does
// not depend on the rest of the order being readable.
QCoro::Task<OrderRepository::PaidState> OrderRepository::paidState(Order order)
{
    // The order code is a JSON value: an integer is sent as a number, a string as text, and
    // anything else as a null QString.
    const QueryParameters query{
        {QStringLiteral("store_code"), order.storeId},
        {QStringLiteral("table_code"), order.tableId},
        {QStringLiteral("open_date"), order.openDate},
        {QStringLiteral("order_sequence"),
         order.orderCode.is_number_integer()
             ? QVariant(order.orderCode.get<qint64>())
             : QVariant(order.orderCode.is_string() ? json::toQString(order.orderCode)
                                                    : QString())},
        {QStringLiteral("data_return_type"), QStringLiteral("compare")}};
    ApiClient client = co_await createClient();
    const ApiResponse reply = co_await client.get(kOrderPath, query);
    const Json result = replyValue(reply.data, "result");
    if (!result.is_object())
        json::wrongKind("result", "object", result);
    PaidState state;
    // The default covers only a missing key, so the kind is checked as well: a null or a text
    // under is_paid counts as not paid.
    const Json paid = result.value("is_paid", Json(false));
    state.paid = paid.is_boolean() && paid.get<bool>();
    // Zero, negative and non-integer numbers are ignored and leave the state's own default; dpseq
    // below follows the same rule.
    const Json number = result.value("check_number", Json());
    if (number.is_number_integer() && number.get<qint64>() > 0)
        state.checkNumber = number.get<qint64>();
    // Paid wins over checked. With is_paid false, check_number 12 and order_status "CheckBill" the
    // state is checked with number 12; with is_paid true, checked is false whatever the status.
    state.checked = !state.paid && result.value("order_status", Json()) == Json("CheckBill");
    const Json dpseq = result.value("dpseq", Json());
    if (dpseq.is_number_integer() && dpseq.get<qint64>() > 0)
        state.dpseq = dpseq.get<qint64>();
    co_return state;
}

// The parameters are this coroutine's own copies, so they can be moved into e_payment::send, which
// getEPaymentStatus uses too with a different request kind.
QCoro::Task<std::optional<EPaymentInformation>>
OrderRepository::getEPaymentInformation(Promotion promotion, Pos pos, Order order, int method,
                                        std::optional<QString> mobilePosId)
{
    co_return co_await e_payment::send(e_payment::Request::Information, std::move(promotion),
                                       std::move(pos), std::move(order), method,
                                       std::move(mobilePosId), true);
}

QCoro::Task<std::optional<EPaymentInformation>>
OrderRepository::getEPaymentStatus(Promotion promotion, Pos pos, Order order, int method,
                                   bool showsFailures)
{
    // A status request passes no mobilePosId, and the caller decides whether its failures are
    // shown.
    co_return co_await e_payment::send(e_payment::Request::Status, std::move(promotion),
                                       std::move(pos), std::move(order), method, std::nullopt,
                                       false, showsFailures);
}

QCoro::Task<QList<MenuStatusInfo>>
OrderRepository::loadMenuStatusInfo(QList<StatusCooking> statuses, QStringList tableCodes)
{
    QStringList names;
    for (const StatusCooking status : statuses)
        names << toWire(status);
    // Each list travels as one comma-separated value: tables T1 and T2 give "T1,T2", and an empty
    // list gives an empty text.
    const QueryParameters query{
        {QStringLiteral("status_list"), names.join(QLatin1Char(','))},
        {QStringLiteral("table_code_list"), tableCodes.join(QLatin1Char(','))}};
    ApiClient client = co_await createClient();
    const ApiResponse reply =
        co_await client.get(QStringLiteral("/pos/order/status-menu-list/"), query);
    if (!reply.data.is_object())
        json::wrongKind("", "object", reply.data);
    // A missing key and a value that is not a list are each reported here, before optList runs, so
    // neither is left for it to interpret.
    const Json *list = json::find(reply.data, "status_menu_list");
    if (!list)
        json::missing("status_menu_list");
    if (!list->is_array())
        json::wrongKind("status_menu_list", "list", *list);
    co_return json::optList<MenuStatusInfo>(reply.data, "status_menu_list",
                                            MenuStatusInfo::fromJson);
}

QCoro::Task<std::optional<MenuStatusInfo>>
OrderRepository::updateMenuStatusInfo(MenuStatusInfo menuStatus, ActionStatusCooking action)
{
    Json body = Json::object();
    body["action"] = json::enumName(action);
    body["status_menu"] = menuStatus.toJson();
    ApiClient client = co_await createClient();
    const ApiResponse reply =
        co_await client.post(QStringLiteral("/pos/order/update-status-menu/"), body);
    // A null reply is a valid answer with no updated entry, so it is tested before the object
    // check, which would reject it.
    if (reply.data.is_null())
        co_return std::nullopt;
    if (!reply.data.is_object())
        json::wrongKind("", "object", reply.data);
    co_return MenuStatusInfo::fromJson(reply.data);
}

QCoro::Task<bool> OrderRepository::resend(OrderItem line, QString openDate, qint64 orderSequence)
{
    Json body = Json::object();
    body["order_item"] = line.toJson();
    body["open_date"] = json::str(openDate);
    body["order_sequence"] = orderSequence;
    // Creating the client is inside the try block too, so an ApiException from it also gives
    // false. False therefore means either a failed request or a success status other than 200;
    // other exceptions still reach the caller.
    try {
        ApiClient client = co_await createClient();
        const ApiResponse reply =
            co_await client.post(QStringLiteral("/pos/resend-order-item/"), body);
        co_return reply.statusCode == 200;
    } catch (const ApiException &e) {
        qCInfo(lcRepositories).noquote() << "Line not sent again:" << e.message();
        co_return false;
    }
}

} // namespace brevane
