/*
 * Checks what the order lines panel shows for an order and what taps on its cells make the holder,
 * the catalog and the dialogs do. Some tests pass hand-made lines straight to the functions that
 * work out name rows and strip colours; the others run the whole page against the test server and
 * compare the rows with the holder's items. On T03 the sent lines are rows 0 and 1, so the first
 * line added becomes row 2. Events are handled asynchronously, so the tests settle or wait before
 * they read a result.
 */
#include "tests/integration/order_lines/order_lines_page.h"

#include "app/core/common_color.h"
#include "app/ui_kit/text_element.h"
#include "app/view_desktop/dialogs/dialog_service.h"

#include <QScrollArea>
#include <QScrollBar>

namespace brevane::test {
namespace {

using OrderLines = OrderLinesPage;

// Drops the kind and the indexes of the rows, so that a whole name cell can be compared as one
// list of strings.
QStringList texts(const QList<OrderItemNameRow> &rows)
{
    QStringList out;
    for (const OrderItemNameRow &row : rows)
        out << row.text;
    return out;
}

// The index given here comes back as the itemIndex of the name row, which lets a test tell which
// item a row stands for. The code is the first three letters in capitals: "Large" becomes "LAR".
ProductOptionItem optionItem(const char *name, qint64 quantity, qint64 index, bool service = false)
{
    ProductOptionItem item;
    item.code = QString::fromLatin1(name).left(3).toUpper();
    item.name = QString::fromLatin1(name);
    item.quantity = quantity;
    item.index = index;
    item.serviceFlag = service;
    return item;
}

Comment comment(const char *name)
{
    Comment c;
    c.name = QString::fromLatin1(name);
    return c;
}

TEST_F(OrderLines, SentLinesShowTheirTimeQuantityNameAndPricesAndNoLinesShowNoList)
{
    terminal.signIn(QStringLiteral("1111"));
    build();
    // Before an order is loaded the panel shows its empty area, which the first lines then
    // replace.
    EXPECT_TRUE(list->isEmptyArea());
    loadT03();
    EXPECT_FALSE(list->isEmptyArea());
    OrderItemWidget *first = row(0);
    EXPECT_EQ(first->quantityCell()->timeText(), QStringLiteral("11:45"));
    EXPECT_EQ(first->quantityCell()->quantityText(), QStringLiteral("2"));
    EXPECT_EQ(texts(first->nameCell()->rows()), QStringList{QStringLiteral("Beef pho")});
    // Two at 65,000 each: the total is the unit price times the quantity.
    EXPECT_EQ(first->priceCell()->totalText(), QStringLiteral("130,000"));
    EXPECT_EQ(first->priceCell()->unitText(), QStringLiteral("65,000"));
    EXPECT_EQ(first->stripColor(), QColor(CommonColor::malachite));

    // A new line has no time.
    addProduct("F101", "Beef pho", 65000);
    // F101 is already on the order as a sent line, yet adding it makes a third row and does not
    // raise the sent one.
    ASSERT_EQ(list->rows().size(), 3);
    EXPECT_EQ(row(2)->quantityCell()->timeText(), QString());
    EXPECT_EQ(row(2)->stripColor(), QColor(CommonColor::pictonBlue));
}

TEST_F(OrderLines, LargeAmountsShowWholeInThePriceColumn)
{
    terminal.signIn(QStringLiteral("1111"));
    build();
    loadT03();
    addProduct("F101", "Beef pho", 98765000);
    ASSERT_EQ(list->rows().size(), 3);
    const auto shownWhole = [&](const char *total) {
        OrderItemPriceWidget *cell = row(2)->priceCell();
        EXPECT_EQ(cell->totalText(), QString::fromLatin1(total));
        EXPECT_EQ(cell->unitText(), QStringLiteral("98,765,000"));
        // Truncation is asked at the width each amount really has in the cell, so a column that is
        // too narrow fails here even though totalText() holds the full number.
        for (TextElement *amount : cell->findChildren<TextElement *>()) {
            EXPECT_FALSE(amount->isTruncated(amount->width()))
                << amount->visibleLines().join(u'|').toStdString();
        }
    };
    shownWhole("98,765,000");
    // The same row, still selected, shows a larger amount after a change of quantity.
    ASSERT_TRUE(row(2)->line().selected);
    // The event names no line and acts on the selected one, hence the check above. 98,765,000
    // times 999 is 98,666,235,000, which no longer fits in 32 bits.
    tableOrder->add(ChangeQuantityOrderItemRequest{999});
    settle();
    shownWhole("98,666,235,000");
}

TEST_F(OrderLines, PrintStateStripTakesTheFirstMatchingRule)
{
    struct Case
    {
        const char *printout;
        std::optional<QString> status;
        QRgb colour;
    };
    // Several cases match more than one rule, which pins their order: Hold and NoPrint both win
    // over the status Success, which alone would give malachite. Print with an error, or with no
    // status at all, falls through to the last colour.
    const Case cases[] = {
        {"Hold", QStringLiteral("Success"), CommonColor::bittersweet},
        {"Print", QStringLiteral("NotPrintedYet"), CommonColor::bittersweet},
        {"NoPrint", QStringLiteral("Success"), CommonColor::greyDark},
        {"Print", QStringLiteral("Success"), CommonColor::malachite},
        {"Print", QStringLiteral("Error"), CommonColor::pictonBlue},
        {"Print", std::nullopt, CommonColor::pictonBlue},
    };
    for (const Case &c : cases) {
        OrderItem line;
        line.printoutTemp = QString::fromLatin1(c.printout);
        line.printStatus = c.status;
        EXPECT_EQ(OrderItemWidget::printStateColor(line), QColor(c.colour))
            << c.printout << " " << c.status.value_or(QStringLiteral("none")).toStdString();
    }
}

TEST_F(OrderLines, NameCellListsCommentsToppingLinesOptionItemsAndTheReason)
{
    OrderItem line;
    // The line has no product, so its own row consists of the service mark alone.
    line.serviceFlag = true;
    line.comments = {comment("No onion")};
    OrderItem topping;
    topping.quantity = 2;
    topping.menuName = QStringLiteral("Egg");
    topping.comments = {comment("Soft")};
    OrderItem nestedTopping;
    nestedTopping.quantity = 1;
    nestedTopping.serviceFlag = true;
    nestedTopping.menuName = QStringLiteral("Chili");
    topping.toppingItems = {nestedTopping};
    line.toppingItems = {topping};
    ProductOption size;
    size.items = {optionItem("Large", 1, 3)};
    ProductOption extras;
    // This item carries a comment and a second level of options, so the rows must show both
    // beneath it and before anything that follows.
    ProductOptionItem beef = optionItem("Extra beef", 1, 7, true);
    beef.hasLevel2 = true;
    beef.comments = {comment("Rare")};
    ProductOption cut;
    cut.items = {optionItem("Thin", 1, 11)};
    beef.toppings = {cut};
    extras.items = {optionItem("Herbs", 2, 6), beef};
    line.toppings = {size, extras};

    const QList<OrderItemNameRow> rows = OrderItemNameWidget::rowsOf(line);
    // The order is fixed: the line's comments, then the topping lines with their comments and
    // nested toppings, then the option groups in sequence. Under an option item its comments come
    // before its second-level rows. Rows one level down are indented further and marked with three
    // arrows instead of two.
    EXPECT_EQ(texts(rows), (QStringList{
                               "[S] ",
                               "* No onion",
                               "    >>  x2 Egg",
                               "      * Soft",
                               "      >>>  [S] x1 Chili",
                               "    >>   x1  Large",
                               "    >>   x2  Herbs",
                               "    >>   x1 [S] Extra beef",
                               "      * Rare",
                               "      >>>   x1  Thin",
                           }));
    // The second-level row acts on its parent option item.
    const OrderItemNameRow &thin = rows.last();
    // x and y locate the parent: extras is group 1 of the line's options and "Extra beef" is item
    // 1 in that group. itemIndex is still the row's own, the 11 given to "Thin".
    EXPECT_EQ(thin.kind, OrderItemNameRow::Kind::Option);
    EXPECT_EQ(thin.x, 1);
    EXPECT_EQ(thin.y, 1);
    EXPECT_TRUE(thin.hasLevel2);
    EXPECT_EQ(thin.itemIndex, 11);
    // Row 5 is "Large", an item without a second level.
    EXPECT_FALSE(rows[5].hasLevel2);

    // Only a reduction line has a reason.
    OrderItem reduction;
    reduction.product = std::make_shared<Product>();
    reduction.product->name = QStringLiteral("Beef pho");
    // A reason is read together with isNegative; the line above had neither, and so ended without
    // a reason row.
    reduction.quantity = -1;
    reduction.isNegative = true;
    reduction.reasonMessage = ReasonMessage{"R02", "Wrong order", "", ""};
    EXPECT_EQ(texts(OrderItemNameWidget::rowsOf(reduction)),
              (QStringList{"Beef pho", "Reason: Wrong order"}));
}

TEST_F(OrderLines, SentLineNameSelectsAndOffersTheResendWhichPostsTheLine)
{
    terminal.signIn(QStringLiteral("4444")); // level 30
    build();
    loadT03();
    tapName(1);
    EXPECT_EQ(tableOrder->selectedIndex(), 1);
    EXPECT_TRUE(row(1)->line().selected);
    EXPECT_EQ(row(1)->nameCell()->background(), QColor(0xFFE0E0E0));
    QMenu *menu = popup();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(waitUntil([&] { return menu->isVisible(); }));
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("Resend now"));

