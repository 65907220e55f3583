/*
 * Shows one order line as a framed row with its time and quantity, name, sub-rows, comments,
 * prices and a coloured strip. lookOf turns the line and the options into a plain Look, the
 * constructor builds the child widgets from it, and takeLine compares a new look with the old one
 * to tell whether the row may stay. The children let the mouse through, so a tap runs from
 * mouseReleaseEvent to tapAt, which opens the menu or calls onTap. A chosen entry goes through
 * runEntry to the callbacks in the options, with an authorization first when a sent line is
 * reduced. The row itself changes no order.
 */
#include "app/view_mobile/screens/order_detail/menu_row.h"

#include "app/application/pos/pos_bloc.h"
#include "app/core/common_color.h"
#include "app/core/pipe.h"
#include "app/core/translator.h"
#include "app/view_mobile/common/common_style.h"
#include "app/view_mobile/common/new_tag.h"
#include "app/view_mobile/dialogs/dialog_service.h"
#include "app/view_mobile/screens/order_detail/amount_row.h"
#include "app/view_mobile/shell/app.h"
#include "app/widgets/authorization/screen_role_required.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/vector_icon.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace brevane::mobile {

namespace {

// Fixed widths keep the time, price and strip columns of stacked rows in line; the main column
// takes what is left.
constexpr int kRowTimeBoxWidth = 52;
constexpr int kRowPriceWidth = 92;
constexpr int kRowStripWidth = 6;
// Matches prefixOf, whose deepest prefix is the one for level 3.
constexpr int kRowMaxDepth = 3;
constexpr int kRowIconSize = 24;

// Empty when the POS has no currency or the currency has no origin, so callers need no check of
// their own.
QString rowCurrencyUnit()
{
    const Pos &pos = App::instance().posBloc().pos();
    return pos.currency && pos.currency->origin ? pos.currency->origin->unit : QString();
}

// Makes a text element owned by `parent`. The object name depends on the element's role and not on
// the line, so it repeats from row to row.
TextElement *rowText(const QString &value, qreal size, const QColor &color, QWidget *parent,
                     const char *name, int weight = 400, int maxLines = 1,
                     Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    TextElement *element = NotoSansText::createNormalText(
        value, size,
        {.color = color, .fontWeight = weight, .maxLines = maxLines, .textAlign = align});
    element->setParent(parent);
    element->setObjectName(QString::fromLatin1(name));
    return element;
}

// The line-menu entries: value, icon.
struct RowMenuEntry
{
    MenuRow::MenuValue value;
    VectorIconKind icon;
};
// The order here is the order of the entries in the menu.
constexpr RowMenuEntry kRowMenuEntries[] = {{MenuRow::Increase, VectorIconKind::AddCircle},
                                            {MenuRow::Decrease, VectorIconKind::Remove},
                                            {MenuRow::Delete, VectorIconKind::Delete},
                                            {MenuRow::Hold, VectorIconKind::PauseCircle}};

// Runs `callback` once the signed-in staff member, or a manager's password, has the
// line-deletion level. Holds no reference to the row, which may be rebuilt meanwhile.
void validateRowPermission(QWidget *context, qsizetype index, const MenuRowAction &action,
                           const std::function<void(qsizetype, const MenuRowAction &)> &callback)
{
    // The level is looked up for each request and decides whether the dialog lets the callback
    // run.
    const int level =
        requiredAuthorize(ScreenRoleRequiredName::orderDetailItemDelete).requiredLevel;
    DialogService::showRequestManagerAuthorizeDialog(
        &App::instance().authenticationBloc(), context, {},
        [callback, index, action] { callback(index, action); }, {}, {}, level);
}

} // namespace

namespace {

QColor rowLineColor(const OrderItem &line)
{
    return line.isNegative ? QColor(CommonColor::red500) : QColor(CommonColor::black);
}

// One text per comment, in order. A comment without a name still gives a line, holding the symbol
// alone.
QStringList rowCommentTexts(const QList<Comment> &comments)
{
    const QString symbol = brevane::tr(QStringLiteral("comment.commentSymbol"));
    QStringList texts;
    for (const Comment &comment : comments)
        texts << symbol + comment.name.value_or(QString());
    return texts;
}

// The sub-rows under a line's name, three levels at most: the chosen options of a new line, else
// its topping lines.
struct RowSubRows
{
    // A reference, so this helper must not outlive the line it was made for; lookOf uses it only
    // within one call.
    const OrderItem &line;
    bool editable;
    QList<MenuRow::SubRowLook> rows;

