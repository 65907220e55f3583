/*
 * Builds one sub-receipt card in its constructor and paints the frame around it. The child widgets
 * are made once from the order, the number and the selected flag, and nothing here refreshes them,
 * so a changed order or selection needs a new card. The keys and move cells only forward to the
 * callbacks in Actions; the card does not alter the order itself.
 */
#include "app/view_desktop/screens/splitbill_screen/sub_receipt_card.h"

#include "app/core/common_color.h"
#include "app/core/pipe.h"
#include "app/core/translator.h"
#include "app/view_desktop/screens/splitbill_screen/split_line_row.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/order/order_item_control_button_widnget.h"
#include "app/widgets/vector_icon.h"
#include "app/widgets/window_helper.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace brevane {

QString splitGuestText(const Order &order)
{
    QString text =
        brevane::tr(QStringLiteral("guest")) + QStringLiteral(": ") + QString::number(order.guest);
    if (order.customer)
        text += QStringLiteral(" (") + order.customer->fullName + QLatin1Char(')');
    return text;
}

namespace {

QToolButton *cardIconKey(VectorIconKind kind, const QColor &color, const QString &name,
                         QWidget *parent)
{
    auto *key = new QToolButton(parent);
    key->setObjectName(name);
    const int side = WindowHelper::adaptiveSize(40);
    key->setFixedSize(side, side);
    key->setIcon(VectorIcon::icon(kind, color, 48));
    // Multiplying before dividing keeps the integer arithmetic from collapsing to zero: a side of
    // 40 gives 80 / 3 = 26 pixels for the icon.
    key->setIconSize(QSize(side * 2 / 3, side * 2 / 3));
    key->setAutoRaise(true);
    key->setCursor(Qt::PointingHandCursor);
    return key;
}

} // namespace

SubReceiptCard::SubReceiptCard(const Order &order, int number, bool selected, int decimalDigits,
                               Actions actions, QWidget *parent)
    : QWidget(parent), m_number(number), m_selected(selected),
      m_title(brevane::tr(QStringLiteral("title.subReceipt")) + QLatin1Char(' ') +
              QString::number(number))
{
    setObjectName(QStringLiteral("subReceiptCard_%1").arg(number));
    auto *column = new QVBoxLayout(this);
    const int pad = WindowHelper::adaptiveSize(8);
    column->setContentsMargins(pad, pad, pad, pad);
    column->setSpacing(WindowHelper::adaptiveSize(4));

    auto *head = new QHBoxLayout;
    auto *title = NotoSansText::createBoldText(m_title, WindowHelper::adaptiveSizePro(16));
    title->setParent(this);
    head->addWidget(title, 1);
    auto *select = cardIconKey(VectorIconKind::Edit, QColor::fromRgba(CommonColor::cerulean),
                               QStringLiteral("subReceiptSelect"), this);
    // Each key copies just the callback it needs. The test lets a caller leave an action unset,
    // because calling an empty std::function throws.
    connect(select, &QToolButton::clicked, this, [a = actions.select] {
        if (a)
            a();
    });
    m_select = select;
    head->addWidget(select);
    auto *remove = cardIconKey(VectorIconKind::Delete, QColor::fromRgba(CommonColor::bittersweet),
                               QStringLiteral("subReceiptDelete"), this);
    connect(remove, &QToolButton::clicked, this, [a = actions.remove] {
        if (a)
            a();
    });
    m_delete = remove;
    head->addWidget(remove);
    column->addLayout(head);

    auto *guestRow = new QHBoxLayout;
    auto *guest = new QPushButton(splitGuestText(order), this);
    guest->setObjectName(QStringLiteral("subReceiptGuest"));
    guest->setFlat(true);
    QFont font = NotoSansText::font(WindowHelper::adaptiveSizePro(14));
    font.setUnderline(true);
    guest->setFont(font);
    guest->setCursor(Qt::PointingHandCursor);
    // Only the selected card's guests can be changed.
    guest->setEnabled(selected);
    connect(guest, &QPushButton::clicked, this, [a = actions.editGuests] {
        if (a)
            a();
    });
    m_guest = guest;
    guestRow->addWidget(guest);
    guestRow->addStretch();
    guestRow->addWidget(NotoSansText::createNormalText(
        brevane::tr(QStringLiteral("payment.subTotal")) + QStringLiteral(": ") +
            Pipe::currencyFormat(order.subTotalAmount, decimalDigits),
        WindowHelper::adaptiveSizePro(14)));
    column->addLayout(guestRow);

    if (order.items.isEmpty()) {
        auto *none =
            NotoSansText::createItalicText(brevane::tr(QStringLiteral("noData.noDataToDisplay")),
                                           WindowHelper::adaptiveSizePro(14));
        none->setObjectName(QStringLiteral("subReceiptEmpty"));
        column->addWidget(none);
    }
    for (int i = 0; i < order.items.size(); ++i) {
        OrderItemControlButtonWidnget *move = nullptr;
        // Cells are made for every line of a selected card and for none otherwise, so m_moveCells
        // is either empty or runs parallel to order.items. On an unselected card the row is handed
        // a null cell.
        if (selected) {
            // The index is captured by value because the loop variable moves on. It is the line's
            // position in the order this card was built from, so it is only right while that
            // order's lines keep their places. The first callback returns the keypad quantity, the
            // second the whole line.
            move = new OrderItemControlButtonWidnget(
                [a = actions.returnQuantity, i] {
                    if (a)
                        a(i);
                },
                [a = actions.returnAll, i] {
                    if (a)
                        a(i);
                },
                OrderItemControlButtonType::reverse);
            m_moveCells << move;
        }
        column->addWidget(new SplitLineRow(order.items[i], decimalDigits, move, true, this));
    }
}

void SubReceiptCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The frame is inset by 3 pixels so that the widest glow pen, 6 pixels centred on the outline,
    // still fits inside the widget.
    const QRectF box = QRectF(rect()).adjusted(3, 3, -3, -3);
    if (m_selected) {
        // The selected card stands out with a blue glow around it.
        for (int i = 3; i >= 1; --i) {
            QColor glow = QColor::fromRgba(CommonColor::pictonBlue);
            // The widest stroke comes first and is the faintest: i = 3 gives 6 pixels at alpha
            // 0.18, i = 2 gives 4 pixels at 0.36 and i = 1 gives 2 pixels at 0.54, so the glow
            // gets denser toward the outline.
            glow.setAlphaF(0.18 * (4 - i));
            p.setPen(QPen(glow, i * 2));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(box, 8, 8);
        }
    }
    p.setPen(
        QPen(QColor::fromRgba(m_selected ? CommonColor::pictonBlue : CommonColor::greyLight), 1));
    // The white fill has to follow the glow: it covers the inner half of those strokes and leaves
    // only the part outside the outline.
    p.setBrush(Qt::white);
    p.drawRoundedRect(box, 8, 8);
}

} // namespace brevane
