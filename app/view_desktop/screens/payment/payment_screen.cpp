/*
 * Runs the payment screen between the route that opens it and the return to the tables. The route
 * argument becomes a table and orders, from which a payment holder is made beside a keypad holder.
 * Panels and dialogs post requests to the payment holder; each new state comes back through
 * onPaymentState(), which carries out one-time effects such as dialogs, navigation and the second
 * display, then schedules a rebuild. The rebuild refreshes the side columns and picks the centre
 * panel for the selected category, keeping some panels for reuse. Without orders there is no
 * payment holder, and most methods depend on that check.
 */
#include "app/view_desktop/screens/payment/payment_screen.h"

#include "app/application/authentication/authentication_bloc.h"
#include "app/application/second_display/second_display_service.h"
#include "app/core/file_reader.h"
#include "app/core/pipe.h"
#include "app/core/translator.h"
#include "app/domain/data_request.h"
#include "app/ui_kit/owned_task.h"
#include "app/view_desktop/dialogs/barrier_dialog.h"
#include "app/view_desktop/dialogs/dialog_service.h"
#include "app/view_desktop/screens/check_bill_screen/check_bill_screen.h"
#include "app/view_desktop/screens/payment/action_button_header_widget.h"
#include "app/view_desktop/screens/payment/detail_bill_separate_widget.h"
#include "app/view_desktop/screens/payment/e_payment_dialog.h"
#include "app/view_desktop/screens/payment/payment_by_cash_widget.h"
#include "app/view_desktop/screens/payment/payment_center.h"
#include "app/view_desktop/screens/payment/payment_center_credit.h"
#include "app/view_desktop/screens/payment/payment_center_disc.h"
#include "app/view_desktop/screens/payment/payment_center_item_disc.h"
#include "app/view_desktop/screens/payment/payment_center_split_bill.h"
#include "app/view_desktop/screens/payment/payment_center_voucher.h"
#include "app/view_desktop/screens/payment/payment_left.h"
#include "app/view_desktop/screens/payment/payment_right.h"
#include "app/view_desktop/screens/payment/select_customer_dialog.h"
#include "app/view_desktop/shell/app.h"
#include "app/view_desktop/shell/route_generator.h"
#include "app/view_desktop/view_desktop_log.h"
#include "app/widgets/authorization/authorization_dialogs.h"
#include "app/widgets/buttons/dialog_button.h"
#include "app/widgets/navigation/navigator.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/snack_bar.h"
#include "app/widgets/window_helper.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace brevane {

namespace {

// A static object, so the route's builder is handed over during static initialisation, without
// other code having to name this screen.
const RouteRegistration paymentRoute(Routes::payment, [](const RouteSettings &settings) {
    return PaymentScreen::fromRouteArgument(settings.argument);
});

// The payment holder's form of the e-payment dialog (the dialog also serves the check bill).
QCoro::Task<bool> openPaymentEPaymentDialog(QWidget *context, PaymentBloc *payment,
                                            AuthenticationBloc *authentication)
{
    return openEPaymentDialog(context, payment, authentication);
}

// Created on first use, which makes it independent of the order in which statics are initialised.
// Returned by reference so that the setter can replace it.
PaymentScreen::EPaymentDialogOpener &ePaymentDialogOpener()
{
    static PaymentScreen::EPaymentDialogOpener opener = openPaymentEPaymentDialog;
    return opener;
}

// True if the state is one of the listed types; the fold stops at the first match.
template <class... S> bool paymentStateIsOneOf(const PaymentState &state)
{
    return (holds_alternative<S>(state) || ...);
}

// The bill detail's category is compared by this text, while the other categories are compared
// through toWire().
const QString kPaymentDetailType = QStringLiteral("Detail");

// The route argument's orders as values, next to their texts.
const QString kOrderValuesKey = QStringLiteral("orderValues");

} // namespace

// Applies to the whole process, not to one screen. An empty opener restores the default; a dialog
// already open keeps the opener it was started with, as showEPaymentDialog() passes on a copy.
void PaymentScreen::setEPaymentDialogOpener(EPaymentDialogOpener opener)
{
    ePaymentDialogOpener() =
        opener ? std::move(opener) : EPaymentDialogOpener(openPaymentEPaymentDialog);
}

