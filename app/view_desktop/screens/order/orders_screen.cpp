/*
 * Runs the editing of one order: registers the order route, builds the two panes and connects the
 * state holders with each other and with the widgets. start() settles which tables are meant, then
 * isInitTable() either asks the table-order holder to read an order or has the guest dialog open.
 * Taps and scans go to the catalog holder, whose states onCatalogState() turns into line events;
 * onTableOrderState() answers the order's own states with header values, dialogs, closing or
 * payment. Both ways of leaving set m_closing, after which closeScreen(), the sign-in handlers and
 * the payment callback do nothing.
 */
#include "app/view_desktop/screens/order/orders_screen.h"

#include "app/application/app_feature/app_feature_bloc.h"
#include "app/application/authentication/authentication_bloc.h"
#include "app/application/catalog/catalog_bloc.h"
#include "app/application/customer/customer_bloc.h"
#include "app/application/keyboard/keyboard_bloc.h"
#include "app/application/order_action_button/order_action_button_bloc.h"
#include "app/application/pos/pos_bloc.h"
#include "app/application/second_display/second_display_service.h"
#include "app/application/table/floor_tables.h"
#include "app/application/table_order/table_order_bloc.h"
#include "app/core/clock.h"
#include "app/core/common_color.h"
#include "app/core/translator.h"
#include "app/domain/data_request.h"
#include "app/ui_kit/owned_task.h"
#include "app/view_desktop/dialogs/dialog_service.h"
#include "app/view_desktop/dialogs/second_display_notice.h"
#include "app/view_desktop/screens/comment/open_dialog_note_product.h"
#include "app/view_desktop/screens/order/barcode_key_listener.h"
#include "app/view_desktop/screens/order/bottom/bottom_group_widget.h"
#include "app/view_desktop/screens/order/catalog/categories_group_widget.h"
#include "app/view_desktop/screens/order/catalog/products_group_widget.h"
#include "app/view_desktop/screens/order/guest/open_table_guest_dialog.h"
#include "app/view_desktop/screens/order/header/right_header_group_button_widget.h"
#include "app/view_desktop/screens/order/left_header/left_header_group_button_widget.h"
#include "app/view_desktop/screens/order/left_header/sold_out_button_widget.h"
#include "app/view_desktop/screens/order/lines/list_order_item_widget.h"
#include "app/view_desktop/screens/order/lines/order_reason_dialog.h"
#include "app/view_desktop/screens/order/topping/select_topping_dialog.h"
#include "app/view_desktop/screens/order/total_price_group_widget.h"
#include "app/view_desktop/screens/payment/payment_screen.h"
#include "app/view_desktop/shell/app.h"
#include "app/view_desktop/shell/route_generator.h"
#include "app/view_desktop/view_desktop_log.h"
#include "app/widgets/authorization/authorization_dialogs.h"
#include "app/widgets/authorization/sign_in_watch.h"
#include "app/widgets/buttons/dialog_button.h"
#include "app/widgets/navigation/navigator.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace brevane {

namespace {

// Initialized with the file's statics, so nothing may be needed from App at that point. The lambda
// body runs later, when the route is built, and only then is the argument read.
const RouteRegistration ordersScreenRoute(Routes::order, [](const RouteSettings &settings) {
    return new OrdersScreen(OrderScreenArguments::fromRouteArgument(settings.argument));
});

// A function-local static is built on first use, so it does not depend on the order in which other
// statics are initialized. It is shared by all order screens of the process; while it is empty,
// openGuestDialog() takes the screen's own dialog.
OrdersScreen::GuestDialog &ordersScreenGuestDialog()
{
    static OrdersScreen::GuestDialog dialog;
    return dialog;
}

// The header values of an order: [guest count, region code, start time].
QVariantList ordersScreenHeaderOf(const Order &order)
{
    // The third entry matters: setSizeOfGuest() takes the start time from it, and falls back to
    // the present time for a list of two. A loaded order therefore keeps its own start time.
    return {order.guest, order.regionCode, order.displayStartTime()};
}

} // namespace

void OrdersScreen::setGuestDialog(GuestDialog dialog)
{
    ordersScreenGuestDialog() = std::move(dialog);
}

