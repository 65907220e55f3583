// Cost of opening the check-bill screen in a 1280x720 window against the stand-in store server,
// for an order of 25, 50 and 100 lines: from "/checkbill-route" pushed on the navigator (the
// screen and its holders made, the holder's opening requests answered, the order's detail built)
// to the window painted. Waits sleep in the event loop, so the processor time is the screen's and
// the holder's own.

#include "app/application/check_bill/check_bill_bloc.h"
#include "app/core/credential_store.h"
#include "app/core/file_reader.h"
#include "app/core/in_memory_credential_store.h"
#include "app/core/preference_keys.h"
#include "app/view_desktop/screens/check_bill_screen/check_bill_center.h"
#include "app/view_desktop/screens/check_bill_screen/check_bill_screen.h"
#include "app/view_desktop/shell/route_generator.h"
#include "app/widgets/navigation/navigator.h"
#include "bench/demo_till.h"
#include "tests/support/store_server/store_server.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

// The demo day with order 1 grown to `lines` lines, a navigator in a 1280x720 window on the top
// screen's place, and the route argument of that order's check bill.
struct CheckBillScreenBench
{
    explicit CheckBillScreenBench(int lines) : lines(lines), server(BREVANE_TEST_FIXTURES "/demo")
    {
        server.data().updateAll([lines](brevane::Json &documents) {
            brevane::bench::growFirstOrder(documents, lines);
            return 0;
        });
        brevane::bench::signIn(server, keychain);

        arguments.orders = {brevane::bench::firstOrder(server)};

        window.resize(1280, 720);
        navigator = new brevane::Navigator(brevane::RouteGenerator::table(), &window);
        window.setCentralWidget(navigator);
        // The page below: "/payment" without orders shows only its back button.
        navigator->pushNamed(brevane::Routes::payment);
        window.show();
        QCoreApplication::processEvents();
    }
    ~CheckBillScreenBench()
    {
        close();
        brevane::CredentialStore::setInstance(nullptr);
        brevane::FileReader::changeSettings(
            [](brevane::FileReader::Settings &s) { s.apiBaseUrl.reset(); });
    }

    // Pushes the check bill of the order and waits for the order's detail with the holder idle.
    [[gnu::noinline]] bool openAndPaint()
    {
        screen = qobject_cast<brevane::CheckBillScreen *>(
            navigator->pushNamed(brevane::Routes::checkBill, QVariant::fromValue(arguments)));
        bool opened =
            screen && brevane::bench::waitInEventLoop([&] {
                return screen->center()->view() == brevane::CheckBillCenter::View::Detail &&
                       screen->checkBillBloc()->runningHandlers() == 0;
            });
        // The order opened must hold the lines asked for.
        openedLines = opened ? int(screen->checkBillBloc()->currentOrder().items.size()) : 0;
        opened = opened && openedLines == lines;
        // What changed shown and laid out, then one full paint, as the page's first frame.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        window.repaint();
        QCoreApplication::sendPostedEvents();
        return opened;
    }
    void close()
    {
        if (screen)
            navigator->pop();
        screen = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    int lines;
    // The lines of the order the last opening showed.
    int openedLines = 0;
    brevane::test::StoreServer server;
    brevane::InMemoryCredentialStore keychain;
    brevane::CheckBillArguments arguments;
    QMainWindow window;
    brevane::Navigator *navigator = nullptr;
    brevane::CheckBillScreen *screen = nullptr;
};

void BM_CheckBillScreenOpen(benchmark::State &state)
{
    const int lines = int(state.range(0));
    CheckBillScreenBench bench(lines);
    for (auto _ : state) {
        if (!bench.openAndPaint()) {
            state.SkipWithError("the check-bill screen did not open on the order's detail");
            return;
        }
        state.PauseTiming();
        // The widgets the opened screen holds: what showing, laying out and painting it walks.
        state.counters["widgets"] = double(bench.screen->findChildren<QWidget *>().size());
        brevane::bench::grabOnce(bench.window, QStringLiteral("check_bill_open_%1").arg(lines));
        bench.close();
        state.ResumeTiming();
    }
    state.counters["lines"] = bench.openedLines;
}
BENCHMARK(BM_CheckBillScreenOpen)
    ->Arg(25)
    ->Arg(50)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same opening, of an order whose lines all differ and differ again in every round: the
// next table's order, whose names and amounts the screen has not drawn before.
void BM_CheckBillScreenOpenVaried(benchmark::State &state)
{
    const int lines = int(state.range(0));
    CheckBillScreenBench bench(lines);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench.arguments.orders = {brevane::bench::nextVariedOrder(bench.server, ++round)};
        state.ResumeTiming();
        if (!bench.openAndPaint()) {
            state.SkipWithError("the check-bill screen did not open on the order's detail");
            return;
        }
        state.PauseTiming();
        bench.close();
        state.ResumeTiming();
    }
    state.counters["lines"] = bench.openedLines;
}
BENCHMARK(BM_CheckBillScreenOpenVaried)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
