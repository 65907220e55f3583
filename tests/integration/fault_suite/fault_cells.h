#pragma once

#include "tests/integration/restaurant_day/day_rig.h"

#include "app/widgets/busy_overlay.h"

namespace brevane::test {

// The restaurant day's rig with what every cell of the fault suite reads: the alerts open, the
// busy sign, the password pad a guarded step may ask for, and hall 3's order on the server.
class FaultCells : public RestaurantDay
{
protected:
    using RestaurantDay::RestaurantDay;

    // The alerts open now, the busy overlay not counted.
    static int alerts()
    {
        int count = 0;
        for (QDialog *dialog : DialogService::contexts()) {
            if (dialog != BusyOverlay::instance().dialog())
                ++count;
        }
        return count;
    }
    static bool busy() { return BusyOverlay::instance().isShown(); }
    // The cashier's password, when the step asked for it.
    static bool passwordIfAsked()
    {
        pumpEvents(100);
        if (SignInTerminal::openDialog())
            return enterPassword(QStringLiteral("1111"));
        return true;
    }
    // Hall 3's order as the server holds it; null when there is none.
    Json hall3()
    {
        for (const Json &order : serverOrders()) {
            if (order.value("table_code", "") == "H03")
                return order;
        }
        return Json();
    }
};

} // namespace brevane::test
