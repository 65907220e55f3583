#pragma once

#include <QList>
#include <QString>
#include <QWidget>

namespace brevane {

class PaymentAppliedItemWidget;
class PaymentBloc;

// The payments applied to the current order (cards, e-money, unpaid, then the cash received),
// under the heading "PAYMENT"; a dashed prompt while there are none. Tapping the cash tile takes
// the cash received off; the other payments are removed from their own panels.
class PaymentAppliedWidget : public QWidget
{
    Q_OBJECT
public:
    explicit PaymentAppliedWidget(PaymentBloc &payment, QWidget *parent = nullptr);

    const QList<PaymentAppliedItemWidget *> &items() const { return m_items; }

private:
    QList<PaymentAppliedItemWidget *> m_items;
};

} // namespace brevane
