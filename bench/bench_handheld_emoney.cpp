// The handheld's e-money page left open on its QR code over ten minutes of countdown ticks, on a
// clock that runs twenty times faster than the wall clock (30 s of wall time), against the
// stand-in store server: the page polls the payment's status every second of its clock. What the
// process holds is counted after the first minute and at the end: the live timers of the window
// and the application, the server's requests still being answered, the resident memory and the
// heap in use. Growth of the timers or of the requests in flight, or heap growth beyond a small
// allowance, ends the benchmark with an error that says what grew.

#include "app/application/order_detail/order_detail_bloc.h"
#include "app/application/pos/pos_bloc.h"
#include "app/core/clock.h"
#include "app/domain/order/promotion.h"
#include "app/view_mobile/common/option_page_view.h"
#include "app/view_mobile/routes/mobile_routes.h"
#include "app/view_mobile/screens/payment/payment_emoney.h"
#include "app/view_mobile/shell/app.h"
#include "app/widgets/navigation/navigator.h"
#include "app/widgets/payment/time_counting.h"
#include "bench/demo_till.h"
#include "tests/support/store_server/handheld_order_demo.h"
#include "tests/support/store_server/store_server.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>

namespace {

using brevane::Json;

constexpr int kSpeed = 20;
constexpr qint64 kMinuteMs = 60 * 1000;
// The QR code stays valid for longer than the ten minutes, so the countdown runs throughout.
constexpr int kExpireInSeconds = 3600;
// What the heap in use may grow by over nine minutes of ticks before it counts as a leak: far
// below what one lost page area or one lost reply a tick would add (540 of them).
constexpr qint64 kHeapAllowanceKib = 256;

// A clock whose time runs `speed` times as fast as the wall clock from now on; its periodic ticks
// are the system clock's timers at the shortened interval.
class FastClock : public brevane::Clock
{
public:
    explicit FastClock(int speed) : m_speed(speed), m_start(QDateTime::currentDateTime())
    {
        m_elapsed.start();
        brevane::Clock::setInstance(this);
    }
    ~FastClock() override
    {
        if (&brevane::Clock::instance() == this)
            brevane::Clock::setInstance(nullptr);
    }
    QDateTime now() const override { return m_start.addMSecs(m_elapsed.elapsed() * m_speed); }
    std::unique_ptr<brevane::Ticker> startPeriodic(int intervalMs, QObject *context,
                                                   std::function<void()> tick) override
    {
        return m_system.startPeriodic(std::max(1, intervalMs / m_speed), context, std::move(tick));
    }
    // Milliseconds of this clock since it was made.
    qint64 elapsedMs() const { return m_elapsed.elapsed() * m_speed; }

private:
    int m_speed;
    QDateTime m_start;
    QElapsedTimer m_elapsed;
    brevane::SystemClock m_system;
};

// What the process holds at one moment.
struct Holding
{
    int timerObjects = 0; // QTimer objects under the application and its windows
    int activeTimers = 0; // timers registered with the event dispatcher by those objects
    qint64 residentKib = 0;
    qint64 heapKib = 0;
};

qint64 residentKib()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

Holding holdingNow()
{
    Holding holding;
    QList<QObject *> roots{QCoreApplication::instance()};
    for (QWidget *window : QApplication::topLevelWidgets())
        roots.append(window);
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    for (QObject *root : std::as_const(roots)) {
        QList<QObject *> objects = root->findChildren<QObject *>();
        objects.prepend(root);
        for (QObject *object : std::as_const(objects)) {
            holding.timerObjects += qobject_cast<QTimer *>(object) != nullptr;
            holding.activeTimers += int(dispatcher->registeredTimers(object).size());
        }
    }
    holding.residentKib = residentKib();
    holding.heapKib = qint64(mallinfo2().uordblks / 1024);
    return holding;
}

// The demo day with the half-eaten order of H01 paid by MoMo: the handheld's e-money page on the
// payment screen's order-detail holder, in the handheld's window, its QR code shown.
struct HandheldEmoneyBench
{
    HandheldEmoneyBench() : server(BREVANE_TEST_FIXTURES "/demo")
    {
        order = brevane::test::addHandheldDetailOrder(server);
        // Not paid yet, for as long as the page asks; the code outlives the ten minutes.
        server.data().updateAll([](Json &documents) {
            documents["epayments"]["status_script"] = Json::array({"1"});
            documents["epayments"]["expire_in"] = kExpireInSeconds;
            return 0;
        });
        brevane::bench::signIn(server, keychain);
        // The POS as the handheld reads it at start-up: the page shows its store.
        brevane::PosBloc &pos = brevane::mobile::App::instance().posBloc();
        pos.add(brevane::GetPosInfoForMb{QStringLiteral("01"), QStringLiteral("ST01"),
                                         QStringLiteral("VND")});
        brevane::bench::waitInEventLoop([&] { return pos.hasFetchedPos(); });

        holder = brevane::makeBloc<brevane::OrderDetailBloc>(pos.pos());
        holder->add(brevane::GetOrderDetailList{
            {{QStringLiteral("store_code"), QStringLiteral("ST01")},
             {QStringLiteral("table_code"), QStringLiteral("H01")},
             {QStringLiteral("open_date"),
              QString::fromStdString(order["open_date"].get<std::string>())},
             {QStringLiteral("order_sequence"), order["order_sequence"].get<qint64>()},
             {QStringLiteral("cleaning"), false}}});
        brevane::bench::waitInEventLoop(
            [&] { return holder->runningHandlers() == 0 && !holder->order().items.isEmpty(); });
        // The payment screen's MoMo button: the wallet pays what is due.
        const Json master = server.data().get("master_data");
        for (const Json &promotion : master["promotions"]) {
            if (promotion.value("payment_code", "") == "MOMO")
                holder->add(
                    brevane::AddPromotionOrderEvent{brevane::Promotion::fromJson(promotion)});
        }
        brevane::bench::waitInEventLoop([&] {
            return holder->runningHandlers() == 0 && !holder->order().emoneyPromotions().isEmpty();
        });

        window.resize(390, 844);
        auto *column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        navigator = new brevane::Navigator(brevane::mobile::routeTable(), &window);
        column->addWidget(navigator);
        page = new brevane::mobile::PaymentEmoney(*holder);
        navigator->push(page);
        window.show();
        brevane::bench::waitInEventLoop([&] { return page->page(0) != nullptr; });
        if (!shownPage())
            return;
        shownPage()->qrTile()->click();
        brevane::bench::waitInEventLoop(
            [&] { return holder->runningHandlers() == 0 && shownPage() && shownPage()->qrCode(); });
    }
    ~HandheldEmoneyBench()
    {
        navigator->pop();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        holder.reset();
        brevane::CredentialStore::setInstance(nullptr);
        brevane::FileReader::changeSettings(
            [](brevane::FileReader::Settings &s) { s.apiBaseUrl.reset(); });
    }

