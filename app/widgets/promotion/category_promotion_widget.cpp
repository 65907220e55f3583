/*
 * Paints a selectable tile with a picture and a title, and turns a left click on it into a
 * callback. Selection and hover are the only things that change its look; each change asks for a
 * repaint. paintEvent() describes the look in a key and fetches a shared picture for it, and
 * paintFace() draws only when that picture has to be made. The title's font and its cut text both
 * come from titleWidth(), so measuring and painting agree. The tile does not select itself on a
 * tap; its owner calls setSelected().
 */
#include "app/widgets/promotion/category_promotion_widget.h"

#include "app/core/common_color.h"
#include "app/ui_kit/face_picture.h"
#include "app/widgets/asset_image.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QEnterEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace brevane {

CategoryPromotionWidget::CategoryPromotionWidget(QString title, std::function<void()> onTap,
                                                 bool selected, QString image, QWidget *parent)
    : QWidget(parent), m_title(std::move(title)), m_onTap(std::move(onTap)), m_selected(selected),
      m_image(std::move(image))
{
    setObjectName(QStringLiteral("category_promotion_widget_") + m_title);
    setFixedSize(WindowHelper::adaptiveSize(100), WindowHelper::adaptiveSize(85));
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
}

void CategoryPromotionWidget::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

QColor CategoryPromotionWidget::background() const
{
    return m_hovered ? QColor(CommonColor::lightBlue) : QColor(Qt::white);
}

QSize CategoryPromotionWidget::sizeHint() const
{
    return {WindowHelper::adaptiveSize(100), WindowHelper::adaptiveSize(85)};
}

qreal CategoryPromotionWidget::titleWidth() const
{
    // Leaves 4 pixels on each side inside the frame, the same room as textBox in paintFace();
    // change both together. A tile 100 wide has 91 for the title, or 89 while selected.
    return width() - borderWidth() - 8;
}

QFont CategoryPromotionWidget::titleFont() const
{
    const qreal fullSize = WindowHelper::adaptiveSizePro(16);
    const qreal room = titleWidth();
    QFont font = NotoSansText::font(fullSize);
    // Shrinks one pixel at a time until the title fits or the least size is reached. From 16 the
    // sizes are 15, 14, 13, 12 and then 11.2, where std::max stops the last step from going below
    // 70 percent and the loop ends.
    for (qreal size = fullSize; QFontMetricsF(font).horizontalAdvance(m_title) > room &&
                                size > fullSize * kLeastTitleScale;) {
        size = std::max(fullSize * kLeastTitleScale, size - 1);
        font = NotoSansText::font(size);
    }
    return font;
}

QString CategoryPromotionWidget::shownTitle() const
{
    return QFontMetricsF(titleFont()).elidedText(m_title, Qt::ElideRight, titleWidth());
}

void CategoryPromotionWidget::paintEvent(QPaintEvent *)
{
    // Fitting the title and scaling the picture are most of a paint, and a column of tiles is
    // painted again whenever the pick moves: tiles that look the same share one picture.
    const QChar sep(0x1f);
    // The key must name everything paintFace() depends on, or a tile would show the picture of
    // another look. The scaled size stands for the scale, and the frame width for the selection.
    // The separator keeps picture and title apart, so that "a" with "bc" differs from "ab" with
    // "c".
    const QString look = QStringLiteral("categoryTile/%1/%2/%3/")
                             .arg(WindowHelper::adaptiveSizePro(100))
                             .arg(borderWidth())
                             .arg(background().rgba()) +
                         m_image + sep + m_title;
    const QPixmap face = cachedFacePicture(*this, look, [this](QPainter &p) { paintFace(p); });
    if (face.isNull())
        return;
    QPainter p(this);
    p.drawPixmap(0, 0, face);
}

void CategoryPromotionWidget::paintFace(QPainter &p) const
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const qreal border = borderWidth();
    // A pen is centred on its path, so the box is moved in by half the frame's width. A frame of 3
    // needs 1.5 on each side to stay wholly inside the tile.
    const QRectF box = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    const qreal radius = WindowHelper::adaptiveSizePro(8);
    p.setPen(QPen(QColor(CommonColor::grey500), border));
    p.setBrush(background());
    p.drawRoundedRect(box, radius, radius);

    const qreal imageWidth = WindowHelper::adaptiveSizePro(50);
    const qreal imageHeight = WindowHelper::adaptiveSizePro(40);
    const QFont font = titleFont();
    const qreal textHeight = QFontMetricsF(font).height();
    // Picture, a gap of 4 and the title are centred as one block: with a picture 40 high and text
    // 22 high the block is 66, so it starts 33 above the centre.
    const qreal top = box.center().y() - (imageHeight + 4 + textHeight) / 2;
    const QRectF imageBox(box.center().x() - imageWidth / 2, top, imageWidth, imageHeight);
    const QPixmap image = AssetImage::load(m_image);
    // A picture that could not be loaded leaves its place empty, and the title stays where it is.
    if (!image.isNull())
        p.drawPixmap(AssetImage::fitted(image, imageBox), image, image.rect());
    p.setFont(font);
    p.setPen(NotoSansText::defaultColor());
    const QRectF textBox(box.left() + 4, imageBox.bottom() + 4, box.width() - 8, textHeight);
    p.drawText(textBox, Qt::AlignCenter, shownTitle());
}

void CategoryPromotionWidget::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void CategoryPromotionWidget::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}

void CategoryPromotionWidget::mousePressEvent(QMouseEvent *event)
{
    // Pressing another button clears a left press already noted, so the release that follows is no
    // tap.
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void CategoryPromotionWidget::mouseReleaseEvent(QMouseEvent *event)
{
    // A tap needs the left button pressed and released on the tile; dragging off before letting go
    // cancels it.
    const bool tap = m_pressed && event->button() == Qt::LeftButton &&
                     rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    // Called last, with the press already cleared, so the tile's state is settled whatever the
    // callback does.
    if (tap && m_onTap)
        m_onTap();
}

} // namespace brevane
