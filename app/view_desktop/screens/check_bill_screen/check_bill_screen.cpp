/*
 * Registers the check-bill route, builds the screen around a check-bill holder and a keypad
 * holder, and turns the check-bill holder's states into dialogs, keypad resets, follow-up events
 * and the way out. The panels get the holders at construction; each state change then runs
 * onState(), which may first copy the bill to the second display and then takes at most one
 * branch. Successful payment, a granted leave and the back button meet in returnBelow(), where
 * m_leaving lets the screen be left once. Dialog and coroutine callbacks can outlive the screen,
 * so they hold QPointers and test them before use.
 */
#include "app/view_desktop/screens/check_bill_screen/check_bill_screen.h"

#include "app/application/app_feature/app_feature_bloc.h"
#include "app/application/authentication/authentication_bloc.h"
#include "app/application/pos/pos_bloc.h"
#include "app/application/second_display/second_display_service.h"
#include "app/core/file_reader.h"
#include "app/core/pipe.h"
#include "app/core/translator.h"
#include "app/domain/data_request.h"
#include "app/ui_kit/owned_task.h"
#include "app/view_desktop/dialogs/barrier_dialog.h"
#include "app/view_desktop/dialogs/dialog_service.h"
#include "app/view_desktop/screens/check_bill_screen/check_bill_bills_strip.h"
#include "app/view_desktop/screens/check_bill_screen/check_bill_center.h"
#include "app/view_desktop/screens/check_bill_screen/check_bill_e_payment_holder.h"
#include "app/view_desktop/screens/check_bill_screen/check_bill_left.h"
#include "app/view_desktop/screens/check_bill_screen/check_bill_right.h"
#include "app/view_desktop/shell/app.h"
#include "app/view_desktop/shell/route_generator.h"
#include "app/view_desktop/view_desktop_log.h"
#include "app/widgets/authorization/authorization_dialogs.h"
#include "app/widgets/buttons/dialog_button.h"
#include "app/widgets/navigation/navigator.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace brevane {

namespace {

// The arguments of "/checkbill-route": CheckBillArguments, or the map the openers send
// ({"table": code, "tableName", "orders": [order JSON texts], "backRoute"}); none when they hold
// no order that can be read.
std::optional<CheckBillArguments> checkBillRouteArguments(const QVariant &argument)
{
    // canConvert() alone would also accept a value of another type that can be converted, so the
    // stored type has to match as well.
    if (argument.canConvert<CheckBillArguments>() &&
        argument.metaType() == QMetaType::fromType<CheckBillArguments>())
        return argument.value<CheckBillArguments>();
    // An argument of another type, an empty QVariant included, gives no arguments, and the route
    // then shows the unknown-route page.
    if (argument.metaType() != QMetaType::fromType<QVariantMap>())
        return std::nullopt;
    const QVariantMap map = argument.toMap();
    CheckBillArguments arguments;
    for (const QString &text : map.value(QStringLiteral("orders")).toStringList()) {
        // Exceptions are switched off, so malformed text gives a discarded value instead of a
        // throw. That value is not an object, and neither is valid JSON such as "[1]", so one test
        // skips both.
        const Json order = Json::parse(text.toStdString(), nullptr, false);
        if (!order.is_object()) {
            qCWarning(lcViewDesktop) << "check bill: an order that cannot be read was left out";
            continue;
        }
        // The readable orders keep their sequence: of three texts with a broken second one, the
        // first and the third are settled.
        arguments.orders.append(Order::fromJson(order));
    }
    const QString tableCode = map.value(QStringLiteral("table")).toString();
    // A table is made only when there is a code; a "tableName" without one is ignored.
    if (!tableCode.isEmpty()) {
        Table table;
        table.id = Json(tableCode.toStdString());
        table.name = map.value(QStringLiteral("tableName")).toString();
        arguments.table = table;
    }
    // Asking for the key first keeps the default "/table" when the opener sent no route.
    if (map.contains(QStringLiteral("backRoute")))
        arguments.backRoute = map.value(QStringLiteral("backRoute")).toString();
    return arguments;
}

// "/checkbill-route" opens the screen only with at least one order to settle.
const RouteRegistration checkBillRoute(Routes::checkBill,
                                       [](const RouteSettings &settings) -> QWidget * {
                                           std::optional<CheckBillArguments> arguments =
                                               checkBillRouteArguments(settings.argument);
                                           // A map whose orders were all left out still gives
                                           // arguments, with an empty list, so the list is tested
                                           // as well as the optional.
                                           if (!arguments || arguments->orders.isEmpty())
                                               return RouteGenerator::onUnknownRoute(settings);
                                           return new CheckBillScreen(std::move(*arguments));
                                       });

// The states the second display follows, and the tag each is sent under.
std::optional<QString> checkBillMirrorTag(const QString &stateName)
{
    // These names are matched against the text of checkBillStateName(), so renaming a state there
    // without changing it here would silently stop its mirroring.
    static const QStringList showOrder = {QStringLiteral("FetchPromotionsSuccess"),
                                          QStringLiteral("FetchPromotionsSuccessAndHideIndicator"),
                                          QStringLiteral("IncreQuantityCashSuccess"),
                                          QStringLiteral("CashInSuccess"),
                                          QStringLiteral("SelectEMoneyPaymentRequestSuccess")};
    if (showOrder.contains(stateName))
        return SecondDisplayMessage::showOrder();
    if (stateName == QLatin1String("OpenDialogPaymentEmoneyState"))
        return SecondDisplayMessage::openEPayment();
    return std::nullopt;
}

// The routes a successful check bill or the back button returns to, nearest first.
bool checkBillReturnTarget(const QString &name)
{
    // The order of these comparisons carries no meaning; the nearest target is found by the
    // downward walk in returnBelow().
    return name == Routes::table || name == Routes::orderList || name == Routes::top;
}

} // namespace

