/*
 * Drives the lines of an order on the handheld: what a row shows, which taps open its menu, what a
 * menu entry does to the order, and how the list redraws when the order's holder changes state.
 * showList() sets the whole scene up, openMenu() and choose() act on it by real clicks, and
 * results are read back from orderDetail and from the list's rows. A change travels from the menu
 * to the holder and returns as a new state that the rows follow, so the tests wait for the loaded
 * state or the rows before reading either.
 */
#include "tests/integration/handheld_order_elements/order_elements_fixture.h"

#include "app/application/catalog/catalog_bloc.h"
#include "app/view_mobile/dialogs/reason_message_button.h"
#include "app/view_mobile/screens/order_detail/menu_list.h"
#include "app/view_mobile/screens/order_detail/menu_row.h"
#include "app/widgets/authorization/input_password.h"
#include "tests/support/store_server/order_state.h"

#include <QLineEdit>
#include <QMenu>

#include <algorithm>

namespace brevane::test {
namespace {

using mobile::MenuList;
using mobile::MenuRow;

class OrderLines : public HandheldOrderElements
{
protected:
    // Which of the list's options a test departs from; showList() turns all three on by default.
    struct MenuListOptionsEdit
    {
        bool editable;
        bool withController;
        bool showPrices;
    };

    // The demo's half-eaten order in an editable list with prices, as the order detail screen
    // shows it.
    MenuList &showList(const QString &password = QStringLiteral("1111"),
                       const std::string &code = "S01",
                       MenuListOptionsEdit edit = MenuListOptionsEdit{true, true, true})
    {
        // The order of these steps matters. The features must be on the server before signIn()
        // starts the handheld and waits for them, the holders are made from the running app's POS,
        // and the lines are loaded before the list is built on them.
        setFeatures(headerFeatures());
        signIn(password, code);
        pushTestPage();
        makeHolders(addHandheldDetailOrder(server));
        loadLines();
        // The test page owns the controller.
        controller = new mobile::MenuListScrollController(testPage);
        mobile::MenuListOptions options;
        options.onTap = [this](qsizetype index) { taps.push_back(index); };
        options.editable = edit.editable;
        options.scrollController = edit.withController ? controller.data() : nullptr;
        options.onAfterChange = [this] { ++afterChanges; };
        options.showPrices = edit.showPrices;
        MenuList &list = place(new MenuList(orderDetail.get(), options));
        list.setMinimumHeight(640);
        // EXPECT and not ASSERT, because a method returning a reference cannot use gtest's fatal
        // checks. The demo order has four lines.
        EXPECT_TRUE(waitUntil([&] { return list.rows().size() == 4; }));
        pumpEvents(10);
        return list;
    }

    // Taps the row (or its sub-row) and waits for its menu.
    QMenu *openMenu(MenuList &list, qsizetype index, int subRow = -1)
    {
        MenuRow *row = list.rows().at(index);
        // A tap meant for the row itself goes 8 pixels below its top edge: the middle of a row
        // with toppings could fall on a sub-row instead.
        if (subRow >= 0)
            click(row->subRows().at(subRow));
        else
            click(row, QPoint(row->width() / 2, 8));
        // The menu may not exist yet right after the click, so the pointer is tested before its
        // visibility.
        EXPECT_TRUE(waitUntil([&] { return row->menu() && row->menu()->isVisible(); }));
        return row->menu();
    }

    // Presses the menu entry of `value`.
    void choose(QMenu *menu, MenuRow::MenuValue value)
    {
        // The entry is found by the value in its data, not by its text, so the translation does
        // not matter. The click goes to the entry's place in the menu whether it is enabled or
        // not, which lets a test press a disabled one.
        for (QAction *action : menu->actions()) {
            if (action->data().toInt() == value)
                click(menu, menu->actionGeometry(action).center());
        }
        pumpEvents(5);
    }

    qsizetype lineCount() { return orderDetail->order().items.size(); }

    bool loaded() { return holds_alternative<order_detail::Loaded>(orderDetail->state()); }

