// The order-add screen reached from the order detail's add button, in the 390x844 window against
// the stand-in store server: adding and merging lines, the option and comment pages, the action
// bar, the search sheet and sending.

#include "app/application/order_update/order_update_bloc.h"
#include "app/application/top_detail/top_detail_bloc.h"
#include "app/core/file_reader.h"
#include "app/core/translator.h"
#include "app/view_mobile/common/feature_wrapper.h"
#include "app/view_mobile/screens/comment/comment_screen.h"
#include "app/view_mobile/screens/order_detail/menu_list.h"
#include "app/widgets/buttons/icon_button_sp.h"
#include "tests/integration/handheld_purchase/purchase_screen_fixture.h"
#include "tests/support/store_server/demo_day.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <iostream>

namespace brevane::test {
namespace {

using mobile::ToppingScreen;

// Tests of the add screen all start from a signed-in handheld on the top screen; each then calls
// openPurchase() to reach the basket. The inherited SetUp calls prepareServer before it starts the
// handheld, so a change to the demo data there is in place before the app reads anything.
class PurchaseFlow : public PurchaseScreenTest
{
protected:
    // The egg coffee is on sale here (the demo's inventory has it sold out).
    void prepareServer() override { putDemoEggCoffeeBackOnSale(server); }

    // Waits for the option page to be on top and then for at least one group in its page view.
    // Returns null, with a failure recorded, when the page never shows, so a test that uses the
    // page itself asserts the pointer first.
    ToppingScreen *toppingPage()
    {
        // The polling lambda assigns `page` on every try, so it holds the result of the last poll
        // once the wait ends.
        ToppingScreen *page = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (page = pageAs<ToppingScreen>()) != nullptr; }));
        if (page) {
            // The page can be on top before its groups are there. Without this wait the loop in
            // chooseFirstAndConfirm could run over zero pages and choose nothing.
            EXPECT_TRUE(waitUntil([&] { return page->pageView()->count() > 0; }));
        }
        return page;
    }
    // Chooses item `item` of every group of the option page shown, one page after the other,
    // and confirms.
    void chooseFirstAndConfirm(ToppingScreen *page)
    {
        // Takes the first tile of each group in turn. The page must hold at least one tile per
        // group, since tile 0 is read without a check.
        for (int g = 0; g < page->pageView()->count(); ++g) {
            // The view must rest on page `g` before the tap: during a turn the tile is still
            // moving.
            ASSERT_TRUE(waitUntil([&] {
                return page->pageView()->current() == g && !page->pageView()->isTurning();
            }));
            click(
                qobject_cast<mobile::OptionTile *>(page->groupPage(g)->grid->tiles()[0])->button());
            // Gives the page time to react to the choice, so that the check below sees whether the
            // view has already moved on by itself.
            pumpEvents(5);
            // Next is pressed only while the view still stands on `g`; pressing it after the page
            // turned by itself would skip a group. With two groups it can be pressed for g = 0
            // only, because for g = 1 the test 2 < 2 fails and the loop goes on to OK.
            if (g + 1 < page->pageView()->count() && page->nextButton()->isEnabled() &&
                page->pageView()->current() == g)
                click(page->nextButton());
        }
        ASSERT_TRUE(waitUntil([&] { return page->okButton()->isEnabled(); }));
        click(page->okButton());
        ASSERT_TRUE(waitUntil([&] { return pageAs<mobile::PurchaseProductScreen>() == screen; }));
        // The screen can be on top again before its basket is back in the loaded state, and
        // callers read lines() straight after this.
        ASSERT_TRUE(waitUntil([&] { return loaded() != nullptr; }));
    }
    // Gives the codes of the options chosen on basket line `line`, that is, those with a quantity
    // above zero. An index past the end reads a default line and gives an empty list, just as a
    // basket that is not loaded does, so an expected empty list says nothing about whether the
    // line exists.
    QStringList optionNames(qsizetype line)
    {
        QStringList names;
        if (const auto *shown = loaded()) {
            for (const ProductOption &group : shown->order.items.value(line).toppings) {
                for (const ProductOptionItem &item : group.items) {
                    if (item.actualQuanlity > 0)
                        names << item.code;
                }
            }
        }
        return names;
    }
};

TEST_F(PurchaseFlow, AnEmptyBasketSendsNothingAndOffersNoOptionsOrComments)
{
    openPurchase();
    EXPECT_EQ(body().buttonActions()->totalText()->text(), QStringLiteral("0"));
    EXPECT_FALSE(body().toppingButton()->isEnabled());
    EXPECT_FALSE(body().commentButton()->isEnabled());
    EXPECT_TRUE(body().sendButton()->isEnabled());
    // Forgets the requests made while the screens opened, so that the count below covers the tap
    // on Send alone.
    server.requests().clear();
    click(body().sendButton());
    // There is no event to wait for when nothing should happen, so the loop simply runs long
    // enough for a wrong request to show up.
    pumpEvents(50);
    EXPECT_EQ(server.requests().count("PATCH", "/pos/tables/"), 0u);
    EXPECT_EQ(pageAs<mobile::PurchaseProductScreen>(), screen);
    // The bar's buttons with no line selected do nothing either.
    for (IconButtonSP *button :
         {body().buttonActions()->minusButton(), body().buttonActions()->plusButton(),
          body().buttonActions()->removeButton()})
        click(button);
    pumpEvents(20);
    EXPECT_TRUE(lines().isEmpty());
    savePurchaseShot(*frame, QStringLiteral("empty_basket"));
}

