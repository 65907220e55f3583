// Pictures of the shift screens at 1280x720, written to BREVANE_SHOTS_DIR when it is set.
#include "app/view_desktop/screens/cash_in_out_screen/cash_in_out_screen.h"
#include "app/view_desktop/screens/daily_report_screen/daily_report_screen.h"
#include "app/view_desktop/screens/settle_pos_screen/settle_pos_screen.h"
#include "app/widgets/expansion_tile.h"
#include "app/widgets/summary/summary_item.h"
#include "tests/integration/top_screens/top_screen_fixture.h"

using namespace brevane;
using namespace brevane::test;

namespace {

class ShiftScreenShots : public TopScreenTest
{
protected:
    // The page must also fit the window's height without being squeezed.
    void shoot(const QString &name)
    {
        TopScreenTest::shoot(name);
        EXPECT_LE(navigator->currentPage()->minimumSizeHint().height(), 720) << name.toStdString();
    }
};

TEST_F(ShiftScreenShots, CashInAndOutWithBothTypesAndEarlierMovements)
{
    terminal.signIn(QStringLiteral("1111"));
    fetchPos();
    openTop();
    auto *screen = qobject_cast<CashInOutScreen *>(navigator->pushNamed(Routes::cashInOut));
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(waitUntil([&] { return screen->cashInOut()->lines().size() == 4; }));
    screen->cashInOut()->add(UpdateSelectedCashInOutItemEvent{QStringLiteral("PETTY")});
    screen->cashInOut()->add(UpdatePriceCashInOutItemEvent{QStringLiteral("PETTY"), 120000});
    screen->cashInOut()->add(UpdateSelectedCashInOutItemEvent{QStringLiteral("CHANGEFUND")});
    screen->cashInOut()->add(UpdatePriceCashInOutItemEvent{QStringLiteral("CHANGEFUND"), 300000});
    shoot(QStringLiteral("cash_in_out"));
    screen->changeScreenStatus(QStringLiteral("CashOut"));
    screen->cashInOut()->add(UpdateSelectedCashInOutItemEvent{QStringLiteral("SUPPLIER")});
    pumpEvents(20);
    shoot(QStringLiteral("cash_out"));
}

TEST_F(ShiftScreenShots, SettleWithCountedCashAndOpenedRowsAndTheDailyReport)
{
    terminal.signIn(QStringLiteral("1111"));
    fetchPos();
    openTop();
    auto *settle = qobject_cast<SettlePosScreen *>(navigator->pushNamed(Routes::settlePosCash));
    ASSERT_NE(settle, nullptr);
    ASSERT_TRUE(waitUntil([&] {
        return settle->report()->totals().has_value() && settle->cashInOut()->lines().size() > 20;
    }));
    settle->cashInOut()->add(UpdateQuantityCashInOutItemEvent{QStringLiteral("CASH500K"), 1});
    settle->cashInOut()->add(UpdateQuantityCashInOutItemEvent{QStringLiteral("CASH100K"), 3});
    settle->cashInOut()->add(UpdateSelectedCashInOutItemEvent{QStringLiteral("CASH20000")});
    pumpEvents(50);
    for (const char *row : {"settleRow_payment.discount", "settleRow_payment.credit"}) {
        for (SummaryItem *item : settle->findChildren<SummaryItem *>(QString::fromLatin1(row))) {
            if (item->isVisible() && item->tile())
                item->tile()->toggleExpansion();
        }
    }
    pumpEvents(ExpansionTile::kDurationMs + 100);
    shoot(QStringLiteral("settle"));
    navigator->pop();
    pumpEvents(20);

    terminal.server.data().update("store", [](Json &store) {
        store["time_tables"] = Json::array({Json{{"timekbn", "Z"},
                                                 {"timeno", "1"},
                                                 {"timenm", "Lunch"},
                                                 {"sttime", "1000"},
                                                 {"edtime", "1430"},
                                                 {"udate", "20260101"}}});
        return 0;
    });
    auto *daily = qobject_cast<DailyReportScreen *>(navigator->pushNamed(Routes::dailyReport));
    ASSERT_NE(daily, nullptr);
    ASSERT_TRUE(waitUntil([&] { return daily->slotDialog() != nullptr; }));
    shoot(QStringLiteral("daily_report_slots"));
    click(daily->slotDialog()->findChild<QWidget *>("timeNo1"));
    ASSERT_TRUE(waitUntil([&] {
        return !daily->slotDialog() && daily->report()->totals().has_value() &&
               daily->cashInOut()->lines().size() > 20;
    }));
    daily->cashInOut()->add(UpdateQuantityCashInOutItemEvent{QStringLiteral("CASH200K"), 2});
    shoot(QStringLiteral("daily_report"));
}

} // namespace
