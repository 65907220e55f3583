/*
 * Tests two dialogs that ask for the number of guests, their region and a customer: the one that
 * opens a table for a new order and the one that changes the guests of an open order. For a new
 * order, the fixture opens the dialog on a table-order holder, presses keys and buttons, and
 * compares the result handed back with the request sent to the server. A listener in the fixture
 * loads the order once the table is open, so tests wait for the order to appear in the holder. The
 * second dialog is run as a task, and its callback sends the changed guest information.
 */
#include "app/application/keyboard/keyboard_bloc.h"
#include "app/application/table_order/table_order_bloc.h"
#include "app/view_desktop/screens/customer/crm_customer_card.h"
#include "app/view_desktop/screens/customer/customer_detail.h"
#include "app/view_desktop/screens/customer/customer_history.h"
#include "app/view_desktop/screens/customer/customer_panel_area.h"
#include "app/view_desktop/screens/customer/point_history_item.h"
#include "app/view_desktop/screens/customer/search_customer_group.h"
#include "app/view_desktop/screens/order/guest/open_table_guest_dialog.h"
#include "app/widgets/buttons/select_one_toggle_button.h"
#include "app/widgets/keypad/custom_calculator_size_of_guest.h"
#include "app/widgets/order/table_guest_dialog.h"
#include "tests/integration/customer_screens/customer_screens_support.h"
#include "tests/support/store_server/order_state.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

using namespace brevane;
using namespace brevane::test;

namespace {

// What the order screen gives the guest dialog of a new order: its table-order holder (with the
// screen's customer holder), its guest keypad, and the loading of the order once the table is
// open.
class NewOrderGuestDialog : public CustomerScreensTest
{
protected:
    NewOrderGuestDialog()
    {
        // Opening the table does not load its order by itself, so this listener asks for it as
        // soon as the opening succeeds. The tests that wait for tableOrder->order() depend on it.
        // The holder is also the connection's context, so the connection ends with it.
        QObject::connect(tableOrder.get(), &BlocBase::stateChanged, tableOrder.get(), [this] {
            if (holds_alternative<OpenTableRequestSuccess>(tableOrder->state()))
                tableOrder->add(InitialOrderItemsRequested{
                    tableOrder->currentTable(), false, std::nullopt, {}});
        });
    }

    // Opens the dialog for table H01 and waits for the region buttons, which may not be there at
    // once. Each answer of the dialog is added to results.
    OpenTableGuestDialog *open(bool showSearch)
    {
        Table table;
        table.id = Json("H01");
        table.name = QStringLiteral("H01");
        dialog = initOpenTableGuestDialog(
            page, [this](std::optional<OpenTableGuestResult> r) { results.push_back(r); },
            tableOrder.get(), {table}, &guests, pos(), showSearch);
        EXPECT_TRUE(waitUntil([&] { return dialog && dialog->regionButtons(); }));
        pumpEvents(10);
        return dialog;
    }
    // The object name has to match the keypad's spelling exactly, since findChild compares whole
    // names. The dialog must be open.
    void press(const QString &key)
    {
        auto *button = dialog->findChild<QAbstractButton *>("caculatorButtonGuess_" + key);
        ASSERT_NE(button, nullptr);
        click(button);
    }
    // The buttons are at the end of the scrolling content: scrolled to first, as staff do.
    void pressOk()
    {
        auto *ok = dialog->findChild<QPushButton *>("guestDialogOkButton");
        auto *scroll = dialog->findChild<QScrollArea *>();
        // Settled first: a panel that just appeared may still change the scroll range.
        ASSERT_TRUE(waitUntil([&] {
            // Scrolls again on every try, because a scroll made before the content settled may end
            // in the wrong place.
            pumpEvents(20);
            scroll->ensureWidgetVisible(ok);
            pumpEvents(20);
            // The button's centre has to be in view; an edge showing at the bottom of the scroll
            // area is not enough.
            const QRect shown = ok->visibleRegion().boundingRect();
            return shown.contains(ok->rect().center());
        }));
        click(ok);
    }
    // Needs a dialog opened with the search, as searchGroup() is null without it.
    void selectMai()
    {
        SearchCustomerGroup *search = dialog->searchGroup();
        type(search->field(), QStringLiteral("Mai"));
        tick(SearchCustomerGroup::kDebounceMs);
        ASSERT_TRUE(waitUntil([&] { return search->suggestions()->count() == 1; }));
        search->chooseSuggestion(0);
        // A customer in the holder is not yet the end of the selection: the searching dialog must
        // also be gone and the holder idle, or a later click could meet the dialog or half-read
        // histories.
        ASSERT_TRUE(waitUntil([&] {
            return dialog->customerBloc()->customer().has_value() && !search->searchingDialog() &&
                   dialog->customerBloc()->runningHandlers() == 0;
        }));
        pumpEvents(20);
    }
    // The body of the last request that opened a table, or a null value when none was sent.
    Json openedBody()
    {
        const auto sent = terminal.server.requests().last("POST", "/api/pos/tables/");
        return sent ? sent->json() : Json();
    }

