// An order read that cannot be read whole, forged as a damaged or hostile store server might send
// it, or cut at the reply cap: one alert, and the order screen never shows an empty order.
#include "tests/integration/fault_suite/fault_cells.h"

#include "app/application/table_order/table_order_bloc.h"
#include "app/core/translator.h"
#include "app/repositories/base_repository/base_pos_repository.h"
#include "app/view_desktop/screens/order/bottom/bottom_group_widget.h"
#include "app/view_desktop/screens/payment/detail_bill_widget.h"
#include "app/view_desktop/screens/payment/payment_applied_widget.h"
#include "app/view_desktop/screens/payment/payment_left.h"
#include "app/view_desktop/screens/payment/payment_right.h"
#include "tests/support/fault_proxy.h"

#include <limits>

using namespace brevane;
using namespace brevane::test;

namespace {

using Kind = ProxyFault::Kind;

// One way Hall 3's order read fails, and the alert that says so.
struct UnreadCase
{
    const char *name;
    std::function<ProxyFault()> fault;
    const char *alertKey;
};

ProxyFault firstLine(std::function<void(Json &line)> edit)
{
    return ProxyFault::edited([edit](Json &reply) { edit(reply["result"]["items"][0]); });
}

const UnreadCase kUnreadCases[] = {
    // A whole number no field holds: refused by the REST client as a reply it could not read,
    // instead of a quantity that wraps to -1 and a bill below zero.
    {"QuantityBeyond",
     [] {
         return firstLine(
             [](Json &line) { line["quantity"] = std::numeric_limits<std::uint64_t>::max(); });
     },
     "apiError.replyNotRead"},
    {"QuantityBelow", [] { return firstLine([](Json &line) { line["quantity"] = -1e19; }); },
     "clientError.orderNotRead"},
    {"QuantityFraction", [] { return firstLine([](Json &line) { line["quantity"] = 1.5; }); },
     "clientError.orderNotRead"},
    {"PriceNaN", [] { return firstLine([](Json &line) { line["price"] = "NaN"; }); },
     "clientError.orderNotRead"},
    {"LineOfWrongType",
     [] { return ProxyFault::edited([](Json &reply) { reply["result"]["items"][0] = "pho"; }); },
     "clientError.orderNotRead"},
    {"CutAtTheCap", [] { return ProxyFault::of(Kind::Endless); }, "apiError.replyNotRead"},
};

void PrintTo(const UnreadCase &c, std::ostream *out)
{
    *out << c.name;
}

// The cap of a read's reply here: the cell is about what the till does at it.
constexpr qint64 kReadCap = 1024 * 1024;

// The till through a fault proxy, with Hall 3's order read as a cell scripts it.
class OrderReads : public FaultCells
{
protected:
    OrderReads() : FaultCells(true), proxy(terminal.server.port())
    {
        settings.config([&](FileReader::Settings &s) { s.apiBaseUrl = proxy.baseUrl(); });
        settings.repository([](BasePosRepository::Settings &s) { s.replyCaps.read = kReadCap; });
    }
    ~OrderReads() override { proxy.clearFaults(); }

    // Hall 3 with a pho sent, back on the floor with the table shown as ordered.
    TableCell *hall3Ordered()
    {
        if (!cashierToTheFloor() ||
            !waitUntil([] { return cellOf(QStringLiteral("Hall 3")) != nullptr; }))
            return nullptr;
        OrdersScreen *screen = openFreeTable(QStringLiteral("Hall 3"), 2);
        if (!screen || !addProduct(screen, 0, QStringLiteral("F102")) ||
            !tap(QStringLiteral("order_send_button")) || !waitForRoute(Routes::table, 10000))
            return nullptr;
        TableCell *cell = nullptr;
        waitUntil([&] {
            cell = cellOf(QStringLiteral("Hall 3"));
            return cell && cell->label() == tableStatusLabel(TableStatus::Order);
        });
        return cell;
    }
    // Nothing was sent to the kitchen or paid since the log was cleared.
    void expectNothingSentOrPaid()
    {
        EXPECT_EQ(proxy.count("PATCH", "/pos/tables/"), 0u) << "nothing sent";
        EXPECT_EQ(proxy.count("POST", "/pos/table-payment/"), 0u) << "nothing paid";
        EXPECT_EQ(proxy.count("POST", "/pos/submit-checkbill/"), 0u) << "nothing paid";
        EXPECT_EQ(hall3().value("items", Json::array()).size(), 1u) << hall3().dump();
        EXPECT_FALSE(hall3().value("is_paid", false));
    }
    void expectOneAlert(const char *key)
    {
        // A reply that never ends is read up to the cap first: a loaded machine may take a
        // while. What is waited for is the alert.
        ASSERT_TRUE(waitUntil([&] { return alerts() > 0 && !busy(); }, 60000))
            << dialogTexts().join("|").toStdString();
        pumpEvents(300);
        EXPECT_EQ(dialogTexts(), QStringList{brevane::tr(QLatin1String(key))});
    }

