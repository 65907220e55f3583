#pragma once

#include <QList>
#include <QScrollArea>

namespace brevane {

class SummaryItem;

// A vertical list of summary rows in a box one row height taller than its rows; rows that do not
// fit scroll. A width of 0 or less leaves the width to the layout.
class SummaryList : public QScrollArea
{
    Q_OBJECT
public:
    // Takes ownership of `items`.
    SummaryList(QList<SummaryItem *> items, double itemHeight, double width = 0,
                QWidget *parent = nullptr);

    const QList<SummaryItem *> &items() const { return m_items; }

private:
    QList<SummaryItem *> m_items;
};

} // namespace brevane
