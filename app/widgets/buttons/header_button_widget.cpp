#include "app/widgets/buttons/header_button_widget.h"

#include "app/core/common_color.h"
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

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(QColor(CommonColor::grey500), 1));
        p.setBrush(Qt::white);
        p.drawRoundedRect(box, 4, 4);
        const QFont font = NotoSansText::font(WindowHelper::adaptiveSizePro(13));
        const qreal textHeight = m_label.isEmpty() ? 0 : QFontMetricsF(font).height();
        const qreal imageHeight =
            m_icon.isNull() ? 0 : std::max(0.0, box.height() - textHeight - 6);
        const qreal top = box.top() + (box.height() - imageHeight - textHeight) / 2;
        if (!m_icon.isNull()) {
            const QRectF area(box.left(), top, box.width(), imageHeight);
            p.drawPixmap(AssetImage::fitted(m_icon, area), m_icon, m_icon.rect());
        }
        if (!m_label.isEmpty()) {
            p.setFont(font);
            p.setPen(NotoSansText::defaultColor());
            const QRectF area(box.left() + 2, top + imageHeight, box.width() - 4, textHeight);
            p.drawText(area, Qt::AlignCenter,
                       QFontMetricsF(font).elidedText(m_label, Qt::ElideRight, area.width()));
        }
    }

private:
    QPixmap m_icon;
    QString m_label;
};

} // namespace

HeaderButtonWidget::HeaderButtonWidget(QString icon, QString label, double width, QWidget *parent)
    : QWidget(parent), m_icon(std::move(icon)), m_label(std::move(label))
{
    auto *face = new HeaderButtonFace(m_icon, m_label);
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

} // namespace brevane
