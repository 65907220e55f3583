#include "tests/integration/handheld_floor/floor_fixture.h"

#include "app/database/database_handler.h"
#include "app/ui_kit/text_element.h"
#include "app/view_mobile/login/user_login_screen.h"
#include "app/widgets/authorization/input_password.h"
#include "app/widgets/table_legend/table_example.h"
#include "tests/support/another_terminal.h"
#include "tests/support/local_store.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QScrollArea>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QToolButton>

#include <iostream>

namespace brevane::test {
namespace {

using Floor = HandheldFloor;

// The table `code` (shown "Check") carries the paid order of that open date and sequence.
void paidOrderOn(StoreServer &server, const char *code, const char *openDate, int sequence)
{
    server.data().updateAll([&](Json &documents) {
        for (Json &table : documents["tables"]["tables"]) {
            if (table["table_code"] == code)
                table["order_key"] = Json{{"open_date", openDate}, {"order_sequence", sequence}};
        }
    });
}

// Whether `dialog` shows `text`.
bool says(QDialog *dialog, const QString &text)
{
    for (TextElement *element : dialog->findChildren<TextElement *>()) {
        if (element->text() == text)
            return true;
    }
    return false;
}

// Whether a dialog asks to clean a table.
bool asksToClean()
{
    for (QDialog *dialog : openDialogs()) {
        if (dialog->findChild<QWidget *>(QStringLiteral("clearTableQuestion")))
            return true;
    }
    return false;
}

// The status label of the tile of `code` on the floor now; empty while none shows.
QString labelOf(mobile::OutletScreen &floor, const QString &code)
{
    for (mobile::TableX *tile : floor.tiles()) {
        if (tile->objectName() == QStringLiteral("table_") + code)
            return tile->label();
    }
    return {};
}

// Taps the single entry of the long-press menu.
void choose(QMenu *menu)
{
    click(menu, menu->actionGeometry(menu->actions().first()).center());
}

TEST_F(Floor, FirstOpenLoadsTheFloorAndShowsTheFirstAreaWithLabelsAndColours)
{
    mobile::OutletScreen &floor = open();
    const auto tables = server.requests().last("GET", "/api/pos/tables/");
    ASSERT_TRUE(tables.has_value());
    EXPECT_EQ(tables->queryItem("is_desktop").value_or(""), "false");
    EXPECT_EQ(count("GET", "/api/pos/get_all_table_area/"), 1u);
    EXPECT_EQ(floor.currentAreaKey(), "1");
    EXPECT_EQ(floor.tiles().size(), 8);
    EXPECT_EQ(floor.areaTables()->tabs().size(), 6);
    EXPECT_EQ(floor.areaTables()->tabs().first()->property("current").toBool(), true);

    // The Patio holds a table of every status: each tile carries its status's label and colour.
    chooseArea(floor, QStringLiteral("4"));
    const std::map<TableStatus, QString> labels = {
        {TableStatus::Ready, "Ready"},
        {TableStatus::reserved, "Reserved"},
        {TableStatus::Order, "Order"},
        {TableStatus::Check, "Check"},
        {TableStatus::clearing, "Clearing"},
        {TableStatus::Keep, "Reserved"},
        {TableStatus::momo, "Momo"},
        {TableStatus::tto_check, "TTO Check"},
        {TableStatus::Escort, "Escort"},
        {TableStatus::merge, "Ready"},
        {TableStatus::busy, "Ready"},
        {TableStatus::PrintError, "PrintError"},
        {TableStatus::PrintCheck, "PrintCheck"},
        {TableStatus::CheckBill, "BillCheck"},
    };
    ASSERT_EQ(floor.tiles().size(), 20);
    std::set<TableStatus> seen;
    for (qsizetype i = 0; i < floor.tiles().size(); ++i) {
        const Table &table = *floor.shownTables()[i];
        seen.insert(table.status);
        EXPECT_EQ(floor.tiles()[i]->label(), labels.at(table.status)) << i;
        EXPECT_EQ(floor.tiles()[i]->headerColor(), QColor::fromRgb(table.getColorHeader())) << i;
        EXPECT_EQ(floor.tiles()[i]->name(), table.name);
    }
    EXPECT_EQ(seen.size(), labels.size());
    // Four tiles a row.
    EXPECT_EQ(floor.tiles()[4]->x(), floor.tiles()[0]->x());
    EXPECT_GT(floor.tiles()[4]->y(), floor.tiles()[3]->y());
    saveFloorShot(*frame, "floor_every_status");

    // The legend: one sample per colour.
    click(floor.legendButton());
    ASSERT_TRUE(waitUntil([] { return !openDialogs("statusColorDialog").isEmpty(); }));
    QDialog *legend = openDialogs("statusColorDialog").first();
    EXPECT_EQ(legend->findChildren<mobile::TableX *>().size(), getExampleData().size());
    saveFloorShot(*frame, "legend");
    click(legend->findChild<QPushButton *>(QStringLiteral("action.cancel")));
    EXPECT_TRUE(waitUntil([] { return openDialogs("statusColorDialog").isEmpty(); }));
}

TEST_F(Floor, PagesAboveTheTopScreenGoBackByTheirArrowOrTheBackKey)
{
    mobile::OutletScreen &floor = open();
    auto *top = qobject_cast<mobile::TopScreen *>(navigator().pageAt(0));
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->findChild<QToolButton *>(QStringLiteral("backButton")), nullptr);
    QToolButton *floorBack = floor.findChild<QToolButton *>(QStringLiteral("backButton"));
    ASSERT_NE(floorBack, nullptr);
    EXPECT_TRUE(floorBack->isVisible());

