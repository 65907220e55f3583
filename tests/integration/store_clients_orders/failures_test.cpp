// Every operation of the order, customer, staff, payment, currency and reservation clients
// against a 500, a time-out and a malformed body: the REST client's one alert, then the
// operation's own result for a failure.

#include "app/network/api_exception.h"
#include "app/repositories/authentication_repository.h"
#include "app/repositories/currency_repository.h"
#include "app/repositories/customer_repository.h"
#include "app/repositories/order_repository.h"
#include "app/repositories/payment_repository.h"
#include "app/repositories/tablecheck_repository.h"
#include "app/repositories/user_repository.h"
#include "tests/integration/store_clients_orders/orders_test_support.h"

#include <gtest/gtest.h>

#include <functional>

using namespace brevane;
using namespace brevane::test;

namespace {

using Failures = OrdersClientTest;

// Folds a list result into one word, so that a client answering a failure with an empty list
// ("empty") can be told from one that raises.
QString sizeResult(qsizetype size)
{
    return size == 0 ? QStringLiteral("empty") : QStringLiteral("list");
}

// Does the same for operations that return an optional: "none" when the client gave back no value,
// "value" otherwise. What the value holds plays no part here.
template <class T> QString optionalResult(const std::optional<T> &value)
{
    return value ? QStringLiteral("value") : QStringLiteral("none");
}

// One row of the table below: the route an operation calls, how to call it, and what its caller
// must see when the call fails. method and path must name the route that run really requests,
// because two of the failures are planted on exactly that route.
struct Operation
{
    const char *name;
    const char *method;
    const char *path; // route pattern below "/api"
    // Starts the operation and turns its result into a word. The lambdas are coroutines that reach
    // their captures through the closure stored here, so the Operation has to outlive the task;
    // the table in the test lives until the last run has ended.
    std::function<QCoro::Task<QString>()> run;
    // Compared word for word with the return of outcomeOf, so it is either "raised", the text of a
    // LoginError, or a word that run itself returns, such as "empty", "none", "false" or "done".
    const char *onFailure; // "raised": the REST client's failure reaches the caller
    bool alerted = true;   // the failure is shown to the staff
};

// Runs an operation to its end and tells what the caller got.
QString outcomeOf(const Operation &operation)
{
    // The order of the handlers matters: the specific types come before std::exception, which
    // would otherwise take what derives from it and lose the difference between "raised" and a
    // stray error.
    try {
        return awaitTask(operation.run(), 15000);
    } catch (const LoginError &e) {
        // A login failure is told by its text, so the table can demand the exact wording instead
        // of only the fact that something was thrown.
        return QString::fromUtf8(e.what());
    } catch (const ApiException &) {
        return QStringLiteral("raised");
    } catch (const std::exception &e) {
        // Keeps an exception of another kind from ending the whole test: it comes back as a word
        // that matches no row, and its text shows up in the failed comparison.
        return QStringLiteral("unexpected: ") + QString::fromUtf8(e.what());
    }
}

// Crosses each failure with each operation, 3 times 29 runs. Each run starts from a clean server,
// address and alert list, so its result does not depend on the run before it.
TEST_F(Failures, EveryOperationAlertsOnceAndGivesItsFailureResult)
{
    const Pos pos = demoPos();
    const Order order = demoOrder(1);
    Promotion promotion;
    promotion.parentType = QStringLiteral("EM");
    promotion.code = QStringLiteral("PAY");
    promotion.applyValueInclude = 1000;
    // Holds neither open_date nor order_sequence, which is enough for both order loaders: they are
    // asked for the order of a table, and the reply is a failure anyway.
    const QVariantMap byTable{{QStringLiteral("store_code"), QStringLiteral("ST01")},
                              {QStringLiteral("table_code"), QStringLiteral("T03")}};
    // The same header is used twice in the join request below. That two real orders would differ
    // does not matter, since the join never succeeds in this test.
    const OrderHeader header(order.openDate, 1, order.storeId, order.tableId);
    // Lists are made here: a braced list inside a coroutine body trips the compiler.
    const QList<OrderHeader> twoHeaders{header, header};
    const QList<Order> oneOrder{order};
    // Two entries are what counts here: payment chooses its route by the number of orders, one
    // going to table-payment and several to splitbill-payment, so both routes need their own row.
    const QList<Order> twoOrders{order, order};
    ReasonMessage reason;
    reason.reasonCode = QStringLiteral("R01");
    MenuStatusInfo line;
    // Built from JSON to get a complete cooking line with little code. It only has to decode; the
    // server is never asked to find it among its orders.
    line.info = MenuStatusCooking::fromJson(Json::parse(R"({"store_code":"ST01",
        "open_date":"20260115","order_sequence":1,"order_turn":1,"order_line":1,
        "table_code":"T03","table_name":"Terrace 3","menu_code":"F101","above_short_name":"",
        "below_short_name":"","serve_time":"","quantity":2,"cook_rank":0,"serve_rank":0,
        "status":"Normal","update_at":"","key":"k"})"));
    Customer customer;
    customer.fullName = QStringLiteral("Quang Le");
    customer.phoneNumber = QStringLiteral("0911222333");
    TCShop shop;
    shop.id = QStringLiteral("tc-shop-1");

    // The captures are by reference to the locals above, so those must stay declared before this
    // table and unchanged while it is used.
    const Operation operations[] = {
        {"loadOrderItems", "GET", "/pos/order/",
         [&]() -> QCoro::Task<QString> {
             // The loaded order is dropped on purpose. Reaching the next line at all means that no
             // exception came out, so a swallowed failure would show as "value" against the
             // expected "raised".
             co_await OrderRepository().loadOrderItems(byTable);
             co_return QStringLiteral("value");
         },
         "raised"},
        {"loadOrderWithMergeItem", "GET", "/pos/order/",
         [&]() -> QCoro::Task<QString> {
             co_await OrderRepository().loadOrderWithMergeItem(byTable);
             co_return QStringLiteral("value");
         },
         "raised"},
        {"loadOrderInDay", "GET", "/pos/order/list/",
         []() -> QCoro::Task<QString> {
             co_await OrderRepository().loadOrderInDay();
             co_return QStringLiteral("value");
         },
         "raised"},
        {"joinOrSplitOrderHeader", "POST", "/pos/table-join/",
         [&]() -> QCoro::Task<QString> {
             co_await OrderRepository().joinOrSplitOrderHeader(twoHeaders, order.openDate,
                                                               QStringLiteral("join"));
             co_return QStringLiteral("done");
         },
         "raised"},
        {"deleteOrderHeader", "POST", "/pos/delete-order/",
         [&]() -> QCoro::Task<QString> {
             // Both answers are spelled out although "raised" is expected: a client that turned
             // the failure into a plain false would be caught here, since false is what
             // deleteOrderHeader returns for a reply such as 201.
             co_return (co_await OrderRepository().deleteOrderHeader(header, reason))
                 ? QStringLiteral("true")
                 : QStringLiteral("false");
         },
         "raised"},
        {"updateReservation", "PUT", "/pos/table-check/reservation/update/",
         [&]() -> QCoro::Task<QString> {
             // The one row with alerted set to false. The client absorbs the failure, so the
             // caller runs on to "done" and the staff see nothing, whichever of the three failures
             // it was.
             co_await OrderRepository().updateReservation(order);
             co_return QStringLiteral("done");
         },
         "done", false},
        {"checkBill", "POST", "/pos/submit-checkbill/",
         [&]() -> QCoro::Task<QString> {
             co_await OrderRepository().checkBill(order, 0, promotionTemplateIdToSend());
             co_return QStringLiteral("done");
         },
         "raised"},
        {"payment of one order", "POST", "/pos/table-payment/",
         [&]() -> QCoro::Task<QString> {
             co_await OrderRepository().payment(oneOrder, 0, false, promotionTemplateIdToSend());
             co_return QStringLiteral("done");
         },
         "raised"},
        {"payment of a split bill", "POST", "/pos/splitbill-payment/",
         [&]() -> QCoro::Task<QString> {
             co_await OrderRepository().payment(twoOrders, 0, false, promotionTemplateIdToSend());
             co_return QStringLiteral("done");
         },
         "raised"},
        {"order getEPaymentInformation", "POST", "/pos/epayment-info/",
         [&]() -> QCoro::Task<QString> {
             co_return optionalResult(co_await OrderRepository().getEPaymentInformation(
                 promotion, pos, order, 1, getMobilePosId()));
         },
         "raised"},
        {"order getEPaymentStatus", "POST", "/pos/epayment-status/",
         [&]() -> QCoro::Task<QString> {
             co_return optionalResult(
                 co_await OrderRepository().getEPaymentStatus(promotion, pos, order, 1));
         },
         "raised"},
        {"loadMenuStatusInfo", "GET", "/pos/order/status-menu-list/",
         []() -> QCoro::Task<QString> {
             // Empty filters are valid input, and an empty list is a possible answer to them. The
             // failure must therefore raise, or the caller could not tell it from having nothing
             // to cook.
             co_return sizeResult((co_await OrderRepository().loadMenuStatusInfo(
                                       QList<StatusCooking>(), QStringList()))
                                      .size());
         },
         "raised"},
        {"updateMenuStatusInfo", "POST", "/pos/order/update-status-menu/",
         [&]() -> QCoro::Task<QString> {
             co_return optionalResult(
                 co_await OrderRepository().updateMenuStatusInfo(line, ActionStatusCooking::cook));
         },
         "raised"},
        {"resend", "POST", "/pos/resend-order-item/",
         [&]() -> QCoro::Task<QString> {
             // Unlike deleteOrderHeader, resend does not let the failure out: the caller gets
             // false, while the alert is still shown once.
             co_return (co_await OrderRepository().resend(order.items[0], order.openDate, 1))
                 ? QStringLiteral("true")
                 : QStringLiteral("false");
         },
         "false"},
        {"searchByKeyword", "GET", "/pos/customer/search/",
         []() -> QCoro::Task<QString> {
             // The caller sees the same empty list as for a keyword without matches; only the
             // alert tells the two apart.
             co_return sizeResult(
                 (co_await CustomerRepository().searchByKeyword(QStringLiteral("Mai"), false))
                     .size());
         },
         "empty"},
        {"getCustomerProfile", "GET", "/pos/customer/{key}/detail/",
         []() -> QCoro::Task<QString> {
             co_return optionalResult(
                 co_await CustomerRepository().getCustomerProfile(QStringLiteral("C1001"), true));
         },
         "none"},
        {"getCustomerPointHistory", "GET", "/pos/customer/{key}/point-history/",
         []() -> QCoro::Task<QString> {
             co_return optionalResult(co_await CustomerRepository().getCustomerPointHistory(
                 QStringLiteral("C1001"), true));
         },
         "none"},
        {"createCustomerProfile", "POST", "/pos/customer/create/",
         [&]() -> QCoro::Task<QString> {
             co_return optionalResult(
                 co_await CustomerRepository().createCustomerProfile(customer));
         },
         "none"},
        {"staff fetchAll", "GET", "/pos/staff/",
         []() -> QCoro::Task<QString> {
             co_return sizeResult((co_await UserRepository().fetchAll()).size());
         },
         "empty"},
        {"getUserByPassword", "POST", "/pos/login/",
         []() -> QCoro::Task<QString> {
             // The failure arrives as a LoginError with one fixed text for all three failures, so
             // the screen that asked cannot tell a time-out from a 500 by it.
             co_await UserRepository().getUserByPassword(QStringLiteral("2222"));
             co_return QStringLiteral("value");
         },
         "Error on login"},
        {"payment getEPaymentInformation", "POST", "/pos/epayment-info/",
         [&]() -> QCoro::Task<QString> {
             // PaymentRepository calls the same route as the order client's row above and has to
             // behave the same way, so the two rows differ only in the repository.
             co_return optionalResult(co_await PaymentRepository().getEPaymentInformation(
                 promotion, pos, order, 1, getMobilePosId()));
         },
         "raised"},
        {"payment getEPaymentStatus", "POST", "/pos/epayment-status/",
         [&]() -> QCoro::Task<QString> {
             co_return optionalResult(
                 co_await PaymentRepository().getEPaymentStatus(promotion, pos, order, 1));
         },
         "raised"},
        {"getCustomerHistory", "GET", "/pos/customer/{key}/history/",
         []() -> QCoro::Task<QString> {
             // A list result does not imply the "empty" answer: the lists read through
             // PaymentRepository raise, whereas the customer search and the staff list come back
             // empty.
             co_return sizeResult(
                 (co_await PaymentRepository().getCustomerHistory(QStringLiteral("C1001"))).size());
         },
         "raised"},
        {"getCategoryRecommend", "GET", "/pos/categories-recommend/",
         []() -> QCoro::Task<QString> {
             co_return sizeResult((co_await PaymentRepository().getCategoryRecommend()).size());
         },
         "raised"},
        {"getProductRecommend", "POST", "/pos/customer/{key}/recommend/",
         []() -> QCoro::Task<QString> {
             co_return sizeResult(
                 (co_await PaymentRepository().getProductRecommend(QStringLiteral("C1001")))
                     .size());
         },
         "raised"},
        {"getCurrencies", "GET", "/pos/currency/",
         []() -> QCoro::Task<QString> {
             co_return sizeResult((co_await CurrencyRepository().getCurrencies()).size());
         },
         "raised"},
        {"fetchAllFromTablecheck", "POST", "/pos/table-check/reservation/search/",
         []() -> QCoro::Task<QString> {
             co_return sizeResult(
                 (co_await TablecheckRepository().fetchAllFromTablecheck(Json::object())).size());
         },
         "empty"},
        {"fetchAllTCShop", "GET", "/pos/table-check/shops/",
         []() -> QCoro::Task<QString> {
             co_return optionalResult(co_await TablecheckRepository().fetchAllTCShop());
         },
         "none"},
        {"registerWebhook", "POST", "/pos/table-check/register-webhook/",
         [&]() -> QCoro::Task<QString> {
             // Raises although it returns an optional, in contrast to fetchAllTCShop just above,
             // which answers the same failures with no value.
             co_return optionalResult(co_await TablecheckRepository().registerWebhook(shop));
         },
         "raised"},
    };

    // A way to make a call fail, and the message of the alert it must lead to. apply runs after
    // the reset in the loop and before the operation.
    struct Failure
    {
        const char *name;
        std::function<void(const Operation &)> apply;
        const char *alert;
    };
    const Failure failures[] = {
        {"500",
         [this](const Operation &o) {
             // The fault sits on one method and route pattern only. A pattern with {key} covers
             // the customer code that the operation puts in its place.
             server.setFault(o.method, o.path, RouteFault::error(500, "serverDown"));
         },
         "apiError.internalServerError"},
        {"time-out", [this](const Operation &) { sendToSilentServer(); },
         "apiError.requestTimeout"},
        {"malformed body",
         [this](const Operation &o) { server.setFault(o.method, o.path, RouteFault::malformed()); },
         "apiError.replyNotRead"},
    };
    for (const Failure &failure : failures) {
        for (const Operation &operation : operations) {
            SCOPED_TRACE(std::string(failure.name) + ": " + operation.name);
            // Removes the fault of the previous run. Without this the planted faults would pile up
            // over the table, and the time-out runs would start with those of the 500 runs.
            server.clearFaults();
            // Points the client back at the test server, because a time-out run sends it to the
            // silent one. Otherwise the malformed bodies would never be reached.
            settings.config([&](FileReader::Settings &s) { s.apiBaseUrl = server.baseUrl(); });
            // Settling first lets an alert still on its way from the previous run arrive, so that
            // the clearing on the next line removes it too and it is not counted here.
            errors.settle();
            errors.clear();
            failure.apply(operation);
            EXPECT_EQ(outcomeOf(operation), QString::fromUtf8(operation.onFailure));
            const auto &alerts = errors.settle();
            // Settled after the outcome is known, so a second alert for the same failure is
            // counted as well. This has to be an ASSERT, as the message of the first alert is read
            // next; when it fails, the remaining combinations are not run.
            ASSERT_EQ(alerts.size(), operation.alerted ? 1u : 0u);
            if (operation.alerted) {
                EXPECT_EQ(alerts[0].message, failure.alert);
            }
        }
    }
}

} // namespace
