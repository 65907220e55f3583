/*
 * Shows one order of the day's list as a tappable card and opens the page that belongs to it. The
 * constructor fills the labels from the order header once and nothing here updates them later, so
 * a changed order needs a new row. Painting draws the card and the status block beneath those
 * labels from the same header. A click reaches open(), which picks the receipt or the order
 * detail, builds the matching key and gives the navigator the close callback.
 */
#include "app/view_mobile/screens/order_list/order_row.h"

#include "app/core/common_color.h"
#include "app/core/pipe.h"
#include "app/core/translator.h"
#include "app/view_mobile/routes/order_detail_opener.h"
#include "app/view_mobile/screens/order_detail/amount_row.h"
#include "app/view_mobile/screens/receipt/receipt_detail_screen.h"
#include "app/widgets/noto_sans_text.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

namespace brevane::mobile::order_list {

namespace {

constexpr qreal kOrderRowRadius = 10;

// Plain text keeps an order's own text from being read as markup. The label lets mouse events
// through, so a press anywhere on the card reaches the button beneath.
QLabel *orderRowText(const QString &text, qreal size, int weight, QWidget *parent,
                     Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(NotoSansText::font(size, weight));
    label->setAlignment(alignment);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(CommonColor::textColor));
    label->setPalette(palette);
    return label;
}

// An order's time as hours and minutes, whichever way the server wrote it: ISO date-times,
// yyyyMMddHHmm[ss], or yyyyMMddHH for a time given to the hour.
QString shortTime(const QString &text)
{
    const QDateTime iso = QDateTime::fromString(text, Qt::ISODate);
    if (iso.isValid())
        return iso.toString(QStringLiteral("HH:mm"));
    // An empty text passes this digits test but not the length test below, so it goes on to Pipe
    // like the longer forms.
    const bool digitsOnly =
        std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); });
    // Ten digits end with the hour at positions 8 and 9: a text ending in 18 becomes "18:00".
    if (digitsOnly && text.size() == 10)
        return text.mid(8, 2) + QStringLiteral(":00");
    return Pipe::timehhmmFormat(text);
}

} // namespace

