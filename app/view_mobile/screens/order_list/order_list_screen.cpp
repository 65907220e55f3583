/*
 * Shows the orders matching the status filter, with buttons to refresh and to start a new order.
 * The screen owns two holders: a change in the filter holder is turned by applyFilter into an
 * event for the order holder, whose states OrderListItem draws as a busy bar, a message or rows.
 * Refreshes from the button, a closed row, a finished new order or a later sign-in take the same
 * path through handleRefresh. Results are never returned to the caller; they arrive as states.
 * Teardown order matters, because the list listens to a holder the screen owns.
 */
#include "app/view_mobile/screens/order_list/order_list_screen.h"

#include "app/application/order_list/order_list_bloc.h"
#include "app/application/order_list_filter/order_list_filter_bloc.h"
#include "app/core/common_color.h"
#include "app/core/constants.h"
#include "app/core/translator.h"
#include "app/view_mobile/common/app_bar.h"
#include "app/view_mobile/common/common_style.h"
#include "app/view_mobile/routes/mobile_routes.h"
#include "app/view_mobile/routes/order_start_openers.h"
#include "app/view_mobile/screens/order_list/order_list_filter.h"
#include "app/view_mobile/screens/order_list/order_row.h"
#include "app/view_mobile/shell/app.h"
#include "app/widgets/authorization/sign_in_watch.h"
#include "app/widgets/navigation/navigator.h"
#include "app/widgets/noto_sans_text.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScroller>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace brevane::mobile {

namespace {

// A funnel: the filter's icon.
QIcon orderListFilterIcon(int size)
{
    QPixmap pixmap(size, size);
    // A new pixmap's content is undefined; without this the funnel could stand on stray pixels.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(CommonColor::white));
    painter.drawPolygon(
        QPolygonF({QPointF(size * 0.12, size * 0.2), QPointF(size * 0.88, size * 0.2),
                   QPointF(size * 0.58, size * 0.54), QPointF(size * 0.58, size * 0.84),
                   QPointF(size * 0.42, size * 0.74), QPointF(size * 0.42, size * 0.54)}));
    return QIcon(pixmap);
}

// One key serves as both the translated caption and the object name, so the name stays the same in
// every language.
QPushButton *orderListButton(const QString &key, QWidget *parent)
{
    QPushButton *button = commonButton(brevane::tr(key), parent);
    button->setObjectName(key);
    button->setFixedSize(120, 43);
    return button;
}

} // namespace