    // The guest screen over the floor: Escape in its number field goes back to the floor.
    click(tile(floor, QStringLiteral("H01")));
    ASSERT_TRUE(waitUntil([&] { return pageAs<mobile::CreateTableScreen>() != nullptr; }));
    auto *guest = pageAs<mobile::CreateTableScreen>();
    ASSERT_TRUE(waitUntil([&] {
        auto *back = guest->findChild<QToolButton *>(QStringLiteral("backButton"));
        return back && back->isVisible();
    }));
    saveFloorShot(*frame, "guest_back_arrow");
    keyClick(guest->numberField(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return pageAs<mobile::OutletScreen>() == &floor; }));

    // The floor's arrow goes back to the top screen, which has no way further back.
    click(floorBack);
    ASSERT_TRUE(waitUntil([&] { return navigator().depth() == 1 && pageAs<mobile::TopScreen>(); }));
    keyClick(top, Qt::Key_Escape);
    pumpEvents(5);
    EXPECT_EQ(navigator().depth(), 1);
    EXPECT_EQ(pageAs<mobile::TopScreen>(), top);
}

TEST_F(Floor, TheCountdownRefreshesSilentlyAfterTheIntervalInEveryModeAndStopsWithTheScreen)
{
    struct Case
    {
        const char *name;
        int interval;
        bool merge;
        int ticksToRefresh; // 0: never
    };
    const std::vector<Case> cases = {
        {"three seconds", 3, false, 4},
        {"zero", 0, false, 1},
        {"in merge mode", 3, true, 4},
        {"negative", -1, false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        setInterval(c.interval);
        mobile::OutletScreen &floor = open();
        if (c.merge) {
            click(floor.mergeButton());
            ASSERT_TRUE(floor.actionBloc().isMergeMode());
        }
        bool showedLoading = false;
        QObject::connect(&floor.tableBloc(), &BlocBase::stateChanged, &floor, [&] {
            showedLoading |= holds_alternative<TableLoading>(floor.tableBloc().state());
        });
        const size_t loads = tableLoads();
        if (c.ticksToRefresh == 0) {
            tick(6);
            EXPECT_EQ(tableLoads(), loads);
            continue;
        }
        tick(c.ticksToRefresh - 1);
        EXPECT_EQ(tableLoads(), loads);
        tick(1);
        ASSERT_TRUE(waitUntil([&] { return tableLoads() == loads + 1; }));
        ASSERT_TRUE(waitUntil([&] { return floor.countdown().isRunning(); }));
        EXPECT_FALSE(showedLoading);
        EXPECT_EQ(floor.tiles().size(), 8);
    }

    // Closed with the screen: no refresh comes afterwards.
    restart();
    setInterval(3);
    open();
    navigator().pop();
    ASSERT_TRUE(waitForOnly<mobile::TopScreen>());
    const size_t loads = tableLoads();
    tick(6);
    EXPECT_EQ(tableLoads(), loads);
}

TEST_F(Floor, AFailedRefreshTriesAgainOnTheNextCountdown)
{
    mobile::OutletScreen &floor = open();
    server.setFault("GET", "/pos/tables/", RouteFault::reply(500, Json::object()));
    const size_t loads = tableLoads();
    tick(4);
    ASSERT_TRUE(waitUntil([&] { return tableLoads() == loads + 1; }));
    ASSERT_TRUE(waitUntil(
        [&] { return holds_alternative<TableLoadingFailure>(floor.tableBloc().state()); }));
    pumpEvents(20);
    for (QDialog *dialog : openDialogs())
        dialog->reject();
    EXPECT_EQ(floor.gridMessage(), brevane::tr(QStringLiteral("clientError.tableLoadFailed")));
    EXPECT_TRUE(floor.countdown().isRunning());

    // The server answers again: the next countdown brings the tiles back without a tap.
    server.clearFaults();
    tick(4);
    ASSERT_TRUE(waitUntil([&] { return tableLoads() == loads + 2; }));
    ASSERT_TRUE(waitForTiles(floor));
    EXPECT_TRUE(floor.countdown().isRunning());
}

TEST_F(Floor, OneStallOfARefreshAsksTheServerOnceAndAlertsOnce)
{
    mobile::OutletScreen &floor = open();
    shortenReplyTimeout(400);
    server.setFault("GET", "/pos/tables/", RouteFault::delay(1500));
    AlertCounter alerts;
    const size_t loads = tableLoads();
    // The waiter's refresh waits; meanwhile the countdown comes due twice.
    click(floor.refreshButton());
    tick(9);
    ASSERT_TRUE(waitUntil([&] { return showsFailure(floor); }));
    ASSERT_TRUE(waitUntil([&] { return alerts.count() == 1; }));
    for (QDialog *dialog : openDialogs())
        dialog->reject();
    pumpEvents(1200);
    EXPECT_EQ(tableLoads(), loads + 1);
    EXPECT_EQ(alerts.count(), 1);
    // The tiles of the last load stay behind the failure: an area tap shows them again.
    server.clearFaults();
    chooseArea(floor, QStringLiteral("5"));
    EXPECT_EQ(floor.tiles().size(), 3);
}

TEST_F(Floor, AFloorOpenedWhileTheServerIsDownComesBackByItselfWithOneAlert)
{
    struct Case
    {
        const char *name;
        RouteFault fault;
    };
    const std::vector<Case> cases = {
        {"stalled", RouteFault::delay(1000)},
        {"dropping connections", RouteFault::drop()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        shortenReplyTimeout(300);
        server.setFault("GET", "/pos/tables/", c.fault);
        server.setFault("GET", "/pos/get_all_table_area/", c.fault);
        AlertCounter alerts;
        mobile::OutletScreen &floor = openPage();
        ASSERT_TRUE(waitUntil([&] { return showsFailure(floor); }));
        EXPECT_EQ(count("GET", "/api/pos/get_all_table_area/"), 0u);
        // Still down for two more periods: the floor asks again each time.
        for (int period = 1; period <= 2; ++period) {
            const size_t loads = tableLoads();
            tick(4);
            // (A dropped connection is tried again by the HTTP stack itself.)
            ASSERT_TRUE(waitUntil([&] { return tableLoads() > loads; }));
            ASSERT_TRUE(waitUntil([&] { return showsFailure(floor); }));
        }
        // Back: within one period the first area's tiles and the area bar are there.
        server.clearFaults();
        tick(4);
        ASSERT_TRUE(waitForTiles(floor));
        EXPECT_EQ(floor.currentAreaKey(), QStringLiteral("1"));
        EXPECT_EQ(floor.areaTables()->tabs().size(), 6);
        EXPECT_TRUE(floor.countdown().isRunning());
        EXPECT_EQ(alerts.count(), 1);
        saveFloorShot(*frame, c.fault.dropConnection ? QStringLiteral("recovered_drop")
                                                     : QStringLiteral("recovered_stall"));
    }
}

// The whole store server goes away while the floor is shown: its refreshes meet one outage,
// told by one alert; once the waiter has closed it, the floor's own message says the rest at
// every refresh, and the server back, the tiles come back without an alert.
TEST_F(Floor, AnOutageIsOneAlertAlsoOnceTheWaiterHasClosedIt)
{
    mobile::OutletScreen &floor = open();
    AlertCounter alerts;
    server.stop();
    tick(4);
    ASSERT_TRUE(waitUntil([&] { return showsFailure(floor) && alerts.count() == 1; }));
    for (QDialog *dialog : openDialogs())
        dialog->reject();
    for (int period = 1; period <= 2; ++period) {
        const size_t attempts = tableLoads();
        tick(4);
        ASSERT_TRUE(waitUntil([&] { return tableLoads() > attempts || showsFailure(floor); }));
        ASSERT_TRUE(waitUntil([&] {
            return holds_alternative<TableLoadingFailure>(floor.tableBloc().state()) &&
                   floor.tableBloc().runningHandlers() == 0;
        }));
        pumpEvents(100);
    }
    EXPECT_EQ(alerts.count(), 1);
    EXPECT_TRUE(openDialogs().isEmpty());
    server.start();
    tick(4);
    ASSERT_TRUE(waitForTiles(floor));
    pumpEvents(100);
    EXPECT_EQ(alerts.count(), 1);
    EXPECT_TRUE(openDialogs().isEmpty());
}

// The store server restarts and refuses the waiter's sign-in at the floor's next refresh. The
// staff sign-in opens over the floor saying why, and nothing else shows; the floor keeps its
// area and tiles. Signed in again, the floor is still the page and reads the tables at once;
// cancelled, the staff sign-in takes the pages' place.
TEST_F(Floor, ARefusedSignInAsksForItOverTheFloorWhichGoesOnOnceSignedInAgain)
{
    for (const bool signInAgain : {true, false}) {
        SCOPED_TRACE(signInAgain ? "signed in again" : "cancelled");
        restart();
        mobile::OutletScreen &floor = open();
        chooseArea(floor, QStringLiteral("4"));
        const int depth = navigator().depth();
        AlertCounter alerts;
        server.restart();
        const size_t loads = tableLoads();
        tick(4);
        QDialog *pad = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            const QList<QDialog *> open = openDialogs(QStringLiteral("staff_password_dialog"));
            pad = open.isEmpty() ? nullptr : open.first();
            return pad != nullptr;
        })) << "tiles: "
            << floor.tiles().size() << " " << floor.gridMessage().toStdString();
        pumpEvents(200);
        EXPECT_EQ(tableLoads(), loads + 1);
        EXPECT_EQ(openDialogs().size(), 1) << "the sign-in alone";
        EXPECT_EQ(alerts.count(), 0);
        auto *form = pad->findChild<InputPassword *>();
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->errorMessage(),
                  brevane::tr(QStringLiteral("clientError.signInNoLongerAccepted")));
        EXPECT_EQ(auth().state().status, AuthenticationStatus::unauthenticated);
        EXPECT_EQ(page(), &floor);
        EXPECT_EQ(navigator().depth(), depth);
        EXPECT_EQ(floor.currentAreaKey(), QStringLiteral("4"));
        EXPECT_EQ(floor.tiles().size(), 20);
        EXPECT_TRUE(floor.gridMessage().isEmpty()) << floor.gridMessage().toStdString();
        saveFloorShot(*frame, QStringLiteral("sign_in_refused"));
        if (!signInAgain) {
            click(pad->findChild<QWidget *>(QStringLiteral("input_password_cancel")));
            ASSERT_TRUE(waitForOnly<UserLoginScreen>());
            EXPECT_TRUE(openDialogs().isEmpty());
            continue;
        }

        // Meanwhile another terminal takes the Patio's first table.
        server.data().update("tables", [](Json &floorDoc) {
            for (Json &table : floorDoc["tables"]) {
                if (table["table_code"] == "P01")
                    table["table_status"] = "Order";
            }
        });
        keyClicks(form->passwordField(), QStringLiteral("1111"));
        click(pad->findChild<QWidget *>(QStringLiteral("input_password_ok")));
        ASSERT_TRUE(waitUntil([&] {
            return openDialogs().isEmpty() &&
                   auth().state().status == AuthenticationStatus::authenticated;
        }));
        pumpEvents(100);
        EXPECT_EQ(page(), &floor) << "the floor stays the page";
        EXPECT_EQ(navigator().depth(), depth);
        // No countdown to wait for: the sign-in brings the read.
        ASSERT_TRUE(waitUntil([&] {
            return tableLoads() == loads + 2 &&
                   holds_alternative<TableLoadingSuccess>(floor.tableBloc().state()) &&
                   !floor.shownTables().isEmpty() &&
                   floor.shownTables().first()->status == TableStatus::Order;
        }));
        EXPECT_EQ(floor.currentAreaKey(), QStringLiteral("4"));
        EXPECT_EQ(floor.tiles().size(), 20);
        pumpEvents(100);
        EXPECT_EQ(alerts.count(), 0);
        EXPECT_TRUE(openDialogs().isEmpty());
        saveFloorShot(*frame, QStringLiteral("signed_in_again"));
    }
}

