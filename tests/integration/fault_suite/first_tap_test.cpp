// The first tap on a control right after an alert over its screen acts. The cashier closes the
// alert and taps once, as a finger taps: the press, a moment with the finger resting while the
// program runs on, the release.
#include "tests/integration/fault_suite/fault_cells.h"

#include "app/application/check_bill/check_bill_bloc.h"
#include "app/core/translator.h"
#include "app/repositories/base_repository/base_pos_repository.h"
#include "app/application/catalog/catalog_bloc.h"
#include "app/application/order_action_button/order_action_button_bloc.h"
#include "app/view_desktop/screens/check_bill_screen/check_bill_screen.h"
#include "app/view_desktop/screens/order/left_header/left_header_group_button_widget.h"
#include "app/view_desktop/screens/order/left_header/sold_out_button_widget.h"
#include "app/view_desktop/screens/order/lines/list_order_item_widget.h"
#include "app/view_desktop/screens/order/topping/select_topping_dialog.h"

#include "tests/support/fault_proxy.h"
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

using namespace brevane;
using namespace brevane::test;

namespace {

constexpr const char *kCheckBillSubmit = "/pos/submit-checkbill/";
constexpr int kBackRounds = 20;

class FirstTapAfterAnAlert : public FaultCells, public ::testing::WithParamInterface<const char *>
{
protected:
    FirstTapAfterAnAlert() : FaultCells(true), proxy(terminal.server.port())
    {
        settings.config([&](FileReader::Settings &s) { s.apiBaseUrl = proxy.baseUrl(); });
        settings.repository([](BasePosRepository::Settings &s) {
            s.replyTimeout = std::chrono::milliseconds(2500);
        });
        settings.receipt([](ReceiptConfig::Settings &s) { s.isCheckBillMode = true; });
    }
    ~FirstTapAfterAnAlert() override { proxy.clearFaults(); }

    // On the check-bill screen with every handler of its holder done.
    bool onCheckBill()
    {
        return waitForRoute(Routes::checkBill, 10000) &&
               waitUntil([&] { return checkBill() && checkBill()->runningHandlers() == 0; }) &&
               !busy();
    }
    // Hall 3 opened, a pho and a bun cha typed and checked: the check-bill screen of its order.
    bool checkedOnCheckBill()
    {
        if (!cashierToTheFloor() ||
            !waitUntil([] { return cellOf(QStringLiteral("Hall 3")) != nullptr; }))
            return false;
        OrdersScreen *screen = openFreeTable(QStringLiteral("Hall 3"), 2);
        if (!screen || !addProduct(screen, 0, QStringLiteral("F102")) ||
            !addProduct(screen, 0, QStringLiteral("F103")) ||
            !tap(QStringLiteral("order_payment_button")) || !waitForRoute(Routes::payment, 10000) ||
            !waitUntil([] { return find(QStringLiteral("bill_check_button")) != nullptr; }))
            return false;
        pumpEvents(100);
        return tap(QStringLiteral("bill_check_button")) && passwordIfAsked() && onCheckBill() &&
               printer.waitForJobs(1, 10000);
    }
    // The cash panel with its pad open, `amount` keyed and applied when above 0.
    bool cashPanel(qint64 amount)
    {
        if (!tap(QStringLiteral("category_promotion_widget_Cash")) ||
            !waitUntil([] { return find(QStringLiteral("cash_received")) != nullptr; }) ||
            !waitUntil([&] { return checkBill()->runningHandlers() == 0; }))
            return false;
        pumpEvents(50);
        if (amount <= 0)
            return true;
        for (const QChar digit : QString::number(amount)) {
            if (!tap(QStringLiteral("caculatorButton_") + digit))
                return false;
            pumpEvents(30);
        }
        return tap(QStringLiteral("number_apply_button")) &&
               waitUntil([&] { return checkBill()->cashReceived() == double(amount); }) &&
               waitUntil([&] { return checkBill()->runningHandlers() == 0; });
    }

