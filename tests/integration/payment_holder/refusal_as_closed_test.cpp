// A refusal as closed of a post the holder made, with nothing of this till's kept: the holder reads
// the order and says what it found, unless the refused order is one of several settled together,
// where the refusal is said as it came and the others stay to be settled. An order is the same
// order whatever form its sequence comes in (12 or "000012").
#include "tests/integration/payment_holder/payment_holder_fixture.h"

#include "app/application/settlement/settlement_holder.h"
#include "app/network/api_exception.h"

using namespace brevane;
using namespace brevane::test;

namespace refusal_as_closed {

class RefusalAsClosed : public PaymentHolderTest
{
};

TEST_F(RefusalAsClosed, OneOrderSettledAloneIsReadWhateverFormItsSequenceTakes)
{
    const Order order = demoOrder(1);
    const struct
    {
        const char *name;
        Json settledSequence;
        bool oneOfSeveral;
    } cases[] = {
        {"the sequence as given", order.orderCode, false},
        {"the sequence as padded text", "000001", false},
        {"the sequence as a number", 1, false},
        {"another order beside it", 2, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QList<Order> settling{order};
        settling.append(order);
        settling.back().orderCode = c.settledSequence;
        std::optional<std::optional<QString>> refused;
        SettlementHolder holder;
        holder.isClosed = [] { return false; };
        holder.refuse = [&refused](std::optional<QString> alert) { refused = alert; };
        holder.paidElsewhere = [] { ADD_FAILURE() << "the order is not paid"; };
        bool handled = true;
        bool done = false;
        // The coroutine reads its captures through the lambda: the lambda outlives it.
        const auto refuse = [&]() -> QCoro::Task<> {
            handled = co_await holder.afterRefusal(
                ApiException(QStringLiteral("orderClosed"), 400, std::nullopt), order, settling);
            done = true;
        };
        auto refusal = refuse();
        ASSERT_TRUE(waitUntil([&] { return done; }));
        const std::vector<HttpError> &said = alerts.settle();
        if (c.oneOfSeveral) {
            // Said as the REST client says it; the screen goes on with the others.
            EXPECT_FALSE(handled);
            EXPECT_FALSE(refused.has_value());
            ASSERT_EQ(said.size(), 1u);
            EXPECT_EQ(said.front().message, QStringLiteral("apiError.orderClosed"));
        } else {
            // The order alone: read, not paid, so the refusal is the holder's to say.
            EXPECT_TRUE(handled);
            ASSERT_TRUE(refused.has_value());
            EXPECT_TRUE(said.empty());
        }
        alerts.clear();
    }
}

} // namespace refusal_as_closed
