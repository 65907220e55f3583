#include "app/view_desktop/screens/order/lines/list_order_item_widget.h"

#include "app/application/table_order/table_order_bloc.h"
#include "app/view_desktop/dialogs/dialog_service.h"
#include "app/view_desktop/screens/order/lines/order_item_widget.h"
#include "app/view_desktop/screens/order/lines/order_line_cell.h"
#include "app/view_desktop/screens/order/lines/order_lines_column.h"
#include "app/view_desktop/shell/app.h"

#include <QCoreApplication>
#include <QEasingCurve>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace brevane {

namespace {

// The list's frame: a grey outline around the scrolling rows.
class OrderLinesFrame : public QWidget
{
public:
    OrderLinesFrame() { setObjectName(QStringLiteral("order_lines_frame")); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The four one-pixel edges filled: stroking the outline as a rectangle costs as much as
        // a row of the list.
        QPainter p(this);
        const QColor border(OrderLineColor::border);
        const int w = width();
        const int h = height();
        p.fillRect(QRect(0, 0, w, 1), border);
        p.fillRect(QRect(0, h - 1, w, 1), border);
        p.fillRect(QRect(0, 1, 1, h - 2), border);
        p.fillRect(QRect(w - 1, 1, 1, h - 2), border);
    }
};

// How far past the end a scroll to the bottom aims: the scroll view stops at its end, so the
// last line is shown whole even when the list grew since the end was measured.
constexpr int kOrderLinesScrollOvershoot = 300;

} // namespace

ListOrderItemWidget::ListOrderItemWidget(TableOrderBloc *tableOrder, CatalogBloc *catalog,
                                         QWidget *parent)
    : QWidget(parent), m_tableOrder(tableOrder), m_catalog(catalog)
{
    m_stack = new QStackedLayout(this);
    m_empty = new QWidget;
    m_empty->setObjectName(QStringLiteral("order_lines_empty"));
    m_frame = new OrderLinesFrame;
    auto *frameLayout = new QVBoxLayout(m_frame);
    frameLayout->setContentsMargins(1, 1, 1, 1);
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("list_order_item"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    content->setAutoFillBackground(false);
    // The rows stay at the top whatever the list's height: a list grown or shrunk by a line
    // paints again only what was uncovered, not every row in sight.
    content->setAttribute(Qt::WA_StaticContents);
    // The rows stacked from the top, each asked its height once per change.
    m_column = new OrderLinesColumn(content);
    m_column->setContentsMargins(8, 8, 8, 8);
    m_column->setSpacing(0);
    m_scroll->setWidget(content);
    m_scroll->viewport()->setAutoFillBackground(false);
    frameLayout->addWidget(m_scroll);
    m_stack->addWidget(m_empty);
    m_stack->addWidget(m_frame);
    m_stack->setCurrentWidget(m_empty);

    if (m_tableOrder) {
        connect(m_tableOrder, &BlocBase::stateChanged, this, &ListOrderItemWidget::onState);
        // The rows' quantity taps follow the store's switch, which may be read again while the
        // screen is open.
        connect(&App::instance().appFeatureBloc(), &BlocBase::stateChanged, this, [this] {
            if (m_tableOrder)
                showLines(visit([](const auto &s) -> const QList<OrderItem> & { return s.items; },
                                m_tableOrder->state()));
        });
        onState();
    }
}

bool ListOrderItemWidget::isEmptyArea() const
{
    return m_stack->currentWidget() == m_empty;
}

void ListOrderItemWidget::onState()
{
    if (!m_tableOrder)
        return;
    const TableOrderState &state = m_tableOrder->state();
    showLines(visit([](const auto &s) -> const QList<OrderItem> & { return s.items; }, state));
    if (const auto *failure = get_if<TableOrderActionFailure>(&state)) {
        // An empty message: the REST client has shown the error already.
        if (!failure->message.isEmpty())
            DialogService::showAlertDialog(failure->message, this);
    } else if (holds_alternative<ScrollToBottomState>(state)) {
        scrollToBottom();
    }
}

void ListOrderItemWidget::showLines(const QList<OrderItem> &lines)
{
    // The holder announces one change in several states that carry the very same list; a list
    // shared with the one shown holds the same lines, and the rows already show them.
    const OrderItemWidget::Context context = OrderItemWidget::Context::current();
    if (lines.isSharedWith(m_shownLines) && lines.size() == m_rows.size() &&
        context == m_shownContext)
        return;
    m_shownLines = lines;
    m_shownContext = context;
    const qsizetype shown = std::min(lines.size(), m_rows.size());
    for (qsizetype i = 0; i < shown; ++i)
        m_rows[i]->setLine(lines[i], i, context);
    while (m_rows.size() > lines.size()) {
        OrderItemWidget *row = m_rows.takeLast();
        m_column->removeWidget(row);
        row->hide();
        row->deleteLater();
    }
    if (m_rows.size() < lines.size()) {
        // A row shown lays out the list at once, at the list's height before the new rows: every
        // row would be squeezed into it (moved, some a pixel lower, and painted so) until the
        // scroll area hears of the change and makes the list as high as its rows, which lays
        // them out again. So the list is not laid out while the new rows are shown, the scroll
        // area is told at once, and the list is laid out once, at its new height, where the
        // rows above the new ones stay.
        const bool shown = m_column->parentWidget()->isVisible();
        m_column->setEnabled(false);
        for (qsizetype i = m_rows.size(); i < lines.size(); ++i) {
            auto *row = new OrderItemWidget(lines[i], i, m_tableOrder, m_catalog);
            m_column->insertWidget(m_column->count(), row);
            if (shown) {
                // Shown where the list will place it, below the last row: a row shown at its
                // first size (at the list's top-left) would have the rows in sight painted again.
                const QRect column = m_column->contentsRect();
                const int top =
                    m_rows.isEmpty() ? column.top() : m_rows.last()->geometry().bottom() + 1;
                row->setGeometry(column.left(), top, column.width(),
                                 row->heightForWidth(column.width()));
                row->show();
            }
            m_rows.append(row);
        }
        m_column->setEnabled(true);
        QEvent request(QEvent::LayoutRequest);
        QCoreApplication::sendEvent(m_scroll, &request);
    }
    m_stack->setCurrentWidget(lines.isEmpty() ? m_empty : m_frame);
}

void ListOrderItemWidget::scrollToBottom()
{
    if (isEmptyArea() || !isVisible())
        return;
    // Measured once the rows just added have been laid out.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (isEmptyArea())
                return;
            m_scroll->widget()->layout()->activate();
            QScrollBar *bar = m_scroll->verticalScrollBar();
            if (!m_scrolling) {
                m_scrolling = new QVariantAnimation(this);
                m_scrolling->setDuration(500);
                QEasingCurve fastOutSlowIn(QEasingCurve::BezierSpline);
                fastOutSlowIn.addCubicBezierSegment(QPointF(0.4, 0), QPointF(0.2, 1),
                                                    QPointF(1, 1));
                m_scrolling->setEasingCurve(fastOutSlowIn);
                connect(m_scrolling, &QVariantAnimation::valueChanged, this,
                        [this](const QVariant &value) {
                            m_scroll->verticalScrollBar()->setValue(value.toInt());
                        });
            }
            m_scrolling->stop();
            m_scrolling->setStartValue(bar->value());
            m_scrolling->setEndValue(bar->maximum() + kOrderLinesScrollOvershoot);
            m_scrolling->start();
        },
        Qt::QueuedConnection);
}

} // namespace brevane