    // Triggering the action from code does not close a menu the way a click does, so it is closed
    // explicitly.
    menu->actions()[0]->trigger();
    menu->close();
    ASSERT_TRUE(waitUntil([&] { return count("POST", "/api/pos/resend-order-item/") == 1; }));
    settle();
    EXPECT_TRUE(holds_alternative<ResendOrderItemRequestSuccess>(tableOrder->state()));
    const Json body =
        terminal.server.requests().last("POST", "/api/pos/resend-order-item/")->json();
    // D101 is the second sent line, the one whose name was tapped; the open date is the one
    // loadT03() passed in.
    EXPECT_EQ(body["order_item"]["menu_code"], "D101");
    EXPECT_EQ(body["open_date"], "20260115");
    EXPECT_EQ(body["order_sequence"], 1);
    // The menu must be destroyed and not just hidden, because popup() finds it by name and the
    // check after the next tap would otherwise meet the old one.
    ASSERT_TRUE(waitUntil([&] { return popup() == nullptr; }));

    // The name of the selected sent line deselects it and offers nothing.
    tapName(1);
    EXPECT_EQ(tableOrder->selectedIndex(), -1);
    EXPECT_EQ(popup(), nullptr);
}

TEST_F(OrderLines, AResendTheServerRefusesEndsInTheFailedState)
{
    terminal.signIn(QStringLiteral("1111"));
    build();
    loadT03();
    // 202 is a success code in HTTP, yet the resend must end as failed. The fault has no limit on
    // its uses, so the count of one below also shows that the request is not repeated.
    terminal.server.setFault("POST", "/pos/resend-order-item/", RouteFault::reply(202));
    tapName(0);
    ASSERT_NE(popup(), nullptr);
    popup()->actions()[0]->trigger();
    ASSERT_TRUE(waitUntil(
        [&] { return holds_alternative<ResendOrderItemRequestFailed>(tableOrder->state()); }));
    EXPECT_EQ(count("POST", "/api/pos/resend-order-item/"), 1u);
}

TEST_F(OrderLines, DeletingASentLineAsksForAReasonAndOkAddsTheReductionLine)
{
    terminal.signIn(QStringLiteral("1111")); // level 80: deletes without a password
    build();
    loadT03();
    tapRow(0);
    ASSERT_EQ(tableOrder->selectedIndex(), 0);
    EXPECT_EQ(popup(), nullptr) << "a tap beside the name offers no resend";
    tap("delete_order_item_button");
    ASSERT_NE(reasonDialog(), nullptr);
    // The dialog is there at once, but its buttons depend on the reasons fetched from the server,
    // so the test waits for the one it needs.
    ASSERT_TRUE(waitUntil([&] {
        return reasonDialog()->findChild<QWidget *>("reason_message_button_R02") != nullptr;
    }));
    EXPECT_EQ(count("GET", "/api/pos/master-data/DeleteReasons/"), 1u);
    click(reasonDialog()->findChild<QWidget *>("reason_message_button_R02"));
    settle();
    // Choosing a reason only records it in the holder; the reduction line is added when the choice
    // is submitted.
    ASSERT_TRUE(tableOrder->selectedReason().has_value());
    EXPECT_EQ(tableOrder->selectedReason()->reasonCode, QStringLiteral("R02"));
    click(reasonDialog()->findChild<QWidget *>("submit_reason_code_dialog_button"));
    settle();
    ASSERT_TRUE(waitUntil([&] { return reasonDialog() == nullptr; }));

    // Both sent lines stay. The deletion is a third line of -2, which offsets the full quantity of
    // 2 on the first.
    ASSERT_EQ(list->rows().size(), 3);
    OrderItemWidget *reduction = row(2);
    EXPECT_TRUE(reduction->line().isNegative);
    EXPECT_EQ(reduction->quantityCell()->quantityText(), QStringLiteral("-2"));
    const QStringList rows = texts(reduction->nameCell()->rows());
    EXPECT_EQ(rows.last(), QStringLiteral("Reason: Wrong order"));
    for (TextElement *text : reduction->nameCell()->rowElements())
        EXPECT_EQ(text->color(), QColor(0xFFF44336));

    // The name of a reduction line does nothing; the rest of its row still selects it.
    tapName(2);
    // Only row 2 is ruled out; which other line is selected, if any, is left open.
    EXPECT_NE(tableOrder->selectedIndex(), 2);
    EXPECT_EQ(popup(), nullptr);
    tapRow(2);
    EXPECT_EQ(tableOrder->selectedIndex(), 2);
}

// A tap on the name of a sent line selects it and offers the resend pop-up; the next tap
// elsewhere closes the pop-up and does what it does anyway: one tap on the delete key asks for the
// reason, or for a password when the staff member may not delete.
class DeleteAfterResendPopUp : public OrderLinesPage
{
protected:
    // Takes the steps that both tests share and leaves it to the caller to check which dialog
    // opened, since that depends on the level of the staff member. A failed ASSERT returns from
    // here only, so the caller's checks still run.
    void popUpThenOneTapOnDelete(const char *staff)
    {
        terminal.signIn(QString::fromLatin1(staff));
        build();
        loadT03();
        tapName(0);
        ASSERT_EQ(tableOrder->selectedIndex(), 0);
        ASSERT_NE(popup(), nullptr);
        ASSERT_TRUE(popup()->isVisible());

        tap("delete_order_item_button");
        // Being hidden and being destroyed both count as closed, because either may be seen first.
        EXPECT_TRUE(waitUntil([&] { return !popup() || !popup()->isVisible(); }));
        // Closing the pop-up by tapping elsewhere must not count as choosing its entry.
        EXPECT_EQ(count("POST", "/api/pos/resend-order-item/"), 0u);
    }
};

TEST_F(DeleteAfterResendPopUp, OneTapAsksForTheReason)
{
    popUpThenOneTapOnDelete("1111"); // level 80
    EXPECT_NE(reasonDialog(), nullptr);
}

TEST_F(DeleteAfterResendPopUp, OneTapAsksForAPasswordBelowTheLevel)
{
    popUpThenOneTapOnDelete("4444"); // level 30
    EXPECT_NE(SignInTerminal::openDialog(), nullptr);
    // The password comes first: no reason may be asked for until the staff member is allowed to
    // delete.
    EXPECT_EQ(reasonDialog(), nullptr);
}

TEST_F(OrderLines, CancellingTheReasonLeavesTheLinesAndClearsTheReason)
{
    terminal.signIn(QStringLiteral("1111"));
    build();
    loadT03();
    tapRow(1);
    // Taking one off a sent line asks for a reason just as deleting it does.
    tap("minus_order_item_button");
    ASSERT_NE(reasonDialog(), nullptr);
    ASSERT_TRUE(waitUntil([&] {
        return reasonDialog()->findChild<QWidget *>("reason_message_button_R01") != nullptr;
    }));
    // A reason is chosen before cancelling; otherwise the check that it was cleared would pass
    // with nothing to clear.
    click(reasonDialog()->findChild<QWidget *>("reason_message_button_R01"));
    settle();
    click(reasonDialog()->findChild<QWidget *>("cancelButton"));
    settle();
    ASSERT_TRUE(waitUntil([&] { return reasonDialog() == nullptr; }));
    EXPECT_FALSE(tableOrder->selectedReason().has_value());
    EXPECT_EQ(list->rows().size(), 2);
    EXPECT_EQ(holderLine(1).quantity, 2);
}

TEST_F(OrderLines, NameOfANewLineAsksTheCatalogForItsOptionsAndKeepsItSelected)
{
    terminal.signIn(QStringLiteral("1111"));
    build();
    loadT03();
    addProduct("F101", "Beef pho", 65000);
    // The line is already selected from being added, and the tap must not toggle that off. It was
    // never sent, so no resend is offered either.
    tapName(2);
    EXPECT_EQ(tableOrder->selectedIndex(), 2);
    EXPECT_EQ(popup(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return count("POST", "/api/pos/categories/") == 1; }));
    settle();
    ASSERT_TRUE(catalog->product().has_value());
    EXPECT_EQ(catalog->product()->code, QStringLiteral("F101"));
    ASSERT_NE(catalog->editedLine(), nullptr);