// The store server restarts while the waiter chooses the guests of a free table: OK's opening is
// refused and the staff sign-in opens over the guest screen. Signed in again, the table opens for
// those guests without a second OK; cancelled, nothing is opened.
TEST_F(Floor, AFreeTablesOpeningRefusedForTheSignInGoesOnOnceSignedInAgain)
{
    for (const bool signInAgain : {true, false}) {
        SCOPED_TRACE(signInAgain ? "signed in again" : "cancelled");
        restart();
        opened.clear();
        mobile::OutletScreen &floor = open();
        // A free table of its own each time: the first pass opens its table.
        const QString code = signInAgain ? QStringLiteral("H01") : QStringLiteral("H02");
        click(tile(floor, code));
        ASSERT_TRUE(waitUntil([&] { return pageAs<mobile::CreateTableScreen>() != nullptr; }));
        auto *guests = pageAs<mobile::CreateTableScreen>();
        // The screen's own read (the regions) is in before the server goes away.
        ASSERT_TRUE(waitUntil([&] { return !guests->regionRows().isEmpty(); }));
        pumpEvents(100);
        keyClicks(guests->numberField(), "3");
        server.restart();
        const size_t opens = count("POST", "/api/pos/tables/");
        click(guests->okButton());
        QDialog *pad = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            const QList<QDialog *> open = openDialogs(QStringLiteral("staff_password_dialog"));
            pad = open.isEmpty() ? nullptr : open.first();
            return pad != nullptr;
        }));
        pumpEvents(200);
        EXPECT_EQ(count("POST", "/api/pos/tables/"), opens + 1);
        EXPECT_EQ(openDialogs().size(), 1) << "the sign-in alone";
        EXPECT_EQ(page(), guests);
        auto *form = pad->findChild<InputPassword *>();
        ASSERT_NE(form, nullptr);
        if (!signInAgain) {
            click(pad->findChild<QWidget *>(QStringLiteral("input_password_cancel")));
            ASSERT_TRUE(waitForOnly<UserLoginScreen>());
            pumpEvents(200);
            EXPECT_EQ(count("POST", "/api/pos/tables/"), opens + 1) << "nothing opened again";
            EXPECT_TRUE(opened.empty());
            continue;
        }
        keyClicks(form->passwordField(), QStringLiteral("1111"));
        click(pad->findChild<QWidget *>(QStringLiteral("input_password_ok")));
        // No second OK: the table opens and its order shows.
        ASSERT_TRUE(waitUntil([&] { return opened.size() == 1; }));
        EXPECT_EQ(opened[0].request.key.tableCode, code);
        EXPECT_EQ(count("POST", "/api/pos/tables/"), opens + 2);
        const Json sent = server.requests().last("POST", "/api/pos/tables/")->json();
        EXPECT_EQ(sent.value("guest", 0), 3);
        pumpEvents(100);
        EXPECT_TRUE(openDialogs().isEmpty());
    }
}

