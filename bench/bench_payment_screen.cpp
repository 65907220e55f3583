// Cost of the payment screen in a 1280x720 window against the stand-in store server, for an
// order of 25, 50 and 100 lines:
// - opening: from "/payment" pushed on the navigator (the route's argument read, the screen and
//   its holders made, the holder's opening requests answered, the bill detail built) to the
//   window painted;
// - one later event: a payment type picked on the left column (the cash panel) or the bill
//   detail picked again, or a keypad digit typed on the cash panel, from the event to what it
//   changed painted;
// - a tile tap in a category of four pages of promotions (the generic centre panel).
// Waits sleep in the event loop, so the processor time is the screen's and the holder's own.

#include "app/application/keyboard/keyboard_bloc.h"
#include "app/application/payment/payment_bloc.h"
#include "app/core/credential_store.h"
#include "app/core/file_reader.h"
#include "app/core/in_memory_credential_store.h"
#include "app/core/preference_keys.h"
#include "app/view_desktop/screens/payment/payment_screen.h"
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

constexpr int kPaymentBenchPromotions = 4 * brevane::PaymentBloc::kPromotionPageSize;

// The demo day with order 1 grown to `lines` lines and 96 unpaid promotions, a navigator in a
// 1280x720 window, and the route argument of that order's payment.
struct PaymentScreenBench
{
    explicit PaymentScreenBench(int lines) : lines(lines), server(BREVANE_TEST_FIXTURES "/demo")
    {
        server.data().updateAll([lines](brevane::Json &documents) {
            brevane::bench::growFirstOrder(documents, lines);
            brevane::Json &promotions = documents["master_data"]["promotions"];
            brevane::Json unpaid;
            for (const brevane::Json &p : promotions) {
                if (p.value("payment_type", brevane::Json()) == brevane::Json("Unpaid"))
                    unpaid = p;
            }
            for (int i = 1; i < kPaymentBenchPromotions; ++i) {
                brevane::Json copy = unpaid;
                copy["payment_code"] = "U" + std::to_string(i);
                copy["promotion_id"] = "U" + std::to_string(i);
                promotions.push_back(copy);
            }
            return 0;
        });
        brevane::bench::signIn(server, keychain);

        argument = brevane::PaymentScreen::routeArgument(std::nullopt,
                                                         {brevane::bench::firstOrder(server)});

        window.resize(1280, 720);
        navigator = new brevane::Navigator(brevane::RouteGenerator::table(), &window);
        window.setCentralWidget(navigator);
        // The page below: "/payment" without orders shows only its back button.
        navigator->pushNamed(brevane::Routes::payment);
        window.show();
        QCoreApplication::processEvents();
    }
    ~PaymentScreenBench()
    {
        close();
        brevane::CredentialStore::setInstance(nullptr);
        brevane::FileReader::changeSettings(
            [&](brevane::FileReader::Settings &s) { s.apiBaseUrl.reset(); });
    }

    // Pushes the payment of the order and waits for its bill detail: the holder idle on it and
    // the panels rebuilt from its last state. Fails unless the order opened holds `lines` lines.
    bool open()
    {
        screen = qobject_cast<brevane::PaymentScreen *>(
            navigator->pushNamed(brevane::Routes::payment, argument));
        if (!screen || !settledOn(QStringLiteral("Detail")))
            return false;
        openedLines = int(screen->paymentBloc()->currentOrder().items.size());
        return openedLines == lines;
    }
    [[gnu::noinline]] bool openAndPaint()
    {
        const bool opened = open();
        paint();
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

    bool settledOn(const QString &type)
    {
        const bool settled = brevane::bench::waitInEventLoop([&] {
            brevane::PaymentBloc *bloc = screen->paymentBloc();
            return bloc->runningHandlers() == 0 && bloc->selectedCategoryType() == type &&
                   !holds_alternative<brevane::PaymentLoading>(bloc->state());
        });
        screen->rebuildNow();
        return settled;
    }

    // Shows and lays out what changed and paints the whole window once, as the first frame of
    // a page would: the queued shows and layouts first, then one full paint, then whatever is
    // left (the window's own update request then finds nothing to paint).
    void paint()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        window.repaint();
        QCoreApplication::sendPostedEvents();
    }
    // Shows and lays out what changed and paints what needs it, as the next frame after an
    // event would (the window's update request paints only what was marked dirty).
    void paintChanges() { QCoreApplication::sendPostedEvents(); }

    bool follow(brevane::PaymentEvent event, const QString &type)
    {
        screen->paymentBloc()->add(std::move(event));
        const bool settled = settledOn(type);
        paintChanges();
        return settled;
    }
    // The timed event of a benchmark, apart so an instruction count can be limited to it.
    [[gnu::noinline]] bool timedFollow(brevane::PaymentEvent event, const QString &type)
    {
        return follow(std::move(event), type);
    }

    int lines;
    // The lines of the order the last opening showed.
    int openedLines = 0;
    brevane::test::StoreServer server;
    brevane::InMemoryCredentialStore keychain;
    QVariantMap argument;
    QMainWindow window;
    brevane::Navigator *navigator = nullptr;
    brevane::PaymentScreen *screen = nullptr;
};

