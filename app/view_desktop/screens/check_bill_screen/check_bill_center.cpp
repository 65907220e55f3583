/*
 * Shows one view at a time in the middle of the check-bill screen and turns the keypad's results
 * into events for the check-bill holder. A state change of that holder calls rebuild(), which
 * picks the view from the selected type: a dedicated panel, the order detail, generic tiles or a
 * blank. look() sums up the detail and tile views as text, so that an unchanged one can stay in
 * place; the dedicated panels have no such text and are made anew. The keypad connection belongs
 * to the centre, so it outlives those replacements and follows the type selected at that moment.
 */
#include "app/view_desktop/screens/check_bill_screen/check_bill_center.h"
#include "app/application/keyboard/keyboard_amount.h"

#include "app/application/check_bill/check_bill_bloc.h"
#include "app/application/keyboard/keyboard_bloc.h"
#include "app/core/common_color.h"
#include "app/core/pipe.h"
#include "app/core/translator.h"
#include "app/domain/money/bill_taxes.h"
#include "app/view_desktop/screens/check_bill_screen/check_bill_card_panel.h"
#include "app/view_desktop/screens/check_bill_screen/check_bill_cash_panel.h"
#include "app/view_desktop/screens/check_bill_screen/check_bill_discount_panel.h"
#include "app/view_desktop/screens/check_bill_screen/check_bill_item_discount_panel.h"
#include "app/view_desktop/screens/check_bill_screen/check_bill_sub_type_selector.h"
#include "app/view_desktop/screens/check_bill_screen/check_bill_voucher_panel.h"
#include "app/view_desktop/screens/payment/detail_bill_separate_widget.h"
#include "app/view_desktop/screens/payment/detail_line_list.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/order/main_header.h"
#include "app/widgets/order/order_item_price_separate_widget_in_payment.h"
#include "app/widgets/order/order_item_product_name_separate_widget.h"
#include "app/widgets/order/order_item_quantity_separate_widget.h"
#include "app/widgets/promotion/carousel_widget.h"
#include "app/widgets/promotion/promotion_widget.h"
#include "app/widgets/window_helper.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace brevane {

namespace {

// Unscaled sizes of the generic tiles: the greatest width, the width divided by the height, and
// the empty band kept below the tiles.
constexpr double kCheckBillTileMaxWidth = 250;
constexpr double kCheckBillTileRatio = 3;
constexpr double kCheckBillBottomBand = 200;

// A white area.
class CheckBillWhitePanel : public QWidget
{
public:
    explicit CheckBillWhitePanel(QWidget *parent = nullptr) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        // Filled by hand instead of through the palette, so the children inherit nothing from it.
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
    }
};

// The name cell of a detail line. It takes the width its row leaves beside the fixed quantity
// and price cells, and the list is never wider than the scroll area, so its preferred width is
// its least one: measuring each name for a width no layout here uses would shape every line's
// text while the screen opens.
class CheckBillNameCell : public OrderItemProductNameSeparateWidget
{
public:
    using OrderItemProductNameSeparateWidget::OrderItemProductNameSeparateWidget;
    QSize sizeHint() const override
    {
        // A name alone is as high as its least size; a cell with options keeps its column's.
        return layout() ? OrderItemProductNameSeparateWidget::sizeHint() : minimumSizeHint();
    }
};

// A label at the left and an amount at the right.
QWidget *checkBillDetailRow(const QString &label, const QString &amount, bool emphasised,
                            QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    const qreal size = WindowHelper::adaptiveSizePro(16);
    TextElement *labelText = nullptr;
    TextElement *amountText = nullptr;
    if (emphasised) {
        BoldTextOptions options;
        options.color = QColor::fromRgba(CommonColor::pictonBlue);
        labelText = NotoSansText::createBoldText(label, size, options);
        // Set only after the label has been made from the same options; set earlier, it would push
        // the label to the right as well.
        options.textAlign = Qt::AlignRight;
        amountText = NotoSansText::createBoldText(amount, size, options);
    } else {
        labelText = NotoSansText::createNormalText(label, size);
        NormalTextOptions options;
        options.textAlign = Qt::AlignRight;
        amountText = NotoSansText::createNormalText(amount, size, options);
    }
    // On the order card's white.
    labelText->setGround(Qt::white);
    amountText->setGround(Qt::white);
    // The label takes all spare width, which keeps the amounts of successive rows lined up at the
    // right edge.
    layout->addWidget(labelText, 1);
    layout->addWidget(amountText);
    return row;
}

