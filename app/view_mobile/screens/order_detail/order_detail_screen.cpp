#include "app/view_mobile/screens/order_detail/order_detail_screen.h"

#include "app/application/catalog/catalog_bloc.h"
#include "app/application/customer/customer_bloc.h"
#include "app/application/order_detail/order_detail_bloc.h"
#include "app/application/order_update/order_update_bloc.h"
#include "app/application/pos/pos_bloc.h"
#include "app/application/top_detail/top_detail_bloc.h"
#include "app/core/common_color.h"
#include "app/core/pipe.h"
#include "app/core/translator.h"
#include "app/view_mobile/common/app_bar.h"
#include "app/view_mobile/common/common_style.h"
#include "app/view_mobile/common/feature_wrapper.h"
#include "app/view_mobile/dialogs/lost_send_dialog.h"
#include "app/view_mobile/routes/mobile_routes.h"
#include "app/view_mobile/routes/order_detail_opener.h"
#include "app/view_mobile/routes/order_detail_openers.h"
#include "app/view_mobile/screens/order_detail/body_bill_check.h"
#include "app/view_mobile/screens/order_detail/menu_list.h"
#include "app/view_mobile/screens/order_detail/order_check_screen.h"
#include "app/view_mobile/screens/order_detail/top_detail.h"
#include "app/view_mobile/shell/app.h"
#include "app/widgets/authorization/sign_in_watch.h"
#include "app/widgets/navigation/navigator.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/snack_bar.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace brevane::mobile {

namespace {

const QString kOrderDetailCheckBill = QStringLiteral("CheckBill");

// Three white dots one above the other: the bar's "more" icon.
QIcon orderDetailMoreIcon(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    const qreal dot = size * 0.16;
    for (int i = 0; i < 3; ++i)
        painter.drawEllipse(QRectF((size - dot) / 2, size * 0.18 + i * size * 0.26, dot, dot));
    return QIcon(pixmap);
}

// A clipboard with a tick: the entry that releases the held lines.
QIcon orderDetailToggleIcon(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(CommonColor::grey800), 2));
    painter.drawRoundedRect(QRectF(size * 0.18, size * 0.16, size * 0.64, size * 0.76), 2, 2);
    painter.drawLine(QPointF(size * 0.38, size * 0.12), QPointF(size * 0.62, size * 0.12));
    painter.drawPolyline(
        QPolygonF({QPointF(size * 0.32, size * 0.55), QPointF(size * 0.45, size * 0.68),
                   QPointF(size * 0.7, size * 0.4)}));
    return QIcon(pixmap);
}

QPushButton *orderDetailActionButton(const QString &key, QWidget *parent)
{
    QPushButton *button = commonButton(brevane::tr(key), parent);
    button->setObjectName(key);
    button->setMinimumHeight(44);
    button->setMinimumWidth(90);
    return button;
}

bool isCheckBillOrder(const std::optional<Order> &order)
{
    return order && order->status == kOrderDetailCheckBill;
}

} // namespace

// ---------------------------------------------------------------------------------------------

