/*
 * Shows the bill of a checked order and leads on to printing and payment. The constructor builds a
 * fixed column of header, line list, applied promotions, amounts and buttons around the order
 * holder, then calls onState for the state already reached. Each later state change also comes to
 * onState, which drops the amount rows and then shows the progress, builds new rows through
 * amountsOf and showAmounts, or leaves the area empty. Taps go the other way, as events added to
 * the holder or as a move to the payment screen. The holders come from outside and are kept in
 * guarded pointers.
 */
#include "app/view_mobile/screens/order_detail/body_bill_check.h"

#include "app/application/authentication/authentication_bloc.h"
#include "app/application/order_detail/order_detail_bloc.h"
#include "app/application/top_detail/top_detail_bloc.h"
#include "app/core/common_color.h"
#include "app/core/translator.h"
#include "app/domain/money/bill_taxes.h"
#include "app/view_mobile/common/common_style.h"
#include "app/view_mobile/common/feature_wrapper.h"
#include "app/view_mobile/routes/order_detail_openers.h"
#include "app/view_mobile/screens/order_detail/amount_row.h"
#include "app/view_mobile/screens/order_detail/amount_row_bill_check.h"
#include "app/view_mobile/screens/order_detail/menu_list.h"
#include "app/view_mobile/screens/order_detail/top_detail.h"
#include "app/view_mobile/screens/promotion/promotion_list.h"
#include "app/view_mobile/shell/app.h"
#include "app/widgets/navigation/navigator.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace brevane::mobile {

namespace {

// The handheld window's height: the applied list takes an eighth of it.
constexpr int kBillCheckScreenHeight = 844;

// The translation key doubles as the object name, so the button keeps one name whatever the
// language.
QPushButton *billCheckActionButton(const QString &key, QWidget *parent)
{
    QPushButton *button = commonButton(brevane::tr(key), parent);
    button->setObjectName(key);
    button->setMinimumHeight(44);
    button->setMinimumWidth(110);
    return button;
}

} // namespace