QFrame *checkBillLine(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    // A plain frame line is drawn in the palette's WindowText colour, so that is the role to
    // change for a grey line.
    QPalette palette = line->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgba(CommonColor::greyBorder));
    line->setPalette(palette);
    return line;
}

// The action of a tile of the open category: the generic panel acts for "Unpaid" and
// "Service"; the other payment kinds take the tile as their own panels do.
std::function<void()> checkBillTileAction(CheckBillBloc *holder, const QString &type,
                                          const PromotionPtr &promotion)
{
    // The tile may outlive the holder, so its action keeps a guarded pointer and does nothing once
    // the holder is gone.
    QPointer<CheckBillBloc> bloc(holder);
    const auto send = [bloc](auto event) {
        return [bloc, event] {
            if (bloc)
                bloc->add(event);
        };
    };
    if (type == toWire(PaymentType::Unpaid))
        return send(CheckBillAddUnpaidRequest{promotion});
    if (type == toWire(PaymentType::Service))
        return send(CheckBillServiceChargeRequest{promotion});
    if (type == toWire(PaymentType::Credit))
        return send(CheckBillAddCreditRequest{promotion});
    if (type == toWire(PaymentType::EMoney))
        return send(CheckBillAddEMoneyRequest{promotion});
    if (type == toWire(PaymentType::Voucher))
        return send(CheckBillAddVoucherRequest{promotion});
    if (type == toWire(PaymentType::Discount))
        return send(CheckBillAddDiscountRequest{promotion});
    if (type == toWire(PaymentType::Cash))
        return send(CheckBillDenominationPressed{promotion});
    // A type with no event of its own yields an empty function, which must be tested before it is
    // called.
    return {};
}

} // namespace

CheckBillCenter::CheckBillCenter(CheckBillBloc *bloc, KeyboardBloc *keyboardBloc, QWidget *parent)
    : QWidget(parent), m_bloc(bloc), m_keyboardBloc(keyboardBloc)
{
    // Holds at most one widget, m_shown, with no margins, so the current view fills the centre.
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    if (bloc)
        QObject::connect(bloc, &BlocBase::stateChanged, this, [this] { rebuild(); });
    // The panels' keypad, listened to here, once, not by each rebuilt panel. On the cash panel an
    // applied value is the cash (or a count) and a typed one the count for the next denomination.
    if (keyboardBloc) {
        QObject::connect(keyboardBloc, &BlocBase::stateChanged, this, [this] {
            // Either holder may have been destroyed since the connection was made, and both are
            // used below.
            if (!m_bloc || !m_keyboardBloc)
                return;
            const KeyboardState &typed = m_keyboardBloc->state();
            // Read at each keypad change, not when connecting, so one connection serves whichever
            // panel is open.
            const QString type = m_bloc->selectedType();
            // The credit and e-money panels: an applied value is the tapped row's amount.
            if (type == toWire(PaymentType::Credit) || type == toWire(PaymentType::EMoney)) {
                // Only an applied value counts here; digits still being typed change nothing in
                // the check-bill holder.
                if (const auto *applied = get_if<KeyboardApply>(&typed)) {
                    if (type == toWire(PaymentType::Credit))
                        m_bloc->add(CheckBillCreditValueRequest{applied->value});
                    else
                        m_bloc->add(CheckBillEMoneyValueRequest{applied->value});
                    // Empties the keypad for the next row. It must come after the value is passed
                    // on: applied points into the keypad's current state, which this event
                    // replaces.
                    m_keyboardBloc->add(SetValue{true, KeyboardValue(qint64(0))});
                }
                return;
            }
            // The voucher panel: an applied value is the value of the voucher in edit.
            if (type == toWire(PaymentType::Voucher)) {
                if (holds_alternative<KeyboardApply>(typed)) {
                    // Unlike the card panels, this one takes the value through keyboardAmount(),
                    // not as the keypad's raw variant. Here too it is read before the reset below.
                    m_bloc->add(CheckBillVoucherValueRequest{
                        keyboardAmount(m_keyboardBloc->appliedValue())});
                    m_keyboardBloc->add(SetValue{true, KeyboardValue(qint64(0))});
                }
                return;
            }
            // The remaining types have no use for the keypad, so its changes are dropped.
            if (type != toWire(PaymentType::Cash))
                return;
            // On the cash panel both kinds of keypad state matter. An applied value is not
            // followed by a reset here, unlike on the card and voucher panels.
            if (const auto *applied = get_if<KeyboardApply>(&typed)) {
                m_bloc->add(CheckBillCashInRequest{applied->value});
            } else if (const auto *pressed = get_if<KeyboardPressSuccess>(&typed)) {
                // The typed value is either a whole number or text. Text goes through a double and
                // loses its fraction, so "12.7" becomes a count of 12, and text that is no number
                // becomes 0.
                const qint64 whole = holds_alternative<qint64>(pressed->value)
                                         ? get<qint64>(pressed->value)
                                         : qint64(get<QString>(pressed->value).toDouble());
                m_bloc->add(CheckBillSetCashQuantityRequest{whole});
            }
        });
    }
    // The holder may already have a state and need not change soon, so the first view is made
    // without waiting for a signal.
    rebuild();
}

