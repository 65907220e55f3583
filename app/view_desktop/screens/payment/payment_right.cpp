/*
 * Composes the right column once and then keeps it in step with the payment holder by comparing
 * texts. Each of the cards, applied payments and bill has a "look", a string of the values it
 * shows; refresh() remakes a part only when its look differs from the stored one. The cards are
 * refilled inside their scroll area, while the other two parts are swapped for new widgets. New
 * content is then told the colour behind it. Taps on the cards post requests to the holder; the
 * column does not listen for the answer itself, so its owner must call refresh().
 */
#include "app/view_desktop/screens/payment/payment_right.h"

#include "app/application/payment/payment_bloc.h"
#include "app/core/pipe.h"
#include "app/core/translator.h"
#include "app/domain/money/bill_taxes.h"
#include "app/ui_kit/text_element.h"
#include "app/view_desktop/screens/payment/action_button_bottom_widget.h"
#include "app/view_desktop/screens/payment/action_button_header_widget.h"
#include "app/view_desktop/screens/payment/bill_row.h"
#include "app/view_desktop/screens/payment/dashed_card.h"
#include "app/view_desktop/screens/payment/detail_bill_widget.h"
#include "app/view_desktop/screens/payment/empty_summary_item_disc_widget.h"
#include "app/view_desktop/screens/payment/payment_applied_item_widget.h"
#include "app/view_desktop/screens/payment/payment_applied_widget.h"
#include "app/view_desktop/screens/payment/payment_display.h"
#include "app/view_desktop/screens/payment/summary_item_disc_widget.h"
#include "app/widgets/asset_image.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace brevane {

namespace {

// Returns a row without a parent; the caller has to put it into a layout, which gives it one.
// `key` is a translation key in Latin-1, not the text shown.
QWidget *paymentCardHeading(const char *key, const QString &image)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, WindowHelper::adaptiveSize(4), 0, WindowHelper::adaptiveSize(2));
    layout->setSpacing(WindowHelper::adaptiveSize(6));
    auto *mark = new QLabel(row);
    mark->setTextFormat(Qt::PlainText);
    const int side = WindowHelper::adaptiveSize(12);
    // Fits the picture into the square without distorting it: for a side of 12, one of 24 by 48
    // becomes 6 by 12.
    mark->setPixmap(
        AssetImage::load(image).scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    layout->addWidget(mark);
    layout->addWidget(NotoSansText::createBoldText(brevane::tr(QString::fromLatin1(key)),
                                                   WindowHelper::adaptiveSizePro(14)),
                      1);
    return row;
}

// What the parts of the column show, read from the values their widgets are made from; every
// look starts with the language and the window's scale, which their texts and sizes follow.
QString paymentRightLookStart()
{
    // The separator keeps neighbouring values apart: without it "A" then "BC" would read the same
    // as "AB" then "C". A text size of 100 passed through the scaling stands for the scale itself,
    // so another scale gives another look.
    return Translator::instance().language() + QLatin1Char('\x1f') +
           QString::number(WindowHelper::adaptiveSizePro(100)) + QLatin1Char('\x1f');
}

// The colour that lies all under `widget`, a widget of the column `column`: the fill of the
// nearest card or filled widget around it, else the column's window colour (the scroll area's
// viewport fills that colour, nothing else here fills one). Invalid when a style sheet could
// paint something else under it.
QColor groundUnder(const QWidget *widget, const QWidget *column)
{
    // Walks outwards from `widget` and stops before the column, whose own colour is the fallback
    // after the loop.
    for (const QWidget *under = widget; under && under != column; under = under->parentWidget()) {
        if (under->testAttribute(Qt::WA_StyleSheet))
            return QColor();
        // An opaque card settles the answer and a fully transparent one is looked through.
        // Anything between mixes with what lies behind, so no single colour can be named.
        if (const auto *card = qobject_cast<const DashedCard *>(under)) {
            if (card->fill().alpha() == 255)
                return card->fill();
            if (card->fill().alpha() != 0)
                return QColor();
            continue;
        }
        // A gradient, texture or translucent brush has no one colour either, so only a solid
        // opaque fill is reported.
        if (under->autoFillBackground()) {
            const QBrush brush = under->palette().brush(under->backgroundRole());
            return brush.style() == Qt::SolidPattern && brush.isOpaque() ? brush.color() : QColor();
        }
    }
    return column->palette().color(QPalette::Window);
}