// The order of the steps counts. The customer holder is made before the table-order holder that is
// given its pointer, and the holders exist before buildLayout() passes references to them to the
// widgets. start() comes after the connections because its events lead to states that the slots
// must see.
OrdersScreen::OrdersScreen(OrderScreenArguments arguments, QWidget *parent)
    : QWidget(parent), m_arguments(std::move(arguments))
{
    setObjectName(QStringLiteral("ordersScreen"));
    // Keystrokes of the barcode scanner reach the screen when no control takes them.
    setFocusPolicy(Qt::StrongFocus);
    // With several tables the first one stands for the order in the header and when it is loaded.
    // If only codes were given this is a default Table until start() has looked the records up.
    m_table = m_arguments.tables.isEmpty() ? Table{} : m_arguments.tables.first();

    m_orderActionButtonBloc = makeBloc<OrderActionButtonBloc>();
    m_catalogBloc = makeBloc<CatalogBloc>();
    m_customerBloc = makeBloc<CustomerBloc>();
    m_tableBloc =
        makeBloc<TableOrderBloc>(m_customerBloc.get(), App::instance().posBloc().pos(),
                                 std::nullopt, App::instance().appFeatureBloc().features());
    // Two separate number holders: this one serves the bottom group's quantity, the next one the
    // right header and the guest dialog. Clearing the quantity after an order event thus leaves
    // the other's value alone.
    m_keyboardQuantityBloc = makeBloc<KeyboardBloc>(qint64(0), 3);
    m_keyboardBloc = makeBloc<KeyboardBloc>(qint64(0), 3);

    m_barcode = new BarcodeKeyListener(this);
    connect(m_barcode, &BarcodeKeyListener::scanned, this, &OrdersScreen::onBarcode);

    buildLayout();
    connect(this, &OrdersScreen::headerChanged, this, &OrdersScreen::showHeader);
    connect(m_tableBloc.get(), &BlocBase::stateChanged, this, &OrdersScreen::onTableOrderState);
    connect(m_catalogBloc.get(), &BlocBase::stateChanged, this, &OrdersScreen::onCatalogState);
    // The order counts the stock of its products against the catalog as last loaded.
    QPointer<CatalogBloc> catalog = m_catalogBloc.get();
    // The guarded pointer is needed because the destructor resets the catalog holder before the
    // table-order holder that keeps this lookup. An empty answer covers three cases: no catalog,
    // an unknown code, and a product without a counted stock.
    m_tableBloc->setStockLookup([catalog](const QString &code) -> std::optional<qint64> {
        const Product *product = catalog ? catalog->findProduct(code) : nullptr;
        return product ? product->remainingQuantity : std::nullopt;
    });

    if (AuthenticationBloc *authentication = AuthorizationDialogs::appAuthenticationBloc())
        watchSignIns(*authentication, this, [this] { goOnAfterSignIn(); });
    watchSignInAgainCancelled(this, [this] { dropAfterCancelledSignIn(); });

    // The task runs at once up to its first suspension. With table records given, or with no
    // codes, there is none, so isInitTable() has already run when this line returns; with codes
    // the rest follows after the floor's tables have arrived.
    keepWhileAlive(this, start());
    m_catalogBloc->add(FetchingAllCategoriesRequested{});
    m_tableName = m_table.name;
    showHeader();
}

// Builds the complete argument set from the members each time, so a changed value must be stored
// before headerChanged is emitted. The callbacks go through a guarded pointer, since the header
// widget keeps them.
void OrdersScreen::showHeader()
{
    QPointer<OrdersScreen> self(this);
    RightHeaderGroupButtonWidget::Arguments arguments;
    arguments.tableName = m_tableName;
    arguments.guestText = m_sizeOfGuestText;
    arguments.guestCount = m_sizeOfGuest;
    arguments.regionCode = m_regionCode;
    arguments.currentArea = m_arguments.currentArea;
    arguments.startTime = m_startTime;
    arguments.onTableChanged = [self](const QString &name, const QString &id) {
        if (self)
            self->onTableChanged(name, id);
    };
    arguments.onGuestInformationChanged = [self](const TableGuestResult &result, QWidget *) {
        if (self)
            self->onGuestInformationChanged(result.numberOfGuest, result.regionCode,
                                            result.customer);
    };
    m_rightHeader->setArguments(std::move(arguments));
}

// The selected line is read before the dialog opens, so the note belongs to the line selected at
// that moment. The callback is taken by value and so lives in the coroutine until the dialog has
// closed; after the wait the screen may be gone, hence the test of `self`.
QCoro::Task<> OrdersScreen::openNote(std::function<void()> onClosed)
{
    QPointer<OrdersScreen> self(this);
    const qsizetype line = m_tableBloc->selectedIndex();
    QCoro::Task<QString> note = openDialogNoteProduct(this, line, m_tableBloc.get());
    co_await std::move(note);
    if (self && onClosed)
        onClosed();
}

OrdersScreen::~OrdersScreen()
{
    // The holders close in this order; their widgets go with the screen afterwards.
    m_catalogBloc.reset();
    // Goes before the customer holder, whose pointer it was given at construction.
    m_tableBloc.reset();
    m_orderActionButtonBloc.reset();
    m_keyboardQuantityBloc.reset();
    m_keyboardBloc.reset();
    m_customerBloc.reset();
}

