#pragma once

#include "app/domain/order/promotion.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

namespace brevane {

class PaymentBloc;
class PromotionWidget;

// The applied customer's coupons (e-promotions) of the selected category, as pages of tiles.
// A coupon that cannot be used on the current order is drawn disabled; without coupons it says
// so and how to find one.
class EPromotionGroupItemWidget : public QWidget
{
    Q_OBJECT
public:
    EPromotionGroupItemWidget(PaymentBloc &payment,
                              std::function<void(const PromotionPtr &)> onSelect,
                              std::function<bool(const Promotion &)> isSelected,
                              QWidget *parent = nullptr);

    // Whether a coupon can be used: anything but a CRM coupon for one item is; a CRM item coupon
    // only for a selected line whose menu code it lists, while some of it is left.
    static bool isValidPromotion(const Promotion &promotion, const QString &selectedMenuCode);

    const QList<PromotionWidget *> &tiles() const { return m_tiles; }

private:
    QList<PromotionWidget *> m_tiles;
};

} // namespace brevane