// Replaces the shown view, unless its look is known and unchanged. Keeping the widget spares the
// work of building it and preserves what it holds itself, such as the scroll position of the
// detail lines.
void CheckBillCenter::rebuild()
{
    std::optional<QString> look = this->look();
    // An empty optional means the view cannot be compared, so it is rebuilt. Without a widget
    // there is nothing to keep, whatever the look says.
    if (m_shown && look && look == m_shownLook)
        return;
    m_shownLook = std::move(look);
    if (m_shown) {
        m_column->removeWidget(m_shown);
        // Deletion waits for the event loop, so the old view is hidden at once and does not lie
        // over the new one. Deleting it directly could destroy a button whose tap led to this very
        // call.
        m_shown->hide();
        m_shown->deleteLater();
        // Cleared because the return below, for a missing holder, sets no new widget; the pointer
        // would otherwise outlive its target.
        m_shown = nullptr;
    }
    // Back to the blank view with no title. The failed and empty cases rely on this, as they set
    // neither.
    m_view = View::Empty;
    m_title.clear();
    if (!m_bloc)
        return;
    // Tested before the type, since a type may be selected although the bill could not be read.
    if (m_bloc->openingFailed()) {
        // A bill not read shows none of its lines.
        m_shown = new QWidget(this);
        m_column->addWidget(m_shown);
        return;
    }
    const CheckBillState &state = m_bloc->state();
    // Until a category or the detail is chosen (the opening asks for the detail as soon as the
    // categories are in), there is nothing to show.
    const bool hasCategories =
        !m_bloc->selectedType().isEmpty() &&
        !visit([](const auto &s) { return s.categoryPromotions.isEmpty(); }, state);
    // The types with a dedicated panel come first, then the detail, and the generic tiles take any
    // other type. Only the tiles depend on hasCategories, so a dedicated panel opens even while
    // the categories are empty. A new dedicated panel needs a branch here and its type in look(),
    // or it would be compared as tiles.
    if (m_bloc->selectedType() == toWire(PaymentType::Cash)) {
        m_shown = new CheckBillCashPanel(m_bloc, m_keyboardBloc, this);
        m_view = View::Cash;
        m_title = m_bloc->selectedType();
    } else if (m_bloc->selectedType() == toWire(PaymentType::Credit) ||
               m_bloc->selectedType() == toWire(PaymentType::EMoney)) {
        m_shown = new CheckBillCardPanel(m_bloc, m_keyboardBloc, m_bloc->selectedType(), this);
        m_view = View::Card;
        m_title = m_bloc->selectedType();
    } else if (m_bloc->selectedType() == toWire(PaymentType::Voucher)) {
        m_shown = new CheckBillVoucherPanel(m_bloc, m_keyboardBloc, this);
        m_view = View::Voucher;
        m_title = m_bloc->selectedType();
    } else if (m_bloc->selectedType() == toWire(PaymentType::ItemDiscount)) {
        m_shown = new CheckBillItemDiscountPanel(m_bloc, this);
        m_view = View::ItemDiscount;
        m_title = m_bloc->selectedType();
    } else if (m_bloc->selectedType() == toWire(PaymentType::Discount)) {
        m_shown = new CheckBillDiscountPanel(m_bloc, this);
        m_view = View::Discount;
        m_title = m_bloc->selectedType();
    } else if (m_bloc->selectedType() == QLatin1String("Detail")) {
        // buildDetailView() and buildPromotionPanel() set m_title themselves, because their
        // headers need it.
        m_shown = buildDetailView();
        m_view = View::Detail;
    } else if (hasCategories) {
        m_shown = buildPromotionPanel();
        m_view = View::Promotions;
    } else {
        // A blank widget still counts as shown, so further states with the look "empty" leave it
        // alone.
        m_shown = new QWidget(this);
    }
    m_column->addWidget(m_shown);
}