// Tells the cards, texts and bill rows of `part` the colour they are shown on, so each draws
// its face once per look and keeps it (what every opening of the screen draws alike).
void groundFaces(QWidget *part, const QWidget *column)
{
    // The search starts from each element's parent because the ground is what lies behind it;
    // starting at a card itself would report that card's own fill. findChildren goes down the
    // whole tree of `part` but leaves out `part` itself.
    for (auto *card : part->findChildren<DashedCard *>())
        card->setGround(groundUnder(card->parentWidget(), column));
    for (auto *text : part->findChildren<TextElement *>())
        text->setGround(groundUnder(text->parentWidget(), column));
    for (auto *row : part->findChildren<BillRow *>())
        row->setGround(groundUnder(row->parentWidget(), column));
}

} // namespace

PaymentRight::PaymentRight(PaymentBloc &payment, QWidget *parent)
    : QWidget(parent), m_payment(payment)
{
    setObjectName(QStringLiteral("paymentRight"));
    setFixedWidth(WindowHelper::adaptiveSize(kWidth));
    m_column = new QVBoxLayout(this);
    const int pad = WindowHelper::adaptiveSize(6);
    m_column->setContentsMargins(pad, pad, pad, pad);
    m_column->setSpacing(pad);
    m_header = new ActionButtonHeaderWidget(&payment, this);
    m_column->addWidget(m_header);

    auto *scroll = new QScrollArea(this);
    m_cardsScroll = scroll;
    scroll->setObjectName(QStringLiteral("paymentCards"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // 200 high when the window has room; it scrolls anyway, so on a short window it gives way
    // before the payments, the bill and the actions do.
    scroll->setMinimumHeight(WindowHelper::adaptiveSize(90));
    scroll->setMaximumHeight(WindowHelper::adaptiveSize(200));
    scroll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_cardsContent = new QWidget(scroll);
    m_cardsColumn = new QVBoxLayout(m_cardsContent);
    // The right margin leaves a gap between the cards and the edge where the vertical scroll bar
    // appears.
    m_cardsColumn->setContentsMargins(0, 0, pad, 0);
    m_cardsColumn->setSpacing(0);
    scroll->setWidget(m_cardsContent);
    // The cards' area is the only item with a stretch, so spare height goes to it first, up to its
    // maximum.
    m_column->addWidget(scroll, 1);

    // Each look is taken beside the part it describes, so a first refresh() with an unchanged
    // state remakes nothing.
    m_cardsLook = cardsLook();
    m_applied = new PaymentAppliedWidget(payment, this);
    m_appliedLook = appliedLook();
    m_column->addWidget(m_applied);
    m_bill = new DetailBillWidget(payment, this);
    m_billLook = billLook();
    m_column->addWidget(m_bill);
    m_bottom = new ActionButtonBottomWidget(payment, this);
    m_column->addWidget(m_bottom);
    // The grounds are found by walking up the parents, so the parts must already sit in this
    // column. The cards are grounded by rebuildCards().
    groundFaces(m_applied, this);
    groundFaces(m_bill, this);
    rebuildCards();
}

// The grounds were worked out from palette colours, so a new palette makes them stale; they are
// worked out again without remaking any part.
void PaymentRight::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        groundFaces(m_cardsContent, this);
        groundFaces(m_applied, this);
        groundFaces(m_bill, this);
    }
}

// The flag is kept because refresh() updates the actions too and passes it on; otherwise a state
// change during an open dialog would release the button.
void PaymentRight::setPayHeld(bool held)
{
    m_payHeld = held;
    m_bottom->refresh(held);
}

void PaymentRight::refresh()
{
    // A part is made again only when what it shows changed, so a state that changed nothing
    // here (a category picked, a loading state) neither makes, lays out nor repaints the column.
    if (QString look = cardsLook(); look != m_cardsLook) {
        rebuildCards();
        m_cardsLook = std::move(look);
    }
    // Swaps one part for a new one if its look changed. `current` and `shownLook` are references
    // to the members, so both are updated together.
    auto keepOrReplace = [this](auto *&current, QString &shownLook, QString look, auto make) {
        if (look == shownLook)
            return;
        auto *fresh = make();
        groundFaces(fresh, this);
        m_column->replaceWidget(current, fresh);
        // Hidden at once, since deletion waits for the event loop and the old part would otherwise
        // stay visible over the new one until then.
        current->hide();
        current->deleteLater();
        // From here applied() or bill() returns another widget, so callers should not keep the
        // pointer across a refresh().
        current = fresh;
        shownLook = std::move(look);
    };
    // The look is computed on each refresh, but the widget is made only if the lambda is called.
    keepOrReplace(m_applied, m_appliedLook, appliedLook(),
                  [this] { return new PaymentAppliedWidget(m_payment, this); });
    keepOrReplace(m_bill, m_billLook, billLook(),
                  [this] { return new DetailBillWidget(m_payment, this); });
    // A bill not read is not shown: none of its figures (no total of 0, no payments).
    const bool read = !m_payment.openingFailed();
    // Done after the swaps so that a part made just now gets the same visibility as the one it
    // replaced.
    m_cardsScroll->setVisible(read);
    m_applied->setVisible(read);
    m_bill->setVisible(read);
    // The actions have no look; they are refreshed every time.
    m_bottom->refresh(m_payHeld);
}

