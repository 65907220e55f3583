/*
 * Exercises four handheld widgets against a simulated store server: the bill-check view, the order
 * check screen, the promotion grid and the list of applied promotions. The first fixture opens an
 * order through its base class and reads the resulting page; the second builds the order and
 * promotion holders itself and places a widget on a bare test page. Taps and events are handled
 * asynchronously, so a test waits for a state or a widget to appear before it reads it. Requests
 * recorded by the server, and callbacks collected in local lists, show what a tap caused.
 */
#include "tests/integration/handheld_order_detail/order_detail_fixture.h"

#include "app/application/promotion_mb/promotion_mb_bloc.h"
#include "app/core/app_data.h"
#include "app/ui_kit/text_element.h"
#include "app/view_mobile/common/app_bar.h"
#include "app/view_mobile/common/feature_wrapper.h"
#include "app/view_mobile/screens/order_detail/amount_row.h"
#include "app/view_mobile/screens/order_detail/amount_row_bill_check.h"
#include "app/view_mobile/screens/order_detail/body_bill_check.h"
#include "app/view_mobile/screens/order_detail/menu_row.h"
#include "app/view_mobile/screens/order_detail/order_check_screen.h"
#include "app/view_mobile/screens/order_detail/top_detail.h"
#include "app/view_mobile/screens/promotion/promotion_list.h"
#include "tests/support/printer_simulator.h"
#include "tests/support/store_server/handheld_order_demo.h"

#include <QMenu>

#include <QTabBar>
#include <QToolButton>
#include <set>

namespace brevane::test {
namespace {

using mobile::BodyBillCheck;
using mobile::MenuRow;
using mobile::OrderCheckScreen;
using mobile::PromotionButton;
using mobile::PromotionList;

class BillCheckView : public HandheldOrderDetail
{
protected:
    void SetUp() override
    {
        // The features go in before sign-in. A test that changes them later has to fetch them
        // again, as the one without the payment feature does.
        setFeatures(headerFeatures());
        signIn();
    }

    BodyBillCheck &openCheckBill()
    {
        // Two waits are needed: the view has to exist before its amount rows can be watched, and
        // the rows may be filled later than the view is built.
        open(addHandheldCheckBillOrder(server), true);
        EXPECT_TRUE(waitUntil([&] { return body().billCheck() != nullptr; }));
        BodyBillCheck *view = body().billCheck();
        // A function that returns a reference cannot use the ASSERT macros, which return void, so
        // a missing view ends the test with an exception instead of a null dereference.
        if (!view)
            throw std::runtime_error("no bill-check view");
        EXPECT_TRUE(waitUntil([&] { return !view->amountRows().isEmpty(); }));
        pumpEvents(10);
        return *view;
    }

