// One restaurant day at POS 01, taken step by step through the screens the staff use.
#include "tests/integration/restaurant_day/day_rig.h"

#include "app/application/authentication/authentication_bloc.h"
#include "app/application/cash_in_out/cash_in_out_bloc.h"
#include "app/application/order_list/order_list_bloc.h"
#include "app/application/payment/payment_bloc.h"
#include "app/application/pos/pos_bloc.h"
#include "app/application/splitbill/splitbill_bloc.h"
#include "app/application/table/table_bloc.h"
#include "app/application/table_order/table_order_bloc.h"
#include "app/domain/models/data_table/order_header_data_table_source.h"
#include "app/domain/receipt/receipt.h"
#include "app/domain/settlement/settle_report.h"
#include "app/printing/documents/deleted_receipt_content.h"
#include "app/printing/documents/reprint_content.h"
#include "app/printing/documents/settle_printing_content.h"
#include "app/ui_kit/text_element.h"
#include "app/view_desktop/screens/cash_in_out_screen/cash_in_out_screen.h"
#include "app/view_desktop/screens/check_bill_screen/check_bill_bills_strip.h"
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
#include "app/view_desktop/screens/receipt_list/receipt_data_table_source.h"
#include "app/view_desktop/screens/receipt_list/receipt_list_group_widget.h"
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
#include "app/widgets/order/order_item_price_separate_widget_in_payment.h"
#include "app/widgets/promotion/category_promotion_widget.h"
#include "app/widgets/summary/pos_summary.h"
#include "app/widgets/summary/screen_status_button.h"
#include "app/widgets/summary/summary_item.h"
#include "app/widgets/summary/summary_list.h"

#include "app/application/check_bill/check_bill_bloc.h"
#include "app/core/pipe.h"
#include "app/printing/receipt_config.h"
#include "app/view_desktop/screens/check_bill_screen/check_bill_screen.h"
#include "tests/support/owner_staff.h"

#include <QImage>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <map>

using namespace brevane;
using namespace brevane::test;

namespace {

constexpr qint64 kOpeningCash = 3 * 100000; // three 100,000 notes
// A wait for the holder under sanitizers on a loaded machine; it ends as soon as the condition
// holds.
constexpr int kSlowWaitMs = kDayWaitMs;

class DayAtTheTill : public RestaurantDay
{
public:
    using RestaurantDay::RestaurantDay;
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
    // From the top screen: the settle asked for and confirmed, its count screen shown.
    void openSettleCount();
    void settle(const std::function<void(SettlePosScreen *)> &onCount = {});

    // Hall 1 for two, a pho and a black coffee paid 50,000 by card and the rest in cash.
    void payTheFirstTable();
    // Step 7: Hall 3 for two, a pho and a black coffee sent, then split from the payment screen
    // into the pho and the coffee; the pho paid by card, the coffee in cash; two receipts.
    void splitAndPayTheSecondTable();
    // Step 8, signed in as the owner: the first split receipt reprinted, the second deleted for a
    // reason with its slip; then the order list.
    void reprintAndDeleteSplitReceipts();
    // The order list from the floor's drawer: the tables of the open orders it shows, in order.
    void seeTheOrderList(const QStringList &openTables, const QString &shotName);
    // Check-bill mode: Hall 4 for two, a pho and a black coffee; "Bill check" on the payment
    // screen prints the check and opens the check-bill screen, where 100,000 in cash pays it.
    void payATableByCheckBill();
    // Check-bill mode: Hall 6 split into the pho and the coffee, both bills checked, then paid
    // one by one in cash on the check-bill screen.
    void payASplitTableByCheckBills();
    // On the check-bill screen on top: `cash` typed on the cash panel, then Payment; waits for
    // the change dialog and checks it shows `change`.
    void payOnCheckBillScreen(const QString &cash, double change);
    // The receipt list from the floor's drawer shows the receipt of this check number with the
    // status `status`.
    void seeTheReceiptStatus(qint64 checkNumber, const QString &status);
    // The bill on the payment screen on top: `cardThousands` keyed on the VISA entry when given,
    // a tip of `tipThousands` when given, then `cash` typed when not empty.
    void payOnScreen(const char *cardThousands, const char *tipThousands, const QString &cash);
    // Runs the steps in order and stops at the first that failed fatally; true when all ran.
    bool runSteps(std::initializer_list<void (DayAtTheTill::*)()> steps)
    {
        for (const auto step : steps) {
            (this->*step)();
            if (HasFatalFailure())
                return false;
        }
        return true;
    }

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
    ASSERT_TRUE(waitForRoute(Routes::top, kDayWaitMs));
    ASSERT_TRUE(printer.waitForJobs(1, kDayWaitMs)) << "the opening slip";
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
    screen = openTable(QStringLiteral("Hall 2"), 3);
    ASSERT_NE(screen, nullptr);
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
    // The coffee's two choices are kept as its topping lines, one each.
    ASSERT_EQ(byCode["D101"]["toppings"].size(), 2u);
    EXPECT_EQ(byCode["D101"]["toppings"][0]["menu_code"], "OP_SUGAR_LESS");
    EXPECT_EQ(byCode["D101"]["toppings"][1]["menu_code"], "OP_ICE_NO");
    EXPECT_EQ(byCode["D101"]["toppings"][1]["quantity"], 1);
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
    ASSERT_TRUE(printer.waitForJobs(1, kDayWaitMs)) << "the order check";
    EXPECT_TRUE(printer.jobs()[0].isCut());
    EXPECT_TRUE(DialogService::contexts().isEmpty()) << dialogTexts().join("|").toStdString();
    shot(QStringLiteral("05a_order_check"));

    ASSERT_TRUE(tap(QStringLiteral("order_payment_button")));
    ASSERT_TRUE(waitForRoute(Routes::payment, kDayWaitMs));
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
    ASSERT_TRUE(printer.waitForJobs(2, kDayWaitMs)) << "the check bill";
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
    // Under sanitizers on a loaded machine a handler may take far longer than alone.
    const auto settled = [&] {
        return waitUntil([&] { return bill->runningHandlers() == 0; }, kSlowWaitMs);
    };

    // An item discount on the first line: the line is tapped, then the discount's tile.
    ASSERT_TRUE(tap(QStringLiteral("category_promotion_widget_ItemDiscount")));
    ASSERT_TRUE(waitUntil([&] {
        auto *panel = qobject_cast<PaymentCenterItemDisc *>(screen->centerPanel());
        return panel && !panel->guards().isEmpty() && !panel->lines()->cells().isEmpty();
    }));
    ASSERT_TRUE(settled());
    pumpEvents(50);
    // A busy machine may rebuild the panel under the tap: tap the line until it is selected.
    const auto lineSelected = [&] {
        const QList<OrderItem> &lines = bill->currentOrder().items;
        return std::any_of(lines.begin(), lines.end(),
                           [](const OrderItem &line) { return line.selected; });
    };
    for (int attempt = 0; attempt < 3 && !lineSelected(); ++attempt) {
        auto *itemPanel = qobject_cast<PaymentCenterItemDisc *>(screen->centerPanel());
        ASSERT_NE(itemPanel, nullptr);
        click(itemPanel->lines()->cells()[0][1]);
        ASSERT_TRUE(settled());
        pumpEvents(50);
    }
    ASSERT_TRUE(lineSelected());
    // The tile's tap starts the holder's handler at once: a tap that met something else on top
    // (the panel rebuilt under it, a snack bar) left the holder silent and is tapped again; a tap
    // that reached it is never repeated, so the discount is applied once.
    const auto discounted = [&] { return !bill->currentOrder().itemsHasPromotion().isEmpty(); };
    for (int attempt = 0; attempt < 3 && !discounted(); ++attempt) {
        int announced = 0;
        const QMetaObject::Connection counting =
            QObject::connect(bill, &BlocBase::stateChanged, [&announced] { ++announced; });
        auto *itemPanel = qobject_cast<PaymentCenterItemDisc *>(screen->centerPanel());
        ASSERT_NE(itemPanel, nullptr);
        ASSERT_FALSE(itemPanel->guards().isEmpty());
        click(itemPanel->guards()[0]);
        QObject::disconnect(counting);
        if (announced > 0)
            break;
        ASSERT_TRUE(settled());
        pumpEvents(50);
    }
    ASSERT_TRUE(waitUntil(discounted, kSlowWaitMs)) << dialogTexts().join("|").toStdString();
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

