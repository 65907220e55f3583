/*
 * Runs the screen that lists orders: it builds the header, grid, detail and totals, turns taps
 * into events for the order list holder, and reacts to the states that come back. Some actions are
 * thus split in two, with a method that adds an event and a branch of onState that continues once
 * the answer arrives, as for a check bill or a deletion. A loaded list starts a one-second
 * countdown whose end reloads the list and the shown order. Ticked rows pause that countdown and,
 * from two on, enable joining.
 */
#include "app/view_desktop/screens/order_list/order_list_screen.h"

#include "app/application/authentication/authentication_bloc.h"
#include "app/application/catalog/catalog_bloc.h"
#include "app/application/order_list/order_list_bloc.h"
#include "app/core/clock.h"
#include "app/core/common_color.h"
#include "app/core/file_reader.h"
#include "app/core/pipe.h"
#include "app/core/translator.h"
#include "app/view_desktop/dialogs/dialog_service.h"
#include "app/widgets/reason_grid.h"
#include "app/view_desktop/dialogs/reason_message_button.h"
#include "app/view_desktop/screens/check_bill_screen/check_bill_screen.h"
#include "app/view_desktop/screens/order/lines/order_lines_context.h"
#include "app/view_desktop/screens/order_list/order_data_table.h"
#include "app/view_desktop/screens/order_list/order_detail_widget.h"
#include "app/view_desktop/screens/order_list/order_header_payment_widget.h"
#include "app/view_desktop/screens/order_list/order_list_group_widget.h"
#include "app/view_desktop/screens/table/drawer_group_widget.h"
#include "app/view_desktop/screens/table/tables_screen_refresh.h"
#include "app/view_desktop/shell/app.h"
#include "app/view_desktop/shell/route_generator.h"
#include "app/widgets/asset_image.h"
#include "app/widgets/authorization/authorization_dialogs.h"
#include "app/widgets/authorization/authorize_wrapper.h"
#include "app/widgets/header/staff_info_with_time.h"
#include "app/widgets/navigation/navigator.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/vector_icon.h"
#include "app/widgets/window_helper.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace brevane {

namespace {

const RouteRegistration orderListRoute(Routes::orderList,
                                       [](const RouteSettings &) { return new OrderListScreen; });

// The user is read afresh on each call, so a change of sign-in shows at the next refresh; without
// an authentication holder there is no user.
std::optional<User> orderListSignedIn()
{
    AuthenticationBloc *auth = AuthorizationDialogs::appAuthenticationBloc();
    return auth ? auth->state().user : std::nullopt;
}

QLabel *orderListLabel(const QString &text, qreal size, int weight = 400)
{
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setFont(NotoSansText::font(WindowHelper::adaptiveSizePro(size), weight));
    return label;
}

void orderListColour(QLabel *label, QRgb colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgba(colour));
    label->setPalette(palette);
}

// Both ways into the order screen go through here, so they pass the same keys. A new order passes
// no tables, an empty date and code 0.
QVariantMap orderListOrderArguments(const QStringList &tables, const QString &openDate,
                                    qint64 orderCode)
{
    return {
        {QStringLiteral("currentArea"), QString()},       {QStringLiteral("tables"), tables},
        {QStringLiteral("backRoute"), Routes::orderList}, {QStringLiteral("isFromOrderList"), true},
        {QStringLiteral("openDate"), openDate},           {QStringLiteral("orderCode"), orderCode}};
}

} // namespace

