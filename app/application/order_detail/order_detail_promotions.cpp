#include "app/application/order_detail/order_detail_bloc.h"
#include "app/application/settlement/settlement_gate.h"

#include "app/core/translator.h"
#include "app/domain/order/payment_type.h"

#include <algorithm>
#include <memory>

namespace brevane {

namespace {

bool sameKind(const Promotion &a, const Promotion &b)
{
    return a.type == b.type && a.code == b.code;
}

// Whether an item promotion may go on a line of `menuCode`: a promotion of the customer service
// only on the products it names.
bool appliesTo(const Promotion &promotion, const QString &menuCode)
{
    return !promotion.crmSource || promotion.applyForItems.contains(menuCode);
}

// A wallet has one entry still to pay. A tap on it again replaces that entry only while it is
// worth nothing (its amount with tax: e-money has none without); one that carries an amount
// stays as it is, and no second entry goes beside it. An entry already paid stays too, so it is
// never paid twice; a new entry then takes what is left. Answers whether the wallet's entry
// stays, so that nothing is to be added.
bool keepsWalletEntry(QList<PromotionPtr> &promotions, const Promotion &wallet)
{
    const auto unpaidOfWallet = [&](const PromotionPtr &p) {
        return p && sameKind(*p, wallet) && !p->isPaid;
    };
    promotions.removeIf(
        [&](const PromotionPtr &p) { return unpaidOfWallet(p) && p->applyValueInclude == 0; });
    return std::any_of(promotions.begin(), promotions.end(), unpaidOfWallet);
}

} // namespace

void OrderDetailBloc::registerPromotionHandlers()
{
    on<EnterAmountOrderEvent>(
        [this](const EnterAmountOrderEvent &e, Emitter &emit) -> QCoro::Task<> {
            if (m_paying)
                co_return; // the bill on its way to the server takes no change
            emit(makeState<order_detail::Loading>());
            switch (e.action) {
            case ActionPayment::tip:
                m_order.cashTip = e.amount;
                break;
            case ActionPayment::cash:
                // A keyed amount replaces the notes chosen so far.
                m_order.cashReceived = e.amount;
                m_order.promotions.removeIf(
                    [](const PromotionPtr &p) { return p && p->isType(PaymentType::Cash); });
                break;
            case ActionPayment::other:
                m_order.other = e.amount;
                break;
            }
            show(emit, -1);
            co_return;
        });
    on<AddPromotionOrderItemEvent>(
        [this](const AddPromotionOrderItemEvent &e, Emitter &emit) -> QCoro::Task<> {
            if (m_paying)
                co_return; // the bill on its way to the server takes no change
            emit(makeState<order_detail::Loading>());
            bool exceeded = false;
            if (m_selectedIndex >= 0 && m_selectedIndex < m_order.items.size() &&
                m_order.items[m_selectedIndex].quantity > 0) {
                OrderItem &line = m_order.items[m_selectedIndex];
                bool found = false;
                for (const PromotionPtr &held : line.promotions) {
                    if (!held || !sameKind(*held, e.promotion))
                        continue;
                    found = true;
                    if (held->quantity < line.quantity)
                        held->increaseQuantity();
                    else
                        exceeded = true;
                }
                if (!found) {
                    if (appliesTo(e.promotion, line.menuCode)) {
                        // One item promotion per line, of its own.
                        auto applied = std::make_shared<Promotion>(e.promotion);
                        applied->quantity = 1;
                        line.promotions = {std::move(applied)};
                    } else {
                        emit(withMessage<order_detail::Error>(
                            brevane::tr(QStringLiteral("clientError.cannotApplyItem"))));
                    }
                }
            }
            if (exceeded)
                emit(withMessage<order_detail::Error>(
                    brevane::tr(QStringLiteral("clientError.promotionExceedQuatity"))));
            showSelected(emit);
            co_return;
        });
    on<AddPromotionOrderEvent>(
        [this](const AddPromotionOrderEvent &e, Emitter &emit) -> QCoro::Task<> {
            if (m_paying)
                co_return; // the bill on its way to the server takes no change
            emit(makeState<order_detail::Loading>());
            if (m_order.items.isEmpty()) {
                emit(withMessage<order_detail::Error>(QStringLiteral("Order have no order item")));
                showSelected(emit);
                co_return;
            }
            const Promotion &added = e.promotion;
            if (added.isType(PaymentType::Discount)) {
                // One bill discount at a time.
                m_order.promotions.removeIf(
                    [](const PromotionPtr &p) { return p && p->isType(PaymentType::Discount); });
            } else if (added.isType(PaymentType::Credit)) {
                m_order.promotions.removeIf(
                    [&](const PromotionPtr &p) { return p && sameKind(*p, added); });
            }
            bool counted =
                added.isType(PaymentType::EMoney) && keepsWalletEntry(m_order.promotions, added);
            if (added.isType(PaymentType::Cash) || added.isType(PaymentType::Voucher)) {
                for (const PromotionPtr &held : m_order.promotions) {
                    if (held && sameKind(*held, added)) {
                        held->increaseQuantity();
                        counted = true;
                    }
                }
            }
            if (!counted) {
                // The order's own copy: what the payment does to it (amounts, paid flags) stays
                // off the record the buttons were made from.
                auto own = std::make_shared<Promotion>(added);
                own->quantity = 1;
                m_order.promotions.append(std::move(own));
            }
            showSelected(emit);
        });
    on<RemovePromotionOrderEvent>(
        [this](const RemovePromotionOrderEvent &e, Emitter &emit) -> QCoro::Task<> {
            if (m_paying)
                co_return; // the bill on its way to the server takes no change
            emit(makeState<order_detail::Loading>());
            // The entries of the removed one's kind, paid or still to pay as it is: removing an
            // entry still to pay never takes a paid one of the same wallet with it.
            const auto removable = [&](const PromotionPtr &p) {
                return p && sameKind(*p, e.promotion) && p->isPaid == e.promotion.isPaid;
            };
            bool lowered = false;
            for (const PromotionPtr &held : m_order.promotions) {
                if (removable(held) && held->quantity > 1) {
                    --held->quantity;
                    lowered = true;
                }
            }
            if (!lowered)
                m_order.promotions.removeIf(removable);
            if (e.promotion.isType(PaymentType::Cash) && m_order.cashPromotions().isEmpty())
                m_order.cashReceived = 0;
            showSelected(emit);
            co_return;
        });
    on<UpdatePromotionOrderEvent>(
        [this](const UpdatePromotionOrderEvent &e, Emitter &emit) -> QCoro::Task<> {
            if (m_paying)
                co_return; // the bill on its way to the server takes no change
            emit(makeState<order_detail::Loading>());
            for (const PromotionPtr &held : m_order.promotions) {
                if (held && sameKind(*held, e.promotion))
                    held->customizeValue = e.value;
            }
            show(emit, -1);
            co_return;
        });
    on<AddPromotionOrderSuccessEvent>(
        [this](const AddPromotionOrderSuccessEvent &, Emitter &emit) -> QCoro::Task<> {
            emit(makeState<order_detail::Loading>());
            emit(makeState<AddPromotionOrderSuccessState>());
            co_return;
        });
    const auto resumePromotionOrder = [this](Emitter &emit) {
        emit(makeState<order_detail::Loading>());
        show(emit, -1);
    };
    on<ResumeOrderSuccessEvent>([this, resumePromotionOrder](const ResumeOrderSuccessEvent &,
                                                             Emitter &emit) -> QCoro::Task<> {
        resumePromotionOrder(emit);
        // Back from the payment page after a post whose outcome was not known: what the server
        // recorded of it is finished now (its receipt, or another terminal's payment said).
        if (SettlementGate::isPending(m_order) && !m_paying) {
            m_paying = true;
            co_await resumeSettlement(std::nullopt, emit);
            if (!isClosed())
                m_paying = false;
        }
    });
    on<ReloadOrderSuccessEvent>(
        [resumePromotionOrder](const ReloadOrderSuccessEvent &, Emitter &emit) -> QCoro::Task<> {
            resumePromotionOrder(emit);
            co_return;
        });
}

} // namespace brevane
