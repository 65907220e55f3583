/*
 * Shows a long list through a small map from row index to widget, kept in step with the scroll
 * bar. reset() drops the rows, measures if needed, sets the scroll range and calls place();
 * scrolling, resizing and showing end in place() too. place() works out which indexes are near the
 * viewport, takes down the other rows and asks the factory for the missing ones. The setters only
 * store their values, so the factory, row shape and margins belong before reset().
 */
#include "app/widgets/lazy_list_view.h"

#include <QMouseEvent>
#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>
#include <limits>
#include <utility>

namespace brevane {

LazyListView::LazyListView(QWidget *parent) : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("lazyListView"));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Applies a position that restoreScroll() could not reach yet: a wanted 500 waits while the
    // maximum is 200 and is set once the range grows to 500 or more.
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] {
        if (m_wantedScroll && verticalScrollBar()->maximum() >= *m_wantedScroll) {
            verticalScrollBar()->setValue(*m_wantedScroll);
            m_wantedScroll.reset();
        }
    });
}

LazyListView::~LazyListView() = default;

void LazyListView::setFactory(Factory factory)
{
    m_factory = std::move(factory);
}

void LazyListView::setRows(int height, int spacing)
{
    m_rowHeight = height;
    m_spacing = spacing;
    // Without a grid function, cells() falls back to the single column.
    m_cellsFor = {};
}

void LazyListView::setCellsFor(CellsFor cellsFor)
{
    m_cellsFor = std::move(cellsFor);
}

void LazyListView::setContentMargins(QMargins margins)
{
    m_margins = margins;
}

void LazyListView::reset(int count)
{
    m_count = std::max(0, count);
    for (auto &[index, row] : m_shown)
        takeDown(row);
    m_shown.clear();
    // Forgetting the old height lets measure() take it from the new first row.
    m_measured = 0;
    // The order matters: the scroll range needs the row height, and place() needs the scroll value
    // that the new range may have clamped.
    measure();
    updateScrollBar();
    place();
}

void LazyListView::restoreScroll(int value)
{
    if (value <= verticalScrollBar()->maximum()) {
        verticalScrollBar()->setValue(value);
        m_wantedScroll.reset();
    } else {
        // The scroll bar would clamp this value to its present maximum and lose it, so it is kept
        // for the rangeChanged handler.
        m_wantedScroll = value;
    }
}

QList<QWidget *> LazyListView::shownRows() const
{
    QList<QWidget *> rows;
    for (const auto &[index, row] : m_shown) {
        if (row)
            rows.append(row);
    }
    return rows;
}

QWidget *LazyListView::shownRow(int index) const
{
    const auto found = m_shown.find(index);
    return found == m_shown.end() ? nullptr : found->second.data();
}

int LazyListView::indexOf(const QWidget *row) const
{
    for (const auto &[index, shown] : m_shown) {
        if (shown == row)
            return index;
    }
    return -1;
}

LazyListView::Cells LazyListView::cells() const
{
    const int width = std::max(1, viewport()->width() - m_margins.left() - m_margins.right());
    if (m_cellsFor) {
        Cells grid = m_cellsFor(width);
        // At least one column, because cellRect() and contentHeight() divide by this number.
        grid.columns = std::max(1, grid.columns);
        grid.size = grid.size.expandedTo(QSize(1, 1));
        return grid;
    }
    Cells column;
    column.size = QSize(width, std::max(1, m_rowHeight > 0 ? m_rowHeight : m_measured));
    column.verticalGap = m_spacing;
    return column;
}

void LazyListView::measure()
{
    // A list of rows of their own height learns it from the first row made.
    if (m_cellsFor || m_rowHeight > 0 || m_measured > 0 || m_count == 0 || !m_factory)
        return;
    QWidget *first = m_factory(0, viewport());
    if (!first)
        return;
    // Polishing applies the style first, so the size hint already counts its fonts and padding.
    first->ensurePolished();
    m_measured = std::max(1, first->sizeHint().expandedTo(first->minimumSize()).height());
    // The measured widget is kept as row 0: place() reuses it when that row is near the viewport
    // and takes it down otherwise.
    m_shown[0] = first;
}

QRect LazyListView::cellRect(int index) const
{
    const Cells grid = cells();
    // With 3 columns, index 7 lies in row 2, column 1, both counted from 0.
    const int row = index / grid.columns;
    const int column = index % grid.columns;
    return {m_margins.left() + column * (grid.size.width() + grid.horizontalGap),
            m_margins.top() + row * (grid.size.height() + grid.verticalGap), grid.size.width(),
            grid.size.height()};
}

int LazyListView::contentHeight() const
{
    if (m_count == 0)
        return 0;
    const Cells grid = cells();
    // Rounds up so that a part-filled last row counts: 10 cells in 3 columns give (10 + 2) / 3 = 4
    // rows. The gap after the last row is taken off below.
    const int rows = (m_count + grid.columns - 1) / grid.columns;
    // Tens of millions of pixels are still well inside an int for any list a store sends.
    const qint64 height = m_margins.top() + m_margins.bottom() +
                          qint64(rows) * (grid.size.height() + grid.verticalGap) -
                          grid.verticalGap;
    return int(std::min<qint64>(height, std::numeric_limits<int>::max() / 2));
}

