/*
 * Tests the right-hand header of the order screen against the store server: moving an order to
 * other tables, the guest count, the staff switch and the way back. Each test places a header in
 * the fixture's column and taps its buttons, then follows the effect through the dialogs to the
 * order holder and the server's request log. Callbacks given to the header record what it reports.
 * Tests that move tables or open the guest or staff dialog first load an order with openOrderOn,
 * since the table button does nothing without one.
 */
#include "app/application/table/table_bloc.h"
#include "app/view_desktop/screens/order/header/bottom_button_widget.h"
#include "app/view_desktop/screens/order/header/content_dialog_choose_table_widget.h"
#include "app/view_desktop/screens/order/header/right_header_group_button_widget.h"
#include "app/view_desktop/screens/table/table_cell.h"
#include "app/widgets/authorization/authorize_wrapper.h"
#include "app/widgets/authorization/input_password.h"
#include "app/widgets/buttons/header_button_widget.h"
#include "app/widgets/header/staff_info_with_time.h"
#include "app/widgets/keypad/key_button.h"
#include "tests/integration/order_header/order_page_fixture.h"

#include <QPushButton>

namespace brevane::test {
namespace {

class RightHeaderTest : public OrderPageTest
{
protected:
    // Builds a header with known starting values that the tests compare against: label "Hall 1",
    // region R1 and area 1. The column takes ownership of the widget, so callers keep a plain
    // pointer and do not delete it.
    RightHeaderGroupButtonWidget *header(QString guestText = QStringLiteral("2"),
                                         qint64 guestCount = 2)
    {
        RightHeaderGroupButtonWidget::Arguments arguments;
        arguments.tableName = QStringLiteral("Hall 1");
        arguments.guestText = guestText;
        arguments.guestCount = guestCount;
        arguments.regionCode = QStringLiteral("R1");
        arguments.currentArea = QStringLiteral("1");
        arguments.startTime = QStringLiteral("10:15");
        // Name and id are joined into one string, such as "Hall 3/H03", so a single comparison
        // covers both as well as the number of calls.
        arguments.onTableChanged = [this](const QString &name, const QString &id) {
            moves << name + QLatin1Char('/') + id;
        };
        arguments.onGuestInformationChanged = [this](const TableGuestResult &result, QWidget *) {
            guestResults << result;
        };
        return place(new RightHeaderGroupButtonWidget(arguments, *tableOrder, *guestKeyboard));
    }

    // Taps the table button and waits until the chooser shows the first area's tables.
    ContentDialogChooseTableWidget *openChooser(RightHeaderGroupButtonWidget *h)
    {
        // no
        h->tableButton()->wrapper()->tap();
        pumpEvents(20);
        QDialog *dialog = topDialog();
        if (!dialog)
            return nullptr;
        auto *chooser = dialog->findChild<ContentDialogChooseTableWidget *>();
        EXPECT_TRUE(waitUntil([&] { return chooser && !chooser->cells().isEmpty(); }));
        pumpEvents(20);
        return chooser;
    }
    static QStringList shownCodes(const ContentDialogChooseTableWidget *chooser)
    {
        QStringList codes;
        for (const TableRef &t : chooser->shownTables())
            codes << t->idText();
        return codes;
    }
    static TableCell *cellOf(const ContentDialogChooseTableWidget *chooser, const char *code)
    {
        // Relies on the chooser keeping its cells in the same order as its shown tables: the
        // position of the code in one list picks the cell in the other. A code that is not listed
        // gives null.
        const QStringList codes = shownCodes(chooser);
        const qsizetype at = codes.indexOf(QString::fromLatin1(code));
        return at < 0 ? nullptr : chooser->cells()[at];
    }
    void pressDialogButton(const char *name)
    {
        // Acts on the dialog opened last, so the one meant must be on top; an alert above the
        // chooser would be searched in its place.
        QDialog *dialog = topDialog();
        ASSERT_NE(dialog, nullptr);
        auto *button = dialog->findChild<QPushButton *>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        button->click();
        pumpEvents(20);
    }
    // Counts every move request since the terminal started, so a test that sends several compares
    // with an earlier count.
    size_t moveRequests()
    {
        return terminal.server.requests().count("POST", "/api/pos/table-change/");
    }