void OrdersScreen::buildLayout()
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto *left = new QWidget(this);
    left->setObjectName(QStringLiteral("ordersLeftPane"));
    auto *leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    leftColumn->setSpacing(0);
    m_leftHeader = new LeftHeaderGroupButtonWidget(*m_orderActionButtonBloc, *m_tableBloc, left);
    leftColumn->addWidget(m_leftHeader);
    QPointer<OrdersScreen> self(this);
    m_products = new ProductsGroupWidget(
        *m_catalogBloc,
        [self](const Product &product) {
            if (self)
                self->onPressProduct(product);
        },
        true,
        [self](const QString &message) {
            if (self)
                self->openDialogNotifySoldOutItem(message);
        },
        m_orderActionButtonBloc.get(), left);
    // The grid gets a copy of the product with the stock that the open order leaves; the catalog's
    // record is not touched. onTableOrderState() calls refreshStock() so that the tiles follow the
    // order.
    m_products->setStockShown([self](const Product &product) -> Product {
        return self ? self->withStockLeft(product) : product;
    });
    leftColumn->addWidget(m_products, 1);
    m_categories = new CategoriesGroupWidget(*m_catalogBloc, left);
    leftColumn->addWidget(m_categories);
    row->addWidget(left, 1);

    auto *right = new QWidget(this);
    right->setObjectName(QStringLiteral("ordersRightPane"));
    // Fixed width here and stretch 1 on the left pane: extra window width goes to the catalog. The
    // fill below is needed because a plain child widget does not paint its palette's window colour
    // by itself.
    right->setFixedWidth(WindowHelper::adaptiveSize(400));
    right->setAutoFillBackground(true);
    QPalette white = right->palette();
    white.setColor(QPalette::Window, Qt::white);
    right->setPalette(white);
    auto *rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    rightColumn->setSpacing(0);
    // Starts with empty arguments; showHeader() at the end of the constructor fills them in.
    m_rightHeader = new RightHeaderGroupButtonWidget({}, *m_tableBloc, *m_keyboardBloc, right);
    rightColumn->addWidget(m_rightHeader);
    m_orderLines = new ListOrderItemWidget(m_tableBloc.get(), m_catalogBloc.get(), right);
    rightColumn->addWidget(m_orderLines, 1);
    m_totalBar = new TotalPriceGroupWidget(*m_tableBloc, right);
    rightColumn->addWidget(m_totalBar);
    m_bottomGroup = new BottomGroupWidget(m_tableBloc.get(), m_keyboardQuantityBloc.get(), right);
    m_bottomGroup->setNoteOpener([self](std::function<void()> onClosed) {
        if (!self)
            return;
        // Left to run: it calls `onClosed` once the dialog has closed.
        keepWhileAlive(self, self->openNote(std::move(onClosed)));
    });
    rightColumn->addWidget(m_bottomGroup);
    row->addWidget(right);
}

// Settles m_arguments.tables and m_table, then loads. With codes A and B of which the floor knows
// only B, the tables become just B. If it knows neither, or the tables cannot be decoded, both
// become bare records that carry nothing but their code.
QCoro::Task<> OrdersScreen::start()
{
    QPointer<OrdersScreen> self(this);
    // Tables handed over by code are looked up first: whether a table carries an open order
    // decides how the order is loaded.
    if (m_arguments.tables.isEmpty() && !m_arguments.tableCodes.isEmpty()) {
        const QStringList codes = m_arguments.tableCodes;
        QList<Table> all;
        try {
            all = co_await fetchFloorTables();
        } catch (const DecodeError &e) {
            qCWarning(lcViewDesktop).noquote() << "order screen: tables not read:" << e.what();
        }
        // The screen can be destroyed during the wait, so no member may be touched before this
        // test.
        if (!self)
            co_return;
        QList<Table> found;
        // The outer loop runs over the codes, so the result keeps their order and not the floor's.
        // The first code that is found becomes m_table.
        for (const QString &code : codes) {
            for (const Table &table : all) {
                if (table.idText() == code) {
                    found.append(table);
                    break;
                }
            }
        }
        if (found.isEmpty()) {
            // Without the record the table is still known by its code: a free table opens.
            for (const QString &code : codes) {
                Table table;
                table.id = Json(code.toStdString());
                found.append(table);
            }
        }
        m_arguments.tables = found;
        m_table = found.first();
        m_tableName = m_table.name;
        Q_EMIT headerChanged();
    }
    // From here on loadsAnOrder() can be relied on. Before it, m_table may still be the default
    // one, which is why the sign-in handlers ask for this flag before they judge whether an order
    // is missing.
    m_started = true;
    isInitTable();
}

