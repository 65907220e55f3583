/*
 * Exercises `Top`, the header used while an order is still being created. It takes its table,
 * guests, customer and time through its constructor and reports choices through callbacks, so the
 * tests place it directly and need no loaded order. With `recordingCallbacks` each choice ends up
 * in a field of the test class, where the test compares it with what was tapped. Customer and
 * recommendation screens are recorded by the fixture, and a test plays them by calling the
 * functions in the recorded request. Features are set before the sign-in, since they decide which
 * items of the row are visible.
 */
#include "tests/integration/handheld_order_elements/order_elements_fixture.h"

#include "app/view_mobile/common/customer_info.h"
#include "app/view_mobile/common/feature_wrapper.h"
#include "app/view_mobile/common/image_button.h"
#include "app/view_mobile/common/staff_info.h"
#include "app/view_mobile/dialogs/popup_update_field.h"
#include "app/view_mobile/login/user_login_screen.h"
#include "app/view_mobile/screens/order_detail/order_header_row.h"
#include "app/view_mobile/screens/order_detail/top.h"
#include "app/view_mobile/screens/outlet/table_x.h"

#include <QLabel>

namespace brevane::test {
namespace {

using mobile::Top;

class TopHeader : public HandheldOrderElements
{
protected:
    // Every callback of the order-creation screen, recording what it is given.
    mobile::TopCallbacks recordingCallbacks()
    {
        // The lambdas write to this object's fields. A table choice replaces the one before it,
        // while customers and products are appended, so the number of calls can be checked for
        // those two.
        return {.onChangeGuest = [this] { ++guestTaps; },
                .onChangeTable = [this](const QList<Table> &tables) { chosenTables = tables; },
                .onChangeCustomer =
                    [this](const std::optional<Customer> &c) { chosenCustomers.push_back(c); },
                .onAddProductRecommends =
                    [this](const QList<OrderItem> &lines) { recommended.push_back(lines); }};
    }

