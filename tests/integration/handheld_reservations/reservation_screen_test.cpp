// The handheld reservation list against the stand-in store server: what is listed and how, the
// status filter and the time window, and where a tap on a reservation leads.
#include "app/view_mobile/routes/order_detail_opener.h"
#include "app/view_mobile/screens/receipt/receipt_detail_screen.h"
#include "app/view_mobile/screens/reservation/reservation_screen.h"
#include "app/view_mobile/screens/reservation/reservation_status.h"
#include "app/view_mobile/screens/top/function_list.h"
#include "tests/integration/handheld_reservations/reservations_fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

using namespace brevane;
using namespace brevane::test;

namespace {

// The tests count the requests on this route to know when the list is up to date, and set faults
// on it to slow down or fail a search.
constexpr const char *kSearch = "/pos/table-check/reservation/search/";

// Opens the list from the top screen and follows it by counting searches. The expected count is
// the total since the test began, so each refresh, return or new visit raises it by one. The
// constructor adds its data before any sign-in, so the first search already finds it.
class ReservationScreenTest : public HandheldReservations
{
protected:
    ReservationScreenTest()
    {
        server.data().updateAll([&](Json &documents) {
            // The tile that openList() taps is looked up by this feature code.
            documents["store"]["features"].push_back({{"feature_id", "RESERVATION_SCREEN"},
                                                      {"feature_name", "Reservation Screen"},
                                                      {"is_active", true},
                                                      {"mandatory", false}});
            // A reference into the documents, so the edits reach the server's data. Entries are
            // appended only after the loop, because growing the array while iterating could
            // invalidate its iterators.
            Json &list = documents["reservations"];
            for (Json &r : list) {
                // A cancelled reservation whose start has passed.
                if (r["id"] == "tc-r5")
                    r["start_at"] = "2026-01-15T10:00:00+07:00";
            }
            // A status the service added later, one ahead and one past.
            Json walkIn = list[2];
            // walkIn is a copy, so the reservation it was taken from stays unchanged.
            walkIn["id"] = "tc-walk";
            walkIn["status"] = "walk_in";
            walkIn["start_at"] = "2026-01-15T14:00:00+07:00";
            list.push_back(walkIn);
            // push_back stored a copy, so reusing the object leaves the 14:00 entry as it was.
            // With the same status at 11:00, only the start time can explain why one is listed and
            // the other is not.
            walkIn["id"] = "tc-walk-past";
            walkIn["start_at"] = "2026-01-15T11:00:00+07:00";
            list.push_back(walkIn);
        });
    }

    // Opens the list from the top screen's tile and waits for the first search's rows.
    mobile::ReservationScreen *openList(size_t searches = 1)
    {
        auto *top = pageAs<mobile::TopScreen>();
        if (!top)
            return nullptr;
        // The tiles may appear some time after sign-in, so the tap has to wait for this one.
        EXPECT_TRUE(waitUntil([&] { return tile(*top, "RESERVATION_SCREEN") != nullptr; }));
        click(tile(*top, "RESERVATION_SCREEN"));
        auto *screen = pageAs<mobile::ReservationScreen>();
        if (!screen)
            return nullptr;
        EXPECT_EQ(navigator().currentRoute().name, mobile::Routes::reservation);
        // On a second visit the caller passes the running total: after two searches in the first
        // visit it is 3, not 1.
        EXPECT_TRUE(waitUntil([&] { return listSettled(*screen, searches); }));
        return screen;
    }

    static mobile::FunctionTile *tile(mobile::TopScreen &top, const char *feature)
    {
        for (mobile::FunctionTile *t : top.body()->functionList()->tiles())
            if (t->entry().featureCode == QLatin1String(feature))
                return t;
        return nullptr;
    }

    // `searches` searches answered and the list shows the last one.
    bool listSettled(mobile::ReservationScreen &screen, size_t searches)
    {
        // The count rises when the request arrives, the handlers finish later and the list may
        // still be loading after that, so all three are needed. The count must match exactly, so
        // an unexpected extra search makes the wait fail.
        return count("POST", kSearch) == searches && reservations().runningHandlers() == 0 &&
               !screen.list()->isLoading();
    }