// Picks one of three starts. Opened from the order list with order code 15, it reads order 15 of
// the given open date, and the header waits for the loaded order. A table that carries an order
// fills the header from its record at once and is then read. Everything else, a code of 0 from the
// order list included, leads to the guest dialog.
void OrdersScreen::isInitTable()
{
    if (m_arguments.isFromOrderList && m_arguments.orderCode != 0) {
        m_tableBloc->add(InitialOrderItemsRequested{std::nullopt, true, m_arguments.orderCode,
                                                    m_arguments.openDate});
        return;
    }
    if (!m_arguments.isFromOrderList && m_table.order) {
        setSizeOfGuest(ordersScreenHeaderOf(*m_table.order));
        m_tableBloc->add(InitialOrderItemsRequested{m_table, false, -1, QString()});
        return;
    }
    // A free table or a new order: the guest dialog opens once the screen is on screen.
    m_guestDialogDue = true;
    // The dialog can fall due before or after the first show. If the screen is already visible, as
    // after a slow table lookup, it is queued here; otherwise showEvent() queues it. The zero
    // timer lets the current event finish first, and is dropped if the screen is destroyed.
    if (isVisible())
        QTimer::singleShot(0, this, &OrdersScreen::openGuestDialog);
}

void OrdersScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Later shows, such as the return from the payment screen, must neither take the focus again
    // nor queue the guest dialog.
    if (m_firstShow) {
        m_firstShow = false;
        setFocus(Qt::OtherFocusReason);
        if (m_guestDialogDue)
            QTimer::singleShot(0, this, &OrdersScreen::openGuestDialog);
    }
}

void OrdersScreen::openGuestDialog()
{
    // Clearing the flag before the dialog opens makes sure that it opens once, even if more than
    // one timer was queued.
    if (!m_guestDialogDue)
        return;
    m_guestDialogDue = false;
    QPointer<OrdersScreen> self(this);
    auto done = [self](const QVariantList &values) {
        if (self)
            self->setSizeOfGuest(values);
    };
    if (const GuestDialog &dialog = ordersScreenGuestDialog()) {
        dialog(*this, done);
        return;
    }
    QList<Table> tables;
    if (!m_arguments.tables.isEmpty())
        tables = m_arguments.tables;
    // A result hands over two values, so the start time becomes the present time. No result hands
    // over an empty list, which setSizeOfGuest() takes as a cancel and leaves the screen.
    initOpenTableGuestDialog(
        this,
        [done](std::optional<OpenTableGuestResult> result) {
            if (result)
                done({result->guestCount, result->regionCode});
            else
                done({});
        },
        m_tableBloc.get(), tables, m_keyboardBloc.get(), App::instance().posBloc().pos(),
        App::instance().appFeatureBloc().isActive(QStringLiteral("CUSTOMER_CRM_BUTTON")));
}

// Example: [4, "R", "18:30"] shows four guests since 18:30, while [4, "R"] at five past nine shows
// 9:05. An empty list does more than clear the header: it also navigates away, so it must not be
// passed just to reset the values.
void OrdersScreen::setSizeOfGuest(const QVariantList &values)
{
    if (values.isEmpty()) {
        m_sizeOfGuest = 0;
        m_sizeOfGuestText.clear();
        m_regionCode.clear();
        m_startTime.clear();
        Q_EMIT headerChanged();
        // A cancelled guest dialog leaves the screen: back to the route it came from.
        if (Navigator *navigator = Navigator::of(this)) {
            const QString back = m_arguments.backRoute;
            // Set before the navigation, so that states and sign-in answers that still arrive do
            // not close the screen again. If the back route is on the stack, everything above it
            // is popped; if not, only one page goes.
            m_closing = true;
            if (navigator->routeStack().contains(back))
                navigator->popUntil(Navigator::withName(back));
            else
                navigator->pop();
        }
        return;
    }
    m_sizeOfGuest = values.value(0).toLongLong();
    m_sizeOfGuestText = QString::number(m_sizeOfGuest);
    m_startTime = values.size() >= 3
                      ? values.value(2).toString()
                      : Clock::instance().now().toLocalTime().toString(QStringLiteral("H:mm"));
    setRegionCode(values.value(1).toString());
    Q_EMIT headerChanged();
}

// Must keep the same conditions as the first two cases of isInitTable(). If they drift apart, the
// sign-in handlers would reload or close a screen that waits for its guest dialog, or miss an
// order that was never read.
bool OrdersScreen::loadsAnOrder() const
{
    return (m_arguments.isFromOrderList && m_arguments.orderCode != 0) ||
           (!m_arguments.isFromOrderList && m_table.order);
}

