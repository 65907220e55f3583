/*
 * Takes the payment of one order: it shows the bill, the payments applied to it and the means of
 * payment that can be added, and finishes the order once nothing is due. The screen edits no order
 * itself; it adds events to the order-detail holder it is given and redraws from the holder's
 * state in onState. Double-clicks on bill rows and applied payments ask for a number in the amount
 * dialog, which comes back to the holder as an event. Finishing either asks for the order to be
 * paid at once or first opens the e-money page, which works on the same holder. At program start
 * the last lines install the function through which other code opens this screen.
 */
#include "app/view_mobile/screens/payment/payment_screen.h"

#include "app/application/authentication/authentication_bloc.h"
#include "app/application/order_detail/order_detail_bloc.h"
#include "app/application/order_update/order_update_bloc.h"
#include "app/application/pos/pos_bloc.h"
#include "app/application/promotion_mb/promotion_mb_bloc.h"
#include "app/application/top_detail/top_detail_bloc.h"
#include "app/core/common_color.h"
#include "app/core/pipe.h"
#include "app/core/translator.h"
#include "app/core/user_notifier.h"
#include "app/domain/money/bill_taxes.h"
#include "app/printing/receipt_config.h"
#include "app/ui_kit/owned_task.h"
#include "app/view_mobile/common/app_bar.h"
#include "app/view_mobile/common/common_style.h"
#include "app/view_mobile/dialogs/order_error_dialog.h"
#include "app/view_mobile/routes/mobile_routes.h"
#include "app/view_mobile/routes/order_detail_openers.h"
#include "app/view_mobile/screens/order_detail/amount_row.h"
#include "app/view_mobile/screens/order_detail/top_detail.h"
#include "app/view_mobile/screens/payment/payment_emoney.h"
#include "app/view_mobile/screens/promotion/promotion_list.h"
#include "app/view_mobile/shell/app.h"
#include "app/widgets/buttons/retry_button.h"
#include "app/widgets/navigation/navigator.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/overlay_dialog.h"
#include "app/widgets/payment/settle_here.h"
#include "app/widgets/retire_widget.h"
#include "app/widgets/snack_bar.h"
#include "app/widgets/vector_icon.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScroller>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValidator>

