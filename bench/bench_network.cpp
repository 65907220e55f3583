// A burst of requests to the stand-in store server over loopback: 200 GETs in flight at once,
// each made the way a repository makes it (a client of its own, one request), so the figure
// shows what connection handling costs the application when a screen fans out its requests.

#include "app/core/credential_store.h"
#include "app/core/file_reader.h"
#include "app/core/in_memory_credential_store.h"
#include "app/network/api_client.h"
#include "app/network/api_exception.h"
#include "tests/support/store_server/store_server.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <string>

namespace {

using brevane::ApiClient;
using brevane::ApiResponse;
using brevane::QueryParameters;

// Each iteration starts its burst of coroutines one after another, then turns the Qt event loop
// until the tally they share shows that all have finished or a minute has passed. The store
// server, the credential store and the base URL are set up before the first client is created,
// because a request depends on them. The last two are process-wide and are undone at the end.
constexpr int kBurstRequests = 200;

struct BurstTally
{
    int finished = 0;
    int failed = 0;
};

QCoro::Task<> burstRequest(int id, BurstTally *tally)
{
    try {
        ApiClient client = co_await ApiClient::create();
        const QueryParameters query{{"q", id}};
        const ApiResponse reply = co_await client.get(QStringLiteral("/burst/%1/").arg(id), query);
        // An absent id reads as -1, which matches no request since ids start at 0, so such a reply
        // counts as failed.
        if (reply.data.value("id", -1) != id)
            ++tally->failed;
    } catch (const brevane::ApiException &) {
        ++tally->failed;
    }
    // Reached after an ApiException too: with 3 failures among 200 requests, finished still gets
    // to 200 and the wait ends at once.
    ++tally->finished;
}

void BM_TwoHundredConcurrentGets(benchmark::State &state)
{
    brevane::test::StoreServer server;
    server.route("GET", "/burst/{id}/", brevane::test::Access::Public,
                 [](const brevane::test::StoreRequest &request, brevane::test::StoreServer &) {
                     // The id from the path goes back in the body, so each coroutine can tell its
                     // own reply from another's.
                     return brevane::test::StoreReply::ok(
                         brevane::Json{{"id", std::stoi(request.params.at("id"))},
                                       {"q", request.query("q").value_or("")}});
                 });
    brevane::InMemoryCredentialStore keychain;
    brevane::CredentialStore::setInstance(&keychain);
    brevane::FileReader::changeSettings(
        [&](brevane::FileReader::Settings &s) { s.apiBaseUrl = server.baseUrl(); });

    for (auto _ : state) {
        BurstTally tally;
        std::vector<QCoro::Task<>> running;
        running.reserve(kBurstRequests);
        // A QCoro task runs from the moment it is called up to its first real suspension, so the
        // whole burst is started before the event loop is turned.
        for (int id = 0; id < kBurstRequests; ++id)
            running.push_back(burstRequest(id, &tally));
        QElapsedTimer waited;
        waited.start();
        // The limit of 60 seconds turns a reply that never comes into the error below instead of a
        // hang.
        while (tally.finished < kBurstRequests && waited.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        if (tally.finished < kBurstRequests || tally.failed > 0) {
            state.SkipWithError("not every request of the burst was answered");
            break;
        }
        state.PauseTiming();
        // Emptied between iterations, untimed, so that the log does not carry one burst's requests
        // into the next.
        server.requests().clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kBurstRequests);

    // The keychain and the server are locals, so the settings that refer to them are withdrawn
    // before they are destroyed; a failed burst leaves the loop by break and comes through here
    // too.
    brevane::CredentialStore::setInstance(nullptr);
    brevane::FileReader::changeSettings(
        [&](brevane::FileReader::Settings &s) { s.apiBaseUrl.reset(); });
}
BENCHMARK(BM_TwoHundredConcurrentGets)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
