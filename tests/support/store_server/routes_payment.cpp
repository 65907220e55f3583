#include "tests/support/store_server/routes_payment.h"
#include "tests/support/store_server/order_state.h"
#include "tests/support/store_server/routes.h"
#include "tests/support/store_server/routes_pos_shift.h"
#include "tests/support/store_server/routes_receipts.h"
#include "tests/support/store_server/store_server.h"

#include <QBuffer>
#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace brevane::test::payment_routes {

using namespace order_state;
using shift::text;

// Check bill, payment of one order or of a split bill, e-payment, recommendations and the
// currencies. A paid order stays paid: paying or checking it again is refused. E-payments are
// kept in "epayments": {"status_script": [...], "status_scripts": {payment type: [...]},
// "data_return_type": n, "qr_code_url": text, "expire_in": seconds (300 when absent),
// "sessions": {key: {"polls", "amount", "type"}}}; each
// status request of a session answers the next entry of its payment type's script, else of the
// shared script (the last one from then on), a null entry as an empty reply. Recommendations come
// from "recommendations":
// {"categories": [...], "products": {customer id: [...]}}.

bool orderIsSettled(const Json &order)
{
    const std::string status = text(order.value("order_status", Json()));
    return order.value("is_paid", false) == true || order.value("is_deleted", false) == true ||
           status == "Paid" || status == "Deleted";
}

Json &settleableOrder(Json &documents, const Json &keys)
{
    if (!keys.is_object())
        throw StoreError(400, "malformedRequest");
    const std::string openDate = text(keys.value("open_date", Json()));
    const Json sequence = keys.value("order_sequence", Json());
    Json *order = findOrder(documents, openDate, sequence);
    if (!order)
        throw StoreError(404, "orderNotFound", Json::array({openDate, text(sequence)}));
    if (orderIsSettled(*order))
        throw StoreError(400, "orderClosed", Json::array({text((*order)["order_sequence"])}));
    return *order;
}

// The amounts and promotions the terminal computed, the item discounts on the lines they apply
// to; the server keeps its own keys and lines.
void takeAmounts(Json &order, const Json &bill)
{
    static const std::set<std::string> serverOwn = {
        "id",           "store_code",     "primary_pos_code", "pos_code",
        "open_date",    "order_sequence", "table_code",       "items",
        "order_status", "is_paid",        "is_deleted",       "check_number",
        "dpseq",        "is_joined_table"};
    for (const auto &[key, value] : bill.items()) {
        if (!serverOwn.count(key))
            order[key] = value;
    }
    takeLinePromotions(order, bill);
}

int decimalPlacesOf(const StoreRequest &request)
{
    bool numeric = false;
    const int places =
        QString::fromStdString(request.requiredQuery("num_decimal_places")).toInt(&numeric);
    if (!numeric || places < 0 || places > 6)
        throw StoreError(400, "invalidParameter", Json::array({"num_decimal_places"}));
    return places;
}

namespace {

double amountOf(const Json &bill, const char *key)
{
    const auto found = bill.find(key);
    return found != bill.end() && found->is_number() ? found->get<double>() : 0.0;
}

// Half the smallest amount of the currency: two amounts closer than this are the same.
double halfUnit(int places)
{
    return 0.5 / std::pow(10.0, places);
}

} // namespace

bool sameOrderReceipt(const Json &receipt, const Json &order)
{
    return text(receipt.value("store_code", Json())) == text(order.value("store_code", Json())) &&
           text(receipt.value("open_date", Json())) == text(order.value("open_date", Json())) &&
           text(receipt.value("order_sequence", Json())) ==
               text(order.value("order_sequence", Json()));
}

double billedLinesTotal(const Json &bill)
{
    return amountOf(bill, "bill_total_price");
}

// What the order's paid receipts that stand sold of its lines. An order paid in a split has one
// receipt per bill; with one of them recalled the others stand, and a payment of the order bills
// the lines still due: each unit is sold once.
double standingLinesTotal(const Json &documents, const Json &order)
{
    double total = 0;
    for (const Json &receipt : documents.value("receipts", Json::array())) {
        if (receipt.value("is_deleted", false) != true &&
            text(receipt.value("status", Json("Normal"))) == "Normal" &&
            sameOrderReceipt(receipt, order))
            total += amountOf(receipt, "subtotal");
    }
    return total;
}

void requireCurrentBill(Json &documents, const Json &order, double billedTotal, int places)
{
    if (std::abs(order_state::linesTotalAsRead(documents, order, places) - billedTotal) >=
        halfUnit(places))
        throw StoreError(400, "orderChanged",
                         Json::array({text(order.value("order_sequence", Json()))}));
}