namespace order_detail_screen {

Bottom::Bottom(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Bottom"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 6, 12, 6);
    m_label = new QLabel(QStringLiteral("Total: "), this);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setObjectName(QStringLiteral("bottomTotalLabel"));
    m_label->setFont(NotoSansText::font(22, 700));
    m_total = new QLabel(this);
    m_total->setTextFormat(Qt::PlainText);
    m_total->setObjectName(QStringLiteral("bottomTotal"));
    m_total->setFont(NotoSansText::font(22, 700));
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(m_label);
    row->addStretch(1);
    row->addWidget(m_total);
    setTotal(0, 0);
    // The bar keeps its height while it shows no amount.
    setMinimumHeight(sizeHint().height());
}

void Bottom::setTotal(double total, int decimalDigits)
{
    m_total->setText(Pipe::currencyFormat(total, decimalDigits));
    m_label->show();
    m_total->show();
}

void Bottom::clearTotal()
{
    // No caption over an empty figure: the bar stays blank until an amount is read.
    m_total->clear();
    m_label->hide();
    m_total->hide();
}

QString Bottom::totalText() const
{
    return m_total->text();
}

// ---------------------------------------------------------------------------------------------

Body::Body(OrderDetailScreen *screen, std::optional<OrderKey> key, QWidget *parent)
    : QWidget(parent), m_screen(screen), m_key(std::move(key))
{
    setObjectName(QStringLiteral("Body"));
    OrderDetailBloc *orderDetail = &screen->orderDetailBloc();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_editing = new QWidget(this);
    m_editing->setObjectName(QStringLiteral("orderDetailEditing"));
    auto *editing = new QVBoxLayout(m_editing);
    editing->setContentsMargins(0, 0, 0, 0);
    editing->setSpacing(0);
    column->addWidget(m_editing, 1);

    m_top = new TopDetail(m_key, &screen->topDetailBloc(), &screen->orderUpdateBloc(), orderDetail,
                          m_editing);
    editing->addWidget(m_top);

    m_scrollController = new MenuListScrollController(this);
    MenuListOptions options;
    options.onTap = [](qsizetype) {};
    options.editable = true;
    options.scrollController = m_scrollController;
    options.onAfterChange = [this] {
        m_isAddedNewOrderItem = true;
        // The holder may have shown the changed order already.
        if (m_screen &&
            holds_alternative<order_detail::Loaded>(m_screen->orderDetailBloc().state()))
            scrollToEnd();
    };
    options.showPrices = true;
    options.readingOrder = m_key.has_value();
    m_reading = m_key.has_value();
    m_list = new MenuList(orderDetail, options, m_editing);
    editing->addWidget(m_list, 1);

    m_bottom = new Bottom(m_editing);
    editing->addWidget(m_bottom);

    auto *actions = new QHBoxLayout;
    actions->setContentsMargins(8, 4, 8, 8);
    actions->setSpacing(8);
    m_orderCheck = orderDetailActionButton(QStringLiteral("action.orderCheck"), m_editing);
    actions->addWidget(m_orderCheck);
    actions->addStretch(1);
    m_payment = orderDetailActionButton(QStringLiteral("action.payment"), m_editing);
    m_paymentWrapper = new FeatureWrapper(QStringLiteral("PAYMENT_BUTTON"), m_payment, nullptr,
                                          &App::instance().appFeatureBloc(), m_editing);
    actions->addWidget(m_paymentWrapper);
    m_send = orderDetailActionButton(QStringLiteral("action.orderAdd"), m_editing);
    m_send->setObjectName(QStringLiteral("sendOrAddButton"));
    actions->addWidget(m_send);
    m_sendBusy = new QProgressBar(m_editing);
    m_sendBusy->setObjectName(QStringLiteral("sendProgress"));
    m_sendBusy->setRange(0, 0);
    m_sendBusy->setTextVisible(false);
    m_sendBusy->setFixedSize(90, 12);
    m_sendBusy->hide();
    actions->addWidget(m_sendBusy, 0, Qt::AlignVCenter);
    editing->addLayout(actions);

    connect(m_orderCheck, &QPushButton::clicked, this, [this] { navigateOrderCheck(); });
    connect(m_payment, &QPushButton::clicked, this, [this] { navigateAndDisplayPayment(); });
    connect(m_send, &QPushButton::clicked, this, [this] {
        if (!m_screen)
            return;
        if (hasChangesToSend(m_screen->orderDetailBloc()))
            navigateUpdateOrder();
        else
            navigateAndDisplayPurchase();
    });
    // After the line list, which draws the rows first.
    connect(orderDetail, &BlocBase::stateChanged, this, &Body::onState);
    onState();
}

Body::~Body()
{
    if (m_screen)
        disconnect(&m_screen->orderDetailBloc(), nullptr, this, nullptr);
}

bool Body::hasChangesToSend(const OrderDetailBloc &bloc)
{
    if (bloc.isUpdate())
        return true;
    for (const OrderItem &line : bloc.order().items) {
        if (line.isNew || line.printoutTemp != line.printout)
            return true;
    }
    return false;
}

void Body::mousePressEvent(QMouseEvent *event)
{
    // A tap outside a text field closes the on-screen keyboard.
    QWidget *focus = QApplication::focusWidget();
    if (focus && isAncestorOf(focus) &&
        (qobject_cast<QLineEdit *>(focus) || qobject_cast<QTextEdit *>(focus) ||
         qobject_cast<QAbstractSpinBox *>(focus)))
        focus->clearFocus();
    QWidget::mousePressEvent(event);
}

void Body::onState()
{
    if (!m_screen)
        return;
    OrderDetailBloc &bloc = m_screen->orderDetailBloc();
    const OrderDetailState &state = bloc.state();
    auto snack = [this](const QString &text) {
        SnackBar::hideCurrent(window());
        SnackBarUtil::createSnackBar(text)->showOn(window());
    };
    if (m_reading && (bloc.hasServerOrder() || holds_alternative<order_detail::Error>(state)))
        m_reading = false;
    if (m_reading && holds_alternative<order_detail::Loaded>(state)) {
        // The order the holder starts with is empty: no total until the server's is read.
        m_bottom->clearTotal();
    } else if (const auto *loaded = get_if<order_detail::Loaded>(&state)) {
        if (loaded->order) {
            m_target = SendOrderItemParam::fromOrder(*loaded->order);
            // What the bill charges (tax added on top of prices included), as the basket and
            // the payment screen show it.
            m_total = loaded->order->totalAmount;
        } else {
            m_target = {};
            m_total = 0;
        }
        m_bottom->setTotal(m_total, bloc.decimalPlaces());
        showBillCheck(isCheckBillOrder(loaded->order));
        if (m_isAddedNewOrderItem)
            scrollToEnd();
    } else if (holds_alternative<DeleteOrderItemFailure>(state)) {
        snack(QStringLiteral("There is menu whose sum total quantity is minus"));
    } else if (const auto *unknown = get_if<LostSendUnknown>(&state)) {
        QPointer<OrderDetailBloc> holder(&bloc);
        askAboutLostSend(this, unknown->lines, [holder](bool sendAgain) {
            if (holder)
                holder->add(SettleLostSendRequest{sendAgain});
        });
    } else if (holds_alternative<UpdateOrderSuccess>(state)) {
        snack(QStringLiteral("Update order success"));
    } else if (const auto *error = get_if<order_detail::Error>(&state)) {
        // A failed read is told by the line list in place of the lines.
        if (!error->readFailed)
            snack(error->message);
    }
    refreshButtons();
}

void Body::refreshButtons()
{
    if (!m_screen)
        return;
    OrderDetailBloc &bloc = m_screen->orderDetailBloc();
    const bool loading = holds_alternative<order_detail::Loading>(bloc.state());
    m_send->setText(brevane::tr(hasChangesToSend(bloc) ? QStringLiteral("action.send")
                                                       : QStringLiteral("action.orderAdd")));
    // The one that goes is hidden before the other shows: shown together for a moment, the send
    // button and its progress would ask the window for both their widths, and a top-level window
    // keeps the width it grew to.
    QWidget *going = loading ? static_cast<QWidget *>(m_send) : m_sendBusy;
    QWidget *coming = loading ? static_cast<QWidget *>(m_sendBusy) : m_send;
    going->setVisible(false);
    coming->setVisible(true);
    // Until the server's order is read there is no order to add lines to; a paid one takes none,
    // nor one whose last read failed (what it holds may be out of date) until a read succeeds.
    const bool current = bloc.hasServerOrder() && !bloc.lastReadFailed();
    m_send->setEnabled(current && !bloc.isSettled());
    // A paid order is shown as paid: nothing opens its bill check or payment again.
    m_payment->setEnabled(current && !bloc.order().items.isEmpty() && !bloc.isSettled());
    // The order check corrects lines of the order the server holds: none before it is read (or
    // after its read failed), none once it is paid.
    m_orderCheck->setEnabled(current && !bloc.isSettled());
}

void Body::scrollToEnd()
{
    // Once the new rows are laid out: the end of the list comes into view.
    QPointer<Body> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self || !self->m_list)
            return;
        const qsizetype count = self->m_list->rows().size();
        if (count > 0)
            self->m_scrollController->scrollToIndex(count - 1);
        self->m_isAddedNewOrderItem = false;
    });
}

