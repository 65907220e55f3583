#include "app/application/push_fcm_cooking_status/push_fcm_cooking_status_bloc.h"
#include "app/application/push_messaging/broker_push_messaging.h"
#include "app/application/push_reception/push_reception.h"
#include "app/core/platform.h"
#include "app/core/shared_preferences_data.h"
#include "app/database/database_handler.h"
#include "app/widgets/notifications/banner_notifications.h"
#include "tests/support/network_test_support.h"
#include "tests/support/store_server/store_server.h"

#include <QCoreApplication>
#include <QDir>
#include <QLoggingCategory>

#include <gtest/gtest.h>

#include <memory>

namespace brevane::test {
namespace {

// Every line written to the log or the console while it lives, debug lines included.
class AllLogLines
{
public:
    AllLogLines()
    {
        s_lines.clear();
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
        m_previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &text) { s_lines << text; });
    }
    ~AllLogLines()
    {
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules(QString());
    }
    AllLogLines(const AllLogLines &) = delete;
    AllLogLines &operator=(const AllLogLines &) = delete;

    const QStringList &lines() const { return s_lines; }

private:
    static inline QStringList s_lines;
    QtMessageHandler m_previous = nullptr;
};

// One kitchen line of a push.
Json menuItem(const char *key, const char *updateAt, int line)
{
    return {{"store_code", "ST01"},   {"open_date", "20260115"}, {"order_sequence", 7},
            {"order_turn", 1},        {"order_line", line},      {"table_code", "T03"},
            {"table_name", "T03"},    {"menu_code", "F101"},     {"above_short_name", "Pho"},
            {"below_short_name", ""}, {"cook_time", nullptr},    {"serve_time", ""},
            {"quantity", 1},          {"cook_rank", 1},          {"serve_rank", 1},
            {"status", "Serve"},      {"update_at", updateAt},   {"key", key}};
}

// A kitchen-status push of table T03 as the service delivers it; without `title` no
// notification part.
Json push(const Json &items, const char *title = "Table T03", const char *body = "Pho is ready")
{
    Json message = {{"data",
                     {{"store_code", "ST01"},
                      {"table_code", "T03"},
                      {"menu_list", items.dump()},
                      {"title", "Background title"},
                      {"body", "Background body"}}}};
    if (title)
        message["notification"] = {
            {"title", title}, {"body", body}, {"android", {{"small_icon", "ic_kitchen"}}}};
    return message;
}

constexpr const char *kTopic = "ST01__T03";