    // Appends one sub-row. At depth 2 a child named "Milk" with quantity 1 gets the label "
    // >>Milk (x1)".
    void add(const QString &name, qint64 quantity, const QList<Comment> &comments, int depth)
    {
        MenuRow::SubRowLook sub;
        sub.label = MenuRow::prefixOf(depth) + name + QStringLiteral(" (x") +
                    QString::number(quantity) + QLatin1Char(')');
        // A negative quantity turns this sub-row red by itself; otherwise it follows the colour of
        // the whole line.
        sub.color = (quantity < 0 ? QColor(CommonColor::red500) : rowLineColor(line)).rgba();
        sub.depth = depth;
        sub.comments = rowCommentTexts(comments);
        // Stored in the look, so switching `editable` makes a row with such a sub-row count as
        // changed.
        sub.opensMenu = editable && quantity > 0;
        rows << sub;
    }
    // Goes depth first, so each option is followed directly by its own toppings one level deeper.
    // A call at depth 4 returns at once, which ends the recursion and drops deeper levels.
    void addOptionItems(const QList<ProductOption> &groups, int depth)
    {
        if (depth > kRowMaxDepth)
            return;
        for (const ProductOption &group : groups) {
            for (const ProductOptionItem &item : group.items) {
                add(item.name, item.quantity, item.comments, depth);
                addOptionItems(item.toppings, depth + 1);
            }
        }
    }
    // The same walk over real order lines: each child comes before its own toppings, to the same
    // depth limit.
    void addToppingLines(const QList<OrderItem> &lines, int depth)
    {
        if (depth > kRowMaxDepth)
            return;
        for (const OrderItem &child : lines) {
            add(child.menuName, child.quantity, child.comments, depth);
            addToppingLines(child.toppingItems, depth + 1);
        }
    }
};

} // namespace

// Works out what the row shows for a line. takeLine decides by this result alone, so a shown value
// that can change must be part of it, or a kept row would go on showing the old one.
MenuRow::Look MenuRow::lookOf(const OrderItem &line, qsizetype index, const MenuRowOptions &options)
{
    Look look;
    const QColor color = rowLineColor(line);
    const int digits = AmountRow::decimalDigits();
    look.time = timeOf(line.orderTime);
    look.quantity = QString::number(line.quantity);
    // A missing product and a product with an empty name both fall back to the translated "no
    // name" text.
    look.name = line.product && !line.product->name.isEmpty()
                    ? line.product->name
                    : brevane::tr(QStringLiteral("noData.noName"));
    if (line.isNew)
        look.tags << QStringLiteral("NEW");
    if (line.isReSendPrintOut())
        look.tags << QStringLiteral("RE-SEND");
    RowSubRows subRows{line, options.editable, {}};
    // A new line keeps its choices as option groups in `toppings`, while others list them as order
    // lines in `toppingItems`; just one of the two is walked.
    if (line.isNew)
        subRows.addOptionItems(line.toppings, 1);
    else
        subRows.addToppingLines(line.toppingItems, 1);
    look.subRows = std::move(subRows.rows);
    look.comments = rowCommentTexts(line.comments);
    look.hasPromotions = !line.promotions.isEmpty();
    if (look.hasPromotions) {
        QStringList parts;
        const QString unit = rowCurrencyUnit();
        // Null entries are passed over. Promotions with quantities 2 and 1 give a text of the form
        // "x2 ...,x1 ...", with no space after the comma.
        for (const PromotionPtr &promotion : line.promotions) {
            if (promotion)
                parts << QStringLiteral("x") + QString::number(promotion->quantity) +
                             QLatin1Char(' ') + promotion->applyDisplayValue(digits, unit);
        }
        look.promotions = parts.join(QLatin1Char(','));
    }
    look.showPrices = options.showPrices;
    // With prices off, the amount fields keep their defaults, so a price change alone does not
    // make such a row count as changed.
    if (look.showPrices) {
        const double unitAmount = line.priceWithToppings();
        // Both the amount and the unit amount take this colour, and the unit amount decides it:
        // zero counts as not positive and turns them red.
        look.priceColor = (unitAmount > 0 ? color : QColor(CommonColor::red500)).rgba();
        look.amount = Pipe::currencyFormat(line.totalPrice + line.toppingsPrice(), digits);
        look.unitAmount = Pipe::currencyFormat(unitAmount, digits);
        // Only the first promotion gives the discount shown here, and it must not be null, as it
        // is dereferenced just below.
        look.hasDiscount = !line.promotions.isEmpty() && line.promotions.first();
        if (look.hasDiscount)
            look.discount = QStringLiteral("-") + line.promotions.first()->applyActualValue(digits);
    }
    look.lineColor = color.rgba();
    look.stripColor = line.getColorPrintout();
    // An empty selection matches no row. Because this is part of the look, a row is made anew when
    // it gains or loses the selection.
    look.selected = options.selectedIndex && *options.selectedIndex == index;
    return look;
}

