/*
 * Runs a settings holder against a real box file and checks three things: how many states an event
 * emits, what the holder then keeps, and what has reached the disk. The fixture opens the storage
 * before a test builds its holder, change() adds one event and lets it run, and stored() parses
 * the file afresh. A static list of log lines shows whether rejected input was reported exactly
 * once. Reopening the storage and building a second holder plays the part of a restart.
 */
#include "app/application/mobile_setting/mobile_setting_bloc.h"
#include "app/bloc/hydrated_storage.h"
#include "tests/support/test_env.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace brevane::test {
namespace {

// Collects the warnings written while it lives.
class WarningCapture
{
public:
    WarningCapture()
    {
        // The list is static, so lines from an earlier test would still be in it here.
        s_lines.clear();
        m_previous = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext &, const QString &text) {
                if (type >= QtWarningMsg)
                    s_lines << text;
            });
    }
    ~WarningCapture() { qInstallMessageHandler(m_previous); }
    WarningCapture(const WarningCapture &) = delete;
    WarningCapture &operator=(const WarningCapture &) = delete;

    const QStringList &lines() const { return s_lines; }
    void clear() { s_lines.clear(); }

private:
    // Static because qInstallMessageHandler takes a plain function pointer, so the lambda can't
    // capture an object. Two captures alive at once would share this one list.
    static inline QStringList s_lines;
    QtMessageHandler m_previous = nullptr;
};

class MobileSetting : public ::testing::Test
{
protected:
    // The members are built before this body runs, so env can already name its directory and
    // warnings is already listening while the box opens.
    MobileSetting() { HydratedStorage::open(env.documents()); }
    ~MobileSetting() override { HydratedStorage::closeBox(); }

    // What the box file holds under the holder's name, read from the disk.
    Json stored() const
    {
        QFile box(HydratedStorage::instance()->filePath());
        if (!box.open(QIODevice::ReadOnly))
            return Json();
        // With exceptions turned off, broken text parses to a discarded value, which is not an
        // object. It therefore ends as a null Json, just as a missing file or a missing name does.
        const Json all = Json::parse(box.readAll().toStdString(), nullptr, false);
        return all.is_object() ? all.value("MobileSettingBloc", Json()) : Json();
    }

    // Adds a change and counts the states it emits.
    int change(MobileSettingBloc &bloc, const Json &data)
    {
        int emitted = 0;
        // The lambda holds a reference to the local counter, so it has to be disconnected before
        // returning; the holder lives on and its next state would write to a dead variable.
        const auto connection =
            QObject::connect(&bloc, &BlocBase::stateChanged, [&emitted] { ++emitted; });
        bloc.add(EMobileSettingChange{data});
        pumpEvents();
        QObject::disconnect(connection);
        return emitted;
    }

    static Json record(const char *column, qint64 before, qint64 after)
    {
        // Tests compare the dumped text, which is stricter than comparing values: a stored 30.0
        // equals 30 as a number but fails as text.
        return Json{{"columnDisplayName", column}, {"beforeMinus", before}, {"afterMinus", after}};
    }

    TempAppEnv env;
    WarningCapture warnings;
};

TEST_F(MobileSetting, TheBoxHoldsTheDefaultsFromConstructionWithExactlyThreeKeys)
{
    // No event is added, so building the holder is enough to write the defaults.
    auto bloc = makeBloc<MobileSettingBloc>();
    EXPECT_TRUE(holds_alternative<SMobileSettingInitial>(bloc->state()));
    EXPECT_EQ(stored().dump(), record("short_name", 30, 30).dump());
}