TEST_F(PurchaseFlow, TappedProductsMergeIntoTheLastPlainLineOnly)
{
    openPurchase();
    add(QStringLiteral("F102"), 1);
    add(QStringLiteral("F102"), 1);
    // Both taps hit the same product while its line was the last one, so the quantity grew and no
    // second line came.
    EXPECT_EQ(lines(), (QList<std::pair<QString, qint64>>{{"F102", 2}}));
    add(QStringLiteral("F103"), 2);
    add(QStringLiteral("F102"), 3);
    // The third F102 finds F103 as the last line and therefore starts a new line, although an F102
    // line with quantity 2 exists further up.
    EXPECT_EQ(lines(), (QList<std::pair<QString, qint64>>{{"F102", 2}, {"F103", 1}, {"F102", 1}}));
    // A newly added line becomes the selected one; the index counts from 0, so 2 is the third
    // line.
    EXPECT_EQ(selected(), 2);

    // The first line selected, a merge into the last keeps that selection.
    click(body().menuList()->rows()[0]);
    ASSERT_TRUE(waitUntil([&] { return selected() == 0; }));
    EXPECT_EQ(body().focusCode(), QStringLiteral("F102"));
    // A merge leaves the number of lines at 3, which is what add() waits for, so the test taps the
    // tile itself and waits for the quantity instead.
    tapTile(QStringLiteral("F102"));
    ASSERT_TRUE(waitUntil([&] { return lines().value(2).second == 2; }));
    EXPECT_EQ(selected(), 0);
    EXPECT_TRUE(body().menuList()->rows()[0]->isSelectedLine());
    EXPECT_FALSE(body().menuList()->rows()[2]->isSelectedLine());

    // The bar acts on the selected line.
    click(body().buttonActions()->plusButton());
    ASSERT_TRUE(waitUntil([&] { return lines().value(0).second == 3; }));
    click(body().buttonActions()->minusButton());
    ASSERT_TRUE(waitUntil([&] { return lines().value(0).second == 2; }));
    click(body().buttonActions()->removeButton());
    ASSERT_TRUE(waitUntil([&] { return lines().size() == 2; }));
    EXPECT_EQ(lines(), (QList<std::pair<QString, qint64>>{{"F103", 1}, {"F102", 2}}));
}

TEST_F(PurchaseFlow, EachAddedLineIsScrolledIntoViewEvenWithAnotherLineSelected)
{
    openPurchase();
    mobile::PurchaseMenuList *basket = body().menuList();
    // True when the whole row at `index` lies inside the basket's visible area. It looks the row
    // up anew on each call, because rows can be replaced between polls.
    const auto inView = [&](qsizetype index) {
        QWidget *row = basket->rows().value(index);
        QWidget *viewport = basket->scrollArea()->viewport();
        if (!row)
            return false;
        // Laid out below the line before it, and inside the viewport.
        const QWidget *before = basket->rows().value(index - 1);
        // A new row that has no place in the layout yet could sit at the top and pass for visible.
        // For index 0 the lookup of row -1 gives null and this check is skipped.
        if (before && row->y() <= before->y())
            return false;
        // The row's corner is translated into the viewport's coordinates, so the scroll position
        // is taken into account; a row cut off at an edge does not count.
        const QRect at(row->mapTo(viewport, QPoint()), row->size());
        return viewport->rect().contains(at);
    };
    // More lines than the basket shows at once, each brought into view as it comes.
    for (qsizetype count = 1; count <= 24; ++count) {
        // The two codes alternate so that no tap merges into the last line: odd counts add F102,
        // even ones F103, and the number of lines equals `count` after each.
        add(count % 2 ? QStringLiteral("F102") : QStringLiteral("F103"), count);
        ASSERT_TRUE(waitUntil([&] { return inView(count - 1); })) << count;
    }
    // Checked once more after the loop has run on, so that a late layout or scroll that moves the
    // last row out again is noticed. The message prints the scroll and row positions for that
    // case.
    pumpEvents(50);
    ASSERT_TRUE(inView(23)) << basket->scrollArea()->verticalScrollBar()->value() << "/"
                            << basket->scrollArea()->verticalScrollBar()->maximum() << " row "
                            << basket->rows()[23]->y() << "+" << basket->rows()[23]->height()
                            << " prev " << basket->rows()[22]->y() << " vp "
                            << basket->scrollArea()->viewport()->height() << " selected "
                            << selected();
    // An earlier line chosen, then a product added: the new line is the one shown.
    basket->scrollToIndex(0);
    // Tapped once it shows, as a finger would.
    ASSERT_TRUE(waitUntil([&] { return inView(0); }));
    click(basket->rows()[0]);
    ASSERT_TRUE(waitUntil([&] { return selected() == 0; }));
    ASSERT_TRUE(inView(0));
    tapTile(QStringLiteral("F102"));
    ASSERT_TRUE(waitUntil([&] { return lines().size() == 25; }));
    EXPECT_TRUE(waitUntil([&] { return inView(24); }));
    // The basket is too short for all 25 lines, so the first, selected line has to be out of view
    // if the view really followed the new one.
    EXPECT_FALSE(inView(0));
}

TEST_F(PurchaseFlow, ARequiredOptionGroupOpensTheOptionPageAndBackRemovesTheLine)
{
    openPurchase();
    add(QStringLiteral("F102"), 1);
    tapTile(QStringLiteral("F101"));
    ToppingScreen *page = toppingPage();
    ASSERT_TRUE(page);
    // The product takes the focus as soon as it is tapped, before any option is chosen.
    EXPECT_EQ(body().focusCode(), QStringLiteral("F101"));
    page->back();
    ASSERT_TRUE(waitUntil([&] { return pageAs<mobile::PurchaseProductScreen>() == screen; }));
    // The tapped product had its own line while the page was open. Leaving without the required
    // choice takes that line out again, so only the pho is left.
    ASSERT_TRUE(waitUntil([&] { return loaded() && lines().size() == 1; }));
    EXPECT_EQ(lines(), (QList<std::pair<QString, qint64>>{{"F102", 1}}));
    EXPECT_TRUE(body().buttonActions()->isBarShown());

    // Chosen this time: the line stays with its choice.
    tapTile(QStringLiteral("F101"));
    page = toppingPage();
    ASSERT_TRUE(page);
    chooseFirstAndConfirm(page);
    EXPECT_EQ(lines().size(), 2);
    // The helper took the first tile of the first group, which is the small size.
    EXPECT_EQ(optionNames(1).value(0), QStringLiteral("OP_SIZE_S"));
}