// Counterpart of fromRouteArgument(). A missing table is written as an empty text, which is read
// back as no table.
QVariantMap PaymentScreen::routeArgument(const std::optional<Table> &table,
                                         const QList<Order> &orders, const QString &backRoute)
{
    QStringList orderTexts;
    for (const Order &order : orders)
        orderTexts << QString::fromStdString(order.toJson().dump());
    return {{QStringLiteral("table"),
             table ? QString::fromStdString(table->toJson().dump()) : QString()},
            {QStringLiteral("orders"), orderTexts},
            {kOrderValuesKey, QVariant::fromValue(orders)},
            {QStringLiteral("backRoute"), backRoute}};
}

PaymentScreen *PaymentScreen::fromRouteArgument(const QVariant &argument)
{
    const QVariantMap map = argument.toMap();
    std::optional<Table> table;
    const QString tableText = map.value(QStringLiteral("table")).toString().trimmed();
    // The first character decides the reading: a text starting with a brace is parsed as a table,
    // while "A12" becomes a table with just that id. A table that cannot be parsed is logged and
    // left out, and the screen still opens.
    if (tableText.startsWith(QLatin1Char('{'))) {
        try {
            table = Table::fromJson(Json::parse(tableText.toStdString()));
        } catch (const std::exception &e) {
            qCWarning(lcViewDesktop).noquote() << "payment route: table not read:" << e.what();
        }
    } else if (!tableText.isEmpty()) {
        // Callers that know only the table's code (the split bill) pass the code.
        table = Table{};
        table->id = Json(tableText.toStdString());
    }
    QList<Order> orders;
    // The orders as they were handed over spare reading their texts again; a caller that built
    // the argument itself passes only the texts.
    const QVariant values = map.value(kOrderValuesKey);
    // The exact type is asked for, so a missing key, which gives an invalid variant, falls through
    // to the texts. An empty list of the right type is taken as it is.
    if (values.metaType() == QMetaType::fromType<QList<Order>>()) {
        orders = values.value<QList<Order>>();
    } else {
        try {
            for (const QVariant &text : map.value(QStringLiteral("orders")).toList())
                orders.append(Order::fromJson(Json::parse(text.toString().toStdString())));
        } catch (const std::exception &e) {
            // Orders that cannot be read open the screen without orders.
            qCWarning(lcViewDesktop).noquote() << "payment route: orders not read:" << e.what();
            // All or nothing: if the second of three texts cannot be read, the first, already
            // appended, is dropped too, so a partial set of bills is not offered for payment.
            orders.clear();
        }
    }
    QString backRoute = map.value(QStringLiteral("backRoute")).toString();
    if (backRoute.isEmpty())
        backRoute = Routes::table;
    // Made without a parent; whoever asked for the page has to take ownership of it.
    return new PaymentScreen(std::move(table), std::move(orders), backRoute);
}