    tapName(2); // selected and new: stays selected
    EXPECT_EQ(tableOrder->selectedIndex(), 2);
    // The second tap asks the server again and does not reuse the product fetched by the first.
    ASSERT_TRUE(waitUntil([&] { return count("POST", "/api/pos/categories/") == 2; }));
}

TEST_F(OrderLines, QuantityCellAddsOneWhileTheSwitchIsOnAndSelectsOtherwise)
{
    terminal.signIn(QStringLiteral("1111"));
    build();
    loadT03();
    // On a line that is not selected, one click does two things: it selects the line and asks for
    // one more.
    click(row(1)->quantityCell());
    settle();
    EXPECT_EQ(tableOrder->selectedIndex(), 1);
    EXPECT_EQ(list->rows().size(), 3) << "one more of a sent line is a new line";
    addProduct("D102", "Hot coffee", 30000); // selected as it is added
    // Index 3, because the click above has already added a line at index 2.
    ASSERT_EQ(tableOrder->selectedIndex(), 3);
    click(row(3)->quantityCell());
    settle();
    EXPECT_EQ(tableOrder->selectedIndex(), 3) << "already selected: only one more";
    // The added line started at 1 and the click made it 2. The same 2 is expected at the end of
    // the test, once clicks no longer add.
    EXPECT_EQ(holderLine(3).quantity, 2);

    terminal.server.data().update("store", [](Json &store) {
        for (Json &feature : store["features"]) {
            if (feature["feature_id"] == "ADD_ORDER_ITEM_WHEN_TAPPING")
                feature["is_active"] = false;
        }
    });
    refetchFeatures();
    tableOrder->add(RefreshOrderItemsRequest{});
    settle();
    EXPECT_FALSE(row(3)->quantityCell()->isTappable());
    // With the cell no longer tappable, the click acts as a tap on the row, which toggles the
    // selection.
    click(row(3)->quantityCell());
    settle();
    EXPECT_EQ(tableOrder->selectedIndex(), 3);
    click(row(3)->quantityCell());
    settle();
    EXPECT_EQ(tableOrder->selectedIndex(), -1) << "a second tap deselects";
    EXPECT_EQ(holderLine(3).quantity, 2);
}

