/*
 * Shows the receipt holder's state as one of three stacked pages: a busy bar, the grid with the
 * net sales under it, or an empty page. Each state change runs refresh(), which picks the page
 * and, for a loaded list, passes the receipts and the selection to the table source that the view
 * draws from. A click goes to the source by row number, and the callback given to the source turns
 * that number into a receipt and emits rowTapped(). Header labels and grid columns take their
 * widths from the same flex values.
 */
#include "app/view_desktop/screens/receipt_list/receipt_list_group_widget.h"

#include "app/application/receipt/receipt_bloc.h"
#include "app/core/common_color.h"
#include "app/core/translator.h"
#include "app/view_desktop/screens/receipt_list/receipt_data_table_source.h"
#include "app/view_desktop/screens/receipt_list/receipt_list_util.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QScrollBar>
#include <QScroller>
#include <QStackedLayout>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace brevane {

namespace {

// Style sheet for one header label. Its border and text colours are the ones ReceiptGridDelegate
// paints with, so a change here needs the same change there, or header and rows stop matching.
QString receiptGridCellStyle(QRgb background)
{
    return QStringLiteral("QLabel{border:1px solid %1;background:%2;color:%3;}")
        .arg(QColor(CommonColor::greyLight).name(), QColor(background).name(QColor::HexArgb),
             QColor(CommonColor::textColor).name());
}

// Draws a cell of the grid as the header's cells are drawn: the text centred on the cell's
// background inside a thin grey border.
class ReceiptGridDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Paints straight from the model's roles and leaves out the base class's drawing, so style
    // effects such as hover or selection don't appear. The selected row's highlight has to come
    // from the model's background role.
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        const QRect cell = option.rect;
        painter->save();
        painter->fillRect(cell, index.data(Qt::BackgroundRole).value<QColor>());
        painter->setPen(QColor(CommonColor::greyLight));
        // An outline drawn with a one pixel pen covers one pixel more than its rectangle's width
        // and height. Taking one off both keeps the right and bottom lines inside the cell.
        painter->drawRect(cell.adjusted(0, 0, -1, -1));
        const QRect inside = cell.adjusted(1, 1, -1, -1);
        // Long text is cut at the inside of the border rather than running into the next cell;
        // save() and restore() keep the clip from reaching later cells.
        painter->setClipRect(inside);
        painter->setFont(option.font);
        painter->setPen(QColor(CommonColor::textColor));
        painter->drawText(inside, Qt::AlignCenter, index.data(Qt::DisplayRole).toString());
        painter->restore();
    }
};

// The grid's rows, with the columns sharing the width of what the rows can use by their flex.
class ReceiptGridView : public QTableView
{
public:
    using QTableView::QTableView;

    // Places each column's right edge from the running sum of flexes and takes the width as the
    // distance from the previous edge, so rounding never adds up. With a width of 100 and three
    // flexes of 1 the edges are 33, 66 and 100, giving widths 33, 33 and 34: the columns fill the
    // viewport exactly.
    void fitColumns()
    {
        int total = 0;
        for (int c = 0; c < ReceiptDataTableSource::ColumnCount; ++c)
            total += ReceiptDataTableSource::flex(c);
        const int width = viewport()->width();
        int shares = 0;
        int left = 0;
        for (int c = 0; c < ReceiptDataTableSource::ColumnCount; ++c) {
            shares += ReceiptDataTableSource::flex(c);
            const int right = width * shares / total;
            setColumnWidth(c, right - left);
            left = right;
        }
    }

protected:
    // Also runs when the vertical scroll bar appears or goes, since that resizes the viewport; the
    // columns then share the new width.
    void resizeEvent(QResizeEvent *event) override
    {
        QTableView::resizeEvent(event);
        fitColumns();
    }
};

} // namespace

