/*
 * Checks the page where a device picks the statuses and tables it follows. Each tap on a table
 * changes two places, the device's topics at the push broker and its record in the document store,
 * and the tests compare both with the mark on the tile. Documents are keyed by the push token, so
 * a token is fetched before a document is read or prepared. Several tests replace the shared push
 * instance and put the frame's own one back before they end.
 */
#include "app/application/push_messaging/broker_push_messaging.h"
#include "tests/integration/cooking_status/cooking_status_fixture.h"

#include <QLabel>

namespace brevane::test {
namespace {

using SetupFcmCooking = CookingStatus;

TEST_F(SetupFcmCooking, ATapSubscribesAndRecordsTheTableAndASecondTapUndoesBoth)
{
    open();
    openScreen();
    // A first visit: the filter is empty, so the set-up page opens at once.
    mobile::SetupFCMCooking *setup = setupPage();
    ASSERT_NE(setup, nullptr);
    // The token names this device both at the broker and in the two document collections.
    const std::string device = token();
    // OK needs at least one table and one status: it stays disabled after T03 alone and is enabled
    // once Cooking is added.
    EXPECT_FALSE(setup->okButton()->isEnabled());
    QStringList headings;
    for (const QLabel *label : setup->findChildren<QLabel *>())
        if (label->text().startsWith(QLatin1String("List ")))
            headings << label->text();
    EXPECT_EQ(headings, (QStringList{"List status: ", "List table subscribe: "}));
    saveCookingShot(*frame, "setup_empty");

    tap(setup, setup->tableTile(QStringLiteral("T03")));
    EXPECT_TRUE(setup->tableTile(QStringLiteral("T03"))->isMarked());
    // The topic joins store and table with two underscores, so table T03 of store ST01 becomes
    // ST01__T03. The same text is the field name in the record.
    EXPECT_EQ(server.pushBroker().topicsOf(device), std::set<std::string>{"ST01__T03"});
    EXPECT_EQ(document("cooking_subcribes", device), (Json{{"ST01__T03", "subscribe"}}));
    EXPECT_FALSE(setup->okButton()->isEnabled());

    tap(setup, setup->statusTile(StatusCooking::Cooking));
    EXPECT_EQ(document("cooking_statuses", device), (Json{{"Cooking", true}}));
    EXPECT_TRUE(setup->okButton()->isEnabled());
    // The last chosen status stays.
    tap(setup, setup->statusTile(StatusCooking::Cooking));
    EXPECT_TRUE(setup->statusTile(StatusCooking::Cooking)->isMarked());
    // The tap on the only marked status is ignored before any call is made, so the server sees no
    // delete request.
    EXPECT_EQ(server.requests().count("POST", "/documents/delete-field/"), 0u);
    tap(setup, setup->statusTile(StatusCooking::Serve));
    saveCookingShot(*frame, "setup_marked");
    // With Serve marked as well, Cooking is no longer the last status and can be removed, which
    // leaves Serve alone in the document.
    tap(setup, setup->statusTile(StatusCooking::Cooking));
    EXPECT_EQ(document("cooking_statuses", device), (Json{{"Serve", true}}));

    tap(setup, setup->tableTile(QStringLiteral("T03")));
    EXPECT_FALSE(setup->tableTile(QStringLiteral("T03"))->isMarked());
    EXPECT_TRUE(server.pushBroker().topicsOf(device).empty());
    EXPECT_EQ(document("cooking_subcribes", device), Json::object());
    EXPECT_TRUE(setup->message().isEmpty());
}

TEST_F(SetupFcmCooking, TwoDevicesKeepSeparateDocumentsAndASecondQuickTapWaitsForTheFirst)
{
    open();
    openScreen();
    mobile::SetupFCMCooking *setup = setupPage();
    ASSERT_NE(setup, nullptr);
    const std::string first = token();
    // Two taps before the first one's calls end: subscribed, then unsubscribed, in that order.
    server.setFault("POST", "/push/topics/subscribe/", RouteFault::delay(300).times(1));
    // Plain clicks are used because tap() waits for the pending calls to end, which would keep the
    // two taps from overlapping.
    click(setup->tableTile(QStringLiteral("H01")));
    click(setup->tableTile(QStringLiteral("H01")));
    ASSERT_TRUE(waitUntil([&] { return setup->pendingTaps() == 0; }));
    EXPECT_FALSE(setup->tableTile(QStringLiteral("H01"))->isMarked());
    EXPECT_TRUE(server.pushBroker().topicsOf(first).empty());
    // A third tap subscribes again, so that the first device has a record which the second one
    // could disturb.
    tap(setup, setup->tableTile(QStringLiteral("H01")));
    navigator().pop();

    // Another device: its own token, nothing marked, its own document.
    BrokerPushMessaging other(QStringLiteral("second-handheld"), false);
    // The page and token() both take the current instance, so from here on they speak for the
    // second device.
    PushMessaging::setInstance(&other);
    screen()->handleClickFilter();
    mobile::SetupFCMCooking *second = setupPage();
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->tableTile(QStringLiteral("H01"))->isMarked());
    tap(second, second->tableTile(QStringLiteral("H02")));
    const std::string secondToken = token();
    EXPECT_NE(secondToken, first);
    EXPECT_EQ(document("cooking_subcribes", first), (Json{{"ST01__H01", "subscribe"}}));
    EXPECT_EQ(document("cooking_subcribes", secondToken), (Json{{"ST01__H02", "subscribe"}}));
    navigator().pop();
    // The frame's instance is put back while `other` still exists; the shared pointer would
    // otherwise outlive this local object.
    PushMessaging::setInstance(frame->pushMessaging());
}

// Whichever of the two calls fails, the tap must count as not done: tile, topic and record all
// return to the state before it.
TEST_F(SetupFcmCooking, AFailedCallLeavesTheTileAsItWasWithTheServiceAndTheRecordAgreeing)
{
    struct Case
    {
        const char *name;
        bool subscribedBefore;
        const char *failingPath;
        bool markedAfter;
    };
    // Two calls for marking and two for unmarking, each failing once. In every row the final mark
    // equals the initial subscription.
    const Case cases[] = {
        {"record not written", false, "/documents/merge/", false},
        {"subscription refused", false, "/push/topics/subscribe/", false},
        {"record not deleted", true, "/documents/delete-field/", true},
        {"unsubscription refused", true, "/push/topics/unsubscribe/", true},
    };
    open();
    const std::string device = token();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Topic and record are reset by hand, since all cases share one device and would otherwise
        // inherit the previous outcome.
        server.pushBroker().unsubscribe(device, "ST01__T04");
        setDocument("cooking_subcribes", device, Json::object());
        setDocument("cooking_statuses", device, Json{{"Normal", true}});
        if (c.subscribedBefore) {
            server.pushBroker().subscribe(device, "ST01__T04");
            setDocument("cooking_subcribes", device, Json{{"ST01__T04", "subscribe"}});
        }
        // The first pass has no list page yet, and opening it leads to the set-up page because no
        // table is stored. Later passes find the list still in the navigator and reopen the set-up
        // page from there.
        if (!screen())
            openScreen();
        else
            screen()->handleClickFilter();
        mobile::SetupFCMCooking *setup = setupPage();
        ASSERT_NE(setup, nullptr);
        // Set after the page is ready, so only the calls of the tap meet the fault.
        server.setFault("POST", c.failingPath, RouteFault::error(500, "unavailable"));
        tap(setup, setup->tableTile(QStringLiteral("T04")));
        server.clearFaults();
        EXPECT_EQ(setup->tableTile(QStringLiteral("T04"))->isMarked(), c.markedAfter);
        // count() on the set is 0 or 1, which makes the comparison a plain yes or no for the
        // subscription.
        EXPECT_EQ(server.pushBroker().topicsOf(device).count("ST01__T04") == 1, c.markedAfter);
        EXPECT_EQ(document("cooking_subcribes", device).contains("ST01__T04"), c.markedAfter);
        EXPECT_EQ(setup->message(), "The change was not saved. Please try again.");
        if (std::string(c.name) == "record not written")
            saveCookingShot(*frame, "setup_not_saved");
        navigator().pop();
    }
}