// A refused table opening comes first and ends the method, because its success asks for the order
// by itself. A read is repeated only when an order is expected, none is held and none is loading.
// Before m_started is set nothing needs repeating, as start() will call isInitTable() itself.
void OrdersScreen::goOnAfterSignIn()
{
    if (m_closing)
        return;
    if (m_catalogBloc->categories().isEmpty())
        m_catalogBloc->add(FetchingAllCategoriesRequested{});
    if (std::optional<OpenTableRequested> opening = m_tableBloc->takeRefusedOpening()) {
        m_tableBloc->add(std::move(*opening));
        return;
    }
    // The read of the tapped table's order was refused: it goes again, as the tap asked.
    if (m_started && loadsAnOrder() && !m_tableBloc->order() &&
        !holds_alternative<TableOrderLoading>(m_tableBloc->state()))
        isInitTable();
}

void OrdersScreen::dropAfterCancelledSignIn()
{
    if (m_closing)
        return;
    // Either reason is enough to leave. A screen that already has its order stays open after a
    // cancelled sign-in, and so does one that still waits for its table lookup, unless an opening
    // was refused.
    const bool refusedOpening = m_tableBloc->takeRefusedOpening().has_value();
    const bool orderMissing = m_started && loadsAnOrder() && !m_tableBloc->order();
    // Nothing was opened or read for the tap: the floor (or list) it came from, as it was.
    if (refusedOpening || orderMissing)
        closeScreen({});
}

void OrdersScreen::setRegionCode(const QString &code)
{
    m_regionCode = code;
}

// Splits the cases as isInitTable() does, but asks for the table's information instead of the
// order's lines. A new order without a recalled code or a table order matches neither case and
// sends nothing.
void OrdersScreen::fetchGeneralInformationTable()
{
    if (m_arguments.isFromOrderList && m_arguments.orderCode != 0) {
        m_tableBloc->add(FetchTableInformationRequested{std::nullopt, true, m_arguments.orderCode,
                                                        m_arguments.openDate});
    } else if (!m_arguments.isFromOrderList && m_table.order) {
        setSizeOfGuest(ordersScreenHeaderOf(*m_table.order));
        m_tableBloc->add(FetchTableInformationRequested{m_table, false, -1, QString()});
    }
}

void OrdersScreen::onTableChanged(const QString &name, const QString &id)
{
    m_tableName = name;
    Q_EMIT headerChanged();
    m_tableBloc->add(UpdateTableToOrderRequest{name, id});
}

void OrdersScreen::onGuestInformationChanged(qint64 numberOfGuest, const QString &regionCode,
                                             const std::optional<Customer> &customer)
{
    // Without a loaded order there is nothing to write the guests into: nothing is sent and the
    // header keeps its values.
    if (!m_tableBloc->order())
        return;
    // The holder has the new region before the server has agreed to it. onTableOrderState() sets
    // it back from the order if the two differ once the guest update is answered.
    m_tableBloc->add(SetRegionRequested{regionCode});
    // The holder writes the new values into its order once the server has taken them; the
    // header then follows the order, so a refused update leaves it showing the previous values.
    m_guestUpdatePending = true;
    m_tableBloc->add(UpdateGuestInformationRequest{numberOfGuest, customer, regionCode});
    fetchGeneralInformationTable();
}

// Works on a copy. A count of 2 left shows 2 and not sold out; 0 or less shows sold out. Without a
// count both values stay as the product brought them. The count is assigned and not subtracted, so
// applying this twice, as a scan does, gives the same result.
Product OrdersScreen::withStockLeft(const Product &product) const
{
    Product shown = product;
    if (const std::optional<qint64> left = m_tableBloc->stockLeft(product.code)) {
        shown.remainingQuantity = *left;
        shown.isSoldOut = *left <= 0;
    }
    return shown;
}

void OrdersScreen::onPressProduct(const Product &tapped)
{
    // The copy from the grid may say sold out merely because the open order holds the last
    // portion. The mark has to be toggled from the catalog's record; the tapped copy serves only
    // when the code is no longer found there.
    if (m_orderActionButtonBloc->isSoldOutMode()) {
        // The mark is the server's: it is toggled from the catalog's own record.
        const Product *held = m_catalogBloc->findProduct(tapped.code);
        m_catalogBloc->add(SoldOutProductRequested{held ? *held : tapped});
        return;
    }
    const Product product = withStockLeft(tapped);
    if (product.isSoldOut)
        return; // the grid has shown the sold-out notice
    // Products without toppings take this way too. onCatalogState() decides on the fetched result
    // whether a line is added directly or the topping dialog opens.
    m_catalogBloc->add(FetchToppingRequested{
        product, nullptr, App::instance().posBloc().pos().currentOpenDate, std::nullopt});
}

// A scan does not pass through the grid, which shows the notice for taps, so the notice is given
// here. In sold-out mode a sold-out product must go on, as that is how its mark is toggled.
void OrdersScreen::submitScanData(const Product &scanned)
{
    const Product product = withStockLeft(scanned);
    if (product.isSoldOut && !m_orderActionButtonBloc->isSoldOutMode()) {
        openDialogNotifySoldOutItem(brevane::tr(QStringLiteral("clientNotification.itemSoldOut")));
        return;
    }
    onPressProduct(product);
}