TEST_F(Floor, ATapActsByStatus)
{
    mobile::OutletScreen &floor = open();

    // A kept table ignores a tap.
    const size_t loads = tableLoads();
    click(tile(floor, "H08"));
    pumpEvents(20);
    EXPECT_EQ(navigator().depth(), 2);
    EXPECT_EQ(tableLoads(), loads);

    // A free table: the guest screen with that table.
    click(tile(floor, "H01"));
    ASSERT_TRUE(waitUntil([&] { return pageAs<mobile::CreateTableScreen>() != nullptr; }));
    navigator().pop();
    // Back on the floor, the area is loaded again with the loading indicator.
    ASSERT_TRUE(waitUntil([&] { return tableLoads() == loads + 1; }));
    ASSERT_TRUE(waitForTiles(floor));

    // An occupied table: its order opens with the key of the table's order.
    chooseArea(floor, QStringLiteral("2"));
    click(tile(floor, "T03"));
    ASSERT_TRUE(waitUntil([&] { return opened.size() == 1; }));
    const OrderKey &key = opened[0].request.key;
    EXPECT_EQ(key.storeCode, "ST01");
    EXPECT_EQ(key.tableCode, "T03");
    EXPECT_EQ(key.tableName, "Terrace 3");
    EXPECT_EQ(key.openDate, "20260115");
    EXPECT_EQ(key.orderCode, 1);
    EXPECT_EQ(key.checkNumber, 0);
    EXPECT_FALSE(opened[0].request.isCleaning);
    EXPECT_EQ(opened[0].request.tables, &floor.tableBloc());
    EXPECT_FALSE(opened[0].replaceTop);
    const size_t beforeReturn = tableLoads();
    navigator().pop();
    ASSERT_TRUE(waitUntil([&] { return tableLoads() == beforeReturn + 1; }));
    ASSERT_TRUE(waitForTiles(floor));

    // A table in order status without an order: nothing opens, the area is shown again.
    chooseArea(floor, QStringLiteral("4"));
    const size_t beforeOrphan = tableLoads();
    click(tile(floor, "P03"));
    ASSERT_TRUE(waitUntil([&] { return tableLoads() == beforeOrphan + 1; }));
    ASSERT_TRUE(waitForTiles(floor));
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(navigator().depth(), 2);
    EXPECT_EQ(floor.currentAreaKey(), "4");
}

