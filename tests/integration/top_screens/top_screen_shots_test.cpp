// Pictures of the top screen and the opening screens at 1280x720, written to BREVANE_SHOTS_DIR
// when it is set (for people to look at); without it the screens are still drawn and checked to
// fit the window.
#include "app/view_desktop/screens/open_pos/open_pos_screen.h"
#include "app/view_desktop/screens/open_pos/shop_infomation.h"
#include "app/view_desktop/screens/open_pos_cash/open_pos_cash_screen.h"
#include "app/widgets/buttons/money_button_widget.h"
#include "app/widgets/promotion/carousel_widget.h"
#include "app/widgets/summary/master_payment_widget.h"
#include "app/widgets/summary/payment_grid_list_widget.h"
#include "tests/integration/top_screens/top_screen_fixture.h"

using namespace brevane;
using namespace brevane::test;

namespace {

// Adds nothing to the fixture but a suite name of its own, so the picture tests can be filtered
// apart from the behaviour tests.
class TopScreenShots : public TopScreenTest
{
};

// One screen is taken through four states, and each case merges its fields into the record the
// server already holds. So order matters: the two settled cases rely on "Opened" from the trading
// case, and the last one must turn is_settle off again because the case before it turned it on.
TEST_F(TopScreenShots, TheTopScreenInEachShiftState)
{
    struct Case
    {
        const char *name;
        Json pos;
        // Null stands for a signed-out terminal.
        const char *password;
    };
    const Case cases[] = {
        {"top_closed_signed_out", {{"pos_status", "Closed"}}, nullptr},
        {"top_trading_signed_in",
         {{"pos_status", "Opened"}, {"is_settle", false}, {"is_primary_pos_settle", false}},
         "1111"},
        {"top_settled_signed_in", {{"is_settle", true}}, "3333"},
        {"top_primary_settled_signed_in",
         {{"is_settle", false}, {"is_primary_pos_settle", true}},
         "4444"},
    };
    TopScreen *screen = openTop();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.password)
            terminal.signIn(QString::fromLatin1(c.password));
        else
            terminal.signOut();
        setServerPos("01", c.pos);
        fetchPos();
        // A picture taken while a fetch runs would show the progress instead of the state under
        // test.
        ASSERT_FALSE(screen->isShowingProgress());
        // Every control is inside the window.
        for (const char *key : {"startButton", "closeButton", "exitButton"}) {
            QWidget *control = screen->control(QString::fromLatin1(key));
            ASSERT_NE(control, nullptr) << key;
            // The position is mapped to window coordinates first, since a control knows only its
            // place in its parent. An 80 pixel wide control at x 1200 ends on column 1279 and
            // passes; at x 1201 it fails.
            const QRect box(control->mapTo(&window, QPoint(0, 0)), control->size());
            EXPECT_TRUE(QRect(0, 0, 1280, 720).contains(box)) << key;
        }
        shoot(QString::fromLatin1(c.name));
    }
}

TEST_F(TopScreenShots, TheOpenFormAndTheCountOnTwoPages)
{
    terminal.signIn(QStringLiteral("1111"));
    setServerPos("01", {{"pos_status", "Closed"}});
    fetchPos();
    openTop();
    navigator->pushNamed(Routes::openPos);
    shoot(QStringLiteral("open_pos_form"));

    auto *form = qobject_cast<OpenPosScreen *>(navigator->currentPage())->form();
    click(form->findChild<QWidget *>("edit_acDate"));
    ASSERT_NE(topDialog(), nullptr);
    shootDialog(QStringLiteral("open_pos_date_picker"), topDialog());
    // The picker is closed before the form behind it is clicked again.
    press(topDialog(), "cancelButton");
    click(form->findChild<QWidget *>("edit_openCash"));
    auto *count = qobject_cast<OpenPosCashScreen *>(navigator->currentPage());
    ASSERT_NE(count, nullptr);
    // The count page fills in after it opens. The panel is tested before its grid is reached, so
    // an early poll yields false instead of using a null pointer.
    ASSERT_TRUE(waitUntil([&] {
        return count->panel() && count->panel()->grid()->pager() &&
               count->findChild<MoneyButtonWidget *>("moneyButton_CASH1000");
    }));
    click(count->findChild<MoneyButtonWidget *>("moneyButton_CASH50K"));
    click(count->findChild<MoneyButtonWidget *>("moneyButton_CASH1000"));
    click(count->findChild<QWidget *>("caculatorButton_4"));
    click(count->findChild<QWidget *>("number_apply_button"));
    pumpEvents(50);
    CarouselWidget *pager = count->panel()->grid()->pager();
    ASSERT_NE(pager, nullptr);
    EXPECT_EQ(pager->pageCount(), 2) << "the demo's notes and coins fill two pages";
    shoot(QStringLiteral("open_pos_cash_page1"));
    // Pages count from 0, so 1 is the second of the two.
    pager->showPage(1, false);
    shoot(QStringLiteral("open_pos_cash_page2"));
}

} // namespace
