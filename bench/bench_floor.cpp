// Cost of the floor as the desktop sees it: a full load of 200 tables in 10 areas from the
// stand-in store server, grouped and one area handed out, and a refresh of the same floor; then
// the same with the floor's content drawn: 50, 100 or 200 tables in one area built into cells and
// painted in a 1280x720 window, on the first load, on each refresh, and on a redraw without a
// request.

#include "app/application/http_error/http_error_bloc.h"
#include "app/application/table/table_bloc.h"
#include "app/core/credential_store.h"
#include "app/core/file_reader.h"
#include "app/core/in_memory_credential_store.h"
#include "app/view_desktop/screens/table/table_cell.h"
#include "app/view_desktop/screens/table/tables_widget.h"
#include "bench/demo_till.h"
#include "tests/support/store_server/store_server.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

#include <benchmark/benchmark.h>

namespace {

constexpr int kFloorAreas = 10;
constexpr int kFloorTables = 200;

// Sleeps in the event loop until `done` holds after a state of `floor`, or ten seconds passed. A
// polling wait would spin the processor while the server works and count that spin as the
// floor's cost.
void waitForFloor(brevane::BlocBase &floor, const std::function<bool()> &done)
{
    if (done())
        return;
    QEventLoop loop;
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    QObject::connect(&floor, &brevane::BlocBase::stateChanged, &loop, [&] {
        if (done())
            loop.quit();
    });
    loop.exec();
}

brevane::Json floorTablesReply(int areaCount, int tableCount)
{
    brevane::Json tables = brevane::Json::array();
    for (int i = 0; i < tableCount; ++i) {
        const std::string area = std::to_string(i % areaCount + 1);
        tables.push_back({{"table_code", "T" + std::to_string(i)},
                          {"table_name", "Table " + std::to_string(i)},
                          {"table_status", i % 3 == 0 ? "Order" : "Ready"},
                          {"table_type", "normal"},
                          {"tag_number", area},
                          {"tag_name", "Area " + area},
                          {"area_code", "A" + area},
                          {"area_name", "Area " + area},
                          {"order", nullptr},
                          {"table_pos_x", 40 * (i % 5)},
                          {"table_pos_y", 40 * (i / 5 % 4)},
                          {"table_width", 180},
                          {"table_height", 160}});
    }
    return tables;
}

brevane::Json floorAreasReply(int areaCount)
{
    brevane::Json areas = brevane::Json::array();
    for (int a = 1; a <= areaCount; ++a)
        areas.push_back({{"tag_number", std::to_string(a)}, {"tag_name", "Area"}});
    return areas;
}

// A floor server, terminal settings and one floor holder for a benchmark's life.
struct FloorBench
{
    // The floor of `tableCount` tables in `areaCount` areas; the first load hands out area
    // `shownArea`.
    explicit FloorBench(int areaCount = kFloorAreas, QString shownArea = QStringLiteral("3"),
                        int tableCount = kFloorTables)
        : areaCount(areaCount), tableCount(tableCount)
    {
        const brevane::Json tables = floorTablesReply(areaCount, tableCount);
        const brevane::Json areas = floorAreasReply(areaCount);
        server.route("GET", "/pos/tables/", brevane::test::Access::Public,
                     [tables](const brevane::test::StoreRequest &, brevane::test::StoreServer &) {
                         return brevane::test::StoreReply::ok(tables);
                     });
        server.route("GET", "/pos/get_all_table_area/", brevane::test::Access::Public,
                     [areas](const brevane::test::StoreRequest &, brevane::test::StoreServer &) {
                         return brevane::test::StoreReply::ok(areas);
                     });
        brevane::CredentialStore::setInstance(&keychain);
        brevane::FileReader::changeSettings([&](brevane::FileReader::Settings &s) {
            s.apiBaseUrl = server.baseUrl();
            s.storeId = QStringLiteral("ST01");
            s.posNo = QStringLiteral("01");
        });
        httpErrors = brevane::makeBloc<brevane::HttpErrorBloc>();
        floor = brevane::makeBloc<brevane::TableBloc>(*httpErrors);
        QObject::connect(
            floor.get(), &brevane::BlocBase::stateChanged, floor.get(), [this, shownArea] {
                if (holds_alternative<brevane::TableLoadingSuccess>(floor->state()))
                    ++handedOut;
                if (holds_alternative<brevane::TableInitialBottomButton>(floor->state()))
                    floor->add(brevane::FetchingTableByAreaRequested{shownArea});
            });
    }
    ~FloorBench()
    {
        floor.reset();
        httpErrors.reset();
        brevane::CredentialStore::setInstance(nullptr);
        brevane::FileReader::changeSettings(
            [&](brevane::FileReader::Settings &s) { s.apiBaseUrl.reset(); });
    }

