// Pictures of the shift screens at 1280x720, written to BREVANE_SHOTS_DIR when it is set.
#include "app/ui_kit/text_element.h"
#include "app/view_desktop/screens/cash_in_out_screen/cash_in_out_screen.h"
#include "app/view_desktop/screens/daily_report_screen/daily_report_screen.h"
#include "app/view_desktop/screens/settle_pos_screen/settle_pos_screen.h"
#include "app/widgets/expansion_tile.h"
#include "app/widgets/summary/summary_item.h"
#include "app/widgets/summary/summary_list.h"
#include "tests/integration/top_screens/top_screen_fixture.h"

#include <QScrollBar>

using namespace brevane;
using namespace brevane::test;

namespace {

class ShiftScreenShots : public TopScreenTest
{
protected:
    // The page must also fit the window's height without being squeezed.
    void shoot(const QString &name)
    {
        // The height check does not depend on whether a picture was written, so each shoot() call
        // also tests the layout. A page that needs 721 pixels would fail here even though the
        // picture itself was taken.
        TopScreenTest::shoot(name);
        EXPECT_LE(navigator->currentPage()->minimumSizeHint().height(), 720) << name.toStdString();
    }
    // Every title of the payment summary reads whole in the type of the others.
    static void expectEvenTitles(QWidget *page)
    {
        // The summary shown now: one replaced by a later report is hidden until it is deleted.
        QWidget *summary = nullptr;
        // findChildren also returns hidden widgets, so visibility decides which summary is meant.
        // While a replaced one waits for its deletion two carry this name, and the name alone
        // could hand back the old titles.
        for (QWidget *shown : page->findChildren<QWidget *>(QStringLiteral("settlePosSummary"))) {
            if (shown->isVisible())
                summary = shown;
        }
        ASSERT_NE(summary, nullptr);
        const QList<TextElement *> titles =
            summary->findChildren<TextElement *>(QStringLiteral("summaryTitle"));
        // Keeps front() valid and stops the loop below from passing on an empty list. A failed
        // assertion leaves only this helper; the calling test goes on.
        ASSERT_GE(titles.size(), 18);
        const int size = titles.front()->textFont().pixelSize();
        for (const TextElement *title : titles) {
            SCOPED_TRACE(title->text().toStdString());
            EXPECT_EQ(title->textFont().pixelSize(), size);
            // Truncation is asked for the width the title has now, so the page must be laid out
            // already. Both callers take their picture first.
            EXPECT_FALSE(title->isTruncated(title->width()));
        }
    }
    // The payment summary scrolled to its last rows.
    static void scrollSummaryDown(QWidget *page)
    {
        for (SummaryList *list : page->findChildren<SummaryList *>()) {
            if (list->isVisible())
                list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
        }
    }
};

TEST_F(ShiftScreenShots, CashInAndOutWithBothTypesAndEarlierMovements)
{
    terminal.signIn(QStringLiteral("1111"));
    fetchPos();
    openTop();
    auto *screen = qobject_cast<CashInOutScreen *>(navigator->pushNamed(Routes::cashInOut));
    ASSERT_NE(screen, nullptr);
    // The events below address rows by their code, so they have to wait until the four lines are
    // loaded.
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
        // Rows are found by object name, and a hidden one or one without a tile is passed over.
        // Toggling would close a tile that is already open, so each visible row is toggled just
        // once.
        for (SummaryItem *item : settle->findChildren<SummaryItem *>(QString::fromLatin1(row))) {
            if (item->isVisible() && item->tile())
                item->tile()->toggleExpansion();
        }
    }
    // The tiles unfold over kDurationMs. The extra 100 ms lets the animation end, otherwise the
    // picture and the title widths could catch half-open rows.
    pumpEvents(ExpansionTile::kDurationMs + 100);
    shoot(QStringLiteral("settle"));
    expectEvenTitles(settle);
    navigator->pop();
    pumpEvents(20);

    // The time table has to be in the store before the daily report is pushed, because that screen
    // opens with the choice of a slot. The single entry, timeno 1, is the one clicked below as
    // timeNo1.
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
    // All three conditions are needed: the dialog gone, the totals read and the count lines
    // filled. A quantity added earlier might find no CASH200K line to land on.
    ASSERT_TRUE(waitUntil([&] {
        return !daily->slotDialog() && daily->report()->totals().has_value() &&
               daily->cashInOut()->lines().size() > 20;
    }));
    daily->cashInOut()->add(UpdateQuantityCashInOutItemEvent{QStringLiteral("CASH200K"), 2});
    shoot(QStringLiteral("daily_report"));
    expectEvenTitles(daily);
    // Scrolling comes after the first picture and the title check, so the two pictures show the
    // upper and the lower part of one report.
    scrollSummaryDown(daily);
    shoot(QStringLiteral("daily_report_lower"));
}

} // namespace