TEST_F(MobileSetting, EveryChangeEmitsAndIsStoredNullsKeepAFieldWrongTypesChangeNothing)
{
    auto bloc = makeBloc<MobileSettingBloc>();

    // An empty map still makes a new state (a new record), with the same values.
    EXPECT_EQ(change(*bloc, Json::object()), 1);
    EXPECT_TRUE(holds_alternative<SMobileSettingLoaded>(bloc->state()));
    EXPECT_EQ(stored().dump(), record("short_name", 30, 30).dump());

    // The absent afterMinus keeps its 30, while beforeMinus goes from 30 to 45.
    EXPECT_EQ(change(*bloc, {{"columnDisplayName", "menu_name"}, {"beforeMinus", 45}}), 1);
    EXPECT_EQ(stored().dump(), record("menu_name", 45, 30).dump());

    // A null keeps its field; the other keys still apply; a key of no field is ignored.
    EXPECT_EQ(change(*bloc, {{"columnDisplayName", nullptr}, {"afterMinus", 90}, {"x", 1}}), 1);
    EXPECT_EQ(stored().dump(), record("menu_name", 45, 90).dump());
    EXPECT_TRUE(warnings.lines().isEmpty()) << warnings.lines().join('\n').toStdString();

    // A wrong type leaves the state (and the box) as it was and says why.
    for (const Json &wrong : {Json{{"beforeMinus", "60"}}, Json{{"afterMinus", 12.5}},
                              Json{{"columnDisplayName", 3}, {"beforeMinus", 1}}}) {
        SCOPED_TRACE(wrong.dump());
        // Cleared for each case so that the single line counted below belongs to this change. In
        // the third case beforeMinus 1 is valid, yet it stays 45: one wrong type rejects the whole
        // change.
        warnings.clear();
        EXPECT_EQ(change(*bloc, wrong), 0);
        EXPECT_EQ(bloc->data().beforeMinus, 45);
        EXPECT_EQ(bloc->data().afterMinus, 90);
        EXPECT_EQ(bloc->data().columnDisplayName, "menu_name");
        EXPECT_EQ(stored().dump(), record("menu_name", 45, 90).dump());
        // Must be an ASSERT, since first() on an empty list is not allowed.
        ASSERT_EQ(warnings.lines().size(), 1);
        EXPECT_TRUE(warnings.lines().first().contains("MobileSettingBloc"));
    }
}

TEST_F(MobileSetting, ARestartRestoresTheLastStateAndAnUnreadableSnapshotGivesTheDefaults)
{
    {
        auto bloc = makeBloc<MobileSettingBloc>();
        change(*bloc, {{"columnDisplayName", "above_short_name"}, {"afterMinus", 15}});
    }
    HydratedStorage::open(env.documents()); // a new process reads the file again
    {
        auto restored = makeBloc<MobileSettingBloc>();
        // The Loaded state, unlike Initial, shows that the values came from the file and not from
        // the defaults.
        ASSERT_TRUE(holds_alternative<SMobileSettingLoaded>(restored->state()));
        EXPECT_EQ(restored->data().columnDisplayName, "above_short_name");
        EXPECT_EQ(restored->data().beforeMinus, 30);
        EXPECT_EQ(restored->data().afterMinus, 15);
        EXPECT_EQ(stored().dump(), record("above_short_name", 30, 15).dump());
    }

    // Snapshots missing a key or holding a wrong type: the defaults, stored back, and one line.
    const Json unreadable[] = {
        Json{{"columnDisplayName", "menu_name"}, {"beforeMinus", 10}},
        Json{{"columnDisplayName", "menu_name"}, {"beforeMinus", "10"}, {"afterMinus", 10}},
        Json{{"columnDisplayName", nullptr}, {"beforeMinus", 10}, {"afterMinus", 10}},
        Json::array({1, 2}),
    };
    // Each round overwrites the defaults that the round before stored back. A null name is refused
    // here, although in a change it merely keeps the field, and a valid beforeMinus of 10 is not
    // rescued: 30 is stored.
    for (const Json &snapshot : unreadable) {
        SCOPED_TRACE(snapshot.dump());
        HydratedStorage::instance()->write(QStringLiteral("MobileSettingBloc"), snapshot);
        HydratedStorage::open(env.documents());
        // Comes after the reopening, so only lines logged while the holder is built are counted.
        warnings.clear();
        auto bloc = makeBloc<MobileSettingBloc>();
        EXPECT_TRUE(holds_alternative<SMobileSettingInitial>(bloc->state()));
        EXPECT_EQ(bloc->data().columnDisplayName, "short_name");
        EXPECT_EQ(stored().dump(), record("short_name", 30, 30).dump());
        ASSERT_EQ(warnings.lines().size(), 1);
        EXPECT_TRUE(warnings.lines().first().contains("MobileSettingBloc"));
    }
}

} // namespace
} // namespace brevane::test