TEST_F(OrderLines, ASendTheServerRefusesLeavesTheLinesAndAddsNoAlertOfItsOwn)
{
    terminal.signIn(QStringLiteral("1111"));
    build();
    loadT03();
    terminal.server.setFault("PATCH", "/pos/tables/", RouteFault::reply(500).times(1));
    addProduct("F102", "Chicken pho", 60000);
    tap("order_send_button");
    ASSERT_TRUE(waitUntil([&] { return count("PATCH", "/api/pos/tables/") == 1; }));
    settle();
    // The failure is reported in one place only; an alert from the panel as well would show up in
    // the dialog contexts checked next.
    EXPECT_EQ(terminal.errors.waitFor(1).size(), 1u) << "the REST client reports it once";
    EXPECT_TRUE(DialogService::contexts().isEmpty());
    EXPECT_EQ(list->rows().size(), 3);
    // The line must still count as new after the refusal, or the next send would leave it out.
    EXPECT_TRUE(row(2)->line().isNew);

    // The next tap sends the lines again.
    terminal.server.clearFault("PATCH", "/pos/tables/");
    tap("order_send_button");
    ASSERT_TRUE(waitUntil([&] { return count("PATCH", "/api/pos/tables/") == 2; }));
}

TEST_F(OrderLines, ScrollingToTheBottomShowsTheLastLine)
{
    terminal.signIn(QStringLiteral("1111"));
    build();
    loadT03();
    // Twelve lines on top of the two sent ones are enough to overflow the view; the check on the
    // scroll range confirms it.
    for (int i = 0; i < 12; ++i)
        addProduct(QStringLiteral("X%1").arg(i).toLatin1().constData(), "Spring roll", 20000);
    QScrollBar *bar = list->scrollArea()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    ASSERT_TRUE(waitUntil([&] { return bar->value() == bar->maximum(); }, 3000));
    // Adding lines has already scrolled the list down, so the bar goes back to the top to give the
    // explicit call some distance to cover.
    bar->setValue(0);
    list->scrollToBottom();
    EXPECT_TRUE(waitUntil([&] { return bar->value() == bar->maximum(); }, 3000));
}

