/*
 * Lays out one plain label-and-amount line: the label takes the spare width and the amount,
 * formatted with the main currency's digits, keeps its own width at the right.
 */
#include "app/view_mobile/screens/order_detail/amount_row_bill_check.h"

#include "app/core/pipe.h"
#include "app/view_mobile/screens/order_detail/amount_row.h"
#include "app/widgets/noto_sans_text.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace brevane::mobile {

AmountRowBillCheck::AmountRowBillCheck(QString label, double amount, QFont::Weight weight,
                                       qreal fontSize, QColor color, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("AmountRowBillCheck"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(8);
    m_label = NotoSansText::createNormalText(label, fontSize,
                                             {.color = color, .fontWeight = int(weight)});
    m_label->setObjectName(QStringLiteral("amountRowLabel"));
    m_label->setParent(this);
    // Stretch 1 against the amount's 0 sends extra width to the label, so the amounts of rows of
    // equal width end at the same right edge.
    row->addWidget(m_label, 1);
    m_amount = NotoSansText::createNormalText(
        Pipe::currencyFormat(amount, AmountRow::decimalDigits()), fontSize,
        {.color = color,
         .fontWeight = int(weight),
         .textAlign = Qt::AlignRight | Qt::AlignVCenter});
    m_amount->setObjectName(QStringLiteral("amountRowAmount"));
    m_amount->setParent(this);
    row->addWidget(m_amount, 0);
}

// Returns a hidden column with nothing in it. It has no parent, so the caller must give it one or
// delete it.
QWidget *AmountRowBillCheck::getTextWidgetsChild()
{
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    column->hide();
    return column;
}

} // namespace brevane::mobile
