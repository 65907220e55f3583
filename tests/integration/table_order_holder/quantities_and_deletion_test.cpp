/*
 * Runs order events on a table order holder and checks how its lines, selection and totals answer
 * to typed quantities, reductions, deletions and prices. Most tests start from a line the server
 * already holds. Such a line keeps its quantity: a reduction or deletion becomes a further line
 * with a negative quantity, and a reason is selected first. Lines not yet sent are changed or
 * removed directly. The checks read the holder's lines and the states it emitted during the last
 * event.
 */
#include "tests/integration/table_order_holder/table_order_test_support.h"

#include "app/core/pipe.h"
#include "app/core/translator.h"

namespace brevane::test {
namespace {

using Names = std::vector<std::string>;

// An opened table whose order holds one sent line of `quantity` units of P001.
class SentLineTest : public TableOrderTest
{
protected:
    void sentLine(qint64 quantity, const char *tableCode = "H01")
    {
        openAndLoad(tableCode);
        run(AddProductToOrder{product("P001"), quantity});
        sendAndReload();
        ASSERT_EQ(lines().size(), 1);
        ASSERT_FALSE(lines()[0].isNew);
        run(SelectOrderItemRequest{0});
    }
    // The code doubles as the detail, so reasons built from different codes differ in both fields.
    static ReasonMessage reason(const char *code)
    {
        ReasonMessage r;
        r.reasonCode = QString::fromLatin1(code);
        r.reasonDetail = QString::fromLatin1(code);
        return r;
    }
    // Signed quantities in line order; a sent line of 2 reduced by 1 reads {2, -1}.
    std::vector<qint64> quantities() const
    {
        std::vector<qint64> out;
        for (const OrderItem &line : lines())
            out.push_back(line.quantity);
        return out;
    }
};

TEST_F(SentLineTest, TypedQuantityOnASentLine)
{
    struct Case
    {
        const char *table;
        qint64 typed;
        std::vector<qint64> lines;       // quantities afterwards
        std::optional<qint64> askReason; // the reduction the reason dialog is asked for
    };
    // With 5 units sent, typing 3 asks a reason for 5 - 3 = 2 and leaves the line alone; typing 7
    // adds a new line of 7 - 5 = 2; typing 5 or 0 changes nothing.
    const Case cases[] = {
        {"H01", 3, {5}, 2},
        {"H02", 7, {5, 2}, std::nullopt},
        {"H03", 5, {5}, std::nullopt},
        {"H04", 0, {5}, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        holder = makeBloc<TableOrderBloc>(customers.get(), demoPos());
        // The replacement holder needs its own connection, or its states would not reach seen and
        // the checks below would find none.
        QObject::connect(holder.get(), &BlocBase::stateChanged, holder.get(),
                         [this] { seen.push_back(holder->state()); });
        sentLine(5, c.table);
        run(ChangeQuantityOrderItemRequest{c.typed});
        EXPECT_EQ(quantities(), c.lines);
        const auto *ask = last<OpenDialogReasonMessageState>();
        EXPECT_EQ(ask ? std::optional(ask->quantity) : std::nullopt, c.askReason);
        if (ask) {
            EXPECT_FALSE(ask->wholeLine);
        }
        // Even a quantity that changes nothing ends in the usual pair of states, with no failure.
        if (c.typed == 0 || c.typed == 5) {
            EXPECT_EQ(names(), (Names{"Loading", "OrderUpdateSuccess"}));
        }
    }
}

TEST_F(SentLineTest, TypedQuantityOnNewAndNegativeLines)
{
    sentLine(2);
    run(SelectReasonMessageRequested{reason("R1")});
    run(MinusQuantityOrderItemRequested{0, false, 2});
    ASSERT_EQ(quantities(), (std::vector<qint64>{2, -2}));
    run(SelectOrderItemRequest{1});
    run(ChangeQuantityOrderItemRequest{3}); // a new negative line of -2 becomes +5
    // The result is 3 - (-2) = 5, not the typed 3. The line keeps its place, so index 1 stays
    // selected.
    EXPECT_EQ(quantities(), (std::vector<qint64>{2, 5}));
    EXPECT_EQ(holder->selectedIndex(), 1);
    EXPECT_TRUE(lines()[1].isNew);
    EXPECT_FALSE(lines()[1].isNegative);

    run(ChangeQuantityOrderItemRequest{4}); // a new positive line takes the quantity
    EXPECT_EQ(quantities(), (std::vector<qint64>{2, 4}));
    // (2 + 4) units at 50000 each.
    EXPECT_EQ(holder->totalText(), Pipe::currencyFormat(300000, 0));
}

TEST_F(SentLineTest, ReductionsMergeOnlyUnderTheSameReason)
{
    sentLine(2);
    run(PrepareMinusOrderItemRequested{0});
    ASSERT_NE(last<OpenDialogReasonMessageState>(), nullptr);
    EXPECT_EQ(quantities(), (std::vector<qint64>{2})) << "nothing changes before the reason";
    // The reason is selected again on each pass because a reduction uses it up. The two reductions
    // of 1 share R1 and end as one line of -2.
    for (int i = 0; i < 2; ++i) {
        run(SelectReasonMessageRequested{reason("R1")});
        run(MinusQuantityOrderItemRequested{0, false, 1});
    }
    EXPECT_EQ(quantities(), (std::vector<qint64>{2, -2}));
    EXPECT_FALSE(holder->selectedReason().has_value());

    // Nothing is left of the sent line, 2 - 2 = 0, so one more unit is refused and the lines stay
    // as they were.
    run(SelectReasonMessageRequested{reason("R1")});
    run(MinusQuantityOrderItemRequested{0, false, 1});
    EXPECT_EQ(last<TableOrderActionFailure>()->message,
              brevane::tr(QStringLiteral("clientNotification.sumQuantityIsNegative")));
    EXPECT_EQ(quantities(), (std::vector<qint64>{2, -2}));
}

TEST_F(SentLineTest, DifferentReasonsMakeSeparateReductions)
{
    sentLine(2);
    for (const char *code : {"R1", "R2"}) {
        run(SelectReasonMessageRequested{reason(code)});
        run(MinusQuantityOrderItemRequested{0, false, 1});
    }
    EXPECT_EQ(quantities(), (std::vector<qint64>{2, -1, -1}));
}

TEST_F(SentLineTest, DeletionAsksForAReasonOnlyForSentLines)
{
    sentLine(1);
    // Stock is 5, so adding 2 units leaves 3 even before anything is sent.
    const auto pho = product("P006", 5);
    run(AddProductToOrder{pho, 2});
    EXPECT_EQ(holder->stockLeft(QStringLiteral("P006")), 3);
    run(PrepareDeleteOrderItemRequest{1}); // the new line goes at once
    EXPECT_EQ(quantities(), (std::vector<qint64>{1}));
    EXPECT_EQ(last<OpenDialogReasonMessageState>(), nullptr);

    run(PrepareDeleteOrderItemRequest{0});
    ASSERT_NE(last<OpenDialogReasonMessageState>(), nullptr);
    EXPECT_TRUE(last<OpenDialogReasonMessageState>()->wholeLine);
    run(SelectReasonMessageRequested{reason("R1")});
    // The sent line stays, and a line of -1 carrying the selected reason cancels it.
    run(DeleteOrderItemRequest{0});
    EXPECT_EQ(quantities(), (std::vector<qint64>{1, -1}));
    EXPECT_EQ(lines()[1].reasonMessage->reasonCode, QStringLiteral("R1"));

    // No line has index 9; the event still ends in the normal states.
    run(DeleteOrderItemRequest{9});
    EXPECT_EQ(names(), (Names{"Loading", "OrderUpdateSuccess"}));
}

TEST_F(TableOrderTest, RemovalsKeepTheSelectionOnALine)
{
    openAndLoad();
    // Adding a product selects its line, so the third one leaves index 2 selected.
    for (const char *code : {"P001", "P002", "P003"})
        run(AddProductToOrder{product(code), 1});
    ASSERT_EQ(holder->selectedIndex(), 2);
    run(DeleteOrderItemRequest{2});
    EXPECT_EQ(holder->selectedIndex(), 1);
    EXPECT_TRUE(lines()[1].selected);
    // Index 0 is deleted twice because the remaining line moves up after the first deletion.
    run(DeleteOrderItemRequest{0});
    run(DeleteOrderItemRequest{0});
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_EQ(holder->selectedIndex(), -1);
    EXPECT_EQ(holder->totalText(), Pipe::currencyFormat(0, 0));
}

TEST_F(TableOrderTest, PlusAndPrice)
{
    openAndLoad();
    const auto pho = product("P001", 2);
    run(AddProductToOrder{pho, 1});
    run(PlusQuantityOrderItemRequested{0});
    EXPECT_EQ(lines()[0].quantity, 2);
    EXPECT_NE(last<RefreshProductByTableOrderBloc>(), nullptr);
    // The price is per unit: 2 x 30000 = 60000.
    run(SetPriceToOrderItemRequest{0, 30000});
    EXPECT_EQ(names(), (Names{"Loading", "OrderUpdateSuccess"}));
    EXPECT_DOUBLE_EQ(lines()[0].totalPrice, 60000);
    EXPECT_DOUBLE_EQ(holder->totalPrice(), 60000);
}

} // namespace
} // namespace brevane::test
