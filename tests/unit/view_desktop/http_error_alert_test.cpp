/*
 * Sends real requests to the local store server with a fault set on one route, and follows each
 * failure to the user. The request throws to its caller, and separately one alert appears with a
 * translated text. Closing that alert moves the app's HTTP error holder to a dismissed state,
 * which carries the kind of error.
 */
#include "app/network/api_client.h"
#include "desktop_fixture.h"

#include <QPointer>

namespace brevane {
namespace {

using HttpErrorAlertTest = test::DesktopFixture;

// Runs the three failures in turn on one frame, so each case must close its alert and clear its
// fault before the next begins.
TEST_F(HttpErrorAlertTest, EachServerErrorIsOneAlertAndItsDismissalCarriesTheKind)
{
    showFrame();
    struct Case
    {
        const char *name;
        test::RouteFault fault;
        QString shown;
        // Empty for the refusal with a code, whose dismissal carries no kind; the other two expect
        // one.
        std::optional<HttpErrorType> type;
    };
    const QList<Case> cases = {
        {"coded refusal", test::RouteFault::error(400, "invalidPassword"),
         QStringLiteral("The password is not correct."), std::nullopt},
        {"refusal without a code", test::RouteFault::reply(400, Json::object()),
         QStringLiteral("Something went wrong. Please try again."), HttpErrorType::badResponse},
        {"dropped connection", test::RouteFault::drop(),
         QStringLiteral("Something went wrong. Please try again."), HttpErrorType::other},
    };
    HttpErrorBloc &errors = App::instance().httpErrorBloc();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.setFault("GET", "/pos/check-connect/", c.fault);
        // This coroutine lambda captures by reference, so the lambda must outlive the task. It
        // does, because awaitTask() finishes before the end of the loop body.
        auto request = [&]() -> QCoro::Task<> {
            ApiClient client = co_await ApiClient::create();
            co_await client.get(QStringLiteral("/pos/check-connect/"));
        };
        EXPECT_ANY_THROW(test::awaitTask(request()));
        // The alert may appear after the request has failed, so the test waits for it; the size
        // must be exactly one.
        ASSERT_TRUE(test::waitUntil([] { return DialogService::contexts().size() == 1; }));
        QPointer<QDialog> alert = DialogService::contexts().first();
        EXPECT_EQ(dialogText(alert), c.shown);

        click(alert, QStringLiteral("closeButton"));
        EXPECT_TRUE(alert.isNull());
        ASSERT_TRUE(test::waitUntil(
            [&] { return holds_alternative<HttpDialogDismissState>(errors.state()); }));
        EXPECT_EQ(get<HttpDialogDismissState>(errors.state()).type, c.type);
        server.clearFaults();
    }
}

} // namespace
} // namespace brevane