    static QStringList labels(const BodyBillCheck &view)
    {
        QStringList texts;
        for (mobile::AmountRowBillCheck *row : view.amountRows())
            texts << row->labelText()->text();
        return texts;
    }
};

TEST_F(BillCheckView, ACheckedBillShowsItsAmountsInOrderAndNoRemoval)
{
    BodyBillCheck &view = openCheckBill();
    // The bill-check view takes the place of the editing part, which still exists but is hidden.
    EXPECT_FALSE(body().findChild<QWidget *>(QStringLiteral("orderDetailEditing"))->isVisible());
    EXPECT_TRUE(view.isVisible());
    // The lines, read only and summarised: the reduction nets against its pho.
    EXPECT_EQ(view.menuList()->rows().size(), 3);
    EXPECT_TRUE(view.topDetail()->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(labels(view), (QStringList{"Subtotal", "Service charge", "Discount", "VAT 10%",
                                         "VAT 8%", "Total", "Other", "Tip", "Due", "Change"}));
    const Order &order = bloc().order();
    // Pairs of label and amount. The indexes used below follow the label list checked above: 1 is
    // the service charge, 3 is VAT 10%, 4 is VAT 8% and 7 is the tip. A row added or moved there
    // shifts them.
    const auto amounts = BodyBillCheck::amountsOf(order);
    EXPECT_EQ(amounts[1].second, order.totalServiceCharge);
    EXPECT_GT(order.billDiscount, 0);
    EXPECT_EQ(amounts[7].second, 15000) << "cash and card tips";
    // The tax by rate, worked out from the demo prices less the 10% happy-hour discount: the
    // phos and their toppings hold 10% in their prices, each line's rounded (58,500, 54,000,
    // 13,500 and 9,000 give 5,318 + 4,909 + 1,227 + 818), the iced coffee has 8% added on top
    // of its 31,500.
    EXPECT_EQ(amounts[3].second, 12272);
    // 31,500 x 0.08 = 2,520. For the 10% figure above, rounding by line matters: the four lines
    // add up to 135,000, and 135,000 / 11 = 12,272.7 would round to 12,273 rather than 12,272.
    EXPECT_EQ(amounts[4].second, 2520);
    // The applied promotions show their amounts; nothing offers their removal.
    mobile::PromotionApply *applied = view.promotionApply();
    ASSERT_EQ(applied->rows().size(), 2);
    for (const auto &row : applied->rows()) {
        // A null pointer means that no button was built for the row, not that one is hidden.
        EXPECT_EQ(row.remove, nullptr);
        EXPECT_FALSE(row.amount.isEmpty());
    }
    // Searches the whole view, so a removal button outside the rows checked above would be found
    // too.
    EXPECT_TRUE(view.findChildren<QToolButton *>(QStringLiteral("promotionRemove")).isEmpty());
    EXPECT_EQ(view.printCheckWrapper()->shown(), view.printCheckButton());
    EXPECT_TRUE(view.paymentButton()->isEnabled());
    saveDetailShot(*frame, QStringLiteral("check_bill_order"));

    // An order without taxes has no VAT row.
    Order untaxed = order.clone();
    // Both the tax list and the lines are emptied, so neither can supply a rate. The change is
    // made on a clone because the order belongs to the holder.
    untaxed.taxList.clear();
    untaxed.items.clear();
    QStringList names;
    for (const auto &row : BodyBillCheck::amountsOf(untaxed))
        names << row.first;
    EXPECT_FALSE(names.join(',').contains(QStringLiteral("VAT")));
}

TEST_F(BillCheckView, PrintCheckPrintsOrSaysWhyOnceAndTheLinesShowAgain)
{
    struct Case
    {
        const char *name;
        bool configured;
        bool refuse;
        bool prints;
    };
    // One simulator serves all three cases; what differs is whether it is configured and whether
    // it accepts connections.
    PrinterSimulator printer;
    printer.start();
    BodyBillCheck &view = openCheckBill();
    for (const Case &c : {Case{"a reachable printer", true, false, true},
                          Case{"no printer set up", false, false, false},
                          Case{"a printer that does not answer", true, true, false}}) {
        SCOPED_TRACE(c.name);
        // Drops the job of an earlier case. Otherwise the print from the first case would still be
        // counted in the two that must print nothing.
        printer.clear();
        printer.setRefuseConnections(c.refuse);
        // An empty optional stands for a printer that was not set up. The type and the address are
        // set or emptied together.
        AppData::instance().printerType =
            c.configured ? std::optional<QString>(QStringLiteral("0")) : std::nullopt;
        AppData::instance().printerInformation =
            c.configured ? std::optional<QString>(printer.address()) : std::nullopt;
        click(view.printCheckButton());
        if (c.prints) {
            ASSERT_TRUE(waitUntil([&] { return !printer.jobs().isEmpty(); }, 15000));
            // A job can be listed while its data is still arriving, so its rasters are read once
            // the printer is idle.
            ASSERT_TRUE(printer.waitForIdle(10000));
            EXPECT_FALSE(printer.jobs().back().rasters.isEmpty());
        }
        // The alert of a printer problem is closed; then the lines show again.
        std::set<QDialog *> alerts;
        QStringList alertNames;
        ASSERT_TRUE(waitUntil(
            [&] {
                for (QDialog *dialog : openDialogs(QStringLiteral("mobileAlertDialog"))) {
                    // The condition runs again on every poll and may meet the same dialog twice.
                    // The set of pointers counts it once, and the names are kept to explain a
                    // failure.
                    if (alerts.insert(dialog).second)
                        alertNames << dialog->objectName() + QStringLiteral(":") +
                                          QString::fromLatin1(dialog->metaObject()->className());
                    dialog->accept();
                }
                // The wait ends when the order is loaded, no handler is running and the three
                // summarised lines are back, all in the same poll.
                return loaded() && bloc().runningHandlers() == 0 &&
                       view.menuList()->rows().size() == 3;
            },
            15000));
        EXPECT_EQ(alerts.size(), c.prints ? 0u : 1u)
            << alertNames.join(QLatin1Char(',')).toStdString();
        // True when exactly one side holds: with prints true the job list must not be empty (false
        // != true), with prints false it must be empty (true != false).
        EXPECT_TRUE(printer.jobs().isEmpty() != c.prints);
        EXPECT_FALSE(view.menuList()->isBusy());
        EXPECT_FALSE(view.amountRows().isEmpty());
    }
    // AppData is shared by the whole process, so the printer settings are taken out again before
    // other tests run.
    AppData::instance().printerType.reset();
    AppData::instance().printerInformation.reset();
}

TEST_F(BillCheckView, PaymentOpensThePaymentScreenOnTheSameHolderAndReloadsAfter)
{
    OrderDetailBloc *handed = nullptr;
    // Replaces the opener of the real payment screen with one that pushes an empty page. It must
    // pass onClosed on to the navigator, since closing the page is what has to trigger the reload.
    mobile::setPaymentScreenOpener([&](Navigator &navigator, const OrderKey &, OrderDetailBloc *b,
                                       Navigator::ResultCallback onClosed) {
        handed = b;
        auto *page = new QWidget;
        page->setObjectName(QStringLiteral("PaymentScreenDouble"));
        return navigator.push(page, {}, std::move(onClosed));
    });
    BodyBillCheck &view = openCheckBill();
    click(view.paymentButton());
    ASSERT_TRUE(waitUntil([&] { return page()->objectName() == "PaymentScreenDouble"; }));
    // Compares addresses: the payment screen has to work on this very holder, not on a second one
    // loaded from the same key.
    EXPECT_EQ(handed, &bloc());
    // Cleared just before the page closes, so a GET counted below comes from the reload and not
    // from opening the order.
    server.requests().clear();
    navigator().pop();
    ASSERT_TRUE(waitUntil([&] { return server.requests().count("GET", "/api/pos/order/") >= 1; }));
    // The opener captured a local variable by reference, so it must not stay installed after this
    // test returns.
    mobile::setPaymentScreenOpener({});
}

// --- the order check -------------------------------------------------------------------------

TEST_F(BillCheckView, TheOrderCheckSummarisesItsOwnCopyAndSendsNothing)
{
    open(addHandheldDetailOrder(server));
    // Another terminal raised the coffee to 3 meanwhile: the check is of the order the server
    // holds, not of the copy this screen read earlier.
    server.data().updateAll([&](Json &documents) {
        for (Json &order : documents["orders"]) {
            // A missing field reads as null, which equals neither value, so such an order is
            // passed over.
            if (order.value("order_sequence", Json()) == Json(key.orderCode) &&
                order.value("table_code", Json()) == Json("H01"))
                order["items"][1]["quantity"] = 3;
        }
        return 0;
    });
    server.requests().clear();
    click(body().orderCheckButton());
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<OrderCheckScreen *>(page()); }));
    auto *check = qobject_cast<OrderCheckScreen *>(page());
    // The order has four lines but gives three rows, because the two pho lines net into one.
    ASSERT_TRUE(waitUntil([&] {
        return holds_alternative<order_detail::Loaded>(check->orderDetailBloc().state()) &&
               check->menuList()->rows().size() == 3;
    })) << orderDetailStateName(check->orderDetailBloc().state()).toStdString()
        << " " << check->menuList()->rows().size() << " "
        << check->orderDetailBloc().order().items.size();
    EXPECT_EQ(check->appBar()->title(),
              QStringLiteral("Order check - ") + QString::number(key.orderCode));
    EXPECT_EQ(check->menuList()->rows().at(1)->quantityText(), QStringLiteral("3"))
        << "the coffee as the server holds it";
    EXPECT_NE(&check->orderDetailBloc(), &bloc());
    // Two pho lines (2 and -1) are one line of 1.
    MenuRow *pho = check->menuList()->rows().at(0);
    EXPECT_EQ(pho->quantityText(), QStringLiteral("1"));
    EXPECT_EQ(pho->amountText(), QString()) << "no prices";
    EXPECT_EQ(check->printCheckWrapper()->shown(), check->printCheckButton());
    pumpEvents(20);
    saveDetailShot(*frame, QStringLiteral("order_check"));