    // Declared before the table-order holder, which is built with a pointer to it. Members are
    // destroyed in reverse order, so this one also outlives that holder.
    BlocPtr<CustomerBloc> screenCustomers = makeBloc<CustomerBloc>();
    BlocPtr<TableOrderBloc> tableOrder = makeBloc<TableOrderBloc>(screenCustomers.get(), pos());
    // Starts at 0, which stands for a count nobody has typed, and takes at most three digits.
    KeyboardBloc guests{KeyboardValue(qint64(0)), 3};
    // Becomes null when the dialog is deleted, which is how a test sees that it has gone.
    QPointer<OpenTableGuestDialog> dialog;
    // One entry for each call of the result callback, with an empty entry for Cancel. Keeping them
    // all lets a test see that the dialog answered exactly once.
    std::vector<std::optional<OpenTableGuestResult>> results;
};

TEST_F(NewOrderGuestDialog, OkUntouchedOpensTheTableForOneGuestOfTheFirstRegionThenLoadsIt)
{
    open(true);
    EXPECT_TRUE(tableOrder->isScanPaused());
    // The first region is chosen in the screen's holder before anybody taps.
    EXPECT_EQ(tableOrder->pendingRegionCode(), "VN");
    // The dialog covers the width of the window, and the card inside it has the fixed width.
    EXPECT_EQ(dialog->width(), window.width());
    EXPECT_EQ(dialog->card()->width(), OpenTableGuestDialog::kWidth);
    // Without a customer panel open, everything shows at 720 high without scrolling, and the
    // card is no taller than the keypad beside it.
    EXPECT_EQ(dialog->findChild<QScrollArea *>()->verticalScrollBar()->maximum(), 0);
    const QWidget *card = dialog->findChild<CRMCustomerCard *>();
    const QWidget *keypad = dialog->findChild<CustomCalculatorSizeOfGuest *>();
    ASSERT_TRUE(card && keypad);
    EXPECT_LE(card->height(), keypad->height());
    EXPECT_EQ(card->geometry().bottom(), keypad->geometry().bottom());
    shot("customer", "new_order_guest_dialog");
    pressOk();
    ASSERT_EQ(results.size(), 1u);
    ASSERT_TRUE(results[0].has_value());
    // The result reports what was entered, which is nothing: count 0 and no region. The request
    // below still says one guest and "VN", so the count is raised to 1 and the region comes from
    // the holder, where it was already pending.
    EXPECT_EQ(results[0]->guestCount, 0);
    EXPECT_EQ(results[0]->regionCode, "");
    EXPECT_FALSE(tableOrder->isScanPaused());
    ASSERT_TRUE(waitUntil([&] { return tableOrder->order().has_value(); }));
    const Json body = openedBody();
    EXPECT_EQ(body["guest"], 1);
    EXPECT_EQ(body["race"], "VN");
    EXPECT_TRUE(body["customer"].is_null());
    const auto load = terminal.server.requests().last("GET", "/api/pos/order/");
    ASSERT_TRUE(load.has_value());
    // A missing sequence would be compared as "-1" and fail the check, where reading an empty
    // optional could not be compared at all.
    EXPECT_EQ(load->queryItem("order_sequence"),
              std::to_string(tableOrder->orderSequence().value_or(-1)));
    EXPECT_TRUE(waitUntil([&] { return dialog.isNull(); }));
}

TEST_F(NewOrderGuestDialog, CancelHandsBackNothingOpensNothingAndResumesScanning)
{
    open(true);
    // Taken before the click, while the dialog can still be asked for its holders.
    QPointer<CustomerBloc> own = dialog->customerBloc();
    QPointer<TableOrderBloc> remembering = dialog->rememberingBloc();
    click(dialog->findChild<QPushButton *>("guestDialogCancelButton"));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].has_value());
    EXPECT_FALSE(tableOrder->isScanPaused());
    // Leaves time for a request that should not come, so that the count of zero means something.
    pumpEvents(50);
    EXPECT_EQ(count("POST", "/api/pos/tables/"), 0u);
    // The dialog's own holders go with it.
    EXPECT_TRUE(waitUntil([&] { return own.isNull() && remembering.isNull(); }));
}