// The arguments are moved into the member first, and the code below reads them only from there.
// Both holders are made before the panels, which take plain pointers to them.
CheckBillScreen::CheckBillScreen(CheckBillArguments arguments, QWidget *parent)
    : QWidget(parent), m_arguments(std::move(arguments))
{
    App &app = App::instance();
    AuthenticationBloc *authentication = AuthorizationDialogs::appAuthenticationBloc();
    // Without an authentication holder or a signed-in user this stays empty, and the check-bill
    // holder starts with a default User.
    const std::optional<User> user =
        authentication ? authentication->state().user : std::optional<User>();
    m_keyboardBloc = makeBloc<KeyboardBloc>(KeyboardValue(qint64(0)), 10);
    m_checkBillBloc = makeBloc<CheckBillBloc>(user.value_or(User{}), m_arguments.orders,
                                              app.posBloc().pos(), app.appFeatureBloc().features());

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_left = new CheckBillLeft(m_checkBillBloc.get(), this);
    m_center = new CheckBillCenter(m_checkBillBloc.get(), m_keyboardBloc.get(), this);
    m_right = new CheckBillRight(
        m_checkBillBloc.get(),
        [this] {
            // After a post whose outcome is unknown the holder reads the server first, and the
            // bills it accepted are printed; the screen closes on its answer (to the floor with
            // the receipt when it was recorded).
            if (m_checkBillBloc->leavesThroughTheServer())
                m_checkBillBloc->add(CheckBillLeaveRequest{});
            else
                returnBelow();
        },
        nullptr, this);
    // The bills of a split, each checked, above the centre.
    m_bills = new CheckBillBillsStrip(m_checkBillBloc.get(), this);
    // The strip keeps its own height and the centre, with stretch 1, takes the rest. In the outer
    // row it is the middle column that grows, between the left and right ones.
    auto *middle = new QVBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    middle->addWidget(m_bills);
    middle->addWidget(m_center, 1);
    row->addWidget(m_left);
    row->addLayout(middle, 1);
    row->addWidget(m_right);

    // The slot takes nothing from the signal and reads the holder's state at the moment it runs.
    QObject::connect(m_checkBillBloc.get(), &BlocBase::stateChanged, this,
                     [this] { onState(m_checkBillBloc->state()); });
    // A forced sign-in may bring another staff member: the receipts name whoever is signed in.
    if (authentication) {
        // A state without a user, such as after a sign-out, leaves the previous user in place. The
        // holder is tested because the destructor resets it before the connection ends with the
        // QObject part of the screen.
        QObject::connect(authentication, &BlocBase::stateChanged, this, [this, authentication] {
            if (m_checkBillBloc && authentication->state().user)
                m_checkBillBloc->setUser(*authentication->state().user);
        });
    }
}

CheckBillScreen::~CheckBillScreen()
{
    // The keypad first, then the check bill; printing it started runs on.
    m_keyboardBloc.reset();
    // The explicit resets are what gives this order: left to themselves, members are destroyed in
    // reverse order of declaration, which would drop the check-bill holder before the keypad.
    m_checkBillBloc.reset();
}