// Counts the moves and resizes of the widgets it watches.
class GeometryChanges : public QObject
{
public:
    // One total for the watched widgets together; it stays 0 only if none of them was moved or
    // resized.
    int count = 0;

protected:
    // Returns false so that the event still reaches its widget. Returning true would swallow it
    // and disturb the very layout being measured.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
            ++count;
        return false;
    }
};

TEST_F(OrderLines, ALineAddedToALongListLeavesTheRowsAboveWhereTheyAre)
{
    terminal.signIn(QStringLiteral("1111"));
    build();
    loadT03();
    for (int i = 0; i < 14; ++i)
        addProduct(QStringLiteral("X%1").arg(i).toLatin1().constData(), "Spring roll", 20000);
    QWidget *content = list->scrollArea()->widget();
    // The list must already scroll, so that taking another row means growing the content and not
    // using up free space.
    ASSERT_GT(content->height(), list->scrollArea()->viewport()->height());
    const QList<OrderItemWidget *> before = list->rows();
    QList<QRect> places;
    // Lives on the stack and ends before the rows do; Qt takes a destroyed filter off the objects
    // it was installed on.
    GeometryChanges changes;
    for (OrderItemWidget *shown : before) {
        places << shown->geometry();
        // Installed after the earlier lines have settled, so only changes caused by the next line
        // are counted.
        shown->installEventFilter(&changes);
    }

    addProduct("F101", "Beef pho", 65000);
    ASSERT_EQ(list->rows().size(), before.size() + 1);
    // Laid out once, at the list's new height: no row above the new one was squeezed into the
    // old height on the way.
    EXPECT_EQ(changes.count, 0);
    for (qsizetype i = 0; i < before.size(); ++i)
        EXPECT_EQ(before[i]->geometry(), places[i]) << i;
    const OrderItemWidget *added = list->rows().last();
    // QRect::bottom() is the last pixel inside the rectangle: a row at 0 with a height of 40 ends
    // at 39, and the next one starts at 40. The new row must follow without a gap or an overlap.
    EXPECT_EQ(added->y(), places.last().bottom() + 1);
    // The row has the height its text needs at this width, so it was not squeezed either.
    EXPECT_EQ(added->height(), added->heightForWidth(added->width()));
    EXPECT_GE(content->height(), added->geometry().bottom() + 1);
}

