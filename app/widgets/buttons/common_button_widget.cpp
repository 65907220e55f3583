#include "app/widgets/buttons/common_button_widget.h"

#include "app/core/common_color.h"
#include "app/core/platform.h"
#include "app/ui_kit/face_picture.h"
#include "app/widgets/asset_image.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace brevane {

CommonButtonWidget::CommonButtonWidget(QString label, QString icon, bool disabled, QWidget *parent)
    : QAbstractButton(parent), m_label(std::move(label)), m_icon(std::move(icon))
{
    setEnabled(!disabled);
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(WindowHelper::adaptiveSize(64));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

bool CommonButtonWidget::showsLabel() const
{
    return !Platform::isAndroid() && !Platform::isIOS();
}

QSize CommonButtonWidget::sizeHint() const
{
    const int content =
        WindowHelper::adaptiveSize(40) + (showsLabel() ? WindowHelper::adaptiveSize(60 + 8) : 0);
    return {content + WindowHelper::adaptiveSize(24), WindowHelper::adaptiveSize(64)};
}

void CommonButtonWidget::setGround(const QColor &ground)
{
    m_ground = ground;
    update();
}

void CommonButtonWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // On a known ground the face (the outline with its curved corners, the icon and the label,
    // most of what a frame that shows the button costs) is drawn once per look and size and kept
    // for all buttons. A pressed button shows only while the finger is on it: drawn in place.
    if (!m_ground.isValid() || (isEnabled() && isDown())) {
        paintFace(p);
        return;
    }
    const QString look = QStringLiteral("commonButton/%1/%2/%3/%4\n%5\n%6")
                             .arg(int(isEnabled()))
                             .arg(int(showsLabel()))
                             .arg(WindowHelper::adaptiveSizePro(100))
                             .arg(NotoSansText::defaultColor().rgba())
                             .arg(m_icon, m_label);
    p.drawPixmap(0, 0, cachedFacePicture(*this, look, m_ground, [this](QPainter &face) {
                     paintFace(face);
                 }));
}

void CommonButtonWidget::paintFace(QPainter &p) const
{
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = WindowHelper::adaptiveSizePro(8);
    QColor fill = isEnabled() ? QColor(Qt::white) : QColor(CommonColor::disabled);
    if (isEnabled() && isDown())
        fill = QColor(CommonColor::lightBlue);
    p.setPen(QPen(QColor(CommonColor::greyBorder), 1));
    p.setBrush(fill);
    p.drawRoundedRect(box, radius, radius);

    // The icon and the label are centred together in one row.
    const LabelFit &fit = fitLabel();
    const qreal iconWidth = WindowHelper::adaptiveSizePro(40);
    const qreal gap = showsLabel() ? WindowHelper::adaptiveSizePro(8) : 0;
    const qreal total = iconWidth + gap + fit.width;
    qreal x = box.center().x() - total / 2;
    const QPixmap image = AssetImage::load(m_icon);
    const QRectF iconBox(x, box.top() + (box.height() - iconWidth) / 2, iconWidth, iconWidth);
    if (!image.isNull()) {
        if (!isEnabled())
            p.setOpacity(0.45);
        p.drawPixmap(AssetImage::fitted(image, iconBox), image, image.rect());
        p.setOpacity(1);
    }
    if (showsLabel()) {
        x += iconWidth + gap;
        p.setFont(fit.font);
        p.setPen(isEnabled() ? QColor(NotoSansText::defaultColor()) : QColor(CommonColor::grey500));
        const QRectF field(x, box.top(), fit.width, box.height());
        p.drawText(field, Qt::AlignLeft | Qt::AlignVCenter, fit.text);
    }
}

const CommonButtonWidget::LabelFit &CommonButtonWidget::fitLabel() const
{
    static const LabelFit none;
    if (!showsLabel())
        return none;
    // The label takes what the box leaves beside the icon: its type gets smaller before a long
    // label loses its end.
    const qreal room = std::max<qreal>(0, width() - 1 - 2 * WindowHelper::adaptiveSizePro(8) -
                                              WindowHelper::adaptiveSizePro(40) -
                                              WindowHelper::adaptiveSizePro(8));
    const qreal size = WindowHelper::adaptiveSizePro(20);
    if (room == m_fitRoom && size == m_fitSize)
        return m_fit;
    // Fitting tries one type size after another; the buttons of the next screen fit the same
    // labels into the same room, so the fits are kept for all buttons (a few hundred at most).
    static QHash<QString, LabelFit> fits;
    const QString key = QString::number(room) + QLatin1Char('/') + QString::number(size) +
                        QLatin1Char('/') + m_label;
    auto found = fits.constFind(key);
    if (found == fits.constEnd()) {
        LabelFit fit;
        fit.font = NotoSansText::fittedFont(m_label, size, 400, room);
        const QFontMetricsF metrics(fit.font);
        fit.width = std::min(room, std::ceil(metrics.horizontalAdvance(m_label)));
        fit.text = metrics.elidedText(m_label, Qt::ElideRight, fit.width);
        if (fits.size() >= 512)
            fits.clear();
        found = fits.insert(key, std::move(fit));
    }
    m_fit = found.value();
    m_fitRoom = room;
    m_fitSize = size;
    return m_fit;
}

QString CommonButtonWidget::shownLabel() const
{
    return fitLabel().text;
}

} // namespace brevane
