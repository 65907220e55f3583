// Cost of a product tap on the order screen's right-hand side: an order of N lines (each with two
// option groups), loaded for its table from the stand-in store server as the order screen loads
// it, shown by the order lines panel, the total bar and the left header in a 1280x720 window; one
// iteration adds a product as its tap does, lets every panel follow the holder's states and
// paints the window. The added line is removed untimed, so every iteration starts from the same
// N lines. The holder adds lines only to the order of a table, hence the load.

#include "app/application/order_action_button/order_action_button_bloc.h"
#include "app/application/table_order/table_order_bloc.h"
#include "app/view_desktop/screens/order/left_header/left_header_group_button_widget.h"
#include "app/view_desktop/screens/order/lines/list_order_item_widget.h"
#include "app/view_desktop/screens/order/total_price_group_widget.h"
#include "bench/demo_till.h"
#include "tests/support/store_server/store_server.h"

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

// The timed part of a tap, apart so an instruction count can be limited to it; whether the line
// was added.
[[gnu::noinline]] bool orderTapBenchAdd(brevane::TableOrderBloc &holder,
                                        const std::shared_ptr<brevane::Product> &product,
                                        int lines, QWidget &window, QPixmap &frame)
{
    holder.add(brevane::AddProductToOrder{product, 1});
    orderTapBenchSettle([&] { return holder.order()->items.size() == lines + 1; });
    window.render(&frame);
    return holder.order()->items.size() == lines + 1;
}

// The stand-in store server holding the bench's order for table T01, the terminal signed in to it.
struct OrderTapBenchServer
{
    explicit OrderTapBenchServer(const brevane::Order &order)
    {
        const brevane::Json reply{{"result", order.toJson()}};
        server.route("GET", "/pos/order/", brevane::test::Access::Public,
                     [reply](const brevane::test::StoreRequest &, brevane::test::StoreServer &) {
                         return brevane::test::StoreReply::ok(reply);
                     });
        brevane::bench::signIn(server, keychain);
    }
    ~OrderTapBenchServer()
    {
        brevane::CredentialStore::setInstance(nullptr);
        brevane::FileReader::changeSettings(
            [](brevane::FileReader::Settings &s) { s.apiBaseUrl.reset(); });
    }

    brevane::test::StoreServer server;
    brevane::InMemoryCredentialStore keychain;
};

void BM_OrderScreenProductTap(benchmark::State &state)
{
    const int lines = int(state.range(0));
    OrderTapBenchServer store(orderTapBenchOrder(lines));
    auto holder = brevane::makeBloc<brevane::TableOrderBloc>(nullptr, brevane::Pos{});
    auto mode = brevane::makeBloc<brevane::OrderActionButtonBloc>();
    QWidget window;
    window.resize(1280, 720);
    auto *column = new QVBoxLayout(&window);
    column->addWidget(new brevane::LeftHeaderGroupButtonWidget(*mode, *holder));
    column->addWidget(new brevane::ListOrderItemWidget(holder.get(), nullptr), 1);
    column->addWidget(new brevane::TotalPriceGroupWidget(*holder));
    window.show();
    brevane::Table table;
    table.id = brevane::Json("T01");
    table.name = QStringLiteral("Table 1");
    holder->add(brevane::InitialOrderItemsRequested{table, true, qint64(1),
                                                     QStringLiteral("20260115")});
    brevane::bench::waitInEventLoop(
        [&] { return holds_alternative<brevane::TableDetailLoadedSuccess>(holder->state()); });
    if (!holder->order() || holder->order()->items.size() != lines) {
        state.SkipWithError("the order was not loaded");
        return;
    }
    holder->add(brevane::RefreshOrderItemsRequest{});
    orderTapBenchSettle([&] { return holder->order()->items.size() == lines; });
    auto product = std::make_shared<brevane::Product>();
    product->code = QStringLiteral("D102");
    product->name = QStringLiteral("Black coffee");
    product->price = 30000;
    QPixmap frame(window.size());
    brevane::bench::grabOnce(window, QStringLiteral("order_tap_%1").arg(lines));
    if (!qEnvironmentVariableIsEmpty("BREVANE_BENCH_GRAB")) {
        // The window after a tap too, the line added and selected; removed again before timing.
        holder->add(brevane::AddProductToOrder{product, 1});
        orderTapBenchSettle([&] { return holder->order()->items.size() == lines + 1; });
        brevane::bench::grabOnce(window, QStringLiteral("order_tap_%1_added").arg(lines));
        holder->add(brevane::DeleteOrderItemRequest{lines});
        orderTapBenchSettle([&] { return holder->order()->items.size() == lines; });
    }
    for (auto _ : state) {
        if (!orderTapBenchAdd(*holder, product, lines, window, frame)) {
            state.SkipWithError("the product was not added");
            break;
        }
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