// What a row shows, read from its cells: each cell's texts with their colours, and its
// background; then the print-state strip.
std::string shownByRow(const OrderItemWidget &row)
{
    QStringList out;
    // The three cells have different types, so the list names their common base for the loop to
    // treat them alike.
    for (OrderLineCell *cell : std::initializer_list<OrderLineCell *>{
             row.quantityCell(), row.nameCell(), row.priceCell()}) {
        for (TextElement *text : cell->findChildren<TextElement *>())
            out << text->text() + QLatin1Char(' ') + text->color().name();
        // The alpha part is kept, since a transparent and an opaque background of the same colour
        // would otherwise read the same.
        out << cell->background().name(QColor::HexArgb);
    }
    out << row.stripColor().name();
    return out.join(QStringLiteral(" | ")).toStdString();
}

TEST_F(OrderLines, RowsChangedByTheHolderShowWhatNewRowsOfTheirLinesShow)
{
    terminal.signIn(QStringLiteral("1111"));
    Order order;
    order.storeId = QStringLiteral("ST01");
    order.openDate = QStringLiteral("20260115");
    order.orderCode = Json(1);
    for (int i = 0; i < 3; ++i) {
        OrderItem line;
        line.product = std::make_shared<Product>();
        line.product->code = QStringLiteral("F10%1").arg(i);
        line.product->name = QStringLiteral("Beef pho %1").arg(i);
        line.product->price = 65000;
        line.menuCode = line.product->code;
        line.quantity = 1;
        line.price = 65000;
        line.totalPrice = 65000;
        line.isNew = i > 0;
        line.orderTime = QStringLiteral("1145");
        line.printStatus = line.isNew ? std::nullopt : std::optional(QStringLiteral("Success"));
        // An option and a topping with prices of their own give the name and price cells more
        // content that an update could leave stale.
        ProductOption size;
        ProductOptionItem large = optionItem("Large", 1, 3);
        large.price = 5000;
        size.items = {large};
        line.toppings = {size};
        OrderItem egg;
        egg.menuName = QStringLiteral("Egg");
        egg.quantity = 1;
        egg.price = 10000;
        egg.totalPrice = 10000;
        line.toppingItems = {egg};
        order.items.append(line);
    }
    build(order);
    tableOrder->add(RefreshOrderItemsRequest{});
    settle();
    ASSERT_EQ(list->rows().size(), 3);

    // Each step, and a row with the quantity it then shows (none: only the comparison).
    struct Step
    {
        const char *name;
        TableOrderEvent event;
        int row = -1;
        const char *quantity = "";
    };
    const Step steps[] = {
        {"a new line selected", SelectOrderItemRequest{1, false}, 1, "1"},
        {"its quantity", ChangeQuantityOrderItemRequest{3}, 1, "3"},
        {"its price", SetPriceToOrderItemRequest{1, 50000, false, false}, 1, "3"},
        {"another line selected", SelectOrderItemRequest{2, false}, 2, "1"},
        {"the sent line selected", SelectOrderItemRequest{0, false}, 0, "1"},
        {"the sent line raised", ChangeQuantityOrderItemRequest{2}},
        {"deselected", SelectOrderItemRequest{0, false}},
        {"a line removed", DeleteOrderItemRequest{1}, 1, "1"},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        tableOrder->add(step.event);
        settle();
        // The expected lines and their number come from the holder after it has settled, because
        // some steps change how many there are.
        const QList<OrderItem> &lines = tableOrder->order()->items;
        ASSERT_EQ(list->rows().size(), lines.size());
        for (qsizetype i = 0; i < lines.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(row(i)->line().quantity, lines[i].quantity);
            EXPECT_EQ(row(i)->line().selected, lines[i].selected);
            // A row built from scratch for the same line is the reference: whatever an update of
            // the existing row failed to change shows up as a difference between the two strings.
            OrderItemWidget fresh(lines[i], i, nullptr, nullptr);
            EXPECT_EQ(shownByRow(*row(i)), shownByRow(fresh));
        }
        if (step.row >= 0) {
            EXPECT_EQ(row(step.row)->quantityCell()->quantityText(),
                      QString::fromLatin1(step.quantity));
        }
    }
}
} // namespace
} // namespace brevane::test
