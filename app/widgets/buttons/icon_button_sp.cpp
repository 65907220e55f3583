#include "app/widgets/buttons/icon_button_sp.h"

#include <QPainter>

namespace brevane {

IconButtonSP::IconButtonSP(QIcon icon, QWidget *parent) : QAbstractButton(parent)
{
    setIcon(icon);
    setFixedSize(40, 40);
    setCursor(Qt::PointingHandCursor);
}

void IconButtonSP::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(rect()));
    if (isDown()) {
        // The red splash of a press.
        p.setBrush(QColor(244, 67, 54, 70));
        p.drawEllipse(QRectF(rect()));
    }
    const int side = 24;
    const QRect iconRect((width() - side) / 2, (height() - side) / 2, side, side);
    icon().paint(&p, iconRect);
}

} // namespace brevane
