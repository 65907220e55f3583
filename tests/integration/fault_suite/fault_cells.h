#pragma once

#include "tests/integration/restaurant_day/day_rig.h"

#include "app/application/check_bill/check_bill_bloc.h"
#include "app/application/payment/order_receipts.h"
#include "app/application/payment/payment_bloc.h"
#include "app/application/settlement/settlement_gate.h"
#include "app/application/splitbill/splitbill_bloc.h"
#include "app/application/table_order/table_order_bloc.h"
#include "app/printing/receipt_config.h"
#include "app/view_desktop/screens/check_bill_screen/check_bill_screen.h"
#include "app/view_desktop/screens/payment/payment_screen.h"
#include "app/view_desktop/screens/splitbill_screen/splitbill_content.h"
#include "app/view_desktop/screens/splitbill_screen/splitbill_screen.h"
#include "app/view_desktop/screens/table/drawer_group_widget.h"
#include "app/view_desktop/screens/table/footer_group_widget.h"
#include "app/view_desktop/screens/table/tables_screen.h"
#include "app/widgets/authorization/authorization_dialogs.h"
#include "app/widgets/authorization/authorize_wrapper.h"
#include "app/widgets/busy_overlay.h"
#include "app/widgets/order/order_item_control_button_widnget.h"
#include "tests/support/receipt_amounts.h"