// Must cover the values buildCards() shows: one left out here would leave old cards standing when
// it alone changes. No order gives an empty text, matching the empty list of cards.
QString PaymentRight::cardsLook() const
{
    if (m_payment.orders().isEmpty())
        return QString();
    const QChar sep(0x1f);
    const Order &order = m_payment.currentOrder();
    const int decimals = m_payment.decimalPlaces();
    const QString unit = PaymentDisplay::currencyUnit(m_payment);
    const CurrencyPosition position = PaymentDisplay::currencyPosition();
    QString look = paymentRightLookStart();
    if (const PromotionPtr &charge = m_payment.serviceChargePromotion())
        look += charge->name + sep + charge->applyDisplayValue(decimals, unit, position);
    // The separators between the four sections are added even when a section is empty, so the same
    // name and value as a service charge or as a bill discount give different looks.
    look += sep;
    if (const qsizetype lines = order.itemsHasPromotion().size(); lines > 0)
        look += QString::number(lines) + sep + Pipe::currencyFormat(order.itemDiscount, decimals);
    look += sep;
    if (const PromotionPtr &discount = m_payment.billDiscountPromotion())
        look += discount->name + sep + discount->applyDisplayValue(decimals, unit, position);
    look += sep;
    if (const qsizetype vouchers = m_payment.voucherPromotions().size(); vouchers > 0)
        look += QString::number(vouchers) + sep + Pipe::currencyFormat(order.coupon, decimals);
    return look;
}

// Name, value and type of each applied payment, in order, so adding, removing or swapping payments
// changes the text.
QString PaymentRight::appliedLook() const
{
    const QChar sep(0x1f);
    QString look = paymentRightLookStart();
    if (m_payment.orders().isEmpty())
        return look;
    for (const PromotionPtr &applied : m_payment.currentOrder().paymentPromotions()) {
        look += applied->name + sep + PaymentDisplay::appliedValue(m_payment, *applied) + sep +
                applied->type + sep;
    }
    return look;
}

// Holds the subtotal, one pair of rate and amount per tax, then total, tip, due and change. The
// amounts are compared as formatted, so a difference too small to show does not remake the bill.
QString PaymentRight::billLook() const
{
    const QChar sep(0x1f);
    const int decimals = m_payment.decimalPlaces();
    QString look = paymentRightLookStart() + m_payment.strSubTotal() + sep;
    if (!m_payment.orders().isEmpty()) {
        for (const auto &[rate, amount] : money::billTaxes(m_payment.currentOrder(), decimals))
            look += rate + sep + Pipe::currencyFormat(amount, decimals) + sep;
    }
    return look + m_payment.strTotal() + sep + m_payment.strTip() + sep + m_payment.strDue() + sep +
           Pipe::currencyFormat(m_payment.change(), decimals);
}

