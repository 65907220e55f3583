#include "tests/support/store_server/routes_receipts.h"
#include "tests/support/store_server/order_state.h"
#include "tests/support/store_server/routes.h"
#include "tests/support/store_server/routes_payment.h"
#include "tests/support/store_server/routes_pos_shift.h"
#include "tests/support/store_server/store_server.h"

#include <QString>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace brevane::test::receipt_routes {

using namespace order_state;
using shift::nowText;
using shift::number;
using shift::text;

namespace {

// The day's receipts live in "receipts": each one as the terminal reads it, with the server's own
// keys "posno", "open_date" and "table_code" (the table a recalled order goes back to). Every bill
// paid through the payment routes adds its receipt. A deletion or a recall marks a receipt
// deleted with who did it, when and why ("deleted_by", "deleted_at", "delete_reason", read by the
// shift reports); a tip stores the tips and cash fields sent with it, and the tips as sent under
// "tips".

Json &receiptList(Json &documents)
{
    Json &list = documents["receipts"];
    if (!list.is_array())
        list = Json::array();
    return list;
}

// A rate as the receipt's tax rows name it: 8 gives "8%", 10.5 gives "10.5%".
std::string taxRateName(double rate)
{
    return QString::number(rate, 'g', 12).toStdString() + "%";
}

std::int64_t wholeNumber(const Json &value, std::int64_t fallback = 0)
{
    return value.is_number_integer() ? value.get<std::int64_t>() : fallback;
}

// A payment or reduction row of a receipt, from a promotion of the bill.
Json receiptDiscount(const Json &promotion)
{
    return Json{{"payment_type", text(promotion.value("payment_type", Json()))},
                {"payment_code", text(promotion.value("payment_code", Json()))},
                {"payment_name", text(promotion.value("payment_name", Json()))},
                {"value_type", text(promotion.value("value_type", Json()))},
                {"quantity", wholeNumber(promotion.value("quantity", Json()), 1)},
                {"payment_value", number(promotion.value("payment_value", Json()))},
                {"monetary_value", number(promotion.value("monetary_value", Json()))}};
}

Json receiptDiscounts(const Json &promotions)
{
    Json rows = Json::array();
    if (promotions.is_array()) {
        for (const Json &promotion : promotions)
            rows.push_back(receiptDiscount(promotion));
    }
    return rows;
}

// A line of a receipt from a line of the bill; a main line also carries its item discounts.
Json receiptLine(const Json &item, bool main)
{
    Json toppings = Json::array();
    for (const Json &topping : item.value("toppings", Json::array()))
        toppings.push_back(receiptLine(topping, false));
    Json line = {{"menu_code", text(item.value("menu_code", Json()))},
                 {"menu_name", text(item.value("menu_name", Json()))},
                 {"quantity", wholeNumber(item.value("quantity", Json()))},
                 {"price", number(item.value("price", Json()))},
                 {"total_price", number(item.value("total_price", Json()))},
                 {"translate", text(item.value("translate", Json()))},
                 {"tax_code", text(item.value("tax_code", Json()))},
                 {"tax_value", number(item.value("tax_value", Json()))},
                 {"service_flag", item.value("service_flag", Json(false)) == Json(true)},
                 {"toppings", toppings}};
    if (main) {
        const Json promotions = receiptDiscounts(item.value("promotions", Json::array()));
        line["has_promotion"] = !promotions.empty();
        line["is_half"] = item.value("is_half", Json(false)) == Json(true);
        line["promotions"] = promotions;
    } else {
        line["has_level_2"] = item.value("has_level_2", Json(false)) == Json(true);
        line["is_optional_topping"] = false;
    }
    return line;
}

// The sales and the tax of each rate over a line and its toppings: what is left of the line after
// its item discounts and its share of the bill discount, and the tax added on top of it or
// included in it.
struct RateTotals
{
    std::vector<std::string> order;
    std::map<std::string, std::pair<double, double>> byRate; // name: sales, tax
};

void addLineTaxes(const Json &item, RateTotals &totals)
{
    double reductions = number(item.value("total_discount", Json()));
    for (const Json &promotion : item.value("promotions", Json::array()))
        reductions += number(promotion.value("monetary_value", Json()));
    const std::string name = taxRateName(number(item.value("tax_value", Json())));
    if (!totals.byRate.count(name))
        totals.order.push_back(name);
    auto &[sales, tax] = totals.byRate[name];
    sales += number(item.value("total_price", Json())) - reductions;
    tax +=
        number(item.value("total_tax", Json())) + number(item.value("total_tax_exclude", Json()));
    for (const Json &topping : item.value("toppings", Json::array()))
        addLineTaxes(topping, totals);
}

std::string staffFullName(const Json &documents, const std::string &staffCode)
{
    for (const Json &staff : documents.value("staff", Json::array())) {
        if (text(staff.value("code", Json())) == staffCode &&
            !text(staff.value("name", Json())).empty())
            return text(staff["name"]);
    }
    return staffDisplayName(documents, staffCode);
}

// A receipt voided by the signed-in staff member for one of the store's reasons.
void markDeleted(const Json &documents, Json &receipt, const std::string &reason,
                 const std::string &staffCode)
{
    std::string detail = reason;
    for (const Json &entry :
         documents.value("store", Json::object()).value("delete_reasons", Json::array())) {
        if (text(entry.value("reason_code", Json())) == reason)
            detail = text(entry.value("reason_detail", Json(reason)));
    }
    receipt["is_deleted"] = true;
    receipt["reason_code"] = reason;
    receipt["delete_reason"] = detail;
    receipt["deleted_at"] = nowText();
    receipt["deleted_by"] = staffDisplayName(documents, staffCode);
}

bool knownReason(const Json &documents, const std::string &reason)
{
    for (const Json &entry :
         documents.value("store", Json::object()).value("delete_reasons", Json::array())) {
        if (text(entry.value("reason_code", Json())) == reason)
            return true;
    }
    return false;
}

// The receipt of the store, business date and check number, under the POS the body names
// ("pos_code"). A body that names none finds the number under any POS; where each POS counts its
// own numbers and two of them gave it, it is refused ("checkNumberAmbiguous").
Json &namedReceipt(Json &documents, const Json &body)
{
    const std::string store = text(body.value("store_code", Json()));
    const std::string openDate = text(body.value("open_date", Json()));
    const std::string checkNumber = text(body.value("check_number", Json()));
    const std::string posCode = text(body.value("pos_code", Json()));
    Json *found = nullptr;
    for (Json &receipt : receiptList(documents)) {
        if (text(receipt.value("store_code", Json())) != store ||
            text(receipt.value("open_date", Json())) != openDate ||
            text(receipt.value("check_number", Json())) != checkNumber ||
            (!posCode.empty() && text(receipt.value("posno", Json())) != posCode))
            continue;
        if (!posCode.empty() || !payment_routes::checkNumbersPerPos(documents))
            return receipt;
        if (found)
            throw StoreError(400, "checkNumberAmbiguous", Json::array({checkNumber}));
        found = &receipt;
    }
    if (found)
        return *found;
    throw StoreError(404, "receiptNotFound", Json::array({checkNumber}));
}

Json &liveReceipt(Json &documents, const Json &body)
{
    Json &receipt = namedReceipt(documents, body);
    if (receipt.value("is_deleted", false) == true)
        throw StoreError(400, "receiptDeleted", Json::array({text(receipt["check_number"])}));
    return receipt;
}

// GET /pos/receipts/: the receipts of a POS and business date, or the one with check_number,
// with the net sales of those not deleted.
StoreReply receipts(const StoreRequest &request, StoreServer &server)
{
    const std::string posCode = request.requiredQuery("pos_code");
    const std::string store = request.requiredQuery("store_code");
    const std::string openDate = request.requiredQuery("open_date");
    const std::optional<std::string> checkNumber = request.query("check_number");
    return server.data().updateAll([&](Json &documents) {
        Json items = Json::array();
        double netSales = 0;
        for (const Json &receipt : receiptList(documents)) {
            if (text(receipt.value("posno", Json())) != posCode ||
                text(receipt.value("store_code", Json())) != store ||
                text(receipt.value("open_date", Json())) != openDate)
                continue;
            if (checkNumber && text(receipt.value("check_number", Json())) != *checkNumber)
                continue;
            // A check waiting for its payment is no sale yet.
            if (receipt.value("is_deleted", false) != true &&
                text(receipt.value("status", Json("Normal"))) != "CheckBill")
                netSales += number(receipt.value("net_sales", Json(0)));
            items.push_back(receipt);
        }
        return StoreReply::ok(Json{{"net_sales", netSales}, {"items", items}});
    });
}

// POST /pos/receipt-input-tip/: the receipt takes the tips and the cash fields sent.
StoreReply inputTip(const StoreRequest &request, StoreServer &server)
{
    const Json body = request.jsonObject();
    const Json tips = body.value("tips", Json());
    if (!tips.is_array())
        throw StoreError(400, "malformedRequest");
    return server.data().updateAll([&](Json &documents) {
        Json &receipt = liveReceipt(documents, body);
        double credit = 0;
        double cash = 0;
        for (const Json &tip : tips) {
            const std::string type = text(tip.value("tip_type", Json()));
            if (type == "credit")
                credit = number(tip.value("amount", Json(0)));
            else if (type == "cash")
                cash = number(tip.value("amount", Json(0)));
            else
                throw StoreError(400, "unknownTipType", Json::array({type}));
        }
        // The cash taken follows the cash tip: the cash part of the bill stays what it was.
        const double cashPart =
            number(receipt.value("cash", Json(0))) - number(receipt.value("cashtip", Json(0)));
        receipt["credittip"] = credit;
        receipt["cashtip"] = cash;
        receipt["tip"] = credit + cash;
        receipt["cash"] = cashPart + cash;
        receipt["cash_received"] = body.value("cash_received", Json(0));
        receipt["cash_change"] = body.value("cash_change", Json(0));
        receipt["tips"] = tips;
        return StoreReply::ok(Json{{"data", "OK"}});
    });
}

// A store server that reopens an order may keep the voided receipt's payments on it or take them
// off: the document "recall_payments" chooses ("kept", the default, "cleared" or "cleared-all").
// Cleared, the order loses the payments of that receipt (cash, cards, e-money, vouchers, amounts
// left unpaid, tips) and keeps its reductions and the payments of its other live receipts (an
// order paid in a split has one receipt per bill): each payment row of the receipt takes one row
// of its kind, name and amount off the order, and each amount loses the receipt's. An order
// without another live receipt loses every payment. Cleared-all, the order loses every payment,
// its other live receipts' too, and keeps its reductions.
bool isPaymentRow(const Json &row)
{
    static const std::set<std::string> paymentTypes = {"Cash", "Credit", "EMoney", "Voucher",
                                                       "Unpaid"};
    return paymentTypes.count(text(row.value("payment_type", Json()))) > 0;
}

void clearPayments(Json &documents, Json &order, const Json &voided, bool everyPayment)
{
    static const char *const amounts[] = {"cash_received", "cash_change", "cash",
                                          "cashtip",       "credittip",   "credit",
                                          "emoney",        "coupon",      "account_receivable"};
    bool split = false;
    for (const Json &receipt : receiptList(documents)) {
        split = split || (!everyPayment && &receipt != &voided &&
                          receipt.value("is_deleted", false) != true &&
                          text(receipt.value("status", Json("Normal"))) == "Normal" &&
                          payment_routes::sameOrderReceipt(receipt, order));
    }
    Json voidedRows = Json::array();
    std::map<std::string, double> taken;
    for (const char *key :
         {"cash_received", "cash_change", "cash", "cashtip", "credittip", "credit", "coupon"})
        taken[key] = number(voided.value(key, Json(0)));
    for (const Json &row : voided.value("promotions", Json::array())) {
        if (!isPaymentRow(row))
            continue;
        voidedRows.push_back(row);
        if (text(row.value("payment_type", Json())) == "EMoney")
            taken["emoney"] += number(row.value("monetary_value", Json(0)));
        if (text(row.value("payment_type", Json())) == "Unpaid")
            taken["account_receivable"] += number(row.value("monetary_value", Json(0)));
    }
    Json kept = Json::array();
    for (const Json &promotion : order.value("promotions", Json::array())) {
        if (!isPaymentRow(promotion)) {
            kept.push_back(promotion);
            continue;
        }
        if (!split)
            continue;
        const auto same = std::find_if(voidedRows.begin(), voidedRows.end(), [&](const Json &row) {
            return text(row.value("payment_type", Json())) ==
                       text(promotion.value("payment_type", Json())) &&
                   text(row.value("payment_name", Json())) ==
                       text(promotion.value("payment_name", Json())) &&
                   number(row.value("monetary_value", Json(0))) ==
                       number(promotion.value("monetary_value", Json(0)));
        });
        if (same != voidedRows.end())
            voidedRows.erase(same);
        else
            kept.push_back(promotion);
    }
    order["promotions"] = kept;
    for (const char *key : amounts) {
        if (order.contains(key))
            order[key] = split ? std::max(0.0, number(order[key]) - taken[key]) : 0.0;
    }
}

// POST /pos/recall-receipt/: the receipt is voided and its order (with the orders joined to it) is
// open again on its table; the answer is the order's header.
StoreReply recallReceipt(const StoreRequest &request, StoreServer &server)
{
    const Json body = request.jsonObject();
    const std::string reason = text(body.value("reason_code", Json()));
    const std::string status = text(body.value("status", Json()));
    if (status != "0" && status != "1")
        throw StoreError(400, "invalidParameter", Json::array({"status"}));
    return server.data().updateAll([&](Json &documents) {
        if (!knownReason(documents, reason))
            throw StoreError(400, "reasonNotFound", Json::array({reason}));
        Json &receipt = liveReceipt(documents, body);
        const bool isCheckBill = text(receipt.value("status", Json("Normal"))) == "CheckBill";
        if (isCheckBill != (status == "1"))
            throw StoreError(400, "receiptStatusMismatch", Json::array({status}));
        const std::string openDate = text(body.value("open_date", Json()));
        Json *order = findOrder(documents, openDate, body.value("odseq", Json()));
        if (!order)
            throw StoreError(404, "orderNotFound",
                             Json::array({openDate, text(body.value("odseq", Json()))}));
        markDeleted(documents, receipt, reason, request.staffCode);
        receipt["recalled"] = true;
        (*order)["order_status"] = "Order";
        (*order)["is_paid"] = false;
        (*order)["is_check"] = false;
        (*order)["is_deleted"] = false;
        const std::string recallPayments = text(documents.value("recall_payments", Json("kept")));
        if (recallPayments == "cleared" || recallPayments == "cleared-all")
            clearPayments(documents, *order, receipt, recallPayments == "cleared-all");
        // The bill paid the lines of the orders joined to the order too: they are open again
        // with it, still joined to it.
        for (Json *joined : ordersJoinedTo(documents, *order)) {
            (*joined)["order_status"] = "merge";
            (*joined)["is_paid"] = false;
            (*joined)["is_check"] = false;
        }
        if (tablesOfOrder(documents, *order).empty()) {
            const std::string tableCode = text(receipt.value("table_code", Json())).empty()
                                              ? text(order->value("table_code", Json()))
                                              : text(receipt.value("table_code", Json()));
            Json *table = findTable(documents, tableCode);
            if (!table)
                throw StoreError(404, "tableNotFound", Json::array({tableCode}));
            linkTable(*table, *order, "Order");
            (*order)["table_code"] = tableCode;
            (*order)["table_name"] = table->value("table_name", Json(""));
        } else {
            for (Json *table : tablesOfOrder(documents, *order))
                (*table)["table_status"] = "Order";
        }
        Json header = *order;
        header.erase("items");
        header["count_items"] = order->value("items", Json::array()).size();
        return StoreReply::ok(header);
    });
}

// POST /pos/delete-receipt/: the receipt is voided for one of the store's reasons.
StoreReply deleteReceipt(const StoreRequest &request, StoreServer &server)
{
    const Json body = request.jsonObject();
    const std::string reason = text(body.value("reason_code", Json()));
    return server.data().updateAll([&](Json &documents) {
        if (!knownReason(documents, reason))
            throw StoreError(400, "reasonNotFound", Json::array({reason}));
        Json &receipt = liveReceipt(documents, body);
        markDeleted(documents, receipt, reason, request.staffCode);
        return StoreReply::ok(Json{{"data", "OK"}});
    });
}

} // namespace