TEST_F(NewOrderGuestDialog, TheKeypadTakesThreeDigitsAndAChosenRegionAndCustomerAreSent)
{
    open(true);
    // The fourth digit is dropped: 9, 9, 9 gives 999, and the 4 neither extends the number nor
    // pushes a digit out.
    for (const char *digit : {"9", "9", "9", "4"})
        press(QString::fromLatin1(digit));
    EXPECT_EQ(keyboardWholeNumber(guests.value()), 999);
    // Button 1 is the second region, sent as "JP" below.
    click(dialog->regionButtons()->button(1));
    selectMai();
    EXPECT_EQ(dialog->customerCard()->nameText(), "Mai Tanaka");
    shot("customer", "new_order_guest_dialog_customer");
    click(dialog->customerCard()->detailButton());
    ASSERT_TRUE(waitUntil([&] { return dialog->panels()->detail() != nullptr; }));
    EXPECT_EQ(dialog->panels()->detail()->levelText(), "Gold");
    // The panel comes into view by itself.
    EXPECT_TRUE(waitUntil([&] { return !dialog->panels()->visibleRegion().isEmpty(); }));
    shot("customer", "new_order_guest_dialog_points");
    click(dialog->customerCard()->historyButton());
    ASSERT_TRUE(waitUntil(
        [&] { return dialog->panels()->history() && !dialog->panels()->history()->isLoading(); }));
    // The panels share one place: opening the history has removed the points panel.
    EXPECT_EQ(dialog->panels()->detail(), nullptr);
    pumpEvents(50);
    CustomerHistory *history = dialog->panels()->history();
    EXPECT_EQ(history->page(0)->findChildren<PointHistoryItem *>().size(), 2);
    // The page shown is as high as its two rows.
    EXPECT_GE(history->page(0)->height(),
              history->page(0)->findChildren<PointHistoryItem *>().at(1)->geometry().bottom());
    EXPECT_GT(history->page(0)->height(), 0);
    shot("customer", "new_order_guest_dialog_history");
    pressOk();
    ASSERT_TRUE(waitUntil([&] { return tableOrder->order().has_value(); }));
    const Json body = openedBody();
    // The typed count goes out unchanged, since only an untouched count is replaced.
    EXPECT_EQ(body["guest"], 999);
    EXPECT_EQ(body["race"], "JP");
    EXPECT_EQ(body["customer"]["id"], "C1001");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]->guestCount, 999);
}

// At the till the count is typed: the pad has the keyboard when the dialog opens, and Enter
// opens the table with it.
TEST_F(NewOrderGuestDialog, TypedDigitsGoToTheCountAndEnterOpensTheTable)
{
    open(true);
    // Asks the window which of its widgets holds the focus. This works even when the window is not
    // the active one on the desktop, as can happen in a test run.
    QWidget *focused = window.focusWidget();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->objectName(), "guest_keyboard");
    keyClicks(focused, QStringLiteral("12"));
    EXPECT_EQ(keyboardWholeNumber(guests.value()), 12);
    // The digits went to the pad and not to the search field beside it.
    EXPECT_TRUE(dialog->searchGroup()->field()->text().isEmpty());
    // Enter on the pad does what OK does. The result is checked right after the key, because the
    // callback runs before the key press returns.
    keyClick(focused, Qt::Key_Return);
    ASSERT_EQ(results.size(), 1u);
    ASSERT_TRUE(results[0].has_value());
    EXPECT_EQ(results[0]->guestCount, 12);
    ASSERT_TRUE(waitUntil([&] { return tableOrder->order().has_value(); }));
    EXPECT_EQ(openedBody()["guest"], 12);
}