    QStringList moves;
    QList<TableGuestResult> guestResults;
};

TEST_F(RightHeaderTest, ChoosingTwoFreeTablesMovesTheOrderThereAndShowsTheFirstName)
{
    openOrderOn("H01");
    RightHeaderGroupButtonWidget *h = header();
    ContentDialogChooseTableWidget *chooser = openChooser(h);
    ASSERT_NE(chooser, nullptr);
    shoot(QStringLiteral("table_chooser"));

    // Area 1: this order's own table and the free ones; the kept table is not listed.
    EXPECT_EQ(shownCodes(chooser), (QStringList{"H01", "H02", "H03", "H04", "H05", "H06", "H07"}));
    ASSERT_EQ(chooser->areaKeys().size(), 3);
    EXPECT_TRUE(chooser->areaKeys()[0]->isCurrent());
    EXPECT_FALSE(chooser->areaKeys()[1]->isCurrent());

    // A table picked twice is put back.
    click(cellOf(chooser, "H03"));
    click(cellOf(chooser, "H06"));
    click(cellOf(chooser, "H06"));
    EXPECT_TRUE(cellOf(chooser, "H03")->isFramed());
    EXPECT_FALSE(cellOf(chooser, "H06")->isFramed());

    // Area 2 holds two orders of other tables: only its free tables are listed.
    chooser->areaKeys()[1]->click();
    // The new area is loaded without blocking, so the test waits for the list itself to change
    // before it looks up a cell in it.
    ASSERT_TRUE(waitUntil([&] { return shownCodes(chooser) == QStringList({"T01", "T02"}); }));
    EXPECT_TRUE(chooser->areaKeys()[1]->isCurrent());
    click(cellOf(chooser, "T02"));
    shoot(QStringLiteral("table_chooser_area2"));

    pressDialogButton("okButton");
    ASSERT_TRUE(waitUntil([&] { return moves.size() == 1; }));
    // The request carries H03 from area 1 as well as T02 from area 2, in the order they were
    // picked: changing the area keeps earlier choices.
    EXPECT_EQ(
        terminal.server.requests().last("POST", "/api/pos/table-change/")->json()["table_codes"],
        Json::array({"H03", "T02"}));
    // Two tables were sent but one report is expected, with the name and id of the first, and the
    // label changes from "Hall 1" to match.
    EXPECT_EQ(moves, QStringList{"Hall 3/H03"});
    EXPECT_EQ(h->tableButton()->label(), "Hall 3");
    EXPECT_TRUE(navigator->openDialogs().isEmpty());
}

TEST_F(RightHeaderTest, CancelOrNothingChosenSendsNothing)
{
    openOrderOn("H01");
    RightHeaderGroupButtonWidget *h = header();
    ContentDialogChooseTableWidget *chooser = openChooser(h);
    ASSERT_NE(chooser, nullptr);
    click(cellOf(chooser, "H02"));
    pressDialogButton("cancelButton");
    // Reopened after a cancelled choice and confirmed without picking anything: had H02 been
    // remembered from the first dialog, this OK would send it.
    ASSERT_NE(openChooser(h), nullptr);
    pressDialogButton("okButton");
    // Events are pumped before counting, so that a request sent with some delay would still show
    // up.
    pumpEvents(100);
    EXPECT_EQ(moveRequests(), 0u);
    EXPECT_TRUE(moves.isEmpty());
    EXPECT_EQ(h->tableButton()->label(), "Hall 1");
}

TEST_F(RightHeaderTest, ARefusedOrFailedMoveLeavesTheHeaderAsItWas)
{
    openOrderOn("H01");
    RightHeaderGroupButtonWidget *h = header();
    struct Case
    {
        const char *name;
        RouteFault fault;
    };
    // Two ways to fail: an HTTP error, and a reply with status 200 whose data says NG. The second
    // shows that the status alone must not count as success.
    const Case cases[] = {
        {"server error", RouteFault::error(500, "serverError")},
        {"refused", RouteFault::reply(200, Json{{"data", "NG"}})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        terminal.server.setFault("POST", "/pos/table-change/", c.fault);
        // The log keeps growing across the cases, so each case expects one request more than its
        // own starting count.
        const size_t before = moveRequests();
        ContentDialogChooseTableWidget *chooser = openChooser(h);
        ASSERT_NE(chooser, nullptr);
        click(cellOf(chooser, "H04"));
        pressDialogButton("okButton");
        // The request being logged is not enough, since its answer is still to be handled; the
        // header is judged only once the order holder is idle again.
        ASSERT_TRUE(waitUntil(
            [&] { return moveRequests() == before + 1 && tableOrder->runningHandlers() == 0; }));
        pumpEvents(50);
        EXPECT_TRUE(moves.isEmpty());
        EXPECT_EQ(h->tableButton()->label(), "Hall 1");
        // The failure's alert.
        if (QDialog *alert = topDialog())
            alert->reject();
        // The alert has to be gone before the next case, because openChooser and pressDialogButton
        // work on the topmost dialog.
        pumpEvents(20);
    }
}

TEST_F(RightHeaderTest, AFloorThatCannotLoadLeavesTheSpinnerUntilCancel)
{
    openOrderOn("H01");
    RightHeaderGroupButtonWidget *h = header();
    // Set before the tap, because opening the chooser is what requests the tables.
    terminal.server.setFault("GET", "/pos/tables/", RouteFault::error(500, "serverError"));
    h->tableButton()->wrapper()->tap();
    ASSERT_TRUE(waitUntil(
        [&] { return terminal.server.requests().count("GET", "/api/pos/tables/") == 1; }));
    pumpEvents(50);
    // The error's alert may lie above the chooser, so all open dialogs are searched for the one
    // holding it instead of taking the top one.
    QDialog *dialog = nullptr;
    for (QDialog *open : navigator->openDialogs()) {
        if (open->findChild<ContentDialogChooseTableWidget *>())
            dialog = open;
    }
    ASSERT_NE(dialog, nullptr);
    auto *chooser = dialog->findChild<ContentDialogChooseTableWidget *>();
    EXPECT_TRUE(chooser->isShowingSpinner());
    EXPECT_TRUE(chooser->cells().isEmpty());
    // Pressed on the dialog found above, not through pressDialogButton, which might pick the
    // alert.
    dialog->findChild<QPushButton *>(QStringLiteral("cancelButton"))->click();
    pumpEvents(20);
    // The server error's own alert may still be up; the chooser is gone and nothing moved.
    for (QDialog *open : navigator->openDialogs())
        EXPECT_EQ(open->findChild<ContentDialogChooseTableWidget *>(), nullptr);
    EXPECT_EQ(moveRequests(), 0u);
}

TEST_F(RightHeaderTest, WithoutALoadedOrderTheTableButtonOpensNothing)
{
    // No order is opened here on purpose. Neither a dialog nor a request for the tables may follow
    // the tap.
    RightHeaderGroupButtonWidget *h = header();
    h->tableButton()->wrapper()->tap();
    pumpEvents(50);
    EXPECT_EQ(topDialog(), nullptr);
    EXPECT_EQ(terminal.server.requests().count("GET", "/api/pos/tables/"), 0u);
}

TEST_F(RightHeaderTest, GuestTextFollowsTheGuestKeypad)
{
    // The keypad's first state (value 0) fills an empty text and leaves a count of 3.
    RightHeaderGroupButtonWidget *h = header(QString(), 3);
    // Text and count are treated differently: the empty text takes the keypad's 0, while the count
    // of 3 given to the header stays.
    EXPECT_EQ(h->arguments().guestText, "0");
    EXPECT_EQ(h->arguments().guestCount, 3);
    EXPECT_EQ(h->guestButton()->label(), "0");

    run(*guestKeyboard, PressNumber{true, qint64(5)});
    EXPECT_EQ(h->guestButton()->label(), "0") << "typing alone changes nothing";
    // Applying is what commits the typed 5; text, count and button label then change together.
    run(*guestKeyboard, ApplyValue{true});
    EXPECT_EQ(h->arguments().guestText, "5");
    EXPECT_EQ(h->arguments().guestCount, 5);
    EXPECT_EQ(h->guestButton()->label(), "5");
}

TEST_F(RightHeaderTest, TheGuestsButtonIsASpinnerWhileTheOrdersCustomerLoads)
{
    openOrderOn("H01");
    RightHeaderGroupButtonWidget *h = header();
    ASSERT_NE(h->guestButton(), nullptr);
    bool spinnerWhileLoading = false;
    // The loading state is over by the time run returns, so the header is examined from inside the
    // signal. The connection is made after the header is built, since Qt calls directly connected
    // slots in the order they were connected.
    QObject::connect(tableOrder.get(), &BlocBase::stateChanged, h, [&] {
        if (holds_alternative<EmitLoadingScreen>(tableOrder->state()))
            spinnerWhileLoading = h->isLoading() && h->guestSpinner() && !h->guestButton();
    });
    // openOrderOn loaded the order before the header existed, so it is loaded a second time with
    // the header watching.
    run(*tableOrder,
        InitialOrderItemsRequested{tableOrder->currentTable(), false, std::nullopt, {}});
    EXPECT_TRUE(spinnerWhileLoading);
    EXPECT_FALSE(h->isLoading());
    // The button was absent during loading, so it is asked for again and not kept from before.
    ASSERT_NE(h->guestButton(), nullptr);
    EXPECT_EQ(h->guestSpinner(), nullptr);
}

TEST_F(RightHeaderTest, TheGuestDialogPausesScanningAndHandsItsResultBack)
{
    openOrderOn("H01");
    // Differs from the R1 that header() passes, so the dialog shows which of the two it follows.
    run(*tableOrder, SetRegionRequested{QStringLiteral("R2")});
    RightHeaderGroupButtonWidget *h = header(QStringLiteral("4"), 4);
    // Cancel comes first and OK second. The single result counted after the loop therefore belongs
    // to OK, and cancelling handed back nothing.
    for (bool confirm : {false, true}) {
        SCOPED_TRACE(confirm ? "OK" : "cancel");
        h->guestButton()->wrapper()->tap();
        TableGuestDialog *dialog = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            dialog = window.findChild<TableGuestDialog *>();
            return dialog && dialog->isVisible();
        }));
        EXPECT_TRUE(tableOrder->isScanPaused());
        // The holder's region wins over the header's.
        EXPECT_EQ(dialog->selectedRegionCode(), "R2");
        // The keypad of the dialog starts from the header's count of 4, which is also what OK
        // returns since nothing is typed.
        EXPECT_EQ(keyboardWholeNumber(dialog->keyboardBloc()->value()), 4);
        if (confirm) {
            dialog->confirm();
        } else {
            dialog->reject();
        }
        // Scanning must resume after either way of closing, otherwise the second round would begin
        // with it still paused.
        ASSERT_TRUE(waitUntil([&] { return !tableOrder->isScanPaused(); }));
        pumpEvents(20);
    }
    ASSERT_EQ(guestResults.size(), 1);
    EXPECT_EQ(guestResults[0].numberOfGuest, 4);
    EXPECT_EQ(guestResults[0].regionCode, "R2");
}