TEST_F(PurchaseFlow, TheOptionButtonOpensThePageOfTheSelectedLinesProduct)
{
    openPurchase();
    // A line of rice with its options, then a plain pho: the rice line selected again while the
    // pho stays the product in focus.
    showCategory(QStringLiteral("Food"), QStringLiteral("Rice"));
    tapTile(QStringLiteral("F202"));
    // Fried rice opens its option page on the tap, so the line is finished here before the
    // category changes.
    chooseFirstAndConfirm(toppingPage());
    showCategory(QStringLiteral("Food"), QStringLiteral("Noodles"));
    add(QStringLiteral("F102"), 2);
    ASSERT_EQ(body().focusCode(), QStringLiteral("F102"));
    // The selection is sent to the bloc directly because a tap on the row would also move the
    // focus to the rice, and the case under test needs focus and selection to differ.
    basket().add(purchase_product::SelectOrderItem{0});
    ASSERT_TRUE(waitUntil([&] { return selected() == 0 && body().toppingButton()->isEnabled(); }));
    EXPECT_EQ(body().focusCode(), QStringLiteral("F102")) << "the focus differs from the line";

    click(body().toppingButton());
    ToppingScreen *page = toppingPage();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->findChild<QLabel *>(QStringLiteral("toppingName"))->text(),
              QStringLiteral("Fried rice"));
    // The page holds the rice's groups, and the choice lands on the rice line.
    ASSERT_TRUE(waitUntil([&] { return page->pageView()->count() == 2; }));
    // A tap on a tile while the page view is still turning could miss it.
    ASSERT_TRUE(waitUntil([&] { return !page->pageView()->isTurning(); }));
    // The second tile is taken because chooseFirstAndConfirm chose the first: a choice that landed
    // nowhere would leave the old code and be seen.
    click(qobject_cast<mobile::OptionTile *>(page->groupPage(0)->grid->tiles()[1])->button());
    ASSERT_TRUE(waitUntil([&] { return page->okButton()->isEnabled(); }));
    click(page->okButton());
    ASSERT_TRUE(waitUntil([&] { return pageAs<mobile::PurchaseProductScreen>() == screen; }));
    ASSERT_TRUE(waitUntil([&] { return loaded() != nullptr; }));
    // The expected code is read from the loaded catalog, so the test does not depend on how the
    // demo data names the rice's options.
    const Product *rice = catalog().findProduct(QStringLiteral("F202"));
    ASSERT_TRUE(rice);
    EXPECT_TRUE(optionNames(0).contains(rice->toppings[0].items[1].code));
    EXPECT_TRUE(optionNames(1).isEmpty()) << "the pho line took nothing";
}

TEST_F(PurchaseFlow, AShowAndChooseLineOffersNoOptionButtonButComments)
{
    openPurchase();
    showCategory(QStringLiteral("Drinks"));
    // The egg coffee comes with its temperature already chosen, so the line is in the basket
    // without an option page having opened.
    add(QStringLiteral("D103"), 1);
    EXPECT_FALSE(body().toppingButton()->isEnabled());
    EXPECT_TRUE(body().commentButton()->isEnabled());

    // The comment page writes into the selected line.
    click(body().commentButton());
    auto *comments = pageAs<mobile::CommentScreen>();
    ASSERT_TRUE(comments);
    // Writes the comment straight into the line the page holds, in place of typing. Popping with
    // `true` is what makes the add screen take the page's line over.
    comments->line()->comments = {Comment{}};
    comments->line()->comments[0].name = QStringLiteral("No sugar");
    navigator().pop(true);
    ASSERT_TRUE(waitUntil([&] { return pageAs<mobile::PurchaseProductScreen>() == screen; }));
    // The basket takes the comments in after the page has closed, so the wait is for the comment
    // itself and not only for the loaded state.
    ASSERT_TRUE(waitUntil([&] {
        return loaded() && !loaded()->order.items.isEmpty() &&
               !loaded()->order.items[0].comments.isEmpty();
    }));
    EXPECT_EQ(loaded()->order.items[0].comments[0].name, QStringLiteral("No sugar"));
    ASSERT_TRUE(waitUntil([&] { return body().menuList()->rows().size() == 1; }));
    EXPECT_TRUE(body().menuList()->rows()[0]->detailTexts().contains("(c) No sugar"));

    // Back from the page writes nothing.
    click(body().commentButton());
    comments = pageAs<mobile::CommentScreen>();
    ASSERT_TRUE(comments);
    // The page's comments are emptied and the page is then closed without a result. If the basket
    // shared its line with the page, or ignored the missing result, its one comment would be gone
    // below.
    comments->line()->comments.clear();
    navigator().pop();
    ASSERT_TRUE(waitUntil([&] { return pageAs<mobile::PurchaseProductScreen>() == screen; }));
    ASSERT_TRUE(waitUntil([&] { return loaded() != nullptr; }));
    EXPECT_EQ(loaded()->order.items[0].comments.size(), 1);
}

TEST_F(PurchaseFlow, TheHoldButtonFollowsTheKitchenFeature)
{
    openPurchase();
    add(QStringLiteral("F102"), 1);
    mobile::purchase_product_screen::ButtonActions *actions = body().buttonActions();
    // The wrapper shows the button only once the app knows the feature is active, which can come
    // later than the screen itself.
    ASSERT_TRUE(
        waitUntil([&] { return actions->holdWrapper()->shown() == actions->holdButton(); }));
    ASSERT_TRUE(waitUntil([&] { return body().menuList()->rows().size() == 1; }));
    // The held state is recognised by a change from this first colour, so the test needs no
    // knowledge of the colours themselves.
    const QColor printMark = body().menuList()->rows()[0]->printMarkColor();
    click(actions->holdButton());
    // The row is fetched again on every poll, as the basket may draw a changed line with a new row
    // widget.
    ASSERT_TRUE(waitUntil([&] {
        return body().menuList()->rows().size() == 1 &&
               body().menuList()->rows()[0]->printMarkColor() != printMark;
    })) << "the line is held";

    server.data().update("store", [](Json &store) {
        for (Json &feature : store["features"]) {
            if (feature["feature_id"] == "SEND_TO_KITCHEN")
                feature["is_active"] = false;
        }
    });
    // Changing the server's data does not reach the running app by itself; this event makes it
    // read the features again. The wrapper then shows nothing in place of the button.
    mobile::App::instance().appFeatureBloc().add(FetchAppFeature{});
    ASSERT_TRUE(waitUntil([&] { return actions->holdWrapper()->shown() == nullptr; }));
}

