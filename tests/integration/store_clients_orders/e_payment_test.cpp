// The e-payment requests, built once for the order client (handheld order detail) and the
// payment client (payment and check-bill screens).

#include "app/core/app_data.h"
#include "app/repositories/base_repository/e_payment_request.h"
#include "app/repositories/order_repository.h"
#include "app/repositories/payment_repository.h"
#include "tests/integration/store_clients_orders/orders_test_support.h"

#include <gtest/gtest.h>

using namespace brevane;
using namespace brevane::test;

namespace {

// Adds a ready-made e-money promotion to the order client tests.
class EPayment : public OrdersClientTest
{
protected:
    // Builds the promotion with both amounts: applied is the one worked out for the bill, keyed
    // the one that takes precedence when it is not 0. The code contains an ampersand so that a
    // query built without escaping would break apart.
    static Promotion eMoney(double applied, double keyed = 0)
    {
        Promotion promotion;
        promotion.type = QStringLiteral("EMoney");
        promotion.parentType = QStringLiteral("EM");
        promotion.code = QStringLiteral("PAY&GO");
        promotion.applyValueInclude = applied;
        promotion.customizeValue = keyed;
        return promotion;
    }
};

// The expected order of the keys, not just their set.
const std::vector<std::string> kInformationKeys = {"store_code", "pposno",         "posno",
                                                   "open_date",  "order_sequence", "amount",
                                                   "type",       "mobile_pos_id"};

// Sends one payment through each client with different methods, then compares the recorded
// requests.
TEST_F(EPayment, BothClientsSendTheSameBodyEachWithItsOwnQuery)
{
    const Pos pos = demoPos();
    const Order order = demoOrder(1);
    OrderRepository orders;
    PaymentRepository payments;
    // Method 1 asks for a QR code address and method 2, below, for the pax kind of answer, so the
    // two replies differ while the rest of the input is the same.
    const auto fromOrders =
        awaitTask(orders.getEPaymentInformation(eMoney(1500), pos, order, 1, getMobilePosId()));
    const auto fromPayments =
        awaitTask(payments.getEPaymentInformation(eMoney(1500), pos, order, 2, getMobilePosId()));
    ASSERT_TRUE(fromOrders && fromPayments);
    EXPECT_EQ(fromOrders->dataReturnType, EPaymentInformation::qrcodeUrl);
    EXPECT_EQ(fromPayments->dataReturnType, EPaymentInformation::pax);

    // The requests are listed in the order they were sent: index 0 is the order client's, index 1
    // the payment client's.
    const auto sent = server.requests().matching("POST", "/pos/epayment-info/");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(keysOf(sent[0].json()), kInformationKeys);
    EXPECT_EQ(sent[0].json(), Json::parse(R"({"store_code":"ST01","pposno":"01","posno":"01",
        "open_date":"20260115","order_sequence":1,"amount":1500,"type":1,"mobile_pos_id":null})"));
    // The type is the one field meant to differ, 2 against 1. It is levelled in this copy so that
    // the comparison covers all the others.
    Json second = sent[1].json();
    second["type"] = 1;
    EXPECT_EQ(second, sent[0].json()) << "one body for both clients";
    // The payment type is the type code and the payment code run together, escaped in the query.
    EXPECT_EQ(sent[0].query, "payment_type=EMPAY%26GO&method=1");
    EXPECT_EQ(sent[1].query, "payment_type=EMPAY%26GO");
    // Decoded again, the value is EM followed by PAY&GO, in one piece.
    EXPECT_EQ(sent[0].queryItem("payment_type"), "EMPAY&GO");
}

TEST_F(EPayment, AmountSequenceAndTerminalIdFollowTheOrderThePromotionAndThePlatform)
{
    // A row holds the input, a step that prepares the terminal, and the three body fields expected
    // from them.
    struct Case
    {
        const char *name;
        Promotion promotion;
        bool withSequence;
        std::function<void()> setUp;
        Json amount;
        Json sequence;
        Json mobilePosId;
    };
    // What setUp changes is not undone between rows, so the rows that expect a null terminal id
    // stand before those that set one, and the handheld row is last. 1499.9999999999 is sent as
    // 1500, and an order without a sequence sends an empty text.
    const Case cases[] = {
        {"applied amount, unset id", eMoney(1500), true, [] {}, 1500, 1, nullptr},
        {"keyed amount wins", eMoney(1500, 200), true, [] {}, 200, 1, nullptr},
        {"rounding noise is no fraction", eMoney(1499.9999999999), true, [] {}, 1500, 1, nullptr},
        {"order not sent yet", eMoney(800), false, [] {}, 800, "", nullptr},
        {"desktop receipt settings", eMoney(800), true,
         [this] {
             // On a desktop the id comes from the receipt settings.
             settings.receipt(
                 [](ReceiptConfig::Settings &s) { s.mobilePosId = QStringLiteral("MP-7"); });
         },
         800, 1, "MP-7"},
        {"handheld stored id", eMoney(800), true,
         [this] {
             // Both sources are filled with different ids, so H-9 in the body shows that a
             // handheld uses its stored id and ignores the receipt settings.
             becomeHandheld();
             settings.receipt(
                 [](ReceiptConfig::Settings &s) { s.mobilePosId = QStringLiteral("MP-7"); });
             AppData::instance().mobilePosId = QStringLiteral("H-9");
         },
         800, 1, "H-9"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.requests().clear();
        // Must run before getMobilePosId() is called below, as that reads what this prepares.
        c.setUp();
        PaymentRepository repository;
        // A default Order has no sequence, which stands for one that was not sent yet.
        const Order order = c.withSequence ? demoOrder(1) : Order();
        awaitTask(
            repository.getEPaymentInformation(c.promotion, demoPos(), order, 1, getMobilePosId()));
        const Json body = onlyRequest("POST", "/pos/epayment-info/").json();
        EXPECT_EQ(body["amount"], c.amount);
        EXPECT_EQ(body["order_sequence"], c.sequence);
        EXPECT_EQ(body["mobile_pos_id"], c.mobilePosId);
    }
    EXPECT_TRUE(errors.settle().empty());
}

TEST_F(EPayment, AnAmountWithAFractionIsRefusedBeforeAnythingIsSent)
{
    OrderRepository orders;
    PaymentRepository payments;
    // An applied amount with a real fraction is refused; compare the row above where
    // 1499.9999999999 passes as 1500.
    EXPECT_THROW(awaitTask(orders.getEPaymentInformation(eMoney(1234.9), demoPos(), demoOrder(1), 1,
                                                         getMobilePosId())),
                 EPaymentAmountError);
    // The keyed amount is checked in the same way, here 99.5 through the other client.
    EXPECT_THROW(awaitTask(payments.getEPaymentInformation(eMoney(0, 99.5), demoPos(), demoOrder(1),
                                                           1, getMobilePosId())),
                 EPaymentAmountError);
    EXPECT_EQ(server.requests().size(), 0u);
    EXPECT_TRUE(errors.settle().empty()) << "nothing was sent, so there is no REST alert";
}

TEST_F(EPayment, TheStatusFollowsTheServersScriptAndAnEmptyBodyGivesNone)
{
    // The server takes one entry for each status request, whichever client asks: 1 reads as
    // unpaid, null gives an empty reply and 0 reads as paid.
    server.data().update("epayments", [](Json &document) {
        document["status_script"] = Json::array({"1", nullptr, "0"});
    });
    const Pos pos = demoPos();
    const Order order = demoOrder(1);
    const Promotion promotion = eMoney(1500);
    PaymentRepository repository;
    // The payment is requested before its status is asked for, and the rest makes no sense if that
    // fails.
    ASSERT_TRUE(
        awaitTask(repository.getEPaymentInformation(promotion, pos, order, 1, getMobilePosId())));

    const auto first = awaitTask(repository.getEPaymentStatus(promotion, pos, order, 1));
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->isPaid());
    EXPECT_FALSE(awaitTask(repository.getEPaymentStatus(promotion, pos, order, 1)))
        << "an empty reply is no information yet";
    // The other client continues the same script and receives its third entry.
    OrderRepository orders;
    const auto paid = awaitTask(orders.getEPaymentStatus(promotion, pos, order, 1));
    ASSERT_TRUE(paid);
    EXPECT_TRUE(paid->isPaid());

    const auto sent = server.requests().matching("POST", "/pos/epayment-status/");
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(keysOf(sent[2].json()),
              (std::vector<std::string>{"store_code", "pposno", "posno", "open_date",
                                        "order_sequence", "type"}));
    EXPECT_EQ(sent[2].query, "payment_type=EMPAY%26GO") << "no method on the status request";

    // The empty text is no information either; anything else that is not an object fails.
    server.setFault("POST", "/pos/epayment-status/", RouteFault::reply(200, Json("")).times(1));
    EXPECT_FALSE(awaitTask(repository.getEPaymentStatus(promotion, pos, order, 1)));
    // An array is neither an object nor empty, so it raises a decoding error and is not taken for
    // missing information.
    server.setFault("POST", "/pos/epayment-info/", RouteFault::reply(200, Json::array()));
    EXPECT_THROW(
        awaitTask(orders.getEPaymentInformation(promotion, pos, order, 1, getMobilePosId())),
        DecodeError);
    // The decoding error reaches the caller as an exception alone and raises no alert of its own.
    EXPECT_TRUE(errors.settle().empty());
}

} // namespace
