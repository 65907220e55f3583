#pragma once

#include "app/domain/customer/customer_point_history.h"

#include <QWidget>

namespace brevane {

class TextElement;

// One movement of a customer's points: what it was for, then the points (earned in green with a
// plus sign, spent in red with a minus sign) and when.
class PointHistoryItem : public QWidget
{
    Q_OBJECT
public:
    explicit PointHistoryItem(CustomerPointHistory entry, QWidget *parent = nullptr);

    // "+ 1,500", "- 1,500", or empty for an entry without a type.
    QString pointsText() const;
    QColor pointsColor() const;
    QString timeText() const;

    static QColor earningColor();
    static QColor spendingColor();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    CustomerPointHistory m_entry;
    TextElement *m_points = nullptr;
    TextElement *m_time = nullptr;
};

} // namespace brevane