TEST_F(RightHeaderTest, TheStaffButtonPausesScanningAroundTheSwitchStaffDialog)
{
    openOrderOn("H01");
    RightHeaderGroupButtonWidget *h = header();
    EXPECT_EQ(h->staffInfo()->staffText(), "Nguyen Thi Mai");
    h->staffInfo()->staffButton()->click();
    ASSERT_TRUE(waitUntil([&] { return SignInTerminal::openDialog() != nullptr; }));
    EXPECT_TRUE(tableOrder->isScanPaused());
    // The key goes to the password field inside the dialog, as it would from a keyboard; closing
    // that way must resume scanning too.
    keyClick(SignInTerminal::openDialog()->findChild<InputPassword *>(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !tableOrder->isScanPaused(); }));
}

TEST_F(RightHeaderTest, BackClosesThePageWithTheCurrentArea)
{
    QVariant result;
    // Kept apart from the result, so the wait ends on the callback itself and not on what value it
    // brings.
    bool popped = false;
    // A second page is pushed over the fixture's own, giving Back a page to close and a callback
    // to receive its result.
    navigator->pushNamed(Routes::top, {}, [&](const QVariant &r) {
        result = r;
        popped = true;
    });
    pumpEvents(20);
    RightHeaderGroupButtonWidget *h = header();
    shoot(QStringLiteral("header"));
    h->backButton()->click();
    ASSERT_TRUE(waitUntil([&] { return popped; }));
    // This is the currentArea that header() passes in, handed back as the result of the page.
    EXPECT_EQ(result.toString(), "1");
}

} // namespace
} // namespace brevane::test
