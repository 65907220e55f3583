// Cost of the order list on a busy day: 500 orders fetched from the stand-in store server,
// decoded, freed of finished orders, sorted and drawn in the grid.

#include "app/application/order_list/order_list_bloc.h"
#include "app/core/credential_store.h"
#include "app/core/file_reader.h"
#include "app/core/in_memory_credential_store.h"
#include "app/view_desktop/screens/order_list/order_data_table.h"
#include "tests/support/store_server/store_server.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QTableView>

#include <benchmark/benchmark.h>

namespace {

// Each benchmark round sends a reload event to the list bloc, runs the event loop until another
// loaded state is reported, compares the grid's row count with the expected one and grabs its
// picture. benchDayOrders() builds the reply once, before timing starts, and shownOrders() repeats
// its index rules to get the expected count, so the two must change together. The credential store
// and the reader settings are set through static calls, hence set before the bloc is made and
// cleared after it is gone.
constexpr int kBenchListOrders = 500;

// The orders of benchDayOrders() the list shows once finished ones are hidden: paid orders and
// orders without guests (every 11th and every 7th) are left out.
constexpr int shownOrders()
{
    // Of the indices 0 to 499, 46 are multiples of 11, 72 are multiples of 7 and 7 are both, so
    // 111 are left out and 389 remain.
    int shown = 0;
    for (int i = 0; i < kBenchListOrders; ++i)
        shown += (i % 11 != 0 && i % 7 != 0) ? 1 : 0;
    return shown;
}

brevane::Json benchDayOrders()
{
    brevane::Json list = brevane::Json::array();
    const char *statuses[] = {"Order", "Check", "Escort", "PrintCheck", "Ready"};
    for (int i = 0; i < kBenchListOrders; ++i) {
        // Index 1 gives sequence 499, table T1, status Check and two guests, and is shown; index 0
        // is both paid and without guests, and is not.
        list.push_back({{"store_code", "ST01"},
                        {"open_date", "20260115"},
                        {"order_sequence", kBenchListOrders - i},
                        {"table_code", "T" + std::to_string(i)},
                        {"table_name", "Table " + std::to_string(i)},
                        {"guest", i % 7 == 0 ? -1 : 2},
                        {"order_status", statuses[i % 5]},
                        {"is_paid", i % 11 == 0},
                        {"is_deleted", false},
                        {"staff_name", "Mai"},
                        {"start_at", "20260115113000"},
                        {"total_price", 100000 + i}});
    }
    return brevane::Json{{"order_list", list},
                         {"order_total", kBenchListOrders},
                         {"net_sales", 0},
                         {"flash_total", 0}};
}

void BM_OrderList500FetchedFilteredSortedDrawn(benchmark::State &state)
{
    brevane::test::StoreServer server;
    const brevane::Json reply = benchDayOrders();
    server.route("GET", "/pos/order/list/", brevane::test::Access::Public,
                 [reply](const brevane::test::StoreRequest &, brevane::test::StoreServer &) {
                     return brevane::test::StoreReply::ok(reply);
                 });
    brevane::InMemoryCredentialStore keychain;
    brevane::CredentialStore::setInstance(&keychain);
    brevane::FileReader::changeSettings([&](brevane::FileReader::Settings &s) {
        s.apiBaseUrl = server.baseUrl();
        s.storeId = QStringLiteral("ST01");
        s.posNo = QStringLiteral("01");
    });
    {
        // The bloc is declared before the grid that holds its raw pointer, so the grid is
        // destroyed first at the end of this block.
        auto list = brevane::makeBloc<brevane::OrderListBloc>(brevane::Pos{});
        brevane::OrderDataTable grid(list.get(), {});
        grid.resize(760, 580);
        grid.show();
        int loaded = 0;
        // Counting loaded states tells a new arrival from the loaded state left by the round
        // before.
        QObject::connect(list.get(), &brevane::BlocBase::stateChanged, &grid, [&] {
            if (holds_alternative<brevane::OrderListLoaded>(list->state()))
                ++loaded;
        });
        for (auto _ : state) {
            const int before = loaded;
            list->add(brevane::GetOrderListEvent{true});
            QElapsedTimer waited;
            waited.start();
            while (loaded == before && waited.elapsed() < 10000)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
            if (loaded == before) {
                // Leaving by break, not return, still reaches the clean-up below the block.
                state.SkipWithError("no list arrived");
                break;
            }
            if (grid.view()->model()->rowCount() != shownOrders()) {
                state.SkipWithError("the grid does not show the day's unfinished orders");
                break;
            }
            benchmark::DoNotOptimize(grid.grab());
        }
        state.SetItemsProcessed(state.iterations() * shownOrders());
    }
    // The keychain is a local, so its pointer must be withdrawn before the function ends.
    brevane::CredentialStore::setInstance(nullptr);
    brevane::FileReader::changeSettings(
        [&](brevane::FileReader::Settings &s) { s.apiBaseUrl.reset(); });
}
BENCHMARK(BM_OrderList500FetchedFilteredSortedDrawn)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
