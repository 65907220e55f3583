/*
 * Tests two ways of choosing on the handheld, both over the top screen: the guest screen with its
 * number and region, and the dialog that picks tables. The guest tests type and tap, then check
 * the request the server recorded, the fixture's list of opened orders or the value handed back on
 * closing. The chooser tests get their answer through a callback, where no value and an empty list
 * mean different things. Both fixtures return only after the first data has loaded, so the taps
 * that follow meet finished widgets.
 */
#include "tests/integration/handheld_floor/floor_fixture.h"

#include "app/application/order_update/order_update_bloc.h"
#include "app/view_mobile/dialogs/popup_update_field.h"
#include "app/widgets/snack_bar.h"

#include <QLineEdit>
#include <QRadioButton>

namespace brevane::test {
namespace {

// The guest screen, pushed over the top screen as its callers push it.
class GuestScreen : public HandheldFloor
{
protected:
    // Signs in, then pushes the screen `make` builds.
    mobile::CreateTableScreen &push(const std::function<mobile::CreateTableScreen *()> &make,
                                    std::optional<QVariant> *result = nullptr)
    {
        storeConnection();
        storeSignIn(QStringLiteral("1111"), "S01");
        start();
        EXPECT_TRUE(waitForOnly<mobile::TopScreen>());
        // Built only now, with the app running and signed in, which is why callers hand over a
        // function and not a finished screen.
        mobile::CreateTableScreen *screen = make();
        // The value arrives when the screen closes, long after push has returned, so the variable
        // behind `result` has to outlive the screen.
        navigator().push(screen, {}, [result](const QVariant &value) {
            if (result)
                *result = value;
        });
        // The regions are loaded after the screen is shown; callers use the first or last row
        // without waiting themselves.
        EXPECT_TRUE(waitUntil([&] { return !screen->regionRows().isEmpty(); }));
        return *screen;
    }

    // Reads the table from the server's current data by its code alone. The status is not looked
    // at, so the caller has to name a free one.
    Table freeTable(const char *code)
    {
        const Json tables = server.data().get("tables");
        for (const Json &table : tables["tables"]) {
            if (table["table_code"] == code)
                return Table::fromJson(table);
        }
        ADD_FAILURE() << code;
        return {};
    }

