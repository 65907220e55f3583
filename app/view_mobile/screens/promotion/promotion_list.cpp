/*
 * Shows promotions in two widgets: a tabbed grid to pick from, filled from the promotion bloc's
 * state, and a list of those already on the order. Each one discards its child widgets and builds
 * them again whenever a bloc it listens to emits stateChanged, so a button pointer taken from
 * either is good only until the next change. A tap in the grid goes first to the promotion bloc as
 * an event and then to the holder's callback. A tap on a remove button goes to a callback alone.
 * Neither widget edits the order itself; it only reads a copy while rebuilding.
 */
#include "app/view_mobile/screens/promotion/promotion_list.h"

#include "app/application/order_detail/order_detail_bloc.h"
#include "app/application/pos/pos_bloc.h"
#include "app/application/promotion_mb/promotion_mb_bloc.h"
#include "app/core/common_color.h"
#include "app/core/hex_color.h"
#include "app/core/pipe.h"
#include "app/core/translator.h"
#include "app/view_mobile/common/common_style.h"
#include "app/view_mobile/shell/app.h"
#include "app/widgets/noto_sans_text.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScroller>
#include <QStackedWidget>
#include <QTabBar>
#include <QTextLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace brevane::mobile {

namespace {

constexpr int kPromotionColumns = 3;
constexpr int kPromotionGap = 6;

// Falls back to 0 decimals when the POS has no currency or its currency has no origin. The value
// is read during a rebuild and baked into the texts, so a changed currency shows up only after the
// next one.
int promotionDigits()
{
    const Pos &pos = App::instance().posBloc().pos();
    return pos.currency && pos.currency->origin ? pos.currency->origin->decimalDigit : 0;
}

// At most `maxLines` lines of `text` in `width`, the last one cut with an ellipsis.
QStringList wrappedLines(const QString &text, const QFont &font, int width, int maxLines)
{
    QStringList lines;
    QTextLayout layout(text, font);
    layout.beginLayout();
    int start = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The width has to be set before textStart and textLength are read, because it decides
        // where the line breaks.
        line.setLineWidth(width);
        // The last allowed line receives all the text left from `start`, not just what the layout
        // would fit, so elidedText can tell whether something must be cut. With maxLines 2, the
        // first line comes from the layout and the second from here.
        if (lines.size() == maxLines - 1) {
            lines << QFontMetrics(font).elidedText(text.mid(start), Qt::ElideRight, width);
            break;
        }
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
        start = line.textStart() + line.textLength();
    }
    layout.endLayout();
    return lines;
}

// The strokes are placed as fractions of `size`, so the drawing scales, but the pen width and
// corner radius stay at 2. At size 24 the long top line runs from x 4.8 to 19.2 at y 6.24.
QIcon promotionDeleteIcon(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(CommonColor::red500), 2));
    painter.drawLine(QPointF(size * 0.2, size * 0.26), QPointF(size * 0.8, size * 0.26));
    painter.drawLine(QPointF(size * 0.4, size * 0.14), QPointF(size * 0.6, size * 0.14));
    painter.drawRoundedRect(QRectF(size * 0.28, size * 0.3, size * 0.44, size * 0.56), 2, 2);
    painter.drawLine(QPointF(size * 0.43, size * 0.42), QPointF(size * 0.43, size * 0.76));
    painter.drawLine(QPointF(size * 0.57, size * 0.42), QPointF(size * 0.57, size * 0.76));
    return QIcon(pixmap);
}

// A grid page whose cells keep a width to height of 1.5.
class PromotionGridPage : public QWidget
{
public:
    using QWidget::QWidget;
    // Not an owning list: the buttons are children of the page. Until it is filled, a resize
    // changes no heights.
    QList<PromotionButton *> buttons;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        // Takes off the two outer margins and the gaps between columns before dividing. A width of
        // 324 leaves 324 - 12 - 12 = 300, so cells are 100 wide and int(66.67) = 66 high. The
        // floor of 24 applies once a cell is narrower than 36.
        const int cell = (width() - 2 * kPromotionGap - (kPromotionColumns - 1) * kPromotionGap) /
                         kPromotionColumns;
        for (PromotionButton *button : buttons)
            button->setFixedHeight(std::max(24, int(cell / 1.5)));
    }
};

} // namespace

// ---------------------------------------------------------------------------------------------

PromotionButton::PromotionButton(Promotion promotion, int decimalDigits, bool selected,
                                 QWidget *parent)
    : QAbstractButton(parent), m_promotion(std::move(promotion)),
      m_value(m_promotion.getDisplayValue(decimalDigits)), m_selected(selected)
{
    setObjectName(QStringLiteral("promotionButton"));
    // paintEvent does not use this text; it wraps m_promotion.name itself.
    setText(m_promotion.name);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMinimumWidth(60);
    // A starting height only: PromotionGridPage replaces it on its first resize after receiving
    // the buttons.
    setFixedHeight(60);
}

