// Cost of a customer search answered with a whole customer base: 100,000 customers read from the
// stand-in server, decoded and shown in the desktop suggestion box, which makes only the rows in
// view. Each round searches again with another text that finds them all.

#include "app/application/customer/customer_bloc.h"
#include "app/core/clock.h"
#include "app/view_desktop/screens/customer/search_customer_group.h"
#include "app/widgets/lazy_list_view.h"
#include "bench/demo_till.h"

#include <QLineEdit>
#include <QScrollBar>

#include <benchmark/benchmark.h>

namespace {

constexpr int kBaseCustomers = 100000;
// The rows a box five rows high makes: those in view and one past each edge.
constexpr int kMostRowsMade = 8;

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
        }
        state.SetItemsProcessed(state.iterations() * kBaseCustomers);
    }
    brevane::Clock::setInstance(nullptr);
    brevane::CredentialStore::setInstance(nullptr);
    brevane::FileReader::changeSettings(
        [&](brevane::FileReader::Settings &s) { s.apiBaseUrl.reset(); });
}
BENCHMARK(BM_CustomerList100000SearchedAndShown)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
