// Every operation of the table, catalog and master-data clients against what can go wrong: a
// failed request is shown once and ends in the operation's failure result or reaches the caller,
// another success status gives the operation's result for it, and a body of the wrong shape is a
// decoding error.

#include "tests/integration/store_clients/store_client_fixture.h"
#include "tests/integration/store_clients/store_client_operations.h"
#include "app/repositories/tablecheck_repository.h"
#include "tests/support/fault_proxy.h"
#include "tests/support/unconnectable_port.h"

#include <gtest/gtest.h>

namespace brevane::test {
namespace {

class StoreClientFailures : public StoreClientTest
{
protected:
    // Runs the operation with `fault` on its route and checks its outcome and the alerts.
    void expectUnder(const StoreOperation &operation, RouteFault fault, const QString &outcome,
                     const QString &alert)
    {
        SCOPED_TRACE(operation.name);
        errors.clear();
        server.requests().clear();
        server.setFault(operation.method, operation.path, std::move(fault));
        EXPECT_EQ(awaitTask(outcomeOf(operation)), outcome);
        server.clearFaults();
        EXPECT_EQ(server.requests().count(operation.method, operation.path), 1u);
        const std::vector<HttpError> &shown = errors.settle();
        if (alert.isEmpty()) {
            EXPECT_TRUE(shown.empty());
        } else {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown.front().message, alert);
        }
    }

    static QString failureOutcome(const StoreOperation &operation)
    {
        return operation.onFailure.isEmpty() ? QStringLiteral("raised") : operation.onFailure;
    }
};

TEST_F(StoreClientFailures, AServerErrorIsShownOnceAndEndsInTheFailureResult)
{
    for (const StoreOperation &operation : storeOperations())
        expectUnder(operation, RouteFault::error(500, "databaseUnavailable"),
                    failureOutcome(operation), QStringLiteral("apiError.internalServerError"));
}

TEST_F(StoreClientFailures, AMalformedBodyIsShownOnceAndEndsInTheFailureResult)
{
    for (const StoreOperation &operation : storeOperations())
        expectUnder(operation, RouteFault::malformed(200), failureOutcome(operation),
                    QStringLiteral("apiError.replyNotRead"));
}

TEST_F(StoreClientFailures, AnotherSuccessStatusGivesTheOperationsResultForIt)
{
    for (const StoreOperation &operation : storeOperations())
        expectUnder(operation, RouteFault::reply(201, operation.successBody),
                    operation.onOtherSuccess, QString());
}

TEST_F(StoreClientFailures, ABodyOfTheWrongShapeIsADecodingError)
{
    for (const StoreOperation &operation : storeOperations()) {
        if (operation.decodes)
            expectUnder(operation, RouteFault::reply(200, Json(42)), QStringLiteral("decode error"),
                        QString());
    }
}

// The store server closes a connection the terminal kept idle; a request written to it just then
// is lost before the server reads it. A read sent with a body (the options of a product, the
// e-promotion and reservation searches) goes again on a fresh connection and gives the server's
// answer with nothing shown; a request that changes data never goes twice.
TEST_F(StoreClientFailures, AReadSentWithABodyGoesAgainWhenItsConnectionIsClosedUnderIt)
{
    std::vector<StoreOperation> reads;
    for (const StoreOperation &operation : storeOperations()) {
        const std::string name = operation.name;
        if (name == "fetchToppingProduct" || name == "getEPromotionList")
            reads.push_back(operation);
    }
    reads.push_back({"fetchAllFromTablecheck", "POST", "/pos/table-check/reservation/search/",
                     QString(), Json(), QString(), true, [] {
                         return describeCall<TablecheckRepository>([](TablecheckRepository &r) {
                             return r.fetchAllFromTablecheck(Json::object());
                         });
                     }});
    ASSERT_EQ(reads.size(), 3u);
    FaultProxy proxy(server.port());
    settings.config([&](FileReader::Settings &s) { s.apiBaseUrl = proxy.baseUrl(); });
    for (const StoreOperation &operation : reads) {
        SCOPED_TRACE(operation.name);
        const QString answer = awaitTask(outcomeOf(operation));
        proxy.clearLog();
        proxy.setFault("POST", operation.path, ProxyFault::of(ProxyFault::Kind::ResetBefore));
        errors.clear();
        EXPECT_EQ(awaitTask(outcomeOf(operation)), answer);
        EXPECT_EQ(proxy.count("POST", operation.path), 2u);
        EXPECT_TRUE(errors.settle().empty());
    }

    // A change is not sent again: the sold-out list's write ends in its failure result.
    const std::vector<StoreOperation> all = storeOperations();
    const auto change = std::find_if(all.begin(), all.end(), [](const StoreOperation &operation) {
        return std::string_view(operation.name) == "soldOutListProductDTO";
    });
    ASSERT_NE(change, all.end());
    proxy.clearLog();
    proxy.setFault("POST", change->path, ProxyFault::of(ProxyFault::Kind::ResetBefore));
    EXPECT_EQ(awaitTask(outcomeOf(*change)), failureOutcome(*change));
    EXPECT_EQ(proxy.count("POST", change->path), 1u);
}

// No operation is left waiting on a server that never answers: every one of them times out at
// once, is shown once, and ends in its failure result. They run side by side with a short connect
// time-out.
TEST_F(StoreClientFailures, ATimeOutIsShownOnceAndEndsInTheFailureResult)
{
    UnconnectablePort silent;
    settings.config([&](FileReader::Settings &s) { s.apiBaseUrl = silent.baseUrl(); });
    settings.repository(
        [](BasePosRepository::Settings &s) { s.connectTimeout = std::chrono::milliseconds(300); });
    const std::vector<StoreOperation> operations = storeOperations();
    std::vector<std::optional<QString>> outcomes(operations.size());
    std::vector<QCoro::Task<>> running;
    for (size_t i = 0; i < operations.size(); ++i) {
        running.push_back(
            [](const StoreOperation &operation, std::optional<QString> *outcome) -> QCoro::Task<> {
                *outcome = co_await outcomeOf(operation);
            }(operations[i], &outcomes[i]));
    }
    const auto limit = std::chrono::milliseconds(30000);
    ASSERT_TRUE(waitUntil(
        [&] {
            return std::all_of(outcomes.begin(), outcomes.end(),
                               [](const auto &outcome) { return outcome.has_value(); });
        },
        static_cast<int>(limit.count())));

    for (size_t i = 0; i < operations.size(); ++i)
        EXPECT_EQ(*outcomes[i], failureOutcome(operations[i])) << operations[i].name;
    const std::vector<HttpError> &shown = errors.settle();
    EXPECT_EQ(shown.size(), operations.size());
    for (const HttpError &alert : shown) {
        EXPECT_EQ(alert.message, "apiError.requestTimeout");
        EXPECT_EQ(alert.type, HttpErrorType::connectionTimeout);
    }
}

} // namespace
} // namespace brevane::test