void OrdersScreen::onBarcode(const QString &code)
{
    // A code read while the scanner is paused is dropped, not kept for later. Otherwise the first
    // product whose barcode equals the code exactly is taken, and a code without a match brings up
    // an alert.
    if (m_tableBloc->isScanPaused())
        return;
    for (const Product &product : m_catalogBloc->scanList()) {
        if (product.barcd == code) {
            submitScanData(product);
            return;
        }
    }
    DialogService::showAlertDialog(brevane::tr(QStringLiteral("clientError.productNotFound")),
                                   this);
}

// The pause is tested before the listener sees the key, so keys typed during a pause never reach
// its handling. Keys that the listener does not take go on to the base class.
void OrdersScreen::keyPressEvent(QKeyEvent *event)
{
    // Nothing is scanned while a dialog that takes typing has paused the scanner.
    if (m_tableBloc && !m_tableBloc->isScanPaused() && m_barcode->handleKey(*event)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

QDialog *OrdersScreen::openDialogNotifySoldOutItem(const QString &message)
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("soldOutNotice"));
    content->setFixedSize(WindowHelper::adaptiveSize(400), WindowHelper::adaptiveSize(150));
    auto *column = new QVBoxLayout(content);
    auto *text = NotoSansText::createBoldText(message, WindowHelper::adaptiveSizePro(25),
                                              {.maxLines = 3, .textAlign = Qt::AlignHCenter});
    text->setObjectName(QStringLiteral("soldOutNoticeText"));
    column->addWidget(text, 1, Qt::AlignCenter);
    // The one answer is the main action, drawn as every dialog's is.
    auto *ok = new DialogButton(brevane::tr(QStringLiteral("action.ok")),
                                DialogButton::Kind::Primary, content);
    ok->setObjectName(QStringLiteral("soldOutNoticeOk"));
    ok->setDefault(true);
    ok->setFixedSize(WindowHelper::adaptiveSize(120), WindowHelper::adaptiveSize(44));
    column->addWidget(ok, 0, Qt::AlignHCenter);
    QDialog *dialog = DialogService::showDialogWithoutButtons(content, this);
    // The dialog may be gone by the time the button's click is handled, so it is reached through a
    // guarded pointer.
    QPointer<QDialog> guard(dialog);
    connect(ok, &QPushButton::clicked, content, [guard] {
        if (guard)
            guard->accept();
    });
    return dialog;
}

void OrdersScreen::onTableOrderState()
{
    if (!m_tableBloc)
        return;
    const TableOrderState &state = m_tableBloc->state();
    // The second display and the stock on the tiles are brought up to date before the state is
    // told apart, because several kinds of state can follow a change of the lines.
    if (SecondDisplayService::isSwitchedOn())
        observerOrderNext();
    if (m_products)
        m_products->refreshStock();
    if (holds_alternative<RefreshProductByTableOrderBloc>(state)) {
        // Queued: this state can come while the catalog holder is still announcing the state
        // that led to it (an option edit's new quantity), and every listener of that state must
        // see it before the catalog moves on.
        QPointer<CatalogBloc> catalog = m_catalogBloc.get();
        QMetaObject::invokeMethod(
            this,
            [catalog] {
                if (catalog)
                    catalog->add(RefreshProductRequested{});
            },
            Qt::QueuedConnection);
    } else if (holds_alternative<ClearValueKeyboardBloc>(state)) {
        m_keyboardQuantityBloc->add(ClearValue{false});
    } else if (const auto *reason = get_if<OpenDialogReasonMessageState>(&state)) {
        openReasonDialog(reason->wholeLine, reason->quantity);
    } else if (const auto *unknown = get_if<LostSendingUnknown>(&state)) {
        askAboutLostSending(unknown->lines, unknown->isPayment);
    } else if (holds_alternative<TableDetailLoadedSuccess>(state)) {
        // The loaded order replaces the header values taken from the table's record, and is their
        // first source for a recalled order.
        if (const std::optional<Order> &order = m_tableBloc->order())
            setSizeOfGuest(ordersScreenHeaderOf(*order));
    } else if (holds_alternative<OrderReadFailure>(state)) {
        orderNotRead();
    } else if (const auto *failure = get_if<OpenTableRequestFailure>(&state)) {
        if (failure->refused) {
            // The sign-in was refused: the shell asks for it over this screen, and the table
            // opens once somebody signs in (goOnAfterSignIn); cancelled, the screen leaves.
        } else if (failure->reported) {
            // The REST client's alert says what went wrong (a refused token says nothing): the
            // floor comes back under it, ready to open the table again.
            closeScreen({});
        } else {
            QPointer<OrdersScreen> self(this);
            DialogService::showAlertDialog(
                brevane::tr(QStringLiteral("clientError.openTableFailed")), this, [self] {
                    if (self)
                        self->closeScreen({});
                });
        }
    } else if (holds_alternative<OpenTableRequestSuccess>(state)) {
        // Opening a table does not load its lines here. The holder's own current table is read,
        // not m_table, which is still the record from before the opening.
        m_tableBloc->add(
            InitialOrderItemsRequested{m_tableBloc->currentTable(), false, -1, QString()});
    } else if (holds_alternative<OrderUpdateSuccess>(state) && m_guestUpdatePending) {
        // OrderUpdateSuccess also follows other changes, so the flag picks out the answer to a
        // guest update. It is cleared first, so that a state brought on by the region event below
        // is not taken for that answer. Example: the order has region A, staff choose B and the
        // server refuses; the holder still has B, so A is set again.
        m_guestUpdatePending = false;
        if (const std::optional<Order> &order = m_tableBloc->order()) {
            setSizeOfGuest(ordersScreenHeaderOf(*order));
            // A refused update leaves the holder's region as the order still has it.
            if (order->regionCode != m_tableBloc->regionCode())
                m_tableBloc->add(SetRegionRequested{order->regionCode});
        }
    }
    afterSending();
}