void Body::navigateUpdateOrder()
{
    if (m_screen)
        m_screen->orderDetailBloc().add(UpdateOrderRequest{});
}

void Body::navigateAndDisplayPurchase()
{
    Navigator *navigator = Navigator::of(this);
    // Lines are added to the order the server holds: its keys and its table as they stand now.
    if (!navigator || !m_screen || !m_screen->orderDetailBloc().hasServerOrder())
        return;
    m_target = SendOrderItemParam::fromOrder(m_screen->orderDetailBloc().order());
    QPointer<Body> self(this);
    openPurchaseScreen(*navigator, m_target, [self](const QVariant &result) {
        if (!self || !self->m_screen)
            return;
        if (result.typeId() == QMetaType::Bool && result.toBool())
            self->m_isAddedNewOrderItem = true;
        const OrderKey key = self->m_key.value_or(OrderKey{});
        self->m_screen->orderDetailBloc().add(
            GetOrderDetailList{{{QStringLiteral("store_code"), key.storeCode},
                                {QStringLiteral("open_date"), key.openDate},
                                {QStringLiteral("order_sequence"), key.orderCode}}});
    });
}

void Body::navigateAndDisplayPayment()
{
    Navigator *navigator = Navigator::of(this);
    if (!navigator || !m_key)
        return;
    QPointer<Body> self(this);
    openCheckBillScreen(*navigator, *m_key, [self](const QVariant &) {
        if (!self || !self->m_screen || !self->m_key)
            return;
        self->m_screen->topDetailBloc().add(ETopDetailGet{*self->m_key});
        // The order as the server holds it now: paid there (here or at another terminal), it
        // is shown paid and takes no more lines.
        const OrderKey &key = *self->m_key;
        self->m_screen->orderDetailBloc().add(
            GetOrderDetailList{{{QStringLiteral("store_code"), key.storeCode},
                                {QStringLiteral("open_date"), key.openDate},
                                {QStringLiteral("order_sequence"), key.orderCode}}});
    });
}