    // Searches all widgets of the application, so it does not matter which one a snack bar belongs
    // to. Hidden bars are left out, as one may still exist after its message has gone.
    QList<SnackBar *> snackBars()
    {
        QList<SnackBar *> bars;
        for (QWidget *widget : QApplication::allWidgets()) {
            if (auto *bar = qobject_cast<SnackBar *>(widget); bar && bar->isVisible())
                bars << bar;
        }
        return bars;
    }
};

TEST_F(GuestScreen, TheNumberTakesTwoDigitsAndRefusesEmptyOrZero)
{
    std::optional<QVariant> result;
    mobile::CreateTableScreen &screen =
        push([&] { return new mobile::CreateTableScreen({}, 0, QString(), false, std::nullopt); },
             &result);
    struct Case
    {
        const char *typed;
        const char *shown;
        bool refused;
    };
    // Anything but digits is dropped while typing, so "a-1b+2" leaves "12", and of "123" the third
    // digit is not taken. Empty, "0" and "00" can be typed but are refused on OK.
    const std::vector<Case> cases = {
        {"", "", true}, {"0", "0", true}, {"00", "00", true}, {"a-1b+2", "12", false},
        {"123", "12", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        // One screen serves all the cases, so each has to start from an empty field.
        screen.numberField()->clear();
        screen.numberField()->setFocus();
        keyClicks(screen.numberField(), QString::fromLatin1(c.typed));
        EXPECT_EQ(screen.numberField()->text(), c.shown);
        // Numbers that are accepted are not confirmed here: OK would close the screen the next
        // cases still need.
        if (!c.refused)
            continue;
        click(screen.okButton());
        EXPECT_EQ(screen.numberError(), "Please enter the value greater 0");
        EXPECT_EQ(pageAs<mobile::CreateTableScreen>(), &screen);
    }
    saveFloorShot(*frame, "guest_refused");

    // Choose only: the text as typed and the chosen region go back.
    screen.numberField()->clear();
    // The leading zero shows that the text itself is returned; a number would come back as 5.
    keyClicks(screen.numberField(), "05");
    QRadioButton *region = screen.regionRows().last();
    const QString race = region->property("race").toString();
    click(region);
    // The choice is confirmed through the screen's own region code before OK reads it.
    ASSERT_TRUE(waitUntil([&] { return screen.regionCode() == race; }));
    click(screen.okButton());
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    const QVariantMap map = result->toMap();
    EXPECT_EQ(map.value("guest").toString(), "05");
    EXPECT_EQ(map.value("regionCode").toString(), race);
}

TEST_F(GuestScreen, OpeningAFreeTableReplacesTheScreenByTheOrder)
{
    // With a table given, OK opens that table on the server instead of handing the values back.
    mobile::CreateTableScreen &screen = push([&] { return new mobile::CreateTableScreen(
        {freeTable("H01")}, 0, QString(), true, std::nullopt); });
    ASSERT_GE(screen.regionRows().size(), 1);
    QRadioButton *region = screen.regionRows().first();
    const QString race = region->property("race").toString();
    click(region);
    ASSERT_TRUE(waitUntil([&] { return screen.regionCode() == race; }));
    keyClicks(screen.numberField(), "4");
    saveFloorShot(*frame, "guest_regions");
    click(screen.okButton());
    ASSERT_TRUE(waitUntil([&] { return opened.size() == 1; }));
    const Json body = server.requests().last("POST", "/api/pos/tables/")->json();
    // The typed "4" is sent as a number. A key missing from the body would read as null here and
    // fail the comparison.
    EXPECT_EQ(body.value("guest", Json()), 4);
    EXPECT_EQ(body.value("race", Json()), race.toStdString());
    EXPECT_EQ(body.value("is_desktop", Json()), false);
    // The guests and the region travel with the opening itself, so no second request may follow to
    // set them.
    EXPECT_EQ(count("POST", "/api/pos/guest-info-update/"), 0u);
    EXPECT_TRUE(opened[0].replaceTop);
    EXPECT_EQ(opened[0].request.key.tableCode, "H01");
    EXPECT_EQ(opened[0].request.key.tableName, "Hall 1");
    EXPECT_EQ(opened[0].request.key.storeCode, "ST01");
    // The order code is given by the server, so the test asks only that there is one.
    EXPECT_GT(opened[0].request.key.orderCode, 0);
    EXPECT_FALSE(opened[0].request.key.openDate.isEmpty());
    // The top screen and the order make 2. With the guest screen still underneath it would be 3.
    ASSERT_TRUE(waitUntil([&] { return navigator().depth() == 2; }));
    EXPECT_EQ(page()->objectName(), "OrderDetailDouble");
}

TEST_F(GuestScreen, ARefusedOpeningStaysWithItsMessage)
{
    mobile::CreateTableScreen &screen = push([&] { return new mobile::CreateTableScreen(
        {freeTable("H02")}, 0, QString(), false, std::nullopt); });
    // The refusal is a normal reply with status 200 and a null result, so the screen has to look
    // at the content and not just at the status.
    server.setFault("POST", "/pos/tables/", RouteFault::reply(200, Json{{"result", Json()}}));
    keyClicks(screen.numberField(), "2");
    click(screen.okButton());
    ASSERT_TRUE(waitUntil([&] { return !snackBars().isEmpty(); }));
    EXPECT_EQ(snackBars().first()->text(), tr("openTableFailed"));
    saveFloorShot(*frame, "guest_open_refused");
    EXPECT_EQ(pageAs<mobile::CreateTableScreen>(), &screen);
    EXPECT_TRUE(opened.empty());
}

TEST_F(GuestScreen, AnUpdateClosesOnlyWhenTheServerTookIt)
{
    OrderKey key;
    // An order key in place of a table turns OK into an update of an existing order, and the 3
    // passed along is the guest count the field starts with.
    key.storeCode = QStringLiteral("ST01");
    key.openDate = QStringLiteral("20260115");
    key.orderCode = 1;
    mobile::CreateTableScreen &screen =
        push([&] { return new mobile::CreateTableScreen({}, 3, QString(), true, key); });
    EXPECT_EQ(screen.numberField()->text(), "3");

    // Refused: the screen stays with its values, and one alert tells of it.
    server.setFault("POST", "/pos/guest-info-update/",
                    RouteFault::error(500, "internalServerError"));
    screen.numberField()->clear();
    keyClicks(screen.numberField(), "6");
    click(screen.okButton());
    // The bloc's failure comes first and the alert after it, so they are waited for one after the
    // other.
    ASSERT_TRUE(waitUntil([&] {
        return holds_alternative<order_update::RequestFailure>(screen.orderUpdateBloc().state());
    }));
    ASSERT_TRUE(waitUntil([] { return !openDialogs().isEmpty(); }));
    // Gives a second alert the time to show up; counting at once could find one dialog just
    // because the other was not there yet.
    pumpEvents(30);
    EXPECT_EQ(openDialogs().size(), 1);
    EXPECT_EQ(pageAs<mobile::CreateTableScreen>(), &screen);
    EXPECT_EQ(screen.numberField()->text(), "6");
    for (QDialog *dialog : openDialogs())
        dialog->reject();

    // Taken: the screen closes.
    server.clearFaults();
    // The 6 is not typed again: the second request takes it from the field, which shows that the
    // refusal left the value usable.
    click(screen.okButton());
    ASSERT_TRUE(waitForOnly<mobile::TopScreen>());
    const Json body = server.requests().last("POST", "/api/pos/guest-info-update/")->json();
    EXPECT_EQ(body.value("guest", Json()), 6);
}

// The table chooser over the top screen.
class TableChooser : public HandheldFloor
{
protected:
    // Opens the dialog for an order's sequence, or for a new order when there is none, and returns
    // its content once the first area has loaded. The answer arrives later in `answered` and
    // `answer`.
    mobile::ChooseTableContent *openChooser(std::optional<qint64> sequence)
    {
        // A test may open the chooser several times; the app is signed in and started only for the
        // first.
        if (!frame) {
            storeConnection();
            storeSignIn(QStringLiteral("1111"), "S01");
            start();
            EXPECT_TRUE(waitForOnly<mobile::TopScreen>());
        }
        // Cleared before the dialog opens, or the answer of the one before would end the next wait
        // at once.
        answered = false;
        answer.reset();
        dialog = mobile::PopupUpdateField::showDialogSelectTable(
            page(), mobile::App::instance().httpErrorBloc(), QStringLiteral("Tables"), sequence,
            [this](std::optional<QList<Table>> tables) {
                answered = true;
                answer = std::move(tables);
            });
        auto *content = dialog->findChild<mobile::ChooseTableContent *>();
        EXPECT_TRUE(waitUntil(
            [&] { return holds_alternative<TableLoadingSuccess>(content->tableBloc().state()); }));
        pumpEvents(10);
        return content;
    }

    // The same name as the floor's helper but for the dialog, whose buttons are called
    // "chooseArea_" and the area's number.
    void chooseArea(mobile::ChooseTableContent *content, const QString &area)
    {
        for (QPushButton *button : content->areaButtons()) {
            if (button->objectName() == QStringLiteral("chooseArea_") + area)
                click(button);
        }
        // The state must be loaded and belong to the wanted area, since the area before it was in
        // the loaded state too.
        EXPECT_TRUE(waitUntil([&] {
            const auto *s = get_if<TableLoadingSuccess>(&content->tableBloc().state());
            return s && s->areaKey == area;
        }));
        pumpEvents(10);
    }

    // Keeps the order of the dialog, so comparing with a list checks the order as well.
    QStringList shownCodes(mobile::ChooseTableContent *content)
    {
        QStringList codes;
        for (const TableRef &table : content->shownTables())
            codes << table->idText();
        return codes;
    }

    mobile::TableX *tileOf(mobile::ChooseTableContent *content, const QString &code)
    {
        for (mobile::TableX *tile : content->tiles()) {
            if (tile->objectName() == QStringLiteral("chooseTable_") + code)
                return tile;
        }
        ADD_FAILURE() << code.toStdString();
        return nullptr;
    }

    // Becomes null by itself when the dialog is deleted, so it never points at one that is gone.
    QPointer<QDialog> dialog;
    bool answered = false;
    // No value means the dialog was dismissed, an empty list means OK without a choice, and
    // otherwise it holds the chosen tables. `answered` is kept apart, because a missing value
    // alone cannot tell a dismissal from a dialog still open.
    std::optional<QList<Table>> answer;
};

TEST_F(TableChooser, ListsFreeTablesAndTheOrdersOwnOneAreaAtATime)
{
    // Order 7 sits at P03.
    server.data().updateAll([](Json &documents) {
        // A copy of the demo's first order, given its own sequence, id and table so that it stands
        // beside the original.
        Json order = documents["orders"][0];
        order["order_sequence"] = 7;
        order["id"] = 70;
        order["table_code"] = "P03";
        documents["orders"].push_back(order);
        for (Json &table : documents["tables"]["tables"]) {
            // The table has to point back at the order. P03 has the status "Order" and is not
            // free, so the key is what lets it appear for order 7.
            if (table["table_code"] == "P03")
                table["order_key"] = Json{{"open_date", "20260115"}, {"order_sequence", 7}};
        }
    });
    struct Case
    {
        const char *name;
        std::optional<qint64> sequence;
        QStringList patio;
    };
    // The two lists differ in P03 only: the order's own table is offered to that order and hidden
    // from a new one.
    const std::vector<Case> cases = {
        {"stored order 7", 7, {"P01", "P03", "P15", "P16", "P19", "P20"}},
        {"new order", std::nullopt, {"P01", "P15", "P16", "P19", "P20"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        mobile::ChooseTableContent *content = openChooser(c.sequence);
        // The first area without a tap.
        EXPECT_EQ(shownCodes(content).size(), 7); // Hall 1 to 7 are free; H08 is kept
        EXPECT_TRUE(content->areaButtons().first()->property("current").toBool());
        chooseArea(content, QStringLiteral("4"));
        EXPECT_EQ(shownCodes(content), c.patio);
        saveFloorShot(*frame, c.sequence ? "chooser_stored_order" : "chooser_new_order");
        // Dismissing still calls back, but without a value, and the next case can then open its
        // own dialog.
        dialog->reject();
        ASSERT_TRUE(waitUntil([&] { return answered; }));
        EXPECT_FALSE(answer.has_value());
    }
}

TEST_F(TableChooser, ATapTogglesAndAnAreaChangeEmptiesTheChoice)
{
    mobile::ChooseTableContent *content = openChooser(std::nullopt);
    click(tileOf(content, "H01"));
    click(tileOf(content, "H02"));
    click(tileOf(content, "H03"));
    // The second tap on H02 takes it out again, so of three tapped tables H01 and H03 remain.
    click(tileOf(content, "H02"));
    EXPECT_TRUE(tileOf(content, "H01")->isSelected());
    EXPECT_FALSE(tileOf(content, "H02")->isSelected());
    ASSERT_EQ(content->chosen().size(), 2);

    // Area 5 is the Bar. The choice must be empty before anything is tapped there, so H01 and H03
    // cannot end up in the answer with B02.
    chooseArea(content, QStringLiteral("5"));
    EXPECT_TRUE(content->chosen().isEmpty());
    click(tileOf(content, "B02"));
    click(dialog->findChild<QPushButton *>(QStringLiteral("action.ok")));
    ASSERT_TRUE(waitUntil([&] { return answered; }));
    ASSERT_TRUE(answer.has_value());
    ASSERT_EQ(answer->size(), 1);
    EXPECT_EQ(answer->first().idText(), "B02");

    // OK with nothing chosen: an empty list. A tap outside: nothing.
    content = openChooser(std::nullopt);
    click(dialog->findChild<QPushButton *>(QStringLiteral("action.ok")));
    ASSERT_TRUE(waitUntil([&] { return answered; }));
    ASSERT_TRUE(answer.has_value());
    EXPECT_TRUE(answer->isEmpty());

    openChooser(std::nullopt);
    // A point in the corner of the dialog, which counts as outside the chooser. It answers like a
    // dismissal, unlike OK with nothing chosen just above.
    click(dialog, QPoint(2, 2));
    ASSERT_TRUE(waitUntil([&] { return answered; }));
    EXPECT_FALSE(answer.has_value());
}

} // namespace
} // namespace brevane::test
