#include "app/widgets/buttons/money_button_widget.h"

#include "app/core/common_color.h"
#include "app/ui_kit/face_picture.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace brevane {

MoneyButtonWidget::MoneyButtonWidget(QString label, qint64 quantity, bool isSelected,
                                     QWidget *parent)
    : QWidget(parent), m_label(std::move(label)), m_quantity(quantity), m_isSelected(isSelected)
{
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(WindowHelper::adaptiveSize(48));
}

QColor MoneyButtonWidget::boxColor() const
{
    return m_quantity < 1 ? QColor(CommonColor::grey300) : QColor(CommonColor::salomie);
}

QColor MoneyButtonWidget::badgeColor() const
{
    return m_quantity < 1 ? QColor(CommonColor::grey500) : QColor(CommonColor::pictonBlue);
}

QRect MoneyButtonWidget::badgeRect() const
{
    return QRect(0, 0, std::min(width(), WindowHelper::adaptiveSize(80)), height());
}

QSize MoneyButtonWidget::sizeHint() const
{
    return {WindowHelper::adaptiveSize(240), WindowHelper::adaptiveSize(56)};
}

void MoneyButtonWidget::paintEvent(QPaintEvent *)
{
    // Fitting and shaping the two texts is most of a paint, and a panel shown again paints all
    // its notes: buttons showing the same share one picture of their face.
    const QString look = QStringLiteral("moneyButton/%1/%2/%3/")
                             .arg(WindowHelper::adaptiveSizePro(100))
                             .arg(m_quantity)
                             .arg(int(m_isSelected)) +
                         m_label;
    const QPixmap face = cachedFacePicture(*this, look, [this](QPainter &p) { paintFace(p); });
    if (face.isNull())
        return;
    QPainter p(this);
    p.drawPixmap(0, 0, face);
}

void MoneyButtonWidget::paintFace(QPainter &p) const
{
    p.setRenderHint(QPainter::Antialiasing);
    const qreal radius = WindowHelper::adaptiveSizePro(8);
    const QRectF box = QRectF(rect());
    QPainterPath outline;
    outline.addRoundedRect(box, radius, radius);
    p.setClipPath(outline);
    p.fillRect(box, boxColor());

    const QRectF badge = QRectF(badgeRect());
    p.fillRect(badge, badgeColor());
    if (m_isSelected) {
        const qreal border = WindowHelper::adaptiveSizePro(4);
        p.setPen(QPen(Qt::black, border));
        p.setBrush(Qt::NoBrush);
        p.drawRect(badge.adjusted(border / 2, border / 2, -border / 2, -border / 2));
    }
    p.setFont(quantityFont());
    p.setPen(Qt::white);
    p.drawText(badge, Qt::AlignCenter, QString::number(m_quantity));

    QString shown;
    const QFont labelFont = fitLabel(&shown);
    p.setFont(labelFont);
    p.setPen(NotoSansText::defaultColor());
    p.drawText(labelArea(), Qt::AlignCenter, shown);
}

QFont MoneyButtonWidget::quantityFont() const
{
    // A count keyed up to the keypad's five digits (99999) still fits in the badge.
    const qreal room = badgeRect().width() - 2 * WindowHelper::adaptiveSizePro(4);
    return NotoSansText::fittedFont(QString::number(m_quantity), WindowHelper::adaptiveSizePro(24),
                                    700, room, 0.3);
}

QRectF MoneyButtonWidget::labelArea() const
{
    return QRectF(rect()).adjusted(badgeRect().width() + 4, 0, -4, 0);
}

namespace {

// The label broken at the blank that leaves its longer line shortest, when both lines fit
// `room`; empty when there is no such blank.
QString inTwoLines(const QString &label, const QFontMetricsF &metrics, qreal room)
{
    QString best;
    qreal bestWidth = room + 1;
    for (qsizetype at = label.indexOf(QLatin1Char(' ')); at > 0;
         at = label.indexOf(QLatin1Char(' '), at + 1)) {
        const QString first = label.left(at).trimmed();
        const QString second = label.mid(at + 1).trimmed();
        const qreal widest =
            std::max(metrics.horizontalAdvance(first), metrics.horizontalAdvance(second));
        if (!first.isEmpty() && !second.isEmpty() && widest <= room && widest < bestWidth) {
            bestWidth = widest;
            best = first + QLatin1Char('\n') + second;
        }
    }
    return best;
}

} // namespace

QFont MoneyButtonWidget::fitLabel(QString *shown) const
{
    const qreal room = labelArea().width();
    const qreal size = WindowHelper::adaptiveSizePro(20);
    // A long reason ("Supplier payment") takes two lines in the type of every other tile when
    // the tile is tall enough; only a label that does not fit even so is set smaller, and then
    // loses its end.
    const QFont standard = NotoSansText::font(size, 400);
    const QFontMetricsF metrics(standard);
    if (metrics.horizontalAdvance(m_label) > room &&
        2 * metrics.lineSpacing() <= labelArea().height()) {
        const QString lines = inTwoLines(m_label, metrics, room);
        if (!lines.isEmpty()) {
            if (shown)
                *shown = lines;
            return standard;
        }
    }
    const QFont font = NotoSansText::fittedFont(m_label, size, 400, room);
    if (shown)
        *shown = QFontMetricsF(font).elidedText(m_label, Qt::ElideRight, room);
    return font;
}

QString MoneyButtonWidget::shownLabel() const
{
    QString shown;
    fitLabel(&shown);
    return shown;
}

void MoneyButtonWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_pressedArea = badgeRect().contains(event->position().toPoint()) ? 0 : 1;
    event->accept();
}

void MoneyButtonWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_pressedArea < 0)
        return QWidget::mouseReleaseEvent(event);
    const QPoint at = event->position().toPoint();
    const int area = !rect().contains(at) ? -1 : (badgeRect().contains(at) ? 0 : 1);
    const int pressed = m_pressedArea;
    m_pressedArea = -1;
    event->accept();
    // A tap counts only when it ends on the area where it began.
    if (area != pressed)
        return;
    // A receiver may rebuild the grid and delete this button: nothing follows the emit.
    if (area == 0)
        Q_EMIT quantityTapped();
    else
        Q_EMIT tapped();
}

} // namespace brevane
