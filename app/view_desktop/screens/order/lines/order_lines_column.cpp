/*
 * Stacks items from top to bottom and remembers what measuring them gave. The size hint, minimum
 * size and expanding directions come from one set of totals that measure() fills on first use,
 * while heightForWidth() keeps its answers in a small ring keyed by width. Each change to the item
 * list ends in invalidate(), which drops both. setGeometry() places the rows with the same
 * rowHeight() that heightForWidth() sums, so the two agree on the space taken.
 */
#include "app/view_desktop/screens/order/lines/order_lines_column.h"

#include <QWidget>

#include <algorithm>

namespace brevane {

OrderLinesColumn::OrderLinesColumn(QWidget *parent) : QLayout(parent) {}

OrderLinesColumn::~OrderLinesColumn()
{
    // QLayout leaves its items to the subclass to delete. Deleting an item leaves its widget
    // alone, which belongs to its parent widget.
    while (!m_items.isEmpty())
        delete m_items.takeLast();
}

void OrderLinesColumn::insertWidget(int index, QWidget *widget)
{
    addChildWidget(widget);
    auto *item = new QWidgetItemV2(widget);
    if (index < 0 || index > m_items.size())
        index = static_cast<int>(m_items.size());
    m_items.insert(index, item);
    invalidate();
}

void OrderLinesColumn::addItem(QLayoutItem *item)
{
    m_items.append(item);
    invalidate();
}

int OrderLinesColumn::count() const
{
    return static_cast<int>(m_items.size());
}

QLayoutItem *OrderLinesColumn::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem *OrderLinesColumn::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    // Ownership passes to the caller, as the destructor deletes only what is still in the list.
    QLayoutItem *item = m_items.takeAt(index);
    invalidate();
    return item;
}

void OrderLinesColumn::invalidate()
{
    m_measured = false;
    // Width -1 marks a free slot. m_nextHeight may stay where it is, because the ring can start
    // filling at any slot.
    m_heights.fill(Height{});
    QLayout::invalidate();
}

void OrderLinesColumn::measure() const
{
    if (m_measured)
        return;
    // As a vertical box sums its items (the closing stretch adds nothing but room to grow).
    int hintWidth = 0;
    int hintHeight = 0;
    int minimumWidth = 0;
    int minimumHeight = 0;
    bool first = true;
    m_expanding = Qt::Vertical;
    m_hasHeightForWidth = false;
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        // The gap belongs to the row below it, so empty items (hidden widgets) add none, and a
        // negative spacing counts as 0. Three rows 40 high with spacing 2 give 40 + 42 + 42 = 124.
        const int gap = first ? 0 : std::max(spacing(), 0);
        first = false;
        const QSize hint = item->sizeHint();
        const QSize minimum = item->minimumSize();
        hintWidth = std::max(hintWidth, hint.width());
        hintHeight += gap + hint.height();
        minimumWidth = std::max(minimumWidth, minimum.width());
        minimumHeight += gap + minimum.height();
        m_expanding |= item->expandingDirections() & Qt::Horizontal;
        m_hasHeightForWidth = m_hasHeightForWidth || item->hasHeightForWidth();
    }
    const QMargins margins = contentsMargins();
    const QSize frame(margins.left() + margins.right(), margins.top() + margins.bottom());
    m_minimum = QSize(minimumWidth, minimumHeight) + frame;
    // The hint is kept from falling below the minimum: 100 by 80 against a minimum of 120 by 60
    // becomes 120 by 80, then the margins are added.
    m_hint = QSize(hintWidth, hintHeight).expandedTo(QSize(minimumWidth, minimumHeight)) + frame;
    m_measured = true;
}

QSize OrderLinesColumn::sizeHint() const
{
    measure();
    return m_hint;
}

QSize OrderLinesColumn::minimumSize() const
{
    measure();
    return m_minimum;
}

QSize OrderLinesColumn::maximumSize() const
{
    return QSize(QLAYOUTSIZE_MAX, QLAYOUTSIZE_MAX);
}

Qt::Orientations OrderLinesColumn::expandingDirections() const
{
    measure();
    return m_expanding;
}

bool OrderLinesColumn::hasHeightForWidth() const
{
    measure();
    return m_hasHeightForWidth;
}

int OrderLinesColumn::rowHeight(QLayoutItem *item, int innerWidth)
{
    if (!item->hasHeightForWidth())
        return item->sizeHint().height();
    // Asked for the width the row will get, as a box does.
    const int width =
        std::clamp(innerWidth, item->minimumSize().width(),
                   std::max(item->minimumSize().width(), item->maximumSize().width()));
    // std::clamp needs its bounds in order, hence the upper one raised to at least the minimum. A
    // row with minimum width 80 in an inner width of 50 is asked for its height at 80.
    return item->heightForWidth(width);
}

int OrderLinesColumn::heightForWidth(int width) const
{
    if (!hasHeightForWidth())
        return -1;
    for (const Height &known : m_heights) {
        if (known.width == width)
            return known.height;
    }
    const QMargins margins = contentsMargins();
    const int inner = width - margins.left() - margins.right();
    int height = margins.top() + margins.bottom();
    bool first = true;
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        height += (first ? 0 : std::max(spacing(), 0)) + rowHeight(item, inner);
        first = false;
    }
    // Once all slots are taken, the next new width overwrites the oldest one.
    m_heights[static_cast<std::size_t>(m_nextHeight)] = Height{width, height};
    m_nextHeight = (m_nextHeight + 1) % static_cast<int>(m_heights.size());
    return height;
}

int OrderLinesColumn::minimumHeightForWidth(int width) const
{
    // A row is never given less than its height for the width.
    return heightForWidth(width);
}

void OrderLinesColumn::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    const QRect inner = rect.marginsRemoved(contentsMargins());
    int top = inner.top();
    bool first = true;
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        top += first ? 0 : std::max(spacing(), 0);
        first = false;
        const int height = rowHeight(item, inner.width());
        // With the inner top at 10, spacing 2 and heights 40 and 60, the rows start at 10 and 52.
        // The rectangle's bottom is not consulted, so rows may run past it.
        item->setGeometry(QRect(inner.left(), top, inner.width(), height));
        top += height;
    }
}

} // namespace brevane
