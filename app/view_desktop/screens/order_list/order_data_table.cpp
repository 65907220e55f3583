/*
 * Shows the order list in a table view and turns taps on it into calls of the screen's callbacks.
 * A loaded state of the list holder goes through onState into the row source, where it is sorted
 * and gets its earlier ticks back, and the view draws it through OrderGridDelegate, which asks the
 * table whether a row offers release or delete. Taps run the other way: tapCell ticks the row,
 * hands the tap to the source, or stores the row in m_pendingRow and taps an authorization guard,
 * whose action reads that row for the callback.
 */
#include "app/view_desktop/screens/order_list/order_data_table.h"

#include "app/application/authentication/authentication_bloc.h"
#include "app/application/order_list/order_list_bloc.h"
#include "app/application/second_display/second_display_service.h"
#include "app/core/common_color.h"
#include "app/core/translator.h"
#include "app/domain/data_request.h"
#include "app/domain/models/data_table/order_header_data_table_source.h"
#include "app/ui_kit/owned_task.h"
#include "app/ui_kit/text_element.h"
#include "app/view_desktop/dialogs/dialog_service.h"
#include "app/view_desktop/screens/order/lines/order_lines_context.h"
#include "app/view_desktop/view_desktop_log.h"
#include "app/widgets/app_style.h"
#include "app/widgets/authorization/authorization_dialogs.h"
#include "app/widgets/authorization/authorize_wrapper.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/vector_icon.h"
#include "app/widgets/window_helper.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QScrollBar>
#include <QStackedLayout>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace brevane {

namespace {

constexpr QRgb kOrderGridIcon = CommonColor::blueGrey600;

// Where a cell's text goes: the cell less its tick box and the style's text margins (the item
// layout keeps one margin around the text's box and the drawing another inside it).
QRect orderGridTextRect(const QStyleOptionViewItem &option)
{
    const QStyle *style = option.widget ? option.widget->style() : QApplication::style();
    // Both margins of the item layout are taken at once: with a focus frame margin of 2 this is 2
    // * (2 + 1) = 6, so a cell 100 wide without a tick box leaves 88 for its text.
    const int margin =
        2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, &option, option.widget) + 1);
    QRect area = option.rect.adjusted(margin, 0, -margin, 0);
    if (option.features & QStyleOptionViewItem::HasCheckIndicator) {
        const QRect check =
            style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, option.widget);
        // QRect::right() is the last pixel inside the box, so the 1 steps to the first pixel
        // beyond it before the margin is added.
        area.setLeft(check.right() + 1 + margin);
    }
    return area;
}

// Draws the row buttons as icons and the table cell on the order's status colour.
class OrderGridDelegate : public QStyledItemDelegate
{
public:
    // The table is the parent because a view does not take ownership of its delegate.
    explicit OrderGridDelegate(OrderDataTable *table) : QStyledItemDelegate(table), m_table(table)
    {
    }