    int guestTaps = 0;
    // Empty until the callback has been called, which tells "not called" from "called with no
    // tables".
    std::optional<QList<Table>> chosenTables;
    // Each entry may itself be empty: the callback was called, with no customer.
    std::vector<std::optional<Customer>> chosenCustomers;
    std::vector<QList<OrderItem>> recommended;
};

TEST_F(TopHeader, ShowsTheCaptionsItIsGiven)
{
    setFeatures(headerFeatures());
    signIn();
    pushTestPage();
    struct Case
    {
        // The first three fields go into the header, the last three are the texts expected from
        // it.
        QString table;
        qint64 guest;
        QString time;
        QString tableCaption;
        QString guestCaption;
        QString timeText;
    };
    const QString noTable = brevane::tr(QStringLiteral("noData.noTableData"));
    const QString noGuest = brevane::tr(QStringLiteral("noData.noGuestData"));
    const QString noTime = brevane::tr(QStringLiteral("noData.noTimeData"));
    // The times show the conversion: "1830" is displayed as "18:30" and "0905" as "09:05", with
    // its leading zero kept. A guest count of 0 and a negative one such as -2 both give the
    // caption for no guests.
    const std::vector<Case> cases = {
        {QStringLiteral("T01"), 3, QStringLiteral("1830"), QStringLiteral("T01"),
         QStringLiteral("3"), QStringLiteral("18:30")},
        {QString(), 0, QString(), noTable, noGuest, noTime},
        {QStringLiteral("Terrace 12"), -2, QStringLiteral("0905"), QStringLiteral("Terrace 12"),
         noGuest, QStringLiteral("09:05")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.table.toStdString());
        Top &top = place(new Top(c.table, c.guest, std::nullopt, c.time));
        EXPECT_EQ(top.row()->tableButton()->text(), c.tableCaption);
        EXPECT_EQ(top.row()->guestButton()->text(), c.guestCaption);
        EXPECT_EQ(top.row()->staffInfo()->timeText(), c.timeText);
        // The name is not among the constructor's arguments, so it has to come from the signed-in
        // session.
        EXPECT_EQ(top.row()->staffInfo()->staffName(), QStringLiteral("Mai"));
    }
    // The two caption functions can be called without a header and give the same fallbacks as the
    // row.
    EXPECT_EQ(Top::tableCaption(QString()), noTable);
    EXPECT_EQ(Top::guestCaption(0), noGuest);
    saveElementShot(*frame, QStringLiteral("top_captions"));
}

TEST_F(TopHeader, EachItemStandsBehindItsFeature)
{
    struct Case
    {
        const char *name;
        std::set<std::string> features;
        bool withCustomer;
        // The visibility expected of each item. `customer` is the item that reacts to a tap,
        // `plainCustomer` the one that just shows a name; the latter is expected only when the
        // features are off and a customer was given.
        bool table, guest, recommend, customer, plainCustomer;
    };
    const std::vector<Case> cases = {
        {"every_feature_with_customer", headerFeatures(), true, true, true, true, true, false},
        {"every_feature_without_customer", headerFeatures(), false, true, true, true, true, false},
        {"no_feature_with_customer", {}, true, false, false, false, false, true},
        {"no_feature_without_customer", {}, false, false, false, false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setFeatures(c.features);
        // Every case after the first restarts, so that its own feature set is the one its session
        // begins with.
        if (frame)
            restart();
        signIn();
        pushTestPage();
        const std::optional<Customer> guest =
            c.withCustomer ? std::optional(customer(QStringLiteral("Tran Thi Lan"))) : std::nullopt;
        Top &top = place(
            new Top(QStringLiteral("T01"), 4, guest, QStringLiteral("1200"), recordingCallbacks()));
        mobile::OrderHeaderRow *row = top.row();
        EXPECT_EQ(row->tableButton()->isVisible(), c.table);
        EXPECT_EQ(row->guestButton()->isVisible(), c.guest);
        // The staff item is expected in all four cases, as it depends on neither the features nor
        // the customer.
        EXPECT_TRUE(row->staffInfo()->isVisible());
        EXPECT_EQ(row->recommendButton()->isVisible(), c.recommend);
        EXPECT_EQ(row->customerInfo()->isVisible(), c.customer);
        // The plain item may not exist at all. The null test comes first, so a missing item counts
        // as not visible.
        EXPECT_EQ(row->customerWithoutAction() && row->customerWithoutAction()->isVisible(),
                  c.plainCustomer);
        if (c.withCustomer && c.customer) {
            EXPECT_EQ(row->customerInfo()->nameText(), QStringLiteral("Tran Thi Lan"));
        }
        if (c.plainCustomer) {
            EXPECT_EQ(row->customerWithoutAction()->nameText(), QStringLiteral("Tran Thi Lan"));
            // Shown only: a tap opens no customer screen.
            click(row->customerWithoutAction()->button());
            pumpEvents(10);
            EXPECT_TRUE(customerScreens.empty());
        }
        saveElementShot(*frame, QStringLiteral("top_") + QString::fromLatin1(c.name));
    }
}

TEST_F(TopHeader, WithoutCallbacksOnlyTheStaffAndRecommendationItemsAct)
{
    setFeatures(headerFeatures());
    signIn();
    pushTestPage();
    // No callbacks are passed here, so the table, guest and customer items have nobody to report
    // to.
    Top &top = place(new Top(QStringLiteral("T02"), 2, customer(QStringLiteral("Lan")),
                             QStringLiteral("2026-01-15 19:05")));
    // Noted before the taps: an unchanged depth proves that no page was pushed, and at the end
    // that each opened page was popped.
    const int depth = navigator().depth();
    // The element type is written out so that the items are handled through one common `QWidget`
    // pointer.
    for (QWidget *item :
         std::initializer_list<QWidget *>{top.row()->tableButton(), top.row()->guestButton(),
                                          top.row()->customerInfo()->button()}) {
        click(item);
        pumpEvents(10);
        EXPECT_TRUE(openDialogs().isEmpty()) << item->objectName().toStdString();
        EXPECT_EQ(navigator().depth(), depth);
    }
    EXPECT_TRUE(customerScreens.empty());

    click(top.row()->recommendButton());
    // The recommendations open even without callbacks, and they are given the header's customer.
    ASSERT_EQ(recommendScreens.size(), 1u);
    EXPECT_EQ(recommendScreens[0].request.customer->fullName, QStringLiteral("Lan"));
    // Its confirmation adds nothing: no callback to hand the products to.
    EXPECT_FALSE(recommendScreens[0].request.onAdd);
    navigator().pop();

    click(top.row()->staffInfo()->button());
    ASSERT_TRUE(waitUntil([&] { return pageAs<UserLoginScreen>() != nullptr; }));
    navigator().pop();
    EXPECT_EQ(navigator().depth(), depth);
}

TEST_F(TopHeader, TheTableChooserHandsItsChoiceToTheScreen)
{
    setFeatures(headerFeatures());
    signIn();
    pushTestPage();
    // One header serves all the cases, so each starts from the same widget and no choice is
    // carried over in the record.
    Top &top = place(new Top(QString(), 0, std::nullopt, QString(), recordingCallbacks()));
    struct Case
    {
        const char *button;
        bool pick;
        // Unset means that the callback must not be called; an empty list means that it must be
        // called with no tables. Confirming without a pick gives the second, cancelling after a
        // pick the first.
        std::optional<QStringList> tables;
    };
    const std::vector<Case> cases = {
        {"action.ok", true, QStringList{QStringLiteral("H02")}},
        {"action.ok", false, QStringList{}},
        {"action.cancel", true, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.pick ? " after a pick" : ""));
        // Cleared for each case, otherwise the choice of the case before could satisfy this one.
        chosenTables.reset();
        click(top.row()->tableButton());
        ASSERT_TRUE(
            waitUntil([&] { return !openDialogs(QStringLiteral("selectTableDialog")).isEmpty(); }));
        QDialog *dialog = openDialogs(QStringLiteral("selectTableDialog")).first();
        auto *title = dialog->findChild<TextElement *>(QStringLiteral("selectTableTitle"));
        ASSERT_TRUE(title);
        EXPECT_EQ(title->text(), brevane::tr(QStringLiteral("title.chooseTable")));
        auto *content = dialog->findChild<mobile::ChooseTableContent *>();
        // The tiles arrive after the dialog has opened, so a pick made at once could find none.
        ASSERT_TRUE(waitUntil([&] { return !content->tiles().isEmpty(); }));
        if (c.pick) {
            for (mobile::TableX *tile : content->tiles()) {
                if (tile->objectName() == QStringLiteral("chooseTable_H02"))
                    click(tile);
            }
        }
        click(dialog->findChild<QPushButton *>(QString::fromLatin1(c.button)));
        ASSERT_TRUE(waitUntil([&] { return openDialogs().isEmpty(); }));
        // Lets a late callback come in, which matters most for the cancelled case, where none may
        // arrive.
        pumpEvents(10);
        if (!c.tables) {
            EXPECT_FALSE(chosenTables.has_value());
            continue;
        }
        ASSERT_TRUE(chosenTables.has_value());
        QStringList codes;
        for (const Table &table : *chosenTables)
            codes << table.idText();
        EXPECT_EQ(codes, *c.tables);
    }
    click(top.row()->guestButton());
    // The count of 1 shows that the table choices above did not reach the guest callback.
    EXPECT_EQ(guestTaps, 1);
}

TEST_F(TopHeader, TheCustomerScreenFollowsTheCustomersSource)
{
    setFeatures(headerFeatures());
    signIn();
    pushTestPage();
    struct Case
    {
        const char *name;
        std::optional<Customer> customer;
        mobile::CustomerScreenKind kind;
    };
    // The one CRM customer here with a unique code. The last case has the same source without a
    // code and gets the list, so the code and not the source alone decides on the detail screen.
    Customer crm = customer(QStringLiteral("Crm"), CrmSource::CRM);
    crm.uniqueCode = QStringLiteral("UC-1001");
    const std::vector<Case> cases = {
        {"none", std::nullopt, mobile::CustomerScreenKind::CustomerList},
        {"larkwood", customer(QStringLiteral("Lark"), CrmSource::LARKWOOD),
         mobile::CustomerScreenKind::CustomerProfile},
        {"crm", crm, mobile::CustomerScreenKind::CrmCustomerDetail},
        // A reservation's guest is a CRM customer without a unique code: nothing to read.
        {"crm without a code", customer(QStringLiteral("Guest"), CrmSource::CRM),
         mobile::CustomerScreenKind::CustomerList},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The records are emptied so that index 0 below belongs to this case.
        customerScreens.clear();
        chosenCustomers.clear();
        recommended.clear();
        Top &top =
            place(new Top(QStringLiteral("T01"), 1, c.customer, QString(), recordingCallbacks()));
        click(top.row()->customerInfo()->button());
        ASSERT_EQ(customerScreens.size(), 1u);
        const mobile::CustomerScreenRequest &request = customerScreens[0].request;
        EXPECT_EQ(request.kind, c.kind);
        // The customer is handed over whichever screen is chosen: the CRM guest without a code
        // opens the list, but is still in the request.
        EXPECT_EQ(request.customer.has_value(), c.customer.has_value());
        // The screen's choice and its recommended products go to the order-creation screen.
        request.onSelect(customer(QStringLiteral("Chosen")));
        ASSERT_EQ(chosenCustomers.size(), 1u);
        EXPECT_EQ(chosenCustomers[0]->fullName, QStringLiteral("Chosen"));
        // Not every kind of request needs to carry this function, so it is tested before it is
        // called.
        if (request.onRecommend) {
            request.onRecommend({OrderItem{}});
            EXPECT_EQ(recommended.size(), 1u);
        }
        navigator().pop();
        // The header was made with `new` and is removed before the next case places its own.
        // Deleting a child widget is allowed in Qt, since it takes itself off its parent.
        delete &top;
    }
    // A customer of a source the list knows nothing more of opens the list with that customer.
    EXPECT_EQ(mobile::customerScreenFor(std::nullopt), mobile::CustomerScreenKind::CustomerList);
}

} // namespace
} // namespace brevane::test