BodyBillCheck::BodyBillCheck(OrderKey key, OrderDetailBloc *orderDetail, TopDetailBloc *topDetail,
                             OrderUpdateBloc *orderUpdate, QWidget *parent)
    : QWidget(parent), m_key(std::move(key)), m_orderDetail(orderDetail), m_topDetail(topDetail)
{
    setObjectName(QStringLiteral("BodyBillCheck"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    m_top = new TopDetail(m_key, topDetail, orderUpdate, orderDetail, this);
    // Shown as it is: the header takes no taps here.
    m_top->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(m_top);

    // No scroll controller is set either, and MenuList wires its line changes only when it has
    // one, so these rows get no change callbacks.
    MenuListOptions options;
    options.editable = false;
    options.showPrices = true;
    m_list = new MenuList(orderDetail, options, this);
    column->addWidget(m_list, 1);

    // The callback is handed to a child widget while the holder comes from outside and may go
    // first. The guarded pointer turns a removal after that into nothing.
    QPointer<OrderDetailBloc> holder(orderDetail);
    m_applied = new PromotionApply(
        orderDetail,
        [holder](const Promotion &promotion) {
            if (holder)
                holder->add(RemovePromotionOrderEvent{promotion});
        },
        kBillCheckScreenHeight / 8 - 12, this);
    auto *appliedRow = new QHBoxLayout;
    appliedRow->setContentsMargins(8, 0, 8, 0);
    appliedRow->addWidget(m_applied);
    column->addLayout(appliedRow);

    // The amounts are shown whole under the lines: the line list is the page's one scrolling
    // area, and no amount row waits to be scrolled to.
    m_amounts = new QWidget(this);
    m_amounts->setObjectName(QStringLiteral("billCheckAmounts"));
    m_amounts->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_amountsLayout = new QVBoxLayout(m_amounts);
    m_amountsLayout->setContentsMargins(12, 0, 12, 0);
    m_amountsLayout->setSpacing(2);
    // Stays in the layout as its last item and is only shown or hidden; the amount rows are
    // inserted above it.
    m_amountsBusy = new QProgressBar(m_amounts);
    m_amountsBusy->setObjectName(QStringLiteral("billCheckAmountsBusy"));
    // A minimum and maximum of 0 make the bar run without a known end.
    m_amountsBusy->setRange(0, 0);
    m_amountsBusy->setTextVisible(false);
    m_amountsBusy->setFixedWidth(100);
    m_amountsLayout->addWidget(m_amountsBusy, 0, Qt::AlignCenter);
    column->addWidget(m_amounts);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(8, 4, 8, 8);
    m_printCheck = billCheckActionButton(QStringLiteral("action.printCheck"), this);
    m_payment = billCheckActionButton(QStringLiteral("action.payment"), this);
    // Both buttons sit behind the same feature key, so they are gated together.
    m_printWrapper = new FeatureWrapper(QStringLiteral("PAYMENT_BUTTON"), m_printCheck, nullptr,
                                        &App::instance().appFeatureBloc(), this);
    m_paymentWrapper = new FeatureWrapper(QStringLiteral("PAYMENT_BUTTON"), m_payment, nullptr,
                                          &App::instance().appFeatureBloc(), this);
    buttons->addWidget(m_printWrapper);
    buttons->addStretch(1);
    buttons->addWidget(m_paymentWrapper);
    column->addLayout(buttons);

    connect(m_printCheck, &QPushButton::clicked, this, [this] {
        if (m_orderDetail)
            m_orderDetail->add(order_detail::PrintCheckRequested{
                App::instance().authenticationBloc().state().user});
    });
    connect(m_payment, &QPushButton::clicked, this, [this] { navigateToPayment(); });
    if (m_orderDetail)
        connect(m_orderDetail, &BlocBase::stateChanged, this, &BodyBillCheck::onState);
    // The signal tells only of later changes, so the present state is drawn here. It comes last
    // because onState uses m_payment and m_amountsBusy, which must exist by then.
    onState();
}

// Cuts the connection before the fields and child widgets go, so that a state change set off while
// they are torn down cannot reach onState.
BodyBillCheck::~BodyBillCheck()
{
    if (m_orderDetail)
        disconnect(m_orderDetail, nullptr, this, nullptr);
}

bool BodyBillCheck::isShowingAmountsProgress() const
{
    // Asked relative to m_amounts, so the answer holds even while the page itself is not on
    // screen.
    return m_amountsBusy->isVisibleTo(m_amounts);
}

// The last five rows, total to change, are fixed, while the tax rows before them vary in number.
// showAmounts finds the total and the change by counting from the end, so a row added after the
// taxes must be matched there.
QList<QPair<QString, double>> BodyBillCheck::amountsOf(const Order &order)
{
    QList<QPair<QString, double>> rows;
    rows.append({brevane::tr(QStringLiteral("payment.subTotal")), order.subTotalAmount});
    rows.append({brevane::tr(QStringLiteral("payment.serviceCharge")), order.totalServiceCharge});
    rows.append({brevane::tr(QStringLiteral("payment.discount")), order.billDiscount});
    // The bill's tax by rate as its receipt prints it and the payment screen shows it: held in
    // the prices and added on top.
    const QString vat = brevane::tr(QStringLiteral("payment.VAT")).trimmed();
    // One row per rate: a bill with two rates gives two rows here and ten in all.
    for (const auto &[rate, amount] : money::billTaxes(order, AmountRow::decimalDigits()))
        rows.append({vat + QStringLiteral(" ") + rate + QStringLiteral("%"), amount});
    rows.append({brevane::tr(QStringLiteral("payment.total")), order.totalAmount});
    rows.append({brevane::tr(QStringLiteral("payment.other")), order.other});
    rows.append({brevane::tr(QStringLiteral("payment.tip")), order.cashTip + order.creditTip});
    rows.append({brevane::tr(QStringLiteral("payment.due")), order.due});
    rows.append({brevane::tr(QStringLiteral("payment.change")), order.change});
    return rows;
}

void BodyBillCheck::onState()
{
    if (!m_orderDetail)
        return;
    const OrderDetailState &state = m_orderDetail->state();
    // Set on each state, from the holder's own order rather than the state's: a failed last read
    // or an order without lines turns payment off.
    m_payment->setEnabled(!m_orderDetail->lastReadFailed() &&
                          !m_orderDetail->order().items.isEmpty());
    if (holds_alternative<order_detail::Loading>(state)) {
        // Clearing hides the progress as well, so the bar can only be shown after it.
        clearAmounts();
        m_amountsBusy->show();
    } else if (const auto *loaded = get_if<order_detail::Loaded>(&state)) {
        clearAmounts();
        // A Loaded state without an order still gets its rows, filled from a default-made Order.
        showAmounts(loaded->order.value_or(Order{}), m_orderDetail->decimalPlaces());
    } else {
        clearAmounts();
    }
}

void BodyBillCheck::clearAmounts()
{
    // Deleted at once rather than later, because showAmounts inserts from position 0 and must not
    // meet old rows in the layout. The list is emptied with them, as amountRows() hands it out.
    for (AmountRowBillCheck *row : std::as_const(m_rows))
        delete row;
    m_rows.clear();
    // The rule is held in no field. It is found by the object name showAmounts gives it, so the
    // two names must stay equal.
    for (QFrame *rule : m_amounts->findChildren<QFrame *>(QStringLiteral("billCheckTotalRule")))
        delete rule;
    m_amountsBusy->hide();
}

void BodyBillCheck::showAmounts(const Order &order, int digits)
{
    Q_UNUSED(digits);
    const auto amounts = amountsOf(order);
    int at = 0;
    for (qsizetype i = 0; i < amounts.size(); ++i) {
        // With two tax rows there are ten rows: the total is at 10 - 5 = 5, after the sub total,
        // service charge, discount and both taxes, and the change is at 9.
        const bool isTotal = i == amounts.size() - 5;
        const bool isChange = i == amounts.size() - 1;
        AmountRowBillCheck *row = nullptr;
        if (isTotal)
            row = new AmountRowBillCheck(amounts[i].first, amounts[i].second, QFont::Bold, 18,
                                         QColor(CommonColor::blue500), m_amounts);
        else if (isChange)
            row = new AmountRowBillCheck(amounts[i].first, amounts[i].second, QFont::Bold, 18,
                                         QColor(CommonColor::green500), m_amounts);
        else
            row = new AmountRowBillCheck(amounts[i].first, amounts[i].second, QFont::Normal, 14,
                                         QColor(Qt::black), m_amounts);
        // `at` counts widgets, not amounts. The rule takes a place too, so with two tax rows
        // amounts[6] lands at position 7.
        m_amountsLayout->insertWidget(at++, row);
        m_rows << row;
        if (isTotal) {
            auto *rule = new QFrame(m_amounts);
            rule->setObjectName(QStringLiteral("billCheckTotalRule"));
            rule->setFixedHeight(1);
            // Without this the Window colour set below would not be painted and the rule would not
            // show.
            rule->setAutoFillBackground(true);
            QPalette palette = rule->palette();
            palette.setColor(QPalette::Window, QColor(CommonColor::grey300));
            rule->setPalette(palette);
            m_amountsLayout->insertWidget(at++, rule);
        }
    }
}

// Opens the payment screen on the same order holder, so both screens work on one order. When no
// Navigator is found the tap does nothing.
void BodyBillCheck::navigateToPayment()
{
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        return;
    // The callback may run after this page has gone, so it holds a guarded pointer and then checks
    // each holder before adding to it.
    QPointer<BodyBillCheck> self(this);
    openPaymentScreen(*navigator, m_key, m_orderDetail, [self](const QVariant &) {
        if (!self)
            return;
        if (self->m_topDetail)
            self->m_topDetail->add(ETopDetailGet{self->m_key});
        if (self->m_orderDetail)
            self->m_orderDetail->add(ResumeOrderSuccessEvent{});
    });
}

} // namespace brevane::mobile
