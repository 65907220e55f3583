#include "app/widgets/order/order_item_separate_cell.h"

#include "app/core/common_color.h"
#include "app/ui_kit/face_picture.h"
#include "app/widgets/window_helper.h"

#include <QMouseEvent>
#include <QPainter>

namespace brevane {

OrderItemSeparateCell::OrderItemSeparateCell(const OrderItem &line, QWidget *parent)
    : QWidget(parent), m_selected(line.selected)
{
    setMinimumHeight(WindowHelper::adaptiveSize(75));
}

QColor OrderItemSeparateCell::background() const
{
    return m_selected ? QColor(CommonColor::grey300) : QColor(Qt::transparent);
}

void OrderItemSeparateCell::setGround(const QColor &ground)
{
    m_ground = ground;
    update();
}

void OrderItemSeparateCell::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (!m_ground.isValid() || m_ground.alpha() != 255) {
        paintBox(p);
        paintContent(p);
        return;
    }
    // The cells of a bill are painted with every frame that shows them and every opening draws
    // the same: on the colour they are shown on, a cell's face is drawn once per look and kept.
    const QString look = QStringLiteral("orderItemCellFace/") + QString::number(int(m_selected)) +
                         QLatin1Char('/') + QString::fromLatin1(metaObject()->className()) +
                         QLatin1Char('/') + QString::number(int(layoutDirection())) +
                         QLatin1Char('/') + contentLook();
    p.drawPixmap(0, 0, cachedFacePicture(*this, look, m_ground, [this](QPainter &face) {
                     face.setLayoutDirection(layoutDirection());
                     paintBox(face);
                     paintContent(face);
                 }));
}

void OrderItemSeparateCell::paintBox(QPainter &p) const
{
    // Stroking the dashed outline is the costly part of a paint, and the cells of a bill are of
    // a few sizes: cells of one size share one picture of their outline, of which only the four
    // edges are drawn over the background.
    const QPixmap outline =
        cachedFacePicture(*this, QStringLiteral("orderItemSeparateCell"), [this](QPainter &look) {
            QPen pen(QColor(CommonColor::grey400), 1);
            pen.setDashPattern({1.0, 2.0});
            look.setPen(pen);
            look.setBrush(Qt::NoBrush);
            look.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        });
    if (outline.isNull())
        return;
    p.fillRect(rect(), background());
    drawPictureEdges(p, outline);
}

void OrderItemSeparateCell::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void OrderItemSeparateCell::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

} // namespace brevane
