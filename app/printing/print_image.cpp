/*
 * Shows one picture and uses the same height rule for layouts and for painting, so the space
 * reserved fits what is drawn.
 */
#include "app/printing/print_image.h"

#include <QColorSpace>
#include <QPainter>

namespace brevane {

PrintImage::PrintImage(const QImage &image, QWidget *parent)
    : QWidget(parent), m_image(image.convertToFormat(QImage::Format_ARGB32_Premultiplied))
{
    // Paper has no colour space: dropping the picture's own saves a colour conversion on every
    // strip that shows it.
    m_image.setColorSpace(QColorSpace());
    // Maximum lets a layout shrink the picture below its own width but not stretch it.
    QSizePolicy policy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QSize PrintImage::sizeHint() const
{
    return m_image.size();
}

int PrintImage::heightForWidth(int width) const
{
    if (m_image.isNull() || m_image.width() == 0)
        return 0;
    if (width >= m_image.width())
        return m_image.height();
    // Integer scaling: a 600 by 300 picture given 550 dots becomes 300 * 550 / 600 = 275 high.
    return m_image.height() * width / m_image.width();
}

void PrintImage::paintEvent(QPaintEvent *)
{
    if (m_image.isNull())
        return;
    QPainter painter(this);
    const int w = std::min(width(), m_image.width());
    const int h = heightForWidth(w);
    // At its own width the picture is drawn dot for dot, without the smoothing used for scaling.
    if (w == m_image.width()) {
        painter.drawImage(QPoint((width() - w) / 2, 0), m_image);
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect((width() - w) / 2, 0, w, h), m_image);
}

} // namespace brevane