    // 180,000 on a card, keyed on the card entry's keypad, and a 20,000 tip: more than the cash
    // handed over, so the card carries it.
    payOnScreen("180", "20", QString());
    if (HasFatalFailure())
        return;
    EXPECT_EQ(bill->currentOrder().creditPromotions().first()->customizeValue, 180000);
    EXPECT_EQ(bill->tip(), 20000);
    pumpEvents(50);
    shot(QStringLiteral("06c_card_and_tip"));

    // The rest in cash, 15,000 handed over: typed on the keypad, each key after the panel has
    // followed the last.
    payOnScreen(nullptr, nullptr, QStringLiteral("15000"));
    if (HasFatalFailure())
        return;
    shot(QStringLiteral("06d_cash"));
    ASSERT_TRUE(tap(QStringLiteral("paymentButton")));
    ASSERT_TRUE(
        waitUntil([] { return find(QStringLiteral("changeNotifyDialog")) != nullptr; }, kDayWaitMs))
        << dialogTexts().join("|").toStdString();
    // The change shown is the engine's.
    EXPECT_EQ(bill->change(), 2830);
    EXPECT_EQ(find<TextElement>(QStringLiteral("changeText"))->text(), bill->strChange());
    shot(QStringLiteral("06e_change"));
    ASSERT_TRUE(tap(QStringLiteral("changeOk")));
    ASSERT_TRUE(waitForRoute(Routes::table, kDayWaitMs));
    ASSERT_TRUE(printer.waitForJobs(1, kDayWaitMs)) << "the receipt";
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
    ASSERT_TRUE(waitForRoute(Routes::receiptList, kDayWaitMs));
    ASSERT_TRUE(tapReceiptRow(checkNumber, kDayWaitMs));
    pumpEvents(100);
    shot(QStringLiteral("08a_receipt_list"));
    ASSERT_TRUE(tap(QStringLiteral("reprintButton")));
    ASSERT_TRUE(printer.waitForJobs(1, kDayWaitMs)) << dialogTexts().join("|").toStdString();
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
    ASSERT_TRUE(printer.waitForJobs(1, kDayWaitMs)) << dialogTexts().join("|").toStdString();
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

void DayAtTheTill::openSettleCount()
{
    printer.clear();
    ASSERT_TRUE(tap(QStringLiteral("settleButton")));
    ASSERT_TRUE(passwordIfAsked());
    ASSERT_TRUE(waitUntil([] { return topDialog() != nullptr; }));
    ASSERT_TRUE(tap(QStringLiteral("okButton")));
    ASSERT_TRUE(waitForRoute(Routes::settlePosCash, kDayWaitMs));
    ASSERT_TRUE(waitUntil(
        [] { return find<MoneyButtonWidget>(QStringLiteral("moneyButton_CASH100K")) != nullptr; },
        kDayWaitMs));
    pumpEvents(50);
}

void DayAtTheTill::settle(const std::function<void(SettlePosScreen *)> &onCount)
{
    openSettleCount();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(keyIn("CASH100K", "3"));
    if (onCount)
        onCount(page<SettlePosScreen>());
    ASSERT_TRUE(tap(QStringLiteral("commandButton")));
    ASSERT_TRUE(waitUntil([] { return topDialog() != nullptr; }));
    ASSERT_TRUE(tap(QStringLiteral("okButton")));
    ASSERT_TRUE(waitForRoute(Routes::top, kDayWaitMs)) << dialogTexts().join("|").toStdString();
    const Json settle = terminal.server.requests().last("PUT", "/pos/")->json();
    EXPECT_EQ(settle["command"], "Settle");
    ASSERT_TRUE(printer.waitForJobs(kSettlePrintouts, kDayWaitMs)) << printer.jobs().size();
    EXPECT_TRUE(waitUntil([&] { return serverPos().value("is_settle", false); }))
        << serverPos().dump();
    pumpEvents(100);
}

void DayAtTheTill::payOnScreen(const char *cardThousands, const char *tipThousands,
                               const QString &cash)
{
    auto *screen = page<PaymentScreen>();
    ASSERT_NE(screen, nullptr);
    PaymentBloc *bill = screen->paymentBloc();
    const auto settled = [&] { return waitUntil([&] { return bill->runningHandlers() == 0; }); };
    // Keys `thousands` thousand on the keypad shown (cleared first) and applies it.
    const auto keyThousands = [](const char *thousands) {
        QStringList keys{QStringLiteral("clear_btn")};
        for (const char *d = thousands; *d; ++d)
            keys << QStringLiteral("caculatorButton_") + QChar::fromLatin1(*d);
        keys << QStringLiteral("thousand_mul_btn") << QStringLiteral("number_apply_button");
        for (const QString &key : keys) {
            if (!tap(key))
                return false;
            pumpEvents(30);
        }
        return true;
    };
    ASSERT_TRUE(settled());
    if (cardThousands) {
        ASSERT_TRUE(tap(QStringLiteral("category_promotion_widget_Credit")));
        ASSERT_TRUE(waitUntil(
            [] { return find(QStringLiteral("promotion_widget_Credit_VISA")) != nullptr; }));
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
        ASSERT_TRUE(keyThousands(cardThousands));
        ASSERT_TRUE(settled());
    }
    if (tipThousands) {
        ASSERT_TRUE(tap(QStringLiteral("input_tip_button")));
        ASSERT_TRUE(waitUntil([] { return topDialog() != nullptr; }));
        pumpEvents(50);
        ASSERT_TRUE(keyThousands(tipThousands));
        ASSERT_TRUE(settled());
        ASSERT_TRUE(waitUntil([&] { return bill->tip() > 0; }));
    }
    if (!cash.isEmpty()) {
        ASSERT_TRUE(tap(QStringLiteral("category_promotion_widget_Cash")));
        ASSERT_TRUE(waitUntil([] { return find(QStringLiteral("cashReceived")) != nullptr; }));
        pumpEvents(100);
        for (QChar digit : cash) {
            ASSERT_TRUE(tap(QStringLiteral("caculatorButton_") + digit));
            pumpEvents(50);
        }
        ASSERT_TRUE(tap(QStringLiteral("number_apply_button")));
        // The pay button ignores taps while the holder is busy: the cash is in once it shows.
        ASSERT_TRUE(waitUntil([&] { return bill->cashReceived() == cash.toDouble(); }));
        pumpEvents(50);
    }
    ASSERT_TRUE(settled());
}

void DayAtTheTill::payTheFirstTable()
{
    OrdersScreen *screen = openFreeTable(QStringLiteral("Hall 1"), 2);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(addProduct(screen, 0, QStringLiteral("F102")));
    ASSERT_TRUE(addProduct(screen, 1, QStringLiteral("D102")));
    ASSERT_TRUE(tap(QStringLiteral("order_payment_button")));
    ASSERT_TRUE(waitForRoute(Routes::payment, kDayWaitMs));
    // 60,000 with tax and 30,000 plus 8%: 92,400, of which 50,000 by card; a 5,000 tip; 50,000
    // handed over in cash for the 42,400 left and the tip.
    payOnScreen("50", "5", QStringLiteral("50000"));
    if (HasFatalFailure())
        return;
    printer.clear();
    ASSERT_TRUE(tap(QStringLiteral("paymentButton")));
    ASSERT_TRUE(
        waitUntil([] { return find(QStringLiteral("changeNotifyDialog")) != nullptr; }, kDayWaitMs))
        << dialogTexts().join("|").toStdString();
    EXPECT_EQ(page<PaymentScreen>()->paymentBloc()->change(), 2600);
    ASSERT_TRUE(tap(QStringLiteral("changeOk")));
    ASSERT_TRUE(waitForRoute(Routes::table, kDayWaitMs));
    ASSERT_TRUE(printer.waitForJobs(1, kDayWaitMs)) << "the receipt";
}

void DayAtTheTill::splitAndPayTheSecondTable()
{
    OrdersScreen *screen = openFreeTable(QStringLiteral("Hall 3"), 2);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(addProduct(screen, 0, QStringLiteral("F102")));
    ASSERT_TRUE(addProduct(screen, 1, QStringLiteral("D102")));
    ASSERT_TRUE(tap(QStringLiteral("order_send_button")));
    ASSERT_TRUE(waitForRoute(Routes::table));
    // Hall 1 is paid, Hall 3 open.
    seeTheOrderList({QStringLiteral("Hall 3")}, QStringLiteral("07a_order_list_open"));
    if (HasFatalFailure())
        return;
    screen = openTable(QStringLiteral("Hall 3"), 2);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(tap(QStringLiteral("order_payment_button")));
    ASSERT_TRUE(waitForRoute(Routes::payment, kDayWaitMs));

    // The bill detail, the payment screen's first view, leads to the split.
    ASSERT_TRUE(waitUntil([] { return find(QStringLiteral("splitBillButton")) != nullptr; }));
    pumpEvents(50);
    shot(QStringLiteral("07b_bill_detail"));
    ASSERT_TRUE(tap(QStringLiteral("splitBillButton")));
    ASSERT_TRUE(waitForRoute(Routes::splitBill, kDayWaitMs));
    SplitbillContent *split = page<SplitbillScreen>()->content();
    ASSERT_TRUE(waitUntil([&] {
        return split->split().isOrderLoaded() && split->split().runningHandlers() == 0 &&
               split->split().state().mainOrder.items.size() == 2;
    }));
    pumpEvents(50);
    ASSERT_TRUE(tap(QStringLiteral("splitNewButton")));
    ASSERT_TRUE(waitUntil([&] {
        return split->cards().size() == 1 && split->mainMoveCells().size() == 2 &&
               split->split().runningHandlers() == 0;
    }));
    pumpEvents(50);
    // The pho goes to the new receipt.
    click(split->mainMoveCells()[0]->moveAllButton());
    ASSERT_TRUE(waitUntil([&] {
        const SplitbillState &state = split->split().state();
        return state.subOrders.size() == 1 && state.subOrders[0].items.size() == 1 &&
               state.mainOrder.items.size() == 1 && split->split().runningHandlers() == 0;
    }));
    EXPECT_EQ(split->split().state().subOrders[0].items[0].menuCode, "F102");
    EXPECT_EQ(split->split().state().mainOrder.items[0].menuCode, "D102");
    shot(QStringLiteral("07c_split"));
    ASSERT_TRUE(tap(QStringLiteral("orderPaymentButton")));
    ASSERT_TRUE(waitForRoute(Routes::payment, kDayWaitMs));
    PaymentBloc *bills = page<PaymentScreen>()->paymentBloc();
    ASSERT_NE(bills, nullptr);
    ASSERT_EQ(bills->orders().size(), 2);
    // Bills already split are paid as they are: their detail offers no further split.
    ASSERT_TRUE(waitUntil([&] {
        return qobject_cast<PaymentCenterSplitBill *>(page<PaymentScreen>()->centerPanel());
    }));
    EXPECT_EQ(
        qobject_cast<PaymentCenterSplitBill *>(page<PaymentScreen>()->centerPanel())->splitButton(),
        nullptr);
    ASSERT_TRUE(waitUntil([] { return find(QStringLiteral("paymentButton")) != nullptr; }));

    // The pho by card: nothing goes to the server until the last bill is paid.
    payOnScreen("60", nullptr, {});
    if (HasFatalFailure())
        return;
    shot(QStringLiteral("07d_split_first_by_card"));
    ASSERT_TRUE(tap(QStringLiteral("paymentButton")));
    ASSERT_TRUE(waitUntil([&] {
        return bills->runningHandlers() == 0 && bills->currentOrder().items.size() == 1 &&
               bills->currentOrder().items[0].menuCode == "D102";
    }));
    EXPECT_EQ(terminal.server.requests().count("POST", "/pos/splitbill-payment/"), 0u);
    // The coffee in cash, 50,000 handed over for 32,400.
    printer.clear();
    payOnScreen(nullptr, nullptr, QStringLiteral("50000"));
    if (HasFatalFailure())
        return;
    shot(QStringLiteral("07e_split_second_in_cash"));
    ASSERT_TRUE(tap(QStringLiteral("paymentButton")));
    ASSERT_TRUE(
        waitUntil([] { return find(QStringLiteral("changeNotifyDialog")) != nullptr; }, kDayWaitMs))
        << dialogTexts().join("|").toStdString();
    EXPECT_EQ(bills->change(), 17600);
    ASSERT_TRUE(tap(QStringLiteral("changeOk")));
    ASSERT_TRUE(waitForRoute(Routes::table, kDayWaitMs));
    // Two receipts, one per bill.
    const auto receipts = [&] {
        const QList<PrinterJob> jobs = printer.jobs();
        return std::count_if(jobs.begin(), jobs.end(),
                             [](const PrinterJob &job) { return !job.rasters.isEmpty(); });
    };
    ASSERT_TRUE(waitUntil([&] { return receipts() >= 2; }, kDayWaitMs));
    pumpEvents(200);
    EXPECT_EQ(receipts(), 2);
    const auto posted = terminal.server.requests().last("POST", "/pos/splitbill-payment/");
    ASSERT_TRUE(posted.has_value());
    ASSERT_EQ(posted->json().size(), 2u);
    // The order paid by both bills keeps its two guests and sums their amounts.
    for (const Json &order : serverOrders()) {
        if (order.value("table_code", "") == "H03") {
            EXPECT_EQ(order.value("guest", 0), 2);
            EXPECT_EQ(order.value("bill_total_price", 0.0), 60000 + 30000);
        }
    }
    shot(QStringLiteral("07f_floor_after_split"));
}

void DayAtTheTill::payOnCheckBillScreen(const QString &cash, double change)
{
    auto *screen = page<CheckBillScreen>();
    ASSERT_NE(screen, nullptr);
    CheckBillBloc *bill = screen->checkBillBloc();
    const auto settled = [&] {
        return waitUntil([&] { return bill->runningHandlers() == 0; }, kSlowWaitMs);
    };
    ASSERT_TRUE(settled());
    ASSERT_TRUE(tap(QStringLiteral("category_promotion_widget_Cash"), kDayWaitMs));
    ASSERT_TRUE(waitUntil([] { return find(QStringLiteral("cash_received")) != nullptr; }));
    ASSERT_TRUE(settled());
    pumpEvents(100);
    for (QChar digit : cash) {
        ASSERT_TRUE(tap(QStringLiteral("caculatorButton_") + digit));
        pumpEvents(50);
    }
    ASSERT_TRUE(tap(QStringLiteral("number_apply_button")));
    ASSERT_TRUE(waitUntil([&] { return bill->cashReceived() == cash.toDouble(); }, kSlowWaitMs))
        << bill->cashReceived();
    ASSERT_TRUE(settled());
    pumpEvents(50);
    ASSERT_TRUE(tap(QStringLiteral("payment_button")));
    ASSERT_TRUE(passwordIfAsked());
    ASSERT_TRUE(
        waitUntil([] { return find(QStringLiteral("change_dialog")) != nullptr; }, kSlowWaitMs))
        << dialogTexts().join("|").toStdString();
    QStringList shown;
    for (TextElement *text : find(QStringLiteral("change_dialog"))->findChildren<TextElement *>())
        shown << text->text();
    EXPECT_TRUE(shown.contains(Pipe::currencyFormat(change, 0))) << shown.join("|").toStdString();
}

void DayAtTheTill::seeTheReceiptStatus(qint64 checkNumber, const QString &status)
{
    openFromTheDrawer(QStringLiteral("title.receiptListScreen"));
    ASSERT_TRUE(waitForRoute(Routes::receiptList, kDayWaitMs));
    ASSERT_TRUE(waitUntil([&] { return showsReceiptRow(checkNumber); })) << checkNumber;
    pumpEvents(50);
    const auto *list = find<ReceiptListGroupWidget>(QString());
    const int row = list->source()->rowOf(checkNumber);
    EXPECT_EQ(list->source()->index(row, ReceiptDataTableSource::Status).data().toString(), status)
        << checkNumber;
    ASSERT_TRUE(tap(QStringLiteral("exitButton")));
    ASSERT_TRUE(waitForRoute(Routes::table));
}

void DayAtTheTill::payATableByCheckBill()
{
    OrdersScreen *screen = openFreeTable(QStringLiteral("Hall 4"), 2);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(addProduct(screen, 0, QStringLiteral("F102")));
    ASSERT_TRUE(addProduct(screen, 1, QStringLiteral("D102")));
    // The order screen's total is what the guest pays: the coffee's 8% is added on top.
    ASSERT_TRUE(waitUntil([] {
        auto *total = find<TextElement>(QStringLiteral("totalBillValue"));
        return total && total->text() == QStringLiteral("92,400");
    }));
    ASSERT_TRUE(tap(QStringLiteral("order_payment_button")));
    ASSERT_TRUE(waitForRoute(Routes::payment, kDayWaitMs));
    PaymentBloc *bill = page<PaymentScreen>()->paymentBloc();
    ASSERT_TRUE(
        waitUntil([&] { return bill->runningHandlers() == 0 && bill->total() > 0; }, kSlowWaitMs));
    pumpEvents(50);

    // The bill check prints the check and hands the order to the check-bill screen.
    printer.clear();
    ASSERT_TRUE(tap(QStringLiteral("bill_check_button"), kDayWaitMs));
    ASSERT_TRUE(passwordIfAsked());
    ASSERT_TRUE(waitForRoute(Routes::checkBill, kSlowWaitMs))
        << dialogTexts().join("|").toStdString();
    ASSERT_TRUE(printer.waitForJobs(1, kSlowWaitMs)) << "the check";
    const auto checked = terminal.server.requests().last("POST", "/pos/table-payment/");
    ASSERT_TRUE(checked.has_value());
    EXPECT_EQ(checked->queryItem("is_checkbill"), "true");
    // The order waits for its payment; its check is the receipt list's "C" row.
    Json order;
    for (const Json &each : serverOrders())
        if (each.value("table_code", "") == "H04")
            order = each;
    EXPECT_EQ(order.value("order_status", ""), "CheckBill");
    EXPECT_FALSE(order.value("is_paid", true));
    const qint64 checkNumber = order.value("dpseq", qint64(0));
    ASSERT_GT(checkNumber, 0);
    EXPECT_EQ(serverReceipt(checkNumber).value("status", ""), "CheckBill");
    shot(QStringLiteral("11a_check_bill_screen"));

    // 100,000 handed over for 92,400: 7,600 back, the receipt printed.
    printer.clear();
    payOnCheckBillScreen(QStringLiteral("100000"), 7600);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(tap(QStringLiteral("change_dialog_ok")));
    ASSERT_TRUE(waitForRoute(Routes::table, kDayWaitMs));
    ASSERT_TRUE(printer.waitForJobs(1, kSlowWaitMs)) << "the receipt";
    const auto submitted = terminal.server.requests().last("POST", "/pos/submit-checkbill/");
    ASSERT_TRUE(submitted.has_value());
    EXPECT_EQ(submitted->status, 200) << submitted->body;
    EXPECT_EQ(terminal.server.requests().count("POST", "/pos/submit-checkbill/"), 1u);
    const Json paid = serverReceipt(checkNumber);
    EXPECT_EQ(paid.value("status", ""), "Normal");
    EXPECT_EQ(paid.value("cash", 0.0), 92400);
    EXPECT_EQ(paid.value("cash_change", 0.0), 7600);
    for (const Json &each : serverOrders()) {
        if (each.value("table_code", "") == "H04") {
            EXPECT_TRUE(each.value("is_paid", false));
        }
    }
    seeTheReceiptStatus(checkNumber, QString());
}

void DayAtTheTill::payASplitTableByCheckBills()
{
    OrdersScreen *screen = openFreeTable(QStringLiteral("Hall 6"), 2);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(addProduct(screen, 0, QStringLiteral("F102")));
    ASSERT_TRUE(addProduct(screen, 1, QStringLiteral("D102")));
    ASSERT_TRUE(tap(QStringLiteral("order_payment_button")));
    ASSERT_TRUE(waitForRoute(Routes::payment, kDayWaitMs));
    ASSERT_TRUE(
        waitUntil([] { return find(QStringLiteral("splitBillButton")) != nullptr; }, kSlowWaitMs));
    pumpEvents(50);
    ASSERT_TRUE(tap(QStringLiteral("splitBillButton")));
    ASSERT_TRUE(waitForRoute(Routes::splitBill, kDayWaitMs));
    SplitbillContent *split = page<SplitbillScreen>()->content();
    ASSERT_TRUE(waitUntil([&] {
        return split->split().isOrderLoaded() && split->split().runningHandlers() == 0 &&
               split->split().state().mainOrder.items.size() == 2;
    }));
    pumpEvents(50);
    ASSERT_TRUE(tap(QStringLiteral("splitNewButton")));
    ASSERT_TRUE(waitUntil([&] {
        return split->cards().size() == 1 && split->mainMoveCells().size() == 2 &&
               split->split().runningHandlers() == 0;
    }));
    pumpEvents(50);
    click(split->mainMoveCells()[0]->moveAllButton());
    ASSERT_TRUE(waitUntil([&] {
        const SplitbillState &state = split->split().state();
        return state.subOrders.size() == 1 && state.mainOrder.items.size() == 1 &&
               split->split().runningHandlers() == 0;
    }));
    ASSERT_TRUE(tap(QStringLiteral("orderPaymentButton")));
    ASSERT_TRUE(waitForRoute(Routes::payment, kDayWaitMs));
    PaymentBloc *bills = page<PaymentScreen>()->paymentBloc();
    ASSERT_EQ(bills->orders().size(), 2);
    ASSERT_TRUE(
        waitUntil([] { return find(QStringLiteral("bill_check_button")) != nullptr; }, kDayWaitMs));

    // One bill check checks both bills at once: each gets a check of its own, printed.
    printer.clear();
    ASSERT_TRUE(waitUntil([&] { return bills->runningHandlers() == 0; }, kSlowWaitMs));
    pumpEvents(50);
    ASSERT_TRUE(tap(QStringLiteral("bill_check_button")));
    ASSERT_TRUE(passwordIfAsked());
    ASSERT_TRUE(waitForRoute(Routes::checkBill, kSlowWaitMs))
        << dialogTexts().join("|").toStdString();
    ASSERT_TRUE(printer.waitForJobs(2, kSlowWaitMs)) << "a check per bill";
    EXPECT_EQ(terminal.server.requests().count("POST", "/pos/splitbill-payment/"), 1u);
    CheckBillBloc *checkBill = page<CheckBillScreen>()->checkBillBloc();
    ASSERT_EQ(checkBill->orders().size(), 2);
    // Both bills wait for their payment, each under the number of its check.
    QList<qint64> checks;
    for (const Order &handed : checkBill->orders()) {
        EXPECT_FALSE(handed.isPaid);
        checks << handed.dpseq.value_or(0);
    }
    ASSERT_EQ(checks.size(), 2);
    for (qint64 check : checks)
        EXPECT_EQ(serverReceipt(check).value("status", ""), "CheckBill") << check;
    EXPECT_EQ(serverReceipt(checks[0]).value("total_amount", 0.0), 60000);
    EXPECT_EQ(serverReceipt(checks[1]).value("total_amount", 0.0), 32400);
    auto *strip = page<CheckBillScreen>()->bills();
    ASSERT_TRUE(strip->isVisible());
    EXPECT_EQ(strip->tileText(0),
              QStringLiteral("Bill 1|Check No %1|Checked|60,000").arg(checks[0]));
    EXPECT_EQ(strip->tileText(1),
              QStringLiteral("Bill 2|Check No %1|Checked|32,400").arg(checks[1]));
    shot(QStringLiteral("11b_check_bill_screen_split"));

    // The pho first: 100,000 for 60,000, its change shown before the coffee.
    printer.clear();
    payOnCheckBillScreen(QStringLiteral("100000"), 40000);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(terminal.server.requests().count("POST", "/pos/submit-checkbill/"), 1u)
        << "nothing sent before the last bill";
    ASSERT_TRUE(tap(QStringLiteral("change_dialog_ok")));
    ASSERT_TRUE(waitUntil(
        [&] { return checkBill->currentOrderIndex() == 1 && checkBill->runningHandlers() == 0; }));
    // The coffee starts clean: nothing on the keypad, nothing received.
    EXPECT_EQ(checkBill->cashReceived(), 0);
    EXPECT_EQ(strip->tileText(0),
              QStringLiteral("Bill 1|Check No %1|Not sent yet|60,000").arg(checks[0]));
    EXPECT_EQ(strip->tileText(1),
              QStringLiteral("Bill 2|Check No %1|Checked|32,400").arg(checks[1]));
    shot(QStringLiteral("11c_check_bill_screen_first_bill_paid"));
    pumpEvents(50);
    payOnCheckBillScreen(QStringLiteral("50000"), 17600);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(tap(QStringLiteral("change_dialog_ok")));
    ASSERT_TRUE(waitForRoute(Routes::table, kDayWaitMs));
    ASSERT_TRUE(waitUntil([&] { return printer.jobs().size() >= 2; }, kSlowWaitMs))
        << "one receipt per bill";
    EXPECT_EQ(terminal.server.requests().count("POST", "/pos/submit-checkbill/"), 3u);
    EXPECT_EQ(serverReceipt(checks[0]).value("cash", 0.0), 60000);
    EXPECT_EQ(serverReceipt(checks[1]).value("cash", 0.0), 32400);
    for (qint64 check : checks)
        EXPECT_EQ(serverReceipt(check).value("status", ""), "Normal") << check;
    for (const Json &each : serverOrders()) {
        if (each.value("table_code", "") == "H06") {
            EXPECT_TRUE(each.value("is_paid", false));
        }
    }
    seeTheReceiptStatus(checks[1], QString());
}

void DayAtTheTill::reprintAndDeleteSplitReceipts()
{
    // The split's receipts follow the first table's: the pho's, then the coffee's.
    const qint64 first = serverReceipts()[1].value("check_number", qint64(0));
    const qint64 second = serverReceipts()[2].value("check_number", qint64(0));
    const Json firstKept = serverReceipt(first);
    const Json secondKept = serverReceipt(second);
    ASSERT_EQ(firstKept.value("credit", 0.0), 60000);
    ASSERT_EQ(secondKept.value("cash", 0.0), 32400);

    // Deleting a receipt takes the owner's level: the owner signs in.
    openFromTheDrawer(QStringLiteral("title.topScreen"));
    ASSERT_TRUE(waitForRoute(Routes::top));
    signInAs(QStringLiteral("9999"), QStringLiteral("S09"));
    if (HasFatalFailure())
        return;
    openFromTheDrawer(QStringLiteral("title.receiptListScreen"));
    ASSERT_TRUE(waitForRoute(Routes::receiptList, kDayWaitMs));

    printer.clear();
    ASSERT_TRUE(tapReceiptRow(first));
    pumpEvents(50);
    ASSERT_TRUE(tap(QStringLiteral("reprintButton")));
    ASSERT_TRUE(printer.waitForJobs(1, kDayWaitMs)) << dialogTexts().join("|").toStdString();
    const Receipt reprinted = Receipt::fromJson(firstKept);
    EXPECT_EQ(printer.jobs()[0].bytes,
              printedAs(RePrintContent(reprinted, App::instance().posBloc().pos(),
                                       QString::number(reprinted.guest), reprinted.tableName)
                            .build()))
        << "the reprint is the pho's receipt";

    printer.clear();
    ASSERT_TRUE(tapReceiptRow(second));
    pumpEvents(50);
    ASSERT_TRUE(tap(QStringLiteral("deleteButton")));
    ASSERT_TRUE(waitUntil([] { return find(QStringLiteral("confirmReceiptDialog")) != nullptr; }));
    ASSERT_TRUE(tap(QStringLiteral("okButton")));
    ASSERT_TRUE(tap(QStringLiteral("reason_message_button_R01"), kDayWaitMs));
    pumpEvents(50);
    shot(QStringLiteral("08b_delete_reason"));
    ASSERT_TRUE(tap(QStringLiteral("submit_reason_code_dialog_button")));
    ASSERT_TRUE(waitUntil([&] { return serverReceipt(second).value("is_deleted", false); }));
    ASSERT_TRUE(printer.waitForJobs(1, kDayWaitMs)) << "the deleted-receipt slip";
    EXPECT_TRUE(printer.jobs()[0].isCut());
    EXPECT_EQ(printer.jobs()[0].bytes,
              printedAs(DeletedReceiptContent(App::instance().posBloc().pos(),
                                              Receipt::fromJson(secondKept))
                            .build()))
        << "the slip is the coffee's receipt";
    const Json deleted = serverReceipt(second);
    EXPECT_EQ(deleted.value("reason_code", ""), "R01");
    EXPECT_EQ(deleted.value("delete_reason", ""), "Customer changed mind");
    EXPECT_EQ(deleted.value("deleted_by", ""), "Owner");
    EXPECT_FALSE(deleted.value("deleted_at", "").empty());
    EXPECT_FALSE(serverReceipt(first).value("is_deleted", true));
    pumpEvents(100);
    EXPECT_TRUE(DialogService::contexts().isEmpty()) << dialogTexts().join("|").toStdString();
    shot(QStringLiteral("08b_receipt_deleted"));
    ASSERT_TRUE(tap(QStringLiteral("exitButton")));
    ASSERT_TRUE(waitForRoute(Routes::table));
}

void DayAtTheTill::seeTheOrderList(const QStringList &openTables, const QString &shotName)
{
    openFromTheDrawer(QStringLiteral("title.orderListScreen"));
    ASSERT_TRUE(waitForRoute(Routes::orderList, kDayWaitMs));
    auto *list = page<OrderListScreen>();
    ASSERT_NE(list, nullptr);
    OrderDataTable *grid = list->grid()->table();
    ASSERT_TRUE(waitUntil(
        [&] {
            return list->orderList().runningHandlers() == 0 && !grid->isShowingProgress() &&
                   terminal.server.requests().count("GET", "/pos/order/list/") > 0;
        },
        kDayWaitMs));
    pumpEvents(100);
    shot(shotName);
    // The list holds the orders still open, with their state; paid ones have left it.
    QStringList shown;
    for (int row = 0; row < grid->source()->rowCount(); ++row) {
        const OrderHeader &header = grid->source()->header(row);
        shown << header.tableName.value_or(QString());
        EXPECT_EQ(header.orderStatus, OrderStatus::Order) << shown.back().toStdString();
        EXPECT_FALSE(header.isPaid);
        // Who opened it, when, and what it holds so far.
        EXPECT_EQ(header.staffName, QStringLiteral("Hoa")) << shown.back().toStdString();
        EXPECT_EQ(header.startAt.value_or(QString()).size(), 14);
        EXPECT_GT(header.totalByPrice, 0);
    }
    EXPECT_EQ(shown, openTables);
    ASSERT_TRUE(tap(QStringLiteral("order_list_back_button")));
    ASSERT_TRUE(waitForRoute(Routes::table));
}

TEST_F(DayAtTheTill, FromOpeningToClosing)
{
    runSteps({&DayAtTheTill::openTheShift, &DayAtTheTill::signInAndSeeTheFloor,
              &DayAtTheTill::takeTheFirstOrder, &DayAtTheTill::correctTheOrder,
              &DayAtTheTill::printTheChecks, &DayAtTheTill::payTheBill,
              &DayAtTheTill::reprintTheReceipt});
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
    ASSERT_TRUE(waitForRoute(Routes::dailyReport, kDayWaitMs));
    ASSERT_TRUE(tap(QStringLiteral("timeNoTotal"), kDayWaitMs));
    ASSERT_TRUE(waitUntil(
        [] { return find<MoneyButtonWidget>(QStringLiteral("moneyButton_CASH100K")) != nullptr; },
        kDayWaitMs));
    pumpEvents(50);
    ASSERT_TRUE(keyIn("CASH100K", "3"));
    shot(QStringLiteral("09b_daily_report"));
    ASSERT_TRUE(tap(QStringLiteral("commandButton")));
    ASSERT_TRUE(waitUntil([] { return topDialog() != nullptr; }));
    ASSERT_TRUE(tap(QStringLiteral("okButton")));
    ASSERT_TRUE(waitForRoute(Routes::top, kDayWaitMs)) << dialogTexts().join("|").toStdString();
    const Json report = terminal.server.requests().last("PUT", "/pos/")->json();
    EXPECT_EQ(report["command"], "Report");
    EXPECT_TRUE(report["time_code"].is_null());
    ASSERT_TRUE(printer.waitForJobs(1, kDayWaitMs)) << "the daily report";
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
    ASSERT_TRUE(waitUntil([&] { return exits == 1; }, kDayWaitMs));
    EXPECT_EQ(terminal.server.requests().last("PUT", "/pos/")->json()["command"], "Close");
    EXPECT_EQ(serverPos().value("pos_status", ""), "Closed");
}

// A second table split in two and paid by card and in cash, its receipts reprinted and deleted,
// then the settle: what the server totals for the shift is what the till took.
TEST_F(DayAtTheTill, SplitBillReceiptListAndTheShiftTotals)
{
    // The owner, the one level allowed to delete a receipt.
    addOwner(terminal.server.data());
    if (!runSteps({&DayAtTheTill::openTheShift, &DayAtTheTill::signInAndSeeTheFloor,
                   &DayAtTheTill::payTheFirstTable, &DayAtTheTill::splitAndPayTheSecondTable,
                   &DayAtTheTill::reprintAndDeleteSplitReceipts}))
        return;
    // Both orders paid on the server: the order list has none left.
    for (const Json &order : serverOrders())
        EXPECT_TRUE(order.value("is_paid", false)) << order.value("table_code", "");
    EXPECT_EQ(serverOrders().size(), 2u);
    seeTheOrderList({}, QStringLiteral("08c_order_list"));
    if (HasFatalFailure())
        return;
    openFromTheDrawer(QStringLiteral("title.topScreen"));
    ASSERT_TRUE(waitForRoute(Routes::top));
    moveCashInAndOut();
    if (HasFatalFailure())
        return;

    // What the till posted, bill by bill, and the bill whose receipt was deleted.
    std::vector<Json> bills;
    for (const RecordedRequest &r :
         terminal.server.requests().matching("POST", "/pos/table-payment/"))
        if (r.status == 200)
            bills.push_back(r.json());
    for (const RecordedRequest &r :
         terminal.server.requests().matching("POST", "/pos/splitbill-payment/"))
        if (r.status == 200)
            for (const Json &bill : r.json())
                bills.push_back(bill);
    ASSERT_EQ(bills.size(), 3u);
    const Json &deletedBill = bills[2];
    double credit = 0, cash = 0, cashTips = 0;
    for (const Json &bill : bills) {
        if (&bill == &deletedBill)
            continue;
        cash += bill.value("cash", 0.0);
        cashTips += bill.value("cashtip", 0.0);
        for (const Json &promotion : bill["promotions"])
            if (promotion.value("payment_type", "") == "Credit")
                credit += promotion.value("monetary_value", 0.0);
    }
    EXPECT_EQ(credit, 50000 + 60000);
    // The cash taken, net of change, with the tip handed over in cash.
    EXPECT_EQ(cash, 42400 + 5000);
    EXPECT_EQ(cashTips, 5000);
    const double drawer = kOpeningCash + cash + 200 - 50;

    // Step 10: the settle screen shows those figures, and so does the server's report.
    std::map<QString, QString> shown;
    double drawerShown = -1;
    settle([&](SettlePosScreen *screen) {
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(waitUntil([&] { return find<SettlePosSummary>(QString()) != nullptr; }));
        pumpEvents(50);
        shot(QStringLiteral("10_settle"));
        for (SummaryItem *item : find<SettlePosSummary>(QString())->list()->items())
            shown[item->title()] = item->value();
        drawerShown = screen->drawerMustHave();
    });
    if (HasFatalFailure())
        return;
    const auto digitsOf = [](const QString &text) {
        QString digits;
        for (QChar c : text)
            if (c.isDigit() || c == QLatin1Char('-'))
                digits += c;
        return digits.toLongLong();
    };
    EXPECT_EQ(digitsOf(shown[brevane::tr(QStringLiteral("payment.credit"))]), credit);
    EXPECT_EQ(digitsOf(shown[brevane::tr(QStringLiteral("payment.cash"))]), cash);
    EXPECT_EQ(digitsOf(shown[brevane::tr(QStringLiteral("payment.drawerMustHave"))]), drawer);
    EXPECT_EQ(drawerShown, drawer);

    const Json report = serverGet(QStringLiteral(
        "/pos/settle_report/?pos_code=01&store_code=ST01&report_type=settle&open_date=20260115"));
    ASSERT_TRUE(report.is_object());
    std::map<std::string, double> byType;
    for (const Json &group : report["payment_list"])
        byType[group.value("payment_type", "")] = group.value("total_amount", 0.0);
    EXPECT_EQ(byType["Credit"], credit);
    // The report's cash group lists the notes counted into the drawer; the cash taken is apart,
    // with and without its tips.
    EXPECT_EQ(report.value("cash_payment", 0.0), cash);
    EXPECT_EQ(report.value("cash_amount", 0.0), cash - cashTips);
    EXPECT_EQ(report.value("cashtip", 0.0), cashTips);
    EXPECT_EQ(byType["CashIn"], 200);
    EXPECT_EQ(byType["CashOut"], 50);
    EXPECT_EQ(report.value("drawer_must_have", 0.0), drawer);
    const Json voided = report["deleted_receipt_list"];
    EXPECT_EQ(voided.value("quantity", 0), 1);
    EXPECT_EQ(voided.value("total_amount", 0.0),
              deletedBill.value("bill_total_price_exclude_promotions_and_include_tax", -1.0));
    ASSERT_EQ(voided["items"].size(), 1u);
    EXPECT_EQ(voided["items"][0].value("staff_name", ""), "Owner");
    EXPECT_EQ(voided["items"][0].value("reason", ""), "Customer changed mind");
    shot(QStringLiteral("10_top_settled"));
}

// The newcomer's day, on the demo restaurant as the demo program serves it: POS 01 settled and
// closed its last day and opens on the clock's day from the top screen; two tables are ordered
// with a charged option and paid in cash; the drawer is counted to exactly what it holds. The
// settle balances to the unit, and the settle screen, the printed report and the receipt list
// show one net sale.
class NewcomersDay : public DayAtTheTill
{
protected:
    // One table's bill at the demo prices: the juice (40,000) in its large glass (10,000), both
    // with 8% added on top (4,000), and the chicken pho (60,000, its 10% held in the price).
    static constexpr double kBillSubtotal = 40000 + 10000 + 60000;
    static constexpr double kBillTaxOnTop = (40000 + 10000) * 8 / 100;
    static constexpr double kBillTotal = kBillSubtotal + kBillTaxOnTop;
    // The day's two bills; a net sale leaves out the tax added on top.
    static constexpr double kDayNetSales = 2 * (kBillTotal - kBillTaxOnTop);