void requirePaidInFull(const Json &order, const Json &bill, int places)
{
    // The bill's total with tax and charges, never below its lines after their discounts (a bill
    // that leaves its total out charges those), and the tips.
    const double unit = 2 * halfUnit(places);
    const double discounted =
        billedLinesTotal(bill) - amountOf(bill, "item_discount") - amountOf(bill, "bill_discount");
    const double total = std::max(
        amountOf(bill, "bill_total_price_exclude_promotions_and_include_tax"), discounted - unit);
    const double charged = total + amountOf(bill, "cashtip") + amountOf(bill, "credittip");
    double paid = 0;
    for (const char *key : {"cash_received", "coupon", "credit", "emoney", "account_receivable"})
        paid += amountOf(bill, key);
    if (paid + halfUnit(places) < charged)
        throw StoreError(400, "paymentNotCovered",
                         Json::array({text(order.value("order_sequence", Json()))}));
}

bool checkNumbersPerPos(const Json &documents)
{
    return documents.value("check_numbering", Json()) == "per_pos";
}

std::int64_t nextCheckNumber(Json &documents, const std::string &posCode)
{
    // Counted per POS, an order's last number says nothing of the POS that gave it.
    const bool perPos = checkNumbersPerPos(documents);
    std::int64_t last = 0;
    if (!perPos) {
        for (const Json &order : orderList(documents)) {
            const Json number = order.value("check_number", Json());
            if (number.is_number_integer())
                last = std::max(last, number.get<std::int64_t>());
        }
    }
    for (const Json &pos : documents.value("pos", Json::array())) {
        const Json number = pos.value("last_check_no", Json());
        if (number.is_number_integer() && (!perPos || text(pos.value("pos_no", Json())) == posCode))
            last = std::max(last, number.get<std::int64_t>());
    }
    // A check number names one receipt (of its POS): those already kept are taken too.
    for (const Json &receipt : documents.value("receipts", Json::array())) {
        const Json number = receipt.value("check_number", Json());
        if (number.is_number_integer() &&
            (!perPos || text(receipt.value("posno", Json())) == posCode))
            last = std::max(last, number.get<std::int64_t>());
    }
    return last + 1;
}

std::string receiptQrText(const Json &order, std::int64_t checkNumber)
{
    return "https://receipt.example/" + text(order.value("store_code", Json())) + "/" +
           text(order.value("open_date", Json())) + "/" + std::to_string(checkNumber);
}

void addSplitAmounts(Json &order, const Json &bill)
{
    for (const auto &[key, value] : bill.items()) {
        if (!order.contains(key))
            continue;
        Json &mine = order[key];
        if (key == "promotions" && mine.is_array() && value.is_array()) {
            for (const Json &promotion : value)
                mine.push_back(promotion);
        } else if (key == "guest" && mine.is_number_integer() && value.is_number_integer()) {
            mine = mine.get<std::int64_t>() + value.get<std::int64_t>();
        } else if (mine.is_number_float() && value.is_number()) {
            mine = mine.get<double>() + value.get<double>();
        }
    }
}

