// One restaurant day at POS 01, taken step by step through the screens the staff use.
#include "tests/integration/restaurant_day/day_rig.h"

#include "app/application/authentication/authentication_bloc.h"
#include "app/application/cash_in_out/cash_in_out_bloc.h"
#include "app/application/payment/payment_bloc.h"
#include "app/application/pos/pos_bloc.h"
#include "app/application/table/table_bloc.h"
#include "app/application/table_order/table_order_bloc.h"
#include "app/domain/receipt/receipt.h"
#include "app/printing/documents/deleted_receipt_content.h"
#include "app/printing/documents/reprint_content.h"
#include "app/ui_kit/text_element.h"
#include "app/view_desktop/screens/cash_in_out_screen/cash_in_out_screen.h"
#include "app/view_desktop/screens/open_pos/open_pos_screen.h"
#include "app/view_desktop/screens/open_pos/shop_infomation.h"
#include "app/view_desktop/screens/open_pos_cash/open_pos_cash_screen.h"
#include "app/view_desktop/screens/order_list/order_data_table.h"
#include "app/view_desktop/screens/order_list/order_list_group_widget.h"
#include "app/view_desktop/screens/order_list/order_list_screen.h"
#include "app/view_desktop/screens/payment/credit_item_widget.h"
#include "app/view_desktop/screens/payment/dashed_card.h"
#include "app/view_desktop/screens/payment/payment_center_credit.h"
#include "app/view_desktop/screens/payment/payment_center_item_disc.h"
#include "app/view_desktop/screens/payment/payment_center_split_bill.h"
#include "app/view_desktop/screens/payment/payment_list_order_item_widget.h"
#include "app/view_desktop/screens/settle_pos_screen/settle_pos_screen.h"
#include "app/view_desktop/screens/settle_pos_screen/settle_pos_summary.h"
#include "app/view_desktop/screens/splitbill_screen/splitbill_content.h"
#include "app/view_desktop/screens/splitbill_screen/splitbill_screen.h"
#include "app/view_desktop/screens/splitbill_screen/sub_receipt_card.h"
#include "app/view_desktop/screens/table/drawer_group_widget.h"
#include "app/view_desktop/screens/table/footer_group_widget.h"
#include "app/view_desktop/screens/table/tables_widget.h"
#include "app/widgets/authorization/authorize_wrapper.h"
#include "app/widgets/buttons/money_button_widget.h"
#include "app/widgets/order/order_item_control_button_widnget.h"
#include "app/widgets/promotion/category_promotion_widget.h"
#include "app/widgets/summary/screen_status_button.h"
#include "app/widgets/summary/summary_item.h"
#include "app/widgets/summary/summary_list.h"

#include <QImage>
#include <QPushButton>

#include <map>

using namespace brevane;
using namespace brevane::test;

namespace {

constexpr qint64 kOpeningCash = 3 * 100000; // three 100,000 notes

class DayAtTheTill : public RestaurantDay
{
protected:
    // Step 1: the shift opens with a counted drawer and its slip.
    void openTheShift();
    // Step 2: the cashier signs in by PIN and walks to the floor.
    void signInAndSeeTheFloor();
    // From the top screen: whoever is signed in signs out, the staff member of `password` signs
    // in and walks to the floor.
    void signInAs(const QString &password, const QString &code);
    // Step 3: a free table opened for three, two turns sent to the kitchen.
    void takeTheFirstOrder();
    // Step 4: a sent line lowered with a manager's password and a reason, another raised.
    void correctTheOrder();
    // Step 5: the order check, then the check bill.
    void printTheChecks();
    // Step 6: the bill paid in cash with change; the receipt printed, the table free again.
    void payTheBill();
    // The receipt list, reached from the floor's side drawer: the receipt of that payment
    // reprinted.
    void reprintTheReceipt();
    // Step 9's cash movements, from the top screen: 200 in as change fund, 50 out as petty cash,
    // one slip.
    void moveCashInAndOut();
    // The settle from the top screen: confirmed, three 100,000 notes counted, the report printed.
    // `onCount` runs on the settle screen once the count is keyed, before the command.
    void settle(const std::function<void(SettlePosScreen *)> &onCount = {});