void Body::navigateOrderCheck()
{
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        return;
    navigator->push(new OrderCheckScreen(m_key.value_or(OrderKey{})));
}

void Body::showBillCheck(bool shown)
{
    if (!m_screen || m_buildingBillCheck || shown == (m_billCheck != nullptr))
        return;
    // Building the view's line list tells the holder, which answers with a state at once.
    const QScopedValueRollback<bool> building(m_buildingBillCheck, true);
    if (shown) {
        m_billCheck =
            new BodyBillCheck(m_key.value_or(OrderKey{}), &m_screen->orderDetailBloc(),
                              &m_screen->topDetailBloc(), &m_screen->orderUpdateBloc(), this);
        static_cast<QVBoxLayout *>(layout())->addWidget(m_billCheck, 1);
        m_editing->hide();
        m_billCheck->show();
    } else {
        delete m_billCheck;
        m_billCheck = nullptr;
        m_editing->show();
    }
}

} // namespace order_detail_screen

// ---------------------------------------------------------------------------------------------

OrderDetailScreen::OrderDetailScreen(std::optional<OrderKey> key, bool cleaning, QWidget *parent)
    : QWidget(parent), m_key(std::move(key)), m_cleaning(cleaning),
      m_orderDetail(makeBloc<OrderDetailBloc>(App::instance().posBloc().pos())),
      m_topDetail(makeBloc<TopDetailBloc>()), m_catalog(makeBloc<CatalogBloc>()),
      m_orderUpdate(makeBloc<OrderUpdateBloc>()), m_customer(makeBloc<CustomerBloc>())
{
    setObjectName(QStringLiteral("OrderDetailScreen"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);

    const QString title = brevane::tr(QStringLiteral("title.orderDetail")) + QStringLiteral(" - ") +
                          (m_key ? QString::number(m_key->orderCode) : QString());
    m_bar = new AppBar(title, false, this);
    m_more = new QToolButton(m_bar);
    m_more->setObjectName(QStringLiteral("orderDetailMore"));
    m_more->setIcon(orderDetailMoreIcon(24));
    m_more->setIconSize(QSize(24, 24));
    m_more->setAutoRaise(true);
    m_more->setFixedSize(AppBar::kHeight - 8, AppBar::kHeight - 8);
    m_more->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    connect(m_more, &QToolButton::clicked, this, [this] { openMoreMenu(); });
    m_bar->setAction(m_more);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_bar);
    m_body = new order_detail_screen::Body(this, m_key, this);
    column->addWidget(m_body, 1);

    if (m_key) {
        m_orderDetail->add(GetOrderDetailList{firstLoadParameters(*m_key, m_cleaning)});
        m_topDetail->add(ETopDetailGet{*m_key});
    }
    watchSignIns(App::instance().authenticationBloc(), this, [this] { readAgainAfterSignIn(); });
}