// Builds the widgets once from m_look; nothing here is filled in again later. m_look is computed
// from m_line, m_index and m_options, so these three must be declared before it in the class.
MenuRow::MenuRow(OrderItem line, qsizetype index, MenuRowOptions options, QWidget *parent)
    : QWidget(parent), m_line(std::move(line)), m_index(index), m_options(std::move(options)),
      m_look(lookOf(m_line, m_index, m_options))
{
    setObjectName(QStringLiteral("menuRow_") + QString::number(m_index));
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setCursor(Qt::PointingHandCursor);
    const QColor color = QColor::fromRgba(m_look.lineColor);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(0);

    // 1. Time and quantity on the line's fixed background.
    auto *box = new QWidget(this);
    box->setObjectName(QStringLiteral("menuRowTimeBox"));
    box->setFixedWidth(kRowTimeBoxWidth);
    // Needed for the box to paint the Window colour set on its palette.
    box->setAutoFillBackground(true);
    QPalette boxPalette = box->palette();
    boxPalette.setColor(QPalette::Window, getColorByStatus());
    box->setPalette(boxPalette);
    auto *boxColumn = new QVBoxLayout(box);
    boxColumn->setContentsMargins(2, 4, 2, 4);
    boxColumn->setSpacing(2);
    m_time = rowText(m_look.time, 11, color, box, "menuRowTime", 400, 1, Qt::AlignCenter);
    m_quantity =
        rowText(m_look.quantity, 20, color, box, "menuRowQuantity", 700, 1, Qt::AlignCenter);
    boxColumn->addWidget(m_time);
    boxColumn->addWidget(m_quantity);
    boxColumn->addStretch(1);
    row->addWidget(box);

    // 2. The main column.
    auto *main = new QWidget(this);
    main->setObjectName(QStringLiteral("menuRowMain"));
    auto *column = new QVBoxLayout(main);
    column->setContentsMargins(6, 4, 4, 4);
    column->setSpacing(1);
    auto *title = new QHBoxLayout;
    title->setSpacing(0);
    if (m_look.tags.contains(QStringLiteral("NEW")))
        title->addWidget(createNewTagWidget(main), 0, Qt::AlignTop);
    if (m_look.tags.contains(QStringLiteral("RE-SEND")))
        title->addWidget(createReSendTagWidget(main), 0, Qt::AlignTop);
    m_name = rowText(m_look.name, 15, color, main, "menuRowName", 500, 2);
    // The stretch gives the name the width the tags leave over.
    title->addWidget(m_name, 1);
    // Sub-rows, comments and promotions follow the title in this order, and the closing stretch
    // keeps them at the top when the row is taller.
    column->addLayout(title);
    for (const SubRowLook &sub : std::as_const(m_look.subRows))
        addSubRow(column, sub);
    addComments(column, m_look.comments, 0);
    if (m_look.hasPromotions) {
        m_promotions = rowText(m_look.promotions, 11, QColor(CommonColor::kTextColor), main,
                               "menuRowPromotions", 400, 0);
        column->addWidget(m_promotions);
    }
    column->addStretch(1);
    row->addWidget(main, 1);

    // 3. The amounts.
    if (m_look.showPrices) {
        // Made only when prices are shown. Without this column m_amount, m_unitAmount and
        // m_discount have no element, which is why their accessors check before reading.
        auto *prices = new QWidget(this);
        prices->setObjectName(QStringLiteral("menuRowPrices"));
        prices->setFixedWidth(kRowPriceWidth);
        auto *priceColumn = new QVBoxLayout(prices);
        priceColumn->setContentsMargins(2, 4, 6, 4);
        priceColumn->setSpacing(1);
        const QColor priceColor = QColor::fromRgba(m_look.priceColor);
        const auto right = Qt::AlignRight | Qt::AlignVCenter;
        m_amount = rowText(m_look.amount, 14, priceColor, prices, "menuRowAmount", 600, 1, right);
        m_unitAmount =
            rowText(m_look.unitAmount, 12, priceColor, prices, "menuRowUnitAmount", 400, 1, right);
        priceColumn->addWidget(m_amount);
        priceColumn->addWidget(m_unitAmount);
        // Amounts too long for the column are made smaller rather than cut short.
        NotoSansText::keepFitted(m_amount, 14, 600);
        NotoSansText::keepFitted(m_unitAmount, 12, 400);
        if (m_look.hasDiscount) {
            m_discount = rowText(m_look.discount, 12, QColor(CommonColor::red500), prices,
                                 "menuRowDiscount", 400, 1, right);
            NotoSansText::keepFitted(m_discount, 12, 400);
            priceColumn->addWidget(m_discount);
        }
        priceColumn->addStretch(1);
        row->addWidget(prices);
    }

    // 4. The print state.
    m_strip = new QWidget(this);
    m_strip->setObjectName(QStringLiteral("menuRowPrintStrip"));
    m_strip->setFixedWidth(kRowStripWidth);
    m_strip->setAutoFillBackground(true);
    QPalette stripPalette = m_strip->palette();
    stripPalette.setColor(QPalette::Window, QColor::fromRgba(m_look.stripColor));
    m_strip->setPalette(stripPalette);
    row->addWidget(m_strip);

    // Taps reach the row, which tells the sub-rows apart itself.
    for (QWidget *child : findChildren<QWidget *>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Tries to keep this row for `line`. The look is worked out with the row's own index, so a row can
// stand only for the line at its place.
bool MenuRow::takeLine(const OrderItem &line, const MenuRowOptions &options)
{
    if (lookOf(line, m_index, options) != m_look)
        return false;
    // Taken over although the look is equal: the menu hands m_line to the callbacks, and data that
    // is not shown, or the callbacks themselves, may have changed.
    m_line = line;
    m_options = options;
    return true;
}

bool MenuRow::isSelectedLine() const
{
    return m_options.selectedIndex && *m_options.selectedIndex == m_index;
}

// The same rule as rowLineColor, read from the line; addComments uses it to colour the comments,
// those under sub-rows included.
QColor MenuRow::lineColor() const
{
    return m_line.isNegative ? QColor(CommonColor::red500) : QColor(CommonColor::black);
}

QString MenuRow::timeText() const
{
    return m_time->text();
}

QString MenuRow::quantityText() const
{
    return m_quantity->text();
}

QString MenuRow::nameText() const
{
    return m_name->text();
}

// Labels with their prefix and quantity, in the order of m_subRows.
QStringList MenuRow::subRowTexts() const
{
    QStringList texts;
    for (const SubRowLook &sub : m_look.subRows)
        texts << sub.label;
    return texts;
}

QStringList MenuRow::commentTexts() const
{
    return m_look.comments;
}

QString MenuRow::promotionText() const
{
    // Empty when the line has no promotions, as the element is then not made.
    return m_promotions ? m_promotions->text() : QString();
}

QString MenuRow::amountText() const
{
    return m_amount ? m_amount->text() : QString();
}

QString MenuRow::unitAmountText() const
{
    return m_unitAmount ? m_unitAmount->text() : QString();
}

QString MenuRow::discountText() const
{
    return m_discount ? m_discount->text() : QString();
}

QStringList MenuRow::tags() const
{
    return m_look.tags;
}

QColor MenuRow::printStripColor() const
{
    // Read back from the palette the constructor set, so it is the colour really used.
    return m_strip->palette().color(QPalette::Window);
}

QColor MenuRow::amountColor() const
{
    // An invalid QColor when prices are not shown.
    return m_amount ? m_amount->color() : QColor();
}

// The row's line stands as both the clicked item and its parent. MenuList reads the print status
// from `itemClick` to choose between a direct change and the reason dialog.
MenuRowAction MenuRow::dataCheck(const OrderItem &line)
{
    return {.isTopping = false, .itemClick = line, .itemParent = line};
}

// Puts the label into a box of its own, whose margins keep the tag 2 pixels from the top and 5
// from what follows, outside the coloured background.
QWidget *MenuRow::createReSendTagWidget(QWidget *parent)
{
    auto *tag = new QLabel(QStringLiteral("RE-SEND"), parent);
    tag->setTextFormat(Qt::PlainText);
    tag->setObjectName(QStringLiteral("reSendTag"));
    tag->setAlignment(Qt::AlignCenter);
    tag->setFont(NotoSansText::font(9));
    tag->setContentsMargins(3, 0, 3, 0);
    tag->setStyleSheet(
        QStringLiteral("QLabel { color: %1; background: %2; border-radius: 3px; }")
            .arg(QColor(CommonColor::black).name(), QColor(CommonColor::lightBlue).name()));
    tag->setFixedHeight(16);
    tag->setContentsMargins(3, 0, 3, 0);
    auto *wrap = new QWidget(parent);
    wrap->setObjectName(QStringLiteral("reSendTagBox"));
    auto *layout = new QHBoxLayout(wrap);
    layout->setContentsMargins(0, 2, 5, 0);
    tag->setParent(wrap);
    layout->addWidget(tag);
    return wrap;
}

// Puts a colon between the first two pairs of characters: "093015" becomes "09:30". Anything after
// the fourth character is ignored and the characters are not checked to be digits.
QString MenuRow::timeOf(const QString &orderTime)
{
    // Too short to hold hours and minutes, so no time is shown.
    if (orderTime.size() < 4)
        return QString();
    return orderTime.left(2) + QLatin1Char(':') + orderTime.mid(2, 2);
}

// Each level adds two spaces and one ">". Depths other than 1 and 2 share the last prefix.
QString MenuRow::prefixOf(int depth)
{
    switch (depth) {
    case 1:
        return QStringLiteral("  >");
    case 2:
        return QStringLiteral("    >>");
    default:
        return QStringLiteral("      >>>");
    }
}

// Adds the widget for one sub-row. It must be called in the order of m_look.subRows, because tapAt
// pairs the two lists by index.
void MenuRow::addSubRow(QVBoxLayout *column, const SubRowLook &look)
{
    auto *sub = new QWidget(column->parentWidget());
    sub->setObjectName(QStringLiteral("menuSubRow_") + QString::number(m_subRows.size()));
    auto *subColumn = new QVBoxLayout(sub);
    subColumn->setContentsMargins(0, 0, 0, 0);
    subColumn->setSpacing(0);
    TextElement *title =
        rowText(look.label, 13, QColor::fromRgba(look.color), sub, "menuSubRowText", 400, 0);
    // The same font is measured below for the comment indent; changing only one of them would put
    // the comments out of line with the name.
    title->setTextFont(NotoSansText::font(13));
    subColumn->addWidget(title);
    // Under the child's name: past its prefix, then the indent of the sub-rows' comments.
    addComments(subColumn, look.comments,
                QFontMetrics(NotoSansText::font(13)).horizontalAdvance(prefixOf(look.depth)) + 10);
    column->addWidget(sub);
    m_subRows << sub;
}

// The elements take the layout's widget as parent, so `column` must already be installed on one.
void MenuRow::addComments(QVBoxLayout *column, const QStringList &comments, int indent)
{
    for (const QString &value : comments) {
        TextElement *line =
            rowText(value, 12, lineColor(), column->parentWidget(), "menuRowComment", 400, 0);
        // An indent needs a layout of its own around the text; comments of the line itself go
        // straight into the column.
        if (indent > 0) {
            auto *indented = new QHBoxLayout;
            indented->setContentsMargins(indent, 0, 0, 0);
            indented->addWidget(line);
            column->addLayout(indented);
        } else {
            column->addWidget(line);
        }
    }
}

void MenuRow::mousePressEvent(QMouseEvent *event)
{
    // Accepting the press makes this row receive the release too; an ignored press would go to the
    // parent widget.
    event->accept();
}

void MenuRow::mouseReleaseEvent(QMouseEvent *event)
{
    // A release outside the row cancels the tap, so a press can be dragged away without effect.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    tapAt(event->position().toPoint());
}

// Looks for a sub-row under the point first, then treats the tap as one on the line itself.
void MenuRow::tapAt(QPoint pos)
{
    for (int i = 0; i < m_subRows.size(); ++i) {
        QWidget *sub = m_subRows[i];
        // The sub-rows lie inside the main column, so their positions are mapped to the row's
        // coordinates before comparing them with `pos`.
        const QRect area(sub->mapTo(this, QPoint()), sub->size());
        if (!area.contains(pos))
            continue;
        if (m_look.subRows[i].opensMenu) {
            // A little below the sub-row.
            openMenu(mapToGlobal(QPoint(area.left(), area.bottom() + 4)));
        } else if (m_options.onTap) {
            m_options.onTap(m_index);
        }
        // A hit sub-row ends the search even when it had no menu to open: the tap then counts as
        // one on the whole line, or does nothing without onTap.
        return;
    }
    // A line with quantity 0 or less has no menu, even in an editable list; its tap goes to onTap.
    if (m_options.editable && m_line.quantity > 0)
        openMenu(mapToGlobal(pos));
    else if (m_options.onTap)
        m_options.onTap(m_index);
}

// The menu is told only where to appear. Its entries act on the row's line, whether a sub-row or
// the line was tapped.
QMenu *MenuRow::openMenu(QPoint globalPos)
{
    // At most one menu per row; the earlier one deletes itself on closing because of
    // WA_DeleteOnClose.
    if (m_menu)
        m_menu->close();
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("menuRowMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QColor iconColor(CommonColor::textColor);
    for (const RowMenuEntry &entry : kRowMenuEntries) {
        QAction *action =
            menu->addAction(VectorIcon::icon(entry.icon, iconColor, kRowIconSize), QString());
        action->setData(int(entry.value));
        action->setObjectName(QStringLiteral("menuRowEntry_") + QString::number(entry.value));
        // Hold is listed but greyed out, and runEntry has no action for it.
        action->setEnabled(entry.value != Hold);
        const MenuValue value = entry.value;
        connect(action, &QAction::triggered, this, [this, value] { runEntry(value); });
    }
    menu->setStyleSheet(QStringLiteral("QMenu::item { padding: 10px 18px; }"));
    m_menu = menu;
    // popup returns at once, so the caller gets the menu while it is open and the choice arrives
    // later through `triggered`.
    menu->popup(globalPos);
    return menu;
}

// Passes a chosen entry to the callback in the options. A callback that is not set, as in a
// read-only list, makes the entry do nothing.
void MenuRow::runEntry(MenuValue value)
{
    // A copy of the line, so what the callback receives stays the same even if the row takes
    // another line meanwhile.
    const MenuRowAction action = dataCheck(m_line);
    // Any print status counts as sent, whatever its value.
    const bool sent = m_line.printStatus.has_value();
    switch (value) {
    case Increase:
        // Adding to a line needs no authorization, even when it has been sent.
        if (m_options.onIncrease)
            m_options.onIncrease(m_index, action);
        return;
    case Decrease:
    case Delete: {
        const auto &callback = value == Decrease ? m_options.onDecrease : m_options.onDelete;
        if (!callback)
            return;
        // Reducing a sent line passes two gates: the authorization here, then the void reason that
        // MenuList asks for in the callback. An unsent line goes straight through.
        if (sent)
            validateRowPermission(this, m_index, action, callback);
        else
            callback(m_index, action);
        return;
    }
    case Hold:
        return;
    }
}

void MenuRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Clears the whole area first; the frame is then drawn over it without a brush, so its inside
    // stays white.
    painter.fillRect(rect(), QColor(CommonColor::white));
    const bool selected = isSelectedLine();
    const qreal width = selected ? 2 : 1;
    painter.setPen(
        QPen(selected ? QColor(CommonColor::blue500) : QColor(CommonColor::grey300), width));
    painter.setBrush(Qt::NoBrush);
    // The pen is centred on its path, so the rectangle shrinks by half the pen width to keep the
    // frame inside the widget. Selected, a 300 by 60 row has its path at (1, 1) with size 298 by
    // 58, and the 2-pixel line just reaches the edge.
    painter.drawRect(QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2));
}

} // namespace brevane::mobile