    // A tap on the floor's side drawer, then on its entry `key`.
    void openFromTheDrawer(const QString &key);
    // Some guarded controls ask for a password when the staff signed in is not enough.
    static bool passwordIfAsked()
    {
        pumpEvents(100);
        if (SignInTerminal::openDialog())
            return enterPassword(QStringLiteral("1111"));
        return true;
    }
    // The money button `code` tapped, `digits` keyed for it and applied.
    static bool keyIn(const char *code, const char *digits)
    {
        if (!tap(QStringLiteral("moneyButton_") + QLatin1String(code)))
            return false;
        for (const char *d = digits; *d; ++d) {
            if (!tap(QStringLiteral("caculatorButton_") + QChar::fromLatin1(*d)))
                return false;
        }
        return tap(QStringLiteral("number_apply_button"));
    }
    // The receipt the server keeps under this check number (null when none).
    Json serverReceipt(qint64 checkNumber)
    {
        for (const Json &receipt : serverReceipts()) {
            if (receipt.value("check_number", qint64(0)) == checkNumber)
                return receipt;
        }
        return Json();
    }
};

void DayAtTheTill::openTheShift()
{
    ASSERT_TRUE(waitForRoute(Routes::top));
    ASSERT_TRUE(waitUntil([] { return find(QStringLiteral("startButton")) != nullptr; }));
    shot(QStringLiteral("01a_top_closed"));
    ASSERT_TRUE(tap(QStringLiteral("startButton")));
    // Nobody is signed in yet: the guard asks for a password that may open the POS.
    pumpEvents(100);
    if (SignInTerminal::openDialog()) {
        ASSERT_TRUE(enterPassword(QStringLiteral("1111")));
    }
    ASSERT_TRUE(waitForRoute(Routes::openPos));
    auto *form = page<OpenPosScreen>()->form();
    ASSERT_TRUE(tap(QStringLiteral("edit_openCash")));
    ASSERT_TRUE(waitForRoute(Routes::openPosCash));
    auto *count = page<OpenPosCashScreen>();
    ASSERT_TRUE(
        waitUntil([] { return find<MoneyButtonWidget>(QStringLiteral("moneyButton_CASH100K")); }));
    pumpEvents(20);
    // Three 100,000 notes counted on the keypad.
    ASSERT_TRUE(tap(QStringLiteral("moneyButton_CASH100K")));
    ASSERT_TRUE(tap(QStringLiteral("caculatorButton_3")));
    ASSERT_TRUE(tap(QStringLiteral("number_apply_button")));
    EXPECT_EQ(count->totalValue(), kOpeningCash);
    shot(QStringLiteral("01b_opening_count"));
    click(count->findChild<QWidget *>(QStringLiteral("openButton")));
    ASSERT_TRUE(waitForRoute(Routes::openPos));
    EXPECT_EQ(form->openCash(), kOpeningCash);
    shot(QStringLiteral("01c_open_form"));
    click(form->openButton());
    ASSERT_TRUE(waitForRoute(Routes::top, 10000));
    ASSERT_TRUE(printer.waitForJobs(1, 10000)) << "the opening slip";
    EXPECT_TRUE(printer.jobs()[0].isCut());
    EXPECT_FALSE(printer.jobs()[0].rasters.isEmpty());
    EXPECT_EQ(serverPos().value("pos_status", ""), "Opened");
    const Json open = terminal.server.requests().last("PUT", "/pos/")->json();
    EXPECT_EQ(open["command"], "Open");
    EXPECT_EQ(open["pos_data"]["open_cash"], kOpeningCash);
    shot(QStringLiteral("01d_top_opened"));
}

void DayAtTheTill::signInAndSeeTheFloor()
{
    signInAs(QStringLiteral("3333"), QStringLiteral("S03"));
    if (HasFatalFailure())
        return;
    auto *floor = page<TablesScreen>();
    ASSERT_NE(floor, nullptr);
    ASSERT_TRUE(waitUntil([&] { return cellOf(QStringLiteral("Hall 2")) != nullptr; }));
    EXPECT_GE(floor->floor().tablesByArea().size(), 2);
    shot(QStringLiteral("02_floor"));
}

void DayAtTheTill::signInAs(const QString &password, const QString &code)
{
    if (!signedInCode().isEmpty()) {
        ASSERT_TRUE(tap(QStringLiteral("logoutButton")));
    }
    ASSERT_TRUE(waitUntil([] { return find(QStringLiteral("loginButton")) != nullptr; }));
    ASSERT_TRUE(tap(QStringLiteral("loginButton")));
    ASSERT_TRUE(enterPassword(password));
    ASSERT_TRUE(waitUntil([&] { return signedInCode() == code; }));
    // The top screen redraws itself for the staff member who signed in: tap the redrawn button.
    ASSERT_TRUE(waitUntil([] {
        auto *order = dynamic_cast<AuthorizeWrapper *>(find(QStringLiteral("order_button")));
        return order && !order->isDisable();
    }));
    pumpEvents(50);
    ASSERT_TRUE(tap(QStringLiteral("order_button")));
    ASSERT_TRUE(waitForRoute(Routes::table));
    ASSERT_TRUE(waitUntil([] { return !shown<TableCell>().isEmpty(); }));
}

void DayAtTheTill::takeTheFirstOrder()
{
    TableCell *hall2 = cellOf(QStringLiteral("Hall 2"));
    ASSERT_NE(hall2, nullptr);
    click(hall2);
    ASSERT_TRUE(waitForRoute(Routes::order));
    ASSERT_TRUE(tap(QStringLiteral("caculatorButtonGuess_3")));
    shot(QStringLiteral("03a_guests"));
    ASSERT_TRUE(tap(QStringLiteral("guestDialogOkButton")));
    auto *screen = page<OrdersScreen>();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(waitUntil([&] {
        return screen->tableBloc().order().has_value() &&
               find(QStringLiteral("product_tap_F101")) != nullptr;
    }));
    EXPECT_EQ(screen->sizeOfGuest(), 3);
    const auto lines = [&] { return screen->tableBloc().order()->items.size(); };

    // An iced milk coffee: its sugar and its ice must be chosen in the option wizard.
    ASSERT_TRUE(tap(QStringLiteral("category_1")));
    ASSERT_TRUE(tap(QStringLiteral("product_tap_D101")));
    ASSERT_TRUE(waitUntil([] { return find(QStringLiteral("selectToppingDialog")) != nullptr; }));
    ASSERT_TRUE(tap(QStringLiteral("topping_OP_SUGAR_LESS")));
    shot(QStringLiteral("03b_option_wizard"));
    ASSERT_TRUE(waitUntil([] { return find(QStringLiteral("toppingSelected_OP_SUGAR_LESS")); }));
    ASSERT_TRUE(tap(QStringLiteral("toppingNext")));
    ASSERT_TRUE(waitForAnimations());
    ASSERT_TRUE(tap(QStringLiteral("topping_OP_ICE_NO")));
    ASSERT_TRUE(waitUntil([] { return find(QStringLiteral("toppingSelected_OP_ICE_NO")); }));
    ASSERT_TRUE(tap(QStringLiteral("dialog_ok_button")));
    ASSERT_TRUE(waitUntil([&] { return lines() == 1; }));
    // A chicken pho, then a bun cha with a comment typed for the kitchen.
    ASSERT_TRUE(tap(QStringLiteral("category_0")));
    ASSERT_TRUE(tap(QStringLiteral("product_tap_F102")));
    ASSERT_TRUE(waitUntil([&] { return lines() == 2; }));
    ASSERT_TRUE(tap(QStringLiteral("product_tap_F103")));
    ASSERT_TRUE(waitUntil([&] { return lines() == 3; }));
    ASSERT_TRUE(tap(QStringLiteral("order_note_button")));
    ASSERT_TRUE(waitUntil([] { return find(QStringLiteral("commentScreenProduct")) != nullptr; }));
    ASSERT_TRUE(tap(QStringLiteral("commentTab_1")));
    auto *field = find(QStringLiteral("keyinCommentField"));
    ASSERT_NE(field, nullptr);
    keyClicks(field, QStringLiteral("no chili"));
    shot(QStringLiteral("03c_comment"));
    ASSERT_TRUE(tap(QStringLiteral("commentOkButton")));
    ASSERT_TRUE(waitUntil([] { return find(QStringLiteral("commentScreenProduct")) == nullptr; }));
    shot(QStringLiteral("03d_order_before_send"));
    ASSERT_TRUE(tap(QStringLiteral("order_send_button")));
    ASSERT_TRUE(waitForRoute(Routes::table));
    ASSERT_EQ(serverOrders().size(), 1u);
    ASSERT_EQ(serverOrders()[0]["items"].size(), 3u) << serverOrders()[0]["items"].dump();

    // Back at the table for a drink: the second turn.
    ASSERT_TRUE(waitUntil([&] { return cellOf(QStringLiteral("Hall 2")) != nullptr; }));
    click(cellOf(QStringLiteral("Hall 2")));
    ASSERT_TRUE(waitForRoute(Routes::order));
    screen = page<OrdersScreen>();
    ASSERT_TRUE(waitUntil([&] {
        return screen->tableBloc().order().has_value() && lines() == 3 &&
               find(QStringLiteral("category_1")) != nullptr;
    }));
    ASSERT_TRUE(tap(QStringLiteral("category_1")));
    ASSERT_TRUE(tap(QStringLiteral("product_tap_D102")));
    ASSERT_TRUE(waitUntil([&] { return lines() == 4; }));
    ASSERT_TRUE(tap(QStringLiteral("order_send_button")));
    ASSERT_TRUE(waitForRoute(Routes::table));
    const Json items = serverOrders()[0]["items"];
    ASSERT_EQ(items.size(), 4u);
    std::map<std::string, Json> byCode;
    for (const Json &item : items)
        byCode[item.value("menu_code", "")] = item;
    // First turn: the coffee with its two choices, the pho, the bun cha with its comment; the
    // second turn: the black coffee. Every line was printed in the kitchen at 11:00.
    const std::pair<const char *, std::pair<int, int>> turns[] = {
        {"D101", {1, 1}}, {"F102", {1, 2}}, {"F103", {1, 3}}, {"D102", {2, 1}}};
    for (const auto &[code, turnAndLine] : turns) {
        SCOPED_TRACE(code);
        const Json &item = byCode[code];
        EXPECT_EQ(item["order_turn"], turnAndLine.first);
        EXPECT_EQ(item["order_line"], turnAndLine.second);
        EXPECT_EQ(item["order_time"], "1100");
        EXPECT_EQ(item["print_status"], "Success");
    }
    ASSERT_EQ(byCode["D101"]["nested_toppings"].size(), 2u);
    EXPECT_EQ(byCode["D101"]["nested_toppings"][0]["items"][0]["menu_code"], "OP_SUGAR_LESS");
    EXPECT_EQ(byCode["D101"]["nested_toppings"][1]["items"][0]["menu_code"], "OP_ICE_NO");
    ASSERT_EQ(byCode["F103"]["comments"].size(), 1u);
    EXPECT_EQ(byCode["F103"]["comments"][0]["menu_name"], "no chili");
    shot(QStringLiteral("03e_floor_after_sends"));
}

void DayAtTheTill::correctTheOrder()
{
    OrdersScreen *screen = openTable(QStringLiteral("Hall 2"), 4);
    ASSERT_NE(screen, nullptr);
    // The chicken pho goes down by one: the cashier may not, the manager's password lets it.
    // A tap on a sent line selects it and offers to resend it; Escape closes the offer.
    ASSERT_TRUE(tap(QStringLiteral("order_item_2")));
    if (QWidget *offer = QApplication::activePopupWidget()) {
        keyClick(offer, Qt::Key_Escape);
        pumpEvents(20);
    }
    ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
    ASSERT_TRUE(tap(QStringLiteral("minus_order_item_button")));
    ASSERT_TRUE(enterPassword(QStringLiteral("1111")));
    ASSERT_TRUE(waitUntil([] { return find(QStringLiteral("reason_message_button_R02")); }));
    shot(QStringLiteral("04a_reason"));
    ASSERT_TRUE(tap(QStringLiteral("reason_message_button_R02")));
    ASSERT_TRUE(tap(QStringLiteral("submit_reason_code_dialog_button")));
    ASSERT_TRUE(waitUntil([] { return find(QStringLiteral("reasonMessageDialog")) == nullptr; }));
    shot(QStringLiteral("04b_lowered"));
    EXPECT_EQ(signedInCode(), "S03") << "the cashier stays signed in";
    // The bun cha goes up by one.
    ASSERT_TRUE(tap(QStringLiteral("order_item_3")));
    if (QWidget *offer = QApplication::activePopupWidget()) {
        keyClick(offer, Qt::Key_Escape);
        pumpEvents(20);
    }
    ASSERT_TRUE(tap(QStringLiteral("plus_order_item_button")));
    pumpEvents(50);
    shot(QStringLiteral("04c_raised"));
    ASSERT_TRUE(tap(QStringLiteral("order_send_button")));
    ASSERT_TRUE(waitForRoute(Routes::table));
    const Json items = serverOrders()[0]["items"];
    qint64 phos = 0, bunChas = 0;
    bool negative = false;
    for (const Json &item : items) {
        const qint64 quantity = item.value("quantity", qint64(0));
        if (item.value("menu_code", "") == "F102") {
            phos += quantity;
            if (quantity < 0) {
                negative = true;
                EXPECT_EQ(item.value("reason_code", ""), "R02");
            }
        }
        if (item.value("menu_code", "") == "F103")
            bunChas += quantity;
    }
    EXPECT_TRUE(negative) << items.dump();
    EXPECT_EQ(phos, 0);
    EXPECT_EQ(bunChas, 2);
    shot(QStringLiteral("04d_floor"));
}

void DayAtTheTill::printTheChecks()
{
    OrdersScreen *screen = openTable(QStringLiteral("Hall 2"), -1);
    ASSERT_NE(screen, nullptr);
    printer.clear();
    ASSERT_TRUE(tap(QStringLiteral("orderCheckButton")));
    ASSERT_TRUE(printer.waitForJobs(1, 10000)) << "the order check";
    EXPECT_TRUE(printer.jobs()[0].isCut());
    EXPECT_TRUE(DialogService::contexts().isEmpty()) << dialogTexts().join("|").toStdString();
    shot(QStringLiteral("05a_order_check"));

    ASSERT_TRUE(tap(QStringLiteral("order_payment_button")));
    ASSERT_TRUE(waitForRoute(Routes::payment, 10000));
    ASSERT_TRUE(waitUntil([] { return find(QStringLiteral("print_check_button")) != nullptr; }));
    pumpEvents(50);
    shot(QStringLiteral("05b_payment"));
    // The customer display shows the bill while it is being paid.
    ASSERT_TRUE(waitUntil([&] { return display.messageCount() > 0; }));
    EXPECT_TRUE(display.errors().empty());
    bool billShown = false;
    for (const auto &message : display.messages())
        billShown = billShown || message.payload.find("Bun cha") != std::string::npos;
    EXPECT_TRUE(billShown);
    ASSERT_TRUE(tap(QStringLiteral("print_check_button")));
    ASSERT_TRUE(printer.waitForJobs(2, 10000)) << "the check bill";
    EXPECT_TRUE(printer.jobs()[1].isCut());
    pumpEvents(50);
    EXPECT_TRUE(DialogService::contexts().isEmpty()) << dialogTexts().join("|").toStdString();
    shot(QStringLiteral("05c_check_bill"));
}

void DayAtTheTill::payTheBill()
{
    ASSERT_EQ(topRoute(), Routes::payment);
    printer.clear();
    const size_t displayed = display.messageCount();
    auto *screen = page<PaymentScreen>();
    ASSERT_NE(screen, nullptr);
    PaymentBloc *bill = screen->paymentBloc();
    const auto settled = [&] { return waitUntil([&] { return bill->runningHandlers() == 0; }); };

    // An item discount on the first line: the line is tapped, then the discount's tile.
    ASSERT_TRUE(tap(QStringLiteral("category_promotion_widget_ItemDiscount")));
    ASSERT_TRUE(waitUntil([&] {
        auto *panel = qobject_cast<PaymentCenterItemDisc *>(screen->centerPanel());
        return panel && !panel->guards().isEmpty() && !panel->lines()->cells().isEmpty();
    }));
    ASSERT_TRUE(settled());
    pumpEvents(50);
    auto *itemPanel = qobject_cast<PaymentCenterItemDisc *>(screen->centerPanel());
    click(itemPanel->lines()->cells()[0][1]);
    ASSERT_TRUE(settled());
    pumpEvents(50);
    click(qobject_cast<PaymentCenterItemDisc *>(screen->centerPanel())->guards()[0]);
    ASSERT_TRUE(waitUntil([&] { return !bill->currentOrder().itemsHasPromotion().isEmpty(); }))
        << dialogTexts().join("|").toStdString();
    ASSERT_TRUE(settled());
    pumpEvents(50);
    shot(QStringLiteral("06a_item_discount"));

    // A discount on the whole bill.
    ASSERT_TRUE(tap(QStringLiteral("category_promotion_widget_Discount")));
    ASSERT_TRUE(
        waitUntil([] { return find(QStringLiteral("promotion_widget_HAPPY10")) != nullptr; }));
    ASSERT_TRUE(settled());
    pumpEvents(50);
    ASSERT_TRUE(tap(QStringLiteral("promotion_widget_HAPPY10")));
    ASSERT_TRUE(waitUntil([&] { return bill->billDiscountPromotion() != nullptr; }))
        << dialogTexts().join("|").toStdString();
    ASSERT_TRUE(settled());
    pumpEvents(50);
    shot(QStringLiteral("06b_bill_discount"));

    const auto keys = [&](std::initializer_list<const char *> names) {
        for (const char *name : names) {
            if (!tap(QString::fromLatin1(name)))
                return false;
            pumpEvents(30);
        }
        return settled();
    };

    // 180,000 on a card: the card's entry is selected and the amount keyed on the keypad.
    ASSERT_TRUE(tap(QStringLiteral("category_promotion_widget_Credit")));
    ASSERT_TRUE(
        waitUntil([] { return find(QStringLiteral("promotion_widget_Credit_VISA")) != nullptr; }));
    ASSERT_TRUE(settled());
    pumpEvents(50);
    ASSERT_TRUE(tap(QStringLiteral("promotion_widget_Credit_VISA")));
    ASSERT_TRUE(waitUntil([&] { return !bill->currentOrder().creditPromotions().isEmpty(); }));
    ASSERT_TRUE(settled());
    pumpEvents(50);
    auto *cardPanel = qobject_cast<PaymentCenterCredit *>(screen->centerPanel());
    ASSERT_TRUE(cardPanel && cardPanel->items().size() == 1);
    click(cardPanel->items()[0]->card());
    ASSERT_TRUE(settled());
    pumpEvents(50);
    ASSERT_TRUE(keys({"clear_btn", "caculatorButton_1", "caculatorButton_8", "caculatorButton_0",
                      "thousand_mul_btn", "number_apply_button"}));
    EXPECT_EQ(bill->currentOrder().creditPromotions().first()->customizeValue, 180000);

    // A 20,000 tip: more than the cash handed over, so the card carries it.
    ASSERT_TRUE(tap(QStringLiteral("input_tip_button")));
    ASSERT_TRUE(waitUntil([] { return topDialog() != nullptr; }));
    pumpEvents(50);
    ASSERT_TRUE(keys({"clear_btn", "caculatorButton_2", "caculatorButton_0", "thousand_mul_btn",
                      "number_apply_button"}));
    ASSERT_TRUE(waitUntil([&] { return bill->tip() == 20000; }));
    pumpEvents(50);
    shot(QStringLiteral("06c_card_and_tip"));

    ASSERT_TRUE(tap(QStringLiteral("category_promotion_widget_Cash")));
    ASSERT_TRUE(waitUntil([] { return find(QStringLiteral("cashReceived")) != nullptr; }));
    pumpEvents(100);
    // The rest in cash, 15,000 handed over: typed on the keypad, each key after the panel has
    // followed the last.
    for (QChar digit : QStringLiteral("15000")) {
        ASSERT_TRUE(tap(QStringLiteral("caculatorButton_") + digit));
        pumpEvents(50);
    }
    ASSERT_TRUE(tap(QStringLiteral("number_apply_button")));
    pumpEvents(50);
    shot(QStringLiteral("06d_cash"));
    ASSERT_TRUE(tap(QStringLiteral("paymentButton")));
    ASSERT_TRUE(
        waitUntil([] { return find(QStringLiteral("changeNotifyDialog")) != nullptr; }, 10000))
        << dialogTexts().join("|").toStdString();
    // The change shown is the engine's.
    EXPECT_EQ(bill->change(), 2830);
    EXPECT_EQ(find<TextElement>(QStringLiteral("changeText"))->text(), bill->strChange());
    shot(QStringLiteral("06e_change"));
    ASSERT_TRUE(tap(QStringLiteral("changeOk")));
    ASSERT_TRUE(waitForRoute(Routes::table, 10000));
    ASSERT_TRUE(printer.waitForJobs(1, 10000)) << "the receipt";
    EXPECT_TRUE(printer.jobs()[0].isCut());
    // The receipt as printed, dot for dot, against the picture kept with the test.
    const QImage printed = printer.jobs()[0].image().convertToFormat(QImage::Format_Grayscale8);
    const QImage golden =
        QImage(QStringLiteral(BREVANE_SOURCE_DIR
                              "/tests/integration/restaurant_day/golden/card_and_cash_receipt.png"))
            .convertToFormat(QImage::Format_Grayscale8);
    ASSERT_FALSE(golden.isNull());
    if (printed != golden) {
        ADD_FAILURE() << "the receipt differs from the golden picture";
        if (const QByteArray dir = qgetenv("BREVANE_SHOTS_DIR"); !dir.isEmpty())
            printed.save(QString::fromLocal8Bit(dir) + QStringLiteral("/06_receipt_printed.png"));
    }
    EXPECT_GT(display.messageCount(), displayed) << "the customer display followed the payment";
    const Json order = serverOrders()[0];
    EXPECT_EQ(order.value("is_paid", false), true) << order.dump().substr(0, 400);
    const auto payment = terminal.server.requests().last("POST", "/pos/table-payment/");
    ASSERT_TRUE(payment.has_value());
    // 172,170 due with a 20,000 tip: 180,000 by card carrying the tip, 15,000 in cash, 2,830 back.
    const Json paid = payment->json();
    EXPECT_EQ(paid.value("credit", 0.0), 180000);
    EXPECT_EQ(paid.value("credittip", 0.0), 20000);
    EXPECT_EQ(paid.value("cashtip", -1.0), 0);
    EXPECT_EQ(paid.value("cash_received", 0.0), 15000);
    EXPECT_EQ(paid.value("cash_change", 0.0), 2830);
    EXPECT_EQ(paid.value("cash", 0.0), 12170);
    // Paid, the table waits to be cleaned: a tap offers the clean dialog, OK frees the table.
    ASSERT_TRUE(waitUntil([&] {
        TableCell *cell = cellOf(QStringLiteral("Hall 2"));
        return cell && cell->label() == "Check";
    }));
    shot(QStringLiteral("06f_floor_after_payment"));
    click(cellOf(QStringLiteral("Hall 2")));
    ASSERT_TRUE(tap(QStringLiteral("cleanOk")));
    ASSERT_TRUE(waitUntil([&] {
        TableCell *cell = cellOf(QStringLiteral("Hall 2"));
        return cell && cell->label() == "Ready";
    }));
    EXPECT_EQ(topRoute(), Routes::table) << "cleaning opens no order";
}

void DayAtTheTill::openFromTheDrawer(const QString &key)
{
    auto *floor = page<TablesScreen>();
    ASSERT_NE(floor, nullptr);
    click(floor->footer()->menuWrapper());
    ASSERT_TRUE(waitUntil([&] { return floor->drawer()->isOpen(); }));
    ASSERT_TRUE(waitForAnimations());
    ASSERT_TRUE(tap(key));
}

void DayAtTheTill::reprintTheReceipt()
{
    const qint64 checkNumber = serverOrders()[0].value("check_number", qint64(0));
    const Json kept = serverReceipt(checkNumber);
    ASSERT_TRUE(kept.is_object()) << "the payment's receipt is kept: " << checkNumber;
    printer.clear();
    openFromTheDrawer(QStringLiteral("title.receiptListScreen"));
    ASSERT_TRUE(waitForRoute(Routes::receiptList, 10000));
    ASSERT_TRUE(tap(QStringLiteral("receiptRow_") + QString::number(checkNumber), 10000));
    pumpEvents(100);
    shot(QStringLiteral("08a_receipt_list"));
    ASSERT_TRUE(tap(QStringLiteral("reprintButton")));
    ASSERT_TRUE(printer.waitForJobs(1, 10000)) << dialogTexts().join("|").toStdString();
    EXPECT_TRUE(printer.jobs()[0].isCut());
    // The reprint is that receipt as the server keeps it, dot for dot.
    const Receipt receipt = Receipt::fromJson(kept);
    EXPECT_EQ(receipt.credit, 180000);
    EXPECT_EQ(receipt.cashChange, 2830);
    EXPECT_EQ(printer.jobs()[0].bytes,
              printedAs(RePrintContent(receipt, App::instance().posBloc().pos(),
                                       QString::number(receipt.guest), receipt.tableName)
                            .build()));
    pumpEvents(100);
    EXPECT_TRUE(DialogService::contexts().isEmpty()) << dialogTexts().join("|").toStdString();
}

void DayAtTheTill::moveCashInAndOut()
{
    printer.clear();
    ASSERT_TRUE(tap(QStringLiteral("cashInOutButton")));
    ASSERT_TRUE(passwordIfAsked());
    ASSERT_TRUE(waitForRoute(Routes::cashInOut));
    auto *movements = page<CashInOutScreen>();
    ASSERT_NE(movements, nullptr);
    ASSERT_TRUE(waitUntil([&] { return movements->cashInOut()->lines().size() == 4; }));
    pumpEvents(20);
    ASSERT_TRUE(keyIn("CHANGEFUND", "200"));
    auto *types = movements->findChild<ScreenStatusButton *>();
    ASSERT_TRUE(types && types->tiles().size() == 2);
    click(types->tiles()[1]);
    pumpEvents(20);
    ASSERT_EQ(movements->screenStatus(), "CashOut");
    ASSERT_TRUE(keyIn("PETTY", "50"));
    shot(QStringLiteral("09a_cash_in_out"));
    ASSERT_TRUE(tap(QStringLiteral("cashInOutPostButton")));
    ASSERT_TRUE(printer.waitForJobs(1, 10000)) << dialogTexts().join("|").toStdString();
    EXPECT_TRUE(printer.jobs()[0].isCut());
    const Json posted = terminal.server.requests().last("POST", "/pos/cash-in-out/")->json();
    ASSERT_TRUE(posted.is_array());
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0]["payment_code"], "CHANGEFUND");
    EXPECT_EQ(posted[0]["total_amount_by_price"], 200);
    EXPECT_EQ(posted[1]["payment_code"], "PETTY");
    EXPECT_EQ(posted[1]["total_amount_by_price"], 50);
    ASSERT_TRUE(waitUntil([&] { return !movements->isPosting(); }));
    EXPECT_TRUE(DialogService::contexts().isEmpty()) << dialogTexts().join("|").toStdString();
    navigator()->popUntil(Navigator::withName(Routes::top));
    ASSERT_TRUE(waitForRoute(Routes::top));
}

