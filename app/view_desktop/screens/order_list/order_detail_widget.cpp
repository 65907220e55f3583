/*
 * Fills a read-only table with the lines of one order and re-sorts it when a header is tapped. The
 * constructor puts the table and a centred notice in the same stack and subscribes to the order
 * list holder; from then on each OrderDetail state replaces the rows, and the notice shows only
 * while the table has none. Other states leave the rows alone. Sorting happens in the table
 * source, while the sort column and direction kept here decide what the next tap on a header does.
 */
#include "app/view_desktop/screens/order_list/order_detail_widget.h"

#include "app/application/order_list/order_list_bloc.h"
#include "app/core/translator.h"
#include "app/domain/models/data_table/order_detail_data_table_source.h"
#include "app/view_desktop/screens/order/lines/order_lines_context.h"
#include "app/widgets/app_style.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTableView>

namespace brevane {

OrderDetailWidget::OrderDetailWidget(OrderListBloc *orderList, QWidget *parent)
    : QWidget(parent), m_orderList(orderList)
{
    setObjectName(QStringLiteral("order_detail_widget"));
    m_source = new OrderDetailDataTableSource(OrderLinesContext::decimalDigits(), this);
    m_source->setColumnTitles(
        {brevane::tr(QStringLiteral("menu.no")), brevane::tr(QStringLiteral("menu.menu")),
         brevane::tr(QStringLiteral("menu.quantity")), brevane::tr(QStringLiteral("menu.price")),
         brevane::tr(QStringLiteral("payment.total"))});
    auto *stack = new QStackedLayout(this);
    // StackAll keeps both children visible at once, so the notice can lie over the empty grid; the
    // default mode would show just one of them.
    stack->setStackingMode(QStackedLayout::StackAll);
    m_view = new QTableView;
    m_view->setObjectName(QStringLiteral("order_detail_grid"));
    m_view->setModel(m_source);
    m_view->setSelectionMode(QAbstractItemView::NoSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setFocusPolicy(Qt::NoFocus);
    m_view->setWordWrap(true);
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_view->setFont(NotoSansText::font(WindowHelper::adaptiveSizePro(13)));
    AppStyle::styleScrollBar(*m_view->verticalScrollBar());
    QHeaderView *header = m_view->horizontalHeader();
    header->setFont(NotoSansText::font(WindowHelper::adaptiveSizePro(13), 700));
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    header->setSortIndicator(0, Qt::AscendingOrder);
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Set after the call for all columns, which would otherwise overwrite it: the menu column
    // takes the spare width and the others fit their contents.
    header->setSectionResizeMode(OrderDetailDataTableSource::Menu, QHeaderView::Stretch);
    connect(header, &QHeaderView::sectionClicked, this, &OrderDetailWidget::sortByColumn);
    // The grid holds the lines of the chosen order: when it has none, it says so of lines.
    m_empty = new QLabel(brevane::tr(QStringLiteral("noData.noItem")));
    m_empty->setTextFormat(Qt::PlainText);
    m_empty->setObjectName(QStringLiteral("order_detail_empty"));
    m_empty->setAlignment(Qt::AlignCenter);
    // The label covers the whole grid, so without this it would swallow the taps meant for the
    // headers below.
    m_empty->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_empty->setFont(NotoSansText::font(WindowHelper::adaptiveSizePro(16)));
    stack->addWidget(m_empty);
    stack->addWidget(m_view);
    m_empty->raise();
    if (m_orderList)
        connect(m_orderList, &BlocBase::stateChanged, this, &OrderDetailWidget::onState);
}

void OrderDetailWidget::sortByColumn(int column)
{
    // A tap on the current column flips the direction, a tap on another starts ascending: from
    // column 0 ascending, tapping 2 gives 2 ascending, and tapping 2 again gives 2 descending.
    const bool ascending = column == m_sortColumn ? !m_ascending : true;
    m_source->sortBy(column, ascending);
    m_sortColumn = column;
    m_ascending = ascending;
    m_view->horizontalHeader()->setSortIndicator(column, ascending ? Qt::AscendingOrder
                                                                   : Qt::DescendingOrder);
}

void OrderDetailWidget::onState()
{
    if (!m_orderList)
        return;
    const auto *detail = get_if<OrderDetail>(&m_orderList->state());
    if (!detail)
        return;
    // A detail state without an order clears the grid, so lines of the previous order do not
    // linger.
    if (!detail->order) {
        m_source->setData({});
    } else {
        m_source->setData(detail->order->items);
        m_source->sortBy(OrderDetailDataTableSource::No, m_ascending);
    }
    m_empty->setVisible(m_source->rowCount() == 0);
}

} // namespace brevane
