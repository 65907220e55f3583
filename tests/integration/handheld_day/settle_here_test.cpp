// A split order whose other bill was paid where the handheld does not read, settled here by a
// manager on the handheld's payment page and paid there once.
#include "tests/integration/handheld_day/handheld_day_rig.h"
#include "tests/integration/handheld_day/till_bill.h"

#include "app/application/order_detail/order_detail_bloc.h"
#include "app/application/payment/paid_before.h"
#include "app/view_mobile/screens/check_bill/check_bill_screen.h"
#include "app/view_mobile/screens/order_detail/order_detail_screen.h"
#include "app/view_mobile/screens/outlet/outlet_screen.h"
#include "app/view_mobile/screens/payment/payment_screen.h"
#include "app/view_mobile/screens/promotion/promotion_list.h"
#include "app/widgets/authorization/input_password.h"
#include "tests/support/owner_staff.h"
#include "tests/support/store_server/handheld_order_demo.h"
#include "tests/support/store_server/order_state.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>

namespace brevane::test {
// A namespace of its own: the folder's sources share translation units.
namespace handheld_settle_here {

using mobile::OrderDetailScreen;
using mobile::OutletScreen;
using mobile::PaymentScreen;

// Adds what the split-bill scenario needs on top of the day's rig: a test for a page whose order
// has come to rest, readers for the payment page's figures and the server's receipts, and the
// typing of a password.
class HandheldSettleHere : public HandheldDay
{
protected:
    static bool settled(OrderDetailBloc &bloc)
    {
        // Both halves are needed: a Loaded state can still stand while a handler is running, and
        // an idle bloc may have ended in another state.
        return bloc.runningHandlers() == 0 && holds_alternative<order_detail::Loaded>(bloc.state());
    }
    static std::string said() { return dialogTexts().join(QStringLiteral(" | ")).toStdString(); }
    static void closeAlerts()
    {
        // A dialog that has neither button stays open, and a later check for no dialogs then
        // fails.
        dismissDialogs(QStringLiteral("action.ok"));
        dismissDialogs(QStringLiteral("action.close"));
    }
    static double billRow(PaymentScreen *payment, const QString &key)
    {
        for (const mobile::DetailBill::Row &row : payment->detailBill()->rowData()) {
            if (row.labelKey == key)
                return row.amount;
        }
        // No row gives -1, so a check for 0 also proves that the row is there.
        return -1;
    }
    static Json line(const char *code, const char *name, double price)
    {
        return Json{{"menu_code", code},
                    {"menu_name", name},
                    {"quantity", 1},
                    {"price", price},
                    {"tax_type", "price_after_tax"},
                    {"tax_code", "10"},
                    {"tax_name", "VAT 10%"},
                    {"tax_value", 10},
                    {"printout", "Print"},
                    {"is_new", "__all__"}};
    }
    std::vector<Json> receiptsOf(const Json &order, const char *status)
    {
        std::vector<Json> found;
        for (const Json &r : serverReceipts()) {
            // The sequence and the opening date together identify the order, the same pair
            // findOrder() takes. Deleted receipts are left out, and the results are copies that
            // later changes on the server do not touch.
            if (r.value("order_sequence", Json()) == order.value("order_sequence", Json()) &&
                r.value("open_date", Json()) == order.value("open_date", Json()) &&
                r.value("status", "") == status && !r.value("is_deleted", false))
                found.push_back(r);
        }
        return found;
    }
    // Types `password` on the password dialog that opens and confirms it.
    static bool passwordTyped(const QString &password)
    {
        QDialog *dialog = nullptr;
        // The dialog is recognised by the password pad inside it, so another alert that is open at
        // the same time is not mistaken for it.
        if (!waitUntil([&] {
                for (QDialog *open : openDialogs()) {
                    if (open->findChild<InputPassword *>())
                        dialog = open;
                }
                return dialog != nullptr;
            }))
            return false;
        auto *pad = dialog->findChild<InputPassword *>();
        // The pad takes the password either in a text field or on its own keys. In the second case
        // each character names its key, so "9" presses `inputKeyboard_9`, and a character without
        // a key returns false.
        if (QLineEdit *field = pad->passwordField()) {
            field->clear();
            keyClicks(field, password);
        } else {
            for (const QChar digit : password) {
                QWidget *key = pad->findChild<QWidget *>(QStringLiteral("inputKeyboard_") + digit);
                if (!key)
                    return false;
                click(key);
            }
        }
        click(pad->findChild<QWidget *>(QStringLiteral("input_password_ok")));
        pumpEvents(20);
        // True means typed and confirmed, not accepted; the caller has to wait for what follows.
        return true;
    }
};

// H02's pho paid in cash and bun cha by Visa as a split at the till, the Visa bill's receipt
// filed under POS 03 and the pho's recalled: the handheld's payment page shows none of the bill
// and offers Settle here; the owner settles it, the card marked as paid on another bill, and the
// pho alone is due with nothing received; a note of 100,000 pays it, the one payment posted and
// printed once.
TEST_F(HandheldSettleHere, TheOwnerSettlesAndThePhoIsPaidOnce)
{
    addOwner(server.data());
    const Json created = addHandheldEmptyOrder(server);
    server.data().updateAll([&](Json &documents) {
        Json *order = order_state::findOrder(documents, created.value("open_date", std::string()),
                                             created["order_sequence"]);
        order_state::appendLines(*order, Json::array({line("F102", "Chicken pho", 60000),
                                                      line("F103", "Bun cha", 70000)}));
        // The totals are worked out again after the lines are added, since the order was created
        // empty.
        order_state::recomputeTotals(*order, 0);
        return 0;
    });
    // Read again from the server, because `created` was taken before the two lines existed.
    const Json order = serverOrder(created["id"]);
    const Json items = order.value("items", Json::array());
    ASSERT_EQ(items.size(), 2u);
    // The order of the lines is not assumed. Both names refer into `items`, and comparing
    // addresses picks the line that is not the pho.
    const Json &pho = items[0].value("menu_code", "") == "F102" ? items[0] : items[1];
    const Json &bunCha = &pho == &items[0] ? items[1] : items[0];
    // Both bills go in one request, the pho's first and the bun cha's second, sent by another
    // staff member than the one who later signs in on the handheld.
    ASSERT_TRUE(
        askServerAs("S03", "POST",
                    QStringLiteral("/api/pos/splitbill-payment/"
                                   "?num_decimal_places=0&is_checkbill=false"),
                    Json::array({tillBillOf(order, pho, false), tillBillOf(order, bunCha, true)}))
            .has_value());
    const std::vector<Json> split = receiptsOf(order, "Normal");
    ASSERT_EQ(split.size(), 2u);
    // The receipts may be listed in either order; the one with a credit amount is the card's.
    const bool firstByCard = split[0].value("credit", 0.0) > 0;
    const Json card = firstByCard ? split[0] : split[1];
    const Json cash = firstByCard ? split[1] : split[0];
    // The expected amount comes from the server's own receipt, so the later checks follow its
    // rounding and tax. It is read before the recall.
    const double due = cash.value("total_amount", 0.0);
    ASSERT_TRUE(askServerAs("S03", "POST", QStringLiteral("/api/pos/recall-receipt/"),
                            Json{{"store_code", order["store_code"]},
                                 {"open_date", order["open_date"]},
                                 {"check_number", cash["check_number"]},
                                 {"odseq", order["order_sequence"]},
                                 {"reason_code", "R02"},
                                 {"status", "0"}})
                    .has_value());
    // Only the POS number differs from `card`. The replacement looks for a record equal in every
    // field, and the complete copy serves again at the end to show that this receipt was left
    // alone.
    Json cardAt03 = card;
    cardAt03["posno"] = "03";
    server.data().update("receipts", [&](Json &list) {
        for (Json &receipt : list) {
            if (receipt == card)
                receipt = cardAt03;
        }
        return 0;
    });

    startSignedIn();
    // A failed ASSERT inside startSignedIn() leaves only that helper, so the test has to stop
    // itself here.
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(tapTopTile(mobile::Routes::outlet));
    auto *floor = waitForPage<OutletScreen>();
    // The page can be on top before its tables have been read, so the tap waits for the tiles.
    ASSERT_TRUE(floor && waitUntil([&] { return !floor->tiles().isEmpty(); }));
    ASSERT_TRUE(tap(QStringLiteral("table_H02")));
    auto *detail = waitForPage<OrderDetailScreen>();
    ASSERT_TRUE(detail && waitUntil([&] { return settled(detail->orderDetailBloc()); }));
    ASSERT_TRUE(tap(QStringLiteral("action.payment")));
    auto *checkBill = waitForPage<mobile::CheckBillScreen>();
    ASSERT_NE(checkBill, nullptr);
    // The alert may come after the page itself, so it is awaited before it is closed; otherwise it
    // could open later, over the next tap.
    ASSERT_TRUE(waitUntil([] { return !dialogs().isEmpty(); })) << "nothing said";
    closeAlerts();
    ASSERT_TRUE(waitUntil([&] { return settled(checkBill->orderDetailBloc()); }));
    ASSERT_TRUE(tap(QStringLiteral("action.next")));
    PaymentScreen *payment = waitForPage<PaymentScreen>();
    ASSERT_NE(payment, nullptr);
    OrderDetailBloc &bloc = *payment->orderDetailBloc();
    ASSERT_TRUE(waitUntil([] { return !dialogs().isEmpty(); })) << "nothing said";
    // Leaves time for a second alert to open, so that the count of one means something.
    pumpEvents(200);
    EXPECT_EQ(dialogs().size(), 1) << said();
    closeAlerts();
    ASSERT_TRUE(waitUntil([&] { return settled(bloc) && dialogs().isEmpty(); }));
    pumpEvents(100);
    EXPECT_TRUE(bloc.paidBefore().settleable());
    EXPECT_TRUE(payment->detailBill()->rows().isEmpty()) << "the bill's figures";
    // Finish may be hidden or merely disabled; either way this bill cannot be paid yet.
    EXPECT_FALSE(payment->finishButton()->isVisible() && payment->finishButton()->isEnabled());
    EXPECT_TRUE(payment->retryButton()->isVisible());

    // Settle here: the owner's password, the Visa payment paid on another bill, confirmed.
    server.requests().clear();
    // The till's split went to the same route that is counted at the end, so the logs are emptied
    // to leave only what the handheld sends and prints from here on.
    printer.clear();
    // A message may still lie over the button after the alerts, so the tap waits for it to go.
    ASSERT_TRUE(tapUncovered(QStringLiteral("paymentSettleHere")));
    ASSERT_TRUE(passwordTyped(QStringLiteral("9999")));
    ASSERT_TRUE(waitUntil([] { return find(QStringLiteral("settle_here_dialog")) != nullptr; }))
        << said();
    pumpEvents(100);
    auto *box = find<QCheckBox>(QStringLiteral("settle_here_paid_elsewhere_0"));
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isEnabled());
    QStyleOptionButton option;
    option.initFrom(box);
    // The click aims at the indicator's rectangle as the style lays it out, since the middle of a
    // wide check box can lie beyond its clickable part.
    click(box, box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box).center());
    ASSERT_TRUE(waitUntil([&] { return box->isChecked(); }));
    ASSERT_TRUE(tap(QStringLiteral("settle_here_confirm")));
    // The dialog closing is not enough: the order has to come to rest and the figures have to be
    // filled in before they are compared.
    ASSERT_TRUE(waitUntil([&] {
        return find(QStringLiteral("settle_here_dialog")) == nullptr && settled(bloc) &&
               !payment->detailBill()->rows().isEmpty();
    })) << said();
    pumpEvents(200);
    EXPECT_TRUE(dialogs().isEmpty()) << said();
    EXPECT_FALSE(bloc.paidBefore().unknown);
    EXPECT_EQ(billRow(payment, QStringLiteral("payment.due")), due);
    // Zero in both rows shows that neither the recalled cash nor the card payment is counted as
    // received for this bill.
    EXPECT_EQ(billRow(payment, QStringLiteral("payment.cash")), 0);
    EXPECT_EQ(billRow(payment, QStringLiteral("payment.credit")), 0);
    EXPECT_FALSE(find(QStringLiteral("paymentSettleHere")) &&
                 find(QStringLiteral("paymentSettleHere"))->isVisible());

