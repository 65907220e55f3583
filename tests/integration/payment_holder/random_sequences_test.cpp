// Random event sequences on random orders: after every event the amounts the holder shows are
// those of the money engine run afresh on a copy of the current order, and every handler that
// announces anything announces PaymentLoading first.

#include "tests/integration/payment_holder/payment_holder_fixture.h"

#include <cmath>
#include <random>

using namespace brevane;
using namespace brevane::test;

namespace {

// Drives the payment holder through 1000 random sequences and checks its amounts against a second
// run of the engine. The fixture class makes the random input: orders, promotions picked from the
// pages on show, and one event per call, with each choice drawn from one seeded generator. The
// test makes a holder, waits for its opening, then sends events one at a time, noting the tips
// before each. After an event it copies the current order, puts back the tips the last run may
// have started from, runs the engine on the copy and compares six amounts. The tips that matched
// are carried to the next event, because not every event recomputes.
class PaymentRandomSequences : public PaymentHolderTest
{
protected:
    // A demo order with random line quantities, some lines left out.
    Order randomOrder()
    {
        const Json orders = server.data().get("orders");
        // The demo data must hold at least one order, since `pick` needs a count of 1 or more.
        Json order = orders[pick(int(orders.size()))];
        Json lines = Json::array();
        for (Json line : order["items"]) {
            // While nothing is kept yet the test short-circuits, so the first line always stays
            // and an order with lines never ends up empty. Each later line is dropped one time in
            // four. `line` is a copy, so its new quantity (1 to 5) reaches the order only through
            // `lines`.
            if (lines.empty() || pick(4) != 0) {
                line["quantity"] = 1 + pick(5);
                lines.push_back(line);
            }
        }
        order["items"] = lines;
        // Whatever the demo order carries, it starts unpaid and without order promotions, so those
        // present later come from the events sent.
        order["promotions"] = Json::array();
        order["is_paid"] = false;
        return Order::fromJson(order);
    }

    // A card or e-money amount of at most what is due: an overpaying card leaves a tip that the
    // engine feeds into its next run, so a second run on a copy would differ by that tip.
    qint64 keyedAmount() { return qint64(pick(int(std::max(bloc->due(), 0.0)) + 1)); }

    // Gives 0 to n - 1, both included, so n must be at least 1: a distribution from 0 to -1 is
    // undefined. Callers guard this, as `pickFrom` does with its empty check and `keyedAmount`
    // with its + 1, which also makes the full due amount reachable.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }

    // An empty list gives a default-made value and draws nothing from the generator. For a
    // `PromotionPtr` that is null, and for a `PromotionDTO` one without a promotion, which is how
    // the event code sees that there is nothing to press.
    template <class T> T pickFrom(const QList<T> &list)
    {
        return list.isEmpty() ? T{} : list[pick(int(list.size()))];
    }

    QList<PromotionPtr> shownPromotions() const
    {
        QList<PromotionPtr> all;
        for (const auto &page : bloc->promotionPages())
            all += page;
        for (const auto &page : bloc->ePromotionPages())
            all += page;
        return all;
    }