    // Takes one of three ways: the table cell is drawn wholly here, a button cell gets an icon or
    // glyph, and the rest goes to the base class. A release or delete cell whose row does not
    // offer the button falls through to the last way.
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        const int row = index.row();
        const int column = index.column();
        if (column == OrderHeaderDataTableSource::Table) {
            const OrderHeader &h = m_table->source()->header(row);
            // The inset leaves a 2 pixel rim of the cell's ground around the status colour, so the
            // colours of neighbouring rows do not run together.
            painter->fillRect(option.rect.adjusted(2, 2, -2, -2),
                              QColor::fromRgba(h.getOrderStatusColor()));
            // Scaled down until the name fits the cell, cut only when it still does not.
            const qreal room = option.rect.width() - 8;
            const QString text = shownText(index.data().toString(), int(room));
            const QFont font =
                NotoSansText::fittedFont(text, option.font.pixelSize(), option.font.weight(), room);
            painter->setFont(font);
            painter->setPen(NotoSansText::defaultColor());
            painter->drawText(option.rect, Qt::AlignCenter,
                              QFontMetricsF(font).elidedText(text, Qt::ElideRight, room));
            return;
        }
        // At most one of the two is set, and both empty means the cell is no button.
        std::optional<VectorIconKind> icon;
        QString glyph;
        if (column == OrderHeaderDataTableSource::Release && m_table->showsRelease(row))
            glyph = QStringLiteral("⇹");
        else if (column == OrderHeaderDataTableSource::Open)
            icon = VectorIconKind::Edit;
        else if (column == OrderHeaderDataTableSource::Delete && m_table->showsDelete(row))
            icon = VectorIconKind::Delete;
        else if (column == OrderHeaderDataTableSource::Detail)
            icon = VectorIconKind::ArrowForward;
        if (icon || !glyph.isEmpty()) {
            QStyledItemDelegate::paint(painter, option, QModelIndex());
            // Six tenths of the shorter side, in whole pixels: a cell 80 wide and 48 high gives 48
            // * 6 / 10 = 28.
            const int side = std::min(option.rect.height(), option.rect.width()) * 6 / 10;
            const QRect box(option.rect.center().x() - side / 2,
                            option.rect.center().y() - side / 2, side, side);
            if (icon) {
                painter->drawPixmap(box, VectorIcon::pixmap(*icon, QColor(kOrderGridIcon), side));
            } else {
                QFont font = option.font;
                font.setPixelSize(side);
                painter->setFont(font);
                painter->setPen(QColor(kOrderGridIcon));
                painter->drawText(box, Qt::AlignCenter, glyph);
            }
            return;
        }
        // The option is const, so the alignment is set on a copy. The base paint runs
        // initStyleOption on it once more, which replaces the alignment only where the model
        // supplies one of its own.
        QStyleOptionViewItem centred = option;
        if (column == OrderHeaderDataTableSource::Time ||
            column == OrderHeaderDataTableSource::PrintCheck)
            centred.displayAlignment = Qt::AlignCenter;
        else if (column == OrderHeaderDataTableSource::Guest ||
                 column == OrderHeaderDataTableSource::Total)
            centred.displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
        QStyledItemDelegate::paint(painter, centred, index);
    }

    // The cell's style as the grid draws it.
    QStyleOptionViewItem cellOption(QTableView *view, const QModelIndex &index) const
    {
        // Font and rectangle must be in place before initStyleOption runs, because it cuts the
        // text and fits the order number to them. cellReadsWhole measures with the option made
        // here.
        QStyleOptionViewItem option;
        option.initFrom(view->viewport());
        option.font = view->font();
        option.widget = view;
        option.rect = view->visualRect(index);
        initStyleOption(&option, index);
        return option;
    }

protected:
    // The base class fills in the text from the model first; the cutting and fitting below work on
    // that result. Both painting and cellOption come through here, so they get the same text and
    // font.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // The style lays out and elides the whole text of a cell: a text far longer than the
        // cell shows (a name of millions of characters) is cut to what its lines can hold.
        const int lines =
            std::max(1, option->rect.height() / std::max(1, option->fontMetrics.lineSpacing()));
        option->text = option->rect.width() > 0
                           ? shownText(option->text, option->rect.width(), lines)
                           : shownText(option->text, 0, 0);
        if (index.column() != OrderHeaderDataTableSource::OrderNo)
            return;
        // An order number with its delivery code ("7 (GRAB-12)") may take two lines beside the
        // tick box; the type gets smaller until each of its words fits the cell's text area.
        const qreal room = orderGridTextRect(*option).width();
        // Only the widest word matters, since the text can break at spaces: for "12 (A-7)" the
        // font is fitted to "(A-7)" and "12" then fits too. A text without words leaves this
        // empty.
        QString widest;
        for (const QString &word : option->text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (QFontMetricsF(option->font).horizontalAdvance(word) >
                QFontMetricsF(option->font).horizontalAdvance(widest))
                widest = word;
        }
        option->font =
            NotoSansText::fittedFont(widest, option->font.pixelSize(), option->font.weight(), room);
        // The option carries its metrics apart from its font, so they are renewed here; otherwise
        // the layout would go on measuring with the larger type.
        option->fontMetrics = QFontMetrics(option->font);
    }

private:
    OrderDataTable *m_table;
};

// Columns without a case, such as release, open and delete, get an empty title.
QString orderGridHeader(int column)
{
    switch (column) {
    case OrderHeaderDataTableSource::OrderNo:
        return brevane::tr(QStringLiteral("orderNo"));
    case OrderHeaderDataTableSource::Staff:
        return brevane::tr(QStringLiteral("staff"));
    case OrderHeaderDataTableSource::Time:
        return brevane::tr(QStringLiteral("time"));
    case OrderHeaderDataTableSource::Table:
        return brevane::tr(QStringLiteral("table"));
    case OrderHeaderDataTableSource::Guest:
        return brevane::tr(QStringLiteral("guest"));
    case OrderHeaderDataTableSource::Total:
        return brevane::tr(QStringLiteral("payment.total"));
    case OrderHeaderDataTableSource::PrintCheck:
        return QStringLiteral("PC");
    case OrderHeaderDataTableSource::Detail:
        return QStringLiteral("⟳"); // the refresh button
    default:
        return {};
    }
}

} // namespace