namespace {

// Pays every bill; all are checked before anything changes. The orders joined into a paid order
// are paid with it; the tables stay with the order until they are cleaned. Every bill (each part
// of a split bill too) gets a check number of its own and its receipt.
// A bill check (`isCheckBill`) takes no payment: the order keeps its amounts, stays unpaid in
// status "CheckBill" with the first check's number as "dpseq", and each bill's receipt waits in
// status "CheckBill" until /pos/submit-checkbill/ settles it; its tables show "CheckBill".
//
// A bill must be of the order as the server holds it: a bill computed from an earlier read is
// refused ("orderChanged"), as is a payment whose payments do not cover its bill
// ("paymentNotCovered"). The bills of a split bill come to the order's lines together, less the
// lines its receipts that stand have sold: beside them (an order paid in a split, one receipt
// recalled) a bill is a further one of the split, added to the order's amounts.
StoreReply payBills(StoreServer &server, const Json &bills, bool isCheckBill,
                    const std::string &staffCode, int places)
{
    return server.data().updateAll([&](Json &documents) {
        std::vector<Json *> orders;
        std::map<Json *, double> billed;
        for (const Json &bill : bills) {
            Json &order = settleableOrder(documents, bill);
            orders.push_back(&order);
            billed[&order] += billedLinesTotal(bill);
            if (!isCheckBill)
                requirePaidInFull(order, bill, places);
        }
        for (const auto &[order, total] : billed)
            requireCurrentBill(documents, *order, total + standingLinesTotal(documents, *order),
                               places);
        const std::string paidAt = shift::now().toString(QStringLiteral("HHmm")).toStdString();
        const std::string paidAtTime = shift::nowText();
        Json rows = Json::array();
        std::set<Json *> paid;
        for (size_t i = 0; i < orders.size(); ++i) {
            Json &order = *orders[i];
            const std::int64_t checkNumber =
                nextCheckNumber(documents, receipt_routes::filingPos(documents, order, bills[i]));
            if (paid.count(&order)) {
                addSplitAmounts(order, bills[i]);
            } else {
                receipt_routes::dropChecksOf(documents, order);
                // Beside receipts that stand, the bill is a further one of the order's split.
                if (standingLinesTotal(documents, order) > 0)
                    addSplitAmounts(order, bills[i]);
                else
                    takeAmounts(order, bills[i]);
                std::vector<Json *> settled = ordersJoinedTo(documents, order);
                settled.push_back(&order);
                for (Json *each : settled) {
                    (*each)["order_status"] = isCheckBill ? "CheckBill" : "Paid";
                    (*each)["is_paid"] = !isCheckBill;
                    (*each)["is_check"] = isCheckBill;
                    if (!isCheckBill)
                        (*each)["pay_at"] = paidAt;
                }
                if (isCheckBill)
                    order["dpseq"] = checkNumber;
                // Paid, the table waits to be cleaned; checked, it waits for the payment of its
                // check, which the floor takes on the check-bill screen.
                for (Json *table : tablesOfOrder(documents, order))
                    (*table)["table_status"] = isCheckBill ? "CheckBill" : "Check";
                paid.insert(&order);
            }
            order["check_number"] = checkNumber;
            receipt_routes::addReceipt(
                documents, {order, bills[i], checkNumber, isCheckBill, staffCode, paidAtTime});
            rows.push_back(Json{{"check_number", checkNumber},
                                {"qr_string", receiptQrText(order, checkNumber)}});
        }
        return StoreReply::ok(Json{{"data", rows}});
    });
}

bool flag(const StoreRequest &request, const char *name)
{
    const std::string value = request.requiredQuery(name);
    if (value != "true" && value != "false")
        throw StoreError(400, "invalidParameter", Json::array({name}));
    return value == "true";
}

StoreReply payOne(const StoreRequest &request, StoreServer &server)
{
    const int places = decimalPlacesOf(request);
    const bool isCheckBill = flag(request, "is_checkbill");
    return payBills(server, Json::array({request.jsonObject()}), isCheckBill, request.staffCode,
                    places);
}

StoreReply paySplit(const StoreRequest &request, StoreServer &server)
{
    const int places = decimalPlacesOf(request);
    const bool isCheckBill = flag(request, "is_checkbill");
    const Json bills = request.json();
    if (!bills.is_array() || bills.empty())
        throw StoreError(400, "malformedRequest");
    for (const Json &bill : bills) {
        if (!bill.is_object())
            throw StoreError(400, "malformedRequest");
    }
    return payBills(server, bills, isCheckBill, request.staffCode, places);
}

Json &ePayments(Json &documents)
{
    Json &document = documents["epayments"];
    if (!document.is_object())
        document = Json::object();
    if (!document.contains("sessions") || !document["sessions"].is_object())
        document["sessions"] = Json::object();
    return document;
}

std::string sessionKey(const Json &body, const std::string &paymentType)
{
    return text(body.value("open_date", Json())) + "/" +
           text(body.value("order_sequence", Json())) + "/" + paymentType;
}

// A started payment: a terminal request waits on the terminal; a QR code comes as an image URL
// unless "epayments" asks for another "data_return_type" (or another "qr_code_url").
Json ePaymentReply(const Json &document, const std::string &key, const Json &session,
                   const Json &status)
{
    const bool terminal = session.value("type", Json(1)) == Json(2);
    const Json returnType = document.value("data_return_type", Json(terminal ? 3 : 1));
    const Json url = document.value("qr_code_url", Json("https://pay.example/qr/" + key));
    return Json{{"qr_code_url", terminal ? Json("") : url},
                {"expire_at", QDateTime::currentSecsSinceEpoch() +
                                  document.value("expire_in", Json(300)).get<std::int64_t>()},
                {"status", status},
                {"data_return_type", returnType},
                {"redirect_url", ""}};
}

// POST /pos/epayment-info/: starts the payment of one e-money promotion, also of an order not
// sent yet (no sequence). The provider takes whole amounts only.
StoreReply ePaymentInfo(const StoreRequest &request, StoreServer &server)
{
    const std::string paymentType = request.requiredQuery("payment_type");
    const Json body = request.jsonObject();
    const Json amount = body.value("amount", Json());
    if (!amount.is_number_integer())
        throw StoreError(400, "invalidAmount");
    const Json type = body.value("type", Json());
    if (type != Json(1) && type != Json(2))
        throw StoreError(400, "invalidPaymentMethod");
    return server.data().updateAll([&](Json &documents) {
        const std::string key = sessionKey(body, paymentType);
        Json session = Json{{"polls", 0}, {"amount", amount}, {"type", type}};
        ePayments(documents)["sessions"][key] = session;
        return StoreReply::ok(ePaymentReply(ePayments(documents), key, session, "1"));
    });
}

// POST /pos/epayment-status/: the next status of the script for a started payment.
StoreReply ePaymentStatus(const StoreRequest &request, StoreServer &server)
{
    const std::string paymentType = request.requiredQuery("payment_type");
    const Json body = request.jsonObject();
    return server.data().updateAll([&](Json &documents) {
        Json &document = ePayments(documents);
        const std::string key = sessionKey(body, paymentType);
        if (!document["sessions"].contains(key))
            throw StoreError(404, "ePaymentNotFound", Json::array({key}));
        Json &session = document["sessions"][key];
        const std::int64_t polls = session.value("polls", 0);
        session["polls"] = polls + 1;
        // A payment's own script ("status_scripts" by payment type) before the shared one.
        const Json own = document.value("status_scripts", Json::object());
        const Json script = own.is_object() && own.contains(paymentType)
                                ? own[paymentType]
                                : document.value("status_script", Json::array());
        Json status = "1";
        if (script.is_array() && !script.empty())
            status =
                script[std::min<std::size_t>(static_cast<std::size_t>(polls), script.size() - 1)];
        if (status.is_null())
            return StoreReply::ok(Json());
        return StoreReply::ok(ePaymentReply(document, key, session, status));
    });
}

Json recommendations(StoreServer &server)
{
    const Json document = server.data().get("recommendations");
    return document.is_object() ? document : Json::object();
}

// POST /pos/customer/{key}/recommend/: what the customer bought most, for the brand asked.
StoreReply productRecommend(const StoreRequest &request, StoreServer &server)
{
    const Json body = request.jsonObject();
    if (text(body.value("brand_code", Json())).empty() ||
        text(body.value("store_code", Json())).empty())
        throw StoreError(400, "missingParameter", Json::array({"brand_code"}));
    const Json products = recommendations(server).value("products", Json::object());
    return StoreReply::ok(products.value(request.params.at("key"), Json::array()));
}

// GET /files/categorys/icon_<code>_thumbnail.png: the picture of a recommendation category, a
// plain file that needs no token. "recommendations" lists under "icons" the codes that have one,
// each with its colour; any other code has no picture (404).
StoreReply categoryIcon(const StoreRequest &request, StoreServer &server)
{
    const std::string name = request.params.at("name");
    const std::string prefix = "icon_";
    const std::string suffix = "_thumbnail.png";
    if (name.size() <= prefix.size() + suffix.size() || name.rfind(prefix, 0) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        throw StoreError(404, "Not found.");
    const std::string code =
        name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    const Json icons = recommendations(server).value("icons", Json::object());
    if (!icons.is_object() || !icons.contains(code))
        throw StoreError(404, "Not found.");
    QImage picture(64, 64, QImage::Format_ARGB32);
    picture.fill(QColor(QString::fromStdString(text(icons.at(code)))));
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawEllipse(QRectF(18, 18, 28, 28));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return StoreReply::file(bytes.toStdString(), "image/png");
}

} // namespace

} // namespace brevane::test::payment_routes

