#pragma once

#include "app/domain/receipt/receipt.h"

#include <QPair>
#include <QWidget>

namespace brevane {

// The amounts of one receipt, one row each: sub-total, discount, service charge, its VAT rows,
// the total in blue, coupon, card, other, cash, the change in green and the tip.
class ReceiptDetailWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ReceiptDetailWidget(const Receipt &receipt, QWidget *parent = nullptr);

    // Label and value of every row, top to bottom.
    static QList<QPair<QString, QString>> rowTexts(const Receipt &receipt, int decimalDigits);
};

} // namespace brevane