// The branches form one else-if chain, so a state that fits two tests takes the earlier one.
// Mirroring stands outside the chain and comes first, because a branch may add further events or
// leave the screen.
void CheckBillScreen::onState(const CheckBillState &state)
{
    if (SecondDisplayService::isSwitchedOn())
        observerOrderNext(state);
    if (holds_alternative<CheckBillOpenEPaymentDialog>(state)) {
        openEPayment();
    } else if (holds_alternative<CheckBillClearKeyboardState>(state) ||
               holds_alternative<CheckBillCashTypeToggled>(state) ||
               holds_alternative<CheckBillCategoryChanged>(state) ||
               holds_alternative<CheckBillCashQuantityApplied>(state)) {
        // Each of these states begins a new entry, so digits typed before it must not run on into
        // the next amount.
        m_keyboardBloc->add(SetValue{true, KeyboardValue(qint64(0))});
    } else if (holds_alternative<CheckBillPromotionsLoaded>(state) &&
               m_checkBillBloc->currentOrderIndex() != m_shownBill) {
        // One of the orders was paid: its change is shown and the next one starts with a clear
        // keypad.
        const Order paid = m_checkBillBloc->orders().value(m_shownBill);
        // Moved on before the dialog opens, so that another promotions state for the same bill
        // does nothing. With two orders and the first paid, the index goes from 0 to 1: order 0 is
        // read as the paid one, m_shownBill becomes 1, and later loads find 1 equal to 1.
        m_shownBill = m_checkBillBloc->currentOrderIndex();
        m_keyboardBloc->add(SetValue{true, KeyboardValue(qint64(0))});
        // Both amounts have to be above zero, so a bill settled without cash or with the exact sum
        // moves on without a dialog. OK only closes this one; the screen stays for the next bill.
        if (paid.cashReceived > 0 && paid.change > 0) {
            changeNotifyDialog(Pipe::currencyFormat(paid.change, m_checkBillBloc->decimalDigits()),
                               this, [](QDialog *dialog) { dialog->accept(); });
        }
    } else if (holds_alternative<CheckBillCategoriesLoaded>(state)) {
        // Asked after every element has seen this state, so none of them misses it.
        QPointer<CheckBillBloc> bloc = m_checkBillBloc.get();
        // The queued call runs once control is back in the event loop. With the screen as its
        // context, Qt drops the call if the screen is deleted before then.
        QMetaObject::invokeMethod(
            this,
            [bloc] {
                if (bloc)
                    bloc->add(CheckBillDetailViewRequest{});
            },
            Qt::QueuedConnection);
    } else if (holds_alternative<CheckBillLeaveAllowed>(state)) {
        returnBelow();
    } else if (const auto *failure = get_if<CheckBillPaymentFailure>(&state)) {
        // A failure without a message changes nothing on the screen.
        if (failure->message)
            DialogService::showAlertDialog(*failure->message, this);
    } else if (const auto *success = get_if<CheckBillRequestSuccess>(&state)) {
        // When there is change to hand out, the screen waits for OK before it leaves, so the
        // amount stays readable. The dialog is closed first, and the screen is tested again before
        // it navigates.
        if (success->showChange) {
            QPointer<CheckBillScreen> self(this);
            changeNotifyDialog(m_checkBillBloc->strChange(), this, [self](QDialog *dialog) {
                dialog->accept();
                if (self)
                    self->returnBelow();
            });
        } else {
            returnBelow();
        }
    } else if (holds_alternative<CheckBillConfirmCustomerDialog>(state)) {
        // The new customer is requested only from the dialog's callback; opening the dialog
        // changes nothing in the bill.
        QPointer<CheckBillBloc> bloc = m_checkBillBloc.get();
        auto *text = NotoSansText::createBoldText(
            brevane::tr(QStringLiteral("payment.doYouWantToChangeCustomer")),
            WindowHelper::adaptiveSizePro(18), BoldTextOptions{{}, 0, {}, 2, Qt::AlignHCenter});
        DialogService::showConfirmDialog(text, this, [bloc] {
            if (bloc)
                bloc->add(CheckBillApplyCustomerRequest{});
        });
    }
}

void CheckBillScreen::openEPayment()
{
    // One dialog at a time: a second request while it is open is the same payment.
    if (m_ePaymentOpen)
        return;
    // Set before the coroutine starts, because its body runs at once up to the first suspension
    // and a second request could arrive while the dialog is open.
    m_ePaymentOpen = true;
    QPointer<CheckBillScreen> self(this);
    // The lambda captures nothing and takes the pointer as a parameter: parameters are copied into
    // the coroutine's frame, while captures would die with the temporary lambda at the first
    // suspension.
    keepWhileAlive(this, [](QPointer<CheckBillScreen> self) -> QCoro::Task<> {
        const bool paid =
            co_await openEPaymentDialog(self, checkBillEPaymentHolder(self->m_checkBillBloc.get()),
                                        AuthorizationDialogs::appAuthenticationBloc());
        // The screen may have been closed while the dialog was awaited, so no member is touched
        // before this test.
        if (!self)
            co_return;
        // Cleared whether or not the payment went through, so an abandoned dialog can be opened
        // again.
        self->m_ePaymentOpen = false;
        if (paid)
            self->m_checkBillBloc->add(CheckBillHandlePaymentRequest{});
    }(self));
}