// The order matters towards the end: refreshHeader uses the join button, the notice and all three
// totals, so it comes after they are built, and the first event is added after onState is
// connected so that its answer is not missed.
OrderListScreen::OrderListScreen(QWidget *parent)
    : QWidget(parent), m_orderList(makeBloc<OrderListBloc>(App::instance().posBloc().pos())),
      m_catalog(makeBloc<CatalogBloc>())
{
    setObjectName(QStringLiteral("orderListScreen"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(8);

    // Header: the actions on three fifths, the staff and back on two fifths.
    auto *header = new QHBoxLayout;
    auto *actions = new QHBoxLayout;
    auto *newButton = new QPushButton(QStringLiteral("+  ") +
                                      brevane::tr(QStringLiteral("action.new")).toUpper());
    newButton->setFont(NotoSansText::font(WindowHelper::adaptiveSizePro(16), 700));
    newButton->setMinimumHeight(WindowHelper::adaptiveSize(56));
    auto *newGuard =
        new AuthorizeWrapper(newButton, ScreenRoleRequiredName::orderListScreen,
                             AuthorizeWrapper::Options::tap([this] { openNewOrder(); }));
    newGuard->setObjectName(QStringLiteral("order_list_new_button"));
    newGuard->setFixedSize(WindowHelper::adaptiveSize(150), WindowHelper::adaptiveSize(56));
    actions->addWidget(newGuard);
    auto *notice = new QVBoxLayout;
    notice->addWidget(
        orderListLabel(brevane::tr(QStringLiteral("clientNotification.orderListAutoRefresh")), 13));
    m_autoRefresh = orderListLabel(QString(), 13, 700);
    m_autoRefresh->setObjectName(QStringLiteral("order_list_auto_refresh"));
    notice->addWidget(m_autoRefresh);
    actions->addLayout(notice, 1);
    m_joinButton = new QPushButton(brevane::tr(QStringLiteral("action.join")).toUpper());
    m_joinButton->setFont(NotoSansText::font(WindowHelper::adaptiveSizePro(16), 700));
    m_joinButton->setMinimumHeight(WindowHelper::adaptiveSize(56));
    m_join = new AuthorizeWrapper(m_joinButton, ScreenRoleRequiredName::joinProcess,
                                  AuthorizeWrapper::Options::tap([this] { confirmJoin(); }, true));
    m_join->setObjectName(QStringLiteral("order_list_join_button"));
    m_join->setFixedSize(WindowHelper::adaptiveSize(150), WindowHelper::adaptiveSize(56));
    actions->addWidget(m_join);
    header->addLayout(actions, 3);
    auto *right = new QHBoxLayout;
    right->addStretch(1);
    right->addWidget(new StaffInfoWithTime(StaffInfoWithTime::Options{}));
    auto *back = new QToolButton;
    back->setObjectName(QStringLiteral("order_list_back_button"));
    back->setIcon(VectorIcon::icon(VectorIconKind::ArrowBack, NotoSansText::defaultColor()));
    back->setIconSize(QSize(WindowHelper::adaptiveSize(32), WindowHelper::adaptiveSize(32)));
    back->setMinimumSize(WindowHelper::adaptiveSize(56), WindowHelper::adaptiveSize(56));
    connect(back, &QToolButton::clicked, this, [this] {
        if (Navigator *navigator = Navigator::of(this))
            navigator->pop();
    });
    right->addWidget(back);
    header->addLayout(right, 2);
    auto *headerRow = new QWidget;
    headerRow->setLayout(header);
    header->setContentsMargins(0, 0, 0, 0);
    headerRow->setFixedHeight(WindowHelper::adaptiveSize(72));
    column->addWidget(headerRow);

    // Body: the orders, and the shown order's lines over its amounts.
    OrderListCallbacks callbacks;
    // The callbacks are all set before the grid takes them by value; one assigned later would not
    // reach it.
    callbacks.onRefresh = [this] { refreshNow(); };
    callbacks.onTickedCount = [this](int count) {
        m_tickedCount = count;
        refreshHeader();
    };
    callbacks.onTapRow = [this](const OrderHeader &h) {
        m_orderList->add(LoadDetailOrderRequest{h});
    };
    callbacks.onOpen = [this](const OrderHeader &h) { openOrder(h); };
    callbacks.onDelete = [this](const OrderHeader &h) {
        m_orderList->add(PrepareDeleteOrderRequest{h});
    };
    callbacks.onRelease = [this](const OrderHeader &h) { releaseJoin(h); };
    auto *body = new QHBoxLayout;
    m_grid = new OrderListGroupWidget(m_orderList.get(), callbacks);
    body->addWidget(m_grid, 3);
    auto *side = new QVBoxLayout;
    m_detail = new OrderDetailWidget(m_orderList.get());
    side->addWidget(m_detail, 1);
    m_payment = new OrderHeaderPaymentWidget;
    side->addWidget(m_payment);
    body->addLayout(side, 2);
    column->addLayout(body, 1);

    // The day's totals.
    auto *bottom = new QHBoxLayout;
    // The menu button and its drawer are built only when the setting puts the order list first;
    // otherwise m_drawer stays null.
    if (FileReader::settings()->isOrderListFirst) {
        auto *menu = new QToolButton;
        menu->setObjectName(QStringLiteral("order_list_menu_button"));
        menu->setIcon(QIcon(AssetImage::load(QStringLiteral("hamb.png"))));
        menu->setIconSize(QSize(WindowHelper::adaptiveSize(32), WindowHelper::adaptiveSize(32)));
        menu->setMinimumSize(WindowHelper::adaptiveSize(56), WindowHelper::adaptiveSize(56));
        m_drawer = new DrawerGroupWidget({}, this);
        connect(menu, &QToolButton::clicked, this, [this] { m_drawer->open(); });
        bottom->addWidget(menu);
    }
    // refreshHeader fills m_totals by index, so these keys must keep the order of its values:
    // order total, net sales, flash total.
    for (const char *key : {"title.orderTotal", "title.netSales", "title.flashTotal"}) {
        bottom->addWidget(
            orderListLabel(brevane::tr(QString::fromLatin1(key)) + QLatin1Char(':'), 16, 700));
        QLabel *value = orderListLabel(QString(), 16);
        bottom->addWidget(value);
        bottom->addSpacing(WindowHelper::adaptiveSize(24));
        m_totals.append(value);
    }
    bottom->addStretch(1);
    column->addLayout(bottom);

    connect(m_orderList.get(), &BlocBase::stateChanged, this, &OrderListScreen::onState);
    refreshHeader();
    m_orderList->add(EOrderListFilter{{}, true, false});
}

// The ticker calls tick on this screen, so it is stopped before the members go.
OrderListScreen::~OrderListScreen()
{
    if (m_ticker)
        m_ticker->stop();
}

QString OrderListScreen::openDate() const
{
    return OrderLinesContext::openDate();
}

bool OrderListScreen::isCountdownRunning() const
{
    return m_ticker && m_ticker->isActive();
}

// isHidden tells whether the button itself was hidden, whereas isVisible would also be false while
// the screen as a whole is not shown.
bool OrderListScreen::isJoinShown() const
{
    return !m_join->isHidden();
}

bool OrderListScreen::isJoinEnabled() const
{
    return !m_join->isDisable();
}

QString OrderListScreen::autoRefreshText() const
{
    return m_autoRefresh->text();
}

QStringList OrderListScreen::totals() const
{
    QStringList out;
    for (QLabel *l : m_totals)
        out << l->text();
    return out;
}

// Brings the join button, the refresh notice and the totals in line with the signed-in user, the
// ticked count and the holder. It runs after every state and every change of ticks, so it must not
// add events, or their states would call it again.
void OrderListScreen::refreshHeader()
{
    const std::optional<User> user = orderListSignedIn();
    m_join->setVisible(user &&
                       user->isHavePermission(requiredLevel(ScreenRoleRequiredName::joinProcess)));
    // Joining takes at least two orders. With one row ticked the countdown is already paused but
    // the button stays disabled; with two it is enabled. The guard and the button inside it are
    // switched together.
    m_join->setDisable(m_tickedCount < 2);
    m_joinButton->setEnabled(m_tickedCount >= 2);
    const bool paused = m_tickedCount > 0;
    m_autoRefresh->setText(
        brevane::tr(QStringLiteral("autoRefresh")) + QStringLiteral(": ") +
        brevane::tr(paused ? QStringLiteral("disabled") : QStringLiteral("enabled")).toUpper());
    orderListColour(m_autoRefresh, paused ? CommonColor::red600 : CommonColor::malachite);

    const auto &information = m_orderList->orderListInformation();
    const int digits = OrderLinesContext::decimalDigits();
    const double values[] = {information ? information->orderTotal : 0,
                             information ? information->netSales : 0,
                             information ? information->flashTotal : 0};
    for (int i = 0; i < 3; ++i)
        m_totals[i]->setText(Pipe::currencyFormat(values[i], digits));
}

// At most one branch runs for a state, and a state that matches none still refreshes the header.
void OrderListScreen::onState()
{
    // A copy: the reactions below add events whose states replace the holder's current one.
    const OrderListState state = m_orderList->state();
    if (holds_alternative<OrderListLoaded>(state)) {
        // The countdown begins with the list's arrival, not with the request, so a slow answer
        // does not use up the interval.
        restartCountdown();
    } else if (const auto *detail = get_if<OrderDetail>(&state)) {
        // Kept so that refreshNow can ask for the same order again; a detail without an order
        // empties both this and the amounts.
        m_shownOrder = detail->order;
        m_payment->setOrder(m_shownOrder);
    } else if (const auto *checkBill = get_if<NavigateToCheckBillRequestSuccess>(&state)) {
        openCheckBill(*checkBill);
    } else if (const auto *failure = get_if<OrderListRequestFailure>(&state)) {
        DialogService::showAlertDialog(failure->message, this);
    } else if (holds_alternative<OpenDialogConfirmDelete>(state)) {
        confirmDelete();
    } else if (const auto *joined = get_if<JoinRequestSuccess>(&state)) {
        // The order screen is opened with the table of the joined order; without a header or a
        // table the user gets an alert and stays on the list.
        if (joined->orderHeader && joined->orderHeader->table)
            openOrder(*joined->orderHeader);
        else
            DialogService::showAlertDialog(
                brevane::tr(QStringLiteral("clientError.openTableFailed")), this);
    } else if (const auto *failed = get_if<DeleteRequestFailure>(&state)) {
        DialogService::showAlertDialog(failed->message, this);
    }
    refreshHeader();
}

// Reads the interval afresh for each round and stops the previous ticker before starting another,
// so that m_countdown drops once a second rather than twice.
void OrderListScreen::restartCountdown()
{
    m_countdown = TablesScreenRefresh::timeInterval();
    if (m_ticker)
        m_ticker->stop();
    m_ticker = Clock::instance().startPeriodic(1000, this, [this] { tick(); });
}

// Zero is a step of its own: an interval of 3 goes 3, 2, 1, 0 over three ticks and the fourth tick
// refreshes. A negative interval matches neither branch, so nothing is reloaded by time.
void OrderListScreen::tick()
{
    if (m_tickedCount > 0)
        return; // a ticked row holds the countdown
    if (m_countdown > 0)
        --m_countdown;
    else if (m_countdown == 0)
        refreshNow();
}

// Reached from the countdown and from the grid's refresh callback. The ticker is stopped here and
// starts again when onState sees the loaded list, so no second timed reload is sent while the
// first is awaited.
void OrderListScreen::refreshNow()
{
    m_orderList->add(GetOrderListEvent{true});
    if (m_shownOrder) {
        OrderHeader header(m_shownOrder->openDate,
                           m_shownOrder->orderCode.is_number_integer()
                               ? std::optional(m_shownOrder->orderCode.get<qint64>())
                               : std::nullopt,
                           m_shownOrder->storeId, m_shownOrder->tableId);
        m_orderList->add(LoadDetailOrderRequest{header});
    }
    if (m_ticker)
        m_ticker->stop();
}

void OrderListScreen::openNewOrder()
{
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        return;
    // The return handler runs when the order screen is left, by which time this screen may be
    // gone; the QPointer is then null and no reload is sent.
    QPointer<OrderListScreen> self(this);
    navigator->pushNamed(Routes::order, orderListOrderArguments({}, QString(), 0),
                         [self](const QVariant &) {
                             if (self)
                                 self->m_orderList->add(GetOrderListEvent{true});
                         });
}

void OrderListScreen::openOrder(OrderHeader header)
{
    // An order at the check bill stage does not open here: the holder is asked first, and its
    // NavigateToCheckBillRequestSuccess state brings onState to openCheckBill. The shown detail is
    // left as it is.
    if (header.orderStatus == OrderStatus::CheckBill) {
        m_orderList->add(NavigateToCheckBillRequest{header});
        return;
    }
    m_orderList->add(LoadDetailOrderRequest{std::nullopt});
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        return;
    // The table as a whole record, so the order screen shows its name at once.
    QStringList tables;
    if (header.table)
        tables << QString::fromStdString(header.table->toJson().dump());
    QPointer<OrderListScreen> self(this);
    navigator->pushNamed(
        Routes::order,
        orderListOrderArguments(tables, header.openDate, header.orderCode.value_or(0)),
        [self](const QVariant &) {
            if (self)
                self->m_orderList->add(GetOrderListEvent{true});
        });
}

void OrderListScreen::openCheckBill(const NavigateToCheckBillRequestSuccess &done)
{
    // The check bill needs the order: without it the list stays.
    if (!done.order)
        return;
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        return;
    // The check bill takes a list of orders; here it holds a copy of the one order, so it does not
    // depend on the state this came from.
    navigator->pushNamed(Routes::checkBill,
                         QVariant::fromValue(CheckBillArguments{done.table, {*done.order}}));
}

// The header is captured by value because the reference may be gone when the user answers the
// dialog.
void OrderListScreen::releaseJoin(const OrderHeader &header)
{
    QPointer<OrderListScreen> self(this);
    DialogService::showConfirmDialog(
        brevane::tr(QStringLiteral("title.areYouSureToCancelJoin")), this, [self, header] {
            if (self)
                self->m_orderList->add(SplitRequest{self->openDate(), header});
        });
}

// The event carries only the open date, not the ticked orders; a JoinRequestSuccess state then
// takes onState on to the order screen.
void OrderListScreen::confirmJoin()
{
    QPointer<OrderListScreen> self(this);
    DialogService::showConfirmDialog(
        brevane::tr(QStringLiteral("title.afterAddingOrderOnJoinedOrderCannotSplit")), this,
        [self] {
            if (self)
                self->m_orderList->add(OrderCallRequest{self->openDate()});
        });
}

// Second step of a deletion, after PrepareDeleteOrderRequest led to OpenDialogConfirmDelete. The
// reasons are requested before the user is asked, so loading can go on while the question is open.
void OrderListScreen::confirmDelete()
{
    m_catalog->add(FetchReasonMessageRequested{});
    QPointer<OrderListScreen> self(this);
    DialogService::showConfirmDialog(brevane::tr(QStringLiteral("title.areYouSureToDelete")), this,
                                     [self] {
                                         if (self)
                                             self->openReasonDialog();
                                     });
}

// Last step of a deletion. The dialog reads the reasons from the catalog holder and the choice
// from the order list holder, so choosing a reason is an event and a new state rather than
// something the dialog keeps.
void OrderListScreen::openReasonDialog()
{
    QPointer<OrderListScreen> self(this);
    QPointer<CatalogBloc> catalog(m_catalog.get());
    QDialog *dialog = DialogService::openDialogReasonMessage(
        m_catalog.get(),
        [catalog]() -> QList<ReasonMessage> {
            if (!catalog)
                return {};
            if (const auto *loaded = get_if<ProductFetchSuccess>(&catalog->state()))
                return loaded->reasons;
            return {};
        },
        [self](const ReasonMessage &reason) -> QWidget * {
            const bool chosen = self && self->m_orderList->reasonMessage() &&
                                *self->m_orderList->reasonMessage() == reason;
            auto *button = new ReasonMessageButton(reason, chosen, [self, reason] {
                if (self)
                    self->m_orderList->add(SelectReasonMessageRequest{reason});
            });
            button->setObjectName(QStringLiteral("reason_message_button_") + reason.reasonCode);
            return button;
        },
        this,
        [self](QDialog *d) {
            // Cancelling drops the chosen reason, so it is not still marked the next time the
            // dialog opens.
            if (self)
                self->m_orderList->add(ClearReasonMessageRequest{});
            d->reject();
        },
        [self](QDialog *d) {
            if (self) {
                self->m_orderList->add(DeleteOrderRequest{orderListSignedIn().value_or(User{})});
                self->m_orderList->add(LoadDetailOrderRequest{std::nullopt});
            }
            d->accept();
        });
    // Marks are worked out when the buttons are built, so the grid has to be rebuilt on each state
    // for a new choice to show. With the grid as receiver, the connection ends when the grid is
    // destroyed.
    if (auto *grid = dialog->findChild<ReasonGrid *>())
        connect(m_orderList.get(), &BlocBase::stateChanged, grid, &ReasonGrid::rebuild);
}

} // namespace brevane