    // An increase changes this copy only and brings the end of the list into view once.
    server.requests().clear();
    MenuRow *coffee = check->menuList()->rows().at(1);
    click(coffee, QPoint(coffee->width() / 2, 8));
    // The menu may not exist until the row is tapped, hence the null check before asking whether
    // it is visible.
    ASSERT_TRUE(waitUntil([&] { return coffee->menu() && coffee->menu()->isVisible(); }));
    for (QAction *action : coffee->menu()->actions()) {
        // The entry is found by the id in its data, not by its text. An action is not a widget, so
        // the tap goes to its rectangle within the menu.
        if (action->data().toInt() == MenuRow::Increase)
            click(coffee->menu(), coffee->menu()->actionGeometry(action).center());
    }
    ASSERT_TRUE(waitUntil([&] { return check->scrollsToEnd() == 1; }));
    // Leaves time for an unwanted second scroll; the count is then checked again.
    pumpEvents(50);
    EXPECT_EQ(check->scrollsToEnd(), 1);
    // Reading from the server is allowed here; a request with any other method fails the test.
    for (const RecordedRequest &request : server.requests().all())
        EXPECT_EQ(request.method, "GET") << request.path;
    EXPECT_EQ(bloc().order().items.size(), 4) << "the order detail's copy is untouched";
    navigator().pop();
}