TEST_F(SetupFcmCooking, StoredChoicesAreMarkedAndAnUnknownStatusNameIsSkipped)
{
    open();
    const std::string device = token();
    setDocument("cooking_subcribes", device, Json{{"ST01__T04", "subscribe"}});
    setDocument("cooking_statuses", device, Json{{"Boiling", true}, {"Serve", true}});
    openScreen();
    mobile::SetupFCMCooking *setup = setupPage();
    ASSERT_NE(setup, nullptr);
    EXPECT_TRUE(setup->tableTile(QStringLiteral("T04"))->isMarked());
    EXPECT_FALSE(setup->tableTile(QStringLiteral("T03"))->isMarked());
    // The unknown name "Boiling" is dropped here, whereas a filter restored from the box keeps a
    // null entry for it.
    EXPECT_EQ(setup->statuses(), QList<StatusCooking>{StatusCooking::Serve});
    EXPECT_TRUE(setup->okButton()->isEnabled());
    // On close the filter holds the same choices.
    click(setup->okButton());
    // The filter is read again after OK; the wait ends once it is loaded and no longer flagged as
    // changed.
    ASSERT_TRUE(waitUntil([&] {
        const auto *filter = get_if<SMenuStatusFilterLoaded>(&screen()->filterBloc()->state());
        return filter && !filter->changed;
    }));
    const auto &filter = get<SMenuStatusFilterLoaded>(screen()->filterBloc()->state());
    EXPECT_EQ(printedStatusList(filter.statusList), "[Serve]");
    EXPECT_EQ(filter.tableList, QStringList{QStringLiteral("T04")});
}

