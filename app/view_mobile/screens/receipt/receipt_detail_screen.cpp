/*
 * Shows one receipt on a page of its own. The screen sends the key of an order to the receipt bloc
 * it owns and rebuilds its body at each state that comes back: a progress, a failure text that can
 * be tapped, or the header with a scrolled list. The list has one row per receipt line and ends
 * with the amounts, which are worked out as plain rows first and then turned into widgets. Nothing
 * in the body is updated in place, so a pointer to a body widget holds until the next state.
 */
#include "app/view_mobile/screens/receipt/receipt_detail_screen.h"

#include "app/core/common_color.h"
#include "app/core/pipe.h"
#include "app/core/translator.h"
#include "app/domain/order/payment_type.h"
#include "app/printing/documents/receipt_print_values.h"
#include "app/ui_kit/tap_label.h"
#include "app/view_mobile/common/app_bar.h"
#include "app/view_mobile/screens/order_detail/amount_row.h"
#include "app/view_mobile/screens/order_detail/top.h"
#include "app/view_mobile/shell/app.h"
#include "app/view_mobile/shell/theme.h"
#include "app/widgets/authorization/sign_in_watch.h"
#include "app/widgets/navigation/navigator.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/vector_icon.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <functional>
#include <utility>

namespace brevane::mobile {

namespace {

// The same width in every row, so that the names start at one x position however many digits a
// quantity has.
constexpr int kQuantityBoxWidth = 44;

// Kept apart from receiptText() so that a label of another kind, such as the failure text with its
// tap handler, can get the same look.
void styleReceiptText(QLabel *label, qreal size, int weight, const QColor &colour,
                      Qt::Alignment alignment)
{
    // The texts hold names taken from data: as plain text, a name with "<" in it is shown as typed
    // and not read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setFont(NotoSansText::font(size, weight));
    label->setAlignment(alignment);
    label->setWordWrap(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

QLabel *receiptText(const QString &text, qreal size, int weight, const QColor &colour,
                    QWidget *parent, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *label = new QLabel(text, parent);
    styleReceiptText(label, size, weight, colour, alignment);
    return label;
}

// A topping named Cheese with quantity 2 gives "Cheese (x2)".
QString toppingForm(const ReceiptItem &topping)
{
    return topping.menuName + QStringLiteral(" (x") + QString::number(topping.quantity) +
           QLatin1Char(')');
}

} // namespace

namespace receipt_detail {

// --- MenuRow ---------------------------------------------------------------------------------

QStringList MenuRow::toppingTexts(const ReceiptMainItem &line)
{
    // Decided for the whole line: one topping marked with a second level is enough to have the own
    // toppings of all of them listed, and with none marked they are left out.
    const bool twoLevels = std::any_of(line.toppings.begin(), line.toppings.end(),
                                       [](const ReceiptItem &t) { return t.hasLevel2; });
    QStringList texts;
    for (const ReceiptItem &topping : line.toppings) {
        // The indent and the arrows show the depth: Cheese (2) holding Herbs (1) gives "  >Cheese
        // (x2)" and then "    >>Herbs (x1)".
        texts.append(QStringLiteral("  >") + toppingForm(topping));
        if (!twoLevels)
            continue;
        for (const ReceiptItem &own : topping.toppings)
            texts.append(QStringLiteral("    >>") + toppingForm(own));
    }
    return texts;
}

QString MenuRow::discountText(const ReceiptMainItem &line, int decimalDigits)
{
    // One part per promotion, joined by a comma without a space. Quantity 2, name Lunch and a
    // display value of 10% give "x2 (Lunch [10%])".
    QStringList parts;
    for (const ReceiptItemDiscount &discount : line.promotions)
        parts.append(QStringLiteral("x") + QString::number(discount.quantity) +
                     QStringLiteral(" (") + discount.paymentName + QStringLiteral(" [") +
                     discount.getPaymentValueDisplay(decimalDigits) + QStringLiteral("])"));
    return parts.join(QLatin1Char(','));
}

MenuRow::MenuRow(const ReceiptMainItem &line, int decimalDigits, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("receiptMenuRow"));
    // A quantity below zero turns the quantity, the name and both amounts red; the toppings stay
    // black. Zero counts as an ordinary line.
    const bool negative = line.quantity < 0;
    const QColor ink = negative ? QColor(CommonColor::red500) : QColor(CommonColor::black);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(6, 6, 8, 6);
    row->setSpacing(8);

    m_quantity = receiptText(QString::number(line.quantity), 16, 700, ink, this, Qt::AlignCenter);
    m_quantity->setObjectName(QStringLiteral("receiptQuantity"));
    m_quantity->setFixedWidth(kQuantityBoxWidth);
    // Replaces the centring given above: when toppings make the row taller, the number stays level
    // with the name.
    m_quantity->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    row->addWidget(m_quantity);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    const QString name =
        line.menuName.isEmpty() ? brevane::tr(QStringLiteral("noData.noName")) : line.menuName;
    m_name = receiptText(name, 15, 500, ink, this);
    m_name->setObjectName(QStringLiteral("receiptName"));
    texts->addWidget(m_name);
    for (const QString &text : toppingTexts(line)) {
        QLabel *topping = receiptText(text, 13, 400, QColor(CommonColor::black), this);
        topping->setObjectName(QStringLiteral("receiptTopping"));
        m_toppings.append(topping);
        texts->addWidget(topping);
    }
    if (!line.promotions.isEmpty()) {
        m_discounts = receiptText(discountText(line, decimalDigits), 11, 400,
                                  QColor(CommonColor::grey800), this);
        m_discounts->setObjectName(QStringLiteral("receiptDiscounts"));
        texts->addWidget(m_discounts);
    }
    // Takes the spare height, so that the texts stay at the top when the amounts column is the
    // taller one.
    texts->addStretch(1);
    row->addLayout(texts, 1);

    auto *amounts = new QVBoxLayout;
    amounts->setSpacing(2);
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignTop;
    m_lineAmount = receiptText(Pipe::currencyFormat(line.totalPriceWithToppings(), decimalDigits),
                               15, 700, ink, this, right);
    m_lineAmount->setObjectName(QStringLiteral("receiptLineAmount"));
    amounts->addWidget(m_lineAmount);
    m_unitAmount = receiptText(Pipe::currencyFormat(line.priceWithToppings(), decimalDigits), 13,
                               400, ink, this, right);
    m_unitAmount->setObjectName(QStringLiteral("receiptUnitAmount"));
    amounts->addWidget(m_unitAmount);
    // Tested apart from the promotion list above, so the amount and the promotion text do not
    // depend on each other. The sign of the value does not matter: 2.5 and -2.5 are both shown as
    // -2.5.
    if (const double discount = line.totalItemDiscountValue(); discount != 0) {
        // A reduction: shown with its minus, as the paper shows it.
        m_discountAmount = receiptText(Pipe::currencyFormat(-std::abs(discount), decimalDigits), 13,
                                       400, QColor(CommonColor::red500), this, right);
        m_discountAmount->setObjectName(QStringLiteral("receiptDiscountAmount"));
        amounts->addWidget(m_discountAmount);
    }
    amounts->addStretch(1);
    row->addLayout(amounts);
}

void MenuRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The quantity box and the rule under the line.
    painter.setPen(QPen(QColor(CommonColor::grey400), 1));
    painter.setBrush(QColor(CommonColor::grey100));
    // The label fills the row's height, so the box grows with the toppings. It reaches 2 pixels
    // past the label above and below, within the layout's margin of 6. A parent paints before its
    // children, which puts the number on top of the fill.
    painter.drawRect(QRectF(m_quantity->geometry()).adjusted(0, -2, 0, 2));
    painter.drawLine(0, height() - 1, width(), height() - 1);
}

// --- Bottom ----------------------------------------------------------------------------------

QList<Bottom::Row> Bottom::rows(const Receipt &receipt)
{
    // The order is the order on the page: subtotal, bill discount, taxes, total, then the payments
    // and the tip. Subtotal and total are there for every receipt, a tax row for each entry of the
    // tax list even at zero, and the others when they have an amount.
    QList<Row> rows;
    const auto label = [](const char *key) { return brevane::tr(QString::fromLatin1(key)); };
    // The subtotal after the lines' own discounts, as the payment screen and the printed
    // receipt give it: with the bill discount and the tax below it, the rows add up to the total.
    double itemDiscounts = 0.0;
    // With a subtotal of 100 and line discounts of 5 and 3, the first row shows 92.
    for (const ReceiptMainItem &line : receipt.items)
        itemDiscounts += line.totalItemDiscountValue();
    rows.append({label("payment.subTotal"), receipt.subtotal - itemDiscounts, false, {}});
    if (receipt.billDiscount != 0) {
        // Named after the receipt's bill discount; a receipt that lists none still says what the
        // amount is.
        const QList<ReceiptItemDiscount> discounts = receipt.discountBillPromotions();
        // A single row carries the whole bill discount; with several promotions the first one
        // gives the name.
        rows.append(
            {discounts.isEmpty() ? label("payment.discount") : discounts.first().paymentType,
             receipt.billDiscount,
             false,
             {}});
    }
    // The tax by rate as the receipt keeps it and prints it (held in the prices and added on
    // top), named as the payment screen names it.
    const QString vat = label("payment.VAT").trimmed();
    for (const ReceiptTax &tax : receipt.taxList) {
        // The percent sign is added when the name lacks it: "10" and "10%" both end as "10%" after
        // the tax label.
        QString rate = tax.taxName.trimmed();
        if (!rate.endsWith(QLatin1Char('%')))
            rate += QLatin1Char('%');
        rows.append({vat + QLatin1Char(' ') + rate, tax.taxValue, false, {}});
    }
    rows.append(
        {label("payment.total"), receipt.billTotalPriceExcludePromotionsAndIncludeTax, true, {}});
    // What stayed in the till: 50 received with 12 given back shows 38. Equal amounts give no row.
    if (const double cash = receipt.cashReceived - receipt.cashChange; cash != 0)
        rows.append({label("payment.cash"), cash, false, {}});
    if (receipt.credit != 0)
        rows.append({label("payment.credit"), receipt.credit, false, {}});
    // The amount is the receipt's own coupon figure; the vouchers go along as entries under it and
    // are not summed here.
    if (receipt.coupon != 0)
        rows.append({label("payment.coupon"), receipt.coupon, false, receipt.voucherPromotions()});
    // E-money is a means of payment of its own, each wallet listed under it by name as the
    // paper names it; the receipt's other payments hold the e-money too, so what is left of
    // them after it is shown as other.
    const QList<ReceiptItemDiscount> wallets = receipt.eMoneyPromotions();
    double eMoney = 0.0;
    for (const ReceiptItemDiscount &wallet : wallets)
        eMoney += ReceiptPrintValues::paymentAmount(wallet);
    // The sum decides: if the wallets add up to zero, their names are not listed either.
    if (eMoney != 0)
        rows.append({label("payment.eMoney"), eMoney, false, wallets});
    // With 30 of other payments and 20 of e-money, 10 is left to show. Unlike the rows above, a
    // rest below zero gives no row.
    if (const double other = receipt.other - eMoney; other > 0)
        rows.append({label("payment.other"), other, false, {}});
    // Stands after the payments and is not added to the total row here.
    if (receipt.tip != 0)
        rows.append({label("payment.tip"), receipt.tip, false, {}});
    return rows;
}

Bottom::Bottom(const Receipt &receipt, QWidget *parent) : QWidget(parent), m_rows(rows(receipt))
{
    setObjectName(QStringLiteral("receiptBottom"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(0);
    // The widgets are built from the stored rows, so the two agree in number and order. The const
    // view keeps the loop from detaching the list.
    for (const Row &row : std::as_const(m_rows))
        column->addWidget(new AmountRow(row.label, row.amount,
                                        row.bold ? QFont::Bold : QFont::Normal, row.entries, this));
}

} // namespace receipt_detail

// --- ReceiptDetailList -----------------------------------------------------------------------

ReceiptDetailList::ReceiptDetailList(const Receipt &receipt, int decimalDigits, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ReceiptDetailList"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the width of the viewport, so long names wrap; with the horizontal bar
    // off, there would be no bar to reach text that ran wider.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget(m_scroll);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (const ReceiptMainItem &line : receipt.items) {
        auto *row = new receipt_detail::MenuRow(line, decimalDigits, content);
        m_rows.append(row);
        column->addWidget(row);
    }
    // Part of the scrolled content, so the amounts follow the last line directly and scroll with
    // it; the stretch below them takes the height a short receipt leaves free.
    m_bottom = new receipt_detail::Bottom(receipt, content);
    column->addWidget(m_bottom);
    column->addStretch(1);
    // The scroll area takes ownership of the content here. Its layout has to be set before this
    // call.
    m_scroll->setWidget(content);
    layout->addWidget(m_scroll);
}

// --- ReceiptDetailScreen ---------------------------------------------------------------------

ReceiptDetailScreen::ReceiptDetailScreen(OrderKey key, QWidget *parent)
    : QWidget(parent), m_key(std::move(key)),
      m_receiptBloc(makeBloc<ReceiptBloc>(App::instance().posBloc().pos()))
{
    setObjectName(QStringLiteral("ReceiptDetailScreen"));
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_bar = new AppBar(brevane::tr(QStringLiteral("title.receiptDetailScreen")), false, this);
    m_back = m_bar->addBackButton([this] { back(); });
    layout->addWidget(m_bar);

    // A container of its own, so that clearing the body at each state leaves the bar and its back
    // button alone.
    m_body = new QWidget(this);
    m_bodyLayout = new QVBoxLayout(m_body);
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    m_bodyLayout->setSpacing(0);
    layout->addWidget(m_body, 1);

    // Connected before fetch(), so that no state of the read is missed. The direct onState() call
    // draws the state the bloc already has.
    connect(m_receiptBloc.get(), &BlocBase::stateChanged, this, &ReceiptDetailScreen::onState);
    onState();
    fetch();
    // A read that failed (its sign-in refused among others) is made again by the staff member
    // signed in now.
    watchSignIns(App::instance().authenticationBloc(), this, [this] {
        // Checked at the moment of the sign-in: a receipt already shown or a read still running is
        // not asked for again.
        if (holds_alternative<FetchReceiptDetailFailed>(m_receiptBloc->state()))
            fetch();
    });
}

ReceiptDetailScreen::~ReceiptDetailScreen() = default;

void ReceiptDetailScreen::fetch()
{
    // Used at the start, by a tap on the failure text and after a sign-in. The result does not
    // come back here but through onState().
    m_receiptBloc->add(FetchReceiptDetail{m_key.openDate, m_key.checkNumber, m_key.posId});
}

QString ReceiptDetailScreen::title() const
{
    return m_bar->title();
}

void ReceiptDetailScreen::back()
{
    // Pops when this screen is the current page, so a late key or tap cannot close a page opened
    // above it. Outside a navigator it does nothing.
    if (Navigator *navigator = Navigator::of(this); navigator && navigator->currentPage() == this)
        navigator->pop();
}

void ReceiptDetailScreen::keyPressEvent(QKeyEvent *event)
{
    // Returning without the base call leaves the event accepted, so a parent does not act on the
    // same key; other keys go on as usual.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back) {
        back();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ReceiptDetailScreen::clearBody()
{
    while (QLayoutItem *item = m_bodyLayout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            // Deletion waits for the event loop, so the old widget is hidden at once or it would
            // show among the new ones. The delay also keeps a label alive while its own tap
            // handler is still running.
            widget->hide();
            widget->deleteLater();
        }
        // takeAt() hands the item over to the caller, and deleting the item does not delete its
        // widget.
        delete item;
    }
    // The old widgets may still exist for a moment, but nothing should reach them; what is set
    // after onState() tells what the body shows.
    m_progress = nullptr;
    m_failure = nullptr;
    m_header = nullptr;
    m_list = nullptr;
}

void ReceiptDetailScreen::onState()
{
    const ReceiptState &state = m_receiptBloc->state();
    clearBody();
    if (holds_alternative<FetchingReceiptDetail>(state)) {
        auto *progress = new QProgressBar(m_body);
        progress->setObjectName(QStringLiteral("receiptProgress"));
        // An empty range makes the bar a busy indicator, as the read gives no measure of its
        // progress.
        progress->setRange(0, 0);
        progress->setTextVisible(false);
        progress->setFixedWidth(120);
        m_progress = progress;
        m_bodyLayout->addWidget(progress, 1, Qt::AlignCenter);
        return;
    }
    if (holds_alternative<FetchReceiptDetailFailed>(state)) {
        // A tap reads it again (the text goes with the body's next state, later).
        m_failure = new TapLabel<QLabel>(
            [this] { fetch(); },
            brevane::tr(QStringLiteral("clientError.fetchReceiptDetailFailed")), m_body);
        styleReceiptText(m_failure, 15, 400, QColor(CommonColor::black), Qt::AlignCenter);
        m_failure->setObjectName(QStringLiteral("receiptFailure"));
        m_bodyLayout->addWidget(m_failure, 1);
        return;
    }
    // In a state other than the three handled here, the body stays empty.
    if (!holds_alternative<FetchReceiptDetailSuccess>(state))
        return;
    const std::optional<Receipt> &receipt = receiptViewOf(state).receipt;
    if (!receipt)
        return;
    // Built from the base title each time, so the numbers do not pile up: order code 17 and
    // receipt number 1203 add " (17 - 1203)". The other states leave the title alone, so it keeps
    // the numbers during a later read.
    m_bar->setTitle(brevane::tr(QStringLiteral("title.receiptDetailScreen")) +
                    QStringLiteral(" (") + QString::number(m_key.orderCode) +
                    QStringLiteral(" - ") + QString::number(receipt->receiptNumber) +
                    QLatin1Char(')'));
    // The header as it was at the table, without any change action.
    m_header = new Top(receipt->tableName, receipt->guest, receipt->customer,
                       receipt->displayOpenAt(), {}, m_body);
    m_bodyLayout->addWidget(m_header);
    // The lines take their decimal digits from the class that shows the amounts below them.
    m_list = new ReceiptDetailList(*receipt, AmountRow::decimalDigits(), m_body);
    // Takes the height left under the header, which stays in place while the list scrolls.
    m_bodyLayout->addWidget(m_list, 1);
}

} // namespace brevane::mobile