void OrdersScreen::orderNotRead()
{
    // The holder keeps the order as last read, with nothing to send or pay (the bottom group
    // asks it) until a read succeeds. With no order read before there is nothing to show: the
    // screen goes, and the floor (or the order list) it was opened from comes back under the
    // alert, ready for another tap.
    if (!m_tableBloc->order())
        closeScreen({});
}

void OrdersScreen::askAboutLostSending(const QStringList &lines, bool isPayment)
{
    // The answer comes later, when the holder may already be closed, so it is held by a guarded
    // pointer.
    QPointer<TableOrderBloc> holder = m_tableBloc.get();
    const auto answer = [holder, isPayment](bool sendAgain) {
        if (holder)
            holder->add(SettleLostSendingRequested{sendAgain, isPayment});
    };
    // The highlighted answer, the one Enter gives, sends nothing: a hurried tap never puts the
    // dish in the kitchen twice. Sending again is the other button.
    DialogService::ConfirmOptions options;
    options.okText = brevane::tr(QStringLiteral("action.sendNothing"));
    options.cancelText = brevane::tr(QStringLiteral("action.sendAgain"));
    // The buttons swap their usual roles: declining sends the lines again (true), and confirming
    // sends nothing (false). Labels and callbacks must be changed together.
    options.onDeclineCallback = [answer] { answer(true); };
    DialogService::showConfirmDialog(
        brevane::tr(QStringLiteral("clientNotification.lastSendUnknown"),
                    {lines.join(QStringLiteral("; "))}),
        this, [answer] { answer(false); }, std::move(options));
}

// Called after every state and acts on a successful sending alone. A plain send closes the screen
// and hands back the current area; a send for payment keeps this screen on the stack and opens the
// payment on top of it.
void OrdersScreen::afterSending()
{
    const auto *sent = get_if<UpdateProductToTableRequestSuccess>(&m_tableBloc->state());
    if (!sent)
        return;
    if (!sent->isPayment) {
        closeScreen(m_arguments.currentArea);
        return;
    }
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        return;
    // The first table of the screen; a recalled order without one goes with the order's table.
    const std::optional<Table> table =
        m_arguments.tables.isEmpty() ? m_tableBloc->currentTable() : std::optional(m_table);
    QList<Order> orders;
    if (const std::optional<Order> &order = m_tableBloc->order())
        orders << *order;
    const QVariantMap payment = PaymentScreen::routeArgument(table, orders, Routes::table);
    QPointer<OrdersScreen> self(this);
    // Runs when the payment screen hands back its result. If the way back has also removed this
    // screen, or it is already closing, there is no order left to refresh.
    navigator->pushNamed(Routes::payment, payment, [self](const QVariant &result) {
        if (!self || self->m_closing)
            return;
        // The order as the server holds it now. When the payment screen was left with its
        // payment's outcome unread, that read has just failed and been told: failing again it
        // is not told a second time, and the order shown stays.
        self->m_tableBloc->add(InitialOrderItemsRequested{
            std::nullopt, self->m_arguments.isFromOrderList, self->m_arguments.orderCode,
            self->m_arguments.openDate, result == PaymentScreen::leftWithOutcomeUnread()});
    });
}

void OrdersScreen::closeScreen(const QVariant &result)
{
    if (m_closing)
        return;
    // A pop removes the topmost page, so with another page on top it would take away the wrong
    // one. In that case m_closing stays false and a later call can still close the screen.
    Navigator *navigator = Navigator::of(this);
    if (!navigator || navigator->currentPage() != this)
        return;
    m_closing = true;
    navigator->pop(result);
}

