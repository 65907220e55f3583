// A reply forged as a damaged or hostile store server might: a whole number no field holds.
#include "tests/integration/fault_suite/fault_cells.h"

#include "app/application/table_order/table_order_bloc.h"
#include "app/core/translator.h"
#include "tests/support/fault_proxy.h"

#include <limits>

using namespace brevane;
using namespace brevane::test;

namespace {

class ForgedNumbers : public FaultCells, public ::testing::WithParamInterface<const char *>
{
protected:
    ForgedNumbers() : FaultCells(true), proxy(terminal.server.port())
    {
        settings.config([&](FileReader::Settings &s) { s.apiBaseUrl = proxy.baseUrl(); });
    }
    ~ForgedNumbers() override { proxy.clearFaults(); }

    FaultProxy proxy;
};

// Hall 3's order read with a pho of 2^64 - 1 is refused as unreadable, one alert, instead of a
// quantity that wraps to -1 and a bill below zero.
TEST_P(ForgedNumbers, AQuantityNoWholeNumberHoldsRefusesTheReadOnce)
{
    ASSERT_TRUE(cashierToTheFloor());
    ASSERT_TRUE(waitUntil([] { return cellOf(QStringLiteral("Hall 3")) != nullptr; }));
    OrdersScreen *screen = openFreeTable(QStringLiteral("Hall 3"), 2);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(addProduct(screen, 0, QStringLiteral("F102")));
    ASSERT_TRUE(tap(QStringLiteral("order_send_button")));
    ASSERT_TRUE(waitForRoute(Routes::table, 10000)) << dialogTexts().join("|").toStdString();

    proxy.clearLog();
    proxy.setFault("GET", "/pos/order/", ProxyFault::edited([](Json &reply) {
                       reply["result"]["items"][0]["quantity"] =
                           std::numeric_limits<std::uint64_t>::max();
                   }));
    TableCell *cell = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        cell = cellOf(QStringLiteral("Hall 3"));
        return cell && cell->label() == tableStatusLabel(TableStatus::Order);
    }));
    click(cell);
    ASSERT_TRUE(waitUntil([&] { return alerts() > 0 && !busy(); }, 15000))
        << dialogTexts().join("|").toStdString();
    pumpEvents(300);
    EXPECT_EQ(proxy.count("GET", "/pos/order/"), 1u);
    EXPECT_EQ(dialogTexts(), QStringList{brevane::tr(QStringLiteral("apiError.replyNotRead"))});
    if (auto *order = page<OrdersScreen>()) {
        if (order->tableBloc().order()) {
            for (const OrderItem &line : order->tableBloc().order()->items)
                EXPECT_GT(line.quantity, 0) << "no line of a forged quantity is shown";
        }
    }
    shot(QStringLiteral("fault_order_read_quantity_beyond_whole_numbers"));
    dismissAlerts();
    pumpEvents(300);
    EXPECT_EQ(alerts(), 0) << dialogTexts().join("|").toStdString();
    EXPECT_EQ(proxy.count("GET", "/pos/order/"), 1u) << "not read again by itself";
}

// Named for the fault suite's entry that runs it (opening a table's order).
INSTANTIATE_TEST_SUITE_P(Forged, ForgedNumbers, ::testing::Values("OpenTable_OrderQuantityBeyond"),
                         [](const ::testing::TestParamInfo<const char *> &info) {
                             return std::string(info.param);
                         });

} // namespace
