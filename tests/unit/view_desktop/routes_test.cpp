/*
 * Tests navigation by route name on a real frame: names are pushed through the fixture's
 * navigator, and the current page, the route stack or the results handed to openers are read back.
 * The route table is reached through static calls and outlives a single test, so the fixture
 * adjusts it after the frame is set up and takes test builders out at the end. A name without a
 * builder still opens a page, so the stack can be tested without real screens.
 */
#include "app/view_desktop/shell/route_generator.h"
#include "app/view_desktop/shell/unknown_screen.h"
#include "frame_fixture.h"

#include <QLabel>

namespace brevane {
namespace {

class RoutesTest : public test::FrameFixture
{
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        // The order screen loads its catalog from the store server, which these tests have not,
        // and the advanced settings load the server's languages and currencies.
        RouteGenerator::unregisterRoute(Routes::order);
        RouteGenerator::unregisterRoute(Routes::advancedSetting);
    }
    void TearDown() override
    {
        // One test registers a builder here that holds a reference to its own local counter, so it
        // must not stay in the table after that test.
        RouteGenerator::unregisterRoute(Routes::table);
        RouteGenerator::unregisterRoute(Routes::orderList);
        FrameFixture::TearDown();
    }
};

TEST_F(RoutesTest, TableListsEveryDesktopRoute)
{
    // The comparison covers the order as well as the names. "/order" and "/advanced-setting" are
    // expected although SetUp unregistered both: unregistering takes away the builder, not the
    // name.
    EXPECT_EQ(RouteGenerator::routeNames(),
              (QStringList{"/", "/login", "/table", "/order", "/open-pos", "/open-pos-cash",
                           "/settle-pos-cash", "/daily-report-route", "/cash-in-out", "/payment",
                           "/sold-out", "/receipt-list", "/order-list", "/advanced-setting",
                           "/splitbill-route", "/checkbill-route", "/about-us-route"}));
    // Only names of the table can be registered.
    EXPECT_FALSE(RouteGenerator::registerRoute(QStringLiteral("/nowhere"),
                                               [](const RouteSettings &) { return new QLabel; }));
}

TEST_F(RoutesTest, RoutesWithoutAScreenAndUnknownNamesOpenUnknownScreen)
{
    // A route of the table whose screen is not registered (in this test program).
    RouteGenerator::unregisterRoute(Routes::aboutUs);
    // The first name is in the table but has no builder, the second is not in the table at all;
    // both must end on the same screen.
    for (const QString &name : {QStringLiteral("/about-us-route"), QStringLiteral("/nowhere")}) {
        QWidget *page = navigator->pushNamed(name, 7);
        auto *unknown = qobject_cast<UnknownScreen *>(page);
        ASSERT_NE(unknown, nullptr) << name.toStdString();
        // The page keeps the name that was asked for, not a name of its own.
        EXPECT_EQ(unknown->settings().name, name);
        EXPECT_EQ(navigator->currentPage(), page);
    }
}

TEST_F(RoutesTest, RegisteredScreenIsBuiltAnewWithItsSettings)
{
    int built = 0;
    RouteGenerator::registerRoute(Routes::table, [&built](const RouteSettings &settings) {
        ++built;
        auto *label = new QLabel(settings.argument.toString());
        label->setObjectName(QStringLiteral("tables"));
        return label;
    });
    auto *first = qobject_cast<QLabel *>(navigator->pushNamed(Routes::table, QStringLiteral("A")));
    auto *second = qobject_cast<QLabel *>(navigator->pushNamed(Routes::table, QStringLiteral("B")));
    ASSERT_TRUE(first && second);
    // The first page is still on the stack under the second, so different pointers do mean two
    // widgets and not one address used twice.
    EXPECT_NE(first, second);
    EXPECT_EQ(second->text(), QStringLiteral("B"));
    EXPECT_EQ(built, 2);
    // The covered page keeps its state.
    navigator->pop();
    EXPECT_EQ(navigator->currentPage(), first);
    EXPECT_EQ(first->text(), QStringLiteral("A"));
}

TEST_F(RoutesTest, PoppedPageHandsItsResultToTheOpener)
{
    QVariant received;
    navigator->pushNamed(Routes::openPos, {}, [&received](const QVariant &r) { received = r; });
    navigator->pop(true);
    // The result arrives during pop() itself; no events are pumped before the check.
    EXPECT_EQ(received, QVariant(true));
    EXPECT_EQ(navigator->routeStack(), QStringList{"/"});
    // The first page is never popped.
    navigator->pop(false);
    EXPECT_EQ(navigator->depth(), 1);
}

TEST_F(RoutesTest, PoppingSeveralPagesTellsOnlyThePageLeftOnTop)
{
    // Screens without a page of their own here: each opens UnknownScreen.
    QStringList calls;
    navigator->pushNamed(Routes::aboutUs, {}, [&calls](const QVariant &r) {
        calls << QStringLiteral("first:") + r.toString();
    });
    navigator->pushNamed(Routes::advancedSetting, {},
                         [&calls](const QVariant &) { calls << QStringLiteral("second"); });
    navigator->pushNamed(Routes::aboutUs, {},
                         [&calls](const QVariant &) { calls << QStringLiteral("third"); });
    // The stack is "/", about-us, advanced-setting, about-us. Three pages go, and "/" is left on
    // top, so the callback given with the first push runs. The other two callbacks belong to
    // openers that are removed themselves. The result carries no text, hence the bare "first:".
    navigator->popUntil(Navigator::withName(Routes::top));
    EXPECT_EQ(calls, QStringList{QStringLiteral("first:")});
    EXPECT_EQ(navigator->routeStack(), QStringList{"/"});
    // Nothing to pop: nobody is told anything.
    navigator->popUntil(Navigator::withName(Routes::top));
    EXPECT_EQ(calls.size(), 1);
}

TEST_F(RoutesTest, UnknownScreenLeadsBackToAFreshTopScreen)
{
    navigator->pushNamed(Routes::table);
    navigator->pushNamed(QStringLiteral("/nowhere"));
    click(navigator->currentPage(), QStringLiteral("backHomeButton"));
    // The unknown page is replaced, not covered: "/nowhere" is gone, "/table" stays, and a second
    // "/" stands on top of it.
    EXPECT_EQ(navigator->routeStack(), (QStringList{"/", "/table", "/"}));
}

TEST_F(RoutesTest, PushAndRemoveUntilKeepsThePagesBelowTheFirstMatch)
{
    navigator->pushNamed(Routes::table);
    navigator->pushNamed(Routes::order);
    // The dialog is a local with the window as its parent. It is destroyed at the end of the test
    // body, before the tear-down, so the window does not delete it.
    QDialog dialog(window.get());
    dialog.setModal(true);
    dialog.show();
    navigator->pushNamedAndRemoveUntil(Routes::top, Navigator::withName(Routes::top));
    EXPECT_FALSE(dialog.isVisible());
    // The search goes down from the top: "/order" and "/table" are removed, the old "/" matches
    // and stays, and the new "/" goes above it.
    EXPECT_EQ(navigator->routeStack(), (QStringList{"/", "/"}));
}

} // namespace
} // namespace brevane