// Describes what rebuild() would show, as a text to compare with the last one. No value means
// "rebuild regardless". Whatever the tile or detail builder comes to draw must be added here as
// well, or a change in it would leave the old view on screen.
std::optional<QString> CheckBillCenter::look() const
{
    if (!m_bloc)
        return QString();
    if (m_bloc->openingFailed())
        return QStringLiteral("unread");
    const QString &type = m_bloc->selectedType();
    // These panels read the holder for themselves and show values that are not gathered here, such
    // as the cash received, so they are not compared.
    if (type == toWire(PaymentType::Cash) || type == toWire(PaymentType::Credit) ||
        type == toWire(PaymentType::EMoney) || type == toWire(PaymentType::Voucher) ||
        type == toWire(PaymentType::ItemDiscount) || type == toWire(PaymentType::Discount))
        return std::nullopt;
    const CheckBillState &state = m_bloc->state();
    // A control character keeps neighbouring fields apart: joined without it, "ab" and "c" would
    // give the same text as "a" and "bc".
    const QChar sep(0x1f);
    QStringList look;
    // The order and its decimal digits are what the detail draws its lines and amounts from.
    if (type == QLatin1String("Detail")) {
        look << QStringLiteral("detail")
             << orderDetailLook(m_bloc->currentOrder(), m_bloc->decimalDigits());
        return look.join(sep);
    }
    // The reverse of hasCategories in rebuild(). The two must agree, or a blank could be kept
    // where tiles are due.
    if (type.isEmpty() ||
        visit([](const auto &s) { return s.categoryPromotions.isEmpty(); }, state))
        return QStringLiteral("empty");
    // The category's tiles; their height follows the width they were made for.
    look << QStringLiteral("tiles") << type << QString::number(width())
         << QString::number(int(m_bloc->hasSubType()));
    // The tile grid reads neither this flag nor the list of sub types. The selector above it is
    // given the whole holder, so a change in them renews the panel too.
    const bool loaded = holds_alternative<CheckBillPromotionsLoaded>(state) ||
                        holds_alternative<CheckBillPromotionsLoadedHideIndicator>(state);
    // The sign tells a missing choice from an empty one: no entry gives "-", an entry with empty
    // text gives "+", and an entry of "-" gives "+-".
    look << QString::number(int(loaded)) << m_bloc->subTypes().join(sep)
         << (m_bloc->selectedSubTypes().contains(type)
                 ? QStringLiteral("+") + m_bloc->selectedSubTypes().value(type)
                 : QStringLiteral("-"));
    const PromotionPageMap pages = visit([](const auto &s) { return s.promotionPages; }, state);
    const PromotionPtr unpaid = m_bloc->unpaidPromotion();
    for (auto it = pages.cbegin(); it != pages.cend(); ++it) {
        // The marker and the key record where a page begins, so a tile moving from one page to the
        // next changes the look though the order of tiles stays the same.
        look << QStringLiteral("page") << QString::number(it.key());
        for (const PromotionPtr &promotion : it.value()) {
            // The fields the tile shows or is named by, and whether it is the applied unpaid
            // promotion. The last is needed because a tile compares with the promotion captured
            // when it was built.
            look << promotion->type << promotion->code << promotion->aboveShortName
                 << promotion->belowShortName << QString::number(promotion->quantity)
                 << promotion->btnbColor << promotion->btnfColor
                 << QString::number(int(unpaid && *unpaid == *promotion));
        }
    }
    return look.join(sep);
}