#include <functional>
#include <vector>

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
    // The order of the table with this code as the server holds it; null when there is none.
    Json orderAt(const std::string &tableCode)
    {
        for (const Json &order : serverOrders()) {
            if (order.value("table_code", "") == tableCode)
                return order;
        }
        return Json();
    }
    // Hall 3's order as the server holds it; null when there is none.
    Json hall3() { return orderAt("H03"); }
    // Hall 3's receipts on the server that stand (not recalled, not deleted).
    std::vector<Json> hall3Paid()
    {
        const Json order = hall3();
        std::vector<Json> found;
        for (const Json &receipt : serverReceipts()) {
            if (receipt.value("order_sequence", Json()) == order.value("order_sequence", Json()) &&
                receipt.value("status", "") == "Normal" && !receipt.value("is_deleted", false))
                found.push_back(receipt);
        }
        return found;
    }
    // The drawer pulses the printer received.
    size_t pulses() const
    {
        size_t count = 0;
        for (const PrinterJob &job : printer.jobs())
            count += job.pulses.size();
        return count;
    }
    PaymentBloc *payment() const
    {
        auto *screen = page<PaymentScreen>();
        return screen ? screen->paymentBloc() : nullptr;
    }
    // Hall 3 opened with a pho and a bun cha, on the payment screen with `cash` keyed, idle.
    bool hall3OnPayment(qint64 cash)
    {
        return cashierToTheFloor() && tableOnPayment(QStringLiteral("Hall 3"), cash);
    }
    // From the floor: the free table opened with a pho and a bun cha, on the payment screen with
    // `cash` keyed, idle.
    bool tableOnPayment(const QString &table, qint64 cash)
    {
        if (!waitUntil([&] { return cellOf(table) != nullptr; }))
            return false;
        OrdersScreen *screen = openFreeTable(table, 2);
        if (!screen || !addProduct(screen, 0, QStringLiteral("F102")) ||
            !addProduct(screen, 0, QStringLiteral("F103")) ||
            !tap(QStringLiteral("order_payment_button")) || !waitForRoute(Routes::payment, 10000) ||
            !waitUntil([&] { return payment() && payment()->runningHandlers() == 0; }, 10000))
            return false;
        return cashKeyed(cash);
    }
    // On a calculator shown: `amount` typed digit by digit and applied.
    static bool typedAndApplied(qint64 amount)
    {
        pumpEvents(100);
        for (const QChar digit : QString::number(amount)) {
            if (!tap(QStringLiteral("caculatorButton_") + digit))
                return false;
            pumpEvents(30);
        }
        return tap(QStringLiteral("number_apply_button"));
    }
    // On the payment screen: the Cash category opened and `cash` keyed, the holder idle.
    bool cashKeyed(qint64 cash)
    {
        if (!tap(QStringLiteral("category_promotion_widget_Cash")) ||
            !waitUntil([] { return find(QStringLiteral("cashReceived")) != nullptr; }) ||
            !waitUntil([&] { return payment()->runningHandlers() == 0; }))
            return false;
        return typedAndApplied(cash) &&
               waitUntil([&] { return payment()->cashReceived() == double(cash); }) &&
               waitUntil([&] { return payment()->runningHandlers() == 0; }) &&
               (pumpEvents(50), true);
    }
    // On the payment screen: the Visa card paying what is due, the holder idle.
    bool visaPays()
    {
        if (!tap(QStringLiteral("category_promotion_widget_Credit")) || !waitUntil([] {
                return find(QStringLiteral("promotion_widget_Credit_VISA")) != nullptr;
            }) ||
            !waitUntil([&] { return payment()->runningHandlers() == 0; }))
            return false;
        pumpEvents(50);
        return tap(QStringLiteral("promotion_widget_Credit_VISA")) &&
               waitUntil([&] { return !payment()->currentOrder().creditPromotions().isEmpty(); }) &&
               waitUntil([&] { return payment()->runningHandlers() == 0; }) &&
               (pumpEvents(50), true);
    }
    // From the payment screen of one bill of `lines` lines: the split-bill screen with the order
    // read, or null.
    SplitbillContent *onSplitScreen(qsizetype lines)
    {
        if (!waitUntil([] { return find(QStringLiteral("splitBillButton")) != nullptr; }))
            return nullptr;
        pumpEvents(50);
        if (!tap(QStringLiteral("splitBillButton")) || !waitForRoute(Routes::splitBill, 10000))
            return nullptr;
        SplitbillContent *split = page<SplitbillScreen>()->content();
        if (!waitUntil([&] {
                return split->split().isOrderLoaded() && split->split().runningHandlers() == 0 &&
                       split->split().state().mainOrder.items.size() == lines;
            }))
            return nullptr;
        pumpEvents(50);
        return split;
    }
    // On the split-bill screen of a main bill of `lines` lines: its first line to a new bill,
    // and the two bills on the payment screen, the holder idle.
    bool firstLineToANewBill(SplitbillContent *split, qsizetype lines)
    {
        if (!split || !tap(QStringLiteral("splitNewButton")) || !waitUntil([&] {
                return split->cards().size() == 1 && split->mainMoveCells().size() == lines &&
                       split->split().runningHandlers() == 0;
            }))
            return false;
        pumpEvents(50);
        click(split->mainMoveCells()[0]->moveAllButton());
        if (!waitUntil([&] {
                const SplitbillState &state = split->split().state();
                return state.subOrders.size() == 1 && state.mainOrder.items.size() == lines - 1 &&
                       split->split().runningHandlers() == 0;
            }))
            return false;
        return tap(QStringLiteral("orderPaymentButton")) && waitForRoute(Routes::payment, 10000) &&
               waitUntil([&] {
                   return payment() && payment()->orders().size() == 2 &&
                          payment()->runningHandlers() == 0;
               });
    }
    // From the payment screen of a two-line order: the first line split off into a bill of its
    // own, and back on the payment screen of the two bills, the holder idle.
    bool firstLineSplitOff() { return firstLineToANewBill(onSplitScreen(2), 2); }
    // From the floor: Hall 3 opened for `guests` with the products `codes` (category, code), the
    // first line split off into a bill of its own, on the payment screen of the two bills.
    // `split` cuts the bills on the split screen (by default the first line into a bill of its
    // own).
    bool splitOnPayment(int guests, const QList<QPair<int, QString>> &codes,
                        std::function<bool(SplitbillContent *)> split = {})
    {
        if (!cashierToTheFloor() ||
            !waitUntil([] { return cellOf(QStringLiteral("Hall 3")) != nullptr; }))
            return false;
        OrdersScreen *screen = openFreeTable(QStringLiteral("Hall 3"), guests);
        if (!screen)
            return false;
        for (const auto &[category, code] : codes) {
            if (!addProduct(screen, category, code))
                return false;
        }
        return tap(QStringLiteral("order_payment_button")) &&
               waitForRoute(Routes::payment, 10000) &&
               waitUntil([&] { return payment() && payment()->runningHandlers() == 0; }) &&
               (split ? split(onSplitScreen(codes.size()))
                      : firstLineToANewBill(onSplitScreen(codes.size()), codes.size()));
    }
    // From the floor: the open order of `table` on its order screen, its lines loaded.
    bool openTableOrder(const QString &table)
    {
        if (!waitUntil([&] { return cellOf(table) != nullptr; }))
            return false;
        click(cellOf(table));
        return waitForRoute(Routes::order) && waitUntil([this] {
                   auto *order = page<OrdersScreen>();
                   return order && order->tableBloc().order() &&
                          !order->tableBloc().order()->items.isEmpty();
               });
    }
    // Opens the receipt list from the floor's menu.
    bool toTheReceiptList()
    {
        auto *floor = page<TablesScreen>();
        if (!floor)
            return false;
        click(floor->footer()->menuWrapper());
        return waitUntil([&] { return floor->drawer()->isOpen(); }) && waitForAnimations() &&
               tap(QStringLiteral("title.receiptListScreen")) && waitForRoute(Routes::receiptList);
    }
    // Hall 3's pho and bun cha split into two bills (the pho on the first), on the payment
    // screen of the two.
    bool hall3SplitOnPayment()
    {
        return splitOnPayment(2, {{0, QStringLiteral("F102")}, {0, QStringLiteral("F103")}});
    }
    // The till's program ends and starts again (its screens and holders made anew; what it
    // keeps on disk stays), and the cashier walks back to the floor.
    bool restartTill()
    {
        navigator()->closeAllDialogs();
        pumpEvents(20);
        app.reset();
        pumpEvents(20);
        // What the till kept in memory goes with it; the local store stays.
        SettlementGate::readStoreAgain();
        OrderReceipts::clear();
        App::instance().reset();
        App::instance().setAuthenticationRepository(&frameRepository);
        App::instance().authenticationBloc();
        AuthorizationDialogs::setAppAuthenticationBloc(&terminal.auth());
        app = std::make_unique<DesktopApp>();
        app->show();
        waitUntil([&] { return app->isWindowReady(); });
        app->showNormal();
        app->resize(1280, 720);
        pumpEvents(20);
        if (!waitForRoute(Routes::top))
            return false;
        // The staff member's sign-in is the store server's: it may still hold.
        if (signedInCode() != "S03")
            return cashierToTheFloor();
        if (!waitUntil([] {
                auto *order =
                    dynamic_cast<AuthorizeWrapper *>(find(QStringLiteral("order_button")));
                return order && !order->isDisable();
            }))
            return false;
        pumpEvents(100);
        return tap(QStringLiteral("order_button")) && waitForRoute(Routes::table) &&
               waitUntil([] { return !shown<TableCell>().isEmpty(); });
    }

    // ---- Hall 3 paid in a split, its receipts recalled ----

    // The stand-in reopens an order from a recalled receipt in this form: "kept", "cleared" or
    // "cleared-all".
    void setRecallForm(const char *form)
    {
        terminal.server.data().update("recall_payments", [&](Json &f) {
            f = form;
            return 0;
        });
    }
    // Read off POS 01's day on the server: the day's net sales, and the guests its daily report
    // counts.
    double netSales()
    {
        return dayOfPos01(QStringLiteral("/pos/receipts/")).value("net_sales", -1.0);
    }
    qint64 guestsOfTheDay()
    {
        return dayOfPos01(QStringLiteral("/pos/get_generated_report/")).value("guest", qint64(-1));
    }
    Json dayOfPos01(const QString &path)
    {
        const Json order = hall3();
        return serverGet(path + QStringLiteral("?pos_code=01&store_code=%1&open_date=%2")
                                    .arg(QString::fromStdString(order.value("store_code", "")),
                                         QString::fromStdString(order.value("open_date", ""))));
    }
    // From now on receipts print their amounts for the test to read back.
    void receiptsPrintTheirAmounts()
    {
        settings.receipt([](ReceiptConfig::Settings &s) {
            s.isUseTemplate = true;
            s.receiptTemplate = amountsReceiptTemplate();
            s.numberOfCopies = 0;
        });
    }
    // After the payment screen's Payment tap: the payment screen left, the change dialog of a
    // payment in cash closed on the way; false when the screen stayed (the payment failed, an
    // alert answered it).
    bool leftPayment()
    {
        const auto changeShown = [] { return find(QStringLiteral("changeOk")) != nullptr; };
        const auto left = [this] { return topRoute() != Routes::payment; };
        if (!waitUntil([&] { return changeShown() || left(); }))
            return false;
        if (changeShown() && !tap(QStringLiteral("changeOk")))
            return false;
        return waitUntil(left);
    }
    // The payment screen's Payment tapped, and back on the floor with the printer idle.
    bool paidToTheFloor()
    {
        return tap(QStringLiteral("paymentButton")) && leftPayment() &&
               waitForRoute(Routes::table) && printer.waitForIdle(kDayWaitMs);
    }
    // On the payment screen of the split's bills: the first by Visa, the last in cash (as due, or
    // `handed` over), paid, and back on the floor.
    bool billsPaidByCardThenCash(qint64 handed = 0)
    {
        PaymentBloc *bills = payment();
        const QString firstCode = bills->currentOrder().items.value(0).menuCode;
        if (!visaPays() || !tap(QStringLiteral("paymentButton")) || !waitUntil([&] {
                return bills->runningHandlers() == 0 &&
                       bills->currentOrder().items.value(0).menuCode != firstCode;
            }))
            return false;
        return cashKeyed(handed > 0 ? handed : qint64(bills->total())) && paidToTheFloor();
    }
    // Hall 3 split in two bills on the till, the first (a pho) paid by Visa, the second (a bun
    // cha) in cash as due; back on the floor.
    bool hall3PaidInASplit()
    {
        return hall3SplitOnPayment() && billsPaidByCardThenCash() && hall3Paid().size() == 2;
    }
    // From the floor: Hall 3 opened for `guests` with `codes` (category, code; a pho and a bun
    // cha by default), its first line split off into a bill of its own, the first bill paid by
    // Visa and the last in cash, back on the floor. Of its two receipts, the one to recall (the
    // card bill's when `cardRecalled`, else the cash bill's) goes to `recalled`, the other to
    // `other`.
    void hall3SplitPaid(bool cardRecalled, Json &recalled, Json &other, int guests = 2,
                        const QList<QPair<int, QString>> &codes = {{0, QStringLiteral("F102")},
                                                                   {0, QStringLiteral("F103")}})
    {
        ASSERT_TRUE(splitOnPayment(guests, codes)) << dialogTexts().join("|").toStdString();
        ASSERT_TRUE(billsPaidByCardThenCash()) << dialogTexts().join("|").toStdString();
        const std::vector<Json> split = hall3Paid();
        ASSERT_EQ(split.size(), 2u);
        const bool firstByCard = split[0].value("credit", 0.0) > 0;
        recalled = firstByCard == cardRecalled ? split[0] : split[1];
        other = firstByCard == cardRecalled ? split[1] : split[0];
    }
    // From the floor: the receipt with this check number recalled from the receipt list (a
    // level-90 password, a reason), on the order screen of the order reopened.
    bool recalledFromTheFloor(qint64 checkNumber)
    {
        auto *floor = page<TablesScreen>();
        if (!floor)
            return false;
        click(floor->footer()->menuWrapper());
        if (!waitUntil([&] { return floor->drawer()->isOpen(); }) || !waitForAnimations() ||
            !tap(QStringLiteral("title.receiptListScreen")) || !waitForRoute(Routes::receiptList) ||
            !tapReceiptRow(checkNumber))
            return false;
        pumpEvents(100);
        return tap(QStringLiteral("recallButton")) && enterPassword(QStringLiteral("9999")) &&
               tap(QStringLiteral("okButton")) &&
               tap(QStringLiteral("reason_message_button_R02")) &&
               tap(QStringLiteral("submit_reason_code_dialog_button")) &&
               waitForRoute(Routes::order) && waitUntil([this] {
                   auto *order = page<OrdersScreen>();
                   return order && order->tableBloc().order() &&
                          !order->tableBloc().order()->items.isEmpty();
               });
    }
    CheckBillBloc *checkBill() const
    {
        auto *screen = page<CheckBillScreen>();
        return screen ? screen->checkBillBloc() : nullptr;
    }
    // On the check-bill screen: the Visa card paying what is due, or `cash` keyed; idle.
    bool checkBillPays(bool byCard, qint64 cash)
    {
        CheckBillBloc *bill = checkBill();
        const auto idle = [&] { return waitUntil([&] { return bill->runningHandlers() == 0; }); };
        if (byCard) {
            if (!tap(QStringLiteral("category_promotion_widget_Credit")) ||
                !waitUntil([] { return find(QStringLiteral("promotion_widget_VISA")); }) || !idle())
                return false;
            pumpEvents(50);
            return tap(QStringLiteral("promotion_widget_VISA")) &&
                   waitUntil([&] { return !bill->currentOrder().creditPromotions().isEmpty(); }) &&
                   idle();
        }
        if (!tap(QStringLiteral("category_promotion_widget_Cash")) ||
            !waitUntil([] { return find(QStringLiteral("cash_received")) != nullptr; }) || !idle())
            return false;
        return typedAndApplied(cash) &&
               waitUntil([&] { return bill->cashReceived() == double(cash); }) && idle();
    }
    // From the order screen: the payment screen opened and idle; null when it did not open.
    PaymentBloc *restOnPayment()
    {
        if (!tap(QStringLiteral("order_payment_button")) || !waitForRoute(Routes::payment))
            return nullptr;
        PaymentBloc *rest = payment();
        if (!rest || !waitUntil([&] { return rest->runningHandlers() == 0 && rest->total() > 0; }))
            return nullptr;
        pumpEvents(100);
        return rest;
    }
};

} // namespace brevane::test