std::vector<std::size_t> checkReceiptsOf(Json &documents, const Json &order)
{
    std::vector<std::size_t> checks;
    const std::string store = text(order.value("store_code", Json()));
    const std::string openDate = text(order.value("open_date", Json()));
    const std::string sequence = text(order.value("order_sequence", Json()));
    const Json &list = receiptList(documents);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Json &receipt = list[i];
        if (text(receipt.value("status", Json("Normal"))) == "CheckBill" &&
            receipt.value("is_deleted", false) != true &&
            text(receipt.value("store_code", Json())) == store &&
            text(receipt.value("open_date", Json())) == openDate &&
            text(receipt.value("order_sequence", Json())) == sequence)
            checks.push_back(i);
    }
    return checks;
}

void dropChecksOf(Json &documents, const Json &order)
{
    const std::vector<std::size_t> checks = checkReceiptsOf(documents, order);
    Json &list = receiptList(documents);
    for (auto it = checks.rbegin(); it != checks.rend(); ++it)
        list.erase(list.begin() + std::ptrdiff_t(*it));
}

const Json &settleCheck(Json &documents, std::size_t check, const PaidBill &paid)
{
    Json &list = receiptList(documents);
    const Json receiptNumber = list[check].value("receipt_number", Json());
    Json settled = addReceipt(documents, paid);
    list.erase(list.end() - 1);
    settled["receipt_number"] = receiptNumber;
    // The check's number is its POS's own where each POS counts its own: it stays filed there.
    if (payment_routes::checkNumbersPerPos(documents))
        settled["posno"] = list[check].value("posno", Json(""));
    list[check] = std::move(settled);
    return list[check];
}