void LazyListView::updateScrollBar()
{
    const int page = viewport()->height();
    QScrollBar *bar = verticalScrollBar();
    bar->setPageStep(std::max(1, page));
    bar->setSingleStep(std::max(1, cells().size.height() / 3));
    // Setting the range can itself scroll, by clamping the value or by applying a waiting
    // position; either way place() runs through scrollContentsBy().
    bar->setRange(0, std::max(0, contentHeight() - page));
}

void LazyListView::takeDown(QWidget *row)
{
    if (!row)
        return;
    // A tap inside the row may be what runs now.
    row->hide();
    row->deleteLater();
}

void LazyListView::place()
{
    // A nested call, for instance from an event raised while a row is made, would change m_shown
    // under the loops below.
    if (m_placing)
        return;
    m_placing = true;
    const Cells grid = cells();
    const int step = grid.size.height() + grid.verticalGap;
    const int top = verticalScrollBar()->value();
    // With a step of 50, no margins, a scroll value of 520 and a viewport 200 high, rows 10 to 14
    // are visible; first becomes 9 and last 15.
    const int first = std::max(0, (top - m_margins.top()) / step - 1);
    const int last = (top + viewport()->height() - m_margins.top()) / step + 1;
    const int from = std::min(m_count, first * grid.columns);
    const int to = std::min(m_count, (last + 1) * grid.columns); // one past the last
    bool changed = false;
    for (auto it = m_shown.begin(); it != m_shown.end();) {
        // A null pointer means the widget was deleted elsewhere; dropping its entry lets the loop
        // below make the row again.
        if (it->first < from || it->first >= to || !it->second) {
            takeDown(it->second);
            it = m_shown.erase(it);
            changed = true;
        } else {
            ++it;
        }
    }
    for (int index = from; index < to && m_factory; ++index) {
        QPointer<QWidget> &row = m_shown[index];
        if (!row) {
            row = m_factory(index, viewport());
            changed = true;
            if (!row) {
                // The lookup above inserted an empty entry for this index, so it is removed when
                // the factory makes nothing.
                m_shown.erase(index);
                continue;
            }
        }
        // cellRect() counts from the top of the content; subtracting the scroll value gives the
        // place in the viewport.
        row->setGeometry(cellRect(index).translated(0, -top));
        row->show();
    }
    m_placing = false;
    // Sent once per pass and after m_placing is cleared, so a slot that scrolls or resets the list
    // gets a full place() of its own.
    if (changed)
        Q_EMIT shownRowsChanged();
}

void LazyListView::scrollToIndex(int index)
{
    if (index < 0 || index >= m_count)
        return;
    // A cell above the view is brought to its top edge, one below to its bottom edge. With a
    // viewport 200 high, a cell covering 600 to 649 gives 649 - 200 + 1 = 450.
    const QRect cell = cellRect(index);
    QScrollBar *bar = verticalScrollBar();
    if (cell.top() < bar->value())
        bar->setValue(cell.top());
    else if (cell.bottom() > bar->value() + viewport()->height())
        bar->setValue(cell.bottom() - viewport()->height() + 1);
    // When the bar did not move, no scrollContentsBy() ran, so the rows are placed here.
    place();
}

void LazyListView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBar();
    place();
}

void LazyListView::scrollContentsBy(int, int)
{
    // The deltas are not needed, because place() computes each position afresh from the scroll
    // value.
    place();
}

void LazyListView::showEvent(QShowEvent *event)
{
    QAbstractScrollArea::showEvent(event);
    updateScrollBar();
    place();
}

int LazyListView::indexAt(QPoint viewportPoint) const
{
    // The point is moved into content coordinates to match cellRect(); a point in a gap or margin
    // hits no cell and gives -1.
    const QPoint point = viewportPoint + QPoint(0, verticalScrollBar()->value());
    for (const auto &[index, row] : m_shown) {
        if (row && cellRect(index).contains(point))
            return index;
    }
    return -1;
}

void LazyListView::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton ? indexAt(event->position().toPoint()) : -1;
    if (m_pressed >= 0)
        event->accept();
    else
        QAbstractScrollArea::mousePressEvent(event);
}

void LazyListView::mouseReleaseEvent(QMouseEvent *event)
{
    // The pressed row is cleared whatever follows, so one press yields at most one click.
    // Releasing over another row or a gap is no click.
    const int pressed = std::exchange(m_pressed, -1);
    if (event->button() == Qt::LeftButton && pressed >= 0 &&
        indexAt(event->position().toPoint()) == pressed) {
        event->accept();
        Q_EMIT rowClicked(pressed);
        return;
    }
    QAbstractScrollArea::mouseReleaseEvent(event);
}

} // namespace brevane