    // Becomes null by itself when the test page that owns the controller is destroyed.
    QPointer<mobile::MenuListScrollController> controller;
    // The indexes the list handed to onTap, in order. A tap that opens a menu is not among them.
    std::vector<qsizetype> taps;
    // How often the list reported a finished change. It runs on through a whole test, so a test
    // that loops over cases sets it back itself.
    int afterChanges = 0;
};

TEST_F(OrderLines, EachRowDrawsItsLine)
{
    MenuList &list = showList();
    struct Case
    {
        const char *time;
        const char *quantity;
        const char *name;
        QStringList subRows;
        const char *amount;
        const char *unit;
        QColor color;
        QRgb strip;
    };
    const QColor black(CommonColor::black);
    const QColor red(CommonColor::red500);
    // The amount is the unit price times the quantity: 2 x 65,000 = 130,000. The last line takes
    // one pho back, so its quantity and amount are negative and its colour red, while the unit
    // price stays positive. Toppings are indented by two spaces and marked with one ">" for each
    // level.
    const std::vector<Case> cases = {
        {"12:10", "2", "Beef pho", {}, "130,000", "65,000", black, OrderePrintStatus::error},
        {"12:10", "1", "Iced milk coffee", {}, "35,000", "35,000", black, getColorByPrint()},
        {"12:10",
         "1",
         "Chicken pho",
         {QStringLiteral("  >Extra beef (x1)"), QStringLiteral("    >>Rare beef (x1)"),
          QStringLiteral("    >>Hoisin sauce (x1)"), QStringLiteral("  >Poached egg (x1)")},
         "85,000",
         "85,000",
         black,
         OrderePrintStatus::error},
        {"12:10", "-1", "Beef pho", {}, "-65,000", "65,000", red, OrderePrintStatus::error},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(c.name);
        MenuRow *row = list.rows().at(qsizetype(i));
        EXPECT_EQ(row->timeText(), QString::fromLatin1(c.time));
        EXPECT_EQ(row->quantityText(), QString::fromLatin1(c.quantity));
        EXPECT_EQ(row->nameText(), QString::fromLatin1(c.name));
        EXPECT_TRUE(row->tags().isEmpty());
        EXPECT_EQ(row->subRowTexts(), c.subRows);
        EXPECT_EQ(row->amountText(), QString::fromLatin1(c.amount));
        EXPECT_EQ(row->unitAmountText(), QString::fromLatin1(c.unit));
        EXPECT_EQ(row->lineColor(), c.color);
        EXPECT_EQ(row->printStripColor(), QColor::fromRgba(c.strip));
        EXPECT_FALSE(row->isSelectedLine());
    }
    saveElementShot(*frame, QStringLiteral("menu_list_sent_order"));

    // The held coffee's print choice toggled: "RE-SEND" until it is toggled back.
    for (bool resend : {true, false}) {
        orderDetail->add(order_detail::TogglePrintOrderItemRequest{1});
        ASSERT_TRUE(waitUntil([&] { return loaded() && list.rows().size() == 4; }));
        EXPECT_EQ(list.rows().at(1)->tags().contains(QStringLiteral("RE-SEND")), resend);
        if (resend)
            saveElementShot(*frame, QStringLiteral("menu_list_resend"));
    }
    // The selected line has the blue border.
    orderDetail->add(SelectOrderItemEvent{2});
    ASSERT_TRUE(waitUntil([&] { return loaded() && list.rows().size() == 4; }));
    EXPECT_TRUE(list.rows().at(2)->isSelectedLine());
    EXPECT_FALSE(list.rows().at(0)->isSelectedLine());
    saveElementShot(*frame, QStringLiteral("menu_list_selected"));
}

TEST_F(OrderLines, AnUnsentLineShowsItsOptionsThreeLevelsDeep)
{
    signIn();
    pushTestPage();
    // Builds an option with its own inner groups and comments. Both quantity fields get the same
    // number, so the "(x2)" shown does not tell which of them was read.
    const auto item = [](const char *name, qint64 quantity, QList<ProductOption> inner = {},
                         QList<Comment> comments = {}) {
        ProductOptionItem i;
        i.name = QString::fromLatin1(name);
        i.quantity = quantity;
        i.actualQuanlity = quantity;
        i.toppings = std::move(inner);
        i.comments = std::move(comments);
        return i;
    };
    const auto group = [](QList<ProductOptionItem> items) {
        ProductOption g;
        g.items = std::move(items);
        return g;
    };
    Comment lessSpicy;
    lessSpicy.name = QStringLiteral("Less spicy");
    Comment noOnion;
    noOnion.name = QStringLiteral("No onion");
    OrderItem line;
    line.product = std::make_shared<Product>();
    line.product->name = QStringLiteral("Bun bo combo");
    line.isNew = true;
    line.quantity = 2;
    line.price = 50000;
    line.totalPrice = 100000;
    line.orderTime = QStringLiteral("093");
    line.comments = {noOnion};
    // Three levels: Noodles holds Extra egg, which holds Chili, with Herbs beside Noodles. The
    // expected sub-rows come depth first, so Herbs follows after everything inside Noodles.
    line.toppings = {
        group({item("Noodles", 1,
                    {group({item("Extra egg", 2, {group({item("Chili", 1, {}, {lessSpicy})})})})}),
               item("Herbs", 1)})};
    auto discount = std::make_shared<Promotion>();
    discount->type = QStringLiteral("Discount");
    discount->name = QStringLiteral("Happy hour");
    // Ten percent of the total of 100,000 is the 10,000 in applyValueInclude. The promotion text
    // shows that amount together with the rate to one decimal, and the discount text shows it
    // negated.
    discount->valueType = QStringLiteral("percent");
    discount->value = 10;
    discount->applyValueInclude = 10000;
    line.promotions = {discount};

    // The row below is made with index 0, the same as selectedIndex, which makes it the selected
    // line.
    mobile::MenuRowOptions selected;
    selected.selectedIndex = 0;
    MenuRow &row = place(new MenuRow(line, 0, selected));
    const QString symbol = brevane::tr(QStringLiteral("comment.commentSymbol"));
    EXPECT_EQ(
        row.subRowTexts(),
        QStringList({QStringLiteral("  >Noodles (x1)"), QStringLiteral("    >>Extra egg (x2)"),
                     QStringLiteral("      >>>Chili (x1)"), QStringLiteral("  >Herbs (x1)")}));
    // The comment "Less spicy" hangs on the innermost option and is not listed here; the row's
    // comments are those of the line itself.
    EXPECT_EQ(row.commentTexts(), QStringList{symbol + QStringLiteral("No onion")});
    EXPECT_EQ(row.tags(), QStringList{QStringLiteral("NEW")});
    // An order time of fewer than four characters shows no time.
    EXPECT_EQ(row.timeText(), QString());
    EXPECT_EQ(row.promotionText(), QStringLiteral("x1 10,000 (Happy hour[10.0%])"));
    EXPECT_EQ(row.discountText(), QStringLiteral("-10,000"));
    EXPECT_TRUE(row.isSelectedLine());

    // A line without a product or a price.
    OrderItem nameless;
    // With no product the row shows the translated "no name" text, and with no price a red "0".
    // The four-character time "1305" is split into "13:05". isNew is left unset, so there is no
    // "NEW" tag.
    nameless.quantity = 1;
    nameless.orderTime = QStringLiteral("1305");
    nameless.printStatus = QStringLiteral("Success");
    MenuRow &free = place(new MenuRow(nameless, 1, {}));
    EXPECT_EQ(free.nameText(), brevane::tr(QStringLiteral("noData.noName")));
    EXPECT_EQ(free.timeText(), QStringLiteral("13:05"));
    EXPECT_EQ(free.amountText(), QStringLiteral("0"));
    EXPECT_EQ(free.amountColor(), QColor(CommonColor::red500));
    EXPECT_TRUE(free.tags().isEmpty());
    saveElementShot(*frame, QStringLiteral("menu_rows_unsent_and_free"));
}

TEST_F(OrderLines, LargeAmountsShowWholeInTheirColumn)
{
    signIn();
    pushTestPage();
    // 111 bowls at 98,775,000 with a tenth off: eleven-digit amounts.
    OrderItem line;
    line.product = std::make_shared<Product>();
    line.product->name = QStringLiteral("Beef pho");
    line.quantity = 111;
    line.price = 98775000;
    // The cast keeps the product in 64 bits: 10,964,025,000 is far beyond the 2,147,483,647 a
    // 32-bit integer can hold.
    line.totalPrice = qint64(98775000) * 111;
    line.orderTime = QStringLiteral("1046");
    auto discount = std::make_shared<Promotion>();
    discount->type = QStringLiteral("Discount");
    discount->name = QStringLiteral("Happy hour");
    discount->valueType = QStringLiteral("percent");
    discount->value = 10;
    // A tenth of the total, 1,096,402,500, which divides without a remainder.
    discount->applyValueInclude = line.totalPrice / 10;
    line.promotions = {discount};
    MenuRow &row = place(new MenuRow(line, 0, {}));
    pumpEvents(5);
    ASSERT_EQ(row.amountText(), QStringLiteral("10,964,025,000"));
    ASSERT_EQ(row.discountText(), QStringLiteral("-1,096,402,500"));
    // The right text alone does not prove that all its digits are visible, so each element is also
    // asked whether it has to cut its text at the width the layout gave it. On failure the lines
    // as drawn are printed.
    for (const char *name : {"menuRowAmount", "menuRowUnitAmount", "menuRowDiscount"}) {
        SCOPED_TRACE(name);
        auto *amount = row.findChild<TextElement *>(QString::fromLatin1(name));
        ASSERT_NE(amount, nullptr);
        EXPECT_FALSE(amount->isTruncated(amount->width()))
            << amount->visibleLines().join(u'|').toStdString();
    }
    saveElementShot(*frame, QStringLiteral("menu_row_large_amounts"));
}

TEST_F(OrderLines, TheMenuHasFourEntriesAndActsOnTheWholeLine)
{
    MenuList &list = showList();
    QMenu *menu = openMenu(list, 0);
    ASSERT_EQ(menu->actions().size(), 4);
    // Hold is the one entry switched off for this line.
    for (QAction *action : menu->actions())
        EXPECT_EQ(action->isEnabled(), action->data().toInt() != MenuRow::Hold);
    // The disabled entry does nothing.
    choose(menu, MenuRow::Hold);
    EXPECT_EQ(lineCount(), 4);
    // The menu is closed by hand before the next tap, so that the tap lands on the list and not on
    // an open popup.
    menu->close();

    // A line taking quantity back offers no menu: the tap goes to the screen.
    click(list.rows().at(3));
    pumpEvents(10);
    EXPECT_EQ(list.rows().at(3)->menu(), nullptr);
    // Row 0 was tapped earlier, but that tap opened a menu and was not passed on, so 3 stands
    // alone.
    EXPECT_EQ(taps, std::vector<qsizetype>{3});

    // The menu of a topping's sub-row raises the whole line: a new unsent line of the pho.
    menu = openMenu(list, 2, 1);
    // Both positions are global. The menu has to lie below the top of the tapped sub-row, not at
    // the top of the whole line.
    EXPECT_GT(menu->pos().y(), list.rows().at(2)->subRows().at(1)->mapToGlobal(QPoint()).y());
    choose(menu, MenuRow::Increase);
    ASSERT_TRUE(waitUntil([&] { return loaded() && lineCount() == 5; }));
    // The sent line keeps its quantity; the increase is a separate line of quantity 1 at the end,
    // with the same menu code.
    const OrderItem &added = orderDetail->order().items.last();
    EXPECT_TRUE(added.isNew);
    EXPECT_EQ(added.menuCode, QStringLiteral("F102"));
    EXPECT_EQ(added.quantity, 1);
    // One for the increase: neither the disabled entry nor the passed-on tap counted as a change.
    EXPECT_EQ(afterChanges, 1);

    // That unsent line at quantity 1 goes at once on a decrease.
    ASSERT_TRUE(waitUntil([&] { return list.rows().size() == 5; }));
    choose(openMenu(list, 4), MenuRow::Decrease);
    ASSERT_TRUE(waitUntil([&] { return loaded() && lineCount() == 4; }));
    // Neither a password nor a reason was asked for, as the line had never been sent.
    EXPECT_TRUE(openDialogs().isEmpty());

    // A line of quantity 0 has no menu either.
    OrderItem empty;
    empty.quantity = 0;
    std::vector<qsizetype> emptyTaps;
    // The row is editable and has a handler for increases, so the missing menu comes from the
    // quantity of 0 alone.
    mobile::MenuRowOptions editable;
    editable.onTap = [&](qsizetype i) { emptyTaps.push_back(i); };
    editable.editable = true;
    editable.onIncrease = [](qsizetype, const mobile::MenuRowAction &) {};
    // The 7 is simply the index given to the row; onTap returns it although no list with that many
    // lines exists.
    MenuRow &zero = place(new MenuRow(empty, 7, editable));
    click(&zero);
    pumpEvents(10);
    EXPECT_EQ(zero.menu(), nullptr);
    EXPECT_EQ(emptyTaps, std::vector<qsizetype>{7});
}

TEST_F(OrderLines, ReducingASentLineNeedsTheLevelThenAReason)
{
    // One way through the password and reason dialogs. `button` is the object name of the button
    // that ends the reason dialog, and `row` is the line the menu is opened on.
    struct Case
    {
        const char *name;
        MenuRow::MenuValue entry;
        qsizetype row;
        bool reasonsFail;
        bool chooseReason;
        const char *button;
        qsizetype lines;     // after the button
        qint64 lastQuantity; // of the last line
    };
    // An accepted reduction adds a line of its own, 4 + 1 = 5, and a cancelled one leaves 4.
    // lastQuantity is compared in the cases with 5 lines only. Deleting the chicken pho gives -1
    // because its quantity is 1; decreasing the beef pho gives -1 although 2 were ordered.
    const std::vector<Case> cases = {
        {"decrease_ok", MenuRow::Decrease, 0, false, true, "action.ok", 5, -1},
        // The chicken pho with its toppings, deleted whole.
        {"delete_ok", MenuRow::Delete, 2, false, true, "action.ok", 5, -1},
        {"decrease_cancel", MenuRow::Decrease, 0, false, true, "action.cancel", 4, -1},
        {"reasons_fail", MenuRow::Decrease, 0, true, false, "action.cancel", 4, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (frame)
            restart();
        // The counter belongs to the fixture, so the previous case's change would otherwise be
        // counted again.
        afterChanges = 0;
        server.data().updateAll([](Json &documents) { order_state::startEmptyDay(documents); });
        // A waiter of level 30: a manager's password first.
        MenuList &list = showList(QStringLiteral("4444"), "S04");
        // Fails a single request for the reasons. It is set before the menu entry is chosen, since
        // the request follows once the password is accepted.
        if (c.reasonsFail)
            server.setFault("GET", "/pos/master-data/DeleteReasons/",
                            RouteFault::reply(500, Json{{"message", "down"}}).times(1));
        choose(openMenu(list, c.row), c.entry);
        ASSERT_TRUE(waitUntil(
            [&] { return !openDialogs(QStringLiteral("staff_password_dialog")).isEmpty(); }));
        // The password comes first: the reasons are not requested while it is still open.
        EXPECT_EQ(count("GET", "/api/pos/master-data/DeleteReasons/"), 0u);
        QDialog *password = openDialogs(QStringLiteral("staff_password_dialog")).first();
        keyClicks(password->findChild<InputPassword *>()->passwordField(), QStringLiteral("1111"));
        click(password->findChild<QWidget *>(QStringLiteral("input_password_ok")));
        ASSERT_TRUE(waitUntil([&] { return list.reasonDialog() != nullptr; }));
        QDialog *dialog = list.reasonDialog();
        ASSERT_TRUE(
            waitUntil([&] { return count("GET", "/api/pos/master-data/DeleteReasons/") == 1; }));
        auto *ok = dialog->findChild<QPushButton *>(QStringLiteral("action.ok"));
        // Waits for the fetch to end in either way, so the same step serves the case where it
        // fails.
        ASSERT_TRUE(waitUntil(
            [&] { return !holds_alternative<CatalogFetching>(list.catalogBloc().state()); }));
        pumpEvents(10);
        // Without a chosen reason the dialog cannot be confirmed, whether the reasons arrived or
        // not.
        EXPECT_FALSE(ok->isEnabled());
        const QList<mobile::ReasonMessageButton *> reasons =
            dialog->findChildren<mobile::ReasonMessageButton *>();
        EXPECT_EQ(reasons.isEmpty(), c.reasonsFail);
        if (c.chooseReason) {
            ASSERT_GE(reasons.size(), 2);
            // The second reason is taken, so that the check below can tell a real choice from a
            // first entry selected by default.
            click(reasons.at(1));
            ASSERT_TRUE(waitUntil([&] { return ok->isEnabled(); }));
            ASSERT_TRUE(waitUntil([&] {
                // The buttons are looked up again on each poll, so the wait does not rely on those
                // found before the tap.
                const auto now = dialog->findChildren<mobile::ReasonMessageButton *>();
                return now.size() > 1 && now.at(1)->isSelected() && !now.at(0)->isSelected();
            }));
            if (c.entry == MenuRow::Decrease && std::string(c.button) == "action.ok")
                saveElementShot(*frame, QStringLiteral("reason_dialog_chosen"));
        } else {
            // The failed request's alert lies above the reason dialog until it is closed.
            ASSERT_TRUE(waitUntil(
                [&] { return !openDialogs(QStringLiteral("mobileConfirmDialog")).isEmpty(); }));
            QDialog *alert = openDialogs(QStringLiteral("mobileConfirmDialog")).first();
            // The alert and the reason dialog both have a button named "action.ok", so the search
            // starts from the alert.
            click(alert->findChild<QPushButton *>(QStringLiteral("action.ok")));
            ASSERT_TRUE(waitUntil(
                [&] { return openDialogs(QStringLiteral("mobileConfirmDialog")).isEmpty(); }));
            EXPECT_FALSE(ok->isEnabled());
            saveElementShot(*frame, QStringLiteral("reason_dialog_failed"));
        }
        click(dialog->findChild<QPushButton *>(QString::fromLatin1(c.button)));
        ASSERT_TRUE(waitUntil([&] { return list.reasonDialog() == nullptr && loaded(); }));
        pumpEvents(10);
        EXPECT_EQ(lineCount(), c.lines);
        // The reason is used up or dropped with the dialog; one left behind in the holder would be
        // there for the next change.
        EXPECT_FALSE(orderDetail->reason().has_value());
        if (c.lines == 5) {
            // The reduction is appended, so the line at c.row is still the original and their menu
            // codes can be compared.
            const OrderItem &reduction = orderDetail->order().items.last();
            EXPECT_EQ(reduction.quantity, c.lastQuantity);
            EXPECT_EQ(reduction.menuCode, orderDetail->order().items.at(c.row).menuCode);
            EXPECT_TRUE(reduction.isNegative);
            ASSERT_TRUE(reduction.reasonMessage.has_value());
            EXPECT_EQ(afterChanges, 1);
        } else {
            EXPECT_EQ(afterChanges, 0);
        }
        // The holders are let go at the end of each pass, before the next one restarts the
        // handheld; showList() then makes new ones.
        orderDetail.reset();
        topDetail.reset();
        orderUpdate.reset();
    }
}

TEST_F(OrderLines, AManagerSignedInIsNotAskedForAPassword)
{
    // The default sign-in already has the level needed, so the password step falls away, but the
    // reason is still asked for. Cancelling it leaves the four lines as they were.
    MenuList &list = showList();
    choose(openMenu(list, 0), MenuRow::Decrease);
    ASSERT_TRUE(waitUntil([&] { return list.reasonDialog() != nullptr; }));
    EXPECT_TRUE(openDialogs(QStringLiteral("staff_password_dialog")).isEmpty());
    click(list.reasonDialog()->findChild<QPushButton *>(QStringLiteral("action.cancel")));
    ASSERT_TRUE(waitUntil([&] { return list.reasonDialog() == nullptr; }));
    EXPECT_EQ(lineCount(), 4);
}

TEST_F(OrderLines, TheListFollowsTheHoldersStates)
{
    signIn();
    pushTestPage();
    // Made by hand and not through showList(), because here the list has to exist before the lines
    // are loaded.
    makeHolders(addHandheldDetailOrder(server));
    // A reason chosen before the list starts is not applied to its changes.
    orderDetail->add(order_detail::SelectReasonMessageRequest{ReasonMessage{}});
    ASSERT_TRUE(orderDetail->reason().has_value());
    MenuList &list = place(new MenuList(orderDetail.get(), {}));
    EXPECT_FALSE(orderDetail->reason().has_value());
    // Building the list does not fetch the reasons; the catalog stays untouched until something
    // needs it.
    EXPECT_TRUE(holds_alternative<CatalogInitial>(list.catalogBloc().state()));
    loadLines();
    pumpEvents(10);
    ASSERT_EQ(list.rows().size(), 4);
    // Without a scroll controller the list shows prices whatever it is given, and edits nothing.
    EXPECT_FALSE(list.rows().at(0)->amountText().isEmpty());

    // Every change shows the progress until its result.
    orderDetail->add(SelectOrderItemEvent{0});
    ASSERT_TRUE(waitUntil([&] { return list.rows().size() == 4; }));
    struct Case
    {
        const char *name;
        std::function<void()> act;
        QString message;
    };
    // The error case leaves its message empty, because the expected text is then taken from the
    // holder's error state.
    const std::vector<Case> cases = {
        {"no lines",
         [&] {
             // Empties the order on the server, finding it by its sequence, and loads it again: a
             // successful load with nothing to show.
             server.data().updateAll([&](Json &documents) {
                 for (Json &o : documents["orders"]) {
                     if (o["order_sequence"] == orderJson["order_sequence"])
                         o["items"] = Json::array();
                 }
             });
             loadLines();
         },
         brevane::tr(QStringLiteral("noData.noItem"))},
        {"error",
         [&] {
             // The reply has status 200 but no order in its body, which must end in the error
             // state just as a failed request would.
             server.setFault("GET", "/pos/order/",
                             RouteFault::reply(200, Json{{"nothing", true}}).times(1));
             orderDetail->add(GetOrderDetailList{{{QStringLiteral("store_code"), key.storeCode}}});
             ASSERT_TRUE(waitUntil(
                 [&] { return holds_alternative<order_detail::Error>(orderDetail->state()); }));
         },
         QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        pumpEvents(10);
        EXPECT_TRUE(list.rows().isEmpty());
        // Null unless the holder is in its error state, so the first case is compared with its own
        // message. The text must not be empty in either case, nor may the progress remain.
        const auto *error = get_if<order_detail::Error>(&orderDetail->state());
        EXPECT_EQ(list.messageText(), error ? error->message : c.message);
        EXPECT_FALSE(list.messageText().isEmpty());
        EXPECT_FALSE(list.isBusy());
    }
    saveElementShot(*frame, QStringLiteral("menu_list_error"));
}

// A change the holder makes at once remakes only the rows that show something else; the rows kept
// act on the holder's lines as they are now, and only a change that waits on the server shows the
// progress.
TEST_F(OrderLines, AChangeRemakesOnlyTheRowsThatShowSomethingElse)
{
    MenuList &list = showList();
    // Weak pointers, so that a row deleted later reads as null and can be told from one that was
    // kept.
    const auto rowsNow = [&] {
        QList<QPointer<MenuRow>> rows;
        for (MenuRow *row : list.rows())
            rows << row;
        return rows;
    };
    // Each row shows and acts on the holder's line of its index.
    const auto rowsFollowTheHolder = [&] {
        const QList<OrderItem> &lines = orderDetail->order().items;
        if (list.rows().size() != lines.size())
            return false;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const MenuRow *row = list.rows()[i];
            if (row->index() != i || row->line().toJson().dump() != lines[i].toJson().dump() ||
                row->quantityText() != QString::number(lines[i].quantity) || !row->isVisible())
                return false;
        }
        return true;
    };
    // Stays true once set: progress that came and went between two waits is noticed all the same.
    bool busyShown = false;
    // The connection's context: it is destroyed before busyShown, so the lambda is disconnected
    // while what it refers to still exists.
    QObject watch;
    QObject::connect(orderDetail.get(), &BlocBase::stateChanged, &watch,
                     [&] { busyShown = busyShown || list.isBusy(); });
    const QList<QPointer<MenuRow>> first = rowsNow();

    // The pho's "+" adds a new line of one at the end.
    choose(openMenu(list, 2), MenuRow::Increase);
    ASSERT_TRUE(waitUntil([&] { return loaded() && list.rows().size() == 5; }));
    pumpEvents(10);
    EXPECT_TRUE(rowsFollowTheHolder());
    // Row 2, whose menu was used, is left out: the test does not say whether it is kept or remade.
    for (const qsizetype kept : {0, 1, 3})
        EXPECT_EQ(list.rows()[kept], first[kept].data()) << "row " << kept;
    EXPECT_EQ(list.rows()[4]->tags(), QStringList{QStringLiteral("NEW")});

    // That line's "+": its row alone is made anew, and the one it replaced is gone.
    const QList<QPointer<MenuRow>> second = rowsNow();
    choose(openMenu(list, 4), MenuRow::Increase);
    ASSERT_TRUE(waitUntil([&] { return loaded() && list.rows()[4]->quantityText() == "2"; }));
    pumpEvents(10);
    EXPECT_TRUE(rowsFollowTheHolder());
    for (const qsizetype kept : {0, 1, 2, 3})
        EXPECT_EQ(list.rows()[kept], second[kept].data()) << "row " << kept;
    // The pointer went null, so the replaced row was really deleted and not merely taken out of
    // the list.
    EXPECT_TRUE(second[4].isNull());
    // The held iced tea released for sending: its row shows the tag, the others stay.
    const QList<QPointer<MenuRow>> third = rowsNow();
    orderDetail->add(ToggleAllPrintOrderItemRequest{});
    ASSERT_TRUE(waitUntil([&] {
        return loaded() && std::any_of(list.rows().begin(), list.rows().end(), [](MenuRow *row) {
                   return row->tags().contains(QStringLiteral("RE-SEND"));
               });
    }));
    pumpEvents(10);
    EXPECT_TRUE(rowsFollowTheHolder());
    // Adds one for each row that is a different object than before.
    int remade = 0;
    for (qsizetype i = 0; i < list.rows().size(); ++i)
        remade += list.rows()[i] != third[i].data();
    EXPECT_EQ(remade, 1);
    EXPECT_FALSE(busyShown) << "changes made at once show no progress";

    // Sending waits on the server: the progress shows meanwhile, then the order's rows.
    server.setFault("PATCH", "/pos/tables/", RouteFault::delay(400).times(1));
    orderDetail->add(UpdateOrderRequest{});
    ASSERT_TRUE(waitUntil([&] { return list.isBusy(); }));
    // While the list is busy it has no rows at all, unlike with the changes above, which kept
    // theirs.
    EXPECT_TRUE(list.rows().isEmpty());
    ASSERT_TRUE(waitUntil([&] { return loaded() && !list.isBusy(); }));
    pumpEvents(10);
    EXPECT_EQ(count("PATCH", "/pos/tables/"), 1u);
    EXPECT_TRUE(rowsFollowTheHolder());
}

TEST_F(OrderLines, AListWithAControllerMayHidePricesAndScrollsToARow)
{
    // With a controller the showPrices option counts, and the amount text is empty rather than
    // merely hidden.
    MenuList &list =
        showList(QStringLiteral("1111"), "S01", MenuListOptionsEdit{true, true, false});
    EXPECT_TRUE(list.rows().at(0)->amountText().isEmpty());
    controller->scrollToIndex(3);
    pumpEvents(10);
    // A row scrolled out of view has an empty visible region, so a non-empty one shows that the
    // last row was brought into sight.
    EXPECT_TRUE(list.rows().at(3)->visibleRegion().isEmpty() == false);
}

} // namespace
} // namespace brevane::test