// Builds the generic view: header, sub-type selector, a carousel with one grid per page, and an
// empty band at the bottom. It uses the centre's present width, which is why look() includes that
// width.
QWidget *CheckBillCenter::buildPromotionPanel()
{
    auto *panel = new CheckBillWhitePanel(this);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const QString type = m_bloc->selectedType();
    m_title = type;
    // On the panel's white.
    auto *header = new MainHeader(QColor::fromRgba(CommonColor::cerulean),
                                  QStringLiteral("unpaid.png"), QStringLiteral("decoration-1.png"),
                                  type, false);
    header->setGround(Qt::white);
    column->addWidget(header);
    column->addWidget(new CheckBillSubTypeSelector(m_bloc, panel));

    const CheckBillState &state = m_bloc->state();
    const PromotionPageMap pages = visit([](const auto &s) { return s.promotionPages; }, state);
    // With no pages, or while the holder reports a sub type, the grid is left out and only header
    // and selector are shown.
    if (!pages.isEmpty() && !m_bloc->hasSubType()) {
        QList<QWidget *> carouselPages;
        const int maxWidth = WindowHelper::adaptiveSize(kCheckBillTileMaxWidth);
        for (auto it = pages.cbegin(); it != pages.cend(); ++it) {
            auto *page = new QWidget;
            auto *grid = new QGridLayout(page);
            grid->setSpacing(WindowHelper::adaptiveSize(8));
            // At least 1, so that a centre not yet given a real width still yields one column and
            // no division by zero.
            const int available = std::max(1, width() - 2 * WindowHelper::adaptiveSize(8));
            // Rounding up keeps tiles within the greatest width. At a scale of 1, a centre 1016
            // wide leaves 1000, giving 4 columns of 250; one of 1017 leaves 1001, giving 5 columns
            // of 200.
            const int columns = std::max(1, int(std::ceil(double(available) / maxWidth)));
            const int tileWidth = available / columns;
            int at = 0;
            for (const PromotionPtr &promotion : it.value()) {
                // Captured below as it is now, so the highlight follows a later choice only
                // through a rebuild.
                const PromotionPtr unpaid = m_bloc->unpaidPromotion();
                const bool isUnpaidOpen = type == toWire(PaymentType::Unpaid);
                auto *tile = new PromotionWidget(
                    checkBillTileAction(m_bloc, type, promotion), promotion->aboveShortName,
                    promotion->belowShortName,
                    [isUnpaidOpen, unpaid, promotion] {
                        return isUnpaidOpen && unpaid && *unpaid == *promotion;
                    },
                    promotion->quantity > 0 && type == toWire(PaymentType::Cash)
                        ? std::optional<double>(double(promotion->quantity))
                        : std::nullopt,
                    promotion->btnbColor, promotion->btnfColor);
                tile->setObjectName(
                    QStringLiteral("promotion_widget_%1_%2").arg(promotion->type, promotion->code));
                // A third of the reckoned width, rounded down: 250 gives 83.
                tile->setFixedHeight(int(tileWidth / kCheckBillTileRatio));
                // Fills row by row: with 4 columns, the tile at index 5 goes to row 1, column 1.
                grid->addWidget(tile, at / columns, at % columns);
                ++at;
            }
            // The stretch goes to the row after the last, which is empty, so a short page keeps
            // its tiles at the top instead of spreading them out.
            grid->setRowStretch(grid->rowCount(), 1);
            carouselPages.append(page);
        }
        auto *carousel = new CarouselWidget(carouselPages, panel);
        // The tiles take the height the panel has: it fits the window.
        carousel->setMinimumHeight(0);
        carousel->setMaximumHeight(QWIDGETSIZE_MAX);
        // Ignoring the height hint lets the carousel shrink in a low window, so it does not push
        // the band below out of the panel.
        carousel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
        column->addWidget(carousel, 1);
    } else {
        // Takes the carousel's place, so the header and selector stay at the top.
        column->addStretch(1);
    }
    column->addSpacing(WindowHelper::adaptiveSize(kCheckBillBottomBand));
    return panel;
}