TEST_F(PurchaseFlow, SendingPostsEveryLineNewAndTheOrderDetailReloads)
{
    // The configured value is set before the screens open and is expected back as "order_by" in
    // the request.
    env.settings.config([](FileReader::Settings &s) { s.orderByHandy = QStringLiteral("7"); });
    openPurchase();
    add(QStringLiteral("F102"), 1);
    add(QStringLiteral("F102"), 1);
    showCategory(QStringLiteral("Drinks"));
    // Egg coffee brings its chosen-for-you temperature; unchosen options are not sent.
    add(QStringLiteral("D103"), 2);
    savePurchaseShot(*frame, QStringLiteral("basket_before_send"));
    server.requests().clear();
    click(body().sendButton());
    ASSERT_TRUE(waitUntil([&] { return server.requests().count("PATCH", "/pos/tables/") == 1; }));
    const auto sent = server.requests().matching("PATCH", "/pos/tables/");
    ASSERT_EQ(sent.size(), 1u);
    // From here on this local hides the fixture's body() helper, so the add screen's body cannot
    // be reached by that name in the rest of the test.
    const Json body = sent.front().json();
    EXPECT_EQ(body["order_sequence"], orderJson["order_sequence"]);
    EXPECT_EQ(body["open_date"], orderJson["open_date"]);
    // Wait for the return to the detail before looking at its rows: the request is counted while
    // the add screen may still be open.
    ASSERT_TRUE(waitUntil([&] { return !detail.isNull() && pageAs<mobile::OrderDetailScreen>(); }));
    EXPECT_EQ(body["order_by"], "7");
    const Json &items = body["items"];
    ASSERT_EQ(items.size(), 2u) << body.dump();
    for (const Json &item : items) {
        EXPECT_EQ(item["is_new"], "__all__") << item.dump();
        // A line without options has no "nested_toppings"; the empty array used in its place lets
        // the loop pass over it.
        for (const Json &group : item.value("nested_toppings", Json::array())) {
            for (const Json &option : group["items"]) {
                EXPECT_GT(option.value("quantity", 0), 0) << option.dump();
            }
        }
    }
    // The two taps on F102 travel as one item with quantity 2, and with the coffee that makes two
    // items.
    EXPECT_EQ(items[0]["quantity"], 2);
    // The detail reloads and shows the new lines.
    ASSERT_TRUE(waitUntil([&] {
        // Both conditions are needed: the rows show that the new lines were read, and the cleared
        // flag shows that the detail has finished dealing with the addition.
        return detail->body()->menuList()->rows().size() == 2 &&
               !detail->body()->isAddedNewOrderItem();
    }));
    // The top screen and the order detail are left; the add screen was removed and the detail was
    // not pushed a second time.
    EXPECT_EQ(navigator().depth(), 2);
}

TEST_F(PurchaseFlow, ASendThatDidNotReachTheKitchenKeepsTheLinesAndTellsOnce)
{
    openPurchase();
    add(QStringLiteral("F102"), 1);
    add(QStringLiteral("F103"), 2);
    // The last added line would be selected anyway. Choosing the first makes it visible whether a
    // failed send keeps the selection or resets it.
    click(body().menuList()->rows()[0]);
    ASSERT_TRUE(waitUntil([&] { return selected() == 0; }));

    struct Case
    {
        const char *name;
        RouteFault fault;
        QString text; // the one message shown
    };
    // The second case is a success status whose body holds no order. It must count as a failure
    // too, since nothing in the reply shows that the lines were taken.
    const Case cases[] = {
        {"server error", RouteFault::error(500, "internal_server_error"),
         QStringLiteral("The store server had a problem. Please try again.")},
        {"created without the order", RouteFault::reply(201, Json::object()),
         QStringLiteral("The lines did not reach the kitchen. Send them again.")},
    };
    // Both failures run on the same basket without adding anything again, so a line lost or
    // doubled in the first round would show in the second.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.setFault("PATCH", "/pos/tables/", c.fault);
        click(body().sendButton());
        ASSERT_TRUE(waitUntil([&] { return loaded() && !openDialogs().isEmpty(); }));
        // Leaves time for a second message to open before the dialogs are counted.
        pumpEvents(50);
        EXPECT_EQ(pageAs<mobile::PurchaseProductScreen>(), screen);
        EXPECT_EQ(lines(), (QList<std::pair<QString, qint64>>{{"F102", 1}, {"F103", 1}}));
        EXPECT_EQ(selected(), 0);
        const QList<QDialog *> dialogs = openDialogs();
        ASSERT_EQ(dialogs.size(), 1);
        EXPECT_TRUE(textsUnder(dialogs[0]).join(QLatin1Char('|')).contains(c.text))
            << textsUnder(dialogs[0]).join(QLatin1Char('|')).toStdString();
        // Blanks in the case's name become underscores, for example "server error" is saved as
        // send_failed_server_error.
        savePurchaseShot(*frame, QStringLiteral("send_failed_") +
                                     QString::fromLatin1(c.name).replace(QLatin1Char(' '), '_'));
        // The dialog has to go before the next round, which waits for an open dialog and then
        // expects exactly one.
        dialogs[0]->reject();
        pumpEvents(10);
    }
    server.clearFaults();
    click(body().sendButton());
    ASSERT_TRUE(waitUntil([&] { return pageAs<mobile::OrderDetailScreen>() == detail; }));
}

// Lines go to the order as the server holds it: Add waits until the order has been read, and
// after the order moved to another table from the header they are sent to that table.
TEST_F(PurchaseFlow, AddWaitsForTheOrderAndAfterAMoveTheLinesGoToTheNewTable)
{
    const Json order = addHandheldEmptyOrder(server);
    ASSERT_EQ(order["table_code"], "H02");
    // The reply with the order is held back 800 ms, so that the tap on Add below comes before the
    // detail knows its order.
    server.setFault("GET", "/pos/order/", RouteFault::delay(800));
    mobile::OrderDetailRequest request;
    request.key = OrderKey::fromOrder(Order::fromJson(order));
    mobile::openOrderDetail(navigator(), request, false);
    detail = pageAs<mobile::OrderDetailScreen>();
    ASSERT_TRUE(detail);
    click(detail->body()->sendButton());
    // 50 ms is well inside the delay, so the order is still not read when the page is checked.
    pumpEvents(50);
    EXPECT_EQ(pageAs<mobile::OrderDetailScreen>(), detail) << "no order to add lines to yet";
    server.clearFaults();
    ASSERT_TRUE(waitUntil([&] { return detail->body()->sendButton()->isEnabled(); }));

    // Moved to H03 from the header, as its table dialog does.
    const qint64 sequence = order["order_sequence"].get<qint64>();
    // The move is sent to the detail's own bloc as an event; the test then waits until the header
    // has the new table, because the add screen takes its keys from the detail when it opens.
    detail->orderUpdateBloc().add(EOrderUpdateTableInfo{
        QString::fromStdString(order["open_date"].get<std::string>()), sequence, {"H03"}});
    ASSERT_TRUE(waitUntil([&] {
        const auto *header = get_if<STopDetailLoad>(&detail->topDetailBloc().state());
        return header && header->order.tableId == QStringLiteral("H03");
    }));
    pumpEvents(10);
    click(detail->body()->sendButton());
    ASSERT_TRUE(waitUntil([&] { return pageAs<mobile::PurchaseProductScreen>() != nullptr; }));
    screen = pageAs<mobile::PurchaseProductScreen>();
    ASSERT_TRUE(waitForCatalog());
    // The move changes the table only: the order keeps its sequence number, and both go into the
    // request checked below.
    EXPECT_EQ(screen->param().orderCode, sequence);
    add(QStringLiteral("F102"), 1);
    server.requests().clear();
    click(body().sendButton());
    ASSERT_TRUE(waitUntil([&] { return server.requests().count("PATCH", "/pos/tables/") == 1; }));
    const Json sent = server.requests().last("PATCH", "/pos/tables/")->json();
    // The order began at H02, as asserted at the start, so H03 can only come from the move.
    EXPECT_EQ(sent["table_code"], "H03");
    EXPECT_EQ(sent["order_sequence"], sequence);
}

