// Pictures of the payment screen at 1280x720 (written when BREVANE_SHOTS_DIR is set).

#include "tests/integration/payment_screen/payment_screen_fixture.h"

#include "app/view_desktop/screens/payment/payment_center.h"
#include "app/view_desktop/screens/payment/select_customer_dialog.h"

using namespace brevane;
using namespace brevane::test;

namespace {

// Walks one payment of demo order 1 through its stages and calls shoot() at each. The steps build
// on each other, so their order matters: what is applied early still shows in the later pictures.
TEST_F(PaymentScreenTest, PicturesOfTheOpeningDetailUnpaidChangeAndCustomerDialog)
{
    navigator->pushNamed(Routes::table);
    // The reply is held back for 300 ms, once, so that the first picture catches the screen before
    // the bill detail has settled.
    terminal.server.setFault("GET", "/pos/master-data/Payments/", RouteFault::delay(300).times(1));
    PaymentScreen *screen = pushPayment(1);
    ASSERT_NE(screen, nullptr);
    screen->rebuildNow();
    shoot(QStringLiteral("payment_opening"));
    ASSERT_TRUE(waitUntil([&] { return isSettledOn(screen, QStringLiteral("Detail")); }));
    shoot(QStringLiteral("payment_detail"));

    openCategory(screen, QStringLiteral("Unpaid"));
    ASSERT_NE(qobject_cast<PaymentCenter *>(screen->centerPanel()), nullptr);
    send(screen, AddUnpaidPromotionRequest{onPages(screen, "COMPANY")});
    shoot(QStringLiteral("payment_unpaid"));
    send(screen, AddUnpaidPromotionRequest{onPages(screen, "COMPANY")});

    PaymentBloc &bloc = *screen->paymentBloc();
    QDialog *customer = openDialogSelectCustomer(screen, bloc.customerBloc(), bloc);
    ASSERT_TRUE(waitUntil([&] { return bloc.customerBloc().runningHandlers() == 0; }));
    shoot(QStringLiteral("payment_customer_dialog"));
    // The last wait takes whatever dialog is on top, so this one is closed first.
    customer->reject();
    pumpEvents(20);

    // Cash of 12,000 above the total leaves change to give back, which the last picture needs.
    send(screen, CashInRequest{qint64(bloc.total()) + 12000});
    shoot(QStringLiteral("payment_cash_applied"));
    screen->paymentBloc()->add(PaymentRequest{});
    ASSERT_TRUE(waitUntil([&] { return topDialog() != nullptr; }, 10000));
    shoot(QStringLiteral("payment_change_dialog"));
}

} // namespace
