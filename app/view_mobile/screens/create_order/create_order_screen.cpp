/*
 * Runs the page on which a new order is prepared: header, reservation search, recommended products
 * and the open button. User choices don't change the page directly; the handlers turn them into
 * events for the order-start bloc, whose state changes come back through onState. That method
 * copies a loaded state into the fields, rebuilds the header from them and turns the remaining
 * states into dialogs or navigation. Once the order is complete, the page hands over to the order
 * detail, after any visible warning has been closed. Closures that may run late hold a QPointer to
 * the page, so they do nothing once it is gone.
 */
#include "app/view_mobile/screens/create_order/create_order_screen.h"

#include "app/application/app_feature/app_feature_bloc.h"
#include "app/application/mobile_setting/mobile_setting_bloc.h"
#include "app/application/order_start/order_start_bloc.h"
#include "app/application/pos/pos_bloc.h"
#include "app/application/tablecheck/tablecheck_bloc.h"
#include "app/core/common_color.h"
#include "app/core/translator.h"
#include "app/view_mobile/common/app_bar.h"
#include "app/view_mobile/common/autocomplete_reservation.h"
#include "app/view_mobile/common/common_style.h"
#include "app/view_mobile/common/feature_wrapper.h"
#include "app/view_mobile/dialogs/dialog_service.h"
#include "app/view_mobile/routes/customer_openers.h"
#include "app/view_mobile/routes/order_detail_opener.h"
#include "app/view_mobile/routes/order_start_openers.h"
#include "app/view_mobile/screens/create_table/create_table_screen.h"
#include "app/view_mobile/screens/order_detail/menu_row.h"
#include "app/view_mobile/screens/order_detail/top.h"
#include "app/view_mobile/shell/app.h"
#include "app/widgets/noto_sans_text.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScroller>
#include <QVBoxLayout>