// While a send waits the basket takes no change: a product tapped and a second Send in the same
// turn of the event loop neither post the lines again nor get lost when the screen closes.
TEST_F(PurchaseFlow, TapsWhileASendWaitsNeitherSendTwiceNorGetLost)
{
    openPurchase();
    add(QStringLiteral("F102"), 1);
    server.requests().clear();
    // The reply takes 600 ms, once, which leaves the first send open while the next two taps are
    // made.
    server.setFault("PATCH", "/pos/tables/", RouteFault::delay(600).times(1));
    click(body().sendButton());
    // The tile is looked up directly, as tapTile() polls and could let the event loop run between
    // the first Send and this tap.
    mobile::CatalogProductTile *tile = grid().tileOf(QStringLiteral("F103"));
    ASSERT_TRUE(tile);
    click(tile->button());
    click(body().sendButton());
    EXPECT_FALSE(body().productGroup()->isEnabled()) << "no product is offered while sending";
    EXPECT_FALSE(body().sendButton()->isEnabled());
    savePurchaseShot(*frame, QStringLiteral("basket_sending"));
    ASSERT_TRUE(waitUntil([&] { return pageAs<mobile::OrderDetailScreen>() == detail; }));
    // Time for a second request to arrive, if one had been queued behind the first.
    pumpEvents(50);
    const auto sent = server.requests().matching("PATCH", "/pos/tables/");
    ASSERT_EQ(sent.size(), 1u);
    const Json body = sent.front().json();
    const Json &items = body["items"];
    // One item, F102 once: the F103 tapped during the send is not in the basket that went out.
    ASSERT_EQ(items.size(), 1u) << body.dump();
    EXPECT_EQ(items[0]["menu_code"], "F102");
    EXPECT_EQ(items[0]["quantity"], 1);
}

// A failed send gives the products back.
TEST_F(PurchaseFlow, AFailedSendOffersTheProductsAgain)
{
    openPurchase();
    add(QStringLiteral("F102"), 1);
    // Only the first request fails; the route then answers normally again.
    server.setFault("PATCH", "/pos/tables/", RouteFault::error(500, "serverError").times(1));
    click(body().sendButton());
    // Checked right after the tap, with no wait, since the products must be locked as soon as the
    // send begins.
    EXPECT_FALSE(body().productGroup()->isEnabled());
    ASSERT_TRUE(waitUntil([&] { return loaded() && !openDialogs().isEmpty(); }));
    EXPECT_TRUE(body().productGroup()->isEnabled());
    EXPECT_TRUE(body().sendButton()->isEnabled());
    for (QDialog *dialog : openDialogs())
        dialog->reject();
    // A second line proves that the grid takes taps again and that the first line survived the
    // failure.
    add(QStringLiteral("F103"), 2);
}