    FaultProxy proxy;
};

// Round after round the cashier meets an alert on the check-bill screen with its cash pad open
// (Payment without the cash, or a payment whose reply was lost), closes it and taps ← once. Each
// ← leaves for the floor, through the server's record after the lost reply; the checked table
// opens the screen again.
TEST_P(FirstTapAfterAnAlert, TheBackArrowActsAtItsFirstTapEveryRound)
{
    ASSERT_TRUE(checkedOnCheckBill()) << dialogTexts().join("|").toStdString();
    for (int round = 0; round < kBackRounds; ++round) {
        SCOPED_TRACE(round);
        const bool lostReply = round % 5 == 4;
        ASSERT_TRUE(cashPanel(lostReply ? 130000 : 0));
        if (lostReply)
            proxy.setFault("POST", kCheckBillSubmit, ProxyFault::of(ProxyFault::Kind::ResetBefore));
        ASSERT_TRUE(tap(QStringLiteral("payment_button")));
        ASSERT_TRUE(waitUntil([] { return alerts() == 1 && !busy(); }))
            << dialogTexts().join("|").toStdString();
        proxy.clearFaults();
        if (!lostReply) {
            EXPECT_EQ(dialogText(topDialog()),
                      brevane::tr(QStringLiteral("clientError.notEnoughMoney")));
        }
        // A post whose reply was lost is kept until the server has recorded it: every ←
        // after it reads the server first.
        if (lostReply) {
            ASSERT_TRUE(checkBill()->leavesThroughTheServer());
        }
        pumpEvents(50);

        fingerTap(topDialog()->findChild<QWidget *>(QStringLiteral("closeButton")));
        ASSERT_TRUE(waitUntil([] { return alerts() == 0; }));
        QWidget *back = find(QStringLiteral("check_bill_back"));
        ASSERT_NE(back, nullptr);
        fingerTap(back);
        ASSERT_TRUE(waitForRoute(Routes::table, 10000))
            << "the first tap on the back arrow did nothing; on " << topRoute().toStdString() << " "
            << dialogTexts().join("|").toStdString();
        EXPECT_EQ(proxy.count("POST", kCheckBillSubmit), lostReply ? 1u : 0u) << "nothing paid";
        proxy.clearLog();

        // The checked table opens its check-bill screen again, once the floor's read shows it.
        TableCell *cell = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            cell = cellOf(QStringLiteral("Hall 3"));
            return cell && cell->label() == tableStatusLabel(TableStatus::CheckBill);
        }));
        pumpEvents(20);
        click(cell);
        ASSERT_TRUE(onCheckBill()) << topRoute().toStdString();
    }
    EXPECT_FALSE(hall3().value("is_paid", false)) << "nothing was paid";
}

INSTANTIATE_TEST_SUITE_P(FirstTap, FirstTapAfterAnAlert,
                         ::testing::Values("CheckBillPay_BackAfterAnAlert"),
                         [](const ::testing::TestParamInfo<const char *> &info) {
                             return std::string(info.param);
                         });

// The order screen's option wizard: Next tapped once right after the wizard opened, after the
// alert of an OK with a group still short, and after the page turned by itself.
class FirstTapInTheWizard : public FirstTapAfterAnAlert
{
protected:
    SelectToppingDialog *wizard() const
    {
        return qobject_cast<SelectToppingDialog *>(find(QStringLiteral("selectToppingDialog")));
    }
    bool turnedTo(int page)
    {
        return waitUntil(
            [&] {
                return wizard() && wizard()->currentPage() == page && !wizard()->isTurningPage();
            },
            3000);
    }
};