    // One random event as the screen could send it; false when there was nothing to send.
    bool sendRandomEvent(std::string &name)
    {
        // `lines` refers to the holder's live order, which an event may change, so the chosen line
        // is taken as a copy before anything is sent. The line and the voucher are drawn for every
        // event, used or not.
        const QList<OrderItem> &lines = bloc->currentOrder().items;
        const OrderItem line = pickFrom(lines);
        const PromotionDTO voucher = pickFrom(bloc->voucherPromotions());
        static const QStringList kTypes{"Cash",     "Credit",       "EMoney", "Voucher",
                                        "Discount", "ItemDiscount", "Unpaid"};
        // The 22 outcomes are weighted by repeated labels: pressing a promotion takes four of them
        // (2 to 5), voucher entries and line selection two each, and `default` stands for 21
        // alone.
        switch (pick(22)) {
        case 0:
            name = "FetchPromotionsRequest";
            openCategory(pickFrom(kTypes));
            return true;
        case 1:
            name = "SelectSubPromotionTypeRequest";
            send(SelectSubPromotionTypeRequest{pickFrom(bloc->promotionsBySubType().keys())});
            return true;
        case 2:
        case 3:
        case 4:
        case 5: {
            const PromotionPtr p = pickFrom(shownPromotions());
            if (!p)
                return false;
            // The name is set before it is known whether the type can be sent. When the last
            // branch returns false the caller skips the step, so the name is then not used.
            name = "press " + p->type.toStdString();
            const int variant = pick(3);
            if (p->isType(PaymentType::Cash)) {
                if (variant == 0)
                    send(SelectCashRequest{p});
                else
                    send(MultipleQuantityCashRequest{p});
            } else if (p->isType(PaymentType::Credit)) {
                if (variant == 0)
                    send(AddCreditPromotionRequest{p});
                else if (variant == 1)
                    send(SelectCreditPromotionRequest{p});
                else
                    send(RemoveCreditPromotionRequest{p});
            } else if (p->isType(PaymentType::EMoney)) {
                if (variant == 0)
                    send(AddEMoneyPromotionRequest{p});
                else if (variant == 1)
                    send(SelectEMoneyPromotionRequest{p});
                else
                    send(RemoveEMoneyPromotionRequest{p});
            } else if (p->isType(PaymentType::Voucher)) {
                send(AddVoucherPromotionRequest{p});
            } else if (p->isType(PaymentType::Discount)) {
                send(AddDiscPromotionRequest{p});
            } else if (p->isType(PaymentType::Unpaid)) {
                send(AddUnpaidPromotionRequest{p});
            } else if (p->isType(PaymentType::ItemDiscount)) {
                send(AddPromotionToOrderItemRequest{p});
            } else {
                return false;
            }
            return true;
        }
        case 6:
            name = "CashInRequest";
            send(CashInRequest{pick(2) ? qint64(pick(120)) : qint64(pick(400000))});
            return true;
        case 7:
            name = "SetQuantityCashRequest";
            send(SetQuantityCashRequest{qint64(pick(130))});
            return true;
        case 8: {
            const int which = pick(6);
            // The names stand in the order of the branches below, and both must change together.
            // "RemoveCashRequest" is more than a label: the test compares against it to choose the
            // expected first state and the starting cash tip.
            const char *names[] = {"IncreQuantityCashRequest",  "DecreQuantityCashRequest",
                                   "DeleteQuantityCashRequest", "DeleteCashRequest",
                                   "RemoveCashRequest",         "PressUseCashTypeRequest"};
            name = names[which];
            if (which == 0)
                send(IncreQuantityCashRequest{});
            else if (which == 1)
                send(DecreQuantityCashRequest{});
            else if (which == 2)
                send(DeleteQuantityCashRequest{});
            else if (which == 3)
                send(DeleteCashRequest{});
            else if (which == 4)
                send(RemoveCashRequest{});
            else
                send(PressUseCashTypeRequest{});
            return true;
        }
        case 9:
        case 10: {
            // Without a voucher on the order there is no entry to act on, so the step is given up,
            // even for the clear request, which needs none.
            if (!voucher.promotion)
                return false;
            const int which = pick(5);
            name = "voucher entry " + std::to_string(which);
            if (which == 0)
                send(IncreaQuantityVoucherRequest{voucher});
            else if (which == 1)
                send(DecreaQuantityVoucherRequest{voucher});
            else if (which == 2)
                send(RemoveVoucherPromotionRequest{voucher});
            else if (which == 3)
                send(EditVoucherRequest{voucher});
            else
                send(ClearVoucherPromotionRequest{});
            return true;
        }
        case 11:
            name = "UnSelectVoucherPromotionRequest";
            send(UnSelectVoucherPromotionRequest{double(pick(80000))});
            return true;
        case 12:
            name = "UnSelectCreditPromotionRequest";
            send(UnSelectCreditPromotionRequest{keyedAmount()});
            return true;
        case 13:
            name = "UnSelectEMoneyPromotionRequest";
            send(UnSelectEMoneyPromotionRequest{keyedAmount()});
            return true;
        case 14:
        case 15:
            name = "PaymentSelectOrderItemRequest";
            send(PaymentSelectOrderItemRequest{line});
            return true;
        case 16:
            name = "SelectOrderItemHasPromotionRequest";
            send(SelectOrderItemHasPromotionRequest{line});
            return true;
        case 17:
            name = "RemovePromotionToOrderItemRequest";
            send(RemovePromotionToOrderItemRequest{line});
            return true;
        case 18: {
            const int which = pick(3);
            name = "line discount " + std::to_string(which);
            if (which == 0)
                send(IncrePromotionOfOrderItemRequest{});
            else if (which == 1)
                send(DecrePromotionOfOrderItemRequest{});
            else
                send(ClearPromotionOfOrderItemsRequest{});
            return true;
        }
        case 19:
            name = "SetQuantityPromotionRequest";
            send(SetQuantityPromotionRequest{qint64(pick(5))});
            return true;
        case 20:
            // The draw is made once and kept in the name; the branch then reads the name, so the
            // label and the event sent cannot differ.
            name = pick(2) ? "RemoveDiscPromotionRequest" : "ClearServiceChargePromotionRequest";
            if (name == "RemoveDiscPromotionRequest")
                send(RemoveDiscPromotionRequest{});
            else
                send(ClearServiceChargePromotionRequest{});
            return true;
        default:
            name = "SelectServiceChargePromotionRequest";
            send(SelectServiceChargePromotionRequest{service});
            return true;
        }
    }

