#include "app/printing/print_image.h"

#include <QPainter>

namespace brevane {

PrintImage::PrintImage(const QImage &image, QWidget *parent) : QWidget(parent), m_image(image)
{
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
    return m_image.height() * width / m_image.width();
}

void PrintImage::paintEvent(QPaintEvent *)
{
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const int w = std::min(width(), m_image.width());
    const int h = heightForWidth(w);
    painter.drawImage(QRect((width() - w) / 2, 0, w, h), m_image);
}

} // namespace brevane