// Empties and refills the cards' column in place, so the scroll area and its content widget stay
// the same.
void PaymentRight::rebuildCards()
{
    // Cleared first, as its pointers are about to refer to widgets on their way out.
    m_cards.clear();
    while (QLayoutItem *item = m_cardsColumn->takeAt(0)) {
        // Taking an item from a layout deletes neither the item nor its widget. The widget goes
        // later, so a handler still running in it can finish, and is hidden meanwhile; the item is
        // deleted directly.
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    buildCards(m_cardsColumn, m_cards);
    groundFaces(m_cardsContent, this);
}

// Gives either no cards, when there is no order, or four in a fixed order. Each card has two
// forms: one for something applied and an empty one that opens the choice.
void PaymentRight::buildCards(QVBoxLayout *column, QList<QWidget *> &cards)
{
    if (m_payment.orders().isEmpty())
        return;
    QPointer<PaymentBloc> holder(&m_payment);
    // Turns an event into a callback that posts a copy of it at every tap. The weak pointer makes
    // a tap after the holder's end do nothing.
    auto send = [holder](auto event) {
        return [holder, event] {
            if (holder)
                holder->add(event);
        };
    };
    // Posts a request for the promotions of one category. It borrows `send` by reference, which is
    // fine while it is used inside this function; the callbacks it returns hold their own copies.
    auto open = [&send](PaymentType type) { return send(FetchPromotionsRequest{toWire(type)}); };
    const Order &order = m_payment.currentOrder();
    const int decimals = m_payment.decimalPlaces();
    const QString unit = PaymentDisplay::currencyUnit(m_payment);
    const CurrencyPosition position = PaymentDisplay::currencyPosition();
    auto addCard = [column, &cards](QWidget *heading, QWidget *card, const QString &key) {
        card->setObjectName(key);
        column->addWidget(heading);
        column->addWidget(card);
        cards.append(card);
    };

    // Service charge: its value is a charge, so it carries no minus sign.
    QWidget *service;
    // An applied charge gets an empty last callback, where the other three cards pass one that
    // opens their category.
    if (const PromotionPtr &charge = m_payment.serviceChargePromotion()) {
        service = new SummaryItemDiscWidget(charge->name,
                                            charge->applyDisplayValue(decimals, unit, position),
                                            send(ClearServiceChargePromotionRequest{}), {});
    } else {
        service = new EmptySummaryItemDiscWidget(
            open(PaymentType::Service), brevane::tr(QStringLiteral("serviceCharge.empty")));
    }
    addCard(paymentCardHeading("title.serviceChargeTab", QStringLiteral("rectangle-green.png")),
            service, QStringLiteral("service_charge_card"));

    QWidget *itemDiscount;
    // The count comes from the lines and the amount from the order: two discounted lines with an
    // item discount of 15000 give a text made with "2" and the formatted 15000 after a minus sign.
    const qsizetype discountedLines = order.itemsHasPromotion().size();
    if (discountedLines > 0) {
        itemDiscount = new SummaryItemDiscWidget(
            brevane::tr(QStringLiteral("voucherAndDiscount.appliedItemDiscount"),
                        {QString::number(discountedLines)}),
            QStringLiteral("-") + Pipe::currencyFormat(order.itemDiscount, decimals),
            send(ClearPromotionOfOrderItemsRequest{}), open(PaymentType::ItemDiscount));
    } else {
        itemDiscount = new EmptySummaryItemDiscWidget(
            open(PaymentType::ItemDiscount),
            brevane::tr(QStringLiteral("voucherAndDiscount.applyItemDiscount")));
    }
    addCard(paymentCardHeading("title.itemDiscountTab", QStringLiteral("rectangle-green.png")),
            itemDiscount, QStringLiteral("item_discount_card"));

    QWidget *billDiscount;
    // Shows the discount's own display value with the currency's unit and position, unlike the
    // item and voucher cards, which show a sum from the order.
    if (const PromotionPtr &discount = m_payment.billDiscountPromotion()) {
        billDiscount = new SummaryItemDiscWidget(
            discount->name,
            QStringLiteral("-") + discount->applyDisplayValue(decimals, unit, position),
            send(RemoveDiscPromotionRequest{}), open(PaymentType::Discount));
    } else {
        billDiscount = new EmptySummaryItemDiscWidget(
            open(PaymentType::Discount),
            brevane::tr(QStringLiteral("voucherAndDiscount.applyBillDiscount")));
    }
    addCard(paymentCardHeading("voucherAndDiscount.billDiscount",
                               QStringLiteral("rectangle-orange.png")),
            billDiscount, QStringLiteral("bill_discount_card"));

    QWidget *voucher;
    // One card stands for all vouchers: their number from the holder, their joint amount from the
    // order's coupon. Clearing it posts a single request without naming a voucher.
    if (!m_payment.voucherPromotions().isEmpty()) {
        voucher = new SummaryItemDiscWidget(
            brevane::tr(QStringLiteral("voucherAndDiscount.appliedVoucher"),
                        {QString::number(m_payment.voucherPromotions().size())}),
            QStringLiteral("-") + Pipe::currencyFormat(order.coupon, decimals),
            send(ClearVoucherPromotionRequest{}), open(PaymentType::Voucher));
    } else {
        voucher = new EmptySummaryItemDiscWidget(
            open(PaymentType::Voucher),
            brevane::tr(QStringLiteral("voucherAndDiscount.applyCouponAndVoucher")));
    }
    addCard(paymentCardHeading("payment.coupon", QStringLiteral("rectangle-violet.png")), voucher,
            QStringLiteral("voucher_card"));
}

} // namespace brevane