PaymentScreen::PaymentScreen(std::optional<Table> table, QList<Order> orders, QString backRoute,
                             QWidget *parent)
    : QWidget(parent), m_table(std::move(table)), m_backRoute(std::move(backRoute)),
      m_keyboard(makeBloc<KeyboardBloc>(KeyboardValue(qint64(0)), 10))
{
    setObjectName(QStringLiteral("paymentScreen"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // This early return leaves the payment holder and the three columns unset. The header is made
    // with a null holder, and methods that could still be called must test m_payment first.
    if (orders.isEmpty()) {
        // Nothing to pay: only the way back.
        auto *column = new QVBoxLayout;
        column->addWidget(new ActionButtonHeaderWidget(nullptr, this));
        column->addStretch();
        row->addStretch(1);
        row->addLayout(column);
        return;
    }

    std::optional<User> user;
    if (AuthenticationBloc *auth = AuthorizationDialogs::appAuthenticationBloc())
        user = auth->state().user;
    // The orders are moved into the holder; from here on they are read through
    // m_payment->orders().
    m_payment = makeBloc<PaymentBloc>(m_table, user.value_or(User{}), std::move(orders),
                                      App::instance().posBloc().pos(),
                                      App::instance().appFeatureBloc().features());
    connect(m_payment.get(), &BlocBase::stateChanged, this, &PaymentScreen::onPaymentState);
    connect(m_keyboard.get(), &BlocBase::stateChanged, this, &PaymentScreen::onKeyboardState);
    // A forced sign-in may bring another staff member: the receipts name whoever is signed in.
    if (AuthenticationBloc *auth = AuthorizationDialogs::appAuthenticationBloc()) {
        // With the screen as context the connection ends with it. A state without a user is
        // ignored, so the last known name stays during a sign-out.
        connect(auth, &BlocBase::stateChanged, this, [this, auth] {
            if (m_payment && auth->state().user)
                m_payment->setUser(*auth->state().user);
        });
    }

    m_left = new PaymentLeft(*m_payment, this);
    m_centerArea = new QWidget(this);
    m_centerArea->setObjectName(QStringLiteral("paymentCenterArea"));
    auto *center = new QVBoxLayout(m_centerArea);
    const int pad = WindowHelper::adaptiveSize(6);
    center->setContentsMargins(pad, pad, pad, pad);
    // Must exist before the left column's refresh below: that refresh asks the holder to open, and
    // the states that follow reach onPaymentState(), which uses m_right.
    m_right = new PaymentRight(*m_payment, this);
    row->addWidget(m_left);
    row->addWidget(m_centerArea, 1);
    row->addWidget(m_right);
    // The left column's first build opens the screen.
    m_left->refresh();
}

PaymentScreen::~PaymentScreen()
{
    // The panels refer to the holders: they go first, then the keypad, then the payment holder.
    delete layout();
    // Left to itself, QWidget would delete its children after this class's members are gone, and
    // panels holding references to the holders would outlive them. Hence the children are deleted
    // here by hand.
    qDeleteAll(findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
    m_keyboard.reset();
    m_payment.reset();
}

// Reacts to one state of the payment holder. At most one branch runs; unless the screen has gone
// or is leaving, a rebuild follows.
void PaymentScreen::onPaymentState()
{
    // A copy, because the branches add new requests and the holder's state may move on, while the
    // pointers from get_if must stay valid.
    const PaymentState state = m_payment->state();
    if (SecondDisplayService::isSwitchedOn())
        sendToSecondDisplay(state);

    // Navigation and dialogs below may end in the deletion of this screen, so it is checked
    // through this pointer before any member is used again, also in answers that come later.
    QPointer<PaymentScreen> self(this);
    if (const auto *checkBill = get_if<TransferImageToCheckBillSuccess>(&state)) {
        if (Navigator *navigator = Navigator::of(this)) {
            navigator->pushNamed(Routes::checkBill, QVariant::fromValue(CheckBillArguments{
                                                        checkBill->table, checkBill->orders}));
        }
    } else if (holds_alternative<OpenDialogPaymentEmoneyState>(state)) {
        showEPaymentDialog();
    } else if (holds_alternative<OpenDialogConfirmState>(state)) {
        confirmChangeCustomerDialog([self] {
            if (self && self->m_payment)
                self->m_payment->add(ApplyCustomerRequest{});
        });
    } else if (paymentStateIsOneOf<NeedClearValueKeyboardState, PressUseCashTypeSuccess,
                                   ChangeCategoryPromotionSuccess, IncreQuantityCashSuccess>(
                   state)) {
        // These states start a new entry, so the keypad goes back to zero.
        m_keyboard->add(SetValue{true, KeyboardValue(qint64(0))});
    } else if (holds_alternative<SetQuantityPromotionItemDiscSuccess>(state)) {
        SnackBarUtil::createSnackBar(
            brevane::tr(QStringLiteral("clientNotification.quantityUpdateSuccess")))
            ->showOn(window());
    } else if (holds_alternative<FetchCategoryPromotionsSuccess>(state)) {
        // The arrival of the categories leads straight on to the request for the split bill's
        // screen; the rest of the opening is driven by the states that follow.
        m_payment->add(SplitBillScreenRequest{});
    } else if (holds_alternative<FetchPromotionsSuccess>(state) &&
               m_payment->currentIndex() != m_shownBill) {
        // A bill of a split was paid: its change is shown and the next bill starts with a clear
        // keypad.
        const Order paid = m_payment->orders().value(m_shownBill);
        // The paid bill is read through the old index before it is overwritten. When the holder
        // moves from bill 0 to 1, order 0 supplies the change and m_shownBill becomes 1, so the
        // next such state with the same index does not come here again.
        m_shownBill = m_payment->currentIndex();
        m_keyboard->add(SetValue{true, KeyboardValue(qint64(0))});
        // With 100000 received and 20000 change the dialog shows 20000; an exact payment shows
        // none.
        if (paid.cashReceived > 0 && paid.change > 0) {
            changeNotifyDialog(Pipe::currencyFormat(paid.change, m_payment->decimalPlaces()),
                               [](QDialog *dialog) {
                                   if (dialog)
                                       dialog->accept();
                               });
        }
    } else if (holds_alternative<PaymentLeaveAllowed>(state)) {
        Navigator *navigator = Navigator::of(this);
        // Leaves only from the top page and only once. If another page lies above, nothing is
        // popped and the state is handled like any other.
        if (navigator && navigator->currentPage() == this && !m_returned) {
            m_returned = true;
            // The page's result tells the caller when the outcome of a payment is still unknown;
            // otherwise it is empty.
            navigator->pop(m_payment->isPaymentOutcomeUnknown() ? leftWithOutcomeUnread()
                                                                : QVariant());
            return;
        }
    } else if (const auto *failure = get_if<PaymentRequestFailure>(&state)) {
        // A failure without a message is passed over silently, though the columns are still
        // rebuilt.
        if (failure->message)
            DialogService::showAlertDialog(*failure->message, this);
    } else if (const auto *success = get_if<PaymentRequestSuccess>(&state)) {
        // When change is due, the return to the tables waits for OK so the amount can be read;
        // otherwise it follows at once.
        if (success->showChange) {
            changeNotifyDialog(m_payment->strChange(), [self](QDialog *dialog) {
                if (dialog)
                    dialog->accept();
                if (self)
                    self->returnToTables();
            });
        } else {
            returnToTables();
        }
    }
    // A branch above may have closed the screen. `self` is tested first, as reading m_payment of a
    // deleted screen would already be an error.
    if (!self || !m_payment)
        return;
    // The pay button follows at once, so a second tap of a double tap finds it disabled.
    m_right->setPayHeld(m_ePaymentDialogOpen);
    // The columns follow on the next turn of the event loop, not inside the holder's signal, so
    // the panel whose tap caused this state is not replaced while its handler runs.
    scheduleRebuild();
}

// The keypad is shared by several panels; its applied value counts as a quantity here only while
// item discounts are selected.
void PaymentScreen::onKeyboardState()
{
    const auto *applied = get_if<KeyboardApply>(&m_keyboard->state());
    if (applied && m_payment &&
        m_payment->selectedCategoryType() == toWire(PaymentType::ItemDiscount))
        m_payment->add(SetQuantityPromotionRequest{applied->appliedValue});
}

// Joins several states into one rebuild: three changes in one turn start one timer. The timer is
// tied to the screen and does not fire after its deletion.
void PaymentScreen::scheduleRebuild()
{
    if (m_rebuildPending)
        return;
    m_rebuildPending = true;
    QTimer::singleShot(0, this, [this] { rebuildNow(); });
}

// Runs a pending rebuild at once. The timer's later call then finds the flag cleared and does
// nothing.
void PaymentScreen::rebuildNow()
{
    if (!m_rebuildPending)
        return;
    // Cleared before the work, so a state that arrives during the rebuild can schedule the next
    // one.
    m_rebuildPending = false;
    rebuild();
}

void PaymentScreen::rebuild()
{
    if (!m_payment)
        return;
    ++m_rebuilds;
    m_left->refresh();
    // While the holder works (the cash panel's notes on their way, mostly) the bill detail or
    // the cash panel is not made: made from a loading state, it would show what the answer then
    // replaces (no notes at all). The centre stays as it is meanwhile. Panels that show the
    // wait themselves are made as before.
    std::optional<QString> look = centerLook();
    const bool waitForAnswer =
        look && m_centerPanel && holds_alternative<PaymentLoading>(m_payment->state());
    // A panel stays if its look is unchanged. Categories without a look have nothing to compare,
    // so their panel is made again on every rebuild.
    if (!waitForAnswer && (!m_centerPanel || !look || look != m_centerLook)) {
        // Noted before the pointer is cleared; it decides below whether the new panel has to be
        // shown in this same turn.
        const bool replaced = m_centerPanel;
        if (m_centerPanel) {
            // The old panel hears nothing more from the holders while it waits to be deleted
            // or shown again.
            QObject::disconnect(m_keyboard.get(), nullptr, m_centerPanel, nullptr);
            QObject::disconnect(m_payment.get(), nullptr, m_centerPanel, nullptr);
            m_centerArea->layout()->removeWidget(m_centerPanel);
            m_centerPanel->hide();
            if (m_centerLook) {
                // Filed under the category it was made for, since the selection may have moved on
                // already. A category keeps one panel, so an older one in the slot is deleted.
                KeptPanel &slot = m_keptPanels[m_centerKind];
                if (slot.panel)
                    slot.panel->deleteLater();
                slot = KeptPanel{m_centerPanel, *m_centerLook};
            } else {
                m_centerPanel->deleteLater();
            }
            m_centerPanel = nullptr;
        }
        const QString kind = m_payment->selectedCategoryType();
        QWidget *panel = nullptr;
        bool kept = false;
        if (look) {
            const auto slot = m_keptPanels.find(kind);
            // Going from the detail to cash and back with an unchanged bill finds the same widget
            // again. If the bill changed meanwhile, a new one is built, and the outdated one stays
            // in its slot until the new one is put away.
            if (slot != m_keptPanels.end() && slot->panel && slot->look == *look) {
                panel = slot->panel;
                // A panel is either in the centre or in a slot, not in both: if it stayed listed,
                // putting it away again would find it as the older one and delete it.
                m_keptPanels.erase(slot);
                kept = true;
            }
        }
        // A kept cash panel had its connections from the keypad cut when it was put away, so it is
        // told to follow the keypad again before it shows.
        if (!panel)
            panel = buildCenterPanel();
        else if (auto *cash = qobject_cast<PaymentByCashWidget *>(panel))
            cash->followKeypad();
        // Look and category describe the panel from here on, and decide next time whether it stays
        // and where it is kept.
        m_centerLook = std::move(look);
        m_centerKind = kind;
        // There may be no panel, before a category is selected or the categories have arrived.
        // m_centerPanel then stays null, so the next rebuild tries again.
        if (panel) {
            m_centerPanel = panel;
            m_centerArea->layout()->addWidget(panel);
            if (replaced && m_centerArea->isVisible()) {
                // Shown in the turn that hid the old panel: a panel shown on the next turn, as a
                // widget added to a shown one is, leaves the window a frame to paint the centre
                // empty first. Given its place before it shows, so what it holds is laid out
                // once, at its size. The first panel shows with the rest of the screen.
                panel->setGeometry(m_centerArea->layout()->contentsRect());
                panel->show();
            } else if (kept) {
                // A kept panel was hidden on purpose.
                panel->show();
            }
        }
    }
    // The right column is refreshed also when the centre waits; it compares looks of its own.
    m_right->refresh();
}

// Describes what the centre would show, for the two categories whose panels can be kept. No value
// means the panel cannot be compared and has to be made anew. The category comes first in the
// text, so looks of different categories differ.
std::optional<QString> PaymentScreen::centerLook() const
{
    if (m_payment->orders().isEmpty())
        return std::nullopt;
    const QString &type = m_payment->selectedCategoryType();
    const QChar sep(0x1f);
    if (type == kPaymentDetailType)
        return type + sep + detailLook();
    if (type == toWire(PaymentType::Cash))
        return type + sep + PaymentByCashWidget::lookOf(*m_payment);
    return std::nullopt;
}

// Two bills of a split with equal contents still differ here by their index, so moving from one to
// the other does not leave a button aimed at the wrong bill.
QString PaymentScreen::detailLook() const
{
    const Order &order = m_payment->currentOrder();
    const QChar sep(0x1f);
    // Besides the bill, the split button's place and target.
    return orderDetailLook(order, m_payment->decimalPlaces()) + sep +
           QString::number(m_payment->orders().size()) + sep +
           QString::number(m_payment->currentIndex()) + sep +
           (m_payment->table() ? QString::fromStdString(m_payment->table()->toJson().dump())
                               : QString()) +
           sep + QString::fromStdString(order.orderCode.dump()) + sep + order.openDate + sep +
           Translator::instance().language();
}

// Makes the panel for the selected category, with the centre area as its parent so that it goes
// with the screen. Returns null while there is nothing to show; layout and showing are left to
// rebuild().
QWidget *PaymentScreen::buildCenterPanel()
{
    const QString &type = m_payment->selectedCategoryType();
    if (type == kPaymentDetailType)
        return new PaymentCenterSplitBill(*m_payment, m_centerArea);
    if (type == toWire(PaymentType::Cash))
        return new PaymentByCashWidget(*m_keyboard, *m_payment, m_centerArea);
    if (type == toWire(PaymentType::Discount))
        return new PaymentCenterDisc(*m_payment, m_centerArea);
    if (type == toWire(PaymentType::ItemDiscount))
        return new PaymentCenterItemDisc(*m_keyboard, *m_payment, m_centerArea);
    if (type == toWire(PaymentType::Voucher))
        return new PaymentCenterVoucher(*m_keyboard, *m_payment, m_centerArea);
    if (type == toWire(PaymentType::Credit))
        return new PaymentCenterCredit(PaymentCenterCredit::Kind::Credit, *m_keyboard, *m_payment,
                                       m_centerArea);
    if (type == toWire(PaymentType::EMoney))
        return new PaymentCenterCredit(PaymentCenterCredit::Kind::EMoney, *m_keyboard, *m_payment,
                                       m_centerArea);
    if (type.isEmpty())
        return nullptr;
    // Each type of state carries the categories, as the visitor has to compile for all of them.
    // The reference points into the holder's state and is used only in this function.
    const QList<Promotion> &categories =
        visit([](const auto &s) -> const QList<Promotion> & { return s.categoryPromotions; },
              m_payment->state());
    if (categories.isEmpty())
        return nullptr;
    return new PaymentCenter(*m_payment, m_centerArea);
}

void PaymentScreen::returnToTables()
{
    if (m_returned)
        return;
    // Set before navigating, so a second success or a repeated OK does not move the pages again.
    m_returned = true;
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        return;
    if (navigator->routeStack().contains(Routes::table)) {
        navigator->popUntil(Navigator::withName(Routes::table));
    } else {
        // Reached without the floor below (from the order list): the floor becomes the only
        // page.
        navigator->pushNamedAndRemoveUntil(Routes::table,
                                           [](const RouteSettings &) { return false; });
    }
}

void PaymentScreen::showEPaymentDialog()
{
    // One dialog at a time: the state asking for it may come again while it is open.
    if (m_ePaymentDialogOpen)
        return;
    const EPaymentDialogOpener &opener = ePaymentDialogOpener();
    // Also read by onPaymentState(), which passes it to the pay button with each state, so the
    // button stays held until the dialog has answered.
    m_ePaymentDialogOpen = true;
    m_right->setPayHeld(true);
    QPointer<PaymentScreen> self(this);
    // The coroutine gets its data as parameters, which are copied into its frame. Captures would
    // belong to the temporary lambda and be gone after the first suspension.
    keepWhileAlive(
        this, [](QPointer<PaymentScreen> self, EPaymentDialogOpener opener) -> QCoro::Task<> {
            const bool paid = co_await opener(self, self->m_payment.get(),
                                              AuthorizationDialogs::appAuthenticationBloc());
            // The wait can last longer than the screen, so nothing of it is used before this test.
            if (!self || !self->m_payment)
                co_return;
            self->m_ePaymentDialogOpen = false;
            self->m_right->setPayHeld(false);
            // The payment is completed only when the dialog reports it as paid; otherwise the
            // screen simply becomes usable again.
            if (paid)
                self->m_payment->add(HandlePaymentRequest{false});
        }(self, opener));
}

// Chooses a message by the type of state and sends it without holding up the payment. States not
// listed here send nothing.
void PaymentScreen::sendToSecondDisplay(const PaymentState &state)
{
    if (!SecondDisplayService::isConfigured())
        return;
    // Filled with JSON made now, so the message keeps the order as it was at this state, even if
    // the payment moves on before it is sent.
    DataRequest payload;
    QString tag;
    const Order &order = m_payment->currentOrder();
    if (paymentStateIsOneOf<FetchPromotionsSuccess, FetchPromotionsSuccessAndHideIndicator,
                            IncreQuantityCashSuccess, CashInSuccess,
                            SelectEMoneyPaymentRequestSuccess>(state)) {
        tag = SecondDisplayMessage::showOrder();
        payload.order = order.toJson();
    } else if (holds_alternative<OpenDialogPaymentEmoneyState>(state)) {
        tag = SecondDisplayMessage::openEPayment();
        payload.order = order.toJson();
        payload.pos = m_payment->posInformation().toJson();
    } else if (const auto *started = get_if<GetEPaymentInformationSuccess>(&state)) {
        tag = SecondDisplayMessage::toggleQr();
        payload.order = order.toJson();
        payload.pos = m_payment->posInformation().toJson();
        if (started->information)
            payload.ePaymentInformation = started->information->toJson();
    } else if (const auto *closed = get_if<CloseEPaymentDialogRequestSuccess>(&state)) {
        tag = SecondDisplayMessage::closeEPayment();
        payload.order = order.toJson();
        payload.pos = m_payment->posInformation().toJson();
        // Tells the display whether the dialog closed after a success.
        payload.isProcessPayment = closed->isSuccess;
    } else if (holds_alternative<EPaymentQRCodeExpired>(state)) {
        // Sent under the same tag as a new QR code, but without payment information.
        tag = SecondDisplayMessage::toggleQr();
        payload.order = order.toJson();
        payload.pos = m_payment->posInformation().toJson();
    } else {
        return;
    }
    // Each message travels on its own connection; the screen does not wait for it.
    QPointer<PaymentScreen> self(this);
    keepWhileAlive(
        this, [](QPointer<PaymentScreen> self, DataRequest payload, QString tag) -> QCoro::Task<> {
            // Caught inside the coroutine, so a failed transmission ends in the log.
            try {
                const SecondDisplayOutcome outcome =
                    co_await SecondDisplayService::mirror(payload, tag);
                // Only an unreachable display is reported to the user, and only while the screen
                // still exists.
                if (self && outcome == SecondDisplayOutcome::Unreachable)
                    DialogService::showAlertDialog(
                        brevane::tr(QStringLiteral("apiError.connectFailed")), self);
            } catch (const std::exception &error) {
                // The payment goes on whatever the display does.
                qCWarning(lcViewDesktop).noquote() << "second display failed:" << error.what();
            }
        }(self, std::move(payload), tag));
}

// Shows the change with a single OK. The button does not close the dialog itself: `onOk` receives
// it and has to accept it, and an empty `onOk` leaves it open.
QDialog *PaymentScreen::changeNotifyDialog(const QString &changeText,
                                           std::function<void(QDialog *)> onOk)
{
    auto *dialog = new BarrierDialog(this, false);
    dialog->setObjectName(QStringLiteral("changeNotifyDialog"));
    auto *content = new QWidget(dialog->card());
    content->setMinimumSize(WindowHelper::adaptiveSize(200), WindowHelper::adaptiveSize(150));
    auto *column = new QVBoxLayout(content);
    const qreal size = WindowHelper::adaptiveSizePro(20);
    TextElement *title = NotoSansText::createBoldText(
        brevane::tr(QStringLiteral("payment.changeByCash")), size, {.textAlign = Qt::AlignHCenter});
    TextElement *change =
        NotoSansText::createBoldText(changeText, size, {.textAlign = Qt::AlignHCenter});
    change->setObjectName(QStringLiteral("changeText"));
    column->addWidget(title);
    column->addWidget(change);
    column->addStretch();
    // Becomes null when the dialog is deleted, which is why the callbacks test their argument.
    QPointer<QDialog> guard(dialog);
    auto *ok = new DialogButton(brevane::tr(QStringLiteral("action.ok")),
                                DialogButton::Kind::Primary, content);
    QObject::connect(ok, &QPushButton::clicked, content, [guard, onOk] {
        if (onOk)
            onOk(guard);
    });
    ok->setObjectName(QStringLiteral("changeOk"));
    // Enter answers OK, as a tap on it does.
    ok->setDefault(true);
    column->addWidget(ok, 0, Qt::AlignHCenter);
    dialog->cardLayout()->addWidget(content);
    DialogService::track(dialog);
    dialog->present();
    return dialog;
}

// Asks before the customer is changed. Here `onOk` gets no dialog, unlike in changeNotifyDialog();
// the caller guards its own lifetime inside it.
QDialog *PaymentScreen::confirmChangeCustomerDialog(std::function<void()> onOk)
{
    auto *dialog = new BarrierDialog(this, true);
    dialog->setObjectName(QStringLiteral("confirmChangeCustomerDialog"));
    auto *content = new QWidget(dialog->card());
    content->setFixedSize(WindowHelper::adaptiveSize(400), WindowHelper::adaptiveSize(160));
    auto *column = new QVBoxLayout(content);
    column->addWidget(NotoSansText::createBoldText(
        brevane::tr(QStringLiteral("payment.doYouWantToChangeCustomer")),
        WindowHelper::adaptiveSizePro(20), {.maxLines = 2, .textAlign = Qt::AlignHCenter}));
    column->addStretch();
    // The shared helper receives the content and its column after the stretch, so what it adds to
    // the column comes at the bottom.
    return presentCancelOkDialog(dialog, content, column, QStringLiteral("confirmCustomer"),
                                 std::move(onOk));
}

} // namespace brevane
