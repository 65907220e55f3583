#include "tests/support/store_server/order_state.h"
#include "tests/support/store_server/routes.h"
#include "tests/support/store_server/routes_pos_shift.h"
#include "tests/support/store_server/store_server.h"

namespace brevane::test::receipt_routes {

using namespace order_state;
using shift::number;
using shift::text;

namespace {

// The day's receipts live in "receipts": each one as the terminal reads it, with the server's own
// keys "posno", "open_date" and "table_code" (the table a recalled order goes back to). A
// deletion or a recall marks a receipt deleted; a tip stores the tips and cash fields sent with
// it, and the tips as sent under "tips".

Json &receiptList(Json &documents)
{
    Json &list = documents["receipts"];
    if (!list.is_array())
        list = Json::array();
    return list;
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

// The receipt of the store, business date and check number (and POS, when one is given).
Json &namedReceipt(Json &documents, const Json &body, const std::string &posCode = {})
{
    const std::string store = text(body.value("store_code", Json()));
    const std::string openDate = text(body.value("open_date", Json()));
    const std::string checkNumber = text(body.value("check_number", Json()));
    for (Json &receipt : receiptList(documents)) {
        if (text(receipt.value("store_code", Json())) == store &&
            text(receipt.value("open_date", Json())) == openDate &&
            text(receipt.value("check_number", Json())) == checkNumber &&
            (posCode.empty() || text(receipt.value("posno", Json())) == posCode))
            return receipt;
    }
    throw StoreError(404, "receiptNotFound", Json::array({checkNumber}));
}

Json &liveReceipt(Json &documents, const Json &body, const std::string &posCode = {})
{
    Json &receipt = namedReceipt(documents, body, posCode);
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
            if (receipt.value("is_deleted", false) != true)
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

// POST /pos/recall-receipt/: the receipt is voided and its order is open again on its table;
// the answer is the order's header.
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
        Json &receipt = liveReceipt(documents, body, text(body.value("pos_code", Json())));
        const bool isCheckBill = text(receipt.value("status", Json("Normal"))) == "CheckBill";
        if (isCheckBill != (status == "1"))
            throw StoreError(400, "receiptStatusMismatch", Json::array({status}));
        const std::string openDate = text(body.value("open_date", Json()));
        Json *order = findOrder(documents, openDate, body.value("odseq", Json()));
        if (!order)
            throw StoreError(404, "orderNotFound",
                             Json::array({openDate, text(body.value("odseq", Json()))}));
        receipt["is_deleted"] = true;
        receipt["reason_code"] = reason;
        receipt["recalled"] = true;
        (*order)["order_status"] = "Order";
        (*order)["is_paid"] = false;
        (*order)["is_check"] = false;
        (*order)["is_deleted"] = false;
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
        receipt["is_deleted"] = true;
        receipt["reason_code"] = reason;
        return StoreReply::ok(Json{{"data", "OK"}});
    });
}

} // namespace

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