namespace brevane::mobile {

namespace {

constexpr int kPaymentTabsHeight = 300;
constexpr int kAmountMaxDigits = 10;
constexpr int kEmoneyReloadMs = 2000;

// Gives access to the part shared by all states, whichever one is held. The reference points into
// the given state, so it must not be kept once the holder may have moved to another state.
const OrderDetailListState &baseOf(const OrderDetailState &state)
{
    return visit([](const auto &s) -> const OrderDetailListState & { return s; }, state);
}

// A POS without a currency, or a currency without its origin, counts as having no decimals, so the
// amount dialogs then take whole numbers only.
int paymentDigits()
{
    const Pos &pos = App::instance().posBloc().pos();
    return pos.currency && pos.currency->origin ? pos.currency->origin->decimalDigit : 0;
}

QString paymentUnit()
{
    const Pos &pos = App::instance().posBloc().pos();
    return pos.currency && pos.currency->origin ? pos.currency->origin->unit : QString();
}

// Tells whether an e-money payment still has to be collected. An e-money payment of 20 not yet
// paid counts; one of 0, or one already paid, does not. finish() uses it to choose between paying
// at once and opening the e-money page.
bool isUnpaidEMoneyWithAmount(const PromotionPtr &p)
{
    return p && p->isType(PaymentType::EMoney) && p->applyValueInclude > 0 && !p->isPaid;
}

// Keeps the amount field to what the currency can hold.
class AmountValidator : public QValidator
{
public:
    AmountValidator(int decimalDigits, QObject *parent)
        : QValidator(parent), m_digits(decimalDigits)
    {
    }
    State validate(QString &input, int &) const override
    {
        // There is no Intermediate answer: a refused edit does not enter the field, and whatever
        // stands in it is acceptable. QLineEdit emits returnPressed only for acceptable input, so
        // Return submits at any moment.
        return AmountDialog::acceptsText(input, m_digits) ? Acceptable : Invalid;
    }

private:
    int m_digits;
};

} // namespace

// ---------------------------------------------------------------------------------------------

bool AmountDialog::acceptsText(const QString &text, int decimalDigits)
{
    // Empty text has to pass, or the last character of the field could not be deleted.
    if (text.isEmpty())
        return true;
    // Digits, then at most one point or comma with up to the currency's number of decimals. With
    // two decimals "12.", ",5" and "12,34" pass while "12.345" and "1.2.3" do not; with none, any
    // separator is refused.
    const QRegularExpression pattern(
        decimalDigits > 0 ? QStringLiteral("^\\d*([.,]\\d{0,%1})?$").arg(decimalDigits)
                          : QStringLiteral("^\\d*$"));
    if (!pattern.match(text).hasMatch())
        return false;
    // The limit counts the digits on both sides of the separator and not the separator itself:
    // "12345678.90" has ten and passes, "123456789.01" has eleven and is refused.
    qsizetype digits = 0;
    for (const QChar c : text)
        digits += c.isDigit() ? 1 : 0;
    return digits <= kAmountMaxDigits;
}

double AmountDialog::amountOf(const QString &text)
{
    QString normal = text;
    normal.replace(QLatin1Char(','), QLatin1Char('.'));
    if (normal.startsWith(QLatin1Char('.')))
        normal.prepend(QLatin1Char('0'));
    return normal.toDouble();
}

QDialog *AmountDialog::open(QWidget *context, const QString &title, int decimalDigits,
                            OnAmount onAmount)
{
    auto *dialog = new OverlayDialog(context ? context->window() : nullptr, true);
    dialog->setObjectName(QStringLiteral("amountDialog"));
    dialog->setCardBorder(QColor(), 0, 4);
    QVBoxLayout *card = dialog->cardLayout();
    card->setSpacing(12);
    auto *heading = NotoSansText::createBoldText(title + QLatin1Char(' '), 18);
    heading->setObjectName(QStringLiteral("amountDialogTitle"));
    heading->setParent(dialog->card());
    card->addWidget(heading);
    auto *field = new QLineEdit(dialog->card());
    field->setObjectName(QStringLiteral("amountField"));
    field->setPlaceholderText(brevane::tr(QStringLiteral("placeholder.enterAmount")));
    field->setValidator(new AmountValidator(decimalDigits, field));
    field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    field->setFont(NotoSansText::font(16));
    field->setMinimumSize(240, 44);
    card->addWidget(field);
    QPushButton *update =
        commonButton(brevane::tr(QStringLiteral("action.updateAmount")), dialog->card());
    update->setObjectName(QStringLiteral("action.update"));
    update->setMinimumHeight(44);
    card->addWidget(update, 0, Qt::AlignRight);
    // Shared by the button and the Return key. The text is taken before the dialog is accepted,
    // and the callback runs after that, so it may open something else. An empty field closes the
    // dialog without a call, whereas a typed "0" is passed on as the amount 0.
    const auto submit = [dialog, field, onAmount] {
        const QString text = field->text();
        dialog->accept();
        if (!text.isEmpty() && onAmount)
            onAmount(amountOf(text));
    };
    QObject::connect(update, &QPushButton::clicked, dialog, submit);
    QObject::connect(field, &QLineEdit::returnPressed, dialog, submit);
    dialog->present();
    field->setFocus();
    return dialog;
}

// ---------------------------------------------------------------------------------------------

DetailBill::DetailBill(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DetailBill"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(12, 4, 12, 4);
    m_layout->setSpacing(0);
}

// Builds the rows in the order they are shown, without touching any widget. Rows given an action
// (cash, other and tip) are the ones that can be double-clicked to enter an amount; the rest are
// figures to read.
QList<DetailBill::Row> DetailBill::rowsOf(const Order &order, double paidBefore)
{
    QList<Row> rows;
    const auto add = [&rows](const QString &key, const QString &label, double amount,
                             std::optional<ActionPayment> action = std::nullopt,
                             bool bold = false) {
        Row row;
        row.labelKey = key;
        row.label = label;
        row.amount = amount;
        row.action = action;
        row.bold = bold;
        rows.append(row);
    };
    const auto named = [&add](const QString &key, double amount,
                              std::optional<ActionPayment> action = std::nullopt,
                              bool bold = false) {
        add(key, brevane::tr(key), amount, action, bold);
    };
    named(QStringLiteral("payment.subTotal"), order.subTotalAmount);
    named(QStringLiteral("payment.discount"), order.billDiscount);
    // The bill's tax by rate as its receipt prints it: held in prices and added on top.
    const QString vat = brevane::tr(QStringLiteral("payment.VAT")).trimmed();
    // One row for each rate, so a bill with two rates gets two tax rows and one without tax gets
    // none. They share one key, and therefore one object name in show(); the label, which ends in
    // the rate and a percent sign, tells them apart.
    for (const auto &[rate, amount] : money::billTaxes(order, AmountRow::decimalDigits()))
        add(QStringLiteral("payment.VAT"), vat + QLatin1Char(' ') + rate + QLatin1Char('%'),
            amount);
    named(QStringLiteral("payment.total"), order.totalAmount, std::nullopt, true);
    // Appears only when something was paid earlier, so the usual bill has no empty line for it.
    if (paidBefore > 0)
        named(QStringLiteral("payment.paidBefore"), paidBefore);
    named(QStringLiteral("payment.cash"), order.cashReceived, ActionPayment::cash);
    named(QStringLiteral("payment.credit"), order.credit);
    named(QStringLiteral("payment.coupon"), order.coupon);
    // What the wallets pay (their payments counted by the money engine).
    named(QStringLiteral("payment.eMoney"), order.emoney);
    named(QStringLiteral("payment.other"), order.other, ActionPayment::other);
    // Cash and credit tips are shown as one sum: 2 in cash and 3 by credit give 5. The action of
    // the row is the same whichever part the figure came from.
    named(QStringLiteral("payment.tip"), order.cashTip + order.creditTip, ActionPayment::tip);
    named(QStringLiteral("payment.due"), order.due);
    named(QStringLiteral("payment.change"), order.change, std::nullopt, true);
    return rows;
}

// Replaces all rows, and leaves the bill empty when there is no order. m_rows and m_data are
// filled side by side, one widget for each data row, because eventFilter uses a widget's position
// in the first as the index into the second. Adding a widget to one list without its data in the
// other would break that.
void DetailBill::show(const std::optional<Order> &order, double paidBefore)
{
    qDeleteAll(m_rows);
    m_rows.clear();
    m_data.clear();
    if (!order)
        return;
    m_data = rowsOf(*order, paidBefore);
    for (const Row &data : std::as_const(m_data)) {
        auto *row = new AmountRow(data.label, data.amount, data.bold ? QFont::Bold : QFont::Normal,
                                  {}, this);
        row->setObjectName(data.labelKey);
        // Only rows with an action are watched, so a double-click on a plain figure does not pass
        // through eventFilter.
        if (data.action)
            row->installEventFilter(this);
        m_layout->addWidget(row);
        m_rows << row;
    }
}

bool DetailBill::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        // The cast serves only to look the pointer up in the list; an object that is not one of
        // the rows gives -1 and falls through to the default handling.
        const qsizetype index = m_rows.indexOf(static_cast<AmountRow *>(watched));
        if (index >= 0 && m_data[index].action) {
            // The cash row's dialog has its own title; the others take the row's label.
            const QString title = *m_data[index].action == ActionPayment::cash
                                      ? brevane::tr(QStringLiteral("title.cashDialog"))
                                      : m_data[index].label;
            Q_EMIT amountAsked(*m_data[index].action, title);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------

namespace payment_screen {

// Title and value are made into text once, here, so the row does not follow later changes of the
// promotion: a changed payment needs a new row, which rebuildApplied provides. A quantity of 2
// gives a title starting with "x2". The promotion must not be null.
AppliedRow::AppliedRow(PromotionPtr promotion, int decimalDigits, const QString &unit,
                       QWidget *parent)
    : QWidget(parent), m_promotion(std::move(promotion))
{
    setObjectName(QStringLiteral("AppliedRow"));
    m_title = QStringLiteral("x") + QString::number(m_promotion->quantity) + QLatin1Char(' ') +
              m_promotion->name;
    m_value = m_promotion->applyDisplayValue(
        decimalDigits, unit, currencyPositionOf(ReceiptConfig::settings()->currencyPosition));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 6, 6, 6);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *title = NotoSansText::createBoldText(m_title, 15, {.maxLines = 2});
    title->setObjectName(QStringLiteral("appliedTitle"));
    title->setParent(this);
    auto *value = NotoSansText::createNormalText(m_value, 13);
    value->setObjectName(QStringLiteral("appliedValue"));
    value->setParent(this);
    texts->addWidget(title);
    texts->addWidget(value);
    row->addLayout(texts, 1);
    m_delete = new QToolButton(this);
    m_delete->setObjectName(QStringLiteral("appliedDelete"));
    m_delete->setIcon(VectorIcon::icon(VectorIconKind::Delete, QColor(CommonColor::red500), 24));
    m_delete->setIconSize(QSize(24, 24));
    m_delete->setFixedSize(40, 40);
    m_delete->setAutoRaise(true);
    row->addWidget(m_delete, 0, Qt::AlignVCenter);
    // The rule is checked at the click, so the button of a payment that may not be removed does
    // nothing. The row does not remove itself; it asks, and goes when the screen rebuilds the list
    // from the holder's next state.
    connect(m_delete, &QToolButton::clicked, this, [this] {
        if (isRemovable(*m_promotion))
            Q_EMIT removeAsked(*m_promotion);
    });
}

// Two conditions must hold: the kind is one of the five listed, and the payment is not yet paid. A
// payment of another kind stays even when unpaid.
bool AppliedRow::isRemovable(const Promotion &promotion)
{
    const bool kind =
        promotion.isType(PaymentType::EMoney) || promotion.isType(PaymentType::Credit) ||
        promotion.isType(PaymentType::Cash) || promotion.isType(PaymentType::Voucher) ||
        promotion.isType(PaymentType::Discount);
    return kind && !promotion.isPaid;
}

// Looser than isRemovable: only an e-money payment that has been paid is closed to a new amount,
// since its money has already been taken. Kinds that cannot be removed can still be given another
// amount.
bool AppliedRow::isEditable(const Promotion &promotion)
{
    return !(promotion.isType(PaymentType::EMoney) && promotion.isPaid);
}

void AppliedRow::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (isEditable(*m_promotion))
        Q_EMIT amountAsked(*m_promotion);
    QWidget::mouseDoubleClickEvent(event);
}

void AppliedRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(CommonColor::grey300), 1));
    painter.setBrush(QColor(CommonColor::white));
    // The half-pixel inset puts the one-pixel outline on pixel centres inside the widget; drawn on
    // the bare rectangle, its right and bottom edges would be cut off.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}

} // namespace payment_screen