void BM_PaymentScreenOpen(benchmark::State &state)
{
    const int lines = int(state.range(0));
    PaymentScreenBench bench(lines);
    for (auto _ : state) {
        if (!bench.openAndPaint()) {
            state.SkipWithError("the payment screen did not open on the order's bill detail");
            return;
        }
        state.PauseTiming();
        // The widgets the opened screen holds: what showing, laying out and painting it walks.
        state.counters["widgets"] = double(bench.screen->findChildren<QWidget *>().size());
        brevane::bench::grabOnce(bench.window, QStringLiteral("payment_open_%1").arg(lines));
        bench.close();
        state.ResumeTiming();
    }
    state.counters["lines"] = bench.openedLines;
}
BENCHMARK(BM_PaymentScreenOpen)
    ->Arg(25)
    ->Arg(50)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same opening, of an order whose lines all differ and differ again in every round: the
// next table's order, whose names and amounts the screen has not drawn before.
void BM_PaymentScreenOpenVaried(benchmark::State &state)
{
    const int lines = int(state.range(0));
    PaymentScreenBench bench(lines);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench.argument = brevane::PaymentScreen::routeArgument(
            std::nullopt, {brevane::bench::nextVariedOrder(bench.server, ++round)});
        state.ResumeTiming();
        if (!bench.openAndPaint()) {
            state.SkipWithError("the payment screen did not open on the order's bill detail");
            return;
        }
        state.PauseTiming();
        bench.close();
        state.ResumeTiming();
    }
    state.counters["lines"] = bench.openedLines;
}
BENCHMARK(BM_PaymentScreenOpenVaried)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

// Arguments: the lines, then what is picked: 0 the cash payment type (from the bill detail),
// 1 the bill detail (from the cash panel).
void BM_PaymentScreenTypePicked(benchmark::State &state)
{
    const int lines = int(state.range(0));
    const bool detail = state.range(1) == 1;
    const QString cash = brevane::toWire(brevane::PaymentType::Cash);
    PaymentScreenBench bench(lines);
    if (!bench.open()) {
        state.SkipWithError("the payment screen did not open on the order's bill detail");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        const bool ready = detail ? bench.follow(brevane::FetchPromotionsRequest{cash}, cash)
                                  : bench.follow(brevane::SplitBillScreenRequest{}, "Detail");
        state.ResumeTiming();
        const bool picked = detail ? bench.timedFollow(brevane::SplitBillScreenRequest{}, "Detail")
                                   : bench.timedFollow(brevane::FetchPromotionsRequest{cash}, cash);
        if (!ready || !picked) {
            state.SkipWithError("the payment type was not picked");
            return;
        }
        state.PauseTiming();
        // What the window shows after the first pick of each size.
        brevane::bench::grabOnce(
            bench.window, QStringLiteral("payment_%1_%2")
                              .arg(detail ? QStringLiteral("detail") : QStringLiteral("cash"))
                              .arg(lines));
        state.ResumeTiming();
    }
    state.counters["lines"] = bench.openedLines;
}
BENCHMARK(BM_PaymentScreenTypePicked)
    ->ArgsProduct({{25, 50, 100}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A keypad digit on the cash panel: the digit typed, the panels following the keypad and the
// holder, and what changed painted. The typed value is cleared untimed every round.
void BM_PaymentScreenKeypadDigit(benchmark::State &state)
{
    const int lines = int(state.range(0));
    const QString cash = brevane::toWire(brevane::PaymentType::Cash);
    PaymentScreenBench bench(lines);
    if (!bench.open() || !bench.follow(brevane::FetchPromotionsRequest{cash}, cash)) {
        state.SkipWithError("the cash panel did not open");
        return;
    }
    brevane::KeyboardBloc *keypad = bench.screen->keyboardBloc();
    // The typed amount shows on the keypad; the holder follows it only while notes are counted.
    const auto typed = [&](brevane::KeyboardEvent key, qint64 value) {
        keypad->add(std::move(key));
        const bool followed = brevane::bench::waitInEventLoop(
            [&] { return brevane::keyboardWholeNumber(keypad->value()) == value; });
        const bool settled = bench.settledOn(cash);
        bench.paintChanges();
        return followed && settled;
    };
    for (auto _ : state) {
        const bool pressed = typed(brevane::PressNumber{true, qint64(7)}, 7);
        state.PauseTiming();
        const bool cleared = typed(brevane::SetValue{true, qint64(0)}, 0);
        state.ResumeTiming();
        if (!pressed || !cleared) {
            state.SkipWithError("the digit was not followed");
            return;
        }
    }
    state.counters["lines"] = bench.openedLines;
}
BENCHMARK(BM_PaymentScreenKeypadDigit)
    ->Arg(25)
    ->Arg(50)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_PaymentScreenCategoryOfFourPages(benchmark::State &state)
{
    PaymentScreenBench bench(100);
    const QString unpaid = brevane::toWire(brevane::PaymentType::Unpaid);
    if (!bench.open() || !bench.follow(brevane::FetchPromotionsRequest{unpaid}, unpaid) ||
        bench.screen->paymentBloc()->promotionPages().size() != 4) {
        state.SkipWithError("the category did not open on four pages");
        return;
    }
    const brevane::PromotionPtr first =
        bench.screen->paymentBloc()->promotionPages().first().first();
    // A tap on the tile puts its payment on the bill, the next takes it off.
    const auto onTheBill = [&] {
        for (const brevane::PromotionPtr &p :
             bench.screen->paymentBloc()->currentOrder().promotions) {
            if (p && p->code == first->code)
                return true;
        }
        return false;
    };
    bool held = onTheBill();
    for (auto _ : state) {
        if (!bench.timedFollow(brevane::AddUnpaidPromotionRequest{first}, unpaid) ||
            onTheBill() == held) {
            state.SkipWithError("the tile tap did not put its payment on or off the bill");
            return;
        }
        held = !held;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PaymentScreenCategoryOfFourPages)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
