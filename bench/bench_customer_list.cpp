// Cost of a customer search answered with a whole customer base: 100,000 customers read from the
// stand-in server, decoded and shown in the desktop suggestion box, or in the list of the
// handheld's customer screen, each of which makes only the rows in view. Each round searches again
// with another text that finds them all. Both runs also bound the resident memory the process
// takes on for the whole base.

#include "app/application/customer/customer_bloc.h"
#include "app/core/clock.h"
#include "app/view_desktop/screens/customer/search_customer_group.h"
#include "app/view_mobile/routes/mobile_routes.h"
#include "app/view_mobile/screens/customer/crm_customer_screen.h"
#include "app/view_mobile/screens/customer/customer_list_screen.h"
#include "app/widgets/lazy_list_view.h"
#include "app/widgets/navigation/navigator.h"
#include "bench/demo_till.h"
#include "tests/support/resident_memory.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>

namespace {

constexpr int kBaseCustomers = 100000;
// The rows a box five rows high makes: those in view and one past each edge.
constexpr int kMostRowsMade = 8;
// The rows the handheld's list a page high makes.
constexpr int kMostHandheldRowsMade = 24;
// The resident memory the box or the handheld may take on for the whole base, over what it held
// before the first search: the reply, the customers decoded from it and the list's model of them,
// with room for the allocator keeping what it freed. A list of one widget per row took a gigabyte
// for 80,000 customers.
constexpr qint64 kGrowthBoundKib = 300 * 1024;

// The resident memory a run takes on: after its first search (rss_growth_kib) and the most after
// any search (rss_growth_most_kib), which must stay within the bound. What the allocator kept of
// earlier runs goes back first, so that the growth is this run's whatever ran before it.
class Growth
{
public:
    Growth() : m_before((malloc_trim(0), brevane::test::residentKb())), m_most(m_before) {}
    void sample()
    {
        const qint64 now = brevane::test::residentKb();
        if (m_afterFirst < 0)
            m_afterFirst = now;
        m_most = std::max(m_most, now);
    }
    void report(benchmark::State &state) const
    {
        if (m_afterFirst < 0)
            return;
        state.counters["rss_growth_kib"] = double(m_afterFirst - m_before);
        state.counters["rss_growth_most_kib"] = double(m_most - m_before);
        if (m_most - m_before > kGrowthBoundKib)
            state.SkipWithError(qPrintable(
                QStringLiteral("the resident memory grew by %1 MiB for the customer base")
                    .arg((m_most - m_before) / 1024)));
    }

private:
    qint64 m_before;
    qint64 m_afterFirst = -1;
    qint64 m_most;
};

// The system clock with the search's typing pause taken out, so a round measures the search.
class NoPauseClock : public brevane::SystemClock
{
public:
    std::unique_ptr<brevane::Ticker> startPeriodic(int, QObject *context,
                                                   std::function<void()> tick) override
    {
        return SystemClock::startPeriodic(0, context, std::move(tick));
    }
};

void BM_CustomerList100000SearchedAndShown(benchmark::State &state)
{
    brevane::test::StoreServer server;
    server.data().set("customers", brevane::Json{{"customers", brevane::Json::array()},
                                                 {"base_size", kBaseCustomers}});
    brevane::InMemoryCredentialStore keychain;
    brevane::bench::signIn(server, keychain);
    NoPauseClock clock;
    brevane::Clock::setInstance(&clock);
    {
        auto customers = brevane::makeBloc<brevane::CustomerBloc>();
        brevane::SearchCustomerGroup search(customers.get());
        search.resize(600, 400);
        search.show();
        // Both texts find every customer: all phone numbers start with 090.
        const QString texts[] = {QStringLiteral("09"), QStringLiteral("090")};
        int round = 0;
        Growth growth;
        for (auto _ : state) {
            search.field()->setText(texts[round++ % 2]);
            const bool shown = brevane::bench::waitInEventLoop([&] {
                return search.isSuggestionBoxShown() && !search.searchingDialog() &&
                       customers->runningHandlers() == 0 &&
                       search.suggestions()->count() == kBaseCustomers;
            });
            if (!shown) {
                state.SkipWithError("the search did not show the whole customer base");
                break;
            }
            brevane::LazyListView *box = search.suggestions();
            box->verticalScrollBar()->setValue(box->verticalScrollBar()->maximum());
            if (!box->shownRow(kBaseCustomers - 1) || box->shownRows().size() > kMostRowsMade) {
                state.SkipWithError("the box does not make just the rows in view");
                break;
            }
            benchmark::DoNotOptimize(box->grab());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            growth.sample();
        }
        state.SetItemsProcessed(state.iterations() * kBaseCustomers);
        growth.report(state);
    }
    brevane::Clock::setInstance(nullptr);
    brevane::CredentialStore::setInstance(nullptr);
    brevane::FileReader::changeSettings(
        [&](brevane::FileReader::Settings &s) { s.apiBaseUrl.reset(); });
}
BENCHMARK(BM_CustomerList100000SearchedAndShown)->Unit(benchmark::kMillisecond)->UseRealTime();

// The handheld's customer list (an order's customer link) in its 390x844 window, searched with
// its search button. Counters: the resident memory taken on by the first search (rss_growth_kib)
// and the most it reached after any search of the run (rss_growth_most_kib), which must stay
// within the bound.
void BM_HandheldCustomerList100000SearchedAndShown(benchmark::State &state)
{
    brevane::test::StoreServer server;
    server.data().set("customers", brevane::Json{{"customers", brevane::Json::array()},
                                                 {"base_size", kBaseCustomers}});
    brevane::InMemoryCredentialStore keychain;
    brevane::bench::signIn(server, keychain);
    {
        QWidget window;
        window.resize(390, 844);
        auto *column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        auto *navigator = new brevane::Navigator(brevane::mobile::routeTable(), &window);
        column->addWidget(navigator);
        auto *screen = new brevane::mobile::CustomerListScreen(
            std::nullopt, [](const std::optional<brevane::Customer> &) {});
        navigator->push(screen);
        window.show();
        brevane::mobile::customer_list::Body *all = screen->tabWidget()->body(0);
        brevane::CustomerBloc &holder = screen->holder();
        // The list of the last search: that of a search before is hidden until it is deleted.
        const auto shownList = [&]() -> brevane::LazyListView * {
            for (brevane::LazyListView *list : all->findChildren<brevane::LazyListView *>()) {
                if (list->isVisible())
                    return list;
            }
            return nullptr;
        };
        brevane::bench::waitInEventLoop([&] { return all->isVisible(); });

        Growth growth;
        // Both texts find every customer: all phone numbers start with 090.
        const QString texts[] = {QStringLiteral("09"), QStringLiteral("090")};
        int round = 0;
        for (auto _ : state) {
            const QPointer<brevane::LazyListView> previous = shownList();
            all->textField()->field()->setText(texts[round++ % 2]);
            all->textField()->searchButton()->click();
            brevane::LazyListView *rows = nullptr;
            const bool shown = brevane::bench::waitInEventLoop([&] {
                rows = holder.runningHandlers() == 0 ? shownList() : nullptr;
                return rows && rows != previous.data() && rows->count() == kBaseCustomers;
            });
            if (!shown) {
                state.SkipWithError("the search did not show the whole customer base");
                break;
            }
            rows->verticalScrollBar()->setValue(rows->verticalScrollBar()->maximum());
            if (!rows->shownRow(kBaseCustomers - 1) ||
                rows->shownRows().size() > kMostHandheldRowsMade) {
                state.SkipWithError("the list does not make just the rows in view");
                break;
            }
            benchmark::DoNotOptimize(window.grab());
            // The list of the search before goes, as the application's event loop deletes it.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            growth.sample();
        }
        state.SetItemsProcessed(state.iterations() * kBaseCustomers);
        growth.report(state);
        navigator->pop();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    brevane::CredentialStore::setInstance(nullptr);
    brevane::FileReader::changeSettings(
        [&](brevane::FileReader::Settings &s) { s.apiBaseUrl.reset(); });
}
BENCHMARK(BM_HandheldCustomerList100000SearchedAndShown)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
