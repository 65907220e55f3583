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

    // Shows the rows scrolled down by `offset` pixels as soon as they are laid out far enough: a
    // list rebuilt in place keeps the place its reader had.
    void scrollWhenLaidOut(int offset);

private:
    QList<SummaryItem *> m_items;
    int m_pendingOffset = 0;
};

} // namespace brevane
