#include "tests/support/store_server/order_state.h"
#include "tests/support/store_server/routes.h"
#include "tests/support/store_server/routes_payment.h"
#include "tests/support/store_server/routes_pos_shift.h"
#include "tests/support/store_server/routes_receipts.h"
#include "tests/support/store_server/store_server.h"

#include <QDateTime>

#include <algorithm>

namespace brevane::test {

namespace {

// The receipts of the order's last bill check: its checks still waiting and those of them paid
// already (a paid check keeps its number; the check's numbers start at the order's "dpseq").
std::vector<const Json *> billsOfTheCheck(Json &documents, const Json &order,
                                          const std::vector<std::size_t> &waiting)
{
    std::vector<const Json *> bills;
    const Json &list = documents["receipts"];
    const Json first = order.value("dpseq", Json());
    if (!first.is_number_integer() || waiting.empty()) {
        for (std::size_t i : waiting)
            bills.push_back(&list[i]);
        return bills;
    }
    // Numbers counted per POS follow one another only under the POS of the checks.
    const bool perPos = payment_routes::checkNumbersPerPos(documents);
    const Json pos = list[waiting.front()].value("posno", Json());
    for (const Json &receipt : list) {
        const Json number = receipt.value("check_number", Json());
        if (receipt.value("is_deleted", false) != true &&
            payment_routes::sameOrderReceipt(receipt, order) && number.is_number_integer() &&
            number.get<std::int64_t>() >= first.get<std::int64_t>() &&
            (!perPos || receipt.value("posno", Json()) == pos))
            bills.push_back(&receipt);
    }
    return bills;
}

// What the order's receipts that stand, those of `check` aside, sold of its lines: an order paid
// in a split has one receipt per bill, and with one of them recalled the others stand beside the
// check of what is left.
double standingBesideTheCheck(const Json &documents, const Json &order,
                              const std::vector<const Json *> &check)
{
    double total = 0;
    const auto list = documents.find("receipts");
    if (list == documents.end() || !list->is_array())
        return total;
    for (const Json &receipt : *list) {
        if (receipt.value("is_deleted", false) != true &&
            shift::text(receipt.value("status", Json("Normal"))) == "Normal" &&
            payment_routes::sameOrderReceipt(receipt, order) &&
            std::find(check.begin(), check.end(), &receipt) == check.end())
            total += shift::number(receipt.value("subtotal", Json(0)));
    }
    return total;
}

// POST /pos/submit-checkbill/: takes the payment of one bill whose check was printed. The bill
// names its check by "dpseq" (else the order's own "dpseq" does; an order checked once needs no
// name), refused with "checkBillNotFound" when it names none of them; that check's receipt becomes
// the paid receipt, with the check's number and the bill's amounts. An order checked as one bill
// takes the bill's amounts; the order is paid once none of its checks waits any more, and its
// tables wait for cleaning. An order never checked is paid as one bill with a receipt of its own. A
// paid order is refused, so no bill is taken twice. Each accepted bill is listed under
// "check_bills"
// ({"open_date", "order_sequence", "check_number"}); the reply carries the receipt's check number
// and the text of its QR code. The payments must cover the bill ("paymentNotCovered"), and the
// bill must be of the lines the order holds now ("orderChanged"): a line added at another
// terminal after the check was printed is paid with the rest, never lost inside a paid order.
// Beside receipts of the order that stand (an order paid in a split, one receipt recalled, the
// rest checked), the bill is a further one of its split, as a split payment is: its lines are the
// order's less theirs, so the order is paid once they and this payment cover it; the order keeps
// its amounts as a split check leaves them (a check of the rest added its own when it was
// checked; a bill never checked adds them now), and the receipt is this payment alone.
StoreReply submitCheckBill(const StoreRequest &request, StoreServer &server)
{
    const int places = payment_routes::decimalPlacesOf(request);
    const Json bill = request.jsonObject();
    return server.data().updateAll([&](Json &documents) {
        Json &order = payment_routes::settleableOrder(documents, bill);
        const std::vector<std::size_t> checks = receipt_routes::checkReceiptsOf(documents, order);
        payment_routes::requirePaidInFull(order, bill, places);
        double standing = 0;
        if (checks.empty()) {
            standing = standingBesideTheCheck(documents, order, {});
            payment_routes::requireCurrentBill(
                documents, order, payment_routes::billedLinesTotal(bill) + standing, places);
        } else {
            // An order checked as one bill is paid by a bill of all its lines (a line added since
            // the check is paid with the rest); one checked as several bills is paid bill by
            // bill only while those bills (the ones waiting and those paid already) still come
            // to its lines.
            const std::vector<const Json *> checked = billsOfTheCheck(documents, order, checks);
            double checkedTotal = 0;
            for (const Json *receipt : checked)
                checkedTotal += shift::number(receipt->value("subtotal", Json(0)));
            standing = standingBesideTheCheck(documents, order, checked);
            payment_routes::requireCurrentBill(
                documents, order,
                (checked.size() == 1 ? payment_routes::billedLinesTotal(bill) : checkedTotal) +
                    standing,
                places);
        }
        const Json named = bill.value("dpseq", Json()).is_number_integer()
                               ? bill["dpseq"]
                               : order.value("dpseq", Json());
        std::int64_t checkNumber = 0;
        const std::string paidAt = shift::nowText();
        if (checks.empty()) {
            if (standing > 0)
                payment_routes::addSplitAmounts(order, bill);
            else
                payment_routes::takeAmounts(order, bill);
            checkNumber = payment_routes::nextCheckNumber(
                documents, receipt_routes::filingPos(documents, order, bill));
            receipt_routes::addReceipt(
                documents, {order, bill, checkNumber, false, request.staffCode, paidAt});
        } else {
            const Json &list = documents["receipts"];
            // A check is named by its number, and by its POS where each POS counts its own: of
            // the order's checks with that number, the one under the POS the bill is filed
            // under.
            const std::string pos = receipt_routes::filingPos(documents, order, bill);
            const auto isNamed = [&](std::size_t i) {
                return list[i].value("check_number", Json()) == named;
            };
            auto check = std::find_if(checks.begin(), checks.end(), [&](std::size_t i) {
                return isNamed(i) && (!payment_routes::checkNumbersPerPos(documents) ||
                                      shift::text(list[i].value("posno", Json())) == pos);
            });
            if (check == checks.end() && std::count_if(checks.begin(), checks.end(), isNamed) == 1)
                check = std::find_if(checks.begin(), checks.end(), isNamed);
            // An order checked once is that check, whatever number the bill carries.
            if (check == checks.end() && checks.size() == 1)
                check = checks.begin();
            if (check == checks.end())
                throw StoreError(400, "checkBillNotFound", Json::array({shift::text(named)}));
            checkNumber = list[*check].value("check_number", std::int64_t(0));
            if (checks.size() == 1 && standing <= 0)
                payment_routes::takeAmounts(order, bill);
            receipt_routes::settleCheck(documents, *check,
                                        {order, bill, checkNumber, false, request.staffCode,
                                         paidAt});
        }
        if (receipt_routes::checkReceiptsOf(documents, order).empty()) {
            std::vector<Json *> settled = order_state::ordersJoinedTo(documents, order);
            settled.push_back(&order);
            const std::string payAt =
                shift::now().toString(QStringLiteral("HHmm")).toStdString();
            for (Json *each : settled) {
                (*each)["order_status"] = "Paid";
                (*each)["is_paid"] = true;
                (*each)["is_check"] = true;
                (*each)["pay_at"] = payAt;
            }
            for (Json *table : order_state::tablesOfOrder(documents, order))
                (*table)["table_status"] = "Check"; // waits to be cleaned
        }
        order["check_number"] = checkNumber;
        Json &accepted = documents["check_bills"];
        if (!accepted.is_array())
            accepted = Json::array();
        accepted.push_back(Json{{"open_date", order["open_date"]},
                                {"order_sequence", order["order_sequence"]},
                                {"check_number", checkNumber}});
        return StoreReply::ok(
            Json{{"data", Json{{"check_number", checkNumber},
                               {"qr_string", payment_routes::receiptQrText(order, checkNumber)}}}});
    });
}

} // namespace

void installCheckBillRoutes(StoreServer &server)
{
    server.route("POST", "/pos/submit-checkbill/", Access::Staff, submitCheckBill);
}

} // namespace brevane::test
