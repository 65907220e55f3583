// The last check of a payment before it is sent, with the move of a cash tip to the card.

#include "app/domain/money/payment_validation.h"

#include "money_fixtures.h"

#include <gtest/gtest.h>

namespace brevane {
namespace {

using test::makePromotion;

// One row of the table: the order's amounts before the call, then the answer and the amounts after
// it. Everything defaults to zero or empty, so a row names just what matters to it. Designated
// initializers must follow the order of declaration, so moving a field here can break the rows
// below.
struct ValidationCase
{
    // Becomes part of the test's name, so it has to be unique and made of letters, digits and
    // underscores.
    const char *name = "";
    // Handed to the check as it stands, not derived from the order. Even 0.01 still due refuses
    // the payment.
    double remaining = 0;
    bool unpaid = false;
    bool emptyCard = false;
    // A tip moves to the card as far as cash cannot carry it or the cards can cover it. A refused
    // payment must leave it alone, hence the 10 that stays in the refused rows.
    double cashTip = 0;
    // Replaced, not added to, when a cash tip moves: 40 before and a cash tip of 100 end as 100,
    // not 140.
    double creditTip = 0;
    double cashReceived = 0;
    // Change has to come out of the cash received before any of it can hold a tip: 200 - 50 leaves
    // 150 of a tip of 500 in cash, and 350 goes to the card.
    double change = 0;
    // Kept as it was when there is no cash tip, which the unpaid row with an amount of 1 shows.
    double cashAmount = 0;
    // With 3000 on cards against a bill of 2500, the surplus of 500 covers the whole tip, so none
    // of it stays in cash.
    double credit = 0;
    double totalAmount = 0;
    // Expected.
    QString result = {};
    // Zero unless a row says otherwise, so a row that expects a tip to stay must state it, even
    // when the value does not change.
    double cashTipAfter = 0;
    double creditTipAfter = 0;
    // When the cards carry the tip, this becomes the cash received less the change: 400 - 100 =
    // 300.
    double cashAmountAfter = 0;
};

// Empty because each case builds its order from the parameter alone.
class PaymentValidation : public ::testing::TestWithParam<ValidationCase>
{
};

TEST_P(PaymentValidation, AnswersAndSplitsTheTip)
{
    const ValidationCase &c = GetParam();
    // No estimate is run: the totals are set by hand, so a row can describe a combination directly
    // without lines that would add up to it.
    Order order;
    if (c.unpaid)
        order.promotions.append(makePromotion({.type = PaymentType::Unpaid}));
    // A value of 0.5 with no typed amount is what makes the order's card check report an invalid
    // card.
    if (c.emptyCard)
        order.promotions.append(makePromotion({.type = PaymentType::Credit, .value = 0.5}));
    order.cashTip = c.cashTip;
    order.creditTip = c.creditTip;
    order.cashReceived = c.cashReceived;
    order.change = c.change;
    order.cashAmount = c.cashAmount;
    order.credit = c.credit;
    order.totalAmount = c.totalAmount;

    // The call both answers and changes the order, so the tip checks have to come after it. An
    // empty answer means the payment may go ahead.
    EXPECT_EQ(validatePaymentRequest(c.remaining, order), c.result);
    EXPECT_DOUBLE_EQ(order.cashTip, c.cashTipAfter);
    EXPECT_DOUBLE_EQ(order.creditTip, c.creditTipAfter);
    EXPECT_DOUBLE_EQ(order.cashAmount, c.cashAmountAfter);
}

// The rows also fix which refusal wins. The first has an unpaid entry with a tip, money due and an
// empty card at once, and the unpaid error is the answer. In the last two rows the payments must
// reach the bill plus the card tip, 200 + 5 = 205: 10 + 100 falls short, while 10 + 195 just meets
// it.
INSTANTIATE_TEST_SUITE_P(
    Money, PaymentValidation,
    ::testing::Values(ValidationCase{.name = "unpaid_with_a_tip_before_anything_else",
                                     .remaining = 50,
                                     .unpaid = true,
                                     .emptyCard = true,
                                     .cashTip = 10,
                                     .result = "clientError.unpaidWithNoTipError",
                                     .cashTipAfter = 10},
                      ValidationCase{.name = "unpaid_without_tip_passes",
                                     .unpaid = true,
                                     .cashAmount = 1,
                                     .cashAmountAfter = 1},
                      ValidationCase{.name = "money_still_due",
                                     .remaining = 0.01,
                                     .cashTip = 10,
                                     .result = "clientError.notEnoughMoney",
                                     .cashTipAfter = 10},
                      ValidationCase{.name = "card_without_amount",
                                     .emptyCard = true,
                                     .result = "clientError.invalidCredit"},
                      ValidationCase{.name = "cards_carry_the_whole_tip",
                                     .cashTip = 500,
                                     .credit = 3000,
                                     .totalAmount = 2500,
                                     .creditTipAfter = 500},
                      ValidationCase{.name = "cash_keeps_what_it_can",
                                     .cashTip = 500,
                                     .cashReceived = 200,
                                     .cashAmount = 200,
                                     .credit = 300,
                                     .cashTipAfter = 200,
                                     .creditTipAfter = 300,
                                     .cashAmountAfter = 200},
                      ValidationCase{.name = "earlier_card_tip_is_replaced",
                                     .cashTip = 100,
                                     .creditTip = 40,
                                     .credit = 1000,
                                     .totalAmount = 900,
                                     .creditTipAfter = 100},
                      ValidationCase{.name = "cards_carry_the_tip_and_the_change_stays_cash",
                                     .cashTip = 500,
                                     .cashReceived = 400,
                                     .change = 100,
                                     .credit = 3000,
                                     .creditTipAfter = 500,
                                     .cashAmountAfter = 300},
                      ValidationCase{.name = "cash_keeps_what_it_can_less_the_change",
                                     .cashTip = 500,
                                     .cashReceived = 200,
                                     .change = 50,
                                     .cashAmount = 150,
                                     .credit = 300,
                                     .cashTipAfter = 150,
                                     .creditTipAfter = 350,
                                     .cashAmountAfter = 150},
                      ValidationCase{.name = "payments_short_of_the_bill",
                                     .creditTip = 5,
                                     .cashReceived = 10,
                                     .credit = 100,
                                     .totalAmount = 200,
                                     .result = "clientError.paymentFailure"},
                      ValidationCase{.name = "payments_cover_the_bill",
                                     .creditTip = 5,
                                     .cashReceived = 10,
                                     .credit = 195,
                                     .totalAmount = 200,
                                     .creditTipAfter = 5}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace brevane
