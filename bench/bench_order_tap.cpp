// Cost of a product tap on the order screen's right-hand side: an order of N lines (half sent,
// half new, each with two option groups) shown by the order lines panel, the total bar and the
// left header in a 1280x720 window; one iteration adds a product as its tap does, lets every panel
// follow the holder's states and paints the window. The added line is removed untimed, so every
// iteration starts from the same N lines.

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

brevane::Order orderTapBenchOrder(int lines)
{
    brevane::Order order;
    order.openDate = QStringLiteral("20260115");
    order.orderCode = brevane::Json(1);
    for (int i = 0; i < lines; ++i) {
        brevane::OrderItem line;
        line.menuCode = QStringLiteral("P%1").arg(i);
        line.menuName = QStringLiteral("Product with a longer name %1").arg(i);
        // The row shows the product's name; a line without one would draw no name at all.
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
            brevane::ProductOptionItem option;
            option.code = QStringLiteral("O%1%2").arg(i).arg(g);
            option.name = QStringLiteral("Option ") + option.code;
            option.price = 5000;
            option.isSelected = true;
            option.index = g;
            brevane::ProductOption group;
            group.title = QStringLiteral("Group %1").arg(g);
            group.count = 1;
            group.items = {option};
            line.toppings.append(group);
        }
        order.items.append(line);
    }
    return order;
}

void orderTapBenchSettle(const std::function<bool()> &done)
{
    for (int guard = 0; guard < 1000 && !done(); ++guard)
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// The timed part of a tap, apart so an instruction count can be limited to it.
[[gnu::noinline]] void orderTapBenchAdd(brevane::TableOrderBloc &holder,
                                        const std::shared_ptr<brevane::Product> &product,
                                        int lines, QWidget &window, QPixmap &frame)
{
    holder.add(brevane::AddProductToOrder{product, 1});
    orderTapBenchSettle([&] { return holder.order()->items.size() == lines + 1; });
    window.render(&frame);
}

void BM_OrderScreenProductTap(benchmark::State &state)
{
    const int lines = int(state.range(0));
    auto holder = brevane::makeBloc<brevane::TableOrderBloc>(nullptr, brevane::Pos{},
                                                             orderTapBenchOrder(lines));
    auto mode = brevane::makeBloc<brevane::OrderActionButtonBloc>();
    QWidget window;
    window.resize(1280, 720);
    auto *column = new QVBoxLayout(&window);
    column->addWidget(new brevane::LeftHeaderGroupButtonWidget(*mode, *holder));
    column->addWidget(new brevane::ListOrderItemWidget(holder.get(), nullptr), 1);
    column->addWidget(new brevane::TotalPriceGroupWidget(*holder));
    window.show();
    holder->add(brevane::RefreshOrderItemsRequest{});
    orderTapBenchSettle([&] { return holder->order() && holder->order()->items.size() == lines; });
    auto product = std::make_shared<brevane::Product>();
    product->code = QStringLiteral("D102");
    product->name = QStringLiteral("Black coffee");
    product->price = 30000;
    QPixmap frame(window.size());
    brevane::bench::grabOnce(window, QStringLiteral("order_tap_%1").arg(lines));
    for (auto _ : state) {
        orderTapBenchAdd(*holder, product, lines, window, frame);
        state.PauseTiming();
        holder->add(brevane::DeleteOrderItemRequest{lines});
        orderTapBenchSettle([&] { return holder->order()->items.size() == lines; });
        state.ResumeTiming();
    }
    if (holder->order()->items.size() != lines)
        state.SkipWithError("the added line was not removed");
    state.counters["lines"] = lines;
}
BENCHMARK(BM_OrderScreenProductTap)
    ->Arg(25)
    ->Arg(50)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