TEST_P(FirstTapInTheWizard, NextActsAtItsFirstTapRightAfterEachDialog)
{
    ASSERT_TRUE(cashierToTheFloor());
    OrdersScreen *screen = openFreeTable(QStringLiteral("Hall 3"), 2);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(tap(QStringLiteral("category_1")));
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        // The iced coffee's wizard: its sugar, then its ice.
        QWidget *coffee = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (coffee = find(QStringLiteral("product_tap_D101"))); }));
        fingerTap(coffee);
        ASSERT_TRUE(waitUntil([&] { return wizard() && wizard()->isVisible() && !busy(); }));
        ASSERT_EQ(wizard()->pageCount(), 2);
        fingerTap(wizard()->nextButton(0));
        EXPECT_TRUE(turnedTo(1)) << "Next right after the wizard opened";
        fingerTap(wizard()->backButton(1));
        ASSERT_TRUE(turnedTo(0));

        // OK with the sugar not chosen: the alert names the group; closed, Next is tapped.
        fingerTap(wizard()->okButton());
        ASSERT_TRUE(waitUntil([] { return alerts() == 1; }));
        fingerTap(topDialog()->findChild<QWidget *>(QStringLiteral("closeButton")));
        ASSERT_TRUE(waitUntil([] { return alerts() == 0; }));
        fingerTap(wizard()->nextButton(0));
        EXPECT_TRUE(turnedTo(1)) << "Next right after the alert";

        fingerTap(wizard()->cancelButton());
        ASSERT_TRUE(waitUntil([&] { return wizard() == nullptr; }));
    }

    // A coffee added with its sugar and ice, then its line tapped: the wizard opens on the line,
    // and its Next acts at the first tap.
    fingerTap(find(QStringLiteral("product_tap_D101")));
    ASSERT_TRUE(waitUntil([&] { return wizard() && wizard()->isVisible() && !busy(); }));
    fingerTap(find(QStringLiteral("topping_OP_SUGAR_LESS")));
    ASSERT_TRUE(turnedTo(1));
    fingerTap(find(QStringLiteral("topping_OP_ICE_NO")));
    ASSERT_TRUE(waitUntil([] { return find(QStringLiteral("toppingSelected_OP_ICE_NO")); }));
    fingerTap(wizard()->okButton());
    ASSERT_TRUE(waitUntil(
        [&] { return wizard() == nullptr && screen->tableBloc().order()->items.size() == 1; }));
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        pumpEvents(50);
        fingerTap(find(QStringLiteral("order_item_1_name")));
        ASSERT_TRUE(waitUntil([&] { return wizard() && wizard()->isVisible() && !busy(); }));
        fingerTap(wizard()->nextButton(0));
        EXPECT_TRUE(turnedTo(1)) << "Next right after the wizard opened on the line";
        fingerTap(wizard()->cancelButton());
        ASSERT_TRUE(waitUntil([&] { return wizard() == nullptr; }));
    }
}

// The wizard stays live while the server marks an item sold out, and its answer comes back while
// the finger rests on Next: Next still turns the page, and the item shows sold out after it.
TEST_P(FirstTapInTheWizard, NextActsWhenAnAnswerArrivesUnderTheFinger)
{
    ASSERT_TRUE(cashierToTheFloor());
    OrdersScreen *screen = openFreeTable(QStringLiteral("Hall 3"), 2);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(tap(QStringLiteral("category_1")));
    CatalogBloc &catalog = screen->catalogBloc();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        QWidget *coffee = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (coffee = find(QStringLiteral("product_tap_D101"))); }));
        fingerTap(coffee);
        ASSERT_TRUE(waitUntil([&] { return wizard() && wizard()->isVisible() && !busy(); }));
        auto *soldOut = wizard()->findChild<SoldOutButtonWidget *>(QStringLiteral("soldOutButton"));
        ASSERT_NE(soldOut, nullptr);
        fingerTap(soldOut->tapTarget());
        ASSERT_TRUE(passwordIfAsked());
        ASSERT_TRUE(waitUntil([&] { return screen->orderActionButtonBloc().isSoldOutMode(); }));

        // A mark answered late; a mark on an item marked already takes it off again.
        proxy.setFault("POST", "/pos/inventories/", ProxyFault::of(ProxyFault::Kind::Held));
        const QString item = round % 2 ? QStringLiteral("topping_OP_SUGAR_NORMAL")
                                       : QStringLiteral("topping_OP_SUGAR_LESS");
        const auto soldOutShown = [&] {
            auto *cell = qobject_cast<ToppingWidget *>(find(item));
            return cell && cell->item().isSoldOut;
        };
        const bool wasSoldOut = soldOutShown();
        fingerTap(find(item));
        ASSERT_TRUE(waitUntil([&] { return proxy.count("POST", "/pos/inventories/") == 1; }));
        fingerTapWhile(wizard()->nextButton(0), [&] {
            pumpEvents(30);
            proxy.release();
            ASSERT_TRUE(waitUntil(
                [&] { return holds_alternative<ProductFetchSuccess>(catalog.state()); }));
            pumpEvents(30);
        });
        EXPECT_TRUE(turnedTo(1)) << "Next with the answer arriving under the finger";
        EXPECT_TRUE(waitUntil([&] { return soldOutShown() != wasSoldOut; }))
            << "the answer drawn once the finger lifted";
        proxy.clearFaults();
        proxy.clearLog();
        fingerTap(wizard()->cancelButton());
        ASSERT_TRUE(waitUntil([&] { return wizard() == nullptr; }));
        if (screen->orderActionButtonBloc().isSoldOutMode()) {
            fingerTap(screen->leftHeader()->soldOutButton()->tapTarget());
            ASSERT_TRUE(
                waitUntil([&] { return !screen->orderActionButtonBloc().isSoldOutMode(); }));
        }
    }
}

