// Credit, e-money, unpaid, vouchers, bill discount and the customer of a check bill.

#include "app/core/translator.h"
#include "tests/integration/check_bill_holder/check_bill_fixture.h"

using namespace brevane;
using namespace brevane::test;

namespace {

// Two bills handed over by the payment screen: nothing is reloaded, so each test starts from the
// demo order as it is.
class CheckBillPayments : public CheckBillHolderTest
{
protected:
    void SetUp() override { open({demoOrder(1), demoOrder(2)}); }

    // Opens the category first, so that the code is looked up on the pages of that type. A missing
    // code is recorded with EXPECT_TRUE because a fatal assertion cannot be used in a function
    // that returns a value; the test then goes on with a null pointer, and that first failure
    // names the code.
    PromotionPtr shown(const QString &type, const QString &code)
    {
        openCategory(type);
        PromotionPtr p = onPages(code);
        EXPECT_TRUE(p) << code.toStdString();
        return p;
    }
};

// Follows one VISA payment through add, select, value and remove. The amounts are read both from
// the bloc's due and from the order's own credit record, so a value that reached only one of them
// fails the test.
TEST_F(CheckBillPayments, ACreditValueIsKeyedOnTheOrdersRecordAndClearedOnRemoval)
{
    const PromotionPtr visa = shown("Credit", "VISA");
    // Read before the credit is added, because a credit without a value brings the due to 0 and
    // the baseline would be lost.
    const double dueBefore = bloc->due();
    send(CheckBillAddCreditRequest{visa});
    ASSERT_EQ(bloc->creditPromotions().size(), 1);
    EXPECT_EQ(bloc->due(), 0) << "a credit payment without a value covers the bill";
    send(CheckBillSelectCreditRequest{visa});
    ASSERT_TRUE(bloc->selectedCreditPromotion());
    // Taken just before the send, so namesSince lists only the states this one request emits. The
    // later blocks move the mark in the same way.
    size_t from = seen->size();
    send(CheckBillCreditValueRequest{10000});
    EXPECT_EQ(namesSince(from),
              (std::vector<std::string>{"Loading", "UnSelectCreditPromotionSuccess",
                                        "FetchPromotionsSuccess"}));
    EXPECT_FALSE(bloc->selectedCreditPromotion());
    EXPECT_EQ(bloc->currentOrder().creditPromotions().value(0)->customizeValue, 10000);
    // The 10000 replaces the full cover of a moment ago: the due goes from 0 back up to dueBefore
    // less 10000.
    EXPECT_EQ(bloc->due(), dueBefore - 10000);

    // A value with nothing selected changes nothing but still closes.
    from = seen->size();
    // The previous value request ended the selection, so this 5 has no credit to go to. Had it
    // replaced the 10000, the due would be dueBefore less 5.
    send(CheckBillCreditValueRequest{5});
    EXPECT_EQ(bloc->due(), dueBefore - 10000);
    EXPECT_EQ(namesSince(from).size(), 3u);

    from = seen->size();
    send(CheckBillRemoveCreditRequest{visa});
    EXPECT_EQ(namesSince(from), (std::vector<std::string>{"Loading", "NeedClearValueKeyboardState",
                                                          "FetchPromotionsSuccess"}));
    EXPECT_TRUE(bloc->currentOrder().creditPromotions().isEmpty());
    EXPECT_TRUE(bloc->creditPromotions().isEmpty());
    // The promotion the test holds from the page must be back at 0 as well, or the 10000 could
    // come back when the same button is pressed again.
    EXPECT_EQ(visa->customizeValue, 0);
    EXPECT_EQ(bloc->due(), dueBefore);
}

TEST_F(CheckBillPayments, EMoneyIsRefusedWhenNothingIsDue)
{
    const PromotionPtr momo = shown("EMoney", "MOMO");
    send(CheckBillAddEMoneyRequest{momo});
    EXPECT_EQ(bloc->eMoneyPromotions().size(), 1);
    EXPECT_TRUE(isCheckBillState<CheckBillPromotionsLoadedHideIndicator>(bloc->state()));
    send(CheckBillAddEMoneyRequest{momo}); // pressed again: off
    EXPECT_TRUE(bloc->currentOrder().emoneyPromotions().isEmpty());

    // Far more cash than the demo bill needs. The ASSERT_LE after it checks that premise, since
    // the refusal below means nothing while an amount is still due.
    send(CheckBillCashInRequest{100000000});
    ASSERT_LE(bloc->due(), 0);
    // The order is kept as JSON text, so a change to any field that toJson writes shows up, not
    // just a change to the e-money list.
    const QString before = QString::fromStdString(bloc->currentOrder().toJson().dump());
    const size_t from = seen->size();
    send(CheckBillAddEMoneyRequest{momo});
    EXPECT_EQ(namesSince(from), (std::vector<std::string>{"Loading", "PaymentRequestFailure"}));
    const auto &refused = get<CheckBillPaymentFailure>(bloc->state());
    EXPECT_EQ(refused.message, brevane::tr("clientError.enoughAmount"));
    EXPECT_EQ(QString::fromStdString(bloc->currentOrder().toJson().dump()), before);
    EXPECT_TRUE(bloc->eMoneyPromotions().isEmpty());
}

// Walks one voucher from two pieces down to none, then clears two different vouchers at once. The
// bloc's list holds the quantity and the line total, while the order's record holds the value of a
// single piece.
TEST_F(CheckBillPayments, VouchersAreAddedCountedEditedAndCleared)
{
    const PromotionPtr voucher = shown("Voucher", "VC50K");
    const double dueBefore = bloc->due();
    send(CheckBillAddVoucherRequest{voucher});
    send(CheckBillAddVoucherRequest{voucher});
    ASSERT_EQ(bloc->voucherPromotions().size(), 1);
    // Adding the same voucher twice gives one entry with quantity 2, not two entries, both here
    // and on the order.
    EXPECT_EQ(bloc->voucherPromotions()[0].quantity, 2);
    EXPECT_EQ(bloc->currentOrder().voucherPromotions().size(), 1);
    EXPECT_EQ(voucher->quantity, 1) << "the page button is not the order's copy";

    send(CheckBillEditVoucherRequest{bloc->voucherPromotions()[0]});
    EXPECT_TRUE(bloc->voucherPromotions()[0].selected);
    size_t from = seen->size();
    send(CheckBillVoucherValueRequest{20000});
    EXPECT_EQ(namesSince(from),
              (std::vector<std::string>{"Loading", "UnSelectVoucherPromotionSuccess",
                                        "FetchPromotionsSuccess"}));
    EXPECT_FALSE(bloc->voucherPromotions()[0].selected);
    // The keyed value counts per piece: 2 pieces of 20000 make a line of 40000, while the record
    // on the order keeps 20000.
    EXPECT_EQ(bloc->voucherPromotions()[0].value, 40000);
    EXPECT_EQ(bloc->currentOrder().voucherPromotions()[0]->customizeValue, 20000);

    // The entry is read from the list again for each request, because the step before changed its
    // quantity. The count goes from 2 to 1, and the next decrease removes the entry instead of
    // leaving it at 0.
    send(CheckBillDecreaseVoucherRequest{bloc->voucherPromotions()[0]});
    EXPECT_EQ(bloc->voucherPromotions()[0].quantity, 1);
    send(CheckBillDecreaseVoucherRequest{bloc->voucherPromotions()[0]});
    EXPECT_TRUE(bloc->voucherPromotions().isEmpty());
    EXPECT_TRUE(bloc->currentOrder().voucherPromotions().isEmpty());
    EXPECT_EQ(bloc->due(), dueBefore);

    send(CheckBillAddVoucherRequest{voucher});
    // A second code, so that the clear has two separate entries to remove.
    send(CheckBillAddVoucherRequest{shown("Voucher", "VC100K")});
    send(CheckBillClearVouchersRequest{});
    EXPECT_TRUE(bloc->voucherPromotions().isEmpty());
    EXPECT_TRUE(bloc->currentOrder().voucherPromotions().isEmpty());
}

TEST_F(CheckBillPayments, BillDiscountAndUnpaidArePressedOnAndOff)
{
    openCategory("Unpaid");
    const PromotionPtr company = onPages("COMPANY");
    ASSERT_TRUE(company);
    send(CheckBillAddUnpaidRequest{company});
    // Compares pointers: the bloc hands back the very promotion that was pressed, unlike the bill
    // discount below, of which the order holds a copy.
    EXPECT_EQ(bloc->unpaidPromotion(), company);
    EXPECT_EQ(bloc->currentOrder().unPaidPromotions().size(), 1);
    send(CheckBillAddUnpaidRequest{company});
    EXPECT_FALSE(bloc->unpaidPromotion());
    EXPECT_TRUE(bloc->currentOrder().unPaidPromotions().isEmpty());

    // Built from JSON directly instead of being looked up on a page, so this part does not need
    // the demo data to offer such a discount.
    auto discount = std::make_shared<Promotion>(
        Promotion::fromJson(checkBillPromotionJson("Discount", "MEMBER50K", "Members", 50000)));
    const double totalBefore = bloc->due();
    send(CheckBillAddDiscountRequest{discount});
    ASSERT_TRUE(bloc->billDiscountPromotion());
    EXPECT_NE(bloc->billDiscountPromotion(), discount) << "the order holds its own copy";
    EXPECT_LT(bloc->due(), totalBefore);
    // The second press passes the same outside object although the order holds a copy, and it must
    // still be recognised as the same discount and take it off.
    send(CheckBillAddDiscountRequest{discount});
    EXPECT_FALSE(bloc->billDiscountPromotion());
    EXPECT_TRUE(bloc->currentOrder().discountBillPromotions().isEmpty());
    EXPECT_EQ(bloc->due(), totalBefore);
}

// Has no SetUp that opens the bill: each test calls open itself, which lets it change the server's
// master data beforehand.
class CheckBillCustomer : public CheckBillHolderTest
{
protected:
    Customer demoCustomer(int index)
    {
        const Json customers = server.data().get("customers");
        return Customer::fromJson(customers.at("customers").at(index));
    }
    // The selection is sent to the customer bloc and reaches the check bill bloc from there, hence
    // the wait. Confirming empties the selection again, so the wait also works for a second
    // customer. A failed ASSERT leaves just this helper, not the calling test.
    void select(const Customer &customer)
    {
        bloc->customerBloc().add(SelectCustomerRequest{customer});
        ASSERT_TRUE(waitUntil([&] { return bloc->selectedCustomer().has_value(); }));
    }
};

TEST_F(CheckBillCustomer, ConfirmingWithNoneAppliedAppliesItAndFetchesItsEPromotions)
{
    // An e-coupon held for the customer's phone number.
    changeMasterData([](Json &m) {
        Json coupon = checkBillPromotionJson("EMoney", "EP-PHONE", Json(), 10000);
        coupon["qr_code"] = "CRM-0901234567";
        m["e_promotions"].push_back(coupon);
    });
    open({demoOrder(1), demoOrder(2)});
    openCategory("EMoney");
    const Customer mai = demoCustomer(0);
    select(mai);
    // Drops the requests made while opening, so the last request below can only come from the
    // confirmation or later.
    server.requests().clear();
    send(CheckBillConfirmCustomerRequest{});
    // Waits for both conditions: the customer may already be applied while the handler that
    // fetches the e-promotions is still running, and the lists below would then be read too early.
    ASSERT_TRUE(waitUntil(
        [&] { return bloc->appliedCustomer().has_value() && bloc->runningHandlers() == 0; }));
    const auto all = server.requests().all();
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(requestLines().back(), "POST /pos/master-data/EPromotions/");
    EXPECT_EQ(all.back().json().value("search_text", ""), "0901234567");
    EXPECT_EQ(bloc->appliedCustomer()->phoneNumber, mai.phoneNumber);
    EXPECT_FALSE(bloc->selectedCustomer());
    QStringList codes;
    for (const PromotionPtr &p : bloc->ePromotions())
        codes << p->code;
    EXPECT_TRUE(codes.contains("EP-PHONE")) << codes.join(",").toStdString();
    ASSERT_EQ(bloc->ePromotionPages().size(), 1);
    EXPECT_EQ(bloc->ePromotionPages().value(0).size(), 1);
    EXPECT_TRUE(bloc->currentOrder().customer == nullptr) << "the order itself is not changed";
}

TEST_F(CheckBillCustomer, AnotherCustomerWhileOneIsAppliedIsAskedForThenApplied)
{
    open({demoOrder(1), demoOrder(2)});
    const Customer first = demoCustomer(0);
    const Customer second = demoCustomer(1);
    // With equal phone numbers the checks below could not tell which customer is applied.
    ASSERT_NE(first.phoneNumber, second.phoneNumber);
    select(first);
    send(CheckBillConfirmCustomerRequest{});
    ASSERT_TRUE(waitUntil(
        [&] { return bloc->appliedCustomer().has_value() && bloc->runningHandlers() == 0; }));

    select(second);
    server.requests().clear();
    size_t from = seen->size();
    send(CheckBillConfirmCustomerRequest{});
    EXPECT_EQ(namesSince(from),
              (std::vector<std::string>{"OpenDialogConfirmState", "FetchPromotionsSuccess"}));
    // The state at index from is the first one emitted after the mark, which is the dialog. The
    // current state has already moved on to the fetched promotions.
    EXPECT_TRUE(get<CheckBillConfirmCustomerDialog>((*seen)[from]).categoryPromotions.isEmpty());
    EXPECT_EQ(bloc->appliedCustomer()->phoneNumber, first.phoneNumber) << "not before agreed";
    // Asking must not fetch anything: the second customer's e-promotions are requested after the
    // agreement.
    EXPECT_TRUE(server.requests().all().empty());

    // The cashier agrees: the second customer is applied with its own e-promotions.
    from = seen->size();
    send(CheckBillApplyCustomerRequest{});
    EXPECT_EQ(namesSince(from), (std::vector<std::string>{"Loading", "FetchPromotionsSuccess"}));
    EXPECT_EQ(bloc->appliedCustomer()->phoneNumber, second.phoneNumber);
    ASSERT_EQ(requestLines().back(), "POST /pos/master-data/EPromotions/");
    EXPECT_EQ(server.requests().all().back().json().value("search_text", ""),
              second.phoneNumber.value_or(QString()).toStdString());
}

} // namespace
