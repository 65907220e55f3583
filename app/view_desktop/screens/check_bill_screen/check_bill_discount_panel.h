#pragma once

#include <QStringList>
#include <QWidget>

namespace brevane {

class CheckBillBloc;

// The bill-discount view ("Discount") of the check-bill screen: the holder's bill discount with
// what it takes off, and the amount the order is discounted by. A view only: it offers no control
// and sends nothing.
class CheckBillDiscountPanel : public QWidget
{
    Q_OBJECT
public:
    explicit CheckBillDiscountPanel(CheckBillBloc *bloc, QWidget *parent = nullptr);

    // The body's texts: the discount's name and "-" with its value, or the no-discount text.
    const QStringList &bodyTexts() const { return m_bodyTexts; }
    // The footer's amount.
    const QString &discountedText() const { return m_discountedText; }

private:
    QStringList m_bodyTexts;
    QString m_discountedText;
};

} // namespace brevane