TEST_F(BillCheckView, WithoutThePaymentFeatureTheOrderCheckHasNoPrintButton)
{
    setFeatures({"TABLE_NUMBER_BUTTON"});
    // Sign-in already took place with the full header features, so the reduced set has to be
    // fetched explicitly.
    mobile::App::instance().appFeatureBloc().add(FetchAppFeature{});
    const Json order = addHandheldCheckBillOrder(server);
    key = OrderKey::fromOrder(Order::fromJson(order));
    auto *check = new OrderCheckScreen(key);
    navigator().push(check);
    ASSERT_TRUE(waitUntil([&] {
        return holds_alternative<order_detail::Loaded>(check->orderDetailBloc().state()) &&
               !check->menuList()->rows().isEmpty();
    }));
    // The fetch finishes in its own time, so its success and the emptied wrapper are awaited
    // together.
    EXPECT_TRUE(waitUntil([&] {
        return holds_alternative<AppFeatureFetchSuccess>(
                   mobile::App::instance().appFeatureBloc().state()) &&
               check->printCheckWrapper()->shown() == nullptr;
    }));
    // An order in "CheckBill": its rows offer no menu.
    MenuRow *row = check->menuList()->rows().at(0);
    click(row, QPoint(row->width() / 2, 8));
    pumpEvents(20);
    // Either outcome is accepted: no menu was created, or one exists but stays hidden.
    EXPECT_TRUE(row->menu() == nullptr || !row->menu()->isVisible());
    navigator().pop();
}

// --- the promotion grid ----------------------------------------------------------------------

class PromotionGrid : public HandheldOrderElements
{
protected:
    void SetUp() override
    {
        setFeatures(headerFeatures());
        // The member promotion must be in the master data before the promotions are requested
        // below. It applies to item F102 alone, which the test of the enabled buttons relies on.
        server.data().updateAll([](Json &documents) {
            Json crm = {{"payment_type", "ItemDiscount"},
                        {"payment_code", "CRMPHO"},
                        {"promotion_id", 901},
                        {"payment_name", "Member chicken pho 30% off for loyal guests"},
                        {"payment_value", 30},
                        {"value_type", "percent"},
                        {"apply_type", "item"},
                        {"promotion_sub_type", "Members"},
                        {"crm_source", "CRM"},
                        {"quantity", 3},
                        {"btnbcolor", "FF9800"},
                        {"btnfcolor", "FFFFFF"},
                        {"apply_for_items", Json::array({"F102"})}};
            documents["master_data"]["promotions"].push_back(crm);
        });
        signIn();
        pushTestPage();
        makeHolders(addHandheldDetailOrder(server));
        loadLines();
        promotions = makeBloc<PromotionMbBloc>();
        promotions->add(
            GetPromotionByNameMbEvent{QStringLiteral("ItemDiscount"), std::nullopt, false});
        ASSERT_TRUE(
            waitUntil([&] { return holds_alternative<GetPromotionMbState>(promotions->state()); }));
        // The grid gets plain pointers to both holders, so they have to outlive it; TearDown keeps
        // to that order.
        grid = &place(new PromotionList(promotions.get(), orderDetail.get(), 220,
                                        [this](const Promotion &p) { chosen.push_back(p); }));
        pumpEvents(10);
    }
    void TearDown() override
    {
        // The grid goes before the holders it points to. The QPointer turns null if the page has
        // already deleted the grid, which prevents a second delete.
        if (grid)
            delete grid;
        promotions.reset();
        HandheldOrderElements::TearDown();
    }

    // Finds a promotion's button by going through the tabs in order, and returns the first match
    // or null. It also brings that tab to the front so that the button can be tapped, which means
    // that even a call inside a check changes the current tab.
    PromotionButton *button(const QString &code)
    {
        for (int tab = 0; tab < grid->tabBar()->count(); ++tab) {
            for (PromotionButton *b : grid->buttonsOf(tab)) {
                if (b->promotion().code == code) {
                    grid->tabBar()->setCurrentIndex(tab);
                    pumpEvents(5);
                    return b;
                }
            }
        }
        return nullptr;
    }

