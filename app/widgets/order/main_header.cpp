/*
 * Draws a header bar with a coloured strip, an icon, a title and a decoration picture at the
 * right. The rect methods build on each other: the icon starts from the strip, and the title fills
 * what lies between icon and decoration. They are worked out anew from the current width at each
 * call, so nothing has to be laid out after a resize. paintFace does all the drawing, either
 * straight onto the widget or into a cached picture once a ground colour is known.
 */
#include "app/widgets/order/main_header.h"

#include "app/core/common_color.h"
#include "app/ui_kit/face_picture.h"
#include "app/widgets/asset_image.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace brevane {

namespace {
// Room under the bar for its shadow (offset 1, blur 2, spread 2).
constexpr int kShadowRoom = 5;
} // namespace

void HeaderDecoration::paint(QPainter &painter, const QRectF &rect) const
{
    BoxDecoration{color, QColor(), 0, shadow}.paint(painter, rect);
    painter.save();
    painter.setPen(QPen(bottomBorderColor, bottomBorderWidth));
    // A pen is centred on its line, so half its width is taken off: with the bottom at 50 and a
    // border of 1, y is 49.5 and the border stays inside the rect.
    const qreal y = rect.bottom() - bottomBorderWidth / 2;
    painter.drawLine(QPointF(rect.left(), y), QPointF(rect.right(), y));
    painter.restore();
}

HeaderDecoration createHeaderDecoration(const QColor &color)
{
    QColor shadow = color;
    // The shadow is the header's own colour at 30 percent opacity.
    shadow.setAlphaF(0.3);
    return HeaderDecoration{QColor(Qt::white), QColor(CommonColor::greyBorder), 1,
                            BoxShadow{shadow, 2, 2, QPointF(1, 1)}};
}

MainHeader::MainHeader(QColor color, QString icon, QString decoration, QString title,
                       bool isFillHeight, QWidget *parent)
    : QWidget(parent), m_color(color), m_icon(std::move(icon)),
      m_decorationImage(std::move(decoration)), m_title(std::move(title)),
      m_isFillHeight(isFillHeight), m_decoration(createHeaderDecoration(color))
{
    setFixedHeight(WindowHelper::adaptiveSize(kBarHeight) + kShadowRoom);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QRectF MainHeader::bar() const
{
    return QRectF(0, 0, width(), WindowHelper::adaptiveSizePro(kBarHeight));
}

QRectF MainHeader::stripRect() const
{
    const QRectF b = bar();
    return QRectF(b.left(), b.top(), WindowHelper::adaptiveSizePro(20), b.height());
}

QRectF MainHeader::iconRect() const
{
    const QRectF b = bar();
    const qreal height = WindowHelper::adaptiveSizePro(30);
    const QPixmap image = AssetImage::load(m_icon);
    // Keeps the picture's proportions: unscaled, a 60 by 40 image becomes 45 wide at height 30,
    // and the title then starts at 20 + 20 + 45 + 20 = 105. An image that fails to load takes no
    // width, but both gaps remain.
    const qreal width = image.isNull() ? 0 : height * image.width() / std::max(1, image.height());
    return QRectF(stripRect().right() + WindowHelper::adaptiveSizePro(20),
                  b.top() + (b.height() - height) / 2, width, height);
}

QRectF MainHeader::titleRect() const
{
    const QRectF b = bar();
    const qreal left = iconRect().right() + WindowHelper::adaptiveSizePro(20);
    // In a header too narrow for all its parts the title's width becomes 0 instead of negative.
    return QRectF(left, b.top(), std::max(0.0, decorationRect().left() - left), b.height());
}

QRectF MainHeader::decorationRect() const
{
    const QRectF b = bar();
    const QPixmap image = AssetImage::load(m_decorationImage);
    // The empty rect at the right edge lets the title run to the end of the bar.
    if (image.isNull())
        return QRectF(b.right(), b.top(), 0, b.height());
    const qreal height = WindowHelper::adaptiveSizePro(60);
    const qreal width = height * image.width() / std::max(1, image.height());
    const qreal margin = m_isFillHeight ? 0 : WindowHelper::adaptiveSizePro(10);
    return QRectF(b.right() - margin - width, b.top(), width, height);
}

void MainHeader::setGround(const QColor &ground)
{
    m_ground = ground;
    update();
}

void MainHeader::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (!m_ground.isValid()) {
        paintFace(p);
        return;
    }
    // On a known ground the bar (its shadow, outline, pictures and title: costly to draw) is
    // drawn once per look and size and kept for all headers.
    const QString look = QStringLiteral("mainHeader/%1/%2/%3/%4\n%5\n%6\n%7")
                             .arg(m_color.rgba())
                             .arg(int(m_isFillHeight))
                             .arg(WindowHelper::adaptiveSizePro(100))
                             .arg(NotoSansText::defaultColor().rgba())
                             .arg(m_icon, m_decorationImage, m_title);
    // The key must name whatever paintFace draws from besides size and ground; a new input left
    // out of it would let headers share a wrong picture. The scale enters through
    // adaptiveSizePro(100). The three strings go in with one arg call, so a percent sign and digit
    // inside a title is not taken for a placeholder.
    p.drawPixmap(0, 0, cachedFacePicture(*this, look, m_ground, [this](QPainter &face) {
                     paintFace(face);
                 }));
}

// The painter may be the widget's or the cached picture's, so the hints, font and pen needed are
// set here. The box is painted first, as everything else lies on it.
void MainHeader::paintFace(QPainter &p) const
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF b = bar();
    m_decoration.paint(p, b);
    p.fillRect(stripRect(), m_color);

    const QPixmap icon = AssetImage::load(m_icon);
    if (!icon.isNull())
        p.drawPixmap(iconRect(), icon, icon.rect());

    // The same font must serve the painter and the metrics, or the title would be cut at the wrong
    // place.
    const QFont bold = NotoSansText::font(WindowHelper::adaptiveSizePro(24), 700);
    p.setFont(bold);
    p.setPen(NotoSansText::defaultColor());
    const QRectF title = titleRect();
    p.drawText(title, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(bold).elidedText(m_title, Qt::ElideRight, title.width()));

    const QPixmap decoration = AssetImage::load(m_decorationImage);
    if (!decoration.isNull()) {
        const QRectF target = decorationRect();
        if (m_isFillHeight)
            p.drawPixmap(target, decoration, decoration.rect());
        else
            p.drawPixmap(AssetImage::fitted(decoration, target), decoration, decoration.rect());
    }
}

// Returns the header as a plain QWidget; setGround can be reached only through the MainHeader
// type.
QWidget *createMainHeader(const QColor &color, const QString &icon, const QString &decoration,
                          const QString &title, bool isFillHeight)
{
    return new MainHeader(color, icon, decoration, title, isFillHeight);
}

} // namespace brevane
