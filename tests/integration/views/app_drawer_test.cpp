/*
 * Drives the handheld drawer by clicks and direct calls and checks what it reports back. The
 * drawer asks for closing and for routes by signal, so the tests count those signals. The chosen
 * language is read from the translator, a shared instance, and the sign-out from the terminal's
 * authentication state.
 */
#include "app/application/count_manage/count_manage_bloc.h"
#include "app/core/translator.h"
#include "app/view_mobile/drawer/app_drawer.h"
#include "tests/support/signin_test_support.h"

#include <QComboBox>
#include <QPushButton>

#include "tests/support/input_events.h"

#include <gtest/gtest.h>

using namespace brevane;
using namespace brevane::test;

namespace {

QList<AppLocale> languages()
{
    return {AppLocale{"en", "en.png", "English"}, AppLocale{"ja", "ja.png", "日本語"}};
}

class Drawer : public ::testing::Test
{
protected:
    SignInTerminal terminal;
    ManualClock clock;
    BlocPtr<CountManageBloc> counter = makeBloc<CountManageBloc>();
};

TEST_F(Drawer, IsWiderThan250OnlyOnWideScreens)
{
    // 400 stays at 250, while 600 gives 330, which is 55 percent of it. The same share of 400
    // would be 220, below the 250.
    EXPECT_DOUBLE_EQ(AppDrawer::drawerWidth(400), 250);
    EXPECT_DOUBLE_EQ(AppDrawer::drawerWidth(600), 330);
}

TEST_F(Drawer, ChoosingALanguageSwitchesOrFallsBackToEnglishAndCloses)
{
    AppDrawer drawer(languages(), &terminal.auth(), counter.get());
    int closes = 0;
    QObject::connect(&drawer, &AppDrawer::closeRequested, [&] { ++closes; });
    EXPECT_EQ(drawer.languageBox()->count(), 2);
    EXPECT_EQ(drawer.languageBox()->currentData().toString(), "en");

    drawer.chooseLanguage("en");
    EXPECT_EQ(Translator::instance().language(), "en");
    drawer.chooseLanguage("ja");
    EXPECT_EQ(Translator::instance().language(), "ja");
    // The language is ja at this point, so English afterwards is a real fallback and not a
    // leftover.
    drawer.chooseLanguage("vi"); // not offered
    EXPECT_EQ(Translator::instance().language(), "en");
    EXPECT_EQ(closes, 3);
}

TEST_F(Drawer, SixQuickPressesOpenTheReservationRegistration)
{
    AppDrawer drawer(languages(), &terminal.auth(), counter.get());
    QStringList routes;
    QObject::connect(&drawer, &AppDrawer::routeRequested,
                     [&](const QString &route) { routes << route; });
    auto *button = drawer.findChild<QPushButton *>("title.registerTablecheck");
    for (int i = 0; i < 6; ++i) {
        click(button);
        clock.advance(3000);
    }
    EXPECT_EQ(routes.size(), 0) << "slow presses never open it";
    // The clock is moved by hand, so no real time passes. Six presses 3000 ms apart open nothing
    // and leave no count behind. Of seven presses 1000 ms apart the sixth opens the route and the
    // seventh opens it again, as success does not reset the run.
    for (int i = 0; i < 7; ++i) {
        click(button);
        clock.advance(1000);
    }
    ASSERT_EQ(routes.size(), 2); // the sixth and the seventh press
    EXPECT_EQ(routes[0], "/registerTablecheck");
}

TEST_F(Drawer, OffersSignOutOnlyWhileSomebodyIsSignedIn)
{
    {
        AppDrawer drawer(languages(), &terminal.auth(), counter.get());
        EXPECT_FALSE(drawer.showsLogOut());
    }
    terminal.signIn(QStringLiteral("4444"));
    AppDrawer drawer(languages(), &terminal.auth(), counter.get());
    int closes = 0;
    QObject::connect(&drawer, &AppDrawer::closeRequested, [&] { ++closes; });
    ASSERT_TRUE(drawer.showsLogOut());
    click(drawer.findChild<QPushButton *>("action.logOut"));
    EXPECT_EQ(closes, 1);
    // The close request came within the click; the session ends later and has to be waited for.
    EXPECT_TRUE(waitUntil(
        [&] { return terminal.auth().state().status == AuthenticationStatus::unauthenticated; }));
}

} // namespace
