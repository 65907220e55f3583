// The summary panels and the denomination panel of the shift screens, with their holders put
// into their states against the stand-in server.
#include "app/application/cash_in_out/cash_in_out_bloc.h"
#include "app/application/keyboard/keyboard_bloc.h"
#include "app/application/payment_master/payment_master_bloc.h"
#include "app/ui_kit/text_element.h"
#include "app/widgets/expansion_tile.h"
#include "app/widgets/promotion/carousel_widget.h"
#include "app/widgets/promotion/category_promotion_widget.h"
#include "app/widgets/summary/master_payment_widget.h"
#include "app/widgets/summary/payment_grid_list_widget.h"
#include "app/widgets/summary/payment_summary.h"
#include "app/widgets/summary/pos_summary.h"
#include "app/widgets/summary/screen_status_button.h"
#include "app/widgets/summary/summary_item.h"
#include "app/widgets/summary/summary_list.h"
#include "app/widgets/summary/summary_list_horizontal.h"
#include "tests/integration/top_screens/top_screen_fixture.h"

#include <QPushButton>

using namespace brevane;
using namespace brevane::test;

namespace {

// Three holders are shared by the panels under test: the masters, the lines made from them and the
// keypad. A test calls load() to fill the first two, then builds a panel on them and changes the
// lines or keypad through events, reading the result from the panel or from the holders.
class SummaryPanels : public TopScreenTest
{
protected:
    SummaryPanels()
    {
        terminal.signIn(QStringLiteral("1111"));
        // The record is needed early: load() passes it on when the lines are made.
        fetchPos();
    }

    // Loads the masters of the given types and builds their lines, as a cash screen does.
    void load(const QStringList &types)
    {
        masters->add(FetchPaymentTabList{});
        // Index 1 is FetchPaymentTabSuccess and index 2, awaited below, is
        // FetchPaymentMasterDataSuccess, as the get calls after each wait require. A change in the
        // order of the state's alternatives would break both waits.
        ASSERT_TRUE(waitUntil([&] { return masters->state().index() == 1; }));
        // Only the categories of the wanted types go into the second request, so load({"Cash"})
        // leaves the lines without tips or petty cash.
        const auto categories = PaymentMasterBloc::acceptedCategories(
            get<FetchPaymentTabSuccess>(masters->state()).categories, types);
        masters->add(FetchPaymentList{categories});
        ASSERT_TRUE(waitUntil([&] { return masters->state().index() == 2; }));
        lines->add(ParsePaymentMasterDataToCashInOutEvent{
            get<FetchPaymentMasterDataSuccess>(masters->state()).masters(), pos().pos()});
    }
    MasterPaymentWidget::Holders holders()
    {
        // Raw pointers to the fixture's holders: a panel built on them must not outlive the test
        // body.
        return {masters.get(), lines.get(), keyboard.get(), &pos()};
    }

