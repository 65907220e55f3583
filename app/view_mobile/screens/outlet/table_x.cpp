/*
 * Paints one table as a tile, turns the mouse events on it into touch, tap and long-press signals,
 * and lays such tiles out in a grid. A left press starts a single-shot timer; the timeout, a move
 * past the drag distance or the release settles the gesture, and m_pressed keeps one press from
 * being reported twice. The grid builder hands each new tile to the caller's wire function, so a
 * tile knows nothing of the table behind it. The finished grid has no parent until
 * replaceScrollContent or the caller gives it one.
 */
#include "app/view_mobile/screens/outlet/table_x.h"

#include "app/view_mobile/common/common_style.h"
#include "app/widgets/noto_sans_text.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QStyleHints>
#include <QTimer>

#include <algorithm>

namespace brevane::mobile {

namespace {
constexpr int kHeaderHeight = 30;
constexpr qreal kRadius = 12;
constexpr qreal kNameSize = 25;
} // namespace

TableX::TableX(QColor headerColor, QString label, QString name, QWidget *parent)
    : QWidget(parent), m_color(std::move(headerColor)), m_label(std::move(label)),
      m_name(std::move(name)), m_hold(new QTimer(this))
{
    setObjectName(QStringLiteral("TableX"));
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    m_hold->setSingleShot(true);
    m_hold->setInterval(QGuiApplication::styleHints()->mousePressAndHoldInterval());
    // The flag is cleared before the signal goes out, so the release that ends a long press is not
    // taken for a tap.
    connect(m_hold, &QTimer::timeout, this, [this] {
        m_pressed = false;
        Q_EMIT longPressed(m_pressAt);
    });
}

void TableX::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

QSize TableX::sizeHint() const
{
    return {90, 90};
}

void TableX::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).adjusted(1, 1, -1, -1);
    painter.setPen(QPen(QColor(Qt::gray), 1));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(card, kRadius, kRadius);

    // The strip: the top corners rounded (radius 11), the bottom ones square.
    const QRectF strip(card.left() + 1, card.top() + 1, card.width() - 2, kHeaderHeight);
    QPainterPath path;
    path.addRoundedRect(strip, kRadius - 1, kRadius - 1);
    // A square rectangle over the lower 15 of the strip's 30 pixels fills in the two rounded
    // bottom corners.
    QPainterPath lower;
    lower.addRect(strip.adjusted(0, strip.height() / 2, 0, 0));
    path = path.united(lower);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color);
    painter.drawPath(path);

    painter.setPen(Qt::black);
    painter.setFont(NotoSansText::font(14));
    painter.drawText(strip, Qt::AlignCenter, m_label);

    // On a tile 90 high the strip ends at 32 and the card at 89, which leaves 57 for the name: 57
    // * 0.7 = 39.9, capped at 25. On a tile 60 high 27 are left and the size is 18.9.
    const QRectF below(card.left() + 4, strip.bottom(), card.width() - 8,
                       card.bottom() - strip.bottom());
    // Size 25, or less where the tile is too low or the name too wide for it.
    const qreal size = std::min(kNameSize, below.height() * 0.7);
    const QString name = shownText(m_name, int(below.width()));
    painter.setFont(NotoSansText::fittedFont(name, size, 700, below.width(), 0.4));
    painter.drawText(below, Qt::AlignCenter,
                     painter.fontMetrics().elidedText(name, Qt::ElideRight, int(below.width())));

    if (m_selected)
        boxDecorationSelectCommon().paint(painter, QRectF(rect()).adjusted(1, 1, -1, -1));
}

void TableX::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressAt = event->globalPosition().toPoint();
    m_pressed = true;
    // Sent before the outcome is known, because tapped() carries no point of its own.
    Q_EMIT touched(m_pressAt);
    m_hold->start();
}

void TableX::mouseMoveEvent(QMouseEvent *event)
{
    // The distance is across plus down: with a drag distance of 10, a move of 6 and 4 already ends
    // the press. Moving back does not revive it.
    if (m_pressed && (event->globalPosition().toPoint() - m_pressAt).manhattanLength() >=
                         QApplication::startDragDistance()) {
        m_pressed = false;
        m_hold->stop();
    }
    QWidget::mouseMoveEvent(event);
}

void TableX::mouseReleaseEvent(QMouseEvent *event)
{
    const bool tap =
        m_pressed && m_hold->isActive() && rect().contains(event->position().toPoint());
    // The press is reset before the signal, since a receiver of tapped() may replace the grid this
    // tile is in.
    m_pressed = false;
    m_hold->stop();
    if (tap)
        Q_EMIT tapped();
}

void TableX::contextMenuEvent(QContextMenuEvent *event)
{
    // Ends the running press first, so that the timer or the release cannot report the same
    // gesture again.
    m_pressed = false;
    m_hold->stop();
    m_pressAt = event->globalPos();
    Q_EMIT touched(m_pressAt);
    Q_EMIT longPressed(m_pressAt);
}

// look.columns must be at least 1, because the tile index is divided by it.
TableGrid buildTableGrid(const TableList &tables, const TableGridLook &look,
                         const std::function<bool(const Table &)> &accept,
                         const std::function<void(TableX *, const TableRef &)> &wire)
{
    TableGrid grid;
    grid.widget = new QWidget;
    auto *layout = new QGridLayout(grid.widget);
    layout->setContentsMargins(look.margin, look.margin, look.margin, look.margin);
    layout->setSpacing(look.spacing);
    layout->setAlignment(Qt::AlignTop);
    for (const TableRef &table : tables) {
        if (!table || !accept(*table))
            continue;
        auto *tile = new TableX(QColor::fromRgb(table->getColorHeader()),
                                tableStatusLabel(table->status), table->name, grid.widget);
        tile->setObjectName(look.tilePrefix + table->idText());
        tile->setFixedHeight(look.tileHeight);
        tile->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        wire(tile, table);
        // The position counts placed tiles, not tables, so skipped tables leave no gaps: with four
        // columns the sixth tile has index 5 and goes to row 1, column 1.
        const auto index = int(grid.tiles.size());
        layout->addWidget(tile, index / look.columns, index % look.columns);
        grid.tiles << tile;
        grid.shown << table;
    }
    // Empty columns stretch too, so a lone tile keeps one column's width instead of filling the
    // row.
    for (int col = 0; col < look.columns; ++col)
        layout->setColumnStretch(col, 1);
    return grid;
}

void replaceScrollContent(QScrollArea *scroll, QWidget *content)
{
    // QScrollArea::setWidget deletes the widget it replaces at once, so the old one has to be
    // taken out first.
    if (QWidget *old = scroll->takeWidget()) {
        old->hide();
        old->deleteLater();
    }
    scroll->setWidget(content);
}

} // namespace brevane::mobile
