#pragma once

#include "app/domain/order/promotion.h"

#include <QString>
#include <QWidget>

#include <functional>

namespace brevane {

class EPromotionGroupItemWidget;
class PaymentBloc;

// The card of the applied customer's coupons in the discount, voucher and item-discount panels:
// a title, the coupon pages, and a bar with the two scan buttons (drawn, without an action) and
// the button that opens the customer dialog.
class EPromotionCard : public QWidget
{
    Q_OBJECT
public:
    EPromotionCard(PaymentBloc &payment, const QString &title, const QString &titleImage,
                   std::function<void(const PromotionPtr &)> onSelect,
                   std::function<bool(const Promotion &)> isSelected, QWidget *parent = nullptr);

    EPromotionGroupItemWidget *coupons() const { return m_coupons; }

private:
    EPromotionGroupItemWidget *m_coupons;
};

// A white panel card with a light frame, as the panels' cards are drawn.
QWidget *createPaymentCard(QWidget *parent = nullptr);
// A card's title row: a small picture and a bold title.
QWidget *createPaymentCardTitle(const QString &image, const QString &title);

} // namespace brevane
