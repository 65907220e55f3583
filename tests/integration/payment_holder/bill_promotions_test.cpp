// Bill discounts, vouchers, card, e-money and unpaid payments on the current order.

#include "app/core/translator.h"
#include "tests/integration/payment_holder/payment_holder_fixture.h"

using namespace brevane;
using namespace brevane::test;

namespace {

// Sends bill-level payment requests on one open order and checks the outcome in the states
// emitted, the holder's own fields and the promotion lists of the current order, which must agree.
// Apart from the service charge test, a test opens a category first and takes its promotion from
// the pages shown there. The order of sends matters because several requests are toggles: the same
// discount, unpaid promotion or service charge sent twice ends up off.
class BillPromotions : public PaymentHolderTest
{
protected:
    void SetUp() override { open({demoOrder(1)}); }

    // Returned by value, so a request carries the entry as it stood at the call; with no voucher
    // left, value(0) gives a default entry instead of failing.
    PromotionDTO voucherEntry() const { return bloc->voucherPromotions().value(0); }
};

TEST_F(BillPromotions, ASecondDiscountReplacesTheFirstAndTheAppliedOneComesOff)
{
    openCategory("Discount");
    const PromotionPtr happy = onPages("HAPPY10");
    const double undiscounted = bloc->due();
    size_t from = seen->size();
    send(AddDiscPromotionRequest{happy});
    EXPECT_EQ(namesSince(from),
              (std::vector<std::string>{"PaymentLoading", "FetchPromotionsSuccess"}));
    EXPECT_LT(bloc->due(), undiscounted);

    // The discount pages show one sub-type at a time, so Members has to be chosen before MEMBER50K
    // can be found on them.
    send(SelectSubPromotionTypeRequest{"Members"});
    const PromotionPtr member = onPages("MEMBER50K");
    send(AddDiscPromotionRequest{member});
    const auto discounts = bloc->currentOrder().discountBillPromotions();
    ASSERT_EQ(discounts.size(), 1);
    EXPECT_EQ(discounts[0]->code, "MEMBER50K");
    // Compares pointers: the holder's field and the order's list must share one record, or a later
    // change would reach one of them and miss the other.
    EXPECT_EQ(bloc->billDiscountPromotion(), discounts[0]);
    EXPECT_LT(bloc->due(), undiscounted);

    send(AddDiscPromotionRequest{member});
    EXPECT_TRUE(bloc->currentOrder().discountBillPromotions().isEmpty());
    EXPECT_FALSE(bloc->billDiscountPromotion());
    EXPECT_DOUBLE_EQ(bloc->due(), undiscounted);
}

TEST_F(BillPromotions, AVoucherPressedTwiceIsOneEntryAndGoesAtZero)
{
    openCategory("Voucher");
    const PromotionPtr voucher = onPages("VC50K");
    send(AddVoucherPromotionRequest{voucher});
    send(AddVoucherPromotionRequest{voucher});
    ASSERT_EQ(bloc->voucherPromotions().size(), 1);
    EXPECT_EQ(voucherEntry().quantity, 2);
    // Two presses of a 50000 voucher give 2 x 50000 = 100000 on the single entry.
    EXPECT_EQ(voucherEntry().value, 100000);
    ASSERT_EQ(bloc->currentOrder().voucherPromotions().size(), 1);
    // A third press still adds to the same entry, whatever its value has grown to.
    send(AddVoucherPromotionRequest{voucher});
    ASSERT_EQ(bloc->voucherPromotions().size(), 1);
    EXPECT_EQ(voucherEntry().quantity, 3);
    EXPECT_EQ(bloc->currentOrder().voucherPromotions().size(), 1);

    // The entry is read afresh on every pass because its quantity falls 3, 2, 1; the third request
    // brings it to zero, which removes it from the holder and from the order.
    for (int i = 0; i < 3; ++i)
        send(DecreaQuantityVoucherRequest{voucherEntry()});
    EXPECT_TRUE(bloc->voucherPromotions().isEmpty());
    EXPECT_TRUE(bloc->currentOrder().voucherPromotions().isEmpty());
}

TEST_F(BillPromotions, AKeyedUnitAmountValuesTheEntryForItsQuantity)
{
    openCategory("Voucher");
    const PromotionPtr voucher = onPages("VC50K");
    send(AddVoucherPromotionRequest{voucher});
    send(IncreaQuantityVoucherRequest{voucherEntry()});
    send(EditVoucherRequest{voucherEntry()});
    EXPECT_EQ(bloc->editingVoucherUnitValue(), 50000);
    const size_t from = seen->size();
    send(UnSelectVoucherPromotionRequest{300});
    EXPECT_EQ(namesSince(from),
              (std::vector<std::string>{"PaymentLoading", "UnSelectVoucherPromotionSuccess",
                                        "FetchPromotionsSuccess"}));
    // The keyed 300 is a unit value: 300 x 2 pieces = 600 for the entry, while customizeValue
    // keeps the 300.
    EXPECT_EQ(voucherEntry().value, 600);
    EXPECT_EQ(voucherEntry().promotion->customizeValue, 300);
    EXPECT_FALSE(voucherEntry().selected);
    EXPECT_FALSE(bloc->editingVoucherUnitValue());
    // Edited again, the keypad is offered the keyed unit value, not the nominal one.
    send(EditVoucherRequest{voucherEntry()});
    EXPECT_EQ(bloc->editingVoucherUnitValue(), 300);
}

TEST_F(BillPromotions, EditThenApplyUnchangedChangesNothing)
{
    openCategory("Voucher");
    send(AddVoucherPromotionRequest{onPages("VC50K")});
    send(IncreaQuantityVoucherRequest{voucherEntry()});
    // Copying the entry copies its pointer to the promotion, not the promotion itself, so a
    // changed customizeValue would show in both copies; it is checked separately below.
    const PromotionDTO before = voucherEntry();
    const double due = bloc->due();
    send(EditVoucherRequest{voucherEntry()});
    // The unit value exists once the entry is being edited, so dereferencing it relies on the
    // request above. Sending back the nominal 50000 must not count as a keyed amount, so
    // customizeValue stays 0.
    send(UnSelectVoucherPromotionRequest{*bloc->editingVoucherUnitValue()});
    EXPECT_EQ(voucherEntry(), before);
    EXPECT_EQ(voucherEntry().quantity, 2);
    EXPECT_EQ(voucherEntry().promotion->customizeValue, 0);
    EXPECT_DOUBLE_EQ(bloc->due(), due);
}

TEST_F(BillPromotions, EMoneyWithNothingDueIsRefusedAndAnAppliedOneStillComesOff)
{
    openCategory("EMoney");
    const PromotionPtr momo = onPages("MOMO");
    size_t from = seen->size();
    send(AddEMoneyPromotionRequest{momo});
    EXPECT_EQ(namesSince(from), (std::vector<std::string>{
                                    "PaymentLoading", "FetchPromotionsSuccessAndHideIndicator"}));
    send(SelectEMoneyPromotionRequest{momo});
    // Keys the whole total onto the selected promotion so that nothing is due. The cast drops a
    // fraction, so the assertion below holds for a whole total.
    send(UnSelectEMoneyPromotionRequest{qint64(bloc->total())});
    ASSERT_EQ(bloc->due(), 0);

    from = seen->size();
    send(AddEMoneyPromotionRequest{onPages("LOTUSPAY")});
    ASSERT_EQ(namesSince(from),
              (std::vector<std::string>{"PaymentLoading", "PaymentRequestFailure"}));
    EXPECT_EQ(get<PaymentRequestFailure>(seen->back()).message,
              brevane::tr(QStringLiteral("clientError.enoughAmount")));
    EXPECT_EQ(bloc->currentOrder().emoneyPromotions().size(), 1);
    EXPECT_EQ(bloc->eMoneyPromotions().size(), 1);

    from = seen->size();
    send(RemoveEMoneyPromotionRequest{momo});
    EXPECT_EQ(namesSince(from),
              (std::vector<std::string>{"PaymentLoading", "NeedClearValueKeyboardState",
                                        "FetchPromotionsSuccess"}));
    EXPECT_TRUE(bloc->currentOrder().emoneyPromotions().isEmpty());
    EXPECT_TRUE(bloc->eMoneyPromotions().isEmpty());
    EXPECT_GT(bloc->due(), 0);
}

TEST_F(BillPromotions, AKeyedCardAmountReachesTheOrderAndReselectingUnselects)
{
    openCategory("Credit");
    const PromotionPtr visa = onPages("VISA");
    send(AddCreditPromotionRequest{visa});
    send(SelectCreditPromotionRequest{visa});
    EXPECT_TRUE(bloc->selectedCreditPromotion());
    size_t from = seen->size();
    // Selecting the selected card again clears the selection, so the card is selected once more
    // below before an amount is keyed.
    send(SelectCreditPromotionRequest{visa});
    EXPECT_EQ(namesSince(from),
              (std::vector<std::string>{"PaymentLoading", "UnSelectCreditPromotionSuccess",
                                        "FetchPromotionsSuccess"}));
    EXPECT_FALSE(bloc->selectedCreditPromotion());

    const double total = bloc->total();
    send(SelectCreditPromotionRequest{visa});
    send(UnSelectCreditPromotionRequest{10000});
    EXPECT_EQ(bloc->currentOrder().creditPromotions()[0]->customizeValue, 10000);
    EXPECT_DOUBLE_EQ(bloc->due(), total - 10000);

    send(RemoveCreditPromotionRequest{visa});
    EXPECT_TRUE(bloc->currentOrder().creditPromotions().isEmpty());
    // The record from the page loses its keyed 10000 too, so adding the card again does not start
    // from the old amount.
    EXPECT_EQ(visa->customizeValue, 0);
    EXPECT_DOUBLE_EQ(bloc->due(), total);
}

TEST_F(BillPromotions, TheSameUnpaidTwiceLeavesNone)
{
    openCategory("Unpaid");
    const PromotionPtr company = onPages("COMPANY");
    send(AddUnpaidPromotionRequest{company});
    EXPECT_EQ(bloc->currentOrder().unPaidPromotions().size(), 1);
    EXPECT_EQ(bloc->unpaidPromotion(), company);
    send(AddUnpaidPromotionRequest{company});
    EXPECT_TRUE(bloc->currentOrder().unPaidPromotions().isEmpty());
    EXPECT_FALSE(bloc->unpaidPromotion());
}

TEST_F(BillPromotions, AServiceChargeTogglesAndClears)
{
    auto service = std::make_shared<Promotion>();
    service->type = QStringLiteral("Service");
    service->code = QStringLiteral("SERVICE5");
    service->name = QStringLiteral("Service charge 5%");
    service->value = 5;
    service->valueType = QStringLiteral("percent");
    send(SelectServiceChargePromotionRequest{service});
    ASSERT_TRUE(bloc->serviceChargePromotion());
    EXPECT_EQ(bloc->currentOrder().serviceChargePromotion(), bloc->serviceChargePromotion());
    send(SelectServiceChargePromotionRequest{service});
    EXPECT_FALSE(bloc->currentOrder().serviceChargePromotion());
    // The second press above switched the charge off, so it is applied again to give the clear
    // request something to remove.
    send(SelectServiceChargePromotionRequest{service});
    send(ClearServiceChargePromotionRequest{});
    EXPECT_FALSE(bloc->currentOrder().serviceChargePromotion());
    EXPECT_FALSE(bloc->serviceChargePromotion());
}

} // namespace