    // The fixed seed makes a failing sequence repeatable with the same build. Another compiler or
    // standard library may give other sequences: the distribution's algorithm is not fixed by the
    // standard, nor is the order in which the arguments of one call make their draws. Adding or
    // removing a draw also shifts everything after it.
    std::mt19937 random{20260115};
    // This one record is sent for every service charge event of all sequences; it is not looked up
    // on the holder's pages.
    PromotionPtr service = [] {
        auto p = std::make_shared<Promotion>();
        p->type = QStringLiteral("Service");
        p->code = QStringLiteral("SERVICE5");
        p->name = QStringLiteral("Service charge 5%");
        p->value = 5;
        p->valueType = QStringLiteral("percent");
        return p;
    }();
};

// A copy of the order that shares nothing with it: lines and promotion records are copied, so
// running the engine on it leaves the holder's order untouched.
void ownPromotionsOfLines(QList<OrderItem> &lines)
{
    // Looping through a non-const reference detaches the list from the one it was copied from, so
    // replacing a pointer here does not reach the original. Each pointer is dereferenced unchecked
    // and must not be null. Toppings are lines themselves, so the recursion covers them at any
    // depth.
    for (OrderItem &line : lines) {
        for (PromotionPtr &p : line.promotions)
            p = std::make_shared<Promotion>(*p);
        ownPromotionsOfLines(line.toppingItems);
    }
}

Order independentCopy(const Order &order)
{
    // Copying the order copies the promotion pointers, not the records behind them. Until the
    // loops below replace them, the copy and the holder's order point to the same promotions.
    Order copy = order;
    for (PromotionPtr &p : copy.promotions)
        p = std::make_shared<Promotion>(*p);
    ownPromotionsOfLines(copy.items);
    return copy;
}

bool sameToTheCent(double shown, double fresh)
{
    // Both sides are rounded to whole cents before comparing, so this is not a tolerance: 10.001
    // and 10.004 both give 1000 and are equal, while 10.004 and 10.006 give 1000 and 1001 and
    // differ.
    return std::llround(shown * 100) == std::llround(fresh * 100);
}

TEST_F(PaymentRandomSequences, AmountsAreTheEnginesAfterEveryEvent)
{
    // Item coupons of the demo customer, so coupon counts take part too.
    changeMasterData([](Json &m) {
        // The three coupons differ in quantity, 1 to 3, so that some run out sooner than others.
        for (int i = 1; i <= 3; ++i) {
            m["e_promotions"].push_back(Json{{"payment_type", "ItemDiscount"},
                                             {"payment_code", "0901234567-C" + std::to_string(i)},
                                             {"payment_name", "Coupon " + std::to_string(i)},
                                             {"payment_value", 3000 * i},
                                             {"value_type", i == 2 ? "percent" : "money"},
                                             {"quantity", i},
                                             {"crm_source", "CRM"},
                                             {"promotion_id", "EP-C" + std::to_string(i)}});
        }
    });
    const Json customer = server.data().get("customers")["customers"][0];
    Pos cents;
    cents.currency = std::make_shared<const CurrencyRate>(CurrencyRate{
        0, Currency{QStringLiteral("USD"), 2, QStringLiteral("$")}, 0, std::nullopt, {}, {}});

    for (int sequence = 0; sequence < 1000; ++sequence) {
        // Set before the holder is made, so that about half of the sequences start with cash
        // counted by denomination.
        settings.config([&](FileReader::Settings &s) { s.useCashType = pick(2) == 0; });
        Order order = randomOrder();
        if (pick(2))
            order.customer = std::make_shared<Customer>(Customer::fromJson(customer));
        // Two bills: the first is paid here without a reload, so the random order is the one
        // being paid.
        makeHolder({order, randomOrder()}, {crmFeature(pick(2) == 0)}, pick(3) ? Pos{} : cents);
        // The number of decimals is asked of the holder, because one sequence in three runs on
        // `cents` and the others on a default `Pos`. Only success ends the wait below, so a failed
        // fetch fails the test with its sequence number.
        bloc->add(FetchCategoryPromotionsRequest{bloc->decimalPlaces()});
        ASSERT_TRUE(waitUntil([&] {
            return isState<FetchCategoryPromotionsSuccess>(bloc->state());
        })) << "sequence "
            << sequence;
        openCategory(pick(2) ? "Cash" : "ItemDiscount");

        // Tips from which the run behind the amounts now shown was started, as cash and credit. A
        // new sequence has a new holder, so they go back to zero.
        std::pair<double, double> runTips{0, 0};
        const int events = 5 + pick(20);
        for (int i = 0; i < events; ++i) {
            const size_t from = seen->size();
            // The engine writes the tip a card or e-money overpayment leaves, and reads it on its
            // next run; the fresh run starts from the tips the holder's run started from.
            const double cashTipBefore = bloc->currentOrder().cashTip;
            const double creditTipBefore = bloc->currentOrder().creditTip;
            std::string name;
            // Nothing was sent, so there is nothing to check; the step still counts towards the 5
            // to 24 of this sequence.
            if (!sendRandomEvent(name))
                continue;
            // The trace can only be set once the event has chosen its name, so it covers the
            // checks below but not failures inside `sendRandomEvent`.
            SCOPED_TRACE("sequence " + std::to_string(sequence) + " event " + std::to_string(i) +
                         " " + name);
            // An event may announce nothing, and then only the amounts are checked.
            // `RemoveCashRequest` is the one exception to loading first.
            if (seen->size() > from) {
                const PaymentState &first = (*seen)[from];
                if (name == "RemoveCashRequest")
                    EXPECT_TRUE(isState<FetchPromotionsSuccess>(first));
                else
                    EXPECT_TRUE(isState<PaymentLoading>(first));
            }
            // The tips the holder's last run started from: those before this event when it
            // recomputed, else those of the run before.
            const std::pair<double, double> candidates[] = {
                {name == "RemoveCashRequest" ? 0 : cashTipBefore, creditTipBefore}, runTips};
            bool matched = false;
            std::string mismatch;
            // Suppose the last run started from (0, 0) and left a cash tip of 5000. An event that
            // recomputes started from (5000, 0), the first candidate; one that does not still
            // shows the amounts of the run from (0, 0), kept in `runTips`. For `RemoveCashRequest`
            // the first candidate takes the cash tip as already cleared.
            for (const auto &[cashTip, creditTip] : candidates) {
                // Each candidate needs its own copy, because the engine writes its results, tips
                // included, into the order it runs on.
                Order fresh = independentCopy(bloc->currentOrder());
                fresh.cashTip = cashTip;
                fresh.creditTip = creditTip;
                fresh.estimatePro(bloc->decimalPlaces());
                // Read after the run, since the tips put in above are only its input. The position
                // is the number shown in a failure: 0 is the subtotal, 3 what is due, 5 the cash
                // received.
                const std::pair<double, double> amounts[] = {
                    {bloc->subTotal(), fresh.subTotalAmount},
                    {bloc->total(), fresh.totalAmount},
                    {bloc->tip(), fresh.cashTip + fresh.creditTip},
                    {bloc->due(), fresh.due},
                    {bloc->change(), fresh.change},
                    {bloc->cashReceived(), fresh.cashReceived}};
                bool same = true;
                for (size_t k = 0; k < std::size(amounts); ++k) {
                    const auto &[shown, expected] = amounts[k];
                    // Checked before rounding, because `llround` of a NaN has no specified result
                    // and could compare as equal.
                    ASSERT_FALSE(std::isnan(shown)) << "amount " << k;
                    if (!sameToTheCent(shown, expected)) {
                        same = false;
                        // Collects the differences of both candidates, so a failure shows how far
                        // each was off. When the second one matches, the text gathered for the
                        // first is never printed.
                        mismatch += "amount " + std::to_string(k) + ": " + std::to_string(shown) +
                                    " != " + std::to_string(expected) + "; ";
                    }
                }
                if (same) {
                    // Remembers the start that explained these amounts, so that a following event
                    // that does not recompute can be matched against it. When both candidates
                    // would match, the tips from before the event win.
                    runTips = {cashTip, creditTip};
                    matched = true;
                    break;
                }
            }
            // Stops the whole test at the first unexplained amount, as later events would build on
            // an order already in doubt.
            ASSERT_TRUE(matched) << mismatch;
        }
    }
}

} // namespace