OrderDataTable::OrderDataTable(OrderListBloc *orderList, OrderListCallbacks callbacks,
                               QWidget *parent)
    : QWidget(parent), m_orderList(orderList), m_callbacks(std::move(callbacks))
{
    setObjectName(QStringLiteral("order_data_table"));
    // The source's two functions look at the callbacks only when they run, so a callback that was
    // not set is simply skipped. The second one turns a row number into its order for the screen.
    m_source = new OrderHeaderDataTableSource(
        OrderLinesContext::decimalDigits(),
        [this](int count) {
            if (m_callbacks.onTickedCount)
                m_callbacks.onTickedCount(count);
        },
        [this](int row) {
            if (m_callbacks.onTapRow)
                m_callbacks.onTapRow(m_source->header(row));
        },
        this);
    // The holder reads the ticks for a join.
    connect(m_source, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &from, const QModelIndex &) {
                if (m_orderList && from.row() < m_source->rowCount())
                    m_orderList->setHeaderSelected(m_source->header(from.row()),
                                                   m_source->header(from.row()).selected);
            });

    auto *stack = new QStackedLayout(this);
    // Both layers stay visible at once, so the empty text and the progress can lie over the grid.
    stack->setStackingMode(QStackedLayout::StackAll);
    m_view = new QTableView;
    m_view->setObjectName(QStringLiteral("order_list_grid"));
    m_view->setModel(m_source);
    m_view->setItemDelegate(new OrderGridDelegate(this));
    // The view's own selection is off because the ticks are kept in the rows' data; a tap arrives
    // only through the clicked signal.
    m_view->setSelectionMode(QAbstractItemView::NoSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setFocusPolicy(Qt::NoFocus);
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setDefaultSectionSize(WindowHelper::adaptiveSize(48));
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    AppStyle::styleScrollBar(*m_view->verticalScrollBar());
    m_view->setFont(NotoSansText::font(WindowHelper::adaptiveSizePro(14)));
    QHeaderView *header = m_view->horizontalHeader();
    header->setFont(NotoSansText::font(WindowHelper::adaptiveSizePro(14), 700));
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    // Matches the starting values of m_sortColumn and m_ascending, so the arrow and the first
    // header tap agree.
    header->setSortIndicator(0, Qt::AscendingOrder);
    QStringList titles;
    for (int c = 0; c < OrderHeaderDataTableSource::ColumnCount; ++c)
        titles << orderGridHeader(c);
    m_source->setColumnTitles(titles);
    // The widths are set in resizeEvent; the stretched last section takes up what its rounding
    // leaves over.
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setStretchLastSection(true);
    connect(header, &QHeaderView::sectionClicked, this, [this](int column) {
        if (column == OrderHeaderDataTableSource::Detail) {
            if (m_callbacks.onRefresh)
                m_callbacks.onRefresh();
            return;
        }
        sortByColumn(column);
    });
    connect(m_view, &QTableView::clicked, this,
            [this](const QModelIndex &index) { tapCell(index.row(), index.column()); });

    m_empty = new QLabel;
    m_empty->setTextFormat(Qt::PlainText);
    m_empty->setObjectName(QStringLiteral("order_list_empty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setFont(NotoSansText::font(WindowHelper::adaptiveSizePro(16)));
    m_empty->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_progress = new QProgressBar;
    // An equal minimum and maximum makes the bar a busy indicator without a percentage.
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedWidth(WindowHelper::adaptiveSize(160));
    auto *overlay = new QWidget;
    // The overlay covers the whole grid, so it must let the mouse through for taps to reach the
    // cells beneath it.
    overlay->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *overlayColumn = new QVBoxLayout(overlay);
    overlayColumn->addStretch(1);
    overlayColumn->addWidget(m_empty);
    overlayColumn->addWidget(m_progress, 0, Qt::AlignHCenter);
    overlayColumn->addStretch(1);
    stack->addWidget(overlay);
    stack->addWidget(m_view);
    // The overlay has to be above the view, whose viewport would otherwise hide the empty text and
    // the progress.
    overlay->raise();

    // Makes a hidden wrapper around an empty widget, used only for its role check when tapCell
    // taps it. It holds a pointer to a member of m_callbacks, not a copy, which stays valid
    // because the wrapper is a child of this table.
    auto guard = [this](ScreenRoleRequiredName role, std::function<void(const OrderHeader &)> *cb,
                        bool manageSession) {
        AuthorizeWrapper::Options options = AuthorizeWrapper::Options::tap([this, cb] {
            // The row is checked again when the action runs, since a list that arrived after the
            // tap may have fewer rows.
            if (m_pendingRow >= 0 && m_pendingRow < m_source->rowCount() && *cb)
                (*cb)(m_source->header(m_pendingRow));
        });
        options.manageManagerSession = manageSession;
        auto *wrapper = new AuthorizeWrapper(new QWidget, role, options, this);
        wrapper->hide();
        return wrapper;
    };
    m_releaseGuard = guard(ScreenRoleRequiredName::joinProcess, &m_callbacks.onRelease, false);
    m_openGuard = guard(ScreenRoleRequiredName::orderListScreen, &m_callbacks.onOpen, false);
    m_deleteGuard =
        guard(ScreenRoleRequiredName::orderListScreenDeleteOrder, &m_callbacks.onDelete, true);

    // The holder may be null; the table then gets no states and shows the no-data text.
    if (m_orderList)
        connect(m_orderList, &BlocBase::stateChanged, this, &OrderDataTable::onState);
    refreshEmpty();
}

void OrderDataTable::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Column sizes S, M and L take 2, 3 and 4 shares of the width.
    static constexpr int shares[OrderHeaderDataTableSource::ColumnCount] = {4, 3, 2, 3, 3, 4,
                                                                            2, 2, 2, 2, 2};
    int total = 0;
    for (int share : shares)
        total += share;
    const int width = m_view->viewport()->width();
    // Each width is rounded down. The shares add up to 29, so a viewport 1000 wide gives 137, 103
    // and 68 for 4, 3 and 2 shares, and the few pixels left over go to the stretched last section.
    for (int c = 0; c < OrderHeaderDataTableSource::ColumnCount; ++c)
        m_view->setColumnWidth(c, width * shares[c] / total);
}

bool OrderDataTable::cellReadsWhole(int row, int column) const
{
    // The cast holds because the constructor gives the view an OrderGridDelegate; setting another
    // delegate would break it.
    const auto *delegate = static_cast<OrderGridDelegate *>(m_view->itemDelegate());
    const QStyleOptionViewItem option = delegate->cellOption(m_view, m_source->index(row, column));
    const QRect area = orderGridTextRect(option);
    const QFontMetricsF metrics(option.font);
    const QStringList words = option.text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Word wrap does not break inside a word, so a word wider than the area would run out at the
    // side without adding to the height checked below. With an area of 88, words of 60 and 90 fail
    // here.
    for (const QString &word : words) {
        if (metrics.horizontalAdvance(word) > area.width())
            return false;
    }
    const QRectF needed = metrics.boundingRect(QRectF(area), Qt::TextWordWrap, option.text);
    return needed.height() <= area.height();
}

// Used for drawing and for tapping alike, so a cell without the glyph also ignores taps. The row
// is checked before its header is read, and with no authentication bloc or no signed-in user the
// answer is no.
bool OrderDataTable::showsRelease(int row) const
{
    if (row < 0 || row >= m_source->rowCount() || !m_source->header(row).isSplit)
        return false;
    AuthenticationBloc *auth = AuthorizationDialogs::appAuthenticationBloc();
    const std::optional<User> user = auth ? auth->state().user : std::nullopt;
    return user && user->isHavePermission(requiredLevel(ScreenRoleRequiredName::joinProcess));
}

// An order in the CheckBill status keeps no delete button; rows outside the list give false before
// the header is read.
bool OrderDataTable::showsDelete(int row) const
{
    return row >= 0 && row < m_source->rowCount() &&
           m_source->header(row).orderStatus != OrderStatus::CheckBill;
}

void OrderDataTable::tapCell(int row, int column)
{
    if (row < 0 || row >= m_source->rowCount())
        return;
    // Must come before any guard is tapped, because the guard's action takes its row from here.
    m_pendingRow = row;
    switch (column) {
    case OrderHeaderDataTableSource::OrderNo:
        // The tick box takes this cell.
        m_source->setTicked(row, !m_source->header(row).selected);
        return;
    case OrderHeaderDataTableSource::Release:
        if (showsRelease(row))
            m_releaseGuard->tap();
        return;
    case OrderHeaderDataTableSource::Open:
        m_openGuard->tap();
        return;
    case OrderHeaderDataTableSource::Delete:
        if (showsDelete(row))
            m_deleteGuard->tap();
        return;
    // The detail arrow has no case of its own, so it does the same as a tap on a plain cell such
    // as staff or time.
    default:
        m_source->tapRow(row);
        return;
    }
}

void OrderDataTable::sortByColumn(int column)
{
    if (!OrderHeaderDataTableSource::isSortable(column))
        return;
    // A column not sorted last starts ascending and the same one flips: two taps in a row on a new
    // column give ascending, then descending.
    const bool ascending = column == m_sortColumn ? !m_ascending : true;
    m_source->sortBy(column, ascending);
    m_sortColumn = column;
    m_ascending = ascending;
    m_view->horizontalHeader()->setSortIndicator(column, ascending ? Qt::AscendingOrder
                                                                   : Qt::DescendingOrder);
    // Only the order-number direction is passed to the holder. The members are already updated
    // here, since a loaded state that follows makes onState sort with m_ascending.
    if (column == OrderHeaderDataTableSource::OrderNo && m_orderList)
        m_orderList->add(SetOrderByRequest{ascending});
}

bool OrderDataTable::isShowingProgress() const
{
    // isHidden tells whether the bar itself was hidden, so the answer is right even while the
    // table's window is not on screen, where isVisible would be false.
    return !m_progress->isHidden();
}

QString OrderDataTable::emptyText() const
{
    return m_empty->isHidden() ? QString() : m_empty->text();
}

// With rows, both overlay parts are hidden, so a reload over a filled grid shows no progress.
// Without rows, loading shows the bar, and any other state, or no holder, shows the text.
void OrderDataTable::refreshEmpty()
{
    const bool empty = m_source->rowCount() == 0;
    const bool loading = m_orderList && holds_alternative<OrderListLoading>(m_orderList->state());
    m_progress->setVisible(empty && loading);
    m_empty->setVisible(empty && !loading);
    m_empty->setText(brevane::tr(QStringLiteral("noData.noOrder")));
}

void OrderDataTable::onState()
{
    if (!m_orderList)
        return;
    // States other than a loaded list leave the rows alone and only refresh the overlay, so the
    // old orders stay in view while new ones load.
    if (const auto *loaded = get_if<OrderListLoaded>(&m_orderList->state())) {
        // A fresh fetch clears every tick; a list shown again after another request keeps its
        // ticks, and they are counted again so the count matches the boxes.
        QList<OrderHeader> headers = loaded->orderHeaders;
        QList<OrderHeader> ticked;
        for (OrderHeader &h : headers) {
            if (h.selected)
                ticked.append(h);
            // Cleared in the copy, so the holder's state is untouched and the loop below sets each
            // tick again through setTicked.
            h.selected = false;
        }
        m_source->setData(headers);
        // A new list is in order-number order in the last direction; the sorted column stays.
        m_source->sortBy(OrderHeaderDataTableSource::OrderNo, m_ascending);
        // Runs after the sort because setTicked goes by row number. A ticked order is found again
        // by its code, open date and store together, not by its old position.
        for (int row = 0; row < m_source->rowCount(); ++row) {
            const OrderHeader &h = m_source->header(row);
            for (const OrderHeader &t : std::as_const(ticked)) {
                if (t.orderCode == h.orderCode && t.openDate == h.openDate &&
                    t.storeCode == h.storeCode)
                    m_source->setTicked(row, true);
            }
        }
        clearSecondDisplay();
    }
    refreshEmpty();
}

void OrderDataTable::clearSecondDisplay()
{
    if (!SecondDisplayService::isSwitchedOn() || !SecondDisplayService::isConfigured())
        return;
    QPointer<OrderDataTable> self(this);
    // The table is handed over as a parameter because parameters are copied into the coroutine's
    // frame, while captures would live in the temporary lambda, which is gone by the time the
    // coroutine resumes.
    keepWhileAlive(this, [](QPointer<OrderDataTable> self) -> QCoro::Task<> {
        const SecondDisplayOutcome outcome =
            co_await SecondDisplayService::mirror(DataRequest{}, SecondDisplayMessage::showOrder());
        // The table may have been destroyed during the wait, so the pointer is checked before it
        // becomes the dialog's parent. Outcomes other than Unreachable show nothing.
        if (self && outcome == SecondDisplayOutcome::Unreachable)
            DialogService::showAlertDialog(brevane::tr(QStringLiteral("apiError.connectFailed")),
                                           self);
    }(self));
}

} // namespace brevane
