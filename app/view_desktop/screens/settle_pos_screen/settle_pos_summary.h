#pragma once

#include "app/domain/settlement/settle.h"

#include <QList>
#include <QString>
#include <QWidget>

namespace brevane {

class SummaryList;

// The day's totals beside the cash count of the settle and daily report screens: eighteen rows
// from the sub-total to the difference between the counted cash and what the drawer must hold;
// discounts, VAT, coupons, cards and e-money open to their breakdown.
class SettlePosSummary : public QWidget
{
    Q_OBJECT
public:
    SettlePosSummary(const Settle &totals, double cashInOutBalance, double counted,
                     double drawerMustHave, int decimalDigits, QWidget *parent = nullptr);

    struct Row
    {
        QString key;
        QString value;
        bool expandable = false;
        QList<std::pair<QString, QString>> children;
    };
    // The rows as shown, in order.
    static QList<Row> rows(const Settle &totals, double cashInOutBalance, double counted,
                           double drawerMustHave, int decimalDigits);
    SummaryList *list() const { return m_list; }

private:
    SummaryList *m_list = nullptr;
};

} // namespace brevane
