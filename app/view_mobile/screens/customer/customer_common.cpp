/*
 * Supplies the building blocks of the customer screens: progress and message widgets, two painted
 * icon buttons, a list that can be pulled to refresh, and the switch from a search state to its
 * page. Pages are replaced and not updated: clearLayout() empties a layout, then the widgets for
 * the new state go in. RefreshList watches the events of its own viewport and reports a pull
 * through a callback, leaving the reload and the rebuild to its owner.
 */
#include "app/view_mobile/screens/customer/customer_common.h"

#include "app/core/common_color.h"
#include "app/core/translator.h"
#include "app/widgets/noto_sans_text.h"

#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace brevane::mobile::customer_screens {

QWidget *progressIndicator(QWidget *parent)
{
    auto *progress = new QProgressBar(parent);
    progress->setObjectName(QStringLiteral("customerProgress"));
    // An equal minimum and maximum of 0 turns the bar into a busy indicator, as the length of the
    // wait is unknown.
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    progress->setFixedWidth(120);
    return progress;
}

QLabel *centredText(const QString &key, QWidget *parent)
{
    auto *label = new QLabel(brevane::tr(key), parent);
    // Shows the translated text literally; by default a label would guess whether it holds markup.
    label->setTextFormat(Qt::PlainText);
    label->setObjectName(QStringLiteral("customerMessage"));
    label->setFont(NotoSansText::font(15, 400));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

void clearLayout(QLayout *layout)
{
    // takeAt() hands over the item and returns null once the layout is empty, which ends the loop.
    // Spacers match neither branch and are simply deleted.
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            // Deletion waits for the event loop, so without hiding, the old widget would stay
            // visible beside the new page until then.
            widget->hide();
            // Not deleted at once, because the clearing may have been started by this very widget,
            // as when a pull on a RefreshList leads to a new state.
            widget->deleteLater();
        } else if (QLayout *inner = item->layout()) {
            clearLayout(inner);
        }
        // For a nested layout the item is the layout itself, so its widgets have to be dealt with
        // above before it goes.
        delete item;
    }
}

// --- LinkButton ------------------------------------------------------------------------------

LinkButton::LinkButton(bool linked, bool filled, QWidget *parent)
    : QAbstractButton(parent), m_linked(linked), m_filled(filled)
{
    setObjectName(QStringLiteral("customerLinkButton"));
    setFixedSize(filled ? 48 : 40, filled ? 48 : 40);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

void LinkButton::setLinked(bool linked)
{
    if (m_linked == linked)
        return;
    m_linked = linked;
    update();
}

void LinkButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor ink(CommonColor::linkBlue);
    if (m_filled) {
        QColor ground(CommonColor::linkBlue);
        // The pressed look darkens whichever part is blue: the disc here, the links in the
        // unfilled form below.
        if (isDown())
            ground = ground.darker(120);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ground);
        painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        ink = QColor(CommonColor::white);
    } else if (isDown()) {
        ink = ink.darker(130);
    }
    // Two rounded links on a diagonal in a 24 x 24 square, centred.
    const qreal side = std::min(width(), height()) * 0.6;
    // From here on one unit is 1/24 of the icon's side. An unfilled button of 40 gives a side of
    // 24, scale 1 and an offset of 8; a filled one of 48 gives 28.8, 1.2 and 9.6.
    painter.translate((width() - side) / 2, (height() - side) / 2);
    painter.scale(side / 24.0, side / 24.0);
    painter.setPen(QPen(ink, 2.4, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    // Saved so that the turn applies to the links alone and the strike can be drawn in the upright
    // square.
    painter.save();
    painter.translate(12, 12);
    painter.rotate(-45);
    if (m_linked) {
        // Pulled apart and struck through: unlink.
        painter.drawRoundedRect(QRectF(-11.5, -4, 9.5, 8), 4, 4);
        // The links span -11.5 to -2 and 2 to 11.5, which leaves a gap of 4 around the centre.
        painter.drawRoundedRect(QRectF(2, -4, 9.5, 8), 4, 4);
        painter.restore();
        // Drawn after restore(), from top left to bottom right through the centre (12, 12), so it
        // crosses the turned links at a right angle.
        painter.drawLine(QPointF(4, 4), QPointF(20, 20));
    } else {
        // Here the links span -11 to 1 and -1 to 11, overlapping by 2 so that they look joined.
        painter.drawRoundedRect(QRectF(-11, -4, 12, 8), 4, 4);
        painter.drawRoundedRect(QRectF(-1, -4, 12, 8), 4, 4);
        painter.restore();
    }
}

// --- SearchIconButton ------------------------------------------------------------------------

SearchIconButton::SearchIconButton(QWidget *parent) : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("customerSearchButton"));
    // CustomerTextField pulls the button over its field by exactly this width, so a new size needs
    // a new spacing there.
    setFixedSize(40, 40);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

void SearchIconButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = isDown() ? QColor(CommonColor::linkBlue) : QColor(CommonColor::kTextColor);
    // Centres a 24 x 24 drawing: with a button of 40 the offset is 8 on both sides.
    painter.translate((width() - 24) / 2.0, (height() - 24) / 2.0);
    painter.setPen(QPen(ink, 2.2, Qt::SolidLine, Qt::RoundCap));
    painter.drawEllipse(QRectF(4, 4, 11, 11));
    // The ring has its centre at 9.5 and a radius of 5.5, so it meets the diagonal near 13.4,
    // where the handle begins.
    painter.drawLine(QPointF(13.5, 13.5), QPointF(20, 20));
}

