#include "app/application/order_detail/order_detail_bloc.h"

#include "app/core/translator.h"
#include "app/domain/order/payment_type.h"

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

} // namespace

void OrderDetailBloc::registerPromotionHandlers()
{
    on<EnterAmountOrderEvent>(
        [this](const EnterAmountOrderEvent &e, Emitter &emit) -> QCoro::Task<> {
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
            } else if (added.isType(PaymentType::EMoney)) {
                // A tap on a wallet again replaces its entry only while that entry is worth
                // nothing (its amount with tax: e-money has none without) and is not paid; an
                // entry that carries an amount or was paid stays, so it is never paid twice.
                m_order.promotions.removeIf([&](const PromotionPtr &p) {
                    return p && sameKind(*p, added) && p->applyValueInclude == 0 && !p->isPaid;
                });
            }
            bool counted = false;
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
            emit(makeState<order_detail::Loading>());
            bool lowered = false;
            for (const PromotionPtr &held : m_order.promotions) {
                if (held && sameKind(*held, e.promotion) && held->quantity > 1) {
                    --held->quantity;
                    lowered = true;
                }
            }
            if (!lowered) {
                m_order.promotions.removeIf(
                    [&](const PromotionPtr &p) { return p && sameKind(*p, e.promotion); });
            }
            if (e.promotion.isType(PaymentType::Cash) && m_order.cashPromotions().isEmpty())
                m_order.cashReceived = 0;
            showSelected(emit);
            co_return;
        });
    on<UpdatePromotionOrderEvent>(
        [this](const UpdatePromotionOrderEvent &e, Emitter &emit) -> QCoro::Task<> {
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
    on<ResumeOrderSuccessEvent>(
        [resumePromotionOrder](const ResumeOrderSuccessEvent &, Emitter &emit) -> QCoro::Task<> {
            resumePromotionOrder(emit);
            co_return;
        });
    on<ReloadOrderSuccessEvent>(
        [resumePromotionOrder](const ReloadOrderSuccessEvent &, Emitter &emit) -> QCoro::Task<> {
            resumePromotionOrder(emit);
            co_return;
        });
}

} // namespace brevane
