/*
 * Drives a CashInOutBloc through its events and checks the resulting lines, selected code, state
 * and number of emissions. Each test, and each table case, builds a new CashLines, which loads
 * five fixed lines and then counts state changes from zero. Results are read straight after each
 * add, with no event loop running, so the tests rely on an event being handled before add returns.
 * Lines are read by position but events address them by code, a difference that matters because
 * two lines share the code N1.
 */
#include "app/application/cash_in_out/cash_in_out_bloc.h"

#include <gtest/gtest.h>

#include <functional>

using namespace brevane;

namespace {

// The code doubles as the name, since these tests check only type, code and value.
Promotion cashMaster(const char *type, const char *code, double value)
{
    Promotion p;
    p.type = QString::fromLatin1(type);
    p.code = QString::fromLatin1(code);
    p.name = QString::fromLatin1(code);
    p.value = value;
    return p;
}

// The first test expects this store id and open date on the parsed line, so change the values in
// both places.
Pos cashPos()
{
    Pos pos;
    pos.id = QStringLiteral("01");
    pos.storeId = QStringLiteral("ST01");
    pos.primaryPosCode = QStringLiteral("01");
    pos.currentOpenDate = QStringLiteral("20260115");
    return pos;
}

// A holder with lines N1 (Cash 10,000), N2 (Cash 500), IN (CashIn), OUT (CashOut) and a second
// line coded N1 (Cash 1), and a count of its emissions.
struct CashLines
{
    CashLines()
    {
        // The lambda captures this, so a CashLines must stay where it was built; a copy would
        // leave the count going to the old object.
        QObject::connect(bloc.get(), &BlocBase::stateChanged, [this] { ++emitted; });
        bloc->add(ParsePaymentMasterDataToCashInOutEvent{
            {cashMaster("Cash", "N1", 10000), cashMaster("Cash", "N2", 500),
             cashMaster("CashIn", "IN", 0), cashMaster("CashOut", "OUT", 0),
             cashMaster("Cash", "N1", 1)},
            cashPos()});
        // Loading the lines changes the state too; resetting here leaves only the test's own
        // events in the count.
        emitted = 0;
    }
    const CashInOut &line(int i) const { return bloc->lines().at(i); }
    void setQuantity(int i, qint64 q)
    {
        bloc->add(UpdateQuantityCashInOutItemEvent{line(i).paymentCode, q});
    }
    BlocPtr<CashInOutBloc> bloc = makeBloc<CashInOutBloc>();
    int emitted = 0;
};

TEST(CashInOutBloc, MastersBecomeLinesOfThePosInTheirOrder)
{
    CashLines lines;
    // An assertion that stops the test, because the reads by index below need the lines to exist.
    ASSERT_EQ(lines.bloc->lines().size(), 5);
    const CashInOut &first = lines.line(0);
    EXPECT_EQ(first.paymentType, "Cash");
    EXPECT_EQ(first.paymentCode, "N1");
    EXPECT_EQ(first.paymentValue, 10000);
    EXPECT_EQ(first.quantity, 0);
    EXPECT_EQ(first.totalAmountByPrice, 0);
    EXPECT_EQ(first.storeId, "ST01");
    EXPECT_EQ(first.posNo, "01");
    EXPECT_EQ(first.date, "20260115");
    EXPECT_EQ(lines.line(2).paymentType, "CashIn");
    EXPECT_TRUE(holds_alternative<CashInOutListChangedState>(lines.bloc->state()));
}

// The edge cases of the counted lines, each from a fresh holder.
TEST(CashInOutBloc, EventsActOnTheFirstLineOfTheirCode)
{
    struct Case
    {
        const char *name;
        std::function<void(CashLines &)> act;
        std::function<void(const CashLines &)> check;
        // Total emissions caused by act, including its setup steps; check only reads.
        int emissions;
    };
    const Case cases[] = {
        {"plus at the cap stays at the cap",
         [](CashLines &l) {
             l.setQuantity(0, CashInOut::kMaxQuantity);
             // The count does not move, yet this event emits as well, giving 2 with the setup.
             l.bloc->add(AutoIncreaseQuantityCashInOutItemEvent{QStringLiteral("N1")});
         },
         [](const CashLines &l) { EXPECT_EQ(l.line(0).quantity, 99999); }, 2},
        {"a keyed count above the cap is stored as the cap",
         [](CashLines &l) { l.setQuantity(1, 1234567); },
         [](const CashLines &l) {
             EXPECT_EQ(l.line(1).quantity, 99999);
             // The total follows the capped count, not the keyed one: 500 x 99999 = 49,999,500.
             EXPECT_EQ(l.line(1).totalAmountByPrice, 500.0 * 99999);
         },
         1},
        {"minus at 0 stays 0 and still emits",
         [](CashLines &l) {
             // A known code emits even when its count cannot drop, unlike an unknown code further
             // down.
             l.bloc->add(AutoDecreaseQuantityCashInOutItemEvent{QStringLiteral("N2")});
         },
         [](const CashLines &l) { EXPECT_EQ(l.line(1).quantity, 0); }, 1},
        {"selecting a line at 0 counts 1, selecting it again does not raise it",
         [](CashLines &l) {
             l.bloc->add(UpdateSelectedCashInOutItemEvent{QStringLiteral("N2")});
             l.bloc->add(UpdateSelectedCashInOutItemEvent{QStringLiteral("N2")});
         },
         [](const CashLines &l) {
             EXPECT_EQ(l.line(1).quantity, 1);
             EXPECT_EQ(l.line(1).totalAmountByPrice, 500);
             EXPECT_EQ(l.bloc->selectedCode(), "N2");
             EXPECT_TRUE(holds_alternative<SelectedCashInOutChangedState>(l.bloc->state()));
         },
         2},
        {"an amount for a cash-in line sets its unit value",
         [](CashLines &l) {
             // Selecting raises the count from 0 to 1, so the total below equals the unit value: 1
             // x 250000.5.
             l.bloc->add(UpdateSelectedCashInOutItemEvent{QStringLiteral("IN")});
             l.bloc->add(UpdatePriceCashInOutItemEvent{QStringLiteral("IN"), 250000.5});
         },
         [](const CashLines &l) {
             EXPECT_EQ(l.line(2).paymentValue, 250000.5);
             EXPECT_EQ(l.line(2).totalAmountByPrice, 250000.5);
         },
         2},
        {"clearing a type zeroes only its lines and unselects",
         [](CashLines &l) {
             l.setQuantity(0, 3);
             l.setQuantity(1, 2);
             l.bloc->add(UpdateSelectedCashInOutItemEvent{QStringLiteral("IN")});
             // Fourth emission: two counts, one selection and one reset for the whole type,
             // however many lines it clears.
             l.bloc->add(ResetCashInOutListEvent{QStringLiteral("Cash")});
         },
         [](const CashLines &l) {
             EXPECT_EQ(l.line(0).quantity, 0);
             EXPECT_EQ(l.line(0).totalAmountByPrice, 0);
             EXPECT_EQ(l.line(1).quantity, 0);
             EXPECT_EQ(l.line(2).quantity, 1) << "the cash-in line keeps its count";
             EXPECT_EQ(l.bloc->selectedCode(), "");
         },
         4},
        {"two lines with one code: the first takes every event",
         [](CashLines &l) {
             l.setQuantity(0, 2);
             l.bloc->add(AutoIncreaseQuantityCashInOutItemEvent{QStringLiteral("N1")});
             // A new unit value also recomputes the total from the current count: 2 + 1 = 3, and 3
             // x 20000 = 60000.
             l.bloc->add(UpdatePriceCashInOutItemEvent{QStringLiteral("N1"), 20000});
         },
         [](const CashLines &l) {
             EXPECT_EQ(l.line(0).quantity, 3);
             EXPECT_EQ(l.line(0).totalAmountByPrice, 60000);
             EXPECT_EQ(l.line(4).quantity, 0);
             EXPECT_EQ(l.line(4).paymentValue, 1);
         },
         3},
        {"an unknown code changes nothing and emits nothing",
         [](CashLines &l) {
             // Selection is left out of these four events because it does emit for an unknown
             // code, as the next case shows.
             l.bloc->add(UpdateQuantityCashInOutItemEvent{QStringLiteral("NONE"), 4});
             l.bloc->add(AutoIncreaseQuantityCashInOutItemEvent{QStringLiteral("NONE")});
             l.bloc->add(AutoDecreaseQuantityCashInOutItemEvent{QStringLiteral("NONE")});
             l.bloc->add(UpdatePriceCashInOutItemEvent{QStringLiteral("NONE"), 4});
         },
         [](const CashLines &l) {
             for (const CashInOut &line : l.bloc->lines())
                 EXPECT_EQ(line.quantity, 0);
         },
         0},
        {"selecting an unknown code still records it",
         [](CashLines &l) {
             l.bloc->add(UpdateSelectedCashInOutItemEvent{QStringLiteral("NONE")});
         },
         [](const CashLines &l) { EXPECT_EQ(l.bloc->selectedCode(), "NONE"); }, 1},
    };
    for (const Case &c : cases) {
        // Adds the case name to any failure message, since all cases share the same loop.
        SCOPED_TRACE(c.name);
        CashLines lines;
        c.act(lines);
        c.check(lines);
        EXPECT_EQ(lines.emitted, c.emissions);
    }
}

TEST(CashInOutBloc, ANewParseReplacesTheLinesAndKeepsTheSelection)
{
    CashLines lines;
    lines.setQuantity(0, 4);
    lines.bloc->add(UpdateSelectedCashInOutItemEvent{QStringLiteral("N2")});
    // The second parse brings a single line, so the count of 4 on N1 is dropped rather than
    // carried over by code.
    lines.bloc->add(
        ParsePaymentMasterDataToCashInOutEvent{{cashMaster("Cash", "N1", 10000)}, cashPos()});
    ASSERT_EQ(lines.bloc->lines().size(), 1);
    EXPECT_EQ(lines.line(0).quantity, 0);
    // The selection survives although no remaining line is coded N2, so a selected code need not
    // match a line.
    EXPECT_EQ(lines.bloc->selectedCode(), "N2");
    // A type without lines totals 0.
    EXPECT_EQ(CashInOutBloc::totalOfType(lines.bloc->lines(), QStringLiteral("CashIn")), 0.0);
}

TEST(CashInOutBloc, TheTotalOfATypeAddsItsLinesOnly)
{
    CashLines lines;
    lines.setQuantity(0, 2);
    lines.setQuantity(1, 3);
    // Without this selection OUT would stay at count 0, and the 700 set next would add nothing to
    // its total.
    lines.bloc->add(UpdateSelectedCashInOutItemEvent{QStringLiteral("OUT")});
    lines.bloc->add(UpdatePriceCashInOutItemEvent{QStringLiteral("OUT"), 700});
    // 2 x 10000 + 3 x 500 = 21500; the second N1 line is Cash too but adds 0 because its count is
    // 0.
    EXPECT_EQ(CashInOutBloc::totalOfType(lines.bloc->lines(), QStringLiteral("Cash")), 21500);
    EXPECT_EQ(CashInOutBloc::totalOfType(lines.bloc->lines(), QStringLiteral("CashOut")), 700);
}

} // namespace