// A picture of `widget` for review, in the test program's screenshots/ folder.
void saveShot(QWidget &widget, const QString &name)
{
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    widget.grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// A handheld whose server address is the stand-in store server, with its push reception set up
// against the server's push broker, a handheld window for the banners and the app-wide
// cooking-status holder.
class PushReceptionTest : public ::testing::Test
{
protected:
    PushReceptionTest()
    {
        Platform::setOverride(PlatformKind::Android);
        awaitTask(SharedPreferencesData::save(PreferenceKeys::HOST, server.baseUrl()));
        window.resize(390, 844);
        window.show();
        notifications.setHost(&window);
        LocalNotifications::setInstance(&notifications);
        QObject::connect(cookingStatus.get(), &BlocBase::stateChanged,
                         [this] { counters.push_back(cookingStatus->counter()); });
        QObject::connect(messaging.get(), &PushMessaging::messageReceived,
                         [this] { ++activeMessages; });
    }
    ~PushReceptionTest() override
    {
        LocalNotifications::setInstance(nullptr);
        reception.reset();
        messaging.reset();
    }

    void setUpReception()
    {
        awaitTask(reception->setupFCM());
        awaitTask(messaging->subscribeToTopic(QString::fromLatin1(kTopic)));
    }

    // Publishes to the table's topic and waits until the device has handled the message (its
    // next poll has arrived at the broker).
    void deliver(const Json &message)
    {
        PushBroker &broker = server.pushBroker();
        const std::string token =
            awaitTask(messaging->getToken()).value_or(QString()).toStdString();
        ASSERT_TRUE(waitUntil([&] { return broker.waitingPolls(token) > 0; }));
        const size_t polls = pollsOf(token);
        ASSERT_EQ(broker.publish(kTopic, message), 1);
        ASSERT_TRUE(waitUntil([&] { return pollsOf(token) > polls; }));
    }

    // The polls the device of `token` has sent so far.
    size_t pollsOf(const std::string &token)
    {
        size_t polls = 0;
        for (const RecordedRequest &poll : server.requests().matching("POST", "/push/messages/"))
            polls += poll.json().value("token", std::string()) == token ? 1 : 0;
        return polls;
    }

    // The stored stamps of the local table, "key@stamp" by key.
    QStringList storedRows()
    {
        DatabaseHandler handler;
        handler.getDb();
        QStringList rows;
        for (const CookingStatusLocal &row :
             handler.retrieveCookingStatus({QStringLiteral("K1"), QStringLiteral("K2")}))
            rows << row.key + QLatin1Char('@') + row.updateAt;
        rows.sort();
        return rows;
    }

    TerminalEnv terminal;
    StoreServer server{BREVANE_TEST_FIXTURES "/demo"};
    QWidget window;
    BannerNotifications notifications;
    BlocPtr<PushFcmCookingStatusBloc> cookingStatus = makeBloc<PushFcmCookingStatusBloc>();
    std::unique_ptr<BrokerPushMessaging> messaging =
        std::make_unique<BrokerPushMessaging>(QStringLiteral("handheld-1"), false);
    std::unique_ptr<PushReception> reception =
        std::make_unique<PushReception>(*messaging, notifications, *cookingStatus);
    std::vector<qint64> counters;
    int activeMessages = 0;
};

TEST_F(PushReceptionTest, SetUpGetsTheTokenCreatesTheChannelOnceAndNeverLogsTheToken)
{
    AllLogLines log;
    setUpReception();
    awaitTask(reception->setupFCM()); // a second set-up changes nothing
    const std::optional<QString> token = awaitTask(messaging->getToken());
    ASSERT_TRUE(token && !token->isEmpty());

    // One token per device, with its topics; the same device always gets the same token.
    const auto topics = server.pushBroker().topicsByToken();
    ASSERT_EQ(topics.size(), 1u);
    EXPECT_EQ(topics.begin()->first, token->toStdString());
    EXPECT_EQ(topics.begin()->second, std::set<std::string>{kTopic});

    ASSERT_EQ(notifications.channels().size(), 1);
    const NotificationChannel &channel = notifications.channels().first();
    EXPECT_EQ(channel.id, "high_importance_channel");
    EXPECT_EQ(channel.name, "High Importance Notifications");
    EXPECT_EQ(channel.description, "This channel is used for important notifications.");
    EXPECT_EQ(channel.importance, NotificationImportance::High);
    EXPECT_TRUE(notifications.isInitialized());
    EXPECT_EQ(notifications.defaultIcon(), PushReception::kLauncherIcon);

    messaging->setApplicationActive(true);
    deliver(push(Json::array({menuItem("K1", "100", 1)})));
    messaging->setApplicationActive(false);
    deliver(push(Json::array({menuItem("K2", "100", 2)})));
    ASSERT_EQ(notifications.shown().size(), 2);
    EXPECT_EQ(notifications.shown().first().title, "Table T03");
    EXPECT_EQ(notifications.shown().last().title, "Background title");

    // Last, as a second client of the same device would share its messages.
    BrokerPushMessaging sameDevice(QStringLiteral("handheld-1"), false);
    EXPECT_EQ(awaitTask(sameDevice.getToken()), token);
    BrokerPushMessaging otherDevice(QStringLiteral("handheld-2"), false);
    EXPECT_NE(awaitTask(otherDevice.getToken()), token);

    for (const QString &line : log.lines())
        EXPECT_FALSE(line.contains(*token)) << line.toStdString();
}

TEST_F(PushReceptionTest, ActiveMessagesAreShownOnlyForNewLinesAndCountedByTheHolder)
{
    setUpReception();
    messaging->setApplicationActive(true);
    const Json both = Json::array({menuItem("K1", "100", 1), menuItem("K2", "100", 2)});

    // The same message twice: one notification.
    deliver(push(Json::array({menuItem("K1", "100", 1)})));
    deliver(push(Json::array({menuItem("K1", "100", 1)})));
    ASSERT_EQ(activeMessages, 2);
    ASSERT_EQ(notifications.shown().size(), 1);
    const LocalNotification &first = notifications.shown().first();
    EXPECT_EQ(first.title, "Table T03");
    EXPECT_EQ(first.body, "Pho is ready");
    EXPECT_EQ(first.smallIcon, "ic_kitchen");
    EXPECT_EQ(first.channelId, "high_importance_channel");
    EXPECT_EQ(first.channelName, "High Importance Notifications");
    // The banner shows in the handheld window.
    ASSERT_NE(notifications.banner(), nullptr);
    EXPECT_EQ(notifications.banner()->parentWidget(), &window);
    EXPECT_EQ(notifications.banner()->title(), "Table T03");
    EXPECT_EQ(notifications.banner()->body(), "Pho is ready");
    saveShot(window, QStringLiteral("handheld_push_banner"));

    // Lines known already, with the same or an older stamp: nothing.
    deliver(push(Json::array({menuItem("K1", "090", 1)})));
    EXPECT_EQ(notifications.shown().size(), 1);

    // One new line of two: one notification with the message's own texts; both recorded.
    deliver(push(both, "Table T03 again", "Bun is ready"));
    ASSERT_EQ(notifications.shown().size(), 2);
    EXPECT_EQ(notifications.shown().last().title, "Table T03 again");
    EXPECT_EQ(notifications.shown().last().body, "Bun is ready");
    EXPECT_EQ(storedRows(), (QStringList{"K1@100", "K2@100"}));

    // A data-only message is never shown, but its new line is recorded.
    deliver(push(Json::array({menuItem("K2", "200", 2)}), nullptr));
    EXPECT_EQ(notifications.shown().size(), 2);
    EXPECT_EQ(storedRows(), (QStringList{"K1@100", "K2@200"}));

    // A newer stamp of a known line is news again.
    deliver(push(Json::array({menuItem("K1", "300", 1)})));
    EXPECT_EQ(notifications.shown().size(), 3);

    // Only the three shown messages reached the holder, counted 1, 2, 3.
    EXPECT_EQ(activeMessages, 6);
    EXPECT_EQ(counters, (std::vector<qint64>{1, 2, 3}));
}

TEST_F(PushReceptionTest, AnInactiveMessageShowsItsDataTextsAndReachesNoHolder)
{
    setUpReception();
    messaging->setApplicationActive(false);
    const Json message = push(Json::array({menuItem("K1", "100", 1)}));
    deliver(message);
    deliver(message);
    EXPECT_EQ(activeMessages, 0);
    ASSERT_EQ(notifications.shown().size(), 1);
    const LocalNotification &shown = notifications.shown().first();
    EXPECT_EQ(shown.title, "Background title");
    EXPECT_EQ(shown.body, "Background body");
    EXPECT_EQ(shown.id, PushMessage::fromJson(message).dataHashCode());
    EXPECT_EQ(shown.channelId, "high_importance_channel");
    EXPECT_TRUE(counters.empty());
    EXPECT_TRUE(holds_alternative<PushFcmCookingStatusInitial>(cookingStatus->state()));

    // Data-only, even with a new line: not shown, but recorded.
    deliver(push(Json::array({menuItem("K2", "100", 2)}), nullptr));
    EXPECT_EQ(notifications.shown().size(), 1);
    EXPECT_EQ(storedRows(), (QStringList{"K1@100", "K2@100"}));
}

TEST_F(PushReceptionTest, WithoutATokenTheSetUpStillCompletes)
{
    awaitTask(
        SharedPreferencesData::save(PreferenceKeys::HOST, QStringLiteral("http://127.0.0.1:1")));
    ErrorStreamProbe errors;
    awaitTask(reception->setupFCM());
    EXPECT_EQ(notifications.channels().size(), 1);
    EXPECT_TRUE(notifications.isInitialized());
    EXPECT_FALSE(messaging->isListening());
    EXPECT_TRUE(errors.settle().empty()) << "a push failure shows no alert";
}

TEST(PushFcmCookingStatus, EveryPushIsANewStateComparedByItsCounterOnly)
{
    auto bloc = makeBloc<PushFcmCookingStatusBloc>();
    std::vector<qint64> seen;
    QObject::connect(bloc.get(), &BlocBase::stateChanged, [&] { seen.push_back(bloc->counter()); });
    EXPECT_TRUE(holds_alternative<PushFcmCookingStatusInitial>(bloc->state()));
    for (int i = 0; i < 3; ++i)
        bloc->add(EPushFcmCookingStatusReceive{});
    pumpEvents();
    EXPECT_EQ(seen, (std::vector<qint64>{1, 2, 3}));
    EXPECT_EQ(SPushFcmCookingStatusReceive{2}, SPushFcmCookingStatusReceive{2});
    EXPECT_NE(SPushFcmCookingStatusReceive{1}, SPushFcmCookingStatusReceive{2});
}

} // namespace
} // namespace brevane::test
