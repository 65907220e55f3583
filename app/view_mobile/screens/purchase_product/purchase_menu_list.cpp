/*
 * Shows the lines of an order being added as a column of rows and keeps that column in step with
 * the basket's state. Each state change runs rebuild(), which works out the look every line should
 * have, reuses the row at the same place when its look is equal and makes a new one otherwise.
 * Taps travel the other way: a row reports them through callbacks, and the list turns them into
 * basket events, a call to its owner or a pushed option page. Scrolling to the selected line waits
 * until the layout has run, because new rows have no place before that.
 */
#include "app/view_mobile/screens/purchase_product/purchase_menu_list.h"

#include "app/application/purchase_product/purchase_product_bloc.h"
#include "app/core/common_color.h"
#include "app/core/pipe.h"
#include "app/core/translator.h"
#include "app/view_mobile/common/common_style.h"
#include "app/view_mobile/screens/order_detail/amount_row.h"
#include "app/view_mobile/screens/topping/topping_screen.h"
#include "app/view_mobile/view_mobile_log.h"
#include "app/widgets/navigation/navigator.h"
#include "app/widgets/noto_sans_text.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace brevane::mobile {

namespace {

constexpr int kBasketQuantityWidth = 50;
// Used twice: as extra right margin in the row's layout and as the width of the painted mark. The
// two have to agree, or the prices would run under the mark.
constexpr int kBasketPrintMarkWidth = 10;
constexpr int kBasketBorder = 2;
constexpr int kBasketRadius = 10;

// Plain text format matters here: QLabel guesses the format by default, so a product name
// containing markup would be rendered instead of shown as typed.
QLabel *basketText(const QString &text, qreal size, int weight, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(NotoSansText::font(size, weight));
    label->setWordWrap(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(CommonColor::textColor));
    label->setPalette(palette);
    return label;
}

// With prefix "  >", name "Cheese" and quantity 2 this gives "  >Cheese (x2)".
QString basketOptionText(const QString &prefix, const ProductOptionItem &item)
{
    return prefix + item.name + QStringLiteral(" (x") + QString::number(item.actualQuanlity) +
           QLatin1Char(')');
}

QString basketCommentText(const Comment &comment)
{
    // A comment without a name still yields the bare "(c) " mark.
    return QStringLiteral("(c) ") + comment.name.value_or(QString());
}

// The quantity cell: it takes the taps on it for itself.
class BasketQuantityCell : public QLabel
{
public:
    BasketQuantityCell(const QString &text, QWidget *parent) : QLabel(text, parent)
    {
        setTextFormat(Qt::PlainText);
    }

protected:
    // An ignored mouse event goes on to the parent widget, so without accept() a tap on the
    // quantity would select the line.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override { event->accept(); }
};

// One option row under a line: a tap on it reports the option.
class BasketOptionRow : public QLabel
{
public:
    BasketOptionRow(const QString &text, std::function<void()> onTap, QWidget *parent)
        : QLabel(text, parent), m_onTap(std::move(onTap))
    {
        setTextFormat(Qt::PlainText);
        setCursor(Qt::PointingHandCursor);
        QPalette palette = this->palette();
        palette.setColor(QPalette::WindowText, QColor(CommonColor::textColor));
        setPalette(palette);
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        // Accepting the press keeps it from the row underneath, which would otherwise count the
        // same tap a second time.
        m_pressed = true;
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        event->accept();
        // A tap needs both press and release on this label; sliding off before letting go cancels
        // it.
        const bool inside = m_pressed && rect().contains(event->position().toPoint());
        // Cleared before the callback runs, so nothing in this object has to be touched after a
        // handler that may replace the row.
        m_pressed = false;
        if (inside && m_onTap)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
    bool m_pressed = false;
};

} // namespace

// --- ProductMenuRow --------------------------------------------------------------------------

ProductMenuRow::Look ProductMenuRow::lookOf(const OrderItem &line)
{
    // The order of appending is the order on screen: each first-level option, its comments, its
    // second-level options with theirs, and last the comments of the line itself. The method is
    // static so that rebuild() can ask for the look of a line that has no row yet.
    Look look;
    look.quantity = QString::number(line.quantity);
    const QString name = line.product ? line.product->name : QString();
    // The fallback covers both a line without a product and a product with an empty name.
    look.name = name.isEmpty() ? brevane::tr(QStringLiteral("noData.noName")) : name;
    const auto comment = [&look](const Comment &c, int indent) {
        look.details.append({basketCommentText(c), 12, indent});
    };
    // Loops by index because g and i are stored in each option's detail and later lead a tap back
    // to the item.
    for (qsizetype g = 0; g < line.toppings.size(); ++g) {
        const ProductOption &group = line.toppings[g];
        for (qsizetype i = 0; i < group.items.size(); ++i) {
            const ProductOptionItem &item = group.items[i];
            // An option not chosen is left out together with its comments and second level. The
            // indexes still count it: with quantities 0 and 2, the one row shown carries item
            // index 1.
            if (item.actualQuanlity <= 0)
                continue;
            look.details.append(
                {basketOptionText(QStringLiteral("  >"), item), 14, 0, true, true, g, i});
            for (const Comment &c : item.comments)
                comment(c, 18);
            for (const ProductOption &second : item.toppings) {
                for (const ProductOptionItem &sub : second.items) {
                    if (sub.actualQuanlity <= 0)
                        continue;
                    // Second-level rows are marked as options but not as first level, so they are
                    // listed in optionRows() yet get no tap handler. Their indexes are those of
                    // the first-level item above them.
                    look.details.append({basketOptionText(QStringLiteral("    >>"), sub), 14, 0,
                                         true, false, g, i});
                    for (const Comment &c : sub.comments)
                        comment(c, 28);
                }
            }
        }
    }
    for (const Comment &c : line.comments)
        comment(c, 0);
    // Prices enter the look as formatted text, so a change of price or of the decimal setting that
    // alters the text gives the line a new row.
    const int digits = AmountRow::decimalDigits();
    look.total = Pipe::currencyFormat(line.totalPriceWithToppings(), digits);
    look.unit = Pipe::currencyFormat(line.priceWithToppings(), digits);
    return look;
}

ProductMenuRow::ProductMenuRow(OrderItem line, qsizetype index, Callbacks callbacks,
                               qsizetype selectedIndex, QString storeCode, QWidget *parent)
    : QWidget(parent), m_line(std::move(line)), m_look(lookOf(m_line)), m_index(index),
      m_callbacks(std::move(callbacks)), m_selectedIndex(selectedIndex),
      m_storeCode(std::move(storeCode))
{
    setObjectName(QStringLiteral("ProductMenuRow"));
    setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(this);
    // The right margin is 2 + 10 = 12, which leaves the strip for the print mark free of child
    // widgets.
    row->setContentsMargins(kBasketBorder, kBasketBorder, kBasketBorder + kBasketPrintMarkWidth,
                            kBasketBorder);
    row->setSpacing(8);

    auto *quantity = new BasketQuantityCell(m_look.quantity, this);
    quantity->setObjectName(QStringLiteral("basketQuantity"));
    quantity->setFont(NotoSansText::font(22, 700));
    quantity->setAlignment(Qt::AlignCenter);
    quantity->setFixedWidth(kBasketQuantityWidth);
    // Without this the label would not paint the Window colour set on its palette below.
    quantity->setAutoFillBackground(true);
    // The expanding height lets the coloured cell fill the row however many detail lines stand
    // beside it.
    quantity->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    QPalette palette = quantity->palette();
    palette.setColor(QPalette::Window, getColorByStatus());
    palette.setColor(QPalette::WindowText, QColor(CommonColor::textColor));
    quantity->setPalette(palette);
    m_quantity = quantity;
    row->addWidget(quantity);

    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(1);
    m_name = basketText(m_look.name, 16, 400, this);
    column->addWidget(m_name);
    for (const Detail &detail : std::as_const(m_look.details)) {
        QLabel *label = nullptr;
        if (detail.firstLevel) {
            const qsizetype g = detail.groupIndex;
            const qsizetype i = detail.itemIndex;
            // The option is read from the line as it is at the tap.
            label = new BasketOptionRow(
                detail.text,
                [this, g, i] {
                    // The line is selected before its option is reported, so the basket receives
                    // the selection ahead of whatever the option leads to.
                    if (m_callbacks.onTap)
                        m_callbacks.onTap(m_index, m_line);
                    // The indexes date from the building of the row, while setPlace() may have
                    // replaced m_line since; they are checked against the lists it holds now.
                    if (m_callbacks.onOption && g < m_line.toppings.size() &&
                        i < m_line.toppings[g].items.size())
                        m_callbacks.onOption(g, i, m_line.toppings[g].items[i]);
                },
                this);
            label->setFont(NotoSansText::font(detail.size));
            label->setWordWrap(true);
        } else {
            label = basketText(detail.text, detail.size, 400, this);
            label->setIndent(detail.indent);
            // Lets a tap on a comment or second-level text fall through to the row, which then
            // selects the line.
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
        column->addWidget(label);
        m_details.append(label);
        // Comments go into m_details only; both option levels go into m_optionRows as well.
        if (detail.option)
            m_optionRows.append(label);
    }
    row->addLayout(column, 1);

    auto *prices = new QVBoxLayout;
    prices->setContentsMargins(0, 4, 4, 4);
    m_total = basketText(m_look.total, 16, 400, this);
    m_total->setAlignment(Qt::AlignRight);
    m_unit = basketText(m_look.unit, 12, 400, this);
    m_unit->setAlignment(Qt::AlignRight);
    prices->addWidget(m_total);
    prices->addWidget(m_unit);
    // Keeps the two prices at the top, level with the name, when the details make the row tall.
    prices->addStretch();
    row->addLayout(prices);
}

void ProductMenuRow::setPlace(const OrderItem &line, qsizetype index, qsizetype selectedIndex)
{
    // Has to be worked out before the members below are overwritten, since isSelectedLine() and
    // m_line still describe the old place. Moving the selection from 2 to 3 repaints rows 2 and 3
    // and no other. The print colour is compared because it is not part of the look.
    const bool repaint = isSelectedLine() != (selectedIndex >= 0 && selectedIndex == index) ||
                         line.getColorPrintout() != m_line.getColorPrintout();
    // The labels are left alone: the caller has checked that the new line has the same look.
    m_line = line;
    m_index = index;
    m_selectedIndex = selectedIndex;
    if (repaint)
        update();
}

QString ProductMenuRow::quantityText() const
{
    // m_quantity is declared as a plain widget, but the constructor fills it with a label; the
    // cast relies on that.
    return static_cast<QLabel *>(m_quantity)->text();
}

QString ProductMenuRow::nameText() const
{
    return m_name->text();
}

QStringList ProductMenuRow::detailTexts() const
{
    QStringList texts;
    for (QLabel *label : m_details)
        texts << label->text();
    return texts;
}

QString ProductMenuRow::totalText() const
{
    return m_total->text();
}

QString ProductMenuRow::unitText() const
{
    return m_unit->text();
}

QColor ProductMenuRow::printMarkColor() const
{
    return QColor::fromRgba(m_line.getColorPrintout());
}

QColor ProductMenuRow::borderColor() const
{
    return isSelectedLine() ? QColor(CommonColor::blue500) : QColor(CommonColor::grey300);
}

void ProductMenuRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The border pen is 2 wide and centred on the outline, so pulling the box in by 1 keeps the
    // whole stroke inside the widget.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    QPainterPath outline;
    outline.addRoundedRect(box, kBasketRadius, kBasketRadius);
    painter.fillPath(outline, QColor(CommonColor::white));
    // The print mark along the right edge, inside the rounded box.
    painter.save();
    painter.setClipPath(outline);
    painter.fillRect(
        QRectF(box.right() - kBasketPrintMarkWidth, box.top(), kBasketPrintMarkWidth, box.height()),
        printMarkColor());
    // Lifts the clip again; otherwise the outer half of the border would be cut off. The border
    // comes last so that it also covers the edge of the mark.
    painter.restore();
    painter.setPen(QPen(borderColor(), kBasketBorder));
    painter.drawPath(outline);
}

void ProductMenuRow::mousePressEvent(QMouseEvent *event)
{
    // Only the left button starts a tap, and a press of another button clears the flag.
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void ProductMenuRow::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    const bool inside = m_pressed && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (inside && m_callbacks.onTap)
        m_callbacks.onTap(m_index, m_line);
}

// --- PurchaseMenuList ------------------------------------------------------------------------

PurchaseMenuList::PurchaseMenuList(PurchaseProductBloc &basket,
                                   std::function<void(const std::shared_ptr<Product> &)> onLine,
                                   QString storeCode, QWidget *parent)
    : QWidget(parent), m_basket(&basket), m_onLine(std::move(onLine)),
      m_storeCode(std::move(storeCode))
{
    setObjectName(QStringLiteral("PurchaseMenuList"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("purchaseMenuRows"));
    // The content follows the width of the viewport, which makes long names wrap, as there is no
    // horizontal scroll bar.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(m_scroll);
    m_content = new QWidget;
    m_column = new QVBoxLayout(m_content);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(4);
    // This stretch has to stay the last item of the column: rebuild() inserts new rows at count()
    // - 1, just before it.
    m_column->addStretch();
    m_scroll->setWidget(m_content);
    m_content->installEventFilter(this);
    m_content->hide();
    connect(&basket, &BlocBase::stateChanged, this, &PurchaseMenuList::rebuild);
    // The signal reports later changes only, so the state the basket already has is shown by a
    // direct call.
    rebuild();
}

void PurchaseMenuList::scrollToIndex(qsizetype index)
{
    if (index < 0 || index >= m_rows.size())
        return;
    // A row just added has no place yet: the column is laid out and the scroll area sized to it
    // first, so the row is scrolled to where it is now; while the rows then settle into their
    // sizes, the list keeps following it.
    QCoreApplication::sendPostedEvents(m_content, QEvent::LayoutRequest);
    m_followed = index;
    m_scroll->ensureWidgetVisible(m_rows[index], 0, 0);
}

bool PurchaseMenuList::eventFilter(QObject *watched, QEvent *event)
{
    // The rows take their places once the column has handled the resize: the list follows then.
    if (watched == m_content && event->type() == QEvent::Resize && m_followed >= 0) {
        // Queued, so it runs after the resize has been handled. The index is checked again inside
        // because a rebuild may have come in between and left fewer rows.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_followed >= 0 && m_followed < m_rows.size())
                    m_scroll->ensureWidgetVisible(m_rows[m_followed], 0, 0);
            },
            Qt::QueuedConnection);
    }
    // The event is only watched, not consumed; the content still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

void PurchaseMenuList::rebuild()
{
    // The followed index belongs to the lines shown before; the timer at the end sets it anew for
    // the current selection.
    m_followed = -1;
    const auto *loaded = m_basket ? get_if<purchase_product::Loaded>(&m_basket->state()) : nullptr;
    // Two such states can follow each other. The rows move to m_kept only when there are some, so
    // the second state does not replace the kept rows with an empty list.
    if (!loaded || loaded->order.items.isEmpty()) {
        // Nothing is shown; the rows wait for the next lines.
        if (!m_rows.isEmpty())
            m_kept = m_rows;
        m_rows.clear();
        m_content->hide();
        return;
    }
    // Taking the rows out of m_kept empties it, so a row is held by one of the two lists, not
    // both.
    if (m_rows.isEmpty())
        m_rows = std::exchange(m_kept, {});
    const QList<OrderItem> &lines = loaded->order.items;
    ProductMenuRow::Callbacks callbacks;
    // Reused rows keep the callbacks they were made with. That works because these capture nothing
    // but the list and get the index and the line at the tap.
    callbacks.onTap = [this](qsizetype index, const OrderItem &line) {
        if (m_basket)
            m_basket->add(purchase_product::SelectOrderItem{index});
        if (m_onLine)
            m_onLine(line.product);
    };
    callbacks.onOption = [this](qsizetype groupIndex, qsizetype itemIndex,
                                const ProductOptionItem &item) {
        // An option without a second level does no more than select its line.
        if (item.hasLevel2)
            openSecondLevel(groupIndex, itemIndex, item);
    };
    while (m_rows.size() > lines.size()) {
        ProductMenuRow *row = m_rows.takeLast();
        m_column->removeWidget(row);
        row->hide();
        // Deletion waits for the event loop, since the change may go back to a tap that one of
        // these rows is still handling.
        row->deleteLater();
    }
    // Rows are matched by place, not by product. With rows A, B, C and lines A, C, the third row
    // is dropped, A is reused, and B is replaced by a new row for C.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i < m_rows.size() && m_rows[i]->look() == ProductMenuRow::lookOf(lines[i])) {
            m_rows[i]->setPlace(lines[i], i, loaded->selectedIndex);
            continue;
        }
        auto *row = new ProductMenuRow(lines[i], i, callbacks, loaded->selectedIndex, m_storeCode,
                                       m_content);
        if (i < m_rows.size()) {
            // A line that looks different: its row alone is made again.
            delete m_column->replaceWidget(m_rows[i], row);
            // replaceWidget() takes the old row out of the layout but leaves it a visible child of
            // the content, so it is hidden until it is deleted. The layout item it returns belongs
            // to the caller, hence the delete above.
            m_rows[i]->hide();
            m_rows[i]->deleteLater();
            m_rows[i] = row;
        } else {
            // Before the stretch that keeps the rows at the top.
            m_column->insertWidget(m_column->count() - 1, row);
            m_rows.append(row);
        }
    }
    m_content->show();
    // Once laid out, the selected line comes into view.
    const qsizetype selected = loaded->selectedIndex;
    // The list is the timer's context, so the call is dropped if the list is destroyed first. The
    // row count is checked at that time, as another rebuild may have run; a negative index means
    // no selection and no scrolling.
    QTimer::singleShot(0, this, [this, selected] {
        if (selected >= 0 && selected < m_rows.size())
            scrollToIndex(selected);
        else if (selected >= 0)
            qCDebug(lcViewMobile) << "Scroll error";
    });
}

void PurchaseMenuList::openSecondLevel(qsizetype groupIndex, qsizetype itemIndex,
                                       const ProductOptionItem &item)
{
    Navigator *navigator = Navigator::of(this);
    if (!m_basket || !navigator)
        return;
    QPointer<PurchaseProductBloc> basket = m_basket;
    // True and the two indexes tell the page which first-level item it is for; the page for a
    // whole product is opened with false, 0, 0.
    navigator->push(new ToppingScreen(m_storeCode, item.code, item.name, true, groupIndex,
                                      itemIndex, *m_basket),
                    {}, [basket](const QVariant &result) {
                        if (!basket)
                            return;
                        // A page closed without a result sends the undo event first. The resume
                        // event follows in either case and has to come last.
                        if (!result.isValid())
                            basket->add(purchase_product::UnAddOrderItem{});
                        basket->add(purchase_product::ResumePurchaseProductList{});
                    });
}

} // namespace brevane::mobile