void OrdersScreen::onCatalogState()
{
    if (!m_catalogBloc)
        return;
    const CatalogState &state = m_catalogBloc->state();
    // Read before any event is sent, so that all quantity steps of an option edit go to the same
    // line even if the selection moves meanwhile.
    const qsizetype selected = m_tableBloc->selectedIndex();
    if (const auto *failure = get_if<CatalogActionFailure>(&state)) {
        openDialogNotifySoldOutItem(failure->message);
    } else if (holds_alternative<SoldOutProductSuccess>(state)) {
        m_orderActionButtonBloc->add(SoldOutButtonPress{});
    } else if (const auto *fetched = get_if<FetchToppingSuccess>(&state)) {
        // A product that shows its options opens the dialog whatever addDirectly says. One without
        // options is added as fetched. One of the third kind is added as the catalog holder's
        // current product, not as the fetched one. Each line gets a copy of its own, apart from
        // the catalog's record.
        const std::optional<Product> &tapped = fetched->product;
        if (!tapped)
            return;
        if (tapped->isShow()) {
            openToppingDialog();
        } else if (tapped->isNoShow()) {
            if (fetched->addDirectly)
                m_tableBloc->add(AddProductToOrder{std::make_shared<Product>(*tapped), 1});
        } else if (tapped->isShowAndChoose()) {
            if (fetched->addDirectly && m_catalogBloc->product())
                m_tableBloc->add(
                    AddProductToOrder{std::make_shared<Product>(*m_catalogBloc->product()), 1});
        }
    } else if (holds_alternative<OpenDialogSelectTopping>(state)) {
        openToppingDialog();
    } else if (const auto *applied = get_if<ApplyToppingToProductRequestedSuccess>(&state)) {
        if (applied->product)
            m_tableBloc->add(
                AddProductToOrder{std::make_shared<Product>(*applied->product), applied->quantity});
    } else if (const auto *updated = get_if<UpdateToppingToProductRequestedSuccess>(&state)) {
        // The old quantity is copied first because the steps change it on the edited line. From 2
        // to 5 the first loop sends three plus events (i = 2, 3, 4); from 5 to 2 the second sends
        // three minus events of 1; equal quantities send none.
        const std::shared_ptr<OrderItem> &edited = m_catalogBloc->editedLine();
        const qint64 current = edited ? edited->quantity : 0;
        for (qint64 i = current; i < updated->quantity; ++i)
            m_tableBloc->add(PlusQuantityOrderItemRequested{selected});
        for (qint64 i = updated->quantity; i < current; ++i)
            m_tableBloc->add(MinusQuantityOrderItemRequested{selected, false, 1});
        // Comes after the loops, since `edited` refers to the holder's own pointer. The refresh
        // follows last, so that changed options show even when the quantity stayed the same.
        m_catalogBloc->clearEditedLine();
        m_tableBloc->add(RefreshOrderItemsRequest{});
    } else if (holds_alternative<UpdateToppingToHalfToppingRequestedSuccess>(state)) {
        m_tableBloc->add(RefreshOrderItemsRequest{});
    }
}

void OrdersScreen::openToppingDialog()
{
    // The guarded pointer turns null once the dialog is destroyed, which allows the next one
    // without any resetting here.
    if (m_toppingDialog)
        return; // one wizard at a time
    QPointer<OrdersScreen> self(this);
    OrderActionButtonBloc *mode = m_orderActionButtonBloc.get();
    m_toppingDialog = openDialogSelectTopping(
        this, *m_catalogBloc, *m_tableBloc, *m_orderActionButtonBloc,
        [self](QWidget *, const QString &message) {
            if (self)
                self->openDialogNotifySoldOutItem(message);
        },
        [mode](QWidget *parent) -> QWidget * {
            return new SoldOutButtonWidget(*mode, nullptr, parent);
        });
}

void OrdersScreen::openReasonDialog(bool wholeLine, qint64 quantity)
{
    // The request is put together from plain values, not taken by reference from the holder's
    // state, which the next event may replace.
    OpenDialogReasonMessageState request;
    request.wholeLine = wholeLine;
    request.quantity = quantity;
    openOrderReasonDialog(this, m_tableBloc.get(), m_catalogBloc.get(), request);
}

void OrdersScreen::observerOrderNext()
{
    // Only a changed order is mirrored; other states leave the second display as it is. Without an
    // order the request goes out with its order field unset.
    if (!holds_alternative<OrderUpdateSuccess>(m_tableBloc->state()))
        return;
    if (!SecondDisplayService::isConfigured())
        return;
    DataRequest request;
    if (const std::optional<Order> &order = m_tableBloc->order())
        request.order = order->toJson();
    request.isProcessPayment = false;
    mirrorOrderOnSecondDisplay(this, std::move(request));
}

} // namespace brevane
