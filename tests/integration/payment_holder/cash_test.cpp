// Cash received, typed or counted by denomination.

#include "tests/integration/payment_holder/payment_holder_fixture.h"

using namespace brevane;
using namespace brevane::test;

namespace {

// Covers cash counted in notes and, once that mode is switched off, cash typed as a plain amount.
// The fixture turns the counting mode on before opening the order, then keeps a pointer to the
// 50000 note on the page; the order holds that same record, so its quantity shows what a request
// did. Cash received is quantity times note value in the counting mode, and the typed amount in
// the plain one.
class CashByDenomination : public PaymentHolderTest
{
protected:
    void SetUp() override
    {
        settings.config([&](FileReader::Settings &s) { s.useCashType = true; });
        open({demoOrder(1)});
        openCategory("Cash");
        note = onPages("CASH50K");
        // A failed assertion here keeps the test body from running, which dereferences the note
        // without a check.
        ASSERT_TRUE(note);
    }

    void press(qint64 typed)
    {
        // The typed number must be sent first: the press on the note uses it as the number of
        // pieces and resets it to 0.
        send(SetQuantityCashRequest{typed});
        send(MultipleQuantityCashRequest{note});
    }

    PromotionPtr note;
};

TEST_F(CashByDenomination, ATypedNumberAddsPiecesUpTo99)
{
    press(5);
    EXPECT_EQ(note->quantity, 5);
    EXPECT_EQ(bloc->cashReceived(), 250000);
    EXPECT_EQ(bloc->currentOrder().cashPromotions().value(0), note);
    EXPECT_EQ(bloc->cashMultiplier(), 0);
    press(3);
    EXPECT_EQ(note->quantity, 8);
    // 8 + 98 = 106 is cut to 99.
    press(98);
    EXPECT_EQ(note->quantity, 99);
    press(120); // a number over 99 changes nothing
    EXPECT_EQ(note->quantity, 99);
    // Pressed without a number: one more each time, past 99 too.
    send(MultipleQuantityCashRequest{note});
    EXPECT_EQ(note->quantity, 100);
    EXPECT_EQ(bloc->cashReceived(), 5000000);
}

TEST_F(CashByDenomination, ADirectCountIsTakenOnlyBelow99)
{
    send(SelectCashRequest{note});
    ASSERT_EQ(checkIsSelectedCashPromotion(bloc->promotionPages()), note);
    size_t from = seen->size();
    // 99 is refused without a state, so the list of seen states does not grow; 98 is the largest
    // count taken.
    send(CashInRequest{99});
    EXPECT_EQ(seen->size(), from);
    EXPECT_EQ(note->quantity, 0);
    send(CashInRequest{98});
    EXPECT_EQ(namesSince(from),
              (std::vector<std::string>{"PaymentLoading", "IncreQuantityCashSuccess"}));
    EXPECT_EQ(note->quantity, 98);
    EXPECT_FALSE(note->isSelected);
    EXPECT_EQ(bloc->cashReceived(), 98 * 50000);
}

TEST_F(CashByDenomination, DecreasingTheOnlyDenominationToNothingClearsTheCash)
{
    // The increase and decrease requests carry no note, so they act on the selected one.
    send(SelectCashRequest{note});
    send(IncreQuantityCashRequest{});
    EXPECT_EQ(note->quantity, 1);
    EXPECT_EQ(bloc->cashReceived(), 50000);
    send(DecreQuantityCashRequest{});
    EXPECT_EQ(note->quantity, 0);
    EXPECT_EQ(bloc->cashReceived(), 0);
    EXPECT_TRUE(bloc->currentOrder().cashPromotions().isEmpty());
}

TEST_F(CashByDenomination, SwitchingTheModeOffRemovesEveryCashPromotion)
{
    press(2);
    send(MultipleQuantityCashRequest{onPages("CASH100K")});
    ASSERT_EQ(bloc->currentOrder().cashPromotions().size(), 2);
    const size_t from = seen->size();
    send(PressUseCashTypeRequest{});
    EXPECT_EQ(namesSince(from),
              (std::vector<std::string>{"PaymentLoading", "PressUseCashTypeSuccess",
                                        "FetchPromotionsSuccess"}));
    EXPECT_FALSE(bloc->useCashType());
    EXPECT_TRUE(bloc->currentOrder().cashPromotions().isEmpty());
    EXPECT_EQ(bloc->cashReceived(), 0);
    EXPECT_EQ(note->quantity, 0);

    // The denomination events do nothing in the plain mode.
    const size_t after = seen->size();
    send(SelectCashRequest{note});
    send(MultipleQuantityCashRequest{note});
    EXPECT_EQ(seen->size(), after);
}

TEST_F(CashByDenomination, PlainCashZeroesEveryCount)
{
    press(4);
    // Switching the mode off already empties the cash, so a count is planted by hand below to show
    // that CashInRequest itself zeroes it.
    send(PressUseCashTypeRequest{});
    press(0);           // ignored in the plain mode
    note->quantity = 7; // a count left on the page
    const size_t from = seen->size();
    // In the plain mode the number is an amount, not a count of notes.
    send(CashInRequest{5000});
    EXPECT_EQ(namesSince(from), (std::vector<std::string>{"PaymentLoading", "CashInSuccess"}));
    EXPECT_EQ(bloc->cashReceived(), 5000);
    EXPECT_EQ(bloc->displayCash(), Pipe::currencyFormat(5000, 0));
    for (const auto &page : bloc->promotionPages()) {
        for (const PromotionPtr &p : page)
            EXPECT_EQ(p->quantity, 0) << p->code.toStdString();
    }
    send(RemoveCashRequest{});
    EXPECT_EQ(bloc->cashReceived(), 0);
    EXPECT_TRUE(isState<FetchPromotionsSuccess>(seen->back()));
}

} // namespace