namespace order_list {

// Builds the three views once in one column; onState then decides which of them is shown. The
// callback is handed to each row and leads back to the screen's refresh.
OrderListItem::OrderListItem(OrderListBloc *orders, std::function<void()> onRowClosed,
                             QWidget *parent)
    : QWidget(parent), m_orders(orders), m_onRowClosed(std::move(onRowClosed))
{
    setObjectName(QStringLiteral("OrderListItem"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_busy = new QProgressBar(this);
    m_busy->setObjectName(QStringLiteral("orderListBusy"));
    // An equal minimum and maximum make Qt show a moving busy bar instead of a percentage.
    m_busy->setRange(0, 0);
    m_busy->setTextVisible(false);
    m_busy->setFixedWidth(120);
    column->addWidget(m_busy, 1, Qt::AlignCenter);

    m_message = new QLabel(this);
    // Keeps Qt from reading markup in the translated text.
    m_message->setTextFormat(Qt::PlainText);
    m_message->setObjectName(QStringLiteral("orderListMessage"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_message->setFont(NotoSansText::font(16));
    column->addWidget(m_message, 1);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("orderListRows"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    QScroller::grabGesture(m_scroll->viewport(), QScroller::TouchGesture);
    m_content = new QWidget;
    m_rowsLayout = new QVBoxLayout(m_content);
    m_rowsLayout->setContentsMargins(8, 8, 8, 8);
    m_rowsLayout->setSpacing(8);
    // The stretch stays last and takes the spare height, so a few rows sit at the top instead of
    // spreading out.
    m_rowsLayout->addStretch(1);
    m_scroll->setWidget(m_content);
    column->addWidget(m_scroll, 1);

    if (m_orders)
        connect(m_orders, &BlocBase::stateChanged, this, &OrderListItem::onState);
    // Draws the state the holder is already in; the connection reports only later ones.
    onState();
}

// Cut here, before QWidget's destructor deletes the widgets that onState touches.
OrderListItem::~OrderListItem()
{
    if (m_orders)
        disconnect(m_orders, nullptr, this, nullptr);
}

QList<OrderHeader> OrderListItem::sorted(QList<OrderHeader> headers)
{
    // Highest code first, orders without a code last: 3, none, 7 becomes 7, 3, none. Two without a
    // code compare equal in both directions, as a sort needs, and the stable sort keeps them in
    // the order received.
    std::stable_sort(headers.begin(), headers.end(),
                     [](const OrderHeader &a, const OrderHeader &b) {
                         if (!a.orderCode || !b.orderCode)
                             return a.orderCode.has_value() && !b.orderCode.has_value();
                         return *a.orderCode > *b.orderCode;
                     });
    return headers;
}

bool OrderListItem::isBusy() const
{
    // Asks whether the bar itself was hidden, so the answer also holds before the window is shown,
    // when isVisible would be false.
    return !m_busy->isHidden();
}

QString OrderListItem::message() const
{
    return m_message->isHidden() ? QString() : m_message->text();
}

void OrderListItem::clearRows()
{
    for (OrderRow *row : std::as_const(m_rows)) {
        m_rowsLayout->removeWidget(row);
        // Hidden at once but deleted later, because the refresh that led here may have been
        // started from the row's own callback.
        row->hide();
        row->deleteLater();
    }
    m_rows.clear();
}

void OrderListItem::onState()
{
    // All three are hidden first, so each path below shows at most one and a state it doesn't
    // handle leaves the area blank.
    m_busy->hide();
    m_message->hide();
    m_scroll->hide();
    if (!m_orders)
        return;
    const OrderListState &state = m_orders->state();
    // The old rows stay in the hidden scroll area while loading; they are replaced only when a
    // loaded state arrives.
    if (holds_alternative<OrderListInitial>(state) || holds_alternative<OrderListLoading>(state)) {
        m_busy->show();
        return;
    }
    const auto *loaded = get_if<OrderListLoaded>(&state);
    if (!loaded)
        return;
    clearRows();
    const QList<OrderHeader> headers = sorted(loaded->orderHeaders);
    if (headers.isEmpty()) {
        // A failed fetch keeps the orders held before it; with none held, the list says it
        // could not read them rather than that the day has none (its alert told why).
        m_message->setText(brevane::tr(m_orders->lastFetchFailed()
                                           ? QStringLiteral("clientError.orderListLoadFailed")
                                           : QStringLiteral("noData.noOrder")));
        // The rows were cleared above, so the message stands alone in the space of the list.
        m_message->show();
        return;
    }
    int at = 0;
    for (const OrderHeader &header : headers) {
        auto *row = new OrderRow(header, m_onRowClosed, m_content);
        // Inserted by position rather than added, which would put the rows below the stretch: with
        // two rows they take 0 and 1 and the stretch moves to 2.
        m_rowsLayout->insertWidget(at++, row);
        m_rows.append(row);
    }
    m_scroll->show();
}

} // namespace order_list

OrderListScreen::OrderListScreen(QWidget *parent)
    : QWidget(parent), m_filter(makeBloc<OrderListFilterBloc>()),
      m_orders(makeBloc<OrderListBloc>(App::instance().posBloc().pos()))
{
    setObjectName(QStringLiteral("OrderListScreen"));
    fillWhite(this);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_bar = new AppBar(brevane::tr(QStringLiteral("title.orderList")), false, this);
    m_filterButton = new QToolButton(m_bar);
    m_filterButton->setObjectName(QStringLiteral("orderListFilterButton"));
    m_filterButton->setIcon(orderListFilterIcon(24));
    m_filterButton->setIconSize(QSize(24, 24));
    m_filterButton->setAutoRaise(true);
    m_filterButton->setToolTip(brevane::tr(QStringLiteral("placeholder.filterOrderList")));
    m_filterButton->setFixedSize(AppBar::kHeight - 8, AppBar::kHeight - 8);
    m_filterButton->setStyleSheet(
        QStringLiteral("QToolButton { border: none; background: transparent; }"));
    connect(m_filterButton, &QToolButton::clicked, this, [this] { openFilter(); });
    m_bar->setAction(m_filterButton);
    column->addWidget(m_bar);

    // The rows keep the callback below, which can run after the screen is gone; it then does
    // nothing.
    QPointer<OrderListScreen> self(this);
    m_list = new order_list::OrderListItem(
        m_orders.get(),
        [self] {
            if (self)
                self->handleRefresh();
        },
        this);
    column->addWidget(m_list, 1);

    auto *row = new QHBoxLayout;
    row->setContentsMargins(8, 4, 8, 8);
    m_refresh = orderListButton(QStringLiteral("action.refresh"), this);
    m_new = orderListButton(QStringLiteral("action.new"), this);
    row->addWidget(m_refresh);
    row->addStretch(1);
    row->addWidget(m_new);
    column->addLayout(row);
    connect(m_refresh, &QPushButton::clicked, this, &OrderListScreen::handleRefresh);
    connect(m_new, &QPushButton::clicked, this, &OrderListScreen::handleNewOrder);

    connect(m_filter.get(), &BlocBase::stateChanged, this, &OrderListScreen::applyFilter);
    // Connecting sends nothing, so this call gives the order holder its first set of statuses.
    applyFilter();
    // A list whose read failed (its sign-in refused among others) is read again by the staff
    // member signed in now.
    watchSignIns(App::instance().authenticationBloc(), this, [this] {
        // A list that was read successfully is left as it is when someone signs in.
        if (m_orders->lastFetchFailed())
            handleRefresh();
    });
}

OrderListScreen::~OrderListScreen()
{
    // The holders are destroyed after this body but before QWidget deletes its children. Cutting
    // the filter first keeps a late state from calling applyFilter on a half-destroyed screen, and
    // deleting the list by hand keeps it from outliving the holder it reads.
    disconnect(m_filter.get(), nullptr, this, nullptr);
    // The list follows the holder; it goes first.
    delete m_list;
    m_list = nullptr;
}

QDialog *OrderListScreen::openFilter()
{
    // The dialog shares this screen's filter holder, so each tap in it reaches applyFilter while
    // the dialog is still open.
    return order_list::OrderListFilter::showDialogList(m_filter.get(), this);
}

void OrderListScreen::applyFilter()
{
    QStringList statuses = m_filter->conditions();
    // The same fallback the filter dialog uses, so the ticked chips and the statuses asked for
    // agree.
    if (statuses.isEmpty())
        statuses = defaultStatusTable();
    m_orders->add(EOrderListFilter{statuses, false, false});
}

void OrderListScreen::handleRefresh()
{
    // Only sends the request, with no statuses in it; the outcome comes back through
    // OrderListItem::onState.
    m_orders->add(GetOrderListEvent{false});
}

void OrderListScreen::handleNewOrder()
{
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        return;
    QPointer<OrderListScreen> self(this);
    // The result is ignored, so the list is read again whether or not an order was created.
    openCreateOrderScreen(*navigator, std::nullopt, [self](const QVariant &) {
        if (self)
            self->handleRefresh();
    });
}

namespace {
// Registered during static initialization, when only the factory is stored. The screen, whose
// constructor uses App::instance(), is created when the route is opened, a new one each time.
const RouteRegistration orderListRoute(Routes::orderList,
                                       [](const RouteSettings &) { return new OrderListScreen; });
} // namespace

} // namespace brevane::mobile
