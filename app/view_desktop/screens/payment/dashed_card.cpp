/*
 * Paints a dashed-outline card and turns a left click on it into a callback. Painting takes one of
 * two paths: with an opaque ground set, the face comes from a kept picture, otherwise paintFace
 * strokes it on each paint. A tap needs a press and a release that both land on the card, and
 * m_pressed carries the first over to the second.
 */
#include "app/view_desktop/screens/payment/dashed_card.h"

#include "app/core/common_color.h"
#include "app/core/constants.h"
#include "app/ui_kit/face_picture.h"
#include "app/widgets/window_helper.h"

#include <QMouseEvent>
#include <QPainter>

namespace brevane {

DashedCard::DashedCard(std::function<void()> onTap, QColor fill, bool raised, QWidget *parent)
    : QWidget(parent), m_onTap(std::move(onTap)), m_fill(fill), m_raised(raised)
{
    setAttribute(Qt::WA_AcceptTouchEvents);
    // The member is tested, not the parameter, which has been moved from by now.
    if (m_onTap)
        setCursor(Qt::PointingHandCursor);
}

void DashedCard::setOnTap(std::function<void()> onTap)
{
    m_onTap = std::move(onTap);
    setCursor(m_onTap ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void DashedCard::setGround(const QColor &ground)
{
    m_ground = ground;
    update();
}

void DashedCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (!m_ground.isValid() || m_ground.alpha() != 255) {
        paintFace(p);
        return;
    }
    // A dashed outline is costly to stroke and the cards of a column look alike: on the colour
    // they are shown on, a face is drawn once per look and size and kept.
    const QString look = QStringLiteral("dashedCard/") + QString::number(m_fill.rgba()) +
                         QLatin1Char('/') + QString::number(int(m_raised)) + QLatin1Char('/') +
                         QString::number(WindowHelper::adaptiveSizePro(2));
    // The key holds what varies in paintFace apart from the size: fill, raised and the scaled
    // inset. Anything new that varies there must join the key, or differing cards would share a
    // picture.
    p.drawPixmap(0, 0, cachedFacePicture(*this, look, m_ground,
                                         [this](QPainter &face) { paintFace(face); }));
}

void DashedCard::paintFace(QPainter &p) const
{
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel centres the 1-wide outline on the edge pixels: a card 100 wide strokes from 0.5
    // to 99.5. A raised card leaves more room, for its shadow.
    const qreal inset = m_raised ? WindowHelper::adaptiveSizePro(2) : 0.5;
    const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    if (m_raised) {
        // A soft shadow: a few widening translucent outlines under the card.
        for (int i = 1; i <= 2; ++i) {
            p.setPen(QPen(QColor::fromRgba(CommonColor::shade(18)), i));
            p.setBrush(Qt::NoBrush);
            p.drawRect(box.translated(0, 1));
        }
    }
    p.fillRect(box, m_fill);
    QPen pen(QColor(CommonColor::grey500), 1);
    pen.setDashPattern(Constants::dashPattern);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRect(box);
}

void DashedCard::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void DashedCard::mouseReleaseEvent(QMouseEvent *event)
{
    const bool tapped = m_pressed && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (tapped && m_onTap)
        m_onTap();
}

} // namespace brevane