std::string filingPos(const Json &documents, const Json &order, const Json &bill)
{
    // A store server files the receipt under the order's POS, or ("receipt_filing":
    // "paying_pos") under the POS of the terminal that sent the bill.
    if (documents.value("receipt_filing", Json()) == "paying_pos" &&
        !text(bill.value("pos_code", Json())).empty())
        return text(bill["pos_code"]);
    return text(order.value("pos_code", Json()));
}

// The amounts are the bill's as the terminal computed them; the keys, table and times are the
// order's on the server.
const Json &addReceipt(Json &documents, const PaidBill &paid)
{
    const Json &order = paid.order;
    const Json &bill = paid.bill;
    const std::string store = text(order.value("store_code", Json()));
    const std::string pos = filingPos(documents, order, bill);
    const std::string openDate = text(order.value("open_date", Json()));
    Json &list = receiptList(documents);

    Json items = Json::array();
    RateTotals rates;
    for (const Json &item : bill.value("items", Json::array())) {
        items.push_back(receiptLine(item, true));
        addLineTaxes(item, rates);
    }
    Json taxList = Json::array();
    for (const std::string &name : rates.order) {
        const auto &[sales, tax] = rates.byRate[name];
        taxList.push_back(Json{{"tax_name", name}, {"tax_value", tax}, {"total_price", sales}});
    }
    const double total =
        number(bill.value("bill_total_price_exclude_promotions_and_include_tax", Json()));
    const double serviceCharge = number(bill.value("total_service_charge", Json()));
    const double cashTip = number(bill.value("cashtip", Json()));
    const double creditTip = number(bill.value("credittip", Json()));
    Json receipt = {
        {"store_code", store},
        {"posno", pos},
        {"open_date", openDate},
        {"check_number", paid.checkNumber},
        // The number staff know the receipt by is the one the receipt list shows and every
        // printout carries: its check number.
        {"receipt_number", paid.checkNumber},
        {"status", paid.isCheckBill ? "CheckBill" : "Normal"},
        {"is_deleted", false},
        {"table_code", order.value("table_code", Json())},
        {"table_name", text(order.value("table_name", Json()))},
        {"guest", wholeNumber(bill.value("guest", Json()), 1)},
        {"order_sequence", wholeNumber(order.value("order_sequence", Json()))},
        {"open_at", text(order.value("open_at", Json()))},
        // The staff member's full name, as the receipt printed at the payment carries it.
        {"staff_name", staffFullName(documents, paid.staffCode)},
        {"time_payment", paid.paidAt},
        {"customer", bill.value("customer", Json())},
        {"subtotal", number(bill.value("bill_total_price", Json()))},
        {"bill_discount", number(bill.value("bill_discount", Json()))},
        {"tax_on_not_taxed_items", number(bill.value("tax_on_not_taxed_items", Json()))},
        {"bill_total_price_exclude_promotions_and_include_tax", total},
        {"total_amount", total},
        // The net sale: the total without the tax added on top of prices, as the settle screen
        // reckons it from the day's totals.
        {"net_sales", total - number(bill.value("tax_on_not_taxed_items", Json()))},
        {"service_charge", serviceCharge},
        {"tax_list", taxList},
        {"tax", nullptr},
        {"coupon", number(bill.value("coupon", Json()))},
        {"credit", number(bill.value("credit", Json()))},
        // The receipt has no e-money amount of its own: what the wallets paid is among its other
        // means of payment, so that its payments add up to its total.
        {"other", number(bill.value("other", Json())) + number(bill.value("emoney", Json()))},
        {"cash", number(bill.value("cash", Json()))},
        {"cashtip", cashTip},
        {"credittip", creditTip},
        {"tip", cashTip + creditTip},
        {"cash_received", number(bill.value("cash_received", Json()))},
        {"cash_change", number(bill.value("cash_change", Json()))},
        {"qr_string", payment_routes::receiptQrText(order, paid.checkNumber)},
        {"items", items},
        {"promotions", receiptDiscounts(bill.value("promotions", Json::array()))},
    };
    list.push_back(std::move(receipt));
    return list.back();
}

} // namespace brevane::test::receipt_routes

namespace brevane::test {

void installReceiptRoutes(StoreServer &server)
{
    server.route("GET", "/pos/receipts/", Access::Staff, receipt_routes::receipts);
    server.route("POST", "/pos/receipt-input-tip/", Access::Staff, receipt_routes::inputTip);
    server.route("POST", "/pos/recall-receipt/", Access::Staff, receipt_routes::recallReceipt);
    server.route("POST", "/pos/delete-receipt/", Access::Staff, receipt_routes::deleteReceipt);
}

} // namespace brevane::test
