#pragma once

#include "app/domain/receipt/receipt_item_discount.h"

#include <QFont>
#include <QList>
#include <QString>
#include <QWidget>

namespace brevane {
class TextElement;
}

namespace brevane::mobile {

// One line of a bill: the label on the left and the amount on the right, in the given weight,
// with a grey rule under it. Under the label one smaller line per discount entry ("x2 (Coupon)",
// or "E-" and the entry's type when it has no name), and level with each under the amount the
// entry's amount. Amounts use the decimal digits of the POS's main currency, read when the row
// is made.
class AmountRow : public QWidget
{
    Q_OBJECT
public:
    AmountRow(QString label, double amount, QFont::Weight weight = QFont::Normal,
              QList<ReceiptItemDiscount> entries = {}, QWidget *parent = nullptr);

    TextElement *labelText() const { return m_label; }
    TextElement *amountText() const { return m_amount; }
    // The entry lines of either column, top to bottom.
    QStringList entryDescriptions() const;
    QStringList entryAmounts() const;

    // The column of entry lines: their descriptions (`isLeft`) or their amounts.
    static QWidget *getTextWidgetsChild(const QList<ReceiptItemDiscount> &entries,
                                        int decimalDigits, bool isLeft = true);
    // "x" quantity " (" name, or "E-" and the type without a name, ")".
    static QString entryDescription(const ReceiptItemDiscount &entry);
    // The decimal digits of the POS's main currency (0 before the POS is known).
    static int decimalDigits();

private:
    TextElement *m_label;
    TextElement *m_amount;
    QWidget *m_left;
    QWidget *m_right;
};

} // namespace brevane::mobile
