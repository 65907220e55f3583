/*
 * Assembles the picker for the whole order on the shared page. Taps in the grid and removals in
 * the applied list become events on the caller's order-detail holder, whose states come back
 * through onOrder and close the page once confirmed. The two free functions supply the phone
 * number and the e-promotion flag for the shared page's fetch.
 */
#include "app/view_mobile/screens/promotion/promotion_screen.h"

#include "app/application/app_feature/app_feature_bloc.h"
#include "app/application/order_detail/order_detail_bloc.h"
#include "app/core/translator.h"
#include "app/view_mobile/screens/promotion/promotion_list.h"
#include "app/view_mobile/shell/app.h"

#include <QVBoxLayout>

namespace brevane::mobile {

namespace {

constexpr int kPromotionPageHeight = 220;
constexpr int kPromotionProgressHeight = 170;

} // namespace

std::optional<QString> orderCustomerPhone(const OrderDetailBloc *orderDetail)
{
    // The pointer may be null because the page passes its guarded one.
    if (!orderDetail || !orderDetail->order().customer)
        return std::nullopt;
    return orderDetail->order().customer->phoneNumber;
}

bool ePromotionsOffered()
{
    return App::instance().appFeatureBloc().isActive(QStringLiteral("E_PROMOTION_BUTTON"));
}

PromotionScreen::PromotionScreen(OrderKey key, QString type, OrderDetailBloc *orderDetail,
                                 QWidget *parent)
    : PromotionPage(std::move(key), std::move(type), orderDetail,
                    brevane::tr(QStringLiteral("title.promotionScreen")), QMargins(8, 8, 8, 0), 8,
                    parent)
{
    setObjectName(QStringLiteral("PromotionScreen"));
    addPromotionList(kPromotionPageHeight, kPromotionProgressHeight,
                     [](OrderDetailBloc &holder, const Promotion &promotion) {
                         holder.add(AddPromotionOrderEvent{promotion});
                     });

    QPointer<OrderDetailBloc> holder(orderDetail);
    m_applied = new PromotionApply(
        orderDetail,
        [holder](const Promotion &promotion) {
            if (holder)
                holder->add(RemovePromotionOrderEvent{promotion});
        },
        kPromotionProgressHeight, body());
    // Expanding, with the stretch of 1 below, gives the applied list the height left over and
    // keeps "action.next" at the bottom.
    m_applied->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    column()->addWidget(m_applied, 1);

    // Comes last, as it appends the button row below the applied list.
    addNextAndFetch(QMargins(0, 4, 0, 8));
}

void PromotionScreen::onOrder()
{
    closeIfConfirmed();
}

} // namespace brevane::mobile