// ---------------------------------------------------------------------------------------------

PaymentScreen::PaymentScreen(OrderKey key, OrderDetailBloc *orderDetail, QWidget *parent)
    : QWidget(parent), m_key(std::move(key)), m_orderDetail(orderDetail),
      m_promotions(makeBloc<PromotionMbBloc>()), m_topDetail(makeBloc<TopDetailBloc>()),
      m_orderUpdate(makeBloc<OrderUpdateBloc>())
{
    setObjectName(QStringLiteral("PaymentScreen"));
    fillWhite(this);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_bar = new AppBar(brevane::tr(QStringLiteral("title.paymentScreen")), false, this);
    m_back = m_bar->addBackButton([this] { back(); });
    column->addWidget(m_bar);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("paymentBody"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QScroller::grabGesture(m_scroll->viewport(), QScroller::TouchGesture);
    auto *content = new QWidget;
    auto *body = new QVBoxLayout(content);
    body->setContentsMargins(0, 0, 0, 8);
    body->setSpacing(6);
    m_scroll->setWidget(content);
    column->addWidget(m_scroll, 1);

    m_top = new TopDetail(m_key, m_topDetail.get(), m_orderUpdate.get(), orderDetail, content);
    // The header is for reading only here: with this attribute neither it nor its child widgets
    // receive mouse events.
    m_top->setAttribute(Qt::WA_TransparentForMouseEvents);
    body->addWidget(m_top);

    m_bill = new DetailBill(content);
    body->addWidget(m_bill);
    m_billBusy = new QProgressBar(content);
    m_billBusy->setObjectName(QStringLiteral("paymentBillBusy"));
    // A range from 0 to 0 makes the bar a busy indicator without a percentage, as the length of a
    // read is not known.
    m_billBusy->setRange(0, 0);
    m_billBusy->setTextVisible(false);
    m_billBusy->setFixedSize(120, 10);
    m_billBusy->hide();
    body->addWidget(m_billBusy, 0, Qt::AlignHCenter);
    connect(m_bill, &DetailBill::amountAsked, this, &PaymentScreen::askAmount);

    // Where the bill cannot be told (its standing receipts, or its read), in place of the bill.
    m_retry = new RetryButton(QStringLiteral("paymentRetry"), content);
    m_retry->hide();
    body->addWidget(m_retry);
    connect(m_retry, &QPushButton::clicked, this, &PaymentScreen::readAgain);
    // Where no read can tell the bill, a manager may settle it here.
    m_settleHere = new SettleHereButton(
        QStringLiteral("paymentSettleHere"), [this] { return m_orderDetail->paidBefore(); },
        [this] { return m_orderDetail->decimalPlaces(); },
        [this](PaidBefore::SettledHere choice) {
            // The choice is recorded before the order is read again, since it is that read's new
            // state that brings the bill back in place of the retry.
            PaidBefore::settledHere(std::move(choice));
            readAgain();
        },
        content);
    m_settleHere->hide();
    body->addWidget(m_settleHere);

    m_finishBar = new QWidget(content);
    auto *finishRow = new QHBoxLayout(m_finishBar);
    finishRow->setContentsMargins(8, 4, 8, 4);
    finishRow->addStretch(1);
    m_finish = commonButton(brevane::tr(QStringLiteral("action.finish")), m_finishBar);
    m_finish->setObjectName(QStringLiteral("action.finish"));
    m_finish->setMinimumSize(120, 44);
    finishRow->addWidget(m_finish);
    body->addWidget(m_finishBar);
    connect(m_finish, &QPushButton::clicked, this, &PaymentScreen::finish);

    m_appliedBox = new QWidget(content);
    m_appliedBox->setObjectName(QStringLiteral("appliedPayments"));
    m_appliedLayout = new QVBoxLayout(m_appliedBox);
    m_appliedLayout->setContentsMargins(8, 0, 8, 0);
    m_appliedLayout->setSpacing(4);
    body->addWidget(m_appliedBox);

    // The callback handed to the tabs holds the order holder weakly, so a tap after the holder has
    // gone adds nothing.
    QPointer<OrderDetailBloc> holder(orderDetail);
    m_tabs = new PromotionList(
        m_promotions.get(), orderDetail, kPaymentTabsHeight,
        [holder](const Promotion &promotion) {
            if (holder)
                holder->add(AddPromotionOrderEvent{promotion});
        },
        content);
    body->addWidget(m_tabs);
    body->addStretch(1);

    // Reads the order again two seconds after the e-money page was left with the result true.
    // Starting it while it is running begins the two seconds anew, so there is one reload and not
    // several.
    m_reload = new QTimer(this);
    m_reload->setObjectName(QStringLiteral("emoneyReload"));
    m_reload->setSingleShot(true);
    m_reload->setInterval(kEmoneyReloadMs);
    connect(m_reload, &QTimer::timeout, this, [this] {
        if (m_orderDetail)
            m_orderDetail->add(ReloadOrderSuccessEvent{});
    });

    // Connected before the events below are added, so their states are seen. The direct call to
    // onState is needed too, because a state the holder already has is not signalled again; it
    // touches nearly all the widgets, so it must come after they are built.
    if (m_orderDetail)
        connect(m_orderDetail, &BlocBase::stateChanged, this, &PaymentScreen::onState);
    onState();

    m_promotions->add(
        GetCategoryPromotionTabsMbEvent{{QStringLiteral("EMoney"), QStringLiteral("Credit"),
                                         QStringLiteral("Cash"), QStringLiteral("Voucher")}});
    m_topDetail->add(ETopDetailGet{m_key});
    if (m_orderDetail)
        m_orderDetail->add(ReloadOrderSuccessEvent{});
}

PaymentScreen::~PaymentScreen()
{
    // First nothing may call back into the screen any more: the timer stops and the holder, which
    // the screen does not own, is disconnected. Then the scroll area is deleted by hand. Left to
    // QWidget's destructor, its children would go after the members of this class, and so would
    // outlive the holders they were given.
    m_reload->stop();
    if (m_orderDetail)
        disconnect(m_orderDetail, nullptr, this, nullptr);
    // The elements follow the holders; they go first.
    delete m_scroll;
}

bool PaymentScreen::isOnTop() const
{
    Navigator *navigator = Navigator::of(this);
    return navigator && navigator->currentPage() == this;
}

bool PaymentScreen::hasPaidEMoney() const
{
    if (!m_orderDetail)
        return false;
    for (const PromotionPtr &p : m_orderDetail->order().promotions) {
        if (p && p->isType(PaymentType::EMoney) && p->isPaid)
            return true;
    }
    return false;
}

// Does nothing once an e-money payment has been paid, or while the screen is already leaving.
// m_leaving is set before the pop, so a second press during the closing cannot pop the page below
// as well.
void PaymentScreen::back()
{
    // Once an e-money payment has gone through, the order is settled from here.
    if (hasPaidEMoney() || m_leaving)
        return;
    if (Navigator *navigator = Navigator::of(this); navigator && navigator->currentPage() == this) {
        m_leaving = true;
        navigator->pop();
    }
}

// Redraws the whole screen from the holder, whatever event caused the change. The first part
// brings the widgets in line with the state and runs even when another page lies on top; the
// second part, alerts and leaving, runs only for the page in front.
void PaymentScreen::onState()
{
    if (!m_orderDetail)
        return;
    const OrderDetailState &state = m_orderDetail->state();
    const OrderDetailListState &base = baseOf(state);
    const bool loading = holds_alternative<order_detail::Loading>(state);
    // An order whose read failed, or whose standing receipts cannot be told, is not the bill
    // due: none of its figures is shown, nothing is taken, and the retry reads it again.
    const bool untold = m_orderDetail->paidBefore().unknown;
    const bool read = !m_orderDetail->lastReadFailed() && !untold;
    // Figures are shown only for a loaded or a paid order. In other states, loading among them,
    // the bill is emptied, and during a load the busy bar is shown.
    const bool shown = read && (holds_alternative<order_detail::Loaded>(state) ||
                                holds_alternative<PaymentSuccessState>(state));
    m_bill->show(shown ? base.order : std::nullopt, m_orderDetail->paidBefore().total);
    m_billBusy->setVisible(loading);
    m_top->setVisible(read);
    m_retry->setVisible(!read && !loading);
    m_settleHere->setVisible(!read && !loading && m_orderDetail->paidBefore().settleable());
    m_finishBar->setVisible(read && base.order.has_value());
    // A paid order takes no more payments: its means of payment are off with Finish.
    const bool settled = m_orderDetail->isSettled();
    // Finish needs a readable order with exactly nothing left due that is not settled yet. With 5
    // still due it stays off; once a payment of 5 brings the due to 0 it comes on.
    m_finish->setEnabled(read && base.order && base.order->due == 0 && !settled);
    m_tabs->setEnabled(read && !settled);
    // Without a readable order the applied payments go as well. While loading without an order the
    // rows already there are left standing, and they are cleared only when a state that is not
    // loading has no order either.
    if (!read)
        rebuildApplied(std::nullopt);
    else if (base.order)
        rebuildApplied(base.order);
    else if (!loading)
        rebuildApplied(std::nullopt);

    // Said once for each read that could not tell them (the holder says a failed read itself),
    // once the page is in front: the first state comes while the page is being opened.
    if (untold && !loading && !m_untoldSaid)
        QTimer::singleShot(0, this, &PaymentScreen::sayUntoldOnce);

    // The e-money page listens to the same holder and deals with success and errors itself while
    // it is on top. Without this return both pages would react to one state, with two messages or
    // two attempts to leave.
    if (!isOnTop())
        return;
    if (holds_alternative<PaymentSuccessState>(state)) {
        announcePaymentAndUnwind(this);
    } else if (const auto *error = get_if<order_detail::Error>(&state)) {
        // The order stays on the screen: the staff member corrects it and finishes again. A
        // failed read has had its one alert.
        if (!error->readFailed)
            showOrderErrorDialog(this, error->message);
    }
}

void PaymentScreen::sayUntoldOnce()
{
    // Everything is checked again because time has passed since the call was queued: several
    // states may have queued one each, or a new read may have succeeded. The flag is set only when
    // the alert is really shown, so if the page was not in front a later state can still bring it.
    if (m_untoldSaid || !m_orderDetail || !m_orderDetail->paidBefore().unknown || !isOnTop())
        return;
    m_untoldSaid = true;
    keepWhileAlive(this, UserNotifier::instance().showAlert(m_orderDetail->paidBefore().alert()));
}

void PaymentScreen::readAgain()
{
    // Repeats the last read with its own parameters; without an earlier read there is nothing to
    // repeat. Clearing m_untoldSaid lets the new read give its alert again if it fails in the same
    // way.
    if (!m_orderDetail || !m_orderDetail->parameters())
        return;
    m_untoldSaid = false;
    m_orderDetail->add(GetOrderDetailList{*m_orderDetail->parameters()});
}

// Makes the list anew on each call instead of comparing it with the old one; no order leaves it
// empty. Null entries are skipped, so positions in m_applied need not match those in the order's
// promotions.
void PaymentScreen::rebuildApplied(const std::optional<Order> &order)
{
    // A rebuild may run inside the click of a row's own remove button.
    for (QWidget *row : std::as_const(m_applied))
        retireWidget(row);
    m_applied.clear();
    if (!order)
        return;
    const int digits = paymentDigits();
    const QString unit = paymentUnit();
    for (const PromotionPtr &promotion : order->promotions) {
        if (!promotion)
            continue;
        // A copy: the row's text must not follow later changes of the holder's record.
        auto *row = new payment_screen::AppliedRow(std::make_shared<Promotion>(*promotion), digits,
                                                   unit, m_appliedBox);
        connect(row, &payment_screen::AppliedRow::removeAsked, this,
                [this](const Promotion &promotion) {
                    if (m_orderDetail)
                        m_orderDetail->add(RemovePromotionOrderEvent{promotion});
                });
        connect(row, &payment_screen::AppliedRow::amountAsked, this,
                &PaymentScreen::askPromotionAmount);
        m_appliedLayout->addWidget(row);
        m_applied << row;
    }
}

void PaymentScreen::askAmount(ActionPayment action, const QString &title)
{
    if (!m_orderDetail || m_orderDetail->isSettled())
        return; // nothing left to pay
    // The dialog stays open while the program runs on, so the callback keeps a weak pointer and
    // drops the amount if the holder has gone by then.
    QPointer<OrderDetailBloc> holder(m_orderDetail);
    AmountDialog::open(this, title, paymentDigits(), [holder, action](double amount) {
        if (holder)
            holder->add(EnterAmountOrderEvent{amount, action});
    });
}

// The promotion is captured by value: the row that sent it may be replaced while the dialog is
// open, and the reference would then point to nothing.
void PaymentScreen::askPromotionAmount(const Promotion &promotion)
{
    QPointer<OrderDetailBloc> holder(m_orderDetail);
    AmountDialog::open(this, promotion.name, paymentDigits(), [holder, promotion](double amount) {
        if (holder)
            holder->add(UpdatePromotionOrderEvent{promotion, amount});
    });
}

// Finishes in one of two ways. If no e-money payment with an amount is still unpaid, payment of
// the order is asked for at once; otherwise the e-money page is opened and the order is paid from
// there. Cash of 30 alone goes the first way; cash of 10 with an unpaid e-money payment of 20 goes
// the second.
void PaymentScreen::finish()
{
    if (!m_orderDetail)
        return;
    const OrderDetailListState &base = baseOf(m_orderDetail->state());
    // Same conditions as the button's, asked again because the order may have changed since the
    // button was last enabled.
    if (!base.order || base.order->due != 0 || m_orderDetail->isSettled())
        return;
    const QList<PromotionPtr> &promotions = m_orderDetail->order().promotions;
    if (std::none_of(promotions.begin(), promotions.end(), isUnpaidEMoneyWithAmount)) {
        m_orderDetail->add(
            PaymentOrderEvent{App::instance().authenticationBloc().state().user, false});
        return;
    }
    // The e-money amounts are paid on their own page first; those of no amount go.
    for (const PromotionPtr &p : promotions) {
        // Removed so that the e-money page gets no page for a payment with nothing to collect.
        if (p && p->isType(PaymentType::EMoney) && p->applyValueInclude == 0)
            m_orderDetail->add(RemovePromotionOrderEvent{*p});
    }
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        return;
    QPointer<PaymentScreen> self(this);
    // The result is checked for being a bool first, since a page may close without giving one. The
    // screen is held weakly because it may have gone before the e-money page closes. On true the
    // order is read again after the delay, so that payments made there show up here.
    navigator->push(new PaymentEmoney(*m_orderDetail), {}, [self](const QVariant &result) {
        if (self && result.typeId() == QMetaType::Bool && result.toBool())
            self->m_reload->start();
    });
}

namespace {

// The constant exists for the side effect of its initialiser, which runs at program start and
// registers the opener; the comma expression merely gives it a value to hold. Callers reach the
// screen through the registered function and so need not include its header.
const bool paymentOpenerInstalled =
    (setPaymentScreenOpener([](Navigator &navigator, const OrderKey &key,
                               OrderDetailBloc *orderDetail, Navigator::ResultCallback onClosed) {
         return navigator.push(new PaymentScreen(key, orderDetail), {}, std::move(onClosed));
     }),
     true);

} // namespace

} // namespace brevane::mobile
