// Every operation of the table, catalog and master-data clients against what can go wrong: a
// failed request is shown once and ends in the operation's failure result or reaches the caller,
// another success status gives the operation's result for it, and a body of the wrong shape is a
// decoding error.

#include "tests/integration/store_clients/store_client_fixture.h"
#include "tests/integration/store_clients/store_client_operations.h"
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
                    QStringLiteral("apiError.common"));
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
