// Cost of the order screen's right-hand side after a quantity change: an order of N lines,
// each with two option groups and a topping line, shown by the order lines panel, the total bar
// and the left header in a 1280x720 window; one iteration changes the quantity of the selected
// line, lets every panel follow the holder's states and paints the window.

#include "app/application/order_action_button/order_action_button_bloc.h"
#include "app/application/table_order/table_order_bloc.h"
#include "app/view_desktop/screens/order/left_header/left_header_group_button_widget.h"
#include "app/view_desktop/screens/order/lines/list_order_item_widget.h"
#include "app/view_desktop/screens/order/total_price_group_widget.h"
#include "bench/demo_till.h"

#include <QCoreApplication>
#include <QPixmap>
#include <QVBoxLayout>
#include <QWidget>

#include <benchmark/benchmark.h>

namespace {

brevane::ProductOptionItem orderScreenBenchOption(const QString &code, qint64 group)
{
    brevane::ProductOptionItem item;
    item.code = code;
    item.name = QStringLiteral("Option ") + code;
    item.price = 5000;
    item.isSelected = true;
    item.index = group;
    return item;
}

brevane::Order orderScreenBenchOrder(int lines)
{
    brevane::Order order;
    order.openDate = QStringLiteral("20260115");
    order.orderCode = brevane::Json(1);
    for (int i = 0; i < lines; ++i) {
        brevane::OrderItem line;
        line.menuCode = QStringLiteral("P%1").arg(i);
        line.menuName = QStringLiteral("Product with a longer name %1").arg(i);
        // A line without its product refuses every quantity change.
        line.product = std::make_shared<brevane::Product>();
        line.product->code = line.menuCode;
        line.product->name = line.menuName;
        line.product->price = 45000;
        line.quantity = 1 + i % 3;
        line.price = 45000;
        line.totalPrice = line.price * line.quantity;
        line.isNew = i >= lines / 2;
        line.orderTime = QStringLiteral("1230");
        line.printStatus = line.isNew ? std::nullopt : std::optional(QStringLiteral("Success"));
        for (qint64 g = 0; g < 2; ++g) {
            brevane::ProductOption group;
            group.title = QStringLiteral("Group %1").arg(g);
            group.count = 1;
            group.items = {orderScreenBenchOption(QStringLiteral("O%1%2").arg(i).arg(g), g)};
            line.toppings.append(group);
        }
        brevane::OrderItem topping;
        topping.menuCode = QStringLiteral("T%1").arg(i);
        topping.menuName = QStringLiteral("Topping %1").arg(i);
        topping.quantity = 1;
        topping.price = 10000;
        topping.totalPrice = 10000;
        line.toppingItems = {topping};
        order.items.append(line);
    }
    return order;
}

void orderScreenSettle(const std::function<bool()> &done)
{
    for (int guard = 0; guard < 1000 && !done(); ++guard)
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// One quantity change followed and painted, apart so an instruction count can be limited to it.
[[gnu::noinline]] bool orderScreenChangeQuantity(brevane::TableOrderBloc &holder, int lines,
                                                 qint64 quantity, QWidget &window, QPixmap &frame)
{
    holder.add(brevane::ChangeQuantityOrderItemRequest{quantity});
    orderScreenSettle([&] { return holder.order()->items[lines - 1].quantity == quantity; });
    if (holder.order()->items[lines - 1].quantity != quantity)
        return false;
    window.render(&frame);
    return true;
}

void BM_OrderScreenQuantityChange(benchmark::State &state)
{
    const int lines = int(state.range(0));
    auto holder = brevane::makeBloc<brevane::TableOrderBloc>(nullptr, brevane::Pos{},
                                                             orderScreenBenchOrder(lines));
    auto mode = brevane::makeBloc<brevane::OrderActionButtonBloc>();
    QWidget window;
    window.resize(1280, 720);
    auto *column = new QVBoxLayout(&window);
    column->addWidget(new brevane::LeftHeaderGroupButtonWidget(*mode, *holder));
    auto *panel = new brevane::ListOrderItemWidget(holder.get(), nullptr);
    column->addWidget(panel, 1);
    column->addWidget(new brevane::TotalPriceGroupWidget(*holder));
    window.show();
    holder->add(brevane::RefreshOrderItemsRequest{});
    holder->add(brevane::SelectOrderItemRequest{lines - 1, false});
    orderScreenSettle(
        [&] { return holder->selectedIndex() == lines - 1 && panel->rows().size() == lines; });
    // The lines the panel shows: the order's, all of them.
    const int shownLines = int(panel->rows().size());
    if (holder->selectedIndex() != lines - 1 || shownLines != lines) {
        state.SkipWithError("the order's lines were not shown with the last one selected");
        return;
    }
    QPixmap frame(window.size());
    qint64 quantity = 2;
    for (auto _ : state) {
        quantity = quantity == 2 ? 3 : 2;
        if (!orderScreenChangeQuantity(*holder, lines, quantity, window, frame)) {
            state.SkipWithError("the quantity was not changed");
            break;
        }
        brevane::bench::grabOnce(window, QStringLiteral("order_quantity_%1").arg(lines));
    }
    state.counters["lines"] = shownLines;
}
BENCHMARK(BM_OrderScreenQuantityChange)
    ->Arg(25)
    ->Arg(50)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