TEST_F(Floor, ACheckTableIsCleanedAfterTheQuestion)
{
    // P04 (Check) carries the paid order 3.
    paidOrderOn(server, "P04", "20260115", 3);
    mobile::OutletScreen &floor = open();
    chooseArea(floor, QStringLiteral("4"));
    click(tile(floor, "P04"));
    ASSERT_TRUE(waitUntil([] { return !openDialogs("mobileConfirmDialog").isEmpty(); }));
    QDialog *question = openDialogs("mobileConfirmDialog").first();
    auto *title = question->findChild<QWidget *>(QStringLiteral("clearTableQuestion"));
    ASSERT_NE(title, nullptr);
    const size_t loads = tableLoads();
    click(question->findChild<QPushButton *>(QStringLiteral("action.ok")));
    ASSERT_TRUE(waitUntil([&] { return count("POST", "/api/pos/table-cleaning/") == 1; }));
    ASSERT_TRUE(waitUntil([&] { return tableLoads() == loads + 1; }));
    ASSERT_TRUE(waitForTiles(floor));
    EXPECT_EQ(tile(floor, "P04")->label(), "Ready");
}

// Another program holds the handheld's local store in a write lock for as long as it lives.
class HeldLocalStore
{
public:
    HeldLocalStore()
    {
        DatabaseHandler{}.getDb();
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kName);
        other.setDatabaseName(DatabaseHandler::defaultPath());
        QSqlQuery lock(other);
        held = other.open() && lock.exec(QStringLiteral("BEGIN EXCLUSIVE"));
    }
    ~HeldLocalStore()
    {
        {
            QSqlDatabase other = QSqlDatabase::database(kName, false);
            other.rollback();
            other.close();
        }
        QSqlDatabase::removeDatabase(kName);
    }
    bool held = false;

