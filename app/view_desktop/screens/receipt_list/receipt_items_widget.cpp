/*
 * Shows the items of the bloc's current receipt as a table under a fixed header. Each state change
 * runs refresh(), which builds all rows anew and swaps them into the scroll area. For each item
 * cellTexts() prepares four lists of lines, one per column, and buildRow() lays them out. The two
 * share an unwritten agreement on how many lines toppings and promotions take, so they must be
 * changed together.
 */
#include "app/view_desktop/screens/receipt_list/receipt_items_widget.h"

#include "app/application/receipt/receipt_bloc.h"
#include "app/core/common_color.h"
#include "app/core/pipe.h"
#include "app/core/translator.h"
#include "app/view_desktop/screens/receipt_list/receipt_list_util.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScroller>
#include <QVBoxLayout>

namespace brevane {

namespace {

// Width shares of the four columns, used for both header and rows so that they line up; the name
// gets 3/8.
constexpr int kItemColumnFlex[] = {3, 1, 2, 2};
constexpr const char *kItemHeaderKeys[] = {"menu.menu", "menu.quantity", "menu.price",
                                           "payment.total"};

// Falls back to the payment type when the promotion has no name of its own.
QString itemPromotionName(const ReceiptItemDiscount &promotion)
{
    return QStringLiteral("- ") +
           (promotion.paymentName.isEmpty() ? promotion.paymentType : promotion.paymentName);
}

// The nominal value of an item promotion: a rate with one decimal and "%", else an amount.
QString itemPromotionValue(const ReceiptItemDiscount &promotion, int decimalDigits)
{
    if (promotion.valueType == QLatin1String("percent"))
        return promotion.getPaymentValueDisplay(decimalDigits);
    return Pipe::currencyFormat(promotion.paymentValue, decimalDigits);
}

// The caller gives only the horizontal alignment; vertical centring is added here. Wrapping lets
// long names grow downwards within their column.
QLabel *itemText(const QString &text, qreal size, bool italic, Qt::Alignment alignment,
                 QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    QFont font = NotoSansText::font(WindowHelper::adaptiveSizePro(size));
    font.setItalic(italic);
    label->setFont(font);
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setWordWrap(true);
    return label;
}

} // namespace

// Returns name, quantity, price and total in that order. The last three hold one line for the item
// plus one per promotion; the name list also has the topping lines in between.
QList<QStringList> ReceiptItemsWidget::cellTexts(const ReceiptMainItem &item, int decimalDigits)
{
    QStringList name{item.menuName};
    // A single topping with a second level switches the whole item to the two-level form.
    const bool twoLevels = std::any_of(item.toppings.cbegin(), item.toppings.cend(),
                                       [](const ReceiptItem &t) { return t.hasLevel2; });
    if (twoLevels) {
        for (const ReceiptItem &topping : item.toppings) {
            name << QStringLiteral("    >>") +
                        (topping.serviceFlag ? QStringLiteral("[S] ") : QString()) +
                        topping.menuName;
            // The inner line is added even when the topping has no children, so each topping takes
            // exactly two lines. buildRow() tells names from inner lines by that pairing.
            QStringList inner;
            for (const ReceiptItem &child : topping.toppings)
                inner << (child.serviceFlag ? QStringLiteral("[S] ") : QString()) + child.menuName;
            name << QStringLiteral("      ") + inner.join(QLatin1Char(','));
        }
    } else {
        // Adds one entry even if the title is empty, so an item without two-level toppings has
        // exactly one topping line.
        name << item.displayToppingTitle();
    }
    QStringList quantity{QString::number(item.quantity)};
    QStringList price{Pipe::currencyFormat(item.priceWithToppings(), decimalDigits)};
    QStringList total{Pipe::currencyFormat(item.totalPriceWithToppings(), decimalDigits)};
    // buildRow() tests the same flag when it counts the promotion lines, so the two conditions
    // must agree.
    if (item.hasPromotion) {
        for (const ReceiptItemDiscount &promotion : item.promotions) {
            name << itemPromotionName(promotion);
            quantity << QString::number(promotion.quantity);
            price << itemPromotionValue(promotion, decimalDigits);
            total << Pipe::currencyFormat(promotion.monetaryValue, decimalDigits);
        }
    }
    return {name, quantity, price, total};
}

ReceiptItemsWidget::ReceiptItemsWidget(ReceiptBloc &bloc, QWidget *parent)
    : QWidget(parent), m_bloc(&bloc)
{
    setObjectName(QStringLiteral("receiptItems"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_header = new QWidget(this);
    auto *headerRow = new QHBoxLayout(m_header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->setSpacing(0);
    for (int i = 0; i < 4; ++i) {
        auto *cell = new QLabel(brevane::tr(QString::fromLatin1(kItemHeaderKeys[i])), m_header);
        cell->setTextFormat(Qt::PlainText);
        cell->setAlignment(Qt::AlignCenter);
        cell->setFixedHeight(WindowHelper::adaptiveSize(40));
        // An explicit minimum lets the cell shrink below the width of its text, so the shares
        // alone decide the column widths. The row cells do the same.
        cell->setMinimumWidth(1);
        cell->setFont(NotoSansText::font(WindowHelper::adaptiveSizePro(14)));
        cell->setProperty("look", QStringLiteral("receiptItemHeader"));
        headerRow->addWidget(cell, kItemColumnFlex[i]);
    }
    column->addWidget(m_header);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QScroller::grabGesture(m_scroll->viewport(), QScroller::TouchGesture);
    column->addWidget(m_scroll, 1);
    connect(&bloc, &BlocBase::stateChanged, this, &ReceiptItemsWidget::refresh);
    // The signal reports only later changes, so the state at construction has to be drawn here.
    refresh();
}

// Asks for the header's own hidden flag; isVisible() would also be false while a parent window
// isn't shown yet.
bool ReceiptItemsWidget::isHeaderShown() const
{
    return !m_header->isHidden();
}

int ReceiptItemsWidget::rowCount() const
{
    return m_rowCount;
}

QWidget *ReceiptItemsWidget::buildRow(const ReceiptMainItem &item, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *cells = new QHBoxLayout(row);
    cells->setContentsMargins(0, 0, 0, 0);
    cells->setSpacing(0);
    const QList<QStringList> texts = cellTexts(item, receiptListDecimalDigits());
    for (int i = 0; i < 4; ++i) {
        auto *cell = new QFrame(row);
        cell->setObjectName(QStringLiteral("receiptItemCell"));
        cell->setMinimumWidth(1);
        auto *lines = new QVBoxLayout(cell);
        const int margin = WindowHelper::adaptiveSize(10);
        lines->setContentsMargins(margin, margin, margin, margin);
        lines->setSpacing(0);
        const QStringList &cellLines = texts[i];
        if (i == 0) {
            // The name, its toppings in small italics, then a gap and the item promotions.
            lines->addWidget(itemText(cellLines[0], 14, false, Qt::AlignLeft, cell));
            // Whatever is left after the item name and the promotions is toppings. Two toppings
            // with a second level and one promotion make 6 lines, so 6 - 1 - 1 = 4 of them belong
            // to toppings.
            const qsizetype toppingLines =
                cellLines.size() - 1 - (item.hasPromotion ? item.promotions.size() : 0);
            for (qsizetype k = 1; k <= toppingLines; ++k) {
                // With more than one topping line the pairs apply: odd lines are topping names in
                // the larger upright font, even lines their children in small italics. A lone line
                // is the joined title and is set small.
                const bool toppingName = toppingLines > 1 && k % 2 == 1;
                lines->addWidget(itemText(cellLines[k], toppingName ? 14 : 10, !toppingName,
                                          Qt::AlignLeft, cell));
            }
            if (item.hasPromotion) {
                lines->addSpacing(margin);
                for (qsizetype k = 1 + toppingLines; k < cellLines.size(); ++k)
                    lines->addWidget(itemText(cellLines[k], 14, true, Qt::AlignLeft, cell));
            }
            lines->addStretch(1);
        } else {
            // Spread from top to bottom of the cell.
            for (qsizetype k = 0; k < cellLines.size(); ++k) {
                if (k > 0)
                    lines->addStretch(1);
                lines->addWidget(itemText(cellLines[k], 14, false, Qt::AlignHCenter, cell));
            }
        }
        cells->addWidget(cell, kItemColumnFlex[i]);
    }
    return row;
}

// The header depends only on there being a receipt, whereas rows also need the loaded state; in
// other states a receipt shows the header over an empty list.
void ReceiptItemsWidget::refresh()
{
    if (!m_bloc)
        return;
    const ReceiptState &state = m_bloc->state();
    const ReceiptView &view = receiptViewOf(state);
    m_header->setVisible(view.receipt.has_value());
    m_scroll->setVisible(view.receipt.has_value());
    auto *host = new QWidget;
    auto *column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_rowCount = 0;
    if (view.receipt && holds_alternative<ReceiptLoaded>(state)) {
        for (const ReceiptMainItem &item : view.receipt->items) {
            column->addWidget(buildRow(item, host));
            ++m_rowCount;
        }
    }
    // Takes the spare height, so a few rows stay at the top and aren't stretched over the area.
    column->addStretch(1);
    // Taking the old widget out first stops setWidget() from deleting it on the spot. Deferred
    // deletion matters if the state changes while one of its children is still handling an event.
    if (QWidget *previous = m_scroll->takeWidget()) {
        previous->hide();
        previous->deleteLater();
    }
    // Set last, once the layout is in place; the scroll area then owns the host, which was created
    // without a parent.
    m_scroll->setWidget(host);
}

} // namespace brevane
