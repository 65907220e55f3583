// Cost of the order lines panel on a long order: 100 lines, each with two topping lines and two
// option items, redrawn after one more of the selected line.

#include "app/application/table_order/table_order_bloc.h"
#include "app/view_desktop/screens/order/lines/list_order_item_widget.h"
#include "app/view_desktop/screens/order/lines/order_item_widget.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPixmap>

#include <functional>

#include <benchmark/benchmark.h>

namespace {

// Events go to the table's bloc, and the event loop is turned until the panel's rows show the
// outcome, so the measured time runs from the request to the painted panel. The same line in the
// middle of the order gains one in every iteration and is never set back, which is why each check
// compares with the quantity read just before it and not with a fixed number.
constexpr int kBenchOrderLines = 100;

// Runs the event loop until `done` holds, or ten seconds passed.
bool waitUntil(const std::function<bool()> &done)
{
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asked once more after the loop, so a condition met during the last turn still counts even if
    // the time has run out.
    return done();
}

brevane::Order benchLongOrder()
{
    brevane::Order order;
    order.storeId = QStringLiteral("ST01");
    order.openDate = QStringLiteral("20260115");
    order.orderCode = brevane::Json(1);
    for (int i = 0; i < kBenchOrderLines; ++i) {
        brevane::OrderItem line;
        line.product = std::make_shared<brevane::Product>();
        line.product->code = QStringLiteral("P%1").arg(i);
        line.product->name = QStringLiteral("Beef noodle soup %1").arg(i);
        line.product->price = 65000;
        line.menuCode = line.product->code;
        line.quantity = 1 + i % 3;
        line.price = 65000;
        line.totalPrice = line.price * line.quantity;
        line.isNew = true;
        for (int t = 0; t < 2; ++t) {
            brevane::OrderItem topping;
            topping.menuName = QStringLiteral("Egg %1").arg(t);
            topping.quantity = line.quantity;
            topping.price = 5000;
            topping.totalPrice = 5000 * line.quantity;
            line.toppingItems.append(topping);
        }
        brevane::ProductOption group;
        for (int o = 0; o < 2; ++o) {
            brevane::ProductOptionItem item;
            item.name = QStringLiteral("Extra herbs %1").arg(o);
            item.index = o;
            item.price = 2000;
            group.items.append(item);
        }
        line.toppings.append(group);
        order.items.append(line);
    }
    return order;
}

void BM_OrderLinesRedraw100LinesAfterOneMore(benchmark::State &state)
{
    // Declared before the panel, which is given a plain pointer to it, so the panel is destroyed
    // first.
    auto table =
        brevane::makeBloc<brevane::TableOrderBloc>(nullptr, brevane::Pos{}, benchLongOrder());
    brevane::ListOrderItemWidget panel(table.get(), nullptr);
    panel.resize(520, 440);
    panel.show();
    table->add(brevane::SelectOrderItemRequest{kBenchOrderLines / 2, false});
    if (!waitUntil([&] { return panel.rows().size() == kBenchOrderLines; })) {
        state.SkipWithError("the panel did not show the order's lines");
        return;
    }
    // Handles what showing the panel left pending, so that it does not fall into the first
    // iteration's time.
    QCoreApplication::processEvents();
    // Reads the quantity from the row widget and not from the order, so the wait ends when the
    // panel has caught up. The row is looked up on every call, so one replaced in the meantime
    // does no harm.
    const auto shownQuantity = [&] {
        return panel.rows().at(kBenchOrderLines / 2)->line().quantity;
    };
    for (auto _ : state) {
        // Must be read before the event is added, since the bloc may change the order from then
        // on.
        const qint64 before = table->order()->items[kBenchOrderLines / 2].quantity;
        table->add(brevane::PlusQuantityOrderItemRequested{kBenchOrderLines / 2});
        if (!waitUntil([&] { return shownQuantity() == before + 1; })) {
            state.SkipWithError("\"+\" did not raise the line's quantity on the panel");
            break;
        }
        QCoreApplication::processEvents();
        // Grabbing renders the whole panel into a pixmap, which brings the painting into the
        // measured time without waiting for the screen.
        benchmark::DoNotOptimize(panel.grab());
    }
}
BENCHMARK(BM_OrderLinesRedraw100LinesAfterOneMore)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