    NewcomersDay() : DayAtTheTill(false, true) {}

    // A free table with a fresh orange juice in a large glass and a chicken pho, paid in cash.
    void payATableInCash(const QString &tableName, const QString &cash)
    {
        OrdersScreen *screen = openFreeTable(tableName, 2);
        ASSERT_NE(screen, nullptr);
        const auto lines = [&] { return screen->tableBloc().order()->items.size(); };
        ASSERT_TRUE(tap(QStringLiteral("category_1")));
        ASSERT_TRUE(tap(QStringLiteral("subCategory_1")));
        ASSERT_TRUE(tap(QStringLiteral("product_tap_D201")));
        ASSERT_TRUE(
            waitUntil([] { return find(QStringLiteral("selectToppingDialog")) != nullptr; }));
        ASSERT_TRUE(tap(QStringLiteral("topping_OP_JUICE_L")));
        ASSERT_TRUE(waitUntil([] { return find(QStringLiteral("toppingSelected_OP_JUICE_L")); }));
        ASSERT_TRUE(tap(QStringLiteral("dialog_ok_button")));
        ASSERT_TRUE(waitUntil([&] { return lines() == 1; }));
        ASSERT_TRUE(addProduct(screen, 0, QStringLiteral("F102")));
        ASSERT_TRUE(tap(QStringLiteral("order_payment_button")));
        ASSERT_TRUE(waitForRoute(Routes::payment, kDayWaitMs));
        // The juice's tax is the glass's with it: 8% of 40,000 and 10,000.
        PaymentBloc *bill = page<PaymentScreen>()->paymentBloc();
        ASSERT_TRUE(waitUntil([&] { return bill->runningHandlers() == 0; }));
        int juices = 0;
        for (const OrderItem &line : bill->currentOrder().items) {
            if (line.menuCode == QLatin1String("D201")) {
                ++juices;
                EXPECT_EQ(OrderItemPriceSeparateWidgetInPayment::texts(line, 0).last(),
                          QStringLiteral("+ 4,000"));
            }
        }
        EXPECT_EQ(juices, 1) << "the juice's line on the payment screen";
        payOnScreen(nullptr, nullptr, cash);
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(tap(QStringLiteral("paymentButton")));
        ASSERT_TRUE(waitUntil([] { return find(QStringLiteral("changeNotifyDialog")) != nullptr; },
                              kDayWaitMs))
            << dialogTexts().join("|").toStdString();
        ASSERT_TRUE(tap(QStringLiteral("changeOk")));
        ASSERT_TRUE(waitForRoute(Routes::table, kDayWaitMs));
    }
    static qint64 digitsOf(const QString &text)
    {
        QString digits;
        for (QChar c : text)
            if (c.isDigit() || c == QLatin1Char('-'))
                digits += c;
        return digits.toLongLong();
    }
};

TEST_F(NewcomersDay, TheDrawerCountedToWhatItTookBalancesAndOneNetSaleShowsEverywhere)
{
    const QString day = clock.now().date().toString(QStringLiteral("yyyyMMdd"));
    if (!runSteps({&DayAtTheTill::openTheShift, &DayAtTheTill::signInAndSeeTheFloor}))
        return;
    EXPECT_EQ(terminal.server.requests().last("PUT", "/pos/")->json()["pos_data"]["open_date"],
              day.toStdString());
    payATableInCash(QStringLiteral("Hall 1"), QStringLiteral("200000"));
    if (HasFatalFailure())
        return;
    payATableInCash(QStringLiteral("Hall 3"), QStringLiteral("150000"));
    if (HasFatalFailure())
        return;

    // What the drawer holds: the opening count and the cash of the day's receipts of POS 01.
    double cash = 0, netSales = 0, subtotal = 0;
    int receipts = 0;
    for (const Json &receipt : serverReceipts()) {
        if (receipt.value("posno", "") != "01" ||
            receipt.value("open_date", "") != day.toStdString())
            continue;
        ++receipts;
        cash += receipt.value("cash", 0.0);
        netSales += receipt.value("net_sales", 0.0);
        subtotal += receipt.value("subtotal", 0.0);
        // The juice's large glass is on its receipt and in its tax.
        EXPECT_EQ(receipt.value("subtotal", 0.0), kBillSubtotal);
        EXPECT_EQ(receipt.value("tax_on_not_taxed_items", 0.0), kBillTaxOnTop);
        EXPECT_EQ(receipt.value("total_amount", 0.0), kBillTotal);
        // The cashier's full name, as the receipt of the payment printed it and a reprint does.
        EXPECT_EQ(receipt.value("staff_name", ""), "Le Thi Hoa");
    }
    ASSERT_EQ(receipts, 2);
    EXPECT_EQ(cash, 2 * kBillTotal);
    EXPECT_EQ(netSales, kDayNetSales) << "the server's receipts";
    EXPECT_EQ(subtotal, 2 * kBillSubtotal);
    const qint64 drawer = kOpeningCash + qint64(2 * kBillTotal);

    // The receipt list's net sale.
    openFromTheDrawer(QStringLiteral("title.receiptListScreen"));
    ASSERT_TRUE(waitForRoute(Routes::receiptList, kDayWaitMs));
    ASSERT_TRUE(waitUntil([] { return find<ReceiptListGroupWidget>(QString()) != nullptr; }));
    ASSERT_TRUE(waitUntil([&] {
        return digitsOf(find<ReceiptListGroupWidget>(QString())->netSalesText()) ==
               qint64(kDayNetSales);
    })) << find<ReceiptListGroupWidget>(QString())->netSalesText().toStdString();
    ASSERT_TRUE(tap(QStringLiteral("exitButton")));
    ASSERT_TRUE(waitForRoute(Routes::table));
    openFromTheDrawer(QStringLiteral("title.topScreen"));
    ASSERT_TRUE(waitForRoute(Routes::top));

    // The settle: the drawer counted note by note to exactly what it holds.
    openSettleCount();
    if (HasFatalFailure())
        return;
    auto *screen = page<SettlePosScreen>();
    ASSERT_NE(screen, nullptr);
    const auto countOf = [&](const char *code) {
        for (const CashInOut &line : screen->cashInOut()->lines())
            if (line.paymentCode == QLatin1String(code))
                return line.quantity;
        return qint64(-1);
    };
    const std::pair<const char *, qint64> notes[] = {
        {"CASH500K", 500000}, {"CASH200K", 200000}, {"CASH100K", 100000},
        {"CASH50K", 50000},   {"CASH20000", 20000}, {"CASH10000", 10000},
        {"CASH5000", 5000},   {"CASH2000", 2000},   {"CASH1000", 1000}};
    qint64 left = drawer;
    for (const auto &note : notes) {
        const char *code = note.first;
        const qint64 value = note.second;
        if (left < value)
            continue;
        // The grid is drawn anew after each count: the tile is tapped once it holds still, and
        // its count is in before the next tile is tapped.
        const QString tile = QStringLiteral("moneyButton_") + QLatin1String(code);
        QWidget *shownTile = waitForSteadyWidget(tile, tappable, kDayWaitMs);
        ASSERT_NE(shownTile, nullptr) << code;
        // On the badge: the tile's left end is on the offscreen screen, which is narrower than
        // the window, and the grid's drag recogniser finds the tile by its place there.
        click(shownTile, QPoint(10, 10));
        ASSERT_TRUE(waitUntil([&] { return screen->cashInOut()->selectedCode() == code; })) << code;
        const std::string digits = std::to_string(left / value);
        for (char digit : digits)
            ASSERT_TRUE(tap(QStringLiteral("caculatorButton_") + QChar::fromLatin1(digit)));
        ASSERT_TRUE(tap(QStringLiteral("number_apply_button")));
        ASSERT_TRUE(waitUntil([&] { return countOf(code) == left / value; }))
            << code << " counted " << countOf(code);
        left %= value;
    }
    ASSERT_EQ(left, 0);
    shot(QStringLiteral("11_newcomer_settle"));
    ASSERT_TRUE(waitUntil([&] { return screen->countedCash() == double(drawer); }))
        << screen->countedCash() << " counted of " << drawer;
    EXPECT_EQ(screen->drawerMustHave(), double(drawer));
    pumpEvents(50);
    std::map<QString, QString> summary;
    for (SummaryItem *item : find<SettlePosSummary>(QString())->list()->items())
        summary[item->title()] = item->value();
    EXPECT_EQ(digitsOf(summary[brevane::tr(QStringLiteral("difference"))]), 0);
    PosSummary *strip = nullptr;
    for (PosSummary *candidate : screen->findChildren<PosSummary *>())
        if (candidate->isVisible())
            strip = candidate;
    ASSERT_NE(strip, nullptr);
    ASSERT_GT(strip->rows().size(), 2);
    EXPECT_EQ(digitsOf(strip->rows()[2].second), qint64(kDayNetSales)) << "the settle screen";

    ASSERT_TRUE(tap(QStringLiteral("commandButton")));
    ASSERT_TRUE(waitUntil([] { return topDialog() != nullptr; }));
    ASSERT_TRUE(tap(QStringLiteral("okButton")));
    ASSERT_TRUE(waitForRoute(Routes::top, kDayWaitMs)) << dialogTexts().join("|").toStdString();
    ASSERT_TRUE(printer.waitForJobs(kSettlePrintouts, kDayWaitMs)) << printer.jobs().size();

    // The report printed is the server's settle report: over/short 0, the same net sale, the
    // categories with the charged glass, the money table the notes counted.
    const Json report = serverGet(
        QStringLiteral(
            "/pos/settle_report/?pos_code=01&store_code=ST01&report_type=settle&open_date=") +
        day);
    ASSERT_TRUE(report.is_object());
    EXPECT_EQ(report.value("difference", -1.0), 0);
    EXPECT_EQ(report.value("cash_on_hand", 0.0), double(drawer));
    EXPECT_EQ(report.value("drawer_must_have", 0.0), double(drawer));
    EXPECT_EQ(report.value("net_sales", 0.0), kDayNetSales) << "the printed report";
    double categories = 0;
    for (const Json &category : report["categories"])
        categories += category.value("total_amount", 0.0);
    EXPECT_EQ(categories, 2 * kBillSubtotal);
    int cashGroups = 0;
    for (const Json &group : report["payment_list"]) {
        if (group.value("payment_type", "") == "Cash") {
            ++cashGroups;
            EXPECT_EQ(group.value("total_amount", 0.0), double(drawer));
        }
    }
    EXPECT_EQ(cashGroups, 1) << "the cash group of the report";
    const SettleReport printed = SettleReport::fromJson(report);
    const QByteArray expected = printedAs(std::make_unique<SettlePrintingContent>(
        App::instance().posBloc().pos(), *terminal.auth().state().user, printed));
    ASSERT_TRUE(waitUntil([&] {
        for (const auto &job : printer.jobs())
            if (job.bytes == expected)
                return true;
        return false;
    })) << printer.jobs().size()
        << " jobs, none is the settle report";
}

// Check-bill mode: a table paid on the check-bill screen after its check, and a split table whose
// two checks are paid one by one; then the settle, whose figures are what the till took.
TEST_F(DayAtTheTill, CheckBillsArePaidOnTheCheckBillScreen)
{
    settings.receipt([&](ReceiptConfig::Settings &s) { s.isCheckBillMode = true; });
    if (!runSteps({&DayAtTheTill::openTheShift, &DayAtTheTill::signInAndSeeTheFloor,
                   &DayAtTheTill::payATableByCheckBill, &DayAtTheTill::payASplitTableByCheckBills}))
        return;
    openFromTheDrawer(QStringLiteral("title.topScreen"));
    ASSERT_TRUE(waitForRoute(Routes::top));

    // What the checks took: the payments went through the check-bill submissions only.
    double cash = 0;
    for (const RecordedRequest &r :
         terminal.server.requests().matching("POST", "/pos/submit-checkbill/"))
        if (r.status == 200)
            cash += r.json().value("cash", 0.0);
    EXPECT_EQ(cash, 92400 + 60000 + 32400);
    const double drawer = kOpeningCash + cash;
    double drawerShown = -1;
    settle([&](SettlePosScreen *screen) {
        ASSERT_NE(screen, nullptr);
        drawerShown = screen->drawerMustHave();
    });
    if (HasFatalFailure())
        return;
    EXPECT_EQ(drawerShown, drawer);
    const Json report = serverGet(QStringLiteral(
        "/pos/settle_report/?pos_code=01&store_code=ST01&report_type=settle&open_date=20260115"));
    ASSERT_TRUE(report.is_object());
    EXPECT_EQ(report.value("cash_payment", 0.0), cash);
    EXPECT_EQ(report.value("group", 0), 3) << "one receipt per bill, the checks replaced";
    EXPECT_EQ(report.value("drawer_must_have", 0.0), drawer);
}

} // namespace