private:
    static constexpr auto kName = "another program";
};

// Started with its local store held, the handheld cannot see a payment it may keep there for a
// paid table: a tap says the store cannot be read and never asks to clean the table, over the
// notice nor once it is closed. Once the store can be read, the tap asks as before.
TEST_F(Floor, ACheckTableIsNotOfferedForCleaningWhileTheStoreCannotBeRead)
{
    paidOrderOn(server, "P04", "20260115", 3);
    auto store = std::make_unique<HeldLocalStore>();
    ASSERT_TRUE(store->held);
    mobile::OutletScreen &floor = open();
    chooseArea(floor, QStringLiteral("4"));
    const QString unreadable = tr("clientError.settlementStoreUnreadable");
    for (int tap = 1; tap <= 2; ++tap) {
        SCOPED_TRACE(tap);
        click(tile(floor, "P04"));
        ASSERT_TRUE(
            waitUntil([] { return !openDialogs(QStringLiteral("mobileAlertDialog")).isEmpty(); }));
        pumpEvents(100);
        QDialog *notice = openDialogs(QStringLiteral("mobileAlertDialog")).first();
        EXPECT_EQ(openDialogs().size(), 1) << "a question over the notice";
        EXPECT_TRUE(says(notice, unreadable));
        click(buttonsOf(notice).first());
        pumpEvents(300);
        EXPECT_TRUE(openDialogs().isEmpty()) << "asked once the notice was closed";
    }
    EXPECT_EQ(count("POST", "/api/pos/table-cleaning/"), 0u);

    store.reset();
    click(tile(floor, "P04"));
    ASSERT_TRUE(waitUntil([] { return !openDialogs("mobileConfirmDialog").isEmpty(); }));
    EXPECT_EQ(openDialogs().size(), 1);
    click(buttonsOf(openDialogs("mobileConfirmDialog").first()).first());
    pumpEvents(100);
}

// The floor shows what it read up to a refresh period ago, so a tap on a check table reads the
// server first. A read that fails is said once and asks nothing. Its order recalled at another
// terminal since, the table holds an open order again: nothing is asked (OK would clear that
// order) and the floor shows the order.
TEST_F(Floor, ACheckTableIsAskedAboutOnlyWhileTheServerStillHoldsItPaid)
{
    paidOrderOn(server, "P04", "20260115", 3);
    mobile::OutletScreen &floor = open();
    chooseArea(floor, QStringLiteral("4"));
    AlertCounter alerts;

    server.setFault("GET", "/pos/tables/", RouteFault::error(500, "serverError").times(1));
    const size_t loads = tableLoads();
    click(tile(floor, "P04"));
    ASSERT_TRUE(waitUntil([&] { return alerts.count() == 1; }));
    pumpEvents(200);
    EXPECT_EQ(tableLoads(), loads + 1);
    EXPECT_FALSE(asksToClean()) << "asked after a failed read";
    for (QDialog *dialog : openDialogs())
        dialog->reject();
    pumpEvents(100);
    EXPECT_FALSE(asksToClean()) << "asked once the alert was closed";

    ASSERT_TRUE(recallAtAnotherTerminal(server, "20260115", 1, 3));
    EXPECT_EQ(labelOf(floor, "P04"), "Check") << "the floor read the recall already";
    click(tile(floor, "P04"));
    ASSERT_TRUE(waitUntil([&] { return labelOf(floor, "P04") == "Order"; }))
        << "the floor was not read again";
    pumpEvents(200);
    EXPECT_TRUE(openDialogs().isEmpty()) << "a question for an open order";
    EXPECT_EQ(count("POST", "/api/pos/table-cleaning/"), 0u);
    EXPECT_EQ(alerts.count(), 1);
}