// A count such as "x3" exists for CRM promotions only. The empty string for the others tells
// paintEvent to draw nothing in the corner.
QString PromotionButton::quantityText() const
{
    return m_promotion.crmSource ? QStringLiteral("x") + QString::number(m_promotion.quantity)
                                 : QString();
}

QColor PromotionButton::background() const
{
    return HexColor::button(m_promotion.btnbColor);
}

QColor PromotionButton::foreground() const
{
    return HexColor::label(m_promotion.btnfColor);
}

void PromotionButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The opacity stays on the painter, so box, frame and texts all fade together.
    if (!isEnabled())
        painter.setOpacity(0.4);
    // Inset by one pixel so the outline is not clipped at the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    QColor fill = background();
    if (isDown())
        fill = fill.darker(115);
    painter.setPen(QPen(QColor(CommonColor::grey300), 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(box, 5, 5);
    if (m_selected) {
        BoxOutline frame = boxDecorationSelectCommon();
        frame.paint(painter, box);
    }
    painter.setPen(foreground());
    const QFont nameFont = NotoSansText::font(13, 600);
    const QFont valueFont = NotoSansText::font(12);
    const int inner = width() - 8;
    const QStringList lines = wrappedLines(m_promotion.name, nameFont, inner, 2);
    const QFontMetrics nameMetrics(nameFont);
    const QFontMetrics valueMetrics(valueFont);
    const int block = int(lines.size()) * nameMetrics.height() + valueMetrics.height();
    // Centres the name lines and the value as one block. With a height of 66 and a block of 52, y
    // starts at 7. If the block is taller than the button, y stays at 2 and the excess runs off
    // the bottom rather than hiding the start of the name.
    int y = std::max(2, (height() - block) / 2);
    painter.setFont(nameFont);
    for (const QString &line : lines) {
        painter.drawText(QRect(4, y, inner, nameMetrics.height()), Qt::AlignCenter, line);
        y += nameMetrics.height();
    }
    painter.setFont(valueFont);
    painter.drawText(QRect(4, y, inner, valueMetrics.height()), Qt::AlignCenter, m_value);
    const QString quantity = quantityText();
    if (!quantity.isEmpty()) {
        painter.setFont(NotoSansText::font(11, 700));
        painter.drawText(rect().adjusted(4, 2, -5, -3), Qt::AlignRight | Qt::AlignBottom, quantity);
    }
}

// ---------------------------------------------------------------------------------------------

PromotionList::PromotionList(PromotionMbBloc *promotions, OrderDetailBloc *order, int height,
                             std::function<void(const Promotion &)> onSelected, QWidget *parent)
    : QWidget(parent), m_promotions(promotions), m_order(order), m_onSelected(std::move(onSelected))
{
    setObjectName(QStringLiteral("PromotionList"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("promotionTabs"));
    m_tabs->setUsesScrollButtons(true);
    m_tabs->setExpanding(false);
    m_tabs->setDrawBase(false);
    m_tabs->setFont(NotoSansText::font(14, 600));
    column->addWidget(m_tabs);
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("promotionPages"));
    m_pages->setFixedHeight(height);
    m_pages->setStyleSheet(QStringLiteral("#promotionPages { border-top: 1px solid %1; }")
                               .arg(QColor(CommonColor::grey300).name()));
    column->addWidget(m_pages);
    // Tabs and pages are matched by index alone, so rebuild must add exactly one page for each
    // tab, in the same order.
    connect(m_tabs, &QTabBar::currentChanged, m_pages, &QStackedWidget::setCurrentIndex);
    if (m_promotions)
        connect(m_promotions, &BlocBase::stateChanged, this, &PromotionList::rebuild);
    if (m_order)
        connect(m_order, &BlocBase::stateChanged, this, &PromotionList::rebuild);
    // stateChanged reports only later changes, so the present state has to be shown by hand.
    rebuild();
}

// Cuts the bloc signals while the members still exist. QObject would drop them too, but only after
// this class's part is gone, and a rebuild in between would touch destroyed members.
PromotionList::~PromotionList()
{
    if (m_promotions)
        disconnect(m_promotions, nullptr, this, nullptr);
    if (m_order)
        disconnect(m_order, nullptr, this, nullptr);
}

// An index out of range gives an empty list, which is also the result for any index while no
// promotions are loaded.
QList<PromotionButton *> PromotionList::buttonsOf(int index) const
{
    return index >= 0 && index < m_buttons.size() ? m_buttons[index] : QList<PromotionButton *>();
}

int PromotionList::currentTab() const
{
    return m_tabs->currentIndex();
}

// Only a CRM promotion whose applyType contains "item" can be disabled; it needs the selected
// line's menu code in applyForItems. If that holds just "A1", the button works while an A1 line is
// selected and is greyed on a B2 line. An invalid index is not an error: the lookup then uses an
// empty code.
bool PromotionList::isEnabledFor(const Promotion &promotion, const Order &order,
                                 qsizetype selectedIndex)
{
    if (!promotion.applyType.contains(QStringLiteral("item")))
        return true;
    if (!promotion.crmSource)
        return true;
    const QString menuCode = selectedIndex >= 0 && selectedIndex < order.items.size()
                                 ? order.items[selectedIndex].menuCode
                                 : QString();
    return promotion.applyForItems.contains(menuCode);
}

void PromotionList::rebuild()
{
    // The tab chosen last, also across a rebuild while the holder loads (no tabs then).
    if (m_tabs->count() > 0)
        m_chosenTab = m_tabs->currentIndex();
    const int current = m_chosenTab;
    while (m_tabs->count() > 0)
        m_tabs->removeTab(0);
    while (m_pages->count() > 0) {
        QWidget *page = m_pages->widget(0);
        m_pages->removeWidget(page);
        // Deletion is deferred so that a button whose own clicked handler leads to this rebuild
        // stays alive until control returns to the event loop.
        page->deleteLater();
    }
    m_buttons.clear();
    const auto *state =
        m_promotions ? get_if<GetPromotionMbState>(&m_promotions->state()) : nullptr;
    // No bloc, or a state other than GetPromotionMbState, hides everything. m_chosenTab is left as
    // it is, so tab 2 chosen before loading is chosen again afterwards.
    if (!state) {
        m_tabs->hide();
        m_pages->hide();
        return;
    }
    m_tabs->show();
    m_pages->show();
    const Order order = m_order ? m_order->order() : Order{};
    const qsizetype selectedIndex = m_order ? m_order->selectedIndex() : -1;
    const int digits = promotionDigits();
    for (const Promotion &group : state->promotions) {
        QString label = group.subType.value_or(QString());
        // A group without a subType is labelled with the type of its first item. An empty group
        // still gets its tab, which keeps tab and page indices aligned.
        if (label.isEmpty() && !group.items.isEmpty())
            label = group.items.first().type;
        m_tabs->addTab(label);

        auto *scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        QScroller::grabGesture(scroll->viewport(), QScroller::TouchGesture);
        auto *page = new PromotionGridPage;
        auto *grid = new QGridLayout(page);
        grid->setContentsMargins(kPromotionGap, kPromotionGap, kPromotionGap, kPromotionGap);
        grid->setSpacing(kPromotionGap);
        grid->setAlignment(Qt::AlignTop);
        QList<PromotionButton *> buttons;
        int index = 0;
        for (const Promotion &promotion : group.items) {
            // Code and id must both match for the button to be framed as selected.
            const bool selected = state->selected && state->selected->code == promotion.code &&
                                  state->selected->id == promotion.id;
            auto *button = new PromotionButton(promotion, digits, selected, page);
            button->setEnabled(isEnabledFor(promotion, order, selectedIndex));
            // The promotion is captured by value because the loop's reference points into bloc
            // state that may be replaced before the tap.
            connect(button, &QAbstractButton::clicked, this, [this, promotion] {
                if (m_promotions)
                    m_promotions->add(SelectPromotionItemEvent{promotion});
                if (m_onSelected)
                    m_onSelected(promotion);
            });
            // Fills row by row: index 4 lands in row 1, column 1.
            grid->addWidget(button, index / kPromotionColumns, index % kPromotionColumns);
            buttons << button;
            ++index;
        }
        // Equal stretch on every column, even an unused one, keeps a group of one or two
        // promotions from spreading over the full width.
        for (int c = 0; c < kPromotionColumns; ++c)
            grid->setColumnStretch(c, 1);
        // Set before the scroll area takes the page, so a resize caused by that finds the buttons.
        page->buttons = buttons;
        scroll->setWidget(page);
        m_pages->addWidget(scroll);
        m_buttons << buttons;
    }
    // If the new state has fewer tabs than the remembered index needs, the bar keeps its own
    // choice, and the next rebuild remembers that one instead.
    if (current >= 0 && current < m_tabs->count())
        m_tabs->setCurrentIndex(current);
    // The first addTab makes index 0 current before its page exists, so the stack is brought in
    // line once all pages are in.
    m_pages->setCurrentIndex(m_tabs->currentIndex());
}

// ---------------------------------------------------------------------------------------------

PromotionApply::PromotionApply(OrderDetailBloc *order,
                               std::function<void(const Promotion &)> onRemove, int height,
                               QWidget *parent)
    : QWidget(parent), m_order(order), m_onRemove(std::move(onRemove))
{
    setObjectName(QStringLiteral("PromotionApply"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("promotionApplyRows"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFixedHeight(std::max(24, height));
    QScroller::grabGesture(scroll->viewport(), QScroller::TouchGesture);
    m_content = new QWidget;
    // rebuild casts and refills this layout, so it must exist before the first call.
    new QVBoxLayout(m_content);
    scroll->setWidget(m_content);
    layout->addWidget(scroll);
    if (m_order)
        connect(m_order, &BlocBase::stateChanged, this, &PromotionApply::rebuild);
    rebuild();
}

PromotionApply::~PromotionApply()
{
    if (m_order)
        disconnect(m_order, nullptr, this, nullptr);
}

// m_empty is set on every rebuild, even with promotions present, so the rows decide whether it
// counts.
QString PromotionApply::emptyText() const
{
    return m_rows.isEmpty() ? m_empty : QString();
}

void PromotionApply::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor(CommonColor::grey500), 1.5, Qt::DashLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 10, 10);
}

void PromotionApply::rebuild()
{
    auto *layout = static_cast<QVBoxLayout *>(m_content->layout());
    while (QLayoutItem *item = layout->takeAt(0)) {
        // takeAt hands over the layout item but not its widget, so both need disposing of.
        // Stretches have no widget.
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    // The rows hold pointers to remove buttons that are about to be deleted.
    m_rows.clear();
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    const Order order = m_order ? m_order->order() : Order{};
    const int digits = promotionDigits();
    // In this status a row shows the applied amount in place of the remove button, so nothing can
    // be removed from here.
    const bool checkBill = order.status == QStringLiteral("CheckBill");
    m_empty = brevane::tr(QStringLiteral("noData.noDiscountVoucherApply"));
    // The stretches around the label centre it both ways in the area.
    if (order.promotions.isEmpty()) {
        auto *label = NotoSansText::createItalicText(m_empty, 14);
        label->setObjectName(QStringLiteral("promotionApplyEmpty"));
        auto *holder = new QWidget;
        auto *row = new QHBoxLayout(holder);
        row->addStretch(1);
        row->addWidget(label);
        row->addStretch(1);
        layout->addStretch(1);
        layout->addWidget(holder);
        layout->addStretch(1);
        return;
    }
    for (const PromotionPtr &promotion : order.promotions) {
        if (!promotion)
            continue;
        Row entry;
        // Quantity 2 of "Lunch" reads "x2 Lunch".
        entry.title = QStringLiteral("x") + QString::number(promotion->quantity) +
                      QStringLiteral(" ") + promotion->name;
        entry.value = promotion->getDisplayValue(digits);
        auto *frame = new QFrame;
        frame->setObjectName(QStringLiteral("promotionApplyRow"));
        frame->setStyleSheet(
            QStringLiteral("#promotionApplyRow { border: 1px solid %1; border-radius: 4px; }")
                .arg(QColor(CommonColor::grey400).name()));
        auto *row = new QHBoxLayout(frame);
        row->setContentsMargins(8, 4, 4, 4);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(0);
        texts->addWidget(NotoSansText::createBoldText(entry.title, 14));
        texts->addWidget(NotoSansText::createNormalText(entry.value, 12));
        row->addLayout(texts, 1);
        if (checkBill) {
            entry.amount = Pipe::currencyFormat(promotion->applyValueInclude, digits);
            row->addWidget(NotoSansText::createBoldText(entry.amount, 14));
        } else {
            auto *remove = new QToolButton(frame);
            remove->setObjectName(QStringLiteral("promotionRemove"));
            remove->setIcon(promotionDeleteIcon(24));
            remove->setIconSize(QSize(24, 24));
            remove->setAutoRaise(true);
            remove->setFixedSize(40, 40);
            const Promotion chosen = *promotion;
            // The handler gets its own copy of the promotion, as it was when the row was built.
            // The row does not vanish on the tap; it goes when the order's next stateChanged
            // triggers a rebuild.
            connect(remove, &QToolButton::clicked, this, [this, chosen] {
                if (m_onRemove)
                    m_onRemove(chosen);
            });
            entry.remove = remove;
            row->addWidget(remove);
        }
        layout->addWidget(frame);
        m_rows << entry;
    }
    // Takes up the spare height so that a few rows stay packed at the top.
    layout->addStretch(1);
}

} // namespace brevane::mobile