void DayAtTheTill::settle(const std::function<void(SettlePosScreen *)> &onCount)
{
    printer.clear();
    ASSERT_TRUE(tap(QStringLiteral("settleButton")));
    ASSERT_TRUE(passwordIfAsked());
    ASSERT_TRUE(waitUntil([] { return topDialog() != nullptr; }));
    ASSERT_TRUE(tap(QStringLiteral("okButton")));
    ASSERT_TRUE(waitForRoute(Routes::settlePosCash, 10000));
    ASSERT_TRUE(waitUntil(
        [] { return find<MoneyButtonWidget>(QStringLiteral("moneyButton_CASH100K")) != nullptr; },
        10000));
    pumpEvents(50);
    ASSERT_TRUE(keyIn("CASH100K", "3"));
    if (onCount)
        onCount(page<SettlePosScreen>());
    ASSERT_TRUE(tap(QStringLiteral("commandButton")));
    ASSERT_TRUE(waitUntil([] { return topDialog() != nullptr; }));
    ASSERT_TRUE(tap(QStringLiteral("okButton")));
    ASSERT_TRUE(waitForRoute(Routes::top, 10000)) << dialogTexts().join("|").toStdString();
    const Json settle = terminal.server.requests().last("PUT", "/pos/")->json();
    EXPECT_EQ(settle["command"], "Settle");
    ASSERT_TRUE(printer.waitForJobs(1, 20000)) << "the settle report";
    EXPECT_TRUE(waitUntil([&] { return serverPos().value("is_settle", false); }))
        << serverPos().dump();
    pumpEvents(100);
}

