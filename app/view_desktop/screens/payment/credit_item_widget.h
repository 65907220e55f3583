#pragma once

#include "app/domain/order/promotion.h"

#include <QString>
#include <QWidget>

#include <functional>

class QToolButton;

namespace brevane {

class DashedCard;

// One applied card or e-money payment: its name in bold over its amount on a dashed card. A tap
// on the card selects it for keying its amount; the cross takes the payment off.
class CreditItemWidget : public QWidget
{
    Q_OBJECT
public:
    CreditItemWidget(PromotionPtr promotion, QString valueText, std::function<void()> onRemove,
                     std::function<void()> onSelect, QWidget *parent = nullptr);

    const PromotionPtr &promotion() const { return m_promotion; }
    QString valueText() const { return m_valueText; }
    DashedCard *card() const { return m_card; }
    QToolButton *removeButton() const { return m_remove; }

private:
    PromotionPtr m_promotion;
    QString m_valueText;
    DashedCard *m_card;
    QToolButton *m_remove;
};

} // namespace brevane