// Started with its local store's file damaged, which no look will ever read, the handheld says so
// at the first tap on a paid table; once the notice is closed it asks to clean the table and
// cleans it, and a tap on another paid table asks at once, saying nothing more of the store.
TEST_F(Floor, ADamagedStoreIsToldOnceAndThenKeepsNoCheckTableFromBeingCleaned)
{
    paidOrderOn(server, "P04", "20260115", 3);
    paidOrderOn(server, "P18", "20260114", 16);
    ASSERT_TRUE(damageLocalStore());
    mobile::OutletScreen &floor = open();
    chooseArea(floor, QStringLiteral("4"));

    click(tile(floor, "P04"));
    ASSERT_TRUE(
        waitUntil([] { return !openDialogs(QStringLiteral("mobileAlertDialog")).isEmpty(); }));
    pumpEvents(100);
    EXPECT_EQ(openDialogs().size(), 1) << "a question over the notice";
    QDialog *notice = openDialogs(QStringLiteral("mobileAlertDialog")).first();
    EXPECT_TRUE(says(notice, tr("clientError.settlementStoreUnreadable")));
    click(buttonsOf(notice).first());
    ASSERT_TRUE(waitUntil([] { return !openDialogs("mobileConfirmDialog").isEmpty(); }));
    click(openDialogs("mobileConfirmDialog")
              .first()
              ->findChild<QPushButton *>(QStringLiteral("action.ok")));
    ASSERT_TRUE(waitUntil([&] { return count("POST", "/api/pos/table-cleaning/") == 1; }));
    ASSERT_TRUE(waitUntil([&] { return labelOf(floor, "P04") == "Ready"; }));

    // Further down the area: swiped into view first, as staff do.
    mobile::TableX *further = tile(floor, "P18");
    for (QWidget *up = further->parentWidget(); up; up = up->parentWidget()) {
        if (auto *scroll = qobject_cast<QScrollArea *>(up)) {
            scroll->ensureWidgetVisible(further);
            break;
        }
    }
    pumpEvents(5);
    click(further);
    ASSERT_TRUE(waitUntil([] { return !openDialogs("mobileConfirmDialog").isEmpty(); }));
    EXPECT_EQ(openDialogs().size(), 1) << "the store told again";
    click(openDialogs("mobileConfirmDialog")
              .first()
              ->findChild<QPushButton *>(QStringLiteral("action.cancel")));
    pumpEvents(100);
    EXPECT_EQ(count("POST", "/api/pos/table-cleaning/"), 1u);
}

TEST_F(Floor, ALongPressKeepsAndReleasesAFreeTableAndOffersNothingElsewhere)
{
    mobile::OutletScreen &floor = open();
    chooseArea(floor, QStringLiteral("4"));

    QMenu *menu = longPress(floor, tile(floor, "P09"));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions().first()->text(), tr("title.noActionAvailable"));
    EXPECT_FALSE(menu->actions().first()->isEnabled());
    saveFloorShotWithMenu(*frame, menu, "long_press_none");
    menu->close();
    pumpEvents(10);

    menu = longPress(floor, tile(floor, "P01"));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->actions().first()->text(), tr("action.keep"));
    saveFloorShotWithMenu(*frame, menu, "long_press_keep");
    choose(menu);
    ASSERT_TRUE(waitUntil([&] { return count("POST", "/api/pos/table-keep/") == 1; }));
    const Json keep = server.requests().last("POST", "/api/pos/table-keep/")->json();
    EXPECT_EQ(keep.value("keep", Json()), Json::array({"P01"}));
    ASSERT_TRUE(waitUntil([&] { return tile(floor, "P01")->label() == "Reserved"; }));

    // The kept table now ignores a tap and offers its release.
    menu = longPress(floor, tile(floor, "P01"));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->actions().first()->text(), tr("action.unkeep"));
    choose(menu);
    ASSERT_TRUE(waitUntil([&] { return count("POST", "/api/pos/table-keep/") == 2; }));
    const Json unkeep = server.requests().last("POST", "/api/pos/table-keep/")->json();
    ASSERT_TRUE(unkeep.value("unkeep", Json()).is_array());
    EXPECT_EQ(unkeep["unkeep"].size(), 1u);
}

