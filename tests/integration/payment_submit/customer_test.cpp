// A customer confirmed on the payment screen, and their coupons.

#include "tests/integration/payment_holder/payment_holder_fixture.h"

using namespace brevane;
using namespace brevane::test;

namespace {

// Selecting a customer takes two steps here: pick() leaves the customer pending, and
// ConfirmChangeCustomerRequest then either applies them at once or asks first, depending on
// whether the payment already has one.
class PaymentCustomerTest : public PaymentHolderTest
{
protected:
    Customer demoCustomer(int index)
    {
        return Customer::fromJson(server.data().get("customers")["customers"][size_t(index)]);
    }
    void pick(const Customer &customer)
    {
        bloc->customerBloc().add(SelectCustomerRequest{customer});
        // The pending customer can be set while the selection handler is still running, so both
        // conditions are awaited before a confirm is sent.
        ASSERT_TRUE(waitUntil([&] {
            return bloc->pendingCustomer() && *bloc->pendingCustomer() == customer &&
                   bloc->customerBloc().runningHandlers() == 0;
        }));
    }
};

TEST_F(PaymentCustomerTest, TheFirstCustomerIsAppliedAtOnceAnotherIsAskedFirst)
{
    open({demoOrder(1)});
    pick(demoCustomer(0));
    // Taken after pick(), so that the states of the selection itself stay out of the comparison.
    size_t from = seen->size();
    send(ConfirmChangeCustomerRequest{});
    ASSERT_TRUE(bloc->customer());
    EXPECT_EQ(*bloc->customer(), demoCustomer(0));
    EXPECT_EQ(namesSince(from).back(), "FetchPromotionsSuccess");
    EXPECT_EQ(server.requests().count("POST", "/api/pos/master-data/EPromotions/"), 1u);

    pick(demoCustomer(1));
    from = seen->size();
    send(ConfirmChangeCustomerRequest{});
    // The exact list shows that the second confirm only asks: the first customer stays until
    // ApplyCustomerRequest.
    EXPECT_EQ(namesSince(from),
              (std::vector<std::string>{"OpenDialogConfirmState", "FetchPromotionsSuccess"}));
    EXPECT_EQ(*bloc->customer(), demoCustomer(0));
    send(ApplyCustomerRequest{});
    EXPECT_EQ(*bloc->customer(), demoCustomer(1));
}

TEST_F(PaymentCustomerTest, AFailedCouponLoadStillEndsInFetchPromotionsSuccess)
{
    open({demoOrder(1)});
    // Faults are keyed without the /api prefix that the recorded requests carry.
    server.setFault("POST", "/pos/master-data/EPromotions/", RouteFault::error(500, "serverError"));
    pick(demoCustomer(0));
    send(ConfirmChangeCustomerRequest{});
    EXPECT_TRUE(isState<FetchPromotionsSuccess>(bloc->state()));
    EXPECT_TRUE(bloc->customer().has_value());
    EXPECT_TRUE(bloc->ePromotions().isEmpty());
}

} // namespace
