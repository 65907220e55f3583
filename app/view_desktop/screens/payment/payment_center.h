#pragma once

#include <QList>
#include <QWidget>

namespace brevane {

class PaymentBloc;
class PaymentSubTypeWidget;
class PromotionWidget;

// The centre of the payment screen for a category without a panel of its own ("Unpaid",
// "Service"): its header, the sub-type row and the category's promotion tiles. A tap puts the
// unpaid amount or the service charge on the order; the applied unpaid tile is marked. When
// every promotion has a sub-type, the tiles of the chosen sub-type are shown under the row.
class PaymentCenter : public QWidget
{
    Q_OBJECT
public:
    explicit PaymentCenter(PaymentBloc &payment, QWidget *parent = nullptr);

    const QList<PromotionWidget *> &tiles() const { return m_tiles; }
    PaymentSubTypeWidget *subTypes() const { return m_subTypes; }

private:
    QList<PromotionWidget *> m_tiles;
    PaymentSubTypeWidget *m_subTypes = nullptr;
};

} // namespace brevane