void OrderDetailScreen::readAgainAfterSignIn()
{
    // A read refused for the sign-in it carried (or failed otherwise) is made again by the
    // staff member signed in now, header and lines.
    if (!m_key || !m_orderDetail->lastReadFailed())
        return;
    m_orderDetail->add(GetOrderDetailList{
        m_orderDetail->parameters().value_or(firstLoadParameters(*m_key, m_cleaning))});
    m_topDetail->add(ETopDetailGet{*m_key});
}

OrderDetailScreen::~OrderDetailScreen()
{
    if (m_menu)
        m_menu->close();
    // The body and its children follow the holders; they go first.
    delete m_body;
    m_body = nullptr;
}

QVariantMap OrderDetailScreen::firstLoadParameters(const OrderKey &key, bool cleaning)
{
    return {{QStringLiteral("store_code"), key.storeCode},
            {QStringLiteral("table_code"), key.tableCode},
            {QStringLiteral("open_date"), key.openDate},
            {QStringLiteral("order_sequence"), key.orderCode},
            {QStringLiteral("cleaning"), cleaning}};
}

void OrderDetailScreen::openMoreMenu()
{
    if (m_menu)
        m_menu->close();
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("orderDetailMoreMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction *toggle = menu->addAction(orderDetailToggleIcon(20),
                                      brevane::tr(QStringLiteral("title.toggleSendAll")));
    toggle->setData(0);
    connect(menu, &QMenu::triggered, this, [this](QAction *action) {
        if (action->data().toInt() == 0)
            m_orderDetail->add(ToggleAllPrintOrderItemRequest{});
    });
    m_menu = menu;
    const QPoint at = m_more->mapToGlobal(QPoint(m_more->width(), m_more->height()));
    menu->popup(QPoint(at.x() - menu->sizeHint().width(), at.y()));
}

namespace {

// "/order_detail" carries the request of the floor or the guest screen, a bare key, or nothing.
QWidget *orderDetailPage(const RouteSettings &settings)
{
    if (settings.argument.typeId() == qMetaTypeId<OrderDetailRequest>()) {
        const auto request = settings.argument.value<OrderDetailRequest>();
        return new OrderDetailScreen(request.key, request.isCleaning);
    }
    if (settings.argument.typeId() == qMetaTypeId<OrderKey>())
        return new OrderDetailScreen(settings.argument.value<OrderKey>(), false);
    return new OrderDetailScreen(std::nullopt, false);
}

const RouteRegistration orderDetailRoute(Routes::orderDetail, orderDetailPage);

} // namespace

} // namespace brevane::mobile