// --- RefreshList -----------------------------------------------------------------------------

RefreshList::RefreshList(std::function<void()> onRefresh, QWidget *parent)
    : QScrollArea(parent), m_onRefresh(std::move(onRefresh))
{
    setObjectName(QStringLiteral("customerRefreshList"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("customerRefreshRows"));
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(5);
    // Takes up the spare height below the rows, so a short list stays at the top. It has to remain
    // the last item, as addRow() counts on it.
    column->addStretch(1);
    setWidget(m_content);
    // Mouse and wheel events that the rows leave unhandled travel up to the viewport, so one
    // filter there sees pulls that begin on a row too.
    viewport()->installEventFilter(this);
    QScroller::grabGesture(viewport(), QScroller::TouchGesture);
}

void RefreshList::addRow(QWidget *row)
{
    auto *column = static_cast<QVBoxLayout *>(m_content->layout());
    // Inserts just before the stretch: an empty list has a count of 1 and the row goes to 0, with
    // two rows the count is 3 and it goes to 2. The layout gives the row to the content widget,
    // which then owns it.
    column->insertWidget(column->count() - 1, row);
}

void RefreshList::refresh()
{
    // Calling an empty std::function would throw, so a list without a callback ignores the pull.
    if (m_onRefresh)
        m_onRefresh();
}

bool RefreshList::eventFilter(QObject *watched, QEvent *event)
{
    // QScrollArea also filters its content widget through this method to follow its size, so
    // events of other objects have to reach the base class.
    if (watched != viewport())
        return QScrollArea::eventFilter(watched, event);
    // Also true when all rows fit, since the scroll bar then has no range; a short list can be
    // pulled as well.
    const bool atTop = verticalScrollBar()->value() == verticalScrollBar()->minimum();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // The start is kept only for a press at the top, so a drag that begins further down does
        // not count as a pull even if it ends at the top.
        m_pressY = atTop ? std::optional<qreal>(static_cast<QMouseEvent *>(event)->position().y())
                         : std::nullopt;
        break;
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // Measured once, on release: a press at y 100 counts if released at 100 + kTriggerDistance
        // or lower, whatever the pointer did in between.
        const bool pulled = m_pressY && mouse->position().y() - *m_pressY >= kTriggerDistance;
        // Forgotten before refresh() runs, so each press can lead to one refresh at most.
        m_pressY.reset();
        if (pulled) {
            refresh();
            return true;
        }
        break;
    }
    case QEvent::Wheel: {
        const int delta = static_cast<QWheelEvent *>(event)->angleDelta().y();
        // Scrolling down, or a wheel turn away from the top, ends the pull and drops what had been
        // summed up.
        if (!atTop || delta <= 0) {
            m_wheelPull = 0;
            break;
        }
        // Wheel steps add up across events: a usual notch reports 120 and adds 60.
        m_wheelPull += delta / 2;
        if (m_wheelPull >= kTriggerDistance) {
            // Back to zero before the callback, so further turning has to cover the full distance
            // again.
            m_wheelPull = 0;
            refresh();
        }
        return true;
    }
    default:
        break;
    }
    return QScrollArea::eventFilter(watched, event);
}

// Replaces the content of `results` with the page for `state` and returns the list, or null when
// another page or none is shown. `progress` and `notFound` are outputs, set to null first, so the
// caller's pointers do not outlast the widgets removed here.
LazyListView *showSearchResults(QWidget *owner, QVBoxLayout *results, const CustomerState &state,
                                QMargins margins, int spacing,
                                std::function<QWidget *(const Customer &, QWidget *parent)> makeRow,
                                QWidget *&progress, QWidget *&notFound)
{
    clearLayout(results);
    progress = nullptr;
    notFound = nullptr;
    if (holds_alternative<SearchCustomerLoading>(state) ||
        holds_alternative<CustomerLoading>(state)) {
        progress = progressIndicator(owner);
        results->addWidget(progress, 1, Qt::AlignCenter);
        return nullptr;
    }
    if (holds_alternative<CustomerNotFound>(state)) {
        notFound = centredText(QStringLiteral("clientError.customerNotFound"), owner);
        results->addWidget(notFound, 1);
        return nullptr;
    }
    const auto *found = get_if<CustomerFound>(&state);
    // A state that is neither loading, not found nor found leaves the area empty.
    if (!found)
        return nullptr;
    auto *list = new LazyListView(owner);
    list->setObjectName(QStringLiteral("customerResults"));
    list->setFrameShape(QFrame::NoFrame);
    list->setContentMargins(margins);
    list->setRows(0, spacing);
    // The list shares the holder's customers; each row is made when it comes into view.
    list->setFactory([customers = found->customers, makeRow = std::move(makeRow)](
                         int index, QWidget *parent) -> QWidget * {
        // The lambda holds its own copy of the customers and the row maker, so rows scrolled into
        // view later do not depend on the bloc's current state. An index past the end gives no
        // row.
        return index < customers.size() ? makeRow(customers.at(index), parent) : nullptr;
    });
    list->reset(int(found->customers.size()));
    results->addWidget(list, 1);
    return list;
}

} // namespace brevane::mobile::customer_screens
