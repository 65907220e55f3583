// Cost of the handheld order detail of the waiter's day, in the handheld's 390x844 window against
// the stand-in store server: an order of N lines (25, 50, 100); one iteration changes the quantity
// of one line (the waiter's "+" on a line added since the last send, alternately "-"), lets the
// lines, the header and the totals follow the holder and paints what changed.
// Waits sleep in the event loop, so the processor time is the screen's and the holder's own.

#include "app/application/order_detail/order_detail_bloc.h"
#include "app/view_mobile/routes/mobile_routes.h"
#include "app/view_mobile/screens/order_detail/menu_list.h"
#include "app/view_mobile/screens/order_detail/menu_row.h"
#include "app/view_mobile/screens/order_detail/order_detail_screen.h"
#include "app/view_mobile/shell/app.h"
#include "app/widgets/navigation/navigator.h"
#include "bench/demo_till.h"
#include "tests/support/store_server/store_server.h"

#include <QCoreApplication>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

namespace {

using brevane::Json;

// The demo day with order 1 grown to `lines` lines, its order detail pushed on a navigator in the
// handheld's window.
struct HandheldDetailBench
{
    explicit HandheldDetailBench(int lines) : server(BREVANE_TEST_FIXTURES "/demo")
    {
        server.data().updateAll([lines](Json &documents) {
            brevane::bench::growFirstOrder(documents, lines);
            return 0;
        });
        brevane::bench::signIn(server, keychain);
        // The store's features, as the handheld reads them at start-up: the header shows its
        // buttons.
        brevane::mobile::App::instance().appFeatureBloc().add(brevane::FetchAppFeature{});
        brevane::bench::waitInEventLoop([] {
            return holds_alternative<brevane::AppFeatureFetchSuccess>(
                brevane::mobile::App::instance().appFeatureBloc().state());
        });
        const brevane::Order order = brevane::bench::firstOrder(server);
        brevane::OrderKey key;
        key.storeCode = QStringLiteral("ST01");
        key.tableCode = order.tableId;
        key.tableName = order.tableName;
        key.openDate = order.openDate;
        key.orderCode = order.orderCode.is_number() ? order.orderCode.get<qint64>() : 1;
        window.resize(390, 844);
        auto *column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        navigator = new brevane::Navigator(brevane::mobile::routeTable(), &window);
        column->addWidget(navigator);
        screen = new brevane::mobile::OrderDetailScreen(key, false);
        navigator->push(screen);
        window.show();
        brevane::bench::waitInEventLoop([&] {
            return holder().runningHandlers() == 0 &&
                   holds_alternative<brevane::order_detail::Loaded>(holder().state()) && list() &&
                   list()->rows().size() == lines;
        });
    }
    ~HandheldDetailBench()
    {
        navigator->pop();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        brevane::CredentialStore::setInstance(nullptr);
        brevane::FileReader::changeSettings(
            [](brevane::FileReader::Settings &s) { s.apiBaseUrl.reset(); });
    }

    brevane::OrderDetailBloc &holder() const { return screen->orderDetailBloc(); }
    brevane::mobile::MenuList *list() const
    {
        return screen->findChild<brevane::mobile::MenuList *>();
    }
    // The line not sent yet (the waiter's addition to a sent line), or -1.
    qsizetype pendingLine() const
    {
        const auto *loaded = get_if<brevane::order_detail::Loaded>(&holder().state());
        if (!loaded || !loaded->order)
            return -1;
        for (qsizetype i = 0; i < loaded->order->items.size(); ++i) {
            if (loaded->order->items[i].isNew)
                return i;
        }
        return -1;
    }
    qint64 quantityOf(qsizetype index) const
    {
        const auto *loaded = get_if<brevane::order_detail::Loaded>(&holder().state());
        return loaded && loaded->order && index >= 0 && index < loaded->order->items.size()
                   ? loaded->order->items[index].quantity
                   : -1;
    }

    // Sends one change of a line and waits until the holder has shown it and the window has
    // painted what changed.
    [[gnu::noinline]] bool change(brevane::OrderDetailListEvent event, qsizetype index,
                                  qint64 quantity)
    {
        holder().add(std::move(event));
        const bool shown = brevane::bench::waitInEventLoop(
            [&] { return holder().runningHandlers() == 0 && quantityOf(index) == quantity; });
        QCoreApplication::sendPostedEvents();
        return shown;
    }

    brevane::test::StoreServer server;
    brevane::InMemoryCredentialStore keychain;
    QWidget window;
    brevane::Navigator *navigator = nullptr;
    brevane::mobile::OrderDetailScreen *screen = nullptr;
};

void BM_HandheldOrderDetailLineChange(benchmark::State &state)
{
    const int lines = int(state.range(0));
    HandheldDetailBench bench(lines);
    if (!bench.list() || bench.list()->rows().size() != lines) {
        state.SkipWithError("the order detail did not show the order");
        return;
    }
    // The waiter's "+" on the last sent line adds a line of one to send; a second "+" makes it
    // two. From then on each iteration changes that line between two and three.
    bench.change(brevane::IncreOrderItemRequest{{lines - 1, {}}}, lines, 1);
    const qsizetype line = bench.pendingLine();
    if (line < 0 || !bench.change(brevane::IncreOrderItemRequest{{line, {}}}, line, 2)) {
        state.SkipWithError("the line to send was not added");
        return;
    }
    bench.window.repaint();
    brevane::bench::grabOnce(bench.window, QStringLiteral("handheld_detail_%1").arg(lines));
    qint64 quantity = 2;
    for (auto _ : state) {
        const bool up = quantity == 2;
        quantity = up ? 3 : 2;
        const bool shown =
            up ? bench.change(brevane::IncreOrderItemRequest{{line, {}}}, line, quantity)
               : bench.change(brevane::DecreOrderItemRequest{{line, {}}}, line, quantity);
        if (!shown) {
            state.SkipWithError("the line did not change");
            break;
        }
    }
    state.counters["lines"] = double(bench.list()->rows().size());
}
BENCHMARK(BM_HandheldOrderDetailLineChange)
    ->Arg(25)
    ->Arg(50)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
