// Cost of the payment screen following its holder: one event whose two states (loading, then
// the result) rebuild the screen, for an order of 100 lines shown in the bill detail and for a
// category of four pages of promotions in the centre. Measured on a 1280x720 screen against the
// stand-in store server, the old panels' deletion included.

#include "app/application/payment/payment_bloc.h"
#include "app/core/credential_store.h"
#include "app/core/file_reader.h"
#include "app/core/in_memory_credential_store.h"
#include "app/core/preference_keys.h"
#include "app/view_desktop/screens/payment/payment_screen.h"
#include "tests/support/store_server/store_server.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

namespace {

constexpr int kPaymentBenchLines = 100;
constexpr int kPaymentBenchPromotions = 4 * brevane::PaymentBloc::kPromotionPageSize;

bool paymentBenchWait(const std::function<bool()> &done)
{
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    return done();
}

// The demo day with order 1 grown to 100 lines and 96 unpaid promotions, and a payment screen
// of that order opened on its bill detail.
struct PaymentScreenBench
{
    PaymentScreenBench() : server(BREVANE_TEST_FIXTURES "/demo")
    {
        server.data().updateAll([](brevane::Json &documents) {
            for (brevane::Json &order : documents["orders"]) {
                if (order.value("order_sequence", brevane::Json()) != brevane::Json(1))
                    continue;
                const brevane::Json line = order["items"][0];
                order["items"] = brevane::Json::array();
                for (int i = 0; i < kPaymentBenchLines; ++i) {
                    brevane::Json copy = line;
                    copy["order_line"] = i + 1;
                    order["items"].push_back(copy);
                }
            }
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
        brevane::CredentialStore::setInstance(&keychain);
        brevane::FileReader::apiBaseUrl = server.baseUrl();
        brevane::FileReader::storeId = QStringLiteral("ST01");
        brevane::FileReader::posNo = QStringLiteral("01");
        bool written = false;
        [](brevane::InMemoryCredentialStore &store, QString token, bool &done) -> QCoro::Task<> {
            co_await store.write(brevane::PreferenceKeys::USER_TOKEN, token);
            done = true;
        }(keychain, QString::fromStdString(server.issueToken("S001")), written);
        paymentBenchWait([&] { return written; });

        brevane::Order order;
        for (const brevane::Json &o : server.data().get("orders")) {
            if (o.value("order_sequence", brevane::Json()) == brevane::Json(1))
                order = brevane::Order::fromJson(o);
        }
        screen =
            std::make_unique<brevane::PaymentScreen>(std::nullopt, QList<brevane::Order>{order});
        screen->resize(1280, 720);
        screen->show();
        opened = settledOn(QStringLiteral("Detail"));
    }
    ~PaymentScreenBench()
    {
        screen.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        brevane::CredentialStore::setInstance(nullptr);
        brevane::FileReader::apiBaseUrl.reset();
    }

    bool settledOn(const QString &type)
    {
        return paymentBenchWait([&] {
            brevane::PaymentBloc *bloc = screen->paymentBloc();
            return bloc->runningHandlers() == 0 && bloc->selectedCategoryType() == type &&
                   !std::holds_alternative<brevane::PaymentLoading>(bloc->state());
        });
    }

    // One event, its two states, and the rebuilt screen laid out.
    void follow(brevane::PaymentEvent event)
    {
        screen->paymentBloc()->add(std::move(event));
        screen->rebuildNow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    brevane::test::StoreServer server;
    brevane::InMemoryCredentialStore keychain;
    std::unique_ptr<brevane::PaymentScreen> screen;
    bool opened = false;
};

void BM_PaymentScreenDetailOf100Lines(benchmark::State &state)
{
    PaymentScreenBench bench;
    if (!bench.opened) {
        state.SkipWithError("the payment screen did not open");
        return;
    }
    for (auto _ : state)
        bench.follow(brevane::SplitBillScreenRequest{});
    state.SetItemsProcessed(state.iterations() * kPaymentBenchLines);
}
BENCHMARK(BM_PaymentScreenDetailOf100Lines)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PaymentScreenCategoryOfFourPages(benchmark::State &state)
{
    PaymentScreenBench bench;
    if (!bench.opened) {
        state.SkipWithError("the payment screen did not open");
        return;
    }
    bench.screen->paymentBloc()->add(brevane::FetchPromotionsRequest{QStringLiteral("Unpaid")});
    if (!bench.settledOn(QStringLiteral("Unpaid")) ||
        bench.screen->paymentBloc()->promotionPages().size() != 4) {
        state.SkipWithError("the category did not open on four pages");
        return;
    }
    const brevane::PromotionPtr first =
        bench.screen->paymentBloc()->promotionPages().first().first();
    for (auto _ : state)
        bench.follow(brevane::AddUnpaidPromotionRequest{first});
    state.SetItemsProcessed(state.iterations() * kPaymentBenchPromotions);
}
BENCHMARK(BM_PaymentScreenCategoryOfFourPages)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