namespace brevane::test {

void installPaymentRoutes(StoreServer &server)
{
    server.route("POST", "/pos/table-payment/", Access::Staff, payment_routes::payOne);
    server.route("POST", "/pos/splitbill-payment/", Access::Staff, payment_routes::paySplit);
    server.route("POST", "/pos/epayment-info/", Access::Staff, payment_routes::ePaymentInfo);
    server.route("POST", "/pos/epayment-status/", Access::Staff, payment_routes::ePaymentStatus);
    server.route("GET", "/pos/categories-recommend/", Access::Staff,
                 [](const StoreRequest &, StoreServer &s) {
                     return StoreReply::ok(
                         payment_routes::recommendations(s).value("categories", Json::array()));
                 });
    server.route("POST", "/pos/customer/{key}/recommend/", Access::Staff,
                 payment_routes::productRecommend);
    server.route("GET", "/files/categorys/{name}", Access::Public, payment_routes::categoryIcon);
    // Reference data: the settings screen lists it before anyone signs in, when the POS record
    // came without a currency.
    server.route("GET", "/pos/currency/", Access::Public, [](const StoreRequest &, StoreServer &s) {
        const Json store = s.data().get("store");
        return StoreReply::ok(store.is_object() ? store.value("currencies", Json::array())
                                                : Json::array());
    });
}

} // namespace brevane::test