    // Adds `event` and runs the event loop until one more area was handed out.
    bool handOut(brevane::TableEvent event)
    {
        const int before = handedOut;
        floor->add(std::move(event));
        waitForFloor(*floor, [&] { return handedOut > before; });
        return handedOut > before && floor->tables().size() == tableCount / areaCount;
    }

    int areaCount;
    int tableCount;

    brevane::test::StoreServer server;
    brevane::InMemoryCredentialStore keychain;
    brevane::BlocPtr<brevane::HttpErrorBloc> httpErrors;
    brevane::BlocPtr<brevane::TableBloc> floor;
    int handedOut = 0;
};

void BM_FloorFullLoad200Tables(benchmark::State &state)
{
    FloorBench bench;
    for (auto _ : state) {
        if (!bench.handOut(brevane::FetchingAllTableRequestedForDesktop{})) {
            state.SkipWithError("the floor was not handed out");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kFloorTables);
}
BENCHMARK(BM_FloorFullLoad200Tables)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FloorRefresh200Tables(benchmark::State &state)
{
    FloorBench bench;
    if (!bench.handOut(brevane::FetchingAllTableRequestedForDesktop{})) {
        state.SkipWithError("the floor was not loaded");
        return;
    }
    for (auto _ : state) {
        if (!bench.handOut(brevane::RefreshStateTableForDesktop{})) {
            state.SkipWithError("the refresh handed out nothing");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kFloorTables);
}
BENCHMARK(BM_FloorRefresh200Tables)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor's content over one area of N tables (of `areas` areas of N tables each), in a shown
// 1280x720 window, ten cells a row.
struct FloorContentBench
{
    explicit FloorContentBench(int tableCount, int areas = 1)
        : tables(tableCount), bench{areas, QStringLiteral("1"), tableCount * areas}
    {
        brevane::FileReader::changeSettings(
            [&](brevane::FileReader::Settings &s) { s.numberOfTableItems = 10; });
        window.resize(1280, 720);
        window.show();
        // The window's first expose (its backing store made and painted empty) is the window's
        // cost, not the floor's: the floor is built in a window already shown.
        QCoreApplication::processEvents();
        // The picture the window is painted into is made and touched here: a new picture of the
        // window's size in every round cost the system's page faults for its memory (up to
        // 20 ms a round on this machine, in some rounds and not others).
        frame.fill(Qt::white);
    }
    ~FloorContentBench()
    {
        brevane::FileReader::changeSettings(
            [](brevane::FileReader::Settings &s) { s.numberOfTableItems = 5; });
    }

    // Runs `start`, waits until the area is handed out and built, and paints the window as the
    // screen would show it.
    bool drawn(const std::function<void()> &start)
    {
        const int before = bench.handedOut;
        start();
        // The content follows the holder from its own connection, made before this wait's.
        waitForFloor(*bench.floor, [&] {
            return bench.handedOut > before && content && content->cells().size() == tables;
        });
        QCoreApplication::processEvents();
        window.render(&frame);
        return content && content->cells().size() == tables;
    }
    // An area handed out again from what was loaded, drawn; apart so an instruction count can be
    // limited to it.
    [[gnu::noinline]] bool areaDrawn(const QString &area)
    {
        return drawn([&] { bench.floor->add(brevane::FetchingTableByAreaRequested{area}); });
    }
    // The content made and its first area drawn; apart so an instruction count can be limited to
    // it.
    [[gnu::noinline]] bool firstDrawn()
    {
        return drawn([&] { open(); });
    }
    // Whether every cell shows a table of `area` (table i stands in area i % areas + 1).
    bool showsArea(const QString &area) const
    {
        if (!content || content->cells().isEmpty())
            return false;
        for (const brevane::TableCell *cell : content->cells()) {
            const int table = cell->name().section(QLatin1Char(' '), 1).toInt();
            if (QString::number(table % bench.areaCount + 1) != area)
                return false;
        }
        return true;
    }
    // The content is made as the floor screen makes it: it asks for the full load itself.
    void open()
    {
        content = new brevane::TablesWidget(*bench.floor, {}, false, &window);
        content->setGeometry(window.rect());
        content->show();
    }

    int tables;
    FloorBench bench;
    QWidget window;
    QImage frame{1280, 720, QImage::Format_ARGB32_Premultiplied};
    brevane::TablesWidget *content = nullptr;
};

void BM_FloorContentBuild(benchmark::State &state)
{
    const int tables = int(state.range(0));
    for (auto _ : state) {
        // Each round is the floor opened afresh: a new holder and a new content.
        state.PauseTiming();
        auto floor = std::make_unique<FloorContentBench>(tables);
        state.ResumeTiming();
        if (!floor->firstDrawn()) {
            state.SkipWithError("the floor was not drawn");
            break;
        }
        state.PauseTiming();
        floor.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * tables);
}
BENCHMARK(BM_FloorContentBuild)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_FloorContentRefresh(benchmark::State &state)
{
    const int tables = int(state.range(0));
    FloorContentBench floor(tables);
    if (!floor.drawn([&] { floor.open(); })) {
        state.SkipWithError("the floor was not drawn");
        return;
    }
    for (auto _ : state) {
        if (!floor.drawn([&] { floor.bench.floor->add(brevane::RefreshStateTableForDesktop{}); })) {
            state.SkipWithError("the refresh drew nothing");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * tables);
}
BENCHMARK(BM_FloorContentRefresh)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The user-interface share of a refresh: the same area handed out again from what was loaded
// (no request), its cells given their content again and painted.
void BM_FloorContentRedraw(benchmark::State &state)
{
    const int tables = int(state.range(0));
    FloorContentBench floor(tables);
    if (!floor.drawn([&] { floor.open(); })) {
        state.SkipWithError("the floor was not drawn");
        return;
    }
    for (auto _ : state) {
        if (!floor.drawn([&] {
                floor.bench.floor->add(brevane::FetchingTableByAreaRequested{QStringLiteral("1")});
            })) {
            state.SkipWithError("the area was not drawn again");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * tables);
}
BENCHMARK(BM_FloorContentRedraw)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// An area switch: the floor of two areas of N tables each, the other area handed out from what was
// loaded, its cells built and painted.
void BM_FloorAreaSwitch(benchmark::State &state)
{
    const int tables = int(state.range(0));
    FloorContentBench floor(tables, 2);
    if (!floor.drawn([&] { floor.open(); })) {
        state.SkipWithError("the floor was not drawn");
        return;
    }
    brevane::bench::grabOnce(floor.window, QStringLiteral("floor_area_%1").arg(tables));
    bool second = false;
    for (auto _ : state) {
        second = !second;
        const QString area = second ? QStringLiteral("2") : QStringLiteral("1");
        if (!floor.areaDrawn(area) || !floor.showsArea(area)) {
            state.SkipWithError("the area switched to was not drawn");
            break;
        }
        // Both areas as a switch leaves them (only with BREVANE_BENCH_GRAB, once each).
        brevane::bench::grabOnce(floor.window,
                                 QStringLiteral("floor_area_%1_switched_%2").arg(tables).arg(area));
    }
    state.SetItemsProcessed(state.iterations() * tables);
}
BENCHMARK(BM_FloorAreaSwitch)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
