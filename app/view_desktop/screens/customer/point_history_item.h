#pragma once

#include "app/widgets/customer/history_card.h"

namespace brevane {

// One movement of a customer's points: what it was for, then the points (earned in green with a
// plus sign, spent in red with a minus sign) and when.
class PointHistoryItem : public HistoryCard
{
    Q_OBJECT
public:
    explicit PointHistoryItem(CustomerPointHistory entry, QWidget *parent = nullptr);

    // "+ 1,500", "- 1,500", or empty for an entry without a type.
    QString pointsText() const { return amountText(); }
    QColor pointsColor() const { return amountColor(); }
};

} // namespace brevane
