#include "app/view_desktop/screens/payment/detail_line_list.h"

#include <QLayoutItem>
#include <QVBoxLayout>

namespace brevane {

namespace {

// Holds the place of a line's row in the column: it asks for what the row would, so the column
// places it, and every item after it, where the row would be.
class LineStandIn : public QLayoutItem
{
public:
    explicit LineStandIn(const QLayoutItem &row)
        : m_minimum(row.minimumSize()), m_hint(row.sizeHint()), m_maximum(row.maximumSize()),
          m_expanding(row.expandingDirections())
    {
    }
    QSize sizeHint() const override { return m_hint; }
    QSize minimumSize() const override { return m_minimum; }
    QSize maximumSize() const override { return m_maximum; }
    Qt::Orientations expandingDirections() const override { return m_expanding; }
    // Not empty: the column puts its spacing around it as around the row.
    bool isEmpty() const override { return false; }
    void setGeometry(const QRect &place) override { m_place = place; }
    QRect geometry() const override { return m_place; }

private:
    QSize m_minimum;
    QSize m_hint;
    QSize m_maximum;
    Qt::Orientations m_expanding;
    QRect m_place;
};

// A row whose size does not follow its line's texts: the name on one line, no options.
bool lineCanStandIn(const OrderItem &line)
{
    return line.displayToppingTitleArrow().isEmpty();
}

} // namespace

DetailLineList::DetailLineList(QWidget *parent) : QWidget(parent), m_column(new QVBoxLayout(this))
{
    m_column->setContentsMargins(0, 0, 0, 0);
}

void DetailLineList::setLines(const QList<OrderItem> &lines, MakeRow makeRow, int sightHeight)
{
    m_lines = lines;
    m_makeRow = std::move(makeRow);
    m_rows.fill(nullptr, lines.size());
    // The stand-ins copy the first row of a line that can stand in, once the rows in sight are
    // made; a row whose height follows from the width it gets is never copied.
    const QLayoutItem *model = nullptr;
    int filled = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const bool canStandIn = lineCanStandIn(lines[i]);
        if (model && canStandIn && filled >= sightHeight) {
            m_column->addItem(new LineStandIn(*model));
            ++m_standingIn;
            continue;
        }
        QWidget *row = m_makeRow(lines[i], this);
        m_column->addWidget(row);
        m_rows[i] = row;
        const QLayoutItem *item = m_column->itemAt(i);
        filled += item->sizeHint().height();
        if (!model && canStandIn && !item->hasHeightForWidth())
            model = item;
    }
    m_column->addStretch();
}

const QList<QWidget *> &DetailLineList::allRows()
{
    for (int i = 0; m_standingIn > 0 && i < m_rows.size(); ++i) {
        if (!m_rows[i])
            makeRow(i);
    }
    return m_rows;
}

void DetailLineList::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    makeRowsInSight();
}

void DetailLineList::resizeEvent(QResizeEvent *event)
{
    // The column has placed its items by now: it follows the resize before the widget does.
    QWidget::resizeEvent(event);
    makeRowsInSight();
}

void DetailLineList::moveEvent(QMoveEvent *event)
{
    // A scroll area scrolls by moving its widget.
    QWidget::moveEvent(event);
    makeRowsInSight();
}

void DetailLineList::makeRowsInSight()
{
    if (m_standingIn == 0 || !isVisible() || !parentWidget())
        return;
    const QRect sight(mapFromParent(QPoint(0, 0)), parentWidget()->size());
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i])
            continue;
        const QRect place = m_column->itemAt(i)->geometry();
        if (place.top() >= sight.bottom() + 1)
            break;
        if (place.intersects(sight))
            makeRow(i);
    }
}

void DetailLineList::makeRow(int index)
{
    const QRect place = m_column->itemAt(index)->geometry();
    QWidget *row = m_makeRow(m_lines[index], this);
    delete m_column->takeAt(index);
    m_column->insertWidget(index, row);
    m_rows[index] = row;
    --m_standingIn;
    // In its stand-in's place at once, so it is painted with the frame that shows it; the
    // column puts it there again on its next pass.
    if (place.isValid())
        m_column->itemAt(index)->setGeometry(place);
    if (isVisible())
        row->show();
}

} // namespace brevane