// The dialog is already shown when it is returned. The OK button does not close it by itself:
// `onOk` has to, and with an empty `onOk` a click does nothing.
QDialog *CheckBillScreen::changeNotifyDialog(const QString &changeText, QWidget *context,
                                             std::function<void(QDialog *)> onOk)
{
    // Drawn as the payment screen's change dialog: the same texts, sizes and button.
    auto *dialog = new BarrierDialog(context, false);
    dialog->setObjectName(QStringLiteral("change_dialog"));
    auto *content = new QWidget(dialog->card());
    content->setMinimumSize(WindowHelper::adaptiveSize(200), WindowHelper::adaptiveSize(150));
    auto *column = new QVBoxLayout(content);
    const qreal size = WindowHelper::adaptiveSizePro(20);
    column->addWidget(
        NotoSansText::createBoldText(brevane::tr(QStringLiteral("payment.changeByCash")), size,
                                     {.textAlign = Qt::AlignHCenter}));
    TextElement *change =
        NotoSansText::createBoldText(changeText, size, {.textAlign = Qt::AlignHCenter});
    change->setObjectName(QStringLiteral("changeText"));
    column->addWidget(change);
    column->addStretch();
    QPointer<QDialog> guard(dialog);
    auto *ok = new DialogButton(brevane::tr(QStringLiteral("action.ok")),
                                DialogButton::Kind::Primary, content);
    // With the content widget as context, the connection ends when that widget is deleted; the
    // guard covers a dialog that is already gone.
    QObject::connect(ok, &QPushButton::clicked, content, [guard, onOk] {
        if (guard && onOk)
            onOk(guard);
    });
    ok->setObjectName(QStringLiteral("change_dialog_ok"));
    column->addWidget(ok, 0, Qt::AlignHCenter);
    dialog->cardLayout()->addWidget(content);
    dialog->present();
    return dialog;
}

void CheckBillScreen::returnBelow()
{
    // A second call, for instance from a repeated tap on back, must not pop again while the first
    // one is under way.
    if (m_leaving)
        return;
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        return;
    // The nearest of the floor, the order list and the top screen below this screen; the
    // navigator never goes below it.
    const QStringList stack = navigator->routeStack();
    int below = -1;
    // The walk starts at size - 2 because the last entry is taken to be this screen. For a stack
    // of top, table and check bill it starts at index 1, finds the table and stops, so the top
    // screen at 0 is not reached. With a single entry it starts at -1 and the loop does not run.
    for (int i = int(stack.size()) - 2; i >= 0; --i) {
        if (checkBillReturnTarget(stack[i])) {
            below = i;
            break;
        }
    }
    // The screen stays open here and m_leaving is still false, so a later attempt can succeed.
    if (below < 0) {
        qCWarning(lcViewDesktop) << "check bill: no floor, order list or top screen below";
        return;
    }
    // Set only once a target is known and before the pop, which may bring further calls while it
    // runs.
    m_leaving = true;
    const QString target = stack[below];
    navigator->popUntil(Navigator::withName(target));
}

void CheckBillScreen::observerOrderNext(const CheckBillState &state)
{
    if (!SecondDisplayService::isConfigured())
        return;
    // States without a tag are not mirrored. "CashInSuccess", for example, sends the order, while
    // "FetchPromotionsSuccess" does the same and an unlisted name ends here.
    const std::optional<QString> tag = checkBillMirrorTag(checkBillStateName(state));
    if (!tag)
        return;
    DataRequest payload;
    // The order is turned into JSON now, so the message shows the bill as it was at this state
    // even if it changes while the sending is awaited. The POS data goes along only with the
    // e-payment message.
    payload.order = m_checkBillBloc->currentOrder().toJson();
    if (*tag == SecondDisplayMessage::openEPayment())
        payload.pos = m_checkBillBloc->pos().toJson();
    QPointer<CheckBillScreen> self(this);
    // Payload and tag are passed by value and live in the coroutine's frame, because this function
    // returns before the sending has finished.
    keepWhileAlive(
        this,
        [](QPointer<CheckBillScreen> self, DataRequest payload, QString tag) -> QCoro::Task<> {
            const SecondDisplayOutcome outcome =
                co_await SecondDisplayService::mirror(payload, tag);
            // Only an unreachable display is reported to the cashier; other outcomes pass without
            // a message, and the settlement does not wait for any of them.
            if (self && outcome == SecondDisplayOutcome::Unreachable)
                DialogService::showAlertDialog(
                    brevane::tr(QStringLiteral("apiError.connectFailed")), self);
        }(self, std::move(payload), *tag));
}

} // namespace brevane
