#include "app/widgets/buttons/header_button_widget.h"

#include "app/core/common_color.h"
#include "app/ui_kit/face_picture.h"
#include "app/widgets/asset_image.h"
#include "app/widgets/authorization/authorize_wrapper.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QHBoxLayout>
#include <QPainter>

namespace brevane {

namespace {

// The face of the button: the picture above the label, centred. It takes no taps itself.
class HeaderButtonFace : public QWidget
{
public:
    HeaderButtonFace(QString icon, QString label)
        : m_icon(AssetImage::load(icon)), m_label(std::move(label))
    {
        setFixedHeight(WindowHelper::adaptiveSize(45));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override
    {
        return {WindowHelper::adaptiveSize(80), WindowHelper::adaptiveSize(45)};
    }
    QSize minimumSizeHint() const override { return {0, WindowHelper::adaptiveSize(45)}; }

    void setGround(const QColor &ground)
    {
        m_ground = ground;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        if (!m_ground.isValid()) {
            paintBox(p);
            paintIcon(p);
            return;
        }
        // On a known ground the box with its curved corners and its label is drawn once per
        // look and size and kept for all buttons. The picture is drawn in place: drawn into a
        // picture, its scaled image lands a shade apart.
        // The label's place follows the picture's height, so whether there is one counts.
        const QString look = QStringLiteral("headerButton/%1/%2/%3\n%4")
                                 .arg(WindowHelper::adaptiveSizePro(100))
                                 .arg(NotoSansText::defaultColor().rgba())
                                 .arg(int(m_icon.isNull()))
                                 .arg(m_label);
        p.drawPixmap(0, 0, cachedFacePicture(*this, look, m_ground, [this](QPainter &face) {
                         paintBox(face);
                     }));
        paintIcon(p);
    }

private:
    QRectF box() const { return QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5); }
    qreal textHeight() const { return m_label.isEmpty() ? 0 : QFontMetricsF(labelFont()).height(); }
    static QFont labelFont() { return NotoSansText::font(WindowHelper::adaptiveSizePro(13)); }
    qreal imageHeight() const
    {
        return m_icon.isNull() ? 0 : std::max(0.0, box().height() - textHeight() - 6);
    }
    qreal contentTop() const
    {
        return box().top() + (box().height() - imageHeight() - textHeight()) / 2;
    }

    // The white box, its outline and the label under the picture's place.
    void paintBox(QPainter &p) const
    {
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF box = this->box();
        p.setPen(QPen(QColor(CommonColor::grey500), 1));
        p.setBrush(Qt::white);
        p.drawRoundedRect(box, 4, 4);
        if (!m_label.isEmpty()) {
            const QFont font = labelFont();
            p.setFont(font);
            p.setPen(NotoSansText::defaultColor());
            const QRectF area(box.left() + 2, contentTop() + imageHeight(), box.width() - 4,
                              textHeight());
            p.drawText(area, Qt::AlignCenter,
                       QFontMetricsF(font).elidedText(m_label, Qt::ElideRight, area.width()));
        }
    }
    // The picture above the label; it and the label do not overlap.
    void paintIcon(QPainter &p) const
    {
        if (m_icon.isNull())
            return;
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF area(box().left(), contentTop(), box().width(), imageHeight());
        p.drawPixmap(AssetImage::fitted(m_icon, area), m_icon, m_icon.rect());
    }

    QPixmap m_icon;
    QString m_label;
    QColor m_ground;
};

} // namespace

HeaderButtonWidget::HeaderButtonWidget(QString icon, QString label, double width, QWidget *parent)
    : QWidget(parent), m_icon(std::move(icon)), m_label(std::move(label))
{
    auto *face = new HeaderButtonFace(m_icon, m_label);
    m_face = face;
    AuthorizeWrapper::Options options;
    // The wrapper lives inside this button, so it never outlives the emitter.
    options.onAuthorized = [this] { Q_EMIT pressed(); };
    m_wrapper = new AuthorizeWrapper(face, ScreenRoleRequiredName::orderDetail, options, this);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_wrapper);
    setFixedHeight(WindowHelper::adaptiveSize(45));
    if (width > 0) {
        setFixedWidth(WindowHelper::adaptiveSize(width));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    } else {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
}

void HeaderButtonWidget::setGround(const QColor &ground)
{
    static_cast<HeaderButtonFace *>(m_face)->setGround(ground);
}

} // namespace brevane
