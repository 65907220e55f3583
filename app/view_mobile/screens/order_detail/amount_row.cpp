/*
 * Builds one line of an amount summary: a label with its amount, the discount entries in smaller
 * text beneath, and a thin rule at the bottom. The constructor reads the currency's decimals once
 * and makes two parallel columns from the same entries, descriptions on the left and values on the
 * right. The accessors read the texts back from those columns instead of keeping a copy.
 */
#include "app/view_mobile/screens/order_detail/amount_row.h"

#include "app/application/pos/pos_bloc.h"
#include "app/core/common_color.h"
#include "app/core/pipe.h"
#include "app/view_mobile/shell/app.h"
#include "app/widgets/noto_sans_text.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace brevane::mobile {

namespace {

constexpr qreal kSize = 16;
constexpr qreal kEntrySize = 12;

// Looks at direct children only, which come in the order they were added and so in the order of
// the entries. A null column gives an empty list.
QStringList textsOf(QWidget *column)
{
    QStringList texts;
    if (!column)
        return texts;
    for (TextElement *text :
         column->findChildren<TextElement *>(QString(), Qt::FindDirectChildrenOnly))
        texts.append(text->text());
    return texts;
}

} // namespace

AmountRow::AmountRow(QString label, double amount, QFont::Weight weight,
                     QList<ReceiptItemDiscount> entries, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("AmountRow"));
    const int digits = decimalDigits();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 4, 0, 0);
    outer->setSpacing(4);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);

    auto *leftColumn = new QVBoxLayout;
    leftColumn->setSpacing(0);
    m_label = NotoSansText::createNormalText(label, kSize, {.fontWeight = int(weight)});
    m_label->setObjectName(QStringLiteral("amountRowLabel"));
    m_label->setParent(this);
    leftColumn->addWidget(m_label);
    // Both columns walk the same list in the same order and font size, so line n on the left
    // belongs to line n on the right.
    m_left = getTextWidgetsChild(entries, digits, true);
    m_left->setParent(this);
    leftColumn->addWidget(m_left);
    // The left side takes all spare width, while the right, added with stretch 0, stays about as
    // wide as its amounts need.
    row->addLayout(leftColumn, 1);

    auto *rightColumn = new QVBoxLayout;
    rightColumn->setSpacing(0);
    m_amount = NotoSansText::createNormalText(
        Pipe::currencyFormat(amount, digits), kSize,
        {.fontWeight = int(weight), .textAlign = Qt::AlignRight | Qt::AlignVCenter});
    m_amount->setObjectName(QStringLiteral("amountRowAmount"));
    m_amount->setParent(this);
    rightColumn->addWidget(m_amount);
    m_right = getTextWidgetsChild(entries, digits, false);
    m_right->setParent(this);
    rightColumn->addWidget(m_right);
    row->addLayout(rightColumn, 0);
    outer->addLayout(row);

    auto *rule = new QFrame(this);
    rule->setObjectName(QStringLiteral("amountRowRule"));
    rule->setFixedHeight(1);
    rule->setStyleSheet(
        QStringLiteral("background: %1; border: none;").arg(QColor(CommonColor::grey400).name()));
    outer->addWidget(rule);
}

QStringList AmountRow::entryDescriptions() const
{
    return textsOf(m_left);
}

QStringList AmountRow::entryAmounts() const
{
    return textsOf(m_right);
}

// Returns a column without a parent; the caller must give it one.
QWidget *AmountRow::getTextWidgetsChild(const QList<ReceiptItemDiscount> &entries,
                                        int decimalDigits, bool isLeft)
{
    auto *column = new QWidget;
    column->setObjectName(isLeft ? QStringLiteral("amountRowEntryNames")
                                 : QStringLiteral("amountRowEntryAmounts"));
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (const ReceiptItemDiscount &entry : entries) {
        const QString text = isLeft ? entryDescription(entry)
                                    : Pipe::currencyFormat(entry.monetaryValue, decimalDigits);
        TextElement *line = NotoSansText::createNormalText(
            text, kEntrySize,
            {.textAlign =
                 isLeft ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter});
        line->setParent(column);
        layout->addWidget(line);
    }
    // A hidden widget takes no room in a layout. The empty column is still returned, so callers
    // can use it without a null check.
    if (entries.isEmpty())
        column->hide();
    return column;
}

// Quantity 2 of "Voucher" gives "x2 (Voucher)". Without a name the payment type stands in:
// quantity 1 of type "GIFT" gives "x1 (E-GIFT)".
QString AmountRow::entryDescription(const ReceiptItemDiscount &entry)
{
    const QString name =
        entry.paymentName.isEmpty() ? QStringLiteral("E-") + entry.paymentType : entry.paymentName;
    return QStringLiteral("x") + QString::number(entry.quantity) + QStringLiteral(" (") + name +
           QLatin1Char(')');
}

// Falls back to 0 decimals when the POS has no currency or the currency has no origin, so neither
// is dereferenced while unset.
int AmountRow::decimalDigits()
{
    const Pos &pos = App::instance().posBloc().pos();
    return pos.currency && pos.currency->origin ? pos.currency->origin->decimalDigit : 0;
}

} // namespace brevane::mobile