// A product's options that cannot be read (a reply of the wrong shape, a status without them, a
// server error) add nothing and say so once; the basket stays usable, and the product goes to
// the kitchen only with its required choice, once its options can be read.
TEST_F(PurchaseFlow, AFailedOptionReadSaysSoAddsNothingAndTheBasketStillSends)
{
    openPurchase();
    add(QStringLiteral("F102"), 1);
    // The expected message is built with the app's own translation and the product's name, so it
    // follows the wording in the language files.
    const QString notRead = QStringLiteral("clientNotification.optionsNotRead");
    struct Case
    {
        const char *name;
        QString code;
        RouteFault fault;
        QString text; // the one message shown
    };
    // Two ways of reading options are covered: F101 opens an option page, while D103 gets its
    // groups as it is added to the basket. Both read them through the same route, so one fault
    // serves for both.
    const Case cases[] = {
        {"page of beef pho, wrong shape", QStringLiteral("F101"),
         RouteFault::reply(200, Json{{"toppings", "Size"}}),
         brevane::tr(notRead, {QStringLiteral("Beef pho")})},
        {"page of beef pho, no groups with a 202", QStringLiteral("F101"),
         RouteFault::reply(202, Json::array()), brevane::tr(notRead, {QStringLiteral("Beef pho")})},
        {"page of beef pho, server error", QStringLiteral("F101"),
         RouteFault::error(500, "internal_server_error"),
         QStringLiteral("The store server had a problem. Please try again.")},
        {"egg coffee added with its groups, wrong shape", QStringLiteral("D103"),
         RouteFault::reply(200, Json::object()),
         brevane::tr(notRead, {QStringLiteral("Egg coffee")})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The pho cases use the category shown at the start; the coffee's tile exists in the grid
        // only after Drinks is chosen.
        if (c.code == QStringLiteral("D103"))
            showCategory(QStringLiteral("Drinks"));
        server.setFault("POST", "/pos/categories/", c.fault);
        tapTile(c.code);
        // For F101 the option page may have opened before the read failed, so the wait includes
        // the return to the add screen as well as the message.
        ASSERT_TRUE(waitUntil([&] {
            return pageAs<mobile::PurchaseProductScreen>() == screen && loaded() &&
                   !openDialogs().isEmpty();
        }));
        pumpEvents(50);
        // The product's line must be gone again, or it could be sent to the kitchen without its
        // options.
        EXPECT_EQ(lines(), (QList<std::pair<QString, qint64>>{{"F102", 1}}));
        const QList<QDialog *> dialogs = openDialogs();
        ASSERT_EQ(dialogs.size(), 1);
        EXPECT_TRUE(textsUnder(dialogs[0]).join(QLatin1Char('|')).contains(c.text))
            << textsUnder(dialogs[0]).join(QLatin1Char('|')).toStdString();
        dialogs[0]->reject();
        pumpEvents(10);
        server.clearFaults();
    }

    // The last case left Drinks showing, and the beef pho's tile is under Food.
    showCategory(QStringLiteral("Food"));
    tapTile(QStringLiteral("F101"));
    ToppingScreen *page = toppingPage();
    ASSERT_TRUE(page);
    chooseFirstAndConfirm(page);
    ASSERT_EQ(lines().size(), 2);
    server.requests().clear();
    click(body().sendButton());
    ASSERT_TRUE(waitUntil([&] { return pageAs<mobile::OrderDetailScreen>() == detail; }));
    const auto sent = server.requests().matching("PATCH", "/pos/tables/");
    ASSERT_EQ(sent.size(), 1u);
    const Json items = sent.front().json()["items"];
    ASSERT_EQ(items.size(), 2u);
    // Items go out in basket order: the plain pho is item 0, the beef pho item 1 with the first
    // size as its choice.
    EXPECT_EQ(items[1]["menu_code"], "F101");
    EXPECT_EQ(items[1]["nested_toppings"][0]["items"][0]["menu_code"], "OP_SIZE_S");
}

// Changes every product of the catalog and every option item of its groups through `change`.
void eachCatalogRecord(StoreServer &server, const std::function<void(Json &)> &change)
{
    // Walks categories, their classes, the products and the items of each product's groups. It
    // does not go down into the "nested_toppings" of an option item.
    server.data().update("catalog", [&](Json &catalog) {
        for (Json &category : catalog) {
            for (Json &sub : category["classes"]) {
                for (Json &product : sub["items"]) {
                    // The product is changed before its groups are visited, so groups that
                    // `change` alters or adds are visited in their new form.
                    change(product);
                    for (Json &group : product["toppings"]) {
                        for (Json &item : group["items"])
                            change(item);
                    }
                }
            }
        }
    });
}

// Fried rice with only optional groups, so that a line of it can stay without options; and the
// egg coffee's temperature with a second level whose group is required.
class OptionPages : public PurchaseFlow
{
protected:
    void prepareServer() override
    {
        // The base class puts the egg coffee back on sale, and the second-level test below needs
        // to add it.
        PurchaseFlow::prepareServer();
        Json beefCut;
        // The groups are collected in a pass of their own, because the record that receives them
        // may come before OP_BEEF in the catalog.
        eachCatalogRecord(server, [&](Json &record) {
            if (record.value("menu_code", "") == "OP_BEEF")
                beefCut = record["nested_toppings"];
        });
        // Without the beef item the coffee would get an empty second level, and the tests would
        // fail later for no visible reason.
        ASSERT_FALSE(beefCut.empty());
        eachCatalogRecord(server, [&](Json &record) {
            if (record.value("menu_code", "") == "F202") {
                for (Json &group : record["toppings"])
                    group["no_check"] = true;
            }
            // The hot temperature borrows the second-level groups of the beef option, one of which
            // is required.
            if (record.value("menu_code", "") == "OP_TEMP_HOT") {
                record["has_level_2"] = true;
                record["nested_toppings"] = beefCut;
            }
        });
    }
};

// A product whose option page opens never merges into the last line: it gets a line of its own,
// selected, and the choice made on the page is that line's, whatever line was selected before.
TEST_F(OptionPages, TheOptionPageOfATappedProductChoosesForItsOwnLine)
{
    openPurchase();
    add(QStringLiteral("F102"), 1);
    showCategory(QStringLiteral("Food"), QStringLiteral("Rice"));
    tapTile(QStringLiteral("F202"));
    ToppingScreen *page = toppingPage();
    ASSERT_TRUE(page);
    // Escape leaves the page as back does. For the beef pho that removes the line; here every
    // group is optional, so the line remains.
    keyClick(page, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return pageAs<mobile::PurchaseProductScreen>() == screen; }));
    ASSERT_TRUE(waitUntil([&] { return loaded() && lines().size() == 2; }))
        << "nothing was required: the rice stays without options";

    // With the pho selected, a choice written to the previously selected line would show up at
    // index 0.
    click(body().menuList()->rows()[0]);
    ASSERT_TRUE(waitUntil([&] { return selected() == 0; }));
    tapTile(QStringLiteral("F202"));
    page = toppingPage();
    ASSERT_TRUE(page);
    chooseFirstAndConfirm(page);
    // The last line was already a plain F202, which a product without an option page would have
    // merged into; the second rice still gets a line of its own.
    EXPECT_EQ(lines(), (QList<std::pair<QString, qint64>>{{"F102", 1}, {"F202", 1}, {"F202", 1}}));
    EXPECT_EQ(selected(), 2);
    EXPECT_TRUE(optionNames(0).isEmpty()) << "the chicken pho took nothing";
    EXPECT_TRUE(optionNames(1).isEmpty());
    EXPECT_FALSE(optionNames(2).isEmpty());
}

// Leaving the page of an option item's second level without a choice leaves the line alone, also
// when that level has a required group and the line has no group of its own to show.
TEST_F(OptionPages, BackFromASecondLevelPageKeepsTheLine)
{
    openPurchase();
    showCategory(QStringLiteral("Drinks"));
    add(QStringLiteral("D103"), 1);
    // The coffee's option row is drawn after the line is in the basket, and it is the thing to be
    // tapped.
    ASSERT_TRUE(waitUntil([&] {
        return body().menuList()->rows().size() == 1 &&
               !body().menuList()->rows()[0]->optionRows().isEmpty();
    }));
    // A tap on an option's row opens the second level of that item, here the groups added to the
    // hot temperature in prepareServer.
    click(body().menuList()->rows()[0]->optionRows()[0]);
    ToppingScreen *page = toppingPage();
    ASSERT_TRUE(page);
    keyClick(page, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return pageAs<mobile::PurchaseProductScreen>() == screen; }));
    ASSERT_TRUE(waitUntil([&] { return loaded() != nullptr; }));
    pumpEvents(20);
    // Unlike the page of a newly tapped product, this one belongs to a line that was complete
    // before it opened, so leaving it must not remove the line, required group or not.
    EXPECT_EQ(lines(), (QList<std::pair<QString, qint64>>{{"D103", 1}}));
    EXPECT_EQ(optionNames(0), QStringList{QStringLiteral("OP_TEMP_HOT")});
}

