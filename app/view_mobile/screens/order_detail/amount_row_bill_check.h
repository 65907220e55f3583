#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

namespace brevane {
class TextElement;
}

namespace brevane::mobile {

// One amount of the bill-check view: the label on the left and the amount on the right, both in
// the caller's colour, size and weight, at the decimal digits of the POS's main currency; no
// rule and no entry lines.
class AmountRowBillCheck : public QWidget
{
    Q_OBJECT
public:
    AmountRowBillCheck(QString label, double amount, QFont::Weight weight = QFont::Normal,
                       qreal fontSize = 14, QColor color = QColor(Qt::black),
                       QWidget *parent = nullptr);

    TextElement *labelText() const { return m_label; }
    TextElement *amountText() const { return m_amount; }

    // The entry column the row would show: always empty.
    static QWidget *getTextWidgetsChild();

private:
    TextElement *m_label;
    TextElement *m_amount;
};

} // namespace brevane::mobile