    BlocPtr<PromotionMbBloc> promotions;
    QPointer<PromotionList> grid;
    // Promotions reported by the grid's callback, in the order of the taps.
    std::vector<Promotion> chosen;
};

TEST_F(PromotionGrid, TabsColoursAndWhichItemPromotionsMayBeChosen)
{
    QStringList tabs;
    for (int i = 0; i < grid->tabBar()->count(); ++i)
        tabs << grid->tabBar()->tabText(i);
    // The last tab carries the sub type of the promotion added in SetUp.
    EXPECT_EQ(tabs, (QStringList{"ItemDiscount", "Drinks", "Kids", "Lunch", "Members"}));
    PromotionButton *crm = button(QStringLiteral("CRMPHO"));
    ASSERT_NE(crm, nullptr);
    EXPECT_EQ(crm->quantityText(), QStringLiteral("x3"));
    // The colours come from the hex texts of the added promotion: FF9800 for the background and
    // FFFFFF for the text.
    EXPECT_EQ(crm->background(), QColor(0xFF, 0x98, 0x00));
    EXPECT_EQ(crm->foreground(), QColor(Qt::white));
    struct Case
    {
        const char *name;
        // The index of the line to select; -1 sends no selection at all.
        qsizetype selectedLine;
        bool crmEnabled;
    };
    // Lines: 0 beef pho (F101), 2 chicken pho (F102).
    for (const Case &c :
         {Case{"no line", -1, false}, Case{"beef pho", 0, false}, Case{"chicken pho", 2, true}}) {
        SCOPED_TRACE(c.name);
        // A selection carries over to the next case, so the case without a line has to come first.
        if (c.selectedLine >= 0) {
            orderDetail->add(SelectOrderItemEvent{c.selectedLine});
            ASSERT_TRUE(waitUntil([&] { return orderDetail->selectedIndex() == c.selectedLine; }));
            pumpEvents(5);
        }
        EXPECT_EQ(button(QStringLiteral("CRMPHO"))->isEnabled(), c.crmEnabled);
        EXPECT_TRUE(button(QStringLiteral("STAFF50"))->isEnabled()) << "no CRM source";
        EXPECT_EQ(button(QStringLiteral("STAFF50"))->quantityText(), QString());
    }
    // A tap selects it in the holder, frames it, and calls back once.
    click(button(QStringLiteral("CRMPHO")));
    // The tap relies on the last case having left the chicken pho selected, which keeps the button
    // enabled. The button is looked up anew on each poll rather than held across the update.
    ASSERT_TRUE(waitUntil([&] {
        PromotionButton *b = button(QStringLiteral("CRMPHO"));
        return b && b->isSelectedPromotion();
    }));
    EXPECT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0].code, QStringLiteral("CRMPHO"));
    EXPECT_FALSE(button(QStringLiteral("STAFF50"))->isSelectedPromotion());
    saveElementShot(*testPage, QStringLiteral("../handheld_order_detail/promotion_grid"));
}

TEST_F(PromotionGrid, TheAppliedListOffersRemovalOutsideACheckedBill)
{
    std::vector<Promotion> removed;
    // The same list as in the bill-check view, but given a callback and an order that is still
    // open, so its rows have a removal button and no amount.
    auto &applied = place(new mobile::PromotionApply(
        orderDetail.get(), [&](const Promotion &p) { removed.push_back(p); }, 100));
    EXPECT_EQ(applied.emptyText(), QStringLiteral("No discount or voucher applied"));
    Promotion happy;
    // The copy of the document outlives the loop over one of its members.
    const Json masterData = server.data().get("master_data");
    for (const Json &p : masterData["promotions"]) {
        // A promotion without a code reads as an empty text and is skipped.
        if (p.value("payment_code", "") == "HAPPY10")
            happy = Promotion::fromJson(p);
    }
    orderDetail->add(AddPromotionOrderEvent{happy});
    ASSERT_TRUE(waitUntil([&] { return applied.rows().size() == 1; }));
    ASSERT_NE(applied.rows()[0].remove, nullptr);
    EXPECT_TRUE(applied.rows()[0].amount.isEmpty());
    EXPECT_TRUE(applied.rows()[0].title.startsWith(QStringLiteral("x1 ")));
    click(applied.rows()[0].remove);
    // Checks that one tap reports one promotion; the order itself is not examined afterwards.
    EXPECT_EQ(removed.size(), 1u);
    // Deleted here because its callback refers to the local list, which ends with this test, while
    // the page lives on until TearDown.
    delete &applied;
}

} // namespace
} // namespace brevane::test
