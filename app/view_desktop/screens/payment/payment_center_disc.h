#pragma once

#include <QList>
#include <QWidget>

namespace brevane {

class AuthorizeWrapper;
class EPromotionCard;
class PaymentBloc;
class PaymentSubTypeWidget;
class PromotionWidget;

// The bill discount panel ("Discount"): the store's discounts as tiles behind the discount role,
// the customer's e-discounts, and the discount now on the bill with its cross and the amount
// the bill is discounted by. One bill discount at a time: a tile replaces it, the tile of the
// applied one takes it off.
class PaymentCenterDisc : public QWidget
{
    Q_OBJECT
public:
    explicit PaymentCenterDisc(PaymentBloc &payment, QWidget *parent = nullptr);

    // The store tiles and the guards around them, in the same order.
    const QList<PromotionWidget *> &tiles() const { return m_tiles; }
    const QList<AuthorizeWrapper *> &guards() const { return m_guards; }
    EPromotionCard *eDiscounts() const { return m_eDiscounts; }
    // The amount shown in the footer.
    QString discountedText() const { return m_discountedText; }
    // The applied discount's cross; null while none is applied.
    QWidget *removeButton() const { return m_remove; }

private:
    QList<PromotionWidget *> m_tiles;
    QList<AuthorizeWrapper *> m_guards;
    EPromotionCard *m_eDiscounts = nullptr;
    QString m_discountedText;
    QWidget *m_remove = nullptr;
};

} // namespace brevane