    // A tap on a control that is off, as staff may try.
    static void tapOff(const QString &name)
    {
        QWidget *control = find(name);
        ASSERT_NE(control, nullptr) << name.toStdString();
        click(control);
    }

    FaultProxy proxy;
};

class UnreadableOrder : public OrderReads, public ::testing::WithParamInterface<UnreadCase>
{
};

// Tapped on the floor: one alert, and the floor stays, with no order screen of an empty order;
// the next tap, the server's reply read whole again, opens the order as it stands.
TEST_P(UnreadableOrder, TappedOnTheFloorTheFloorStaysUntilARead)
{
    TableCell *cell = hall3Ordered();
    ASSERT_NE(cell, nullptr) << dialogTexts().join("|").toStdString();
    proxy.clearLog();
    proxy.setFault("GET", "/pos/order/", GetParam().fault());
    click(cell);
    expectOneAlert(GetParam().alertKey);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(proxy.count("GET", "/pos/order/"), 1u);
    EXPECT_TRUE(waitForRoute(Routes::table, 5000)) << "the floor stays";
    EXPECT_EQ(page<OrdersScreen>(), nullptr) << "no order screen of an empty order";
    shot(QStringLiteral("fault_order_read_") + QLatin1String(GetParam().name));
    dismissAlerts();
    pumpEvents(300);
    EXPECT_EQ(alerts(), 0) << dialogTexts().join("|").toStdString();
    EXPECT_EQ(proxy.count("GET", "/pos/order/"), 1u) << "not read again by itself";
    expectNothingSentOrPaid();

    proxy.clearFaults();
    OrdersScreen *screen = openTable(QStringLiteral("Hall 3"), 1);
    ASSERT_NE(screen, nullptr) << dialogTexts().join("|").toStdString();
    EXPECT_TRUE(screen->bottomGroup()->isSendEnabled());
    EXPECT_TRUE(screen->bottomGroup()->isPayDrawnEnabled());
}

// Read again under an open order (the cashier back from the payment screen): one alert, and the
// order stays as last read, with nothing to send or pay.
TEST_P(UnreadableOrder, ReadAgainUnderTheOrderItStaysAsReadWithNothingToSendOrPay)
{
    ASSERT_NE(hall3Ordered(), nullptr) << dialogTexts().join("|").toStdString();
    OrdersScreen *screen = openTable(QStringLiteral("Hall 3"), 1);
    ASSERT_NE(screen, nullptr) << dialogTexts().join("|").toStdString();
    ASSERT_TRUE(tap(QStringLiteral("order_payment_button")));
    ASSERT_TRUE(waitForRoute(Routes::payment, 10000)) << dialogTexts().join("|").toStdString();
    ASSERT_TRUE(waitUntil([&] { return payment() && payment()->runningHandlers() == 0; }, 10000));
    proxy.clearLog();
    proxy.setFault("GET", "/pos/order/", GetParam().fault());
    ASSERT_TRUE(tap(QStringLiteral("payment_back_button")));
    ASSERT_TRUE(waitForRoute(Routes::order, 10000)) << dialogTexts().join("|").toStdString();
    expectOneAlert(GetParam().alertKey);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(topRoute(), Routes::order);
    ASSERT_TRUE(screen->tableBloc().order().has_value());
    EXPECT_EQ(screen->tableBloc().order()->items.size(), 1) << "the order as last read";
    EXPECT_TRUE(screen->tableBloc().orderReadFailed());
    EXPECT_FALSE(screen->bottomGroup()->isSendEnabled());
    EXPECT_FALSE(screen->bottomGroup()->isPayDrawnEnabled());
    dismissAlerts();
    proxy.clearFaults();
    // Taps on them do nothing.
    tapOff(QStringLiteral("order_payment_button"));
    tapOff(QStringLiteral("order_send_button"));
    pumpEvents(500);
    EXPECT_EQ(topRoute(), Routes::order);
    EXPECT_EQ(alerts(), 0) << dialogTexts().join("|").toStdString();
    expectNothingSentOrPaid();
}

INSTANTIATE_TEST_SUITE_P(Forged, UnreadableOrder, ::testing::ValuesIn(kUnreadCases),
                         [](const ::testing::TestParamInfo<UnreadCase> &info) {
                             return std::string("OpenTable_Order") + info.param.name;
                         });

// A line of the order forged in the payment screen's own read of it.
struct ForgedLine
{
    const char *name;
    std::function<void(Json &line)> edit;
};

const ForgedLine kForgedLines[] = {
    {"Pay_ReadQuantityFraction", [](Json &line) { line["quantity"] = 1.5; }},
    {"Pay_ReadPriceNaN", [](Json &line) { line["price"] = "NaN"; }},
};

void PrintTo(const ForgedLine &c, std::ostream *out)
{
    *out << c.name;
}

class UnreadablePaymentRead : public OrderReads, public ::testing::WithParamInterface<ForgedLine>
{
protected:
    // Nothing went to a route that pays, checks or saves the bill since the log was cleared.
    void expectNothingPosted()
    {
        for (const char *path : {"/pos/table-payment/", "/pos/splitbill-payment/",
                                 "/pos/submit-checkbill/", "/pos/update-payment/"})
            EXPECT_EQ(proxy.count("POST", path), 0u) << path;
        EXPECT_FALSE(hall3().value("is_paid", false));
        EXPECT_TRUE(serverReceipts().empty());
    }
};

// The payment screen reads the order as it opens, and the reply is forged: one alert, no figure
// of the bill shown (no total of 0), and Payment, Bill check and Print check take nothing, for
// as long as the reply stays forged; the retry, the reply read whole, opens the bill as it
// stands and it is paid in full.
TEST_P(UnreadablePaymentRead, OneAlertNoFiguresAndNothingPaidUntilARetryReadsIt)
{
    ASSERT_NE(hall3Ordered(), nullptr) << dialogTexts().join("|").toStdString();
    ASSERT_NE(openTable(QStringLiteral("Hall 3"), 1), nullptr)
        << dialogTexts().join("|").toStdString();
    proxy.clearLog();
    proxy.setFault("GET", "/pos/order/", firstLine(GetParam().edit).always());
    ASSERT_TRUE(tap(QStringLiteral("order_payment_button")));
    ASSERT_TRUE(waitForRoute(Routes::payment, 10000)) << dialogTexts().join("|").toStdString();
    expectOneAlert("clientError.orderNotRead");
    if (HasFatalFailure())
        return;
    EXPECT_EQ(brevane::tr(QStringLiteral("clientError.orderNotRead")),
              QStringLiteral("The order could not be read."));
    auto *screen = page<PaymentScreen>();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(waitUntil([&] {
        return holds_alternative<FetchCategoryPromotionsFailure>(payment()->state()) &&
               payment()->runningHandlers() == 0;
    }));
    screen->rebuildNow();
    EXPECT_TRUE(payment()->openingFailed());
    EXPECT_NE(screen->left()->retryButton(), nullptr);
    EXPECT_FALSE(screen->right()->bill()->isVisible()) << "no total of 0";
    EXPECT_FALSE(screen->right()->applied()->isVisible()) << "no \"No payment yet\"";
    shot(QStringLiteral("fault_payment_read_") + QLatin1String(GetParam().name));
    dismissAlerts();
    // Taps on the actions do nothing, the reply still forged.
    for (const char *name : {"paymentButton", "print_check_button", "input_tip_button"}) {
        auto *control = dynamic_cast<AuthorizeWrapper *>(find(QLatin1String(name)));
        ASSERT_NE(control, nullptr) << name;
        EXPECT_TRUE(control->isDisable()) << name;
        tapOff(QLatin1String(name));
    }
    payment()->add(PaymentRequest{});
    payment()->add(HandlePaymentRequest{true});
    payment()->add(PrintCheckRequest{});
    pumpEvents(500);
    EXPECT_EQ(topRoute(), Routes::payment);
    EXPECT_EQ(alerts(), 0) << dialogTexts().join("|").toStdString();
    EXPECT_EQ(proxy.count("GET", "/pos/order/"), 1u) << "not read again by itself";
    expectNothingPosted();
    EXPECT_TRUE(printer.jobs().empty()) << "no check, no receipt, no drawer";

    // The retry, read whole: the bill as it stands, paid in full.
    proxy.clearFaults();
    click(screen->left()->retryButton());
    ASSERT_TRUE(waitUntil([&] {
        return payment()->selectedCategoryType() == QLatin1String("Detail") &&
               payment()->runningHandlers() == 0;
    }));
    EXPECT_FALSE(payment()->openingFailed());
    const double total = payment()->total();
    EXPECT_GT(total, 0);
    ASSERT_TRUE(cashKeyed(qint64(total)));
    ASSERT_TRUE(tap(QStringLiteral("paymentButton")));
    ASSERT_TRUE(passwordIfAsked());
    ASSERT_TRUE(waitForRoute(Routes::table, 10000)) << dialogTexts().join("|").toStdString();
    EXPECT_EQ(proxy.count("POST", "/pos/table-payment/"), 1u);
    EXPECT_TRUE(hall3().value("is_paid", false));
    EXPECT_EQ(hall3().value("bill_total_price_exclude_promotions_and_include_tax", 0.0), total);
}

INSTANTIATE_TEST_SUITE_P(Forged, UnreadablePaymentRead, ::testing::ValuesIn(kForgedLines),
                         [](const ::testing::TestParamInfo<ForgedLine> &info) {
                             return std::string(info.param.name);
                         });

// Another terminal paid the order after the floor was last read, which still shows it ordered:
// the order read shows it paid, and it opens as paid, with nothing to send or pay.
TEST_F(OrderReads, OpenTable_AnOrderReadAsPaidOpensAsPaid)
{
    ASSERT_NE(hall3Ordered(), nullptr) << dialogTexts().join("|").toStdString();
    proxy.clearLog();
    proxy.setFault("GET", "/pos/order/", ProxyFault::edited([](Json &reply) {
                       reply["result"]["is_paid"] = true;
                       reply["result"]["order_status"] = "Paid";
                   }));
    OrdersScreen *screen = openTable(QStringLiteral("Hall 3"), 1);
    ASSERT_NE(screen, nullptr) << dialogTexts().join("|").toStdString();
    pumpEvents(300);
    EXPECT_TRUE(screen->tableBloc().orderPaid());
    EXPECT_FALSE(screen->bottomGroup()->isSendEnabled());
    EXPECT_FALSE(screen->bottomGroup()->isPayDrawnEnabled());
    ASSERT_TRUE(addProduct(screen, 0, QStringLiteral("F103")));
    EXPECT_FALSE(screen->bottomGroup()->isSendEnabled()) << "a paid order takes nothing to send";
    tapOff(QStringLiteral("order_payment_button"));
    tapOff(QStringLiteral("order_send_button"));
    pumpEvents(500);
    EXPECT_EQ(topRoute(), Routes::order);
    EXPECT_EQ(alerts(), 0) << dialogTexts().join("|").toStdString();
    expectNothingSentOrPaid();
}

// The same order read as paid, while a payment of it this till posted has an outcome the till has
// yet to learn: Payment stays on (the payment screen reads the server first and finishes what it
// recorded), as the order's holder answers.
TEST_F(OrderReads, OpenTable_AnOrderReadAsPaidStillPaysWhileThisTillsPaymentIsUnknown)
{
    ASSERT_NE(hall3Ordered(), nullptr) << dialogTexts().join("|").toStdString();
    SettlementGate::unreadable(SettlementKind::Payment, {Order::fromJson(hall3())}, std::nullopt);
    proxy.setFault("GET", "/pos/order/", ProxyFault::edited([](Json &reply) {
                       reply["result"]["is_paid"] = true;
                       reply["result"]["order_status"] = "Paid";
                   }));
    OrdersScreen *screen = openTable(QStringLiteral("Hall 3"), 1);
    ASSERT_NE(screen, nullptr) << dialogTexts().join("|").toStdString();
    pumpEvents(300);
    EXPECT_TRUE(screen->tableBloc().orderPaid());
    EXPECT_TRUE(screen->tableBloc().isPaymentOutcomeUnknown());
    EXPECT_FALSE(screen->bottomGroup()->isSendEnabled());
    EXPECT_TRUE(screen->bottomGroup()->isPayDrawnEnabled());
    SettlementGate::forget(Order::fromJson(hall3()));
}

} // namespace