namespace brevane::mobile {

namespace {

// Used twice in the constructor: to decide whether reservations are fetched at all, and to wrap
// the search field. Both must use the same key.
const QString kSearchReservationFeature = QStringLiteral("SEARCH_RESERVATION_INPUT");
const QString kCustomerCrmFeature = QStringLiteral("CUSTOMER_CRM_BUTTON");

// Plain text format matters because the labels also show customer and table names; with automatic
// detection, a name containing markup would be rendered as rich text.
QLabel *createOrderText(const QString &text, qreal size, int weight, QRgb colour, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(NotoSansText::font(size, weight));
    label->setWordWrap(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(colour));
    label->setPalette(palette);
    return label;
}

} // namespace

namespace create_order {

// Builds two alternative children in one column, the "no products" message and the scrolling rows.
// The message starts visible and the rows hidden, which matches an empty list until setProducts is
// called.
RecommendItems::RecommendItems(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("RecommendItems"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(0);
    m_message = createOrderText(brevane::tr(QStringLiteral("noData.noRecommendProduct")), 14, 400,
                                CommonColor::kTextColor, this);
    m_message->setObjectName(QStringLiteral("noRecommendProduct"));
    m_message->setAlignment(Qt::AlignCenter);
    column->addWidget(m_message, 1);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("recommendRows"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    m_scroll->viewport()->setAutoFillBackground(false);
    QScroller::grabGesture(m_scroll->viewport(), QScroller::TouchGesture);
    m_content = new QWidget;
    m_content->setAutoFillBackground(false);
    m_rowsLayout = new QVBoxLayout(m_content);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(0);
    // The trailing stretch pushes the rows to the top. It has to stay the last item, which is why
    // setProducts inserts rows by index instead of appending them.
    m_rowsLayout->addStretch(1);
    m_scroll->setWidget(m_content);
    column->addWidget(m_scroll, 1);
    m_scroll->hide();
}

// Replaces all rows instead of updating them. The old ones leave the layout at once, so only the
// stretch remains and the new indices start at 0: two lines go to positions 0 and 1, and the
// stretch ends at 2. An empty list brings the message back.
void RecommendItems::setProducts(const QList<OrderItem> &lines)
{
    for (MenuRow *row : std::as_const(m_rows)) {
        m_rowsLayout->removeWidget(row);
        // deleteLater keeps the row alive until the event loop runs, so it is hidden now to avoid
        // being drawn over its replacement.
        row->hide();
        row->deleteLater();
    }
    m_rows.clear();
    qsizetype index = 0;
    for (const OrderItem &line : lines) {
        MenuRowOptions options;
        options.showPrices = true;
        options.editable = false;
        auto *row = new MenuRow(line, index, options, m_content);
        m_rowsLayout->insertWidget(int(index), row);
        m_rows.append(row);
        ++index;
    }
    m_message->setVisible(m_rows.isEmpty());
    m_scroll->setVisible(!m_rows.isEmpty());
}

// Tests isHidden rather than isVisible, so the answer depends on what setProducts chose and not on
// whether the page itself is on screen yet.
QString RecommendItems::message() const
{
    return m_message->isHidden() ? QString() : m_message->text();
}

void RecommendItems::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor(CommonColor::grey500), 1.5, Qt::DashLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The inset of 1 keeps the outline inside the widget: a 1.5 wide pen reaches 0.75 to each side
    // of its path, so the outer edge lies 0.25 from the border and isn't clipped.
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
}

} // namespace create_order

// Order matters here: the order-start bloc must exist before it is connected and given events, and
// the widgets that onState touches must exist before its first call at the end.
CreateOrderScreen::CreateOrderScreen(std::optional<Reservation> reservation, QWidget *parent)
    : QWidget(parent), m_reservation(std::move(reservation)),
      m_tablecheck(makeBloc<TablecheckBloc>())
{
    setObjectName(QStringLiteral("CreateOrderScreen"));
    fillWhite(this);

    // The features as they are now: not fetched yet means no search and no CRM for good.
    AppFeatureBloc &features = App::instance().appFeatureBloc();
    if (features.isActive(kSearchReservationFeature)) {
        const MobileSettingData &window = App::instance().mobileSettingBloc().data();
        m_tablecheck->add(
            ETablecheckGet{QStringLiteral("before_seated"), window.beforeMinus, window.afterMinus});
    }
    m_orderStart = makeBloc<OrderStartBloc>(App::instance().posBloc().pos(),
                                            features.isActive(kCustomerCrmFeature));

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_bar = new AppBar(brevane::tr(QStringLiteral("title.orderDetail")), false, this);
    outer->addWidget(m_bar);

    m_column = new QVBoxLayout;
    m_column->setContentsMargins(0, 0, 0, 8);
    m_column->setSpacing(8);
    outer->addLayout(m_column, 1);
    // First header, built before any state has been read. It takes slot 0 of the column, and the
    // widgets added below follow it.
    rebuildTop();

    m_summary = new QWidget(this);
    m_summary->setObjectName(QStringLiteral("reservationSummary"));
    auto *summary = new QVBoxLayout(m_summary);
    summary->setContentsMargins(12, 0, 12, 0);
    summary->setSpacing(2);
    m_summaryFirst = createOrderText({}, 15, 600, CommonColor::textColor, m_summary);
    m_summarySecond = createOrderText({}, 14, 400, CommonColor::textColor, m_summary);
    summary->addWidget(m_summaryFirst);
    summary->addWidget(m_summarySecond);
    m_column->addWidget(m_summary);

    QPointer<CreateOrderScreen> self(this);
    m_search = new AutocompleteReservation(*m_tablecheck, [self](const Reservation &reservation) {
        if (self)
            self->handleSelectReservation(reservation);
    });
    m_searchWrapper =
        new FeatureWrapper(kSearchReservationFeature, m_search, nullptr, &features, this);
    auto *searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(12, 0, 12, 0);
    searchRow->addWidget(m_searchWrapper);
    m_column->addLayout(searchRow);

    m_recommendTitle = createOrderText(brevane::tr(QStringLiteral("recommend")), 18, 500,
                                       CommonColor::green500, this);
    m_recommendTitle->setObjectName(QStringLiteral("recommendTitle"));
    m_recommendTitle->setContentsMargins(12, 0, 12, 0);
    m_column->addWidget(m_recommendTitle);

    auto *recommendRow = new QHBoxLayout;
    recommendRow->setContentsMargins(12, 0, 12, 0);
    m_recommends = new create_order::RecommendItems(this);
    recommendRow->addWidget(m_recommends);
    m_column->addLayout(recommendRow, 1);

    auto *openRow = new QHBoxLayout;
    openRow->setContentsMargins(12, 0, 12, 0);
    openRow->addStretch(1);
    m_open = commonButton(brevane::tr(QStringLiteral("action.open")), this);
    m_open->setObjectName(QStringLiteral("action.open"));
    m_open->setFixedSize(100, 43);
    openRow->addWidget(m_open);
    m_openBusy = new QProgressBar(this);
    m_openBusy->setObjectName(QStringLiteral("openProgress"));
    // An equal minimum and maximum turns the bar into a busy indicator without a percentage, as
    // the length of the submit is unknown.
    m_openBusy->setRange(0, 0);
    m_openBusy->setTextVisible(false);
    m_openBusy->setFixedSize(100, 12);
    m_openBusy->hide();
    openRow->addWidget(m_openBusy, 0, Qt::AlignVCenter);
    m_column->addLayout(openRow);
    connect(m_open, &QPushButton::clicked, this, &CreateOrderScreen::handleOpenOrder);

    // Connected before the first event is added, so no state change is missed. The start event
    // goes in ahead of the reservation the page may have been opened with.
    connect(m_orderStart.get(), &BlocBase::stateChanged, this, &CreateOrderScreen::onState);
    m_orderStart->add(OrderStarted{});
    if (m_reservation)
        handleSelectReservation(*m_reservation);
    // Applies the current state without waiting for a signal. Until this call the reservation
    // summary is not hidden, so an empty one could show.
    onState();
}

// The bloc is a member and is destroyed after this body has run, so a signal sent late could reach
// a half-destroyed page. The warning dialog is detached too, so that its closing no longer
// triggers openOrder.
CreateOrderScreen::~CreateOrderScreen()
{
    disconnect(m_orderStart.get(), nullptr, this, nullptr);
    if (m_warning)
        m_warning->disconnect(this);
}

QString CreateOrderScreen::reservationSummaryText() const
{
    if (m_summary->isHidden())
        return {};
    return m_summaryFirst->text() + QLatin1Char('\n') + m_summarySecond->text();
}

// The header receives its data through its constructor, so a change means a new one, put in the
// same layout slot. The old header is hidden and deleted later rather than at once, because one of
// its own callbacks may have led to this rebuild.
void CreateOrderScreen::rebuildTop()
{
    QPointer<CreateOrderScreen> self(this);
    TopCallbacks callbacks;
    callbacks.onChangeGuest = [self] {
        if (self)
            self->handleChangeGuest();
    };
    callbacks.onChangeTable = [self](const QList<Table> &tables) {
        if (self)
            self->handleChangeTable(tables);
    };
    callbacks.onChangeCustomer = [self](const std::optional<Customer> &customer) {
        if (self)
            self->handleChangeCustomer(customer);
    };
    callbacks.onAddProductRecommends = [self](const QList<OrderItem> &products) {
        if (self)
            self->handleAddProductRecommends(products);
    };
    auto *top = new Top(m_tableName, m_guest, m_customer, QString(), std::move(callbacks), this);
    if (m_top) {
        m_column->replaceWidget(m_top, top);
        m_top->hide();
        m_top->deleteLater();
    } else {
        m_column->insertWidget(0, top);
    }
    m_top = top;
}

// Maps each bloc state to the page. The header fields change only on a loaded state, so during
// submit, error or warning the header keeps the last loaded values.
void CreateOrderScreen::onState()
{
    const OrderStartState &state = m_orderStart->state();
    const auto *loaded = get_if<OrderStartLoaded>(&state);
    if (loaded) {
        const OrderStart &start = loaded->orderStart;
        const std::optional<Table> first = start.firstTable();
        m_tableName = first ? first->name : QString();
        m_guest = start.guest;
        m_regionCode = start.regionCode;
        m_customer = start.customer;
        rebuildTop();
    }

    // The summary and the recommended products show only while the choices can be changed.
    const std::optional<Reservation> &reservation =
        loaded && loaded->orderStart.reservation ? loaded->orderStart.reservation : m_reservation;
    // The reservation held by the order takes precedence over the one the page was opened with;
    // the latter fills in while the order has none. The summary reads "phone - name" above "tables
    // - start time".
    if (loaded && reservation) {
        m_summaryFirst->setText(reservation->getPhoneNumber() + QStringLiteral(" - ") +
                                reservation->getFullNameCustomer());
        m_summarySecond->setText(reservation->getTableNames() + QStringLiteral(" - ") +
                                 reservation->getStartTime());
        m_summary->show();
    } else {
        m_summary->hide();
    }
    m_recommends->setVisible(loaded != nullptr);
    if (loaded)
        m_recommends->setProducts(loaded->orderStart.productRecommends);

    // The button and the busy bar swap places, so exactly one is shown and a second tap can't
    // submit again while the first is running.
    const bool submitting = holds_alternative<OrderStartSubmitInProgress>(state);
    m_open->setVisible(!submitting);
    m_openBusy->setVisible(submitting);

    // Reactions run once the holder has finished its step: it takes choices only when loaded.
    QPointer<CreateOrderScreen> self(this);
    // The action is queued with the page as context and checks the pointer again when it runs,
    // since the page may be destroyed in between.
    const auto later = [this, self](auto action) {
        QMetaObject::invokeMethod(
            this,
            [self, action] {
                if (self)
                    action(*self);
            },
            Qt::QueuedConnection);
    };
    if (const auto *error = get_if<OrderStartError>(&state)) {
        showError(error->message);
    } else if (const auto *warning = get_if<OrderStartWarning>(&state)) {
        showWarning(warning->message);
    } else if (const auto *complete = get_if<OrderStartComplete>(&state)) {
        // Copied out of the state because the queued action runs later, when the bloc may already
        // have moved on and the reference would no longer be valid.
        const OrderKey key = complete->orderKey;
        later([key](CreateOrderScreen &screen) { screen.openOrder(key); });
    } else if (const auto *request = get_if<OrderStartRequestRegisterCustomer>(&state)) {
        Customer customer = request->customer;
        // The phone number doubles as the unique code; a customer without one gets an empty code.
        // The result goes back to the bloc as an ordinary customer change.
        customer.uniqueCode = customer.phoneNumber.value_or(QString());
        later([customer](CreateOrderScreen &screen) { screen.handleChangeCustomer(customer); });
    } else if (const auto *conflict = get_if<OrderStartResolveConflictCustomer>(&state)) {
        const Customer crm = conflict->crmCustomer;
        const Customer tc = conflict->tcCustomer;
        later([crm, tc](CreateOrderScreen &screen) { screen.requestCreateUser(crm, tc); });
    }
}

// The message is shown as received, whereas showWarning passes its text through the translator as
// a key. An empty message falls back to a general title in both.
void CreateOrderScreen::showError(const QString &message)
{
    const QString text = message.isEmpty() ? brevane::tr(QStringLiteral("title.error")) : message;
    auto *content = NotoSansText::createNormalText(
        text, 15, {.maxLines = 0, .showFullText = true, .textAlign = Qt::AlignHCenter});
    content->setObjectName(QStringLiteral("createOrderError"));
    DialogService::showAlertDialog(content, this);
}

void CreateOrderScreen::showWarning(const QString &message)
{
    const QString text =
        message.isEmpty() ? brevane::tr(QStringLiteral("title.warning")) : brevane::tr(message);
    auto *title = NotoSansText::createNormalText(
        text, 14, {.maxLines = 0, .showFullText = true, .textAlign = Qt::AlignHCenter});
    title->setObjectName(QStringLiteral("createOrderWarning"));
    // Kept so that openOrder can wait for this dialog and the destructor can detach from it.
    m_warning =
        DialogService::showConfirmDialog(this, {}, {.onlyShowMessage = true, .title = title});
}

// Opens the order detail at most once: after m_opening is set, further calls return. If two calls
// wait for the same warning, the first to run opens the detail and the second stops at this check.
void CreateOrderScreen::openOrder(const OrderKey &key)
{
    if (m_opening)
        return;
    // A warning about the new order is read before its detail covers it.
    if (m_warning && m_warning->isVisible()) {
        QPointer<CreateOrderScreen> self(this);
        // Calls openOrder again through the event loop, so the dialog has finished closing by then
        // and the visibility test above lets the call pass.
        connect(m_warning.data(), &QDialog::finished, this, [self, key] {
            if (self)
                QMetaObject::invokeMethod(
                    self.data(),
                    [self, key] {
                        if (self)
                            self->openOrder(key);
                    },
                    Qt::QueuedConnection);
        });
        return;
    }
    // Does nothing when another page lies on top, as the detail would otherwise take the place of
    // a page that isn't this one.
    Navigator *navigator = Navigator::of(this);
    if (!navigator || navigator->currentPage() != this)
        return;
    m_opening = true;
    openOrderDetail(*navigator, {.key = key, .isCleaning = false, .tables = {}}, true,
                    m_onOrderClosed);
}

// Hands both versions of the customer to the registration page, and its result returns through
// handleChangeCustomer like a choice made in the header.
void CreateOrderScreen::requestCreateUser(const Customer &crmCustomer, const Customer &tcCustomer)
{
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        return;
    QPointer<CreateOrderScreen> self(this);
    openUserRegisterScreen(*navigator, {.customer = crmCustomer,
                                        .tcCustomer = tcCustomer,
                                        .needRegisterCrm = false,
                                        .onDone = [self](const Customer &customer) {
                                            if (self)
                                                self->handleChangeCustomer(customer);
                                        }});
}

void CreateOrderScreen::handleSelectReservation(const Reservation &reservation)
{
    m_orderStart->add(AddReservationToOrder{reservation});
}

// Opens the guest page filled with the current guest counts and region. The new values are not
// stored here; they go to the bloc and reach the header with the next loaded state.
void CreateOrderScreen::handleChangeGuest()
{
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        return;
    QPointer<CreateOrderScreen> self(this);
    navigator->push(new CreateTableScreen({}, m_guest, m_regionCode, false, std::nullopt), {},
                    [self](const QVariant &result) {
                        // Closing the page without a result map leaves the guests unchanged.
                        if (!self || result.typeId() != QMetaType::QVariantMap)
                            return;
                        QMap<QString, QString> guest;
                        const QVariantMap map = result.toMap();
                        // The bloc expects text values, so a number such as 2 is passed on as "2".
                        for (auto it = map.cbegin(); it != map.cend(); ++it)
                            guest.insert(it.key(), it.value().toString());
                        self->m_orderStart->add(AddGuestToOrder{guest});
                    });
}

void CreateOrderScreen::handleChangeTable(const QList<Table> &tables)
{
    if (!tables.isEmpty())
        m_orderStart->add(AddTableToOrder{tables});
}

// Unlike an empty table or product list, a missing customer is passed on, which is how the choice
// is cleared. The field is set at once, ahead of the bloc's answer.
void CreateOrderScreen::handleChangeCustomer(const std::optional<Customer> &customer)
{
    m_customer = customer ? std::optional<Customer>(customer->copyWiths()) : std::nullopt;
    m_orderStart->add(AddCustomerToOrder{m_customer});
}

void CreateOrderScreen::handleAddProductRecommends(const QList<OrderItem> &products)
{
    if (!products.isEmpty())
        m_orderStart->add(AddProductRecommendsrToOrder{products});
}

// Only sends the request; progress, failure and the finished order all arrive through onState.
void CreateOrderScreen::handleOpenOrder()
{
    m_orderStart->add(RequestCreateOrderOrTable{});
}

QWidget *CreateOrderScreen::open(Navigator &navigator,
                                 const std::optional<Reservation> &reservation,
                                 Navigator::ResultCallback onClosed)
{
    auto *screen = new CreateOrderScreen(reservation);
    // The order detail that replaces the screen hands its closing on too.
    screen->setOnOrderClosed(onClosed);
    // The callback was copied into the screen first and is moved here last; in the reverse order
    // the screen would receive an emptied one.
    return navigator.push(screen, {}, std::move(onClosed));
}

namespace {

// The comma expression runs the registration while this file's statics are initialised, so other
// code can open the page through the opener without including this class. The boolean itself
// carries no information.
const bool createOrderOpenerInstalled =
    (setCreateOrderScreenOpener(&CreateOrderScreen::open), true);

} // namespace

} // namespace brevane::mobile