    brevane::mobile::EmoneyPage *shownPage() const
    {
        return page->pageCount() > 0 ? page->page(page->pager()->current()) : nullptr;
    }
    size_t inFlight()
    {
        size_t open = 0;
        for (const brevane::test::RecordedRequest &request : server.requests().all())
            open += request.status == 0;
        return open;
    }
    size_t polls() { return server.requests().count("POST", "/pos/epayment-status/"); }

    // Runs the event loop until the clock reaches `untilMs`; keeps the most requests seen in
    // flight and the polls answered, and clears the server's log between requests so that it does
    // not grow with the ticks.
    void runUntil(qint64 untilMs)
    {
        QTimer wake;
        wake.start(20);
        while (clock.elapsedMs() < untilMs) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            const size_t open = inFlight();
            mostInFlight = std::max(mostInFlight, open);
            if (open == 0 && server.requests().size() > 0) {
                pollsAnswered += polls();
                server.requests().clear();
            }
        }
    }

    FastClock clock{kSpeed};
    brevane::test::StoreServer server;
    brevane::InMemoryCredentialStore keychain;
    Json order;
    brevane::BlocPtr<brevane::OrderDetailBloc> holder;
    QWidget window;
    brevane::Navigator *navigator = nullptr;
    brevane::mobile::PaymentEmoney *page = nullptr;
    size_t mostInFlight = 0;
    size_t pollsAnswered = 0;
};

void BM_HandheldEmoneyTenMinutes(benchmark::State &state)
{
    for (auto _ : state) {
        HandheldEmoneyBench bench;
        brevane::mobile::EmoneyPage *shown = bench.shownPage();
        if (!shown || !shown->qrCode() || !shown->countdown()) {
            state.SkipWithError("the e-money page did not show its QR code and countdown");
            return;
        }
        const qint64 openedAt = bench.clock.elapsedMs();
        // The first minute fills what is made once (fonts, pictures, connections).
        bench.runUntil(openedAt + kMinuteMs);
        const Holding start = holdingNow();
        const size_t pollsBefore = bench.pollsAnswered + bench.polls();
        bench.runUntil(openedAt + 10 * kMinuteMs);
        // The last poll answered before counting.
        brevane::bench::waitInEventLoop([&] { return bench.inFlight() == 0; });
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const Holding end = holdingNow();
        const size_t polls = bench.pollsAnswered + bench.polls() - pollsBefore;

        state.counters["timers_start"] = start.activeTimers;
        state.counters["timers_end"] = end.activeTimers;
        state.counters["qtimers_start"] = start.timerObjects;
        state.counters["qtimers_end"] = end.timerObjects;
        state.counters["in_flight_max"] = double(bench.mostInFlight);
        state.counters["polls"] = double(polls);
        state.counters["rss_start_kib"] = double(start.residentKib);
        state.counters["rss_end_kib"] = double(end.residentKib);
        state.counters["heap_start_kib"] = double(start.heapKib);
        state.counters["heap_end_kib"] = double(end.heapKib);

        shown = bench.shownPage();
        const QString left =
            shown && shown->countdown() ? shown->countdown()->timeText() : QString();
        if (!shown || !shown->qrCode() || left.isEmpty()) {
            state.SkipWithError("the QR code or its countdown went before the ten minutes");
            return;
        }
        // Nine minutes of ticks at one poll a second, a few lost to a poll still waiting.
        if (polls < 9 * 60 / 2) {
            state.SkipWithError(
                qPrintable(QStringLiteral("only %1 status polls in nine minutes").arg(polls)));
            return;
        }
        QStringList grew;
        if (end.activeTimers > start.activeTimers || end.timerObjects > start.timerObjects)
            grew << QStringLiteral("timers %1 -> %2 (QTimer objects %3 -> %4)")
                        .arg(start.activeTimers)
                        .arg(end.activeTimers)
                        .arg(start.timerObjects)
                        .arg(end.timerObjects);
        if (bench.mostInFlight > 1)
            grew << QStringLiteral("%1 requests in flight at once").arg(bench.mostInFlight);
        if (end.heapKib - start.heapKib > kHeapAllowanceKib)
            grew << QStringLiteral("heap in use %1 -> %2 KiB").arg(start.heapKib).arg(end.heapKib);
        if (!grew.isEmpty()) {
            state.SkipWithError(qPrintable(QStringLiteral("grew over the ten minutes: ") +
                                           grew.join(QStringLiteral("; "))));
            return;
        }
    }
}
BENCHMARK(BM_HandheldEmoneyTenMinutes)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