TEST_F(Floor, MergeGathersFreeTablesIntoOneGuestScreen)
{
    mobile::OutletScreen &floor = open();
    EXPECT_FALSE(floor.okButton()->isEnabled());

    // An empty selection does nothing.
    click(floor.mergeButton());
    EXPECT_EQ(floor.mergeButton()->text(), tr("action.unMerge"));
    click(floor.okButton());
    pumpEvents(20);
    EXPECT_EQ(navigator().depth(), 2);
    EXPECT_FALSE(floor.actionBloc().isMergeMode());

    // Leaving merge mode by its button returns the selection to Ready.
    click(floor.mergeButton());
    click(tile(floor, "H01"));
    click(tile(floor, "H02"));
    // A kept table joins no selection.
    click(tile(floor, "H08"));
    ASSERT_EQ(floor.tableBloc().mergingTables().size(), 2);
    EXPECT_EQ(tile(floor, "H01")->headerColor(), QColor::fromRgb(CommonColor::tableMerge));
    click(floor.mergeButton());
    EXPECT_TRUE(floor.tableBloc().mergingTables().isEmpty());
    EXPECT_EQ(tile(floor, "H01")->label(), "Ready");
    EXPECT_EQ(tile(floor, "H01")->headerColor(), QColor::fromRgb(CommonColor::tableReady));

    // OK opens the guest screen with both.
    click(floor.mergeButton());
    click(tile(floor, "H03"));
    click(tile(floor, "H04"));
    saveFloorShot(*frame, "merge_selection");
    click(floor.okButton());
    ASSERT_TRUE(waitUntil([&] { return pageAs<mobile::CreateTableScreen>() != nullptr; }));
    auto *guests = pageAs<mobile::CreateTableScreen>();
    keyClicks(guests->numberField(), "2");
    click(guests->okButton());
    ASSERT_TRUE(waitUntil([&] { return count("POST", "/api/pos/tables/") == 1; }));
    const Json body = server.requests().last("POST", "/api/pos/tables/")->json();
    EXPECT_EQ(body.value("table_codes", Json()), Json::array({"H03", "H04"}));
}

} // namespace
} // namespace brevane::test

namespace brevane::test {
namespace {

// Not a timed test: the figures of a refresh of an area of 200 tables are printed for review.
TEST_F(HandheldFloor, BenchmarkAnAreaOf200TablesFromTheReplyToTheRepaint)
{
    const char *statuses[] = {"Ready", "Order", "Check", "Keep", "Escort", "PrintError"};
    server.data().updateAll([&](Json &documents) {
        for (int i = 1; i <= 200; ++i) {
            char code[8];
            std::snprintf(code, sizeof code, "R%03d", i);
            documents["tables"]["tables"].push_back(
                Json{{"table_code", code},
                     {"table_name", std::string("Roof ") + code},
                     {"table_status", statuses[i % 6]},
                     {"table_type", "normal"},
                     {"tag_number", "1"},
                     {"tag_name", "Main hall"},
                     {"area_code", "A1"},
                     {"area_name", "Main hall"},
                     {"order", nullptr}});
        }
    });
    // The Main hall: its eight tables and the 200.
    mobile::OutletScreen &floor = open();
    ASSERT_EQ(floor.tiles().size(), 208);

    QElapsedTimer clockFromClick;
    qint64 replyAt = 0;
    qint64 drawnAt = 0;
    QObject::connect(&floor.tableBloc(), &BlocBase::stateChanged, &floor, [&] {
        if (holds_alternative<TableLoadingSuccess>(floor.tableBloc().state()))
            replyAt = clockFromClick.nsecsElapsed();
    });
    std::vector<double> totals;
    std::vector<double> redraws;
    for (int run = 0; run < 5; ++run) {
        replyAt = 0;
        clockFromClick.start();
        click(floor.refreshButton());
        ASSERT_TRUE(waitUntil([&] { return replyAt != 0 && floor.tiles().size() == 208; }));
        frame->repaint();
        drawnAt = clockFromClick.nsecsElapsed();
        totals.push_back(drawnAt / 1e6);
        redraws.push_back((drawnAt - replyAt) / 1e6);
    }
    std::sort(totals.begin(), totals.end());
    std::sort(redraws.begin(), redraws.end());
    // The floor's own handler runs first: `replyAt` is when the reply is read and the tiles
    // are built; the rest is the repaint.
    std::cout << "[ BENCH    ] 200 tables: click to repainted median " << totals[2] << " ms (max "
              << totals[4] << "), of which the repaint median " << redraws[2] << " ms (max "
              << redraws[4] << ")\n";
    saveFloorShot(*frame, "floor_200_tables");
}

} // namespace
} // namespace brevane::test