TEST_F(DayAtTheTill, FromOpeningToClosing)
{
    openTheShift();
    if (HasFatalFailure())
        return;
    signInAndSeeTheFloor();
    if (HasFatalFailure())
        return;
    takeTheFirstOrder();
    if (HasFatalFailure())
        return;
    correctTheOrder();
    if (HasFatalFailure())
        return;
    printTheChecks();
    if (HasFatalFailure())
        return;
    payTheBill();
    if (HasFatalFailure())
        return;
    reprintTheReceipt();
}

// The end of the day from the top screen: a cash in and a cash out with their slip, the day's
// report, the settle with its report, then the POS closed, which ends the application.
TEST_F(DayAtTheTill, CashMovementsThenSettleThenClose)
{
    openTheShift();
    if (HasFatalFailure())
        return;
    int exits = 0;
    TopScreen::setExitHook([&exits] { ++exits; });

    // 200 in as change fund, 50 out as petty cash: posted together, one slip.
    moveCashInAndOut();
    if (HasFatalFailure())
        return;

    // The whole day's report, before the settle: the server takes no report once settled.
    printer.clear();
    ASSERT_TRUE(tap(QStringLiteral("dailyReportButton")));
    ASSERT_TRUE(passwordIfAsked());
    ASSERT_TRUE(waitForRoute(Routes::dailyReport, 10000));
    ASSERT_TRUE(tap(QStringLiteral("timeNoTotal"), 10000));
    ASSERT_TRUE(waitUntil(
        [] { return find<MoneyButtonWidget>(QStringLiteral("moneyButton_CASH100K")) != nullptr; },
        10000));
    pumpEvents(50);
    ASSERT_TRUE(keyIn("CASH100K", "3"));
    shot(QStringLiteral("09b_daily_report"));
    ASSERT_TRUE(tap(QStringLiteral("commandButton")));
    ASSERT_TRUE(waitUntil([] { return topDialog() != nullptr; }));
    ASSERT_TRUE(tap(QStringLiteral("okButton")));
    ASSERT_TRUE(waitForRoute(Routes::top, 10000)) << dialogTexts().join("|").toStdString();
    const Json report = terminal.server.requests().last("PUT", "/pos/")->json();
    EXPECT_EQ(report["command"], "Report");
    EXPECT_TRUE(report["time_code"].is_null());
    ASSERT_TRUE(printer.waitForJobs(1, 20000)) << "the daily report";
    EXPECT_FALSE(serverPos().value("is_settle", true)) << "a report settles nothing";

    // The settle: confirmed, the drawer counted, the report printed, the shift settled.
    settle([this](SettlePosScreen *) { shot(QStringLiteral("09c_settle")); });
    if (HasFatalFailure())
        return;
    shot(QStringLiteral("09d_top_settled"));

    // Closing the POS ends the application.
    ASSERT_TRUE(tap(QStringLiteral("closeButton")));
    ASSERT_TRUE(passwordIfAsked());
    for (int confirmations = 0; confirmations < 2 && exits == 0; ++confirmations) {
        if (!waitUntil([&] { return topDialog() != nullptr || exits > 0; }))
            break;
        if (exits == 0) {
            ASSERT_TRUE(tap(QStringLiteral("okButton"))) << dialogTexts().join("|").toStdString();
        }
    }
    ASSERT_TRUE(waitUntil([&] { return exits == 1; }, 10000));
    EXPECT_EQ(terminal.server.requests().last("PUT", "/pos/")->json()["command"], "Close");
    EXPECT_EQ(serverPos().value("pos_status", ""), "Closed");
}

} // namespace
