#include "tests/support/store_server/order_state.h"
#include "tests/support/store_server/routes.h"
#include "tests/support/store_server/routes_payment.h"
#include "tests/support/store_server/store_server.h"

#include <QDateTime>

namespace brevane::test {

namespace {

// POST /pos/submit-checkbill/: settles one order whose bill was printed as a check. The order
// is paid with the amounts the terminal computed, its tables wait for cleaning, and the order is
// listed under "check_bills" ({"open_date", "order_sequence", "check_number"}) in the order the
// server accepted them. A paid order is refused, so no bill is taken twice. The reply carries
// the order's own check number and the text of its receipt's QR code.
StoreReply submitCheckBill(const StoreRequest &request, StoreServer &server)
{
    request.requiredQuery("num_decimal_places");
    const Json bill = request.jsonObject();
    return server.data().updateAll([&](Json &documents) {
        Json &order = payment_routes::settleableOrder(documents, bill);
        payment_routes::takeAmounts(order, bill);
        const std::int64_t checkNumber = payment_routes::nextCheckNumber(documents);
        std::vector<Json *> settled = order_state::ordersJoinedTo(documents, order);
        settled.push_back(&order);
        const std::string paidAt =
            QDateTime::currentDateTime().toString(QStringLiteral("HHmm")).toStdString();
        for (Json *each : settled) {
            (*each)["order_status"] = "Paid";
            (*each)["is_paid"] = true;
            (*each)["is_check"] = true;
            (*each)["pay_at"] = paidAt;
        }
        order["check_number"] = checkNumber;
        for (Json *table : order_state::tablesOfOrder(documents, order))
            (*table)["table_status"] = "clearing";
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
