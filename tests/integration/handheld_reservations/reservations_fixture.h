#pragma once

#include "app/application/mobile_setting/mobile_setting_bloc.h"
#include "app/application/tablecheck/tablecheck_bloc.h"
#include "app/core/common_color.h"
#include "app/view_mobile/routes/mobile_routes.h"
#include "app/view_mobile/routes/order_start_openers.h"
#include "app/view_mobile/screens/top/top_screen.h"
#include "tests/integration/handheld_shell/handheld_fixture.h"
#include "tests/support/test_env.h"

#include <QDir>
#include <QTimeZone>

#include <vector>

namespace brevane::test {

// Saves `widget` to build/dev/shots/handheld_reservations/<name>.png for review.
inline void saveReservationShot(QWidget &widget, const QString &name)
{
    const QString dir = QStringLiteral(BREVANE_SOURCE_DIR "/build/dev/shots/handheld_reservations");
    QDir().mkpath(dir);
    pumpEvents(30);
    widget.grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// The new-order screen as the reservation list opened it.
struct OpenedCreateOrder
{
    std::optional<Reservation> reservation;
    QPointer<QWidget> page;
};

// A signed-in handheld in its 390x844 window on the stand-in store server, at noon of the demo
// day in the reservations' time zone, with a double in place of the new-order screen that
// records what it was opened with.
class HandheldReservations : public HandheldShell
{
protected:
    HandheldReservations()
    {
        mobile::setCreateOrderScreenOpener([this](Navigator &navigator,
                                                  const std::optional<Reservation> &reservation,
                                                  Navigator::ResultCallback onClosed) {
            auto *page = new QWidget;
            page->setObjectName(QStringLiteral("CreateOrderScreenDouble"));
            createOrders.push_back({reservation, page});
            return navigator.push(page, {}, std::move(onClosed));
        });
    }
    ~HandheldReservations() override
    {
        stop();
        mobile::setCreateOrderScreenOpener({});
    }

    // Signs Mai in, starts the handheld and waits for the top screen and the POS.
    void signIn()
    {
        storeConnection();
        storeSignIn(QStringLiteral("1111"), "S01");
        start();
        ASSERT_TRUE(waitForOnly<mobile::TopScreen>());
        ASSERT_TRUE(waitUntil([] { return mobile::App::instance().posBloc().hasFetchedPos(); }));
        server.requests().clear();
    }

    TablecheckBloc &reservations() { return mobile::App::instance().tablecheckBloc(); }
    MobileSettingBloc &settings() { return mobile::App::instance().mobileSettingBloc(); }

    // The demo's reservation `id` as the server holds it.
    Json reservationJson(const std::string &id)
    {
        for (const Json &r : server.data().get("reservations")) {
            if (r.value("id", "") == id)
                return r;
        }
        ADD_FAILURE() << "no reservation " << id;
        return Json::object();
    }

    // Noon at the reservations' place (UTC+7) on the demo day.
    ManualClock clock{QDateTime(QDate(2026, 1, 15), QTime(12, 0), QTimeZone(7 * 3600))};
    std::vector<OpenedCreateOrder> createOrders;
};

} // namespace brevane::test
