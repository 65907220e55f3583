/*
 * Paints a fixed-size header button whose icon and label are centred together as one group. The
 * active state shows in one of two ways: by default the background turns blue-grey, the label
 * white and the icon is swapped, while after setIcons() only the icon changes. Both setters just
 * store state and ask for a repaint.
 */
#include "app/view_desktop/screens/table/floor_header_button.h"

#include "app/core/common_color.h"
#include "app/widgets/asset_image.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QPainter>

namespace brevane {

FloorHeaderButton::FloorHeaderButton(QString icon, QString label, double width, QWidget *parent)
    : QWidget(parent), m_icon(std::move(icon)), m_activeIcon(QStringLiteral("cancel-2.png")),
      m_label(std::move(label)), m_width(width)
{
    setFixedSize(sizeHint());
}

void FloorHeaderButton::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    update();
}

QString FloorHeaderButton::shownIcon() const
{
    return m_active ? m_activeIcon : m_icon;
}

void FloorHeaderButton::setIcons(QString inactiveIcon, QString activeIcon)
{
    m_icon = std::move(inactiveIcon);
    m_activeIcon = std::move(activeIcon);
    // From here on the active state leaves the background and label colours alone; shownIcon()
    // still chooses between the two pictures.
    m_swapIconOnly = true;
    update();
}

QSize FloorHeaderButton::sizeHint() const
{
    return {WindowHelper::adaptiveSize(m_width), WindowHelper::adaptiveSize(60)};
}

void FloorHeaderButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool blueGrey = m_active && !m_swapIconOnly;
    painter.fillRect(rect(), QColor(blueGrey ? CommonColor::blueGrey : CommonColor::white));
    const double iconSize = WindowHelper::adaptiveSizePro(39);
    const double gap = WindowHelper::adaptiveSizePro(8);
    painter.setFont(NotoSansText::font(WindowHelper::adaptiveSizePro(19)));
    const QString text = m_label;
    const double textWidth = painter.fontMetrics().horizontalAdvance(text);
    const double total = iconSize + gap + textWidth;
    // In a width of 200, a group of 160 starts at 20. A group of 240 would start at -20, so it is
    // held at 0: the icon stays whole and the overflow falls at the label's end.
    const double left = std::max(0.0, (width() - total) / 2);
    const QRectF iconRect(left, (height() - iconSize) / 2, iconSize, iconSize);
    const QPixmap pixmap = AssetImage::load(shownIcon());
    if (!pixmap.isNull())
        painter.drawPixmap(AssetImage::fitted(pixmap, iconRect), pixmap, pixmap.rect());
    painter.setPen(QColor(blueGrey ? CommonColor::white : CommonColor::black));
    painter.drawText(QRectF(iconRect.right() + gap, 0, width() - iconRect.right() - gap, height()),
                     Qt::AlignVCenter | Qt::AlignLeft, text);
}

} // namespace brevane