TEST_F(NewOrderGuestDialog, WithoutTheCustomerFeatureThereIsNoSearchAndNoEmptyCard)
{
    open(false);
    // The search group is not created at all, whereas the card exists but stays hidden while there
    // is no customer.
    EXPECT_EQ(dialog->searchGroup(), nullptr);
    EXPECT_EQ(dialog->findChild<SearchCustomerGroup *>(), nullptr);
    ASSERT_NE(dialog->customerCard(), nullptr);
    EXPECT_FALSE(dialog->customerCard()->isVisible()) << "no customer, no card";
    EXPECT_EQ(dialog->customerCard()->nameText(), "");
    EXPECT_EQ(dialog->customerCard()->closeButton(), nullptr);
}

// The guest-information dialog of an open order, with the customer feature on.
class GuestInformationDialog : public CustomerScreensTest
{
};

// Takes an order opened for 3 guests without a customer, picks one in the dialog and follows it
// through the callback into the update request.
TEST_F(GuestInformationDialog, ACustomerFoundAndSelectedComesBackAndIsSentWithTheGuests)
{
    BlocPtr<CustomerBloc> customers = makeBloc<CustomerBloc>();
    BlocPtr<TableOrderBloc> holder = makeBloc<TableOrderBloc>(customers.get(), pos());
    Table h01;
    h01.id = Json("H01");
    h01.name = QStringLiteral("H01");
    holder->add(OpenTableRequested{{h01}, 3, std::nullopt, true});
    ASSERT_TRUE(waitUntil([&] { return holder->runningHandlers() == 0; }));
    // Waits for the table to be open first, because the event is built from the holder's current
    // table.
    holder->add(InitialOrderItemsRequested{holder->currentTable(), false, std::nullopt, {}});
    ASSERT_TRUE(
        waitUntil([&] { return holder->order().has_value() && holder->runningHandlers() == 0; }));

    std::optional<TableGuestResult> result;
    std::optional<QCoro::Task<>> running;
    // Starts with the values of the open order: 3 guests, region "VN" and the customer feature on.
    // The task is kept in a variable of the test while the dialog is in use.
    running.emplace(openTableGuestDialog(
        page, 3, QStringLiteral("VN"), true,
        [&](const TableGuestResult &r, QWidget *) {
            // Keeps a copy for the checks and passes the same values to the holder, which sends
            // them to the server. Without this event, closing the dialog would change nothing in
            // the order.
            result = r;
            holder->add(UpdateGuestInformationRequest{r.numberOfGuest, r.customer, r.regionCode});
        },
        holder->order()));
    TableGuestDialog *dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = window.findChild<TableGuestDialog *>()); }));
    // The dialog knows its customer part only as plain widgets, so the casts also check that the
    // real search group and card were put in.
    auto *search = qobject_cast<SearchCustomerGroup *>(dialog->customerPart().search);
    ASSERT_NE(search, nullptr);
    ASSERT_NE(qobject_cast<CRMCustomerCard *>(dialog->customerPart().card), nullptr);
    EXPECT_FALSE(dialog->customerPart().card->isVisible()) << "no customer chosen yet";
    type(search->field(), QStringLiteral("Mai"));
    tick(SearchCustomerGroup::kDebounceMs);
    ASSERT_TRUE(waitUntil([&] { return search->suggestions()->count() == 1; }));
    search->chooseSuggestion(0);
    ASSERT_TRUE(waitUntil([&] {
        return dialog->customerBloc()->customer().has_value() && !search->searchingDialog();
    }));
    pumpEvents(20);
    EXPECT_TRUE(dialog->customerPart().card->isVisible());
    shot("customer", "guest_information_dialog");
    // This dialog's button is named "guestDialogOk"; the new-order dialog uses
    // "guestDialogOkButton".
    click(dialog->findChild<QPushButton *>("guestDialogOk"));
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    ASSERT_TRUE(result->customer.has_value());
    EXPECT_EQ(result->customer->id, "C1001");
    ASSERT_TRUE(waitUntil([&] { return count("POST", "/api/pos/guest-info-update/") == 1; }));
    const Json body =
        terminal.server.requests().last("POST", "/api/pos/guest-info-update/")->json();
    EXPECT_EQ(body["customer"]["id"], "C1001");
    // The count was not touched in the dialog, so the 3 it started with is sent along with the new
    // customer.
    EXPECT_EQ(body["guest"], 3);
}

} // namespace