OrderRow::OrderRow(OrderHeader header, std::function<void()> onClosed, QWidget *parent)
    : QAbstractButton(parent), m_header(std::move(header)), m_onClosed(std::move(onClosed))
{
    setObjectName(QStringLiteral("OrderRow"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto *row = new QHBoxLayout(this);
    // The left margin is 1 so that the number column, 1 to 71 across, lies over the status block
    // that paintEvent() fills up to 71.5.
    row->setContentsMargins(1, 1, 10, 1);
    row->setSpacing(10);

    m_number = orderRowText(m_header.getOrderNumberFormat(), 22, 700, this, Qt::AlignCenter);
    m_number->setObjectName(QStringLiteral("orderRowNumber"));
    QPalette black = m_number->palette();
    black.setColor(QPalette::WindowText, QColor(CommonColor::black));
    m_number->setPalette(black);
    m_number->setFixedWidth(kStatusWidth);
    row->addWidget(m_number);

    auto *middle = new QVBoxLayout;
    middle->setContentsMargins(0, 6, 0, 6);
    middle->setSpacing(2);
    // The title takes one line and ends in an ellipsis beyond it: a title of any length is laid
    // out only as far as that line shows.
    m_title = NotoSansText::createNormalText(m_header.getOrderTitle(), 18, {.maxLines = 1});
    m_title->setParent(this);
    m_title->setObjectName(QStringLiteral("orderRowTitle"));
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    const QString start = shortTime(m_header.startAt.value_or(QString()));
    // getFinishTime() only decides whether the paid part shows; the time printed comes from
    // paymentAt.
    const QString finish = m_header.getFinishTime().isEmpty()
                               ? QString()
                               : QStringLiteral("Paid ") + shortTime(m_header.paymentAt);
    m_times = orderRowText(brevane::tr(QStringLiteral("inTime"), {start}) + finish, 14, 400, this);
    m_times->setObjectName(QStringLiteral("orderRowTimes"));
    // The times wrap rather than push the amounts out of the row.
    m_times->setWordWrap(true);
    middle->addWidget(m_title);
    middle->addWidget(m_times);
    row->addLayout(middle, 1);

    auto *end = new QVBoxLayout;
    end->setContentsMargins(0, 6, 0, 6);
    end->setSpacing(2);
    // Read once, so the total and the amount show the same number of decimals.
    const int digits = AmountRow::decimalDigits();
    m_total = orderRowText(Pipe::currencyFormat(m_header.totalByPrice, digits), 18, 400, this,
                           Qt::AlignRight | Qt::AlignVCenter);
    m_total->setObjectName(QStringLiteral("orderRowTotal"));
    m_amount = orderRowText(Pipe::currencyFormat(m_header.totalAmount, digits), 14, 400, this,
                            Qt::AlignRight | Qt::AlignVCenter);
    m_amount->setObjectName(QStringLiteral("orderRowAmount"));
    end->addWidget(m_total);
    end->addWidget(m_amount);
    row->addLayout(end);

    // The button base emits clicked for a mouse tap and for the space key alike, so both take the
    // same path.
    connect(this, &QAbstractButton::clicked, this, &OrderRow::open);
}

QSize OrderRow::sizeHint() const
{
    // The card is at least 72 high and grows with its content: a layout hint of 50 gives 72, one
    // of 95 gives 95. The vertical policy is Fixed, so this height is the one a parent layout
    // uses.
    return {360, qMax(72, layout()->sizeHint().height())};
}

bool OrderRow::opensReceipt(const OrderHeader &header)
{
    // Either sign is enough: an order flagged as paid opens its receipt even while its status says
    // something else.
    return header.orderStatus == OrderStatus::Paid || header.isPaid;
}

// Carries the POS id and the check number on top of what orderKeyOf() fills in. A missing table
// name becomes empty and a missing order code 0.
OrderKey OrderRow::receiptKeyOf(const OrderHeader &header)
{
    OrderKey key;
    key.storeCode = header.storeCode;
    key.posId = header.posId;
    key.tableCode = header.tableCode;
    key.tableName = header.tableName.value_or(QString());
    key.openDate = header.openDate;
    key.orderCode = header.orderCode.value_or(0);
    key.checkNumber = header.checkNumber;
    return key;
}

// Leaves posId and checkNumber at the key's defaults; only the receipt key sets them.
OrderKey OrderRow::orderKeyOf(const OrderHeader &header)
{
    OrderKey key;
    key.storeCode = header.storeCode;
    key.tableCode = header.tableCode;
    key.tableName = header.tableName.value_or(QString());
    key.openDate = header.openDate;
    key.orderCode = header.orderCode.value_or(0);
    return key;
}

void OrderRow::open()
{
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        return;
    // The row is rebuilt while the page is open: the callback goes with the page, not the row.
    const std::function<void()> onClosed = m_onClosed;
    // Ignores the page's result and accepts an empty callback, so a row built without one can
    // still be opened.
    const auto closed = [onClosed](const QVariant &) {
        if (onClosed)
            onClosed();
    };
    if (opensReceipt(m_header)) {
        navigator->push(new ReceiptDetailScreen(receiptKeyOf(m_header)), {}, closed);
        return;
    }
    // The order detail gets no table holder from here, and only the CheckBill status opens it for
    // cleaning.
    openOrderDetail(*navigator,
                    {.key = orderKeyOf(m_header),
                     .isCleaning = m_header.orderStatus == OrderStatus::CheckBill,
                     .tables = {}},
                    false, closed);
}

void OrderRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inside the widget on each side, so the thin outline is not cut off at the edge.
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath outline;
    outline.addRoundedRect(card, kOrderRowRadius, kOrderRowRadius);
    painter.fillPath(outline, isDown() ? QColor(CommonColor::grey300) : QColor(CommonColor::white));
    // The status block: the card's start, clipped to its rounded corners.
    painter.save();
    // The clip must end with restore() before the outline is drawn, else the outer half of its
    // stroke would be cut away.
    painter.setClipPath(outline);
    painter.fillRect(QRectF(card.left(), card.top(), kStatusWidth + 1, card.height()),
                     QColor(m_header.getOrderStatusColor()));
    painter.restore();
    QPen pen(QColor(hasFocus() ? CommonColor::blue500 : CommonColor::kTextColor));
    pen.setWidthF(hasFocus() ? 1.5 : 0.8);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);
}

} // namespace brevane::mobile::order_list
