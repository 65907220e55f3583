/*
 * Paints a white disc, a translucent red one over it while pressed, and the icon last so that the
 * splash does not tint it.
 */
#include "app/widgets/buttons/icon_button_sp.h"
#include "app/core/common_color.h"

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
        QColor splash(CommonColor::red500);
        splash.setAlpha(70);
        p.setBrush(splash);
        p.drawEllipse(QRectF(rect()));
    }
    const int side = 24;
    // Centres the icon: in the 40 box, (40 - 24) / 2 leaves 8 on each side.
    const QRect iconRect((width() - side) / 2, (height() - side) / 2, side, side);
    icon().paint(&p, iconRect);
}

} // namespace brevane