    // A note of 100,000, Finish: the pho alone, posted once, printed once.
    ASSERT_TRUE(tapPromotion(payment->promotionList(), QStringLiteral("CASH100K")));
    // The note is tapped before the bloc has worked it in, so the change is read only once the
    // received cash stands in the order.
    ASSERT_TRUE(waitUntil([&] { return settled(bloc) && bloc.order().cashReceived == 100000; }));
    pumpEvents(50);
    // With 60,000 due, a note of 100,000 leaves 40,000 in change.
    EXPECT_EQ(billRow(payment, QStringLiteral("payment.change")), 100000 - due);
    ASSERT_TRUE(payment->finishButton()->isEnabled());
    ASSERT_TRUE(tap(QStringLiteral("action.finish")));
    ASSERT_TRUE(waitForPage<OutletScreen>()) << said();
    ASSERT_TRUE(printer.waitForJobs(1, kHandheldDayWaitMs));
    // Waiting for one job would also pass with two. The idle wait and the pumping after it give a
    // second print the time to arrive before the jobs are counted.
    ASSERT_TRUE(printer.waitForIdle(kHandheldDayWaitMs));
    pumpEvents(200);
    EXPECT_EQ(printer.jobs().size(), 1);
    for (const PrinterJob &job : printer.jobs())
        EXPECT_TRUE(job.pulses.isEmpty()) << "a handheld opens no drawer";
    const auto posted = server.requests().matching("POST", "/api/pos/splitbill-payment/");
    ASSERT_EQ(posted.size(), 1u) << said();
    EXPECT_EQ(posted[0].status, 200) << posted[0].body;
    EXPECT_EQ(count("POST", "/api/pos/table-payment/"), 0u);
    const Json sent = posted[0].json();
    // The route takes a list of bills, and the till sent two; here it must hold the pho's bill
    // alone, or the bun cha would be charged again.
    ASSERT_TRUE(sent.is_array() && sent.size() == 1) << sent.dump();
    ASSERT_EQ(sent[0].value("items", Json::array()).size(), 1u);
    EXPECT_EQ(sent[0]["items"][0].value("menu_code", std::string()), "F102");
    // The fallback of -1 makes a missing field fail, which matters most for `credit`, where 0 is
    // the expected value.
    EXPECT_EQ(sent[0].value("cash_received", -1.0), 100000);
    EXPECT_EQ(sent[0].value("cash_change", -1.0), 100000 - due);
    EXPECT_EQ(sent[0].value("credit", -1.0), 0);
    const std::vector<Json> standing = receiptsOf(order, "Normal");
    // The two are the card's receipt and the new one for the pho; the recalled receipt no longer
    // counts as Normal.
    ASSERT_EQ(standing.size(), 2u);
    // Equality over the whole record shows that settling here did not change the receipt filed
    // under POS 03.
    EXPECT_EQ(std::count(standing.begin(), standing.end(), cardAt03), 1);
    EXPECT_TRUE(serverOrder(created["id"]).value("is_paid", false));
    EXPECT_TRUE(dialogs().isEmpty()) << said();
}

} // namespace handheld_settle_here
} // namespace brevane::test