    // Keeps the order on screen, so a comparison checks the sorting as well as the selection.
    static QStringList shownIds(mobile::ReservationScreen &screen)
    {
        QStringList ids;
        for (auto *row : screen.list()->rows())
            ids << row->reservation().id;
        return ids;
    }

    // Returns null for a reservation that is not listed.
    static mobile::reservation_screen::ReservationRow *row(mobile::ReservationScreen &screen,
                                                           const QString &id)
    {
        for (auto *r : screen.list()->rows())
            if (r->reservation().id == id)
                return r;
        return nullptr;
    }

    // Gives one entry per row, repeats included, so the comparison also notices when a row with a
    // repeated status is lost.
    static QStringList shownStatuses(mobile::ReservationScreen &screen)
    {
        QStringList statuses;
        for (auto *row : screen.list()->rows())
            statuses << row->reservation().status;
        return statuses;
    }

    // Reads the newest search without checking that there is one, so call it only after a search
    // was sent.
    Json lastSearch() { return server.requests().last("POST", kSearch)->json(); }

    // The chips share one object name, so the visible text tells them apart. No match gives null.
    static QAbstractButton *chip(QDialog *dialog, const QString &name)
    {
        for (auto *button :
             dialog->findChildren<QAbstractButton *>(QStringLiteral("reservationFilterChip")))
            if (button->text() == name)
                return button;
        return nullptr;
    }
    // The names come in the dialog's own chip order, not in the order of the taps.
    static QStringList chosen(QDialog *dialog)
    {
        QStringList names;
        for (auto *button :
             dialog->findChildren<QAbstractButton *>(QStringLiteral("reservationFilterChip")))
            if (button->isChecked())
                names << button->text();
        return names;
    }
};

TEST(ReservationStatuses, NamesGroupsAndColoursFollowTheStatusTable)
{
    using namespace mobile::ReservationColorState;
    EXPECT_EQ(allStatuses().size(), 23);
    // The two groups together hold 22 statuses, one fewer than the whole table.
    EXPECT_EQ(beforeSeatedStatus().size() + afterSeatedStatus().size() + 1, 23);
    struct Case
    {
        const char *text;
        const char *name;
    };
    // Each underscore or hyphen becomes one space and each word starts with a capital. Nothing is
    // collapsed, so "a__b" keeps two spaces, and a single letter or a trailing digit works too.
    const Case names[] = {
        {"call_absent", "Call Absent"},
        {"waitlist_called", "Waitlist Called"},
        {"noshow", "Noshow"},
        {"a__b", "A  B"},
        {"x", "X"},
        {"check-req 2", "Check Req 2"},
    };
    for (const Case &c : names)
        EXPECT_EQ(regexStateStatus(QString::fromLatin1(c.text)), QString::fromLatin1(c.name));

    struct Colour
    {
        const char *status;
        QRgb rgb;
        int alpha;
    };
    // A status without a colour of its own falls back to the opaque ready colour. The match is
    // case-sensitive, so "Pending" gets the fallback while "pending" has its own colour at alpha
    // 204, which is 80 percent of 255.
    const Colour colours[] = {
        {"pending", RevervationStatusColor::tentative, 204},
        {"cancelled", RevervationStatusColor::cancelled, 153},
        {"rejected", RevervationStatusColor::deleted, 151},
        {"seated", RevervationStatusColor::seated, 255},
        {"waitlist_called", RevervationStatusColor::paged, 255},
        {"walk_in", RevervationStatusColor::ready, 255},
        {"Pending", RevervationStatusColor::ready, 255},
    };
    for (const Colour &c : colours) {
        SCOPED_TRACE(c.status);
        const mobile::RColor colour = getRevervationRColor(QString::fromLatin1(c.status));
        // rgb() leaves the transparency out, so the alpha is compared separately.
        EXPECT_EQ(colour.textColor.rgb(), QColor(c.rgb).rgb());
        EXPECT_EQ(colour.textColor.alpha(), c.alpha);
        EXPECT_EQ(colour.markerColor, colour.textColor);
    }
    // An unknown status counts as seated, which is why the list drops such a reservation once its
    // start has passed.
    Reservation walkIn;
    walkIn.status = QStringLiteral("walk_in");
    EXPECT_EQ(walkIn.seatedStatus(), SeatedStatus::OnSeated);
}

TEST(ReservationStatuses, TheFilterTapRuleKeepsAllAndSingleStatusesApart)
{
    using mobile::ReservationListFilter::toggled;
    struct Case
    {
        QStringList before;
        const char *tapped;
        QStringList after;
    };
    // "all" and single statuses replace each other: tapping "all" clears the singles, and tapping
    // a single clears "all". Tapping a chosen entry removes it, including every repeat, so two
    // "pending" entries become none. A new single goes to the end of the list.
    const Case cases[] = {
        {{}, "pending", {"pending"}},
        {{"pending"}, "all", {"all"}},
        {{"all"}, "pending", {"pending"}},
        {{"pending", "seated"}, "pending", {"seated"}},
        {{"pending"}, "pending", {}},
        {{"all"}, "all", {}},
        {{"pending", "pending"}, "pending", {}},
        {{"pending"}, "seated", {"pending", "seated"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tapped);
        EXPECT_EQ(toggled(c.before, QString::fromLatin1(c.tapped)), c.after);
    }
}

TEST_F(ReservationScreenTest, OpeningListsTheWindowOfTheSettingsSortedWithTheRowsTexts)
{
    signIn();
    // The window is stored before the list opens, so the very first search must already use it.
    settings().add(EMobileSettingChange{Json{{"beforeMinus", 60}, {"afterMinus", 90}}});
    mobile::ReservationScreen *screen = openList();
    ASSERT_TRUE(screen);
    const Json sent = lastSearch();
    // Comparing the dumped text pins the whole body: the order of the keys, the explicit null and
    // the absence of further fields.
    EXPECT_EQ(sent.dump(), R"({"store_code":"ST01","by_date":"2026-01-15","without_status":null,)"
                           R"("before_minus":60,"after_minus":90})");
    // The seated reservation and the other status whose start passed are left out; the
    // cancelled one whose start passed is listed; all by start.
    EXPECT_EQ(shownIds(*screen), (QStringList{"tc-r5", "tc-r2", "tc-r3", "tc-r13", "tc-r4",
                                              "tc-r14", "tc-walk", "tc-r10", "tc-r11", "tc-r12"}));
    saveReservationShot(*frame, QStringLiteral("reservation_list"));

    struct Case
    {
        const char *id;
        QStringList names;
        mobile::reservation_screen::ReservationRow::Party party;
    };
    // The first name line holds the service's tables and the second the POS tables, each joined
    // with commas when there are several. The party numbers are adults, children and babies, so
    // {2, 1, 0} means two adults and one child.
    const Case cases[] = {
        {"tc-r2", {"TC-5", "Hall 5"}, {2, 1, 0}},
        {"tc-r3", {"TC-1,TC-2", "Hall 1,Hall 2"}, {4, 0, 0}},
        // A POS table without a POS name maps to nothing.
        {"tc-r4", {"TC-9", "No mapping"}, {2, 0, 0}},
        // In use: the POS tables of its order.
        {"tc-r11", {"TC-4", "Terrace 4"}, {4, 1, 0}},
        {"tc-r13", {"TC-1,TC-2,TC-5,TC-6", "Hall 1,Hall 2,Hall 5,Hall 6"}, {2, 0, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        auto *r = row(*screen, QString::fromLatin1(c.id));
        ASSERT_TRUE(r);
        EXPECT_EQ(r->nameLines(), c.names);
        EXPECT_EQ(r->party().adults, c.party.adults);
        EXPECT_EQ(r->party().children, c.party.children);
        EXPECT_EQ(r->party().babies, c.party.babies);
    }
    auto *r13 = row(*screen, QStringLiteral("tc-r13"));
    EXPECT_EQ(r13->customerLine(), QStringLiteral("[0908777888] Thao Nguyen"));
    // Built with a fixed +07:00 offset and then turned to local time, so the test passes in any
    // time zone. 5400 seconds are 90 minutes: at +07:00 the line reads "12:45 - 14:15" with a
    // trailing space.
    const QDateTime start(QDate(2026, 1, 15), QTime(12, 45), QTimeZone(7 * 3600));
    EXPECT_EQ(r13->timeLine(),
              start.toLocalTime().toString(QStringLiteral("HH:mm")) + QStringLiteral(" - ") +
                  start.addSecs(5400).toLocalTime().toString(QStringLiteral("HH:mm")) +
                  QStringLiteral(" "));
    // The row applies the same fallback colour to an unknown status as the colour table does.
    EXPECT_EQ(
        mobile::reservation_row::tColor(row(*screen, QStringLiteral("tc-walk"))->reservation())
            .textColor.rgb(),
        QColor(RevervationStatusColor::ready).rgb());

    // The memo in full; a tap outside closes it.
    click(r13->memoButton());
    const QList<QDialog *> memo = openDialogs(QStringLiteral("reservationMemoDialog"));
    ASSERT_EQ(memo.size(), 1);
    // The expected memo comes from the server's data, so any shortening in the dialog would show
    // up as a difference.
    EXPECT_EQ(memo.first()->findChild<QLabel *>(QStringLiteral("reservationMemoText"))->text(),
              QString::fromStdString(reservationJson("tc-r13")["memo"].get<std::string>()));
    saveReservationShot(*frame, QStringLiteral("reservation_memo"));
    click(memo.first(), QPoint(5, 5));
    EXPECT_TRUE(waitUntil([&] { return openDialogs().isEmpty(); }));
    // Depth 2 is the top screen plus the list. The tap on the memo button must not also count as a
    // tap on its row.
    EXPECT_EQ(navigator().depth(), 2) << "the memo opens no order";
}

// A failed search empties the list and says it could not be read, not that the day has none.
TEST_F(ReservationScreenTest, ALoadShowsTheProgressOverTheOldRowsAndAFailedSearchSaysSo)
{
    signIn();
    mobile::ReservationScreen *screen = openList();
    ASSERT_TRUE(screen);
    const int rows = int(screen->list()->rows().size());
    // With an empty list the later check that the old rows stay would prove nothing.
    ASSERT_GT(rows, 0);
    EXPECT_FALSE(screen->list()->progress()->isVisible());
    EXPECT_FALSE(screen->list()->noData()->isVisible());

    // Slows one search so that the loading state can be observed before the reply arrives.
    server.setFault("POST", kSearch, RouteFault::delay(600).times(1));
    click(screen->refreshButton());
    ASSERT_TRUE(waitUntil([&] { return screen->list()->isLoading(); }));
    EXPECT_TRUE(screen->list()->progress()->isVisible());
    // Loading covers the rows instead of removing them; they change only with the answer.
    EXPECT_EQ(int(screen->list()->rows().size()), rows) << "the old rows stay under it";
    ASSERT_TRUE(waitUntil([&] { return listSettled(*screen, 2); }, 5000));
    EXPECT_FALSE(screen->list()->progress()->isVisible());

    server.setFault("POST", kSearch, RouteFault::error(500, "tablecheckUnavailable").times(1));
    click(screen->refreshButton());
    // A search that fails still counts as sent, so the total goes up to 3.
    ASSERT_TRUE(waitUntil([&] { return listSettled(*screen, 3); }));
    EXPECT_TRUE(screen->list()->rows().isEmpty());
    EXPECT_TRUE(screen->list()->noData()->isVisible());
    EXPECT_EQ(screen->list()->noData()->text(),
              brevane::tr(QStringLiteral("clientError.reservationLoadFailed")));
    // Closes whatever dialogs the failure may have opened, so that none remains after the test.
    for (QDialog *dialog : openDialogs())
        dialog->reject();
}

TEST_F(ReservationScreenTest, TheFilterNarrowsTheListAndARefreshListsEveryStatusAgain)
{
    signIn();
    mobile::ReservationScreen *screen = openList();
    ASSERT_TRUE(screen);
    // Taken before any choice, this is the reference for every later step that should show the
    // full list.
    const QStringList all = shownStatuses(*screen);
    click(screen->filterButton());
    const QList<QDialog *> dialogs = openDialogs(QStringLiteral("reservationFilterDialog"));
    ASSERT_EQ(dialogs.size(), 1);
    QDialog *dialog = dialogs.first();
    // 23 statuses plus the ALL chip.
    EXPECT_EQ(
        dialog->findChildren<QAbstractButton *>(QStringLiteral("reservationFilterChip")).size(),
        24);
    EXPECT_TRUE(chosen(dialog).isEmpty());
    // Every chip's name stands out from its colour ("Noshow" is a light grey).
    const auto luminance = [](QRgb c) {
        // Weighted brightness between 0 for black and 1 for white. Green weighs most, as it does
        // for the eye, so a plain average of the channels would misjudge some colours.
        return 0.2126 * qRed(c) / 255 + 0.7152 * qGreen(c) / 255 + 0.0722 * qBlue(c) / 255;
    };
    for (auto *button :
         dialog->findChildren<QAbstractButton *>(QStringLiteral("reservationFilterChip"))) {
        const QImage face = button->grab().toImage();
        // Sampled near the left edge at half height, where the chip shows its fill and not its
        // name.
        const QRgb fill = face.pixel(6, face.height() / 2);
        int contrasting = 0;
        // Searches only the middle of the chip, so borders and rounded corners do not count as
        // text. For a chip of 100 by 40 pixels this is x from 20 to 79 and y from 10 to 29. Each
        // pixel whose brightness differs from the fill by more than 0.4 adds one.
        for (int y = face.height() / 4; y < face.height() * 3 / 4; ++y) {
            for (int x = face.width() / 5; x < face.width() * 4 / 5; ++x)
                contrasting += std::abs(luminance(face.pixel(x, y)) - luminance(fill)) > 0.4;
        }
        EXPECT_GT(contrasting, 10) << button->text().toStdString();
    }

    struct Case
    {
        const char *tap;
        QStringList chosen;
        QStringList shown; // empty: every status
    };
    // The steps run in order on one open dialog, each starting from the choice the previous one
    // left. Paid joins Pending, ALL replaces both, and Pending then replaces ALL. The last step
    // leaves Pending chosen for the checks after the dialog closes.
    const Case cases[] = {
        {"Pending", {"Pending"}, {"pending"}},
        {"Paid", {"Pending", "Paid"}, {"pending", "paid"}},
        {"ALL", {"ALL"}, {}},
        {"Pending", {"Pending"}, {"pending"}},
        // Taking out the last choice shows every reservation.
        {"Pending", {}, {}},
        {"Pending", {"Pending"}, {"pending"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tap);
        click(chip(dialog, QString::fromLatin1(c.tap)));
        ASSERT_TRUE(waitUntil([&] { return chosen(dialog) == c.chosen; }));
        // An empty expectation stands for the full list recorded at the start.
        const QStringList expected = c.shown.isEmpty() ? all : c.shown;
        EXPECT_TRUE(waitUntil([&] { return shownStatuses(*screen) == expected; }))
            << shownStatuses(*screen).join(',').toStdString();
    }
    saveReservationShot(*frame, QStringLiteral("reservation_filter"));
    click(dialog->findChild<QPushButton *>(QStringLiteral("reservationFilterClose")));
    ASSERT_TRUE(waitUntil([&] { return openDialogs().isEmpty(); }));
    // Closing the dialog keeps the filter in force.
    EXPECT_EQ(shownStatuses(*screen), QStringList{"pending"});

    // A refresh lists every status while the choice stays; the next choice filters again.
    click(screen->refreshButton());
    // The total is only 2, the opening and this refresh, so none of the chip taps sent a search:
    // the filter works on the rows already loaded.
    ASSERT_TRUE(waitUntil([&] { return listSettled(*screen, 2); }));
    EXPECT_EQ(shownStatuses(*screen), all);
    // A missing field and an explicit null are both accepted; what matters is that the kept choice
    // is not sent to the server.
    EXPECT_FALSE(lastSearch().contains("without_status") &&
                 !lastSearch()["without_status"].is_null());
    click(screen->filterButton());
    dialog = openDialogs(QStringLiteral("reservationFilterDialog")).value(0);
    ASSERT_TRUE(dialog);
    // The choice and the list differ at this point: Pending is still marked although every status
    // is shown.
    EXPECT_EQ(chosen(dialog), QStringList{"Pending"});
    click(chip(dialog, QStringLiteral("Waiting")));
    // The new tap adds to the kept choice, so both statuses are filtered and not Waiting alone.
    EXPECT_TRUE(waitUntil([&] {
        return shownStatuses(*screen) == (QStringList{"pending", "waiting"});
    }));
    click(dialog, QPoint(5, 5));
    EXPECT_TRUE(waitUntil([&] { return openDialogs().isEmpty(); }));

    // A new visit starts without a choice and lists every status.
    navigator().pop();
    pumpEvents(10);
    // The third search belongs to the new visit; the first visit made two.
    screen = openList(3);
    ASSERT_TRUE(screen);
    EXPECT_TRUE(statusesOf(screen->filterBloc().state()).isEmpty());
    EXPECT_EQ(shownStatuses(*screen), all);
}

TEST_F(ReservationScreenTest, TheTimeWindowIsKeptEvenWhenCancelledAndOkRefreshesAndStoresIt)
{
    signIn();
    mobile::ReservationScreen *screen = openList();
    ASSERT_TRUE(screen);
    click(screen->timeButton());
    QDialog *dialog = openDialogs(QStringLiteral("mobileConfirmDialog")).value(0);
    ASSERT_TRUE(dialog);
    auto *before = dialog->findChild<QComboBox *>(QStringLiteral("reservationBeforeChoice"));
    auto *after = dialog->findChild<QComboBox *>(QStringLiteral("reservationAfterChoice"));
    ASSERT_TRUE(before && after);
    // Half-hour steps from 0.5 to 4.0 hours make eight entries, so index 7 is the last.
    EXPECT_EQ(before->count(), 8);
    EXPECT_EQ(before->itemText(0), QStringLiteral("0.5 h"));
    EXPECT_EQ(before->itemText(7), QStringLiteral("4.0 h"));
    EXPECT_EQ(before->currentText(), QStringLiteral("0.5 h"));
    // Changing the selection is enough for the page to take it over, before any button is pressed.
    before->setCurrentIndex(before->findText(QStringLiteral("2.0 h")));
    saveReservationShot(*frame, QStringLiteral("reservation_time"));
    click(dialog->findChild<QPushButton *>(QStringLiteral("action.cancel")));
    ASSERT_TRUE(waitUntil([&] { return openDialogs().isEmpty(); }));
    // Gives a search started by mistake time to reach the server before the count is checked.
    pumpEvents(50);
    EXPECT_EQ(count("POST", kSearch), 1u) << "cancel fetches nothing";
    // After cancel the new window is held by the page only; the stored setting keeps its 30
    // minutes until the next refresh.
    EXPECT_EQ(settings().data().beforeMinus, 30);

    click(screen->refreshButton());
    ASSERT_TRUE(waitUntil([&] { return listSettled(*screen, 2); }));
    // 2.0 hours are sent as 120 minutes, while the untouched side stays at 30.
    EXPECT_EQ(lastSearch()["before_minus"], 120);
    EXPECT_EQ(lastSearch()["after_minus"], 30);
    // The refresh also writes the window to the settings, so the cancelled choice becomes
    // permanent here.
    EXPECT_EQ(settings().data().beforeMinus, 120);
    EXPECT_EQ(settings().data().afterMinus, 30);

    // OK: the new window is fetched and stored at once; the dialog starts at the current one.
    click(screen->timeButton());
    dialog = openDialogs(QStringLiteral("mobileConfirmDialog")).value(0);
    ASSERT_TRUE(dialog);
    before = dialog->findChild<QComboBox *>(QStringLiteral("reservationBeforeChoice"));
    after = dialog->findChild<QComboBox *>(QStringLiteral("reservationAfterChoice"));
    // The dialog starts from the window in use and not from the default of 0.5 hours.
    EXPECT_EQ(before->currentText(), QStringLiteral("2.0 h"));
    after->setCurrentIndex(after->findText(QStringLiteral("3.5 h")));
    click(dialog->findChild<QPushButton *>(QStringLiteral("action.ok")));
    ASSERT_TRUE(waitUntil([&] { return listSettled(*screen, 3); }));
    EXPECT_EQ(lastSearch()["before_minus"], 120);
    // 3.5 hours are 210 minutes. The other side keeps the 120 from the earlier choice.
    EXPECT_EQ(lastSearch()["after_minus"], 210);
    EXPECT_EQ(settings().data().afterMinus, 210);
    // Storing the window must leave the unrelated settings alone.
    EXPECT_EQ(settings().data().columnDisplayName, QStringLiteral("short_name"));
}

TEST_F(ReservationScreenTest, ATapOpensTheNewOrderTheReceiptOrTheOrderAndReturningRefreshes)
{
    std::vector<mobile::OrderDetailRequest> details;
    // Resets the opener even when an assertion ends the test early. The opener refers to the local
    // list of requests, so it must not outlive it; being declared after that list, this object is
    // destroyed first.
    struct RestoreOpener
    {
        ~RestoreOpener() { mobile::setOrderDetailOpener({}); }
    } restore;
    // Records the request and pushes a plain page in place of the real order detail. The close
    // callback is handed on to the navigator, so the opener is still told when the page goes.
    mobile::setOrderDetailOpener([&](Navigator &navigator,
                                     const mobile::OrderDetailRequest &request, bool,
                                     Navigator::ResultCallback onClosed) {
        details.push_back(request);
        auto *page = new QWidget;
        page->setObjectName(QStringLiteral("OrderDetailDouble"));
        return navigator.push(page, {}, std::move(onClosed));
    });
    signIn();
    mobile::ReservationScreen *screen = openList();
    ASSERT_TRUE(screen);
    // Starts at 1 for the search made when the list opened and goes up with each return, since the
    // settled check needs the exact total.
    size_t searches = 1;
    const auto tapAndReturn = [&](const char *id, const char *pageName) {
        SCOPED_TRACE(id);
        click(row(*screen, QString::fromLatin1(id)));
        // Top screen, list and the opened page make three.
        ASSERT_EQ(navigator().depth(), 3);
        EXPECT_EQ(page()->objectName(), QString::fromLatin1(pageName));
        pumpEvents(10);
        navigator().pop();
        ++searches;
        ASSERT_TRUE(waitUntil([&] { return listSettled(*screen, searches); }))
            << "returning refreshes";
    };

    tapAndReturn("tc-r2", "CreateOrderScreenDouble");
    ASSERT_EQ(createOrders.size(), 1u);
    ASSERT_TRUE(createOrders[0].reservation);
    EXPECT_EQ(createOrders[0].reservation->id, QStringLiteral("tc-r2"));
    // The whole reservation travels to the new order, customers included, not just its id.
    EXPECT_EQ(createOrders[0].reservation->customers.size(), 1);

    tapAndReturn("tc-r11", "OrderDetailDouble");
    ASSERT_EQ(details.size(), 1u);
    // The key names the order of the table in use, so the tap leads to that existing order and not
    // to a new one.
    EXPECT_EQ(details[0].key, (OrderKey{"ST01", "", "T04", "Terrace 4", "20260115", 2, 0}));
    EXPECT_FALSE(details[0].isCleaning);

    // Paid: the receipt of the order found through its first POS table.
    click(row(*screen, QStringLiteral("tc-r10")));
    auto *receipt = pageAs<mobile::ReceiptDetailScreen>();
    ASSERT_TRUE(receipt);
    EXPECT_EQ(receipt->orderKey(), (OrderKey{"ST01", "01", "H06", "Hall 6", "20260115", 3, 1}));
    // This is the real receipt page, which fills itself after it appears, so the test waits for
    // its content before going back.
    ASSERT_TRUE(waitUntil([&] { return receipt->list() != nullptr; }));
    navigator().pop();
    ++searches;
    ASSERT_TRUE(waitUntil([&] { return listSettled(*screen, searches); }));

    // Paid without a POS table: nothing to open; the list is read again.
    click(row(*screen, QStringLiteral("tc-r12")));
    ++searches;
    ASSERT_TRUE(waitUntil([&] { return listSettled(*screen, searches); }));
    // The refresh happens although no page was opened, so the depth stays at 2 and the list is
    // still the current page.
    EXPECT_EQ(navigator().depth(), 2);
    EXPECT_EQ(page(), screen);
}

} // namespace