TEST_F(PurchaseFlow, BackClosesWithoutAResultAndTheHoldersEnd)
{
    openPurchase();
    add(QStringLiteral("F102"), 1);
    // These pointers turn null when the objects are destroyed, which is how the test sees that
    // both blocs end together with the screen.
    QPointer<CatalogBloc> catalogHolder = &catalog();
    QPointer<PurchaseProductBloc> basketHolder = &basket();
    server.requests().clear();
    ASSERT_TRUE(screen->appBar()->backButton());
    click(screen->appBar()->backButton());
    ASSERT_TRUE(waitUntil([&] { return pageAs<mobile::OrderDetailScreen>() == detail; }));
    ASSERT_TRUE(waitUntil([&] {
        // Objects given to deleteLater() go only when their deferred delete event is handled. Each
        // poll flushes those events, so the wait does not hang on when the loop would get to them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return screen.isNull() && catalogHolder.isNull() && basketHolder.isNull();
    }));
    EXPECT_EQ(server.requests().count("PATCH", "/pos/tables/"), 0u);
    // The detail reloads for added lines on the strength of this flag, so leaving without sending
    // must not set it.
    EXPECT_FALSE(detail->body()->isAddedNewOrderItem());
}

TEST_F(PurchaseFlow, TheSearchSheetReloadsOnceAndAddsAPick)
{
    // Ten products carrying "abc" in one of their names or barcode, one of them sold out.
    server.data().update("catalog", [](Json &catalog) {
        // The grid is made large enough for the added products, which all go into row 5, columns 1
        // to 10.
        catalog[1]["classes"][1]["total_rows"] = 6;
        catalog[1]["classes"][1]["total_columns"] = 10;
        Json &items = catalog[1]["classes"][1]["items"];
        // A copy, not a reference: the array grows below, and a reference to one of its elements
        // could be left dangling.
        const Json base = items[1];
        // X01 and X04 to X09 carry the text in the upper short name, X02 in the name and X03 in
        // the barcode, in mixed case. X10 has "ab c" with a blank inside, which the search for
        // "abc" does not find.
        const char *fields[][4] = {
            // code, above, name, barcode
            {"X01", "ABC tea", "Zeta", ""},     {"X02", "tea", "Abcd juice", ""},
            {"X03", "tea", "Yogurt", "77ABC1"}, {"X04", "aBc", "Beta", ""},
            {"X05", "abc", "Alpha", ""},        {"X06", "abc", "Gamma", ""},
            {"X07", "abc", "Delta", ""},        {"X08", "abc", "Epsilon", ""},
            {"X09", "abc", "Eta", ""},          {"X10", "ab c", "Omega", ""},
        };
        for (const auto &f : fields) {
            Json item = base;
            item["menu_code"] = f[0];
            item["above_short_name"] = f[1];
            item["below_short_name"] = "";
            item["menu_name"] = f[2];
            item["barcd"] = f[3];
            // Each in a free cell of the class's grid.
            item["row"] = 5;
            // `f` refers to a row of the table, so the pointer difference is its index: X01 gets
            // column 1 and X10 column 10.
            item["column"] = int(&f - fields) + 1;
            items.push_back(item);
        }
        items.back()["remaining_quantity"] = 0;
        // The sold-out one is the earliest of all by name.
        items[items.size() - 2]["menu_name"] = "Aaa";
        // The last but one is X09. Its upper short name still matches "abc", so under its new name
        // it heads the list although it is sold out.
        items[items.size() - 2]["remaining_quantity"] = 0;
    });
    openPurchase();
    server.requests().clear();
    click(body().buttonActions()->searchButton());
    mobile::purchase_product_screen::SearchSheet *sheet = body().searchSheet();
    ASSERT_TRUE(sheet);
    mobile::AutocompleteProduct *field = sheet->field();
    ASSERT_TRUE(waitUntil([&] { return field->suggestions().size() == 24; }))
        << "the 14 demo products and the 10 added";
    for (const Product &product : field->suggestions())
        EXPECT_TRUE(product.display) << "an empty cell of the grid is no product";
    // Opening the sheet reads the catalog once; the same count is checked again after the pick, so
    // typing and picking must not read it anew.
    EXPECT_EQ(server.requests().count("GET", "/pos/categories/"), 1u);
    ASSERT_TRUE(waitUntil([&] { return field->lineEdit()->hasFocus(); }));

    keyClicks(field->lineEdit(), QStringLiteral("abc"));
    ASSERT_TRUE(body().searchSheet());
    ASSERT_EQ(field->currentText(), QStringLiteral("abc"));
    QStringList names;
    for (const Product &product : field->filteredSuggestions())
        names << product.name;
    // Nine products match, sorted by name, and the list ends after eight: "Zeta" (X01) would be
    // the ninth. "Omega" (X10) would stand before "Yogurt" if it matched.
    EXPECT_EQ(names, (QStringList{"Aaa", "Abcd juice", "Alpha", "Beta", "Delta", "Epsilon", "Gamma",
                                  "Yogurt"}));
    // The card with the rows is laid out after the typing. The size is tested first, so that rows
    // 0 and 2 exist when they are read.
    ASSERT_TRUE(waitUntil([&] {
        const QList<QWidget *> rows = field->suggestionRows();
        return field->card() && field->card()->isVisible() && rows.size() > 2 &&
               tappable(rows[0]) && tappable(rows[2]);
    }));
    savePurchaseShot(*frame, QStringLiteral("search_sheet"));

    // The sold-out suggestion does nothing.
    click(field->suggestionRows()[0]);
    pumpEvents(30);
    EXPECT_TRUE(body().searchSheet());
    EXPECT_TRUE(lines().isEmpty());

    // A pick adds the product and closes the sheet.
    click(field->suggestionRows()[2]);
    ASSERT_TRUE(waitUntil([&] { return lines().size() == 1; }));
    // Row 2 of the sorted list is "Alpha", after "Aaa" and "Abcd juice", and that name belongs to
    // X05.
    EXPECT_EQ(lines()[0].first, QStringLiteral("X05"));
    ASSERT_TRUE(waitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !body().searchSheet();
    }));
    EXPECT_EQ(server.requests().count("GET", "/pos/categories/"), 1u);
}