// The order screen's ✗ on a sent line selected after the list was scrolled: the line's tap
// offers the resend pop-up, and the one tap on ✗ asks for the reason.
TEST_P(FirstTapInTheWizard, DeleteActsAtItsFirstTapAfterAScrollAndThePopUp)
{
    ASSERT_TRUE(cashierToTheFloor());
    OrdersScreen *screen = openFreeTable(QStringLiteral("Hall 3"), 2);
    ASSERT_NE(screen, nullptr);
    // Four turns sent to the kitchen: more sent lines than the list shows at once.
    for (int turn = 0; turn < 4; ++turn) {
        SCOPED_TRACE(turn);
        ASSERT_TRUE(addProduct(screen, 0, QStringLiteral("F102")));
        ASSERT_TRUE(addProduct(screen, 0, QStringLiteral("F103")));
        ASSERT_TRUE(tap(QStringLiteral("order_send_button")));
        ASSERT_TRUE(waitForRoute(Routes::table));
        screen = openTable(QStringLiteral("Hall 3"), 2 * (turn + 1));
        ASSERT_NE(screen, nullptr);
    }
    auto *list = find<ListOrderItemWidget>(QString());
    ASSERT_NE(list, nullptr);
    QScrollBar *bar = list->scrollArea()->verticalScrollBar();
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        // Scrolled to the top by the wheel, over the list.
        QWidget *viewport = list->scrollArea()->viewport();
        const QPoint at = viewport->rect().center();
        QWidget *top = viewport->window();
        const QPointF inWindow = viewport->mapTo(top, QPointF(at));
        for (int turn = 0; turn < 6; ++turn) {
            QWheelEvent wheel(inWindow, viewport->mapToGlobal(QPointF(at)), QPoint(),
                              QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                              false);
            QApplication::sendEvent(top->windowHandle(), &wheel);
            pumpEvents(20);
        }
        EXPECT_EQ(bar->value(), 0) << bar->maximum();
        const int line = round % 2;
        QWidget *name = find(QStringLiteral("order_item_%1_name").arg(line + 1));
        ASSERT_NE(name, nullptr);
        fingerTap(name);
        ASSERT_TRUE(waitUntil([&] { return screen->tableBloc().selectedIndex() == line; }));
        auto *popup = find<QMenu>(QStringLiteral("resend_order_item_menu"));
        EXPECT_NE(popup, nullptr) << "the resend pop-up";
        QWidget *remove = find(QStringLiteral("delete_order_item_button"));
        ASSERT_NE(remove, nullptr);
        fingerTap(remove->findChild<QWidget *>(QStringLiteral("authorize_tap_area")));
        // The cashier may not delete alone: the tap asks for a password first.
        ASSERT_TRUE(waitUntil(
            [] {
                return find(QStringLiteral("reasonMessageDialog")) != nullptr ||
                       SignInTerminal::openDialog() != nullptr;
            },
            5000))
            << "the first tap on the delete key did nothing";
        if (SignInTerminal::openDialog()) {
            ASSERT_TRUE(enterPassword(QStringLiteral("1111")));
        }
        ASSERT_TRUE(
            waitUntil([] { return find(QStringLiteral("reasonMessageDialog")) != nullptr; }));
        QWidget *cancel = nullptr;
        ASSERT_TRUE(waitUntil(
            [&] {
                QWidget *dialog = find(QStringLiteral("reasonMessageDialog"));
                return dialog &&
                       (cancel = dialog->findChild<QWidget *>(QStringLiteral("cancelButton")));
            },
            5000));
        fingerTap(cancel);
        ASSERT_TRUE(
            waitUntil([] { return find(QStringLiteral("reasonMessageDialog")) == nullptr; }));
    }
}

INSTANTIATE_TEST_SUITE_P(FirstTap, FirstTapInTheWizard,
                         ::testing::Values("Send_FirstTapAfterItsDialog"),
                         [](const ::testing::TestParamInfo<const char *> &info) {
                             return std::string(info.param);
                         });

} // namespace