// The page reads tables first and statuses second. Losing the store in between must not leave it
// waiting for ever, nor discard the tables it already has.
TEST_F(SetupFcmCooking, AStoreEndedBetweenTheTwoReadsLeavesThePageReadyWithWhatWasRead)
{
    open();
    const std::string device = token();
    setDocument("cooking_subcribes", device, Json{{"ST01__T04", "subscribe"}});
    setDocument("cooking_statuses", device, Json{{"Serve", true}});
    // A page outside the frame: the first read answers after the frame and its store are gone.
    server.setFault("POST", "/documents/read/", RouteFault::delay(500).times(1));
    auto setup = std::make_unique<mobile::SetupFCMCooking>();
    stop();
    ASSERT_EQ(DocumentStore::instance(), nullptr);
    // The wait is given its own limit of 5000, as the answer alone takes 500 ms.
    ASSERT_TRUE(waitUntil([&] { return setup->isReady(); }, 5000));
    EXPECT_EQ(setup->topics(), QStringList{QStringLiteral("ST01__T04")});
    EXPECT_TRUE(setup->statuses().isEmpty()) << "the statuses are not read without the store";
    // The single request is the one for the tables; the second read was skipped and not sent in
    // vain.
    EXPECT_EQ(server.requests().count("POST", "/documents/read/"), 1u);
}

TEST_F(SetupFcmCooking, WithoutAPushTokenTheTilesAreDisabledWithAMessage)
{
    open();
    // Without an instance there is no token, and so no key for topics or documents. The page still
    // becomes ready and lists its tables, but with the tiles disabled.
    PushMessaging::setInstance(nullptr);
    openScreen();
    mobile::SetupFCMCooking *setup = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        setup = pageAs<mobile::SetupFCMCooking>();
        return setup && setup->isReady() && !setup->tableTiles().isEmpty();
    }));
    EXPECT_FALSE(setup->tableTiles().first()->isEnabled());
    EXPECT_FALSE(setup->statusTile(StatusCooking::Normal)->isEnabled());
    EXPECT_EQ(setup->message(),
              "This device cannot receive kitchen notifications: it has no push token.");
    navigator().pop();
    // Restored after the page is closed and before the fixture stops the frame that owns the
    // instance.
    PushMessaging::setInstance(frame->pushMessaging());
}

} // namespace
} // namespace brevane::test