TEST_F(PurchaseFlow, TheBasketRowsDrawTheLinesAndTheirOptions)
{
    openPurchase();
    showCategory(QStringLiteral("Food"), QStringLiteral("Rice"));
    tapTile(QStringLiteral("F202"));
    chooseFirstAndConfirm(toppingPage());
    showCategory(QStringLiteral("Food"), QStringLiteral("Noodles"));
    tapTile(QStringLiteral("F101"));
    chooseFirstAndConfirm(toppingPage());
    // The rice was finished first and is row 0; the beef pho is row 1 and, as the newest line, the
    // selected one.
    ASSERT_TRUE(waitUntil([&] { return body().menuList()->rows().size() == 2; }));
    mobile::ProductMenuRow *row = body().menuList()->rows()[1];
    EXPECT_EQ(row->nameText(), QStringLiteral("Beef pho"));
    EXPECT_EQ(row->detailTexts().value(0), QStringLiteral("  >Small bowl (x1)"));
    EXPECT_TRUE(row->isSelectedLine());
    EXPECT_EQ(row->borderColor(), QColor(CommonColor::blue500));
    // With a quantity of 1 and a size that adds nothing to the difference between the two, total
    // and unit price read the same.
    EXPECT_EQ(row->totalText(), row->unitText());

    // The quantity cell keeps its taps; the row selects.
    click(body().menuList()->rows()[0]->quantityCell());
    pumpEvents(30);
    // The tap on the quantity cell of row 0 must not reach the row, so the beef pho at index 1
    // stays selected.
    EXPECT_EQ(selected(), 1);
    click(body().menuList()->rows()[0]);
    ASSERT_TRUE(waitUntil([&] { return selected() == 0; }));
    EXPECT_EQ(body().focusCode(), QStringLiteral("F202"));
    savePurchaseShot(*frame, QStringLiteral("basket_with_options"));
}

TEST_F(PurchaseFlow, AQuantityChangeRedrawsOnlyTheRowOfItsLine)
{
    openPurchase();
    showCategory(QStringLiteral("Drinks"));
    // Each coffee comes with a chosen option and so never merges, which gives three lines from
    // three taps.
    for (int i = 0; i < 3; ++i)
        add(QStringLiteral("D103"), i + 1);
    ASSERT_TRUE(waitUntil([&] { return body().menuList()->rows().size() == 3; }));
    const QList<mobile::ProductMenuRow *> before = body().menuList()->rows();
    // Guarded pointers matter here: if a row were destroyed and a new one made at the same
    // address, a plain pointer would still compare equal, while these turn null and fail the
    // check.
    const QList<QPointer<mobile::ProductMenuRow>> kept = {before[0], before[1]};
    const qint64 quantity = lines()[2].second;
    // The plus button acts on the selected line, so the last line must be selected for the change
    // to be its own.
    ASSERT_TRUE(before[2]->isSelectedLine());

    click(body().buttonActions()->plusButton());
    // Row 2 is read afresh because its widget may be replaced when the quantity changes; only the
    // first two rows must stay the same objects.
    ASSERT_TRUE(waitUntil([&] {
        return body().menuList()->rows().size() == 3 &&
               body().menuList()->rows()[2]->quantityText() == QString::number(quantity + 1);
    }));
    // The other lines look the same: their rows are the ones shown before.
    EXPECT_EQ(body().menuList()->rows()[0], kept[0].data());
    EXPECT_EQ(body().menuList()->rows()[1], kept[1].data());
    EXPECT_TRUE(body().menuList()->rows()[2]->isSelectedLine());

    // Selecting another line moves the border without making rows again.
    click(body().menuList()->rows()[0]);
    ASSERT_TRUE(waitUntil([&] {
        return body().menuList()->rows().value(0) && body().menuList()->rows()[0]->isSelectedLine();
    }));
    // The same widget as before the tap, now with the selected border, so the selection was
    // applied to the existing row.
    EXPECT_EQ(body().menuList()->rows()[0], kept[0].data());
    EXPECT_EQ(body().menuList()->rows()[0]->borderColor(), QColor(CommonColor::blue500));
    EXPECT_FALSE(body().menuList()->rows()[2]->isSelectedLine());
}

// Not a timed test: the figures of the basket redrawn after a quantity change, with 50 lines that
// each carry an option, go to the test's output for the record.
TEST_F(PurchaseFlow, BenchmarkTheBasketRedrawAfterAQuantityChange)
{
    openPurchase();
    showCategory(QStringLiteral("Drinks"));
    // Egg coffee comes with its chosen-for-you temperature, so no tap merges into a line.
    for (int i = 0; i < 50; ++i)
        add(QStringLiteral("D103"), i + 1);
    ASSERT_TRUE(waitUntil([&] { return body().menuList()->rows().size() == 50; }));
    QList<qint64> times;
    for (int round = 0; round < 20; ++round) {
        const qint64 before = lines()[49].second;
        QElapsedTimer timer;
        timer.start();
        click(body().buttonActions()->plusButton());
        ASSERT_TRUE(waitUntil([&] {
            return body().menuList()->rows().size() == 50 &&
                   body().menuList()->rows()[49]->quantityText() == QString::number(before + 1);
        }));
        // Painting happens inside the measured time: grab() renders the list at once instead of
        // leaving it to a later paint event.
        body().menuList()->grab();
        // Nanoseconds divided by 1000 give microseconds. The figure includes the tap and the
        // polling of the wait, not the drawing alone.
        times << timer.nsecsElapsed() / 1000;
    }
    std::sort(times.begin(), times.end());
    // Once sorted, the first entry is the minimum and the last the maximum. With 20 rounds the
    // index is 10, the upper of the two middle values.
    std::cout << "basket redraw, 50 lines with options: median " << times[times.size() / 2]
              << " us, max " << times.last() << " us, min " << times.first() << " us\n";
    // The line starts at 1 and each of the 20 rounds adds one, so 21 shows that no tap was lost or
    // counted twice.
    EXPECT_EQ(lines()[49].second, 21);
}

} // namespace
} // namespace brevane::test
