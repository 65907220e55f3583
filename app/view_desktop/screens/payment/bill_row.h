#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

namespace brevane {

// One row of a bill summary: the label on the left, the amount on the right, in one style.
class BillRow : public QWidget
{
    Q_OBJECT
public:
    struct Style
    {
        double size = 16;
        bool bold = false;
        QColor color;
    };

    BillRow(QString key, QString label, QString amount, Style style, QWidget *parent = nullptr);

    QString label() const { return m_label; }
    QString amount() const { return m_amount; }

private:
    QString m_label;
    QString m_amount;
};

// The thin grey line between the totals and what was paid.
QWidget *createBillDivider(QWidget *parent = nullptr);

} // namespace brevane