// Builds the order's detail as a card: lines that scroll, and below them a summary that stays in
// sight.
QWidget *CheckBillCenter::buildDetailView()
{
    auto *panel = new CheckBillWhitePanel(this);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_title = m_bloc->selectedType();
    // On the panel's white.
    auto *header = new MainHeader(QColor::fromRgba(CommonColor::deYork),
                                  QStringLiteral("item-discount.png"),
                                  QStringLiteral("decoration-3.png"), m_title, true);
    header->setGround(Qt::white);
    column->addWidget(header);

    // A reference into the holder, meant for this build alone; the row maker below does not
    // capture it.
    const Order &order = m_bloc->currentOrder();
    const int digits = m_bloc->decimalDigits();
    const int pad = WindowHelper::adaptiveSize(12);
    auto *card = new QFrame(panel);
    card->setObjectName(QStringLiteral("check_bill_order_card"));
    // White before its rows are made: set afterwards, the palette would be handed down again
    // through every widget of every line.
    card->setAutoFillBackground(true);
    QPalette palette = card->palette();
    palette.setColor(QPalette::Window, Qt::white);
    card->setPalette(palette);
    card->setFrameShape(QFrame::StyledPanel);
    auto *cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(pad, pad, pad, pad);
    cardColumn->setSpacing(WindowHelper::adaptiveSize(4));

    auto *lines = new QScrollArea(card);
    lines->setFrameShape(QFrame::NoFrame);
    // The list takes the width of the viewport, so the name cells get what the fixed cells leave
    // and no line has to be scrolled sideways.
    lines->setWidgetResizable(true);
    auto *lineList = new DetailLineList;
    // The rows that fit in the window are made now, the others as they are scrolled into sight.
    lineList->setLines(
        order.items,
        [digits](const OrderItem &line, QWidget *parent) {
            // This also runs later, for rows scrolled into sight, so it captures only the digits,
            // by value, and takes its line and parent as arguments.
            auto *row = new QWidget(parent);
            auto *rowLayout = new QHBoxLayout(row);
            rowLayout->setContentsMargins(0, 0, 0, 0);
            OrderItemSeparateCell *quantity = new OrderItemQuantitySeparateWidget(line, row);
            OrderItemSeparateCell *name = new CheckBillNameCell(line, row);
            OrderItemSeparateCell *price =
                new OrderItemPriceSeparateWidgetInPayment(line, digits, row);
            // On the order card's white. The name cell, as wide as the row leaves and mostly
            // empty, paints in place: a kept face of its size would be a large picture per line.
            for (OrderItemSeparateCell *cell : {quantity, price})
                cell->setGround(Qt::white);
            rowLayout->addWidget(quantity);
            rowLayout->addWidget(name, 1);
            rowLayout->addWidget(price);
            return row;
        },
        window()->height());
    // The scroll area takes ownership of the list, which was made without a parent.
    lines->setWidget(lineList);
    // The stretch is for the lines alone: a long order scrolls, while the summary rows keep their
    // height.
    cardColumn->addWidget(lines, 1);

    // The order's summary: every promotion, then the sub total, the tax and the total.
    cardColumn->addWidget(checkBillLine(card));
    for (const PromotionPtr &promotion : order.promotions) {
        if (!promotion)
            continue;
        // The short name is preferred, with the full name in its place where it is empty, so the
        // amount does not stand without a label.
        const QString label =
            promotion->aboveShortName.isEmpty() ? promotion->name : promotion->aboveShortName;
        cardColumn->addWidget(checkBillDetailRow(
            label, Pipe::currencyFormat(promotion->applyValueInclude, digits), false, card));
    }
    cardColumn->addWidget(checkBillLine(card));
    cardColumn->addWidget(checkBillDetailRow(brevane::tr(QStringLiteral("payment.subTotal")),
                                             Pipe::currencyFormat(order.subTotalAmount, digits),
                                             false, card));
    // The tax is worked out from the order with the same digits it is shown with, whereas the sub
    // total and the total are fields of the order.
    cardColumn->addWidget(checkBillDetailRow(
        brevane::tr(QStringLiteral("payment.VAT")),
        Pipe::currencyFormat(money::billTaxTotal(order, digits), digits), false, card));
    cardColumn->addWidget(checkBillDetailRow(brevane::tr(QStringLiteral("payment.total")),
                                             Pipe::currencyFormat(order.totalAmount, digits), true,
                                             card));
    // An outer widget just for the margin: the column itself has none, so the header reaches the
    // edges while the card stands clear of them.
    auto *cardHost = new QWidget(panel);
    auto *hostLayout = new QVBoxLayout(cardHost);
    hostLayout->setContentsMargins(pad, pad, pad, pad);
    hostLayout->addWidget(card);
    column->addWidget(cardHost, 1);
    return panel;
}

} // namespace brevane