    BlocPtr<PaymentMasterBloc> masters = makeBloc<PaymentMasterBloc>();
    BlocPtr<CashInOutBloc> lines = makeBloc<CashInOutBloc>();
    // The start value is given as a qint64, the type under which the tests read the keypad back.
    BlocPtr<KeyboardBloc> keyboard = makeBloc<KeyboardBloc>(qint64(0), 9);
};

TEST_F(SummaryPanels, PaymentSummaryShowsTheMethodsCountedAboveZero)
{
    QStringList calls;
    // Notes the selected code at the moment of the call, so that the order of the two steps can be
    // checked: nothing after the bar means the selection was cleared before the callback ran.
    PaymentSummary summary(lines.get(), masters.get(), &pos(), [&](const QString &type) {
        calls << type + "|" + lines->selectedCode();
    });
    summary.resize(300, 400);
    summary.show();
    EXPECT_EQ(summary.headingText(), "") << "nothing before the masters arrive";

    load({"Cash", "CashIn", "CashOut"});
    EXPECT_EQ(summary.headingText(), "Payment (0)");
    EXPECT_TRUE(summary.cards().isEmpty());

    // Three notes of 1,000 put Cash above zero and 7,000 does the same for CashIn, while -5 leaves
    // CashOut below it. That makes two cards, and the heading counts cards, not the lines changed.
    lines->add(UpdateQuantityCashInOutItemEvent{QStringLiteral("CASH1000"), 3});
    lines->add(UpdateSelectedCashInOutItemEvent{QStringLiteral("TIPIN")});
    lines->add(UpdatePriceCashInOutItemEvent{QStringLiteral("TIPIN"), 7000});
    lines->add(UpdateSelectedCashInOutItemEvent{QStringLiteral("PETTY")});
    lines->add(UpdatePriceCashInOutItemEvent{QStringLiteral("PETTY"), -5}); // sums below 0
    pumpEvents(10);
    EXPECT_EQ(summary.headingText(), "Payment (2)");
    ASSERT_EQ(summary.cards().size(), 2);
    // Two cards need 2 x 132 = 264, which fits in 300 but not in the 200 set further down, where
    // the cards go under each other.
    EXPECT_EQ(summary.columnCount(), 2) << "twice 132 fits in 300";
    EXPECT_EQ(summary.cards()[0]->objectName(), "paymentSummary_Cash");
    EXPECT_EQ(summary.cards()[0]->y(), summary.cards()[1]->y());

    summary.resize(200, 400);
    pumpEvents(10);
    ASSERT_EQ(summary.cards().size(), 2);
    EXPECT_EQ(summary.columnCount(), 1);
    EXPECT_LT(summary.cards()[0]->y(), summary.cards()[1]->y());

    // PETTY is still selected at this point, so the empty code in the recorded call can only come
    // from the click.
    click(summary.cards()[1]);
    EXPECT_EQ(calls, QStringList{"CashIn|"}) << "unselected first, then the type";
}

TEST_F(SummaryPanels, TheSelectedStatusTileIgnoresTaps)
{
    load({"Cash", "CashIn", "CashOut"});
    // Something has to be selected first; otherwise a tap that wrongly cleared the selection would
    // go unnoticed.
    lines->add(UpdateSelectedCashInOutItemEvent{QStringLiteral("CASH500")});
    QStringList calls;
    ScreenStatusButton column(
        lines.get(), [&](const QString &type) { calls << type + "|" + lines->selectedCode(); },
        QStringLiteral("Cash"), masters->categories());
    column.resize(140, 500);
    column.show();
    ASSERT_EQ(column.tiles().size(), 3);
    EXPECT_TRUE(column.tiles()[0]->selected());
    click(column.tiles()[0]);
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(lines->selectedCode(), "CASH500");
    // The third tile is CashOut. It is not the current status, so this tap clears CASH500 and then
    // reports the type.
    click(column.tiles()[2]);
    EXPECT_EQ(calls, QStringList{"CashOut|"});
}

TEST_F(SummaryPanels, SummaryListsLayTheirRowsOut)
{
    auto items = [](int n, bool expandable = false) {
        QList<SummaryItem *> list;
        for (int i = 0; i < n; ++i)
            list << new SummaryItem(QStringLiteral("t%1").arg(i), QString::number(i), expandable);
        return list;
    };
    SummaryListHorizontal grid(items(5), 28);
    grid.resize(900, 200);
    grid.show();
    pumpEvents(10);
    // Two items share a cell, so five give cells of 2, 2 and 1.
    ASSERT_EQ(grid.cells().size(), 3);
    EXPECT_EQ(grid.cells()[2]->findChildren<SummaryItem *>().size(), 1);
    EXPECT_EQ(grid.cells()[0]->findChildren<SummaryItem *>().size(), 2);
    // A third as high as wide, in whole pixels.
    EXPECT_EQ(grid.cells()[0]->height(), grid.cells()[0]->width() / 3);

    SummaryList list(items(18), 35);
    // The list is one row higher than its items: 18 items take 19 row heights.
    EXPECT_EQ(list.height(), 19 * WindowHelper::adaptiveSize(35));

    SummaryItem open(QStringLiteral("payment.discount"), QStringLiteral("0"), true);
    open.show();
    ASSERT_NE(open.tile(), nullptr);
    open.tile()->toggleExpansion();
    // The tile opens with an animation, so the wait is 50 ms longer than its full duration.
    pumpEvents(ExpansionTile::kDurationMs + 50);
    EXPECT_TRUE(open.tile()->isExpanded());
}

TEST_F(SummaryPanels, PosSummaryShowsZeroForNoGuestsAndNegativeZero)
{
    Settle report; // no guest count
    // A negative zero would format as "-0" if its sign were kept; the rows must show a plain 0.
    PosSummary summary(&pos(), report, -0.0, 0.0, 1234, nullptr);
    const auto rows = summary.rows();
    ASSERT_EQ(rows.size(), 6);
    EXPECT_EQ(rows[0].second, "2026/01/15");
    EXPECT_EQ(rows[1].second, "0");
    EXPECT_EQ(rows[2].second, "0");
    EXPECT_EQ(rows[3].second, "500,000");
    EXPECT_EQ(rows[5].second, "1,234");
    ASSERT_NE(summary.list(), nullptr);
    // The six rows go two to a cell, which gives three.
    EXPECT_EQ(summary.list()->cells().size(), 3);

    // With no report yet there are no rows to show, even though the amounts are given, and a
    // progress widget takes their place.
    PosSummary waiting(&pos(), std::nullopt, 0, 0, 0, nullptr);
    EXPECT_TRUE(waiting.rows().isEmpty());
    EXPECT_NE(waiting.findChild<QWidget *>("posSummaryProgress"), nullptr);
}

TEST_F(SummaryPanels, TheGridPagesFromItsHeightAndNeverLoopsBelowOneRow)
{
    // The height is 190. Two rows of 70 fit and what is left is dropped, since a third row would
    // be cut.
    EXPECT_EQ(PaymentGridListWidget::rowsPerPage(20 + 2 * 70 + 30, 70), 2);
    // Four items fit in a row, so two rows hold 8 and the ninth goes on a page of its own.
    EXPECT_EQ(PaymentGridListWidget::pageSizes(9, 2), (QList<int>{8, 1}));
    EXPECT_EQ(PaymentGridListWidget::rowsPerPage(60, 70), 0);
    // Pages of zero rows would never use up the nine items, so the answer is an empty list instead
    // of a loop without end.
    EXPECT_TRUE(PaymentGridListWidget::pageSizes(9, 0).isEmpty());
    // A negative height counts as no room and must not give a negative number of rows.
    EXPECT_EQ(PaymentGridListWidget::rowsPerPage(-5, 70), 0);

    load({"Cash"});
    PaymentGridListWidget grid(QStringLiteral("Cash"), masters.get(), lines.get());
    // The same 60 that gave zero rows above, now on a real widget: it builds no pager until the
    // later resize makes room.
    grid.resize(900, 60);
    grid.show();
    pumpEvents(10);
    EXPECT_EQ(grid.pager(), nullptr) << "no room for a row: no page";
    grid.resize(900, 720);
    pumpEvents(10);
    ASSERT_NE(grid.pager(), nullptr);
    EXPECT_EQ(grid.headerText(), "Cash");
    EXPECT_GE(grid.pager()->pageCount(), 1);
}

// Notes and coins that do not fit one page: the bar under the grid says there are more and its
// arrows turn the pages; with one page it is not shown.
TEST_F(SummaryPanels, TheGridSaysWhichPageOfHowManyAndItsArrowsTurnThem)
{
    load({"Cash"});
    PaymentGridListWidget grid(QStringLiteral("Cash"), masters.get(), lines.get());
    // Low enough that the Cash denominations need several pages; the wait below fails if they ever
    // fit on one.
    grid.resize(900, 320);
    grid.show();
    ASSERT_TRUE(waitUntil([&] { return grid.pager() && grid.pager()->pageCount() > 1; }));
    const int pages = grid.pager()->pageCount();
    // Looks the label up on each call, so the text is read from whichever label the grid holds at
    // that moment.
    const auto pageText = [&] {
        return grid.findChild<TextElement *>(QStringLiteral("paymentGridPage"))->text();
    };
    auto *next = grid.findChild<QPushButton *>(QStringLiteral("paymentGridNext"));
    auto *previous = grid.findChild<QPushButton *>(QStringLiteral("paymentGridPrevious"));
    ASSERT_TRUE(next && previous);
    EXPECT_TRUE(grid.pageBar()->isVisible());
    EXPECT_EQ(pageText(), QStringLiteral("1 / %1").arg(pages));
    EXPECT_FALSE(previous->isEnabled());
    // The pages end above the bar.
    EXPECT_LE(grid.pager()->mapTo(&grid, QPoint(0, grid.pager()->height())).y(),
              grid.pageBar()->mapTo(&grid, QPoint(0, 0)).y());
    // The text counts pages from 1 but currentPage() from 0, so after the last turn the text reads
    // pages and currentPage() gives pages - 1.
    for (int page = 2; page <= pages; ++page) {
        click(next);
        ASSERT_TRUE(waitUntil(
            [&] { return pageText() == QStringLiteral("%1 / %2").arg(page).arg(pages); }));
    }
    EXPECT_FALSE(next->isEnabled());
    EXPECT_EQ(grid.pager()->currentPage(), pages - 1);
    click(previous);
    ASSERT_TRUE(waitUntil([&] { return grid.pager()->currentPage() == pages - 2; }));

    // With this height one page is enough. The pager is asked for again through the grid, because
    // a resize can replace it or leave none.
    grid.resize(900, 2000);
    ASSERT_TRUE(waitUntil([&] { return grid.pager() && grid.pager()->pageCount() == 1; }));
    EXPECT_FALSE(grid.pageBar()->isVisible());
}

TEST_F(SummaryPanels, KeypadApplySetsACountOrAnAmountByStatus)
{
    load({"Cash", "CashIn", "CashOut"});
    // Presses the digits in order and then applies: {1, 2} builds 12, not 1 followed by 2.
    auto type = [&](std::initializer_list<int> digits) {
        for (int d : digits)
            keyboard->add(PressNumber{true, qint64(d)});
        keyboard->add(ApplyValue{true});
        pumpEvents(10);
    };
    // Returns a copy, so a line read before an event does not change with it. An unknown code
    // gives a default line.
    auto lineOf = [&](const char *code) {
        for (const CashInOut &line : lines->lines())
            if (line.paymentCode == QLatin1String(code))
                return line;
        return CashInOut{};
    };
    {
        SCOPED_TRACE("Cash: a count, and nothing selected keeps the keypad");
        // Each panel lives in its own block because all of them listen to the same keypad; two
        // alive at once would both act on one ApplyValue.
        MasterPaymentWidget panel(QStringLiteral("Cash"), 0, holders());
        // With no note selected the apply has no target. The keypad keeps its 12, and the second
        // apply, after CASH5000 is selected, uses it without typing again.
        type({1, 2});
        EXPECT_EQ(get<qint64>(keyboard->value()), 12);
        lines->add(UpdateSelectedCashInOutItemEvent{QStringLiteral("CASH5000")});
        keyboard->add(ApplyValue{true});
        pumpEvents(10);
        EXPECT_EQ(lineOf("CASH5000").quantity, 12);
        EXPECT_EQ(get<qint64>(keyboard->value()), 0);
    }
    {
        SCOPED_TRACE("CashIn: an amount");
        MasterPaymentWidget panel(QStringLiteral("CashIn"), 0, holders());
        lines->add(UpdateSelectedCashInOutItemEvent{QStringLiteral("TIPIN")});
        type({1, 2});
        // The same digits that gave a count of 12 under Cash now give the amount 12 with a
        // quantity of 1.
        EXPECT_EQ(lineOf("TIPIN").paymentValue, 12.0);
        EXPECT_EQ(lineOf("TIPIN").quantity, 1);
        EXPECT_EQ(get<qint64>(keyboard->value()), 0);
        EXPECT_EQ(lineOf("CASH5000").quantity, 12) << "the notes keep their count";
    }
    {
        SCOPED_TRACE("CashOut with nothing selected clears the keypad");
        MasterPaymentWidget panel(QStringLiteral("CashOut"), 0, holders());
        // TIPIN is still selected from the block before, so the selection has to be emptied first.
        // CashOut then throws the typed 4 away, where Cash would have kept it.
        lines->add(UpdateSelectedCashInOutItemEvent{QString()});
        type({4});
        EXPECT_EQ(get<qint64>(keyboard->value()), 0);
    }
    {
        SCOPED_TRACE("the reset key zeroes the shown type only");
        MasterPaymentWidget panel(QStringLiteral("Cash"), 0, holders());
        panel.show();
        click(panel.findChild<QWidget *>("resetCashButton"));
        // Resetting Cash takes CASH5000 from 12 to 0, while the tip, which belongs to CashIn,
        // keeps its 12.
        EXPECT_EQ(lineOf("CASH5000").quantity, 0);
        EXPECT_EQ(lineOf("TIPIN").paymentValue, 12.0);
    }
}

} // namespace