ReceiptListGroupWidget::ReceiptListGroupWidget(ReceiptBloc &bloc, QWidget *parent)
    : QWidget(parent), m_bloc(&bloc)
{
    setObjectName(QStringLiteral("receiptListGroup"));
    QPointer<ReceiptListGroupWidget> self(this);
    m_source = new ReceiptDataTableSource(
        [self](int row) {
            // The row is checked when the tap arrives, because the list may have become shorter
            // since the row was drawn.
            if (!self || row < 0 || row >= self->m_source->rowCount())
                return;
            // A copy: the tap may bring a new list.
            const Receipt receipt = self->m_source->receipt(row);
            Q_EMIT self->rowTapped(receipt);
        },
        this);
    m_pages = new QStackedLayout(this);

    m_spinner = new QWidget(this);
    auto *spinnerLayout = new QVBoxLayout(m_spinner);
    auto *bar = new QProgressBar(m_spinner);
    bar->setObjectName(QStringLiteral("receiptListProgress"));
    // An equal minimum and maximum make QProgressBar show a moving busy indicator instead of a
    // percentage.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedSize(WindowHelper::adaptiveSize(160), WindowHelper::adaptiveSize(8));
    spinnerLayout->addWidget(bar, 0, Qt::AlignCenter);
    m_pages->addWidget(m_spinner);

    const QFont cellFont = NotoSansText::font(WindowHelper::adaptiveSizePro(14));
    const int cellHeight = WindowHelper::adaptiveSize(40);
    m_listPage = new QWidget(this);
    auto *listLayout = new QVBoxLayout(m_listPage);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(0);
    auto *header = new QWidget(m_listPage);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->setSpacing(0);
    for (int c = 0; c < ReceiptDataTableSource::ColumnCount; ++c) {
        auto *cell = new QLabel(
            brevane::tr(QString::fromLatin1(ReceiptDataTableSource::headerKey(c))), header);
        cell->setTextFormat(Qt::PlainText);
        cell->setAlignment(Qt::AlignCenter);
        cell->setFixedHeight(cellHeight);
        // Lets a label become narrower than its text, so that the flex given to the row layout,
        // not the length of the translation, decides the width.
        cell->setMinimumWidth(1);
        cell->setFont(cellFont);
        cell->setStyleSheet(receiptGridCellStyle(CommonColor::greyLight));
        headerRow->addWidget(cell, ReceiptDataTableSource::flex(c));
    }
    listLayout->addWidget(header);

    auto *view = new ReceiptGridView(m_listPage);
    m_view = view;
    m_view->setObjectName(QStringLiteral("receiptListGrid"));
    m_view->setModel(m_source);
    m_view->setItemDelegate(new ReceiptGridDelegate(m_view));
    m_view->setFont(cellFont);
    // The delegate draws the borders itself; the view's own grid lines would double them.
    m_view->setShowGrid(false);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setSelectionMode(QAbstractItemView::NoSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setFocusPolicy(Qt::NoFocus);
    // The columns add up to the viewport's width, so there is nothing to scroll sideways.
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->horizontalHeader()->hide();
    m_view->verticalHeader()->hide();
    // One fixed height for all rows, the same as the header's, spares the view from measuring
    // contents.
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->verticalHeader()->setDefaultSectionSize(cellHeight);
    // Below the last row the page shows through, as under a short list of rows.
    m_view->viewport()->setBackgroundRole(QPalette::Window);
    m_view->viewport()->setCursor(Qt::PointingHandCursor);
    QScroller::grabGesture(m_view->viewport(), QScroller::TouchGesture);
    connect(m_view, &QTableView::clicked, this,
            [this](const QModelIndex &index) { m_source->tapRow(index.row()); });
    // Finishes a scroll that refresh() had to put off: once the range is long enough, the wanted
    // position is applied. The exchange empties it before setValue() runs, so it is used once and
    // later range changes leave the user's scrolling alone.
    connect(m_view->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] {
        if (m_wantedScroll && m_view->verticalScrollBar()->maximum() >= *m_wantedScroll)
            m_view->verticalScrollBar()->setValue(*std::exchange(m_wantedScroll, std::nullopt));
    });
    listLayout->addWidget(m_view, 1);

    m_netSales = new QLabel(m_listPage);
    m_netSales->setTextFormat(Qt::PlainText);
    m_netSales->setObjectName(QStringLiteral("receiptNetSales"));
    m_netSales->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont bold = NotoSansText::font(WindowHelper::adaptiveSizePro(16), QFont::Bold);
    m_netSales->setFont(bold);
    m_netSales->setContentsMargins(0, WindowHelper::adaptiveSize(8), WindowHelper::adaptiveSize(8),
                                   WindowHelper::adaptiveSize(8));
    listLayout->addWidget(m_netSales);
    m_pages->addWidget(m_listPage);

    m_emptyPage = new QWidget(this);
    m_pages->addWidget(m_emptyPage);

    connect(&bloc, &BlocBase::stateChanged, this, &ReceiptListGroupWidget::refresh);
    // The signal reports only later changes, so the state the holder already has is shown here.
    refresh();
}

void ReceiptListGroupWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitColumns();
}

void ReceiptListGroupWidget::fitColumns()
{
    // The cast holds because the constructor creates m_view as a ReceiptGridView. The header knows
    // only QTableView, as the class is local to this source file.
    static_cast<ReceiptGridView *>(m_view)->fitColumns();
}

QRect ReceiptListGroupWidget::showRow(int row)
{
    if (row < 0 || row >= m_source->rowCount())
        return {};
    const QModelIndex index = m_source->index(row, 0);
    // Scrolling comes first: visualRect() answers in viewport coordinates, which the scroll
    // changes.
    m_view->scrollTo(index);
    const QRect first = m_view->visualRect(index);
    const QRect last = m_view->visualRect(m_source->index(row, ReceiptDataTableSource::Total));
    return first.united(last);
}

bool ReceiptListGroupWidget::isSpinning() const
{
    return m_pages->currentWidget() == m_spinner;
}

bool ReceiptListGroupWidget::isListShown() const
{
    return m_pages->currentWidget() == m_listPage;
}

QString ReceiptListGroupWidget::netSalesText() const
{
    return m_netSales->text();
}

void ReceiptListGroupWidget::refresh()
{
    if (!m_bloc)
        return;
    const ReceiptState &state = m_bloc->state();
    // Loading only switches the page. The source keeps its rows and the view its position, which
    // is how a reloaded list can stay where it was.
    if (holds_alternative<ReceiptLoading>(state)) {
        m_pages->setCurrentWidget(m_spinner);
        return;
    }
    const auto *loaded = get_if<ReceiptLoaded>(&state);
    if (!loaded) {
        m_pages->setCurrentWidget(m_emptyPage);
        return;
    }
    if (m_source->isShowing(loaded->receipts)) {
        // The same list with another selection: the rows stay, two of them are redrawn.
        m_source->show(loaded->receipts, loaded->receipt);
    } else {
        // A new list stays scrolled where it was, as far as its length allows.
        const int scrolled = m_view->verticalScrollBar()->value();
        m_source->show(loaded->receipts, loaded->receipt);
        if (scrolled <= m_view->verticalScrollBar()->maximum()) {
            m_view->verticalScrollBar()->setValue(scrolled);
            m_wantedScroll.reset();
        } else {
            // The scroll bar's range may not cover the new rows yet. If the old position was 500
            // and the maximum is still 0, 500 waits here until the range reaches it or the next
            // new list decides again.
            m_wantedScroll = scrolled;
        }
    }
    m_netSales->setText(brevane::tr(QStringLiteral("payment.netSale")) + QStringLiteral(": ") +
                        receiptAmount(loaded->total));
    m_pages->setCurrentWidget(m_listPage);
}

} // namespace brevane
