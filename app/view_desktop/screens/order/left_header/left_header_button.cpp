/*
 * Sizes and paints one header button from its label, its image and its state. The setters store a
 * value and ask for a repaint; paintEvent() then compares a key of all the inputs with that of the
 * kept picture and calls paintLook() when they differ. sizeHint() and paintLook() use the same
 * font and the same label rule, so they must change together.
 */
#include "app/view_desktop/screens/order/left_header/left_header_button.h"

#include "app/core/common_color.h"
#include "app/core/platform.h"
#include "app/widgets/asset_image.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QFontMetricsF>
#include <QPainter>

namespace brevane {

LeftHeaderButton::LeftHeaderButton(QString label, QString image, QWidget *parent)
    : QAbstractButton(parent), m_label(std::move(label)), m_image(std::move(image))
{
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(WindowHelper::adaptiveSize(48));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Gives assistive tools the name on Android and iOS too, where the label is not drawn.
    setAccessibleName(m_label);
}

void LeftHeaderButton::setImageName(const QString &image)
{
    m_image = image;
    update();
}

void LeftHeaderButton::setPressedLook(bool pressed)
{
    if (m_pressedLook == pressed)
        return;
    m_pressedLook = pressed;
    update();
}

bool LeftHeaderButton::showsLabel() const
{
    return !Platform::isAndroid() && !Platform::isIOS();
}

QSize LeftHeaderButton::sizeHint() const
{
    const QFont font = NotoSansText::font(WindowHelper::adaptiveSizePro(18));
    // Rounded up, so that a fraction of a pixel does not cut the label short.
    const int text = showsLabel() ? int(std::ceil(QFontMetricsF(font).horizontalAdvance(m_label))) +
                                        WindowHelper::adaptiveSize(8)
                                  : 0;
    // The image's 40 plus 8 on either side. At scale 1 a label 70.2 wide gives 71 + 8 + 56 = 135.
    return {WindowHelper::adaptiveSize(40 + 16) + text, WindowHelper::adaptiveSize(48)};
}

void LeftHeaderButton::paintEvent(QPaintEvent *)
{
    const qreal ratio = devicePixelRatioF();
    // The picture is kept in device pixels: a 100 by 48 button at ratio 1.5 needs 150 by 72. An
    // empty size leaves nothing to paint on.
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (pixels.isEmpty())
        return;
    // Whatever paintLook() reads must be part of this key, or a stale picture stays on screen.
    // Image and label go in last, because a later arg() would replace a "%1" inside them.
    const QString key = QStringLiteral("%1x%2/%3/%4%5%6/%7/%8")
                            .arg(width())
                            .arg(height())
                            .arg(ratio)
                            .arg(int(m_pressedLook))
                            .arg(int(isEnabled()))
                            .arg(int(isDown()))
                            .arg(WindowHelper::adaptiveSizePro(1))
                            .arg(m_image + QLatin1Char('/') + m_label);
    if (m_picture.isNull() || key != m_pictureKey) {
        m_picture = QPixmap(pixels);
        // Set before the painter opens, so paintLook() can work in widget coordinates.
        m_picture.setDevicePixelRatio(ratio);
        // A new pixmap's content is undefined, and the corners outside the rounded box are not
        // painted.
        m_picture.fill(Qt::transparent);
        QPainter look(&m_picture);
        paintLook(look);
        m_pictureKey = key;
    }
    QPainter p(this);
    p.drawPixmap(0, 0, m_picture);
}

void LeftHeaderButton::paintLook(QPainter &p) const
{
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards, the 1-wide border falls on whole pixels and stays inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = WindowHelper::adaptiveSizePro(6);
    QColor fill = m_pressedLook ? QColor(CommonColor::blueGrey) : QColor(Qt::white);
    // Disabled outranks both the sold-out look and the held-down shade.
    if (!isEnabled())
        fill = QColor(CommonColor::disabled);
    else if (isDown())
        fill = fill.darker(110);
    p.setPen(QPen(QColor(CommonColor::greyBorder), 1));
    p.setBrush(fill);
    p.drawRoundedRect(box, radius, radius);

    const qreal pad = WindowHelper::adaptiveSizePro(8);
    const qreal imageSide = WindowHelper::adaptiveSizePro(40);
    const QRectF imageBox(box.left() + pad, box.center().y() - imageSide / 2, imageSide, imageSide);
    const QPixmap image = AssetImage::load(m_image);
    if (!image.isNull()) {
        p.setOpacity(isEnabled() ? 1.0 : 0.4);
        p.drawPixmap(AssetImage::fitted(image, imageBox), image, image.rect());
        // Reset, or the label of a disabled button would be faded as well.
        p.setOpacity(1.0);
    }
    if (!showsLabel())
        return;
    const QFont font = NotoSansText::font(WindowHelper::adaptiveSizePro(18));
    p.setFont(font);
    QColor text = m_pressedLook ? QColor(Qt::white) : QColor(CommonColor::textColor);
    if (!isEnabled())
        text = QColor(CommonColor::kTextColor);
    p.setPen(text);
    // At scale 1 a button 135 wide has its image end at 48.5, so the text runs from 52.5 for 78,
    // which holds the 70.2 label; a narrower button elides it.
    const QRectF field(imageBox.right() + pad / 2, box.top(), box.right() - imageBox.right() - pad,
                       box.height());
    p.drawText(field, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(font).elidedText(m_label, Qt::ElideRight, field.width()));
}

} // namespace brevane
