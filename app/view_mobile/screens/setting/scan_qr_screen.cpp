#include "app/view_mobile/screens/setting/scan_qr_screen.h"

#include "app/application/mobile_config/mobile_config_bloc.h"
#include "app/core/common_color.h"
#include "app/core/qr_decoder.h"
#include "app/core/qr_frame_source.h"
#include "app/view_mobile/view_mobile_log.h"

#include <QPainter>
#include <QPainterPath>

namespace brevane::mobile {

ScanQrScreen::ScanQrScreen(MobileConfigBloc &config, QWidget *parent)
    : QWidget(parent), m_config(&config), m_source(QrFrameSource::create())
{
    setObjectName(QStringLiteral("ScanQrScreen"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(m_source.get(), &QrFrameSource::frameArrived, this, &ScanQrScreen::onFrame);
    m_source->start();
}

ScanQrScreen::~ScanQrScreen()
{
    // The camera is released with the scanner.
    if (m_source)
        m_source->stop();
}

void ScanQrScreen::onFrame(const QImage &frame)
{
    if (m_handled)
        return;
    ++m_framesSeen;
    m_lastFrame = frame;
    update();
    for (const QString &text : decodeCodeTexts(frame)) {
        if (text.isEmpty())
            continue;
        const Json data = Json::parse(text.toStdString(), nullptr, false);
        if (data.is_discarded() || !data.is_object()) {
            qCDebug(lcViewMobile) << "scanner: a code that is no set-up code was passed over";
            continue;
        }
        m_handled = true;
        m_source->stop();
        if (m_config)
            m_config->add(MappingDataQrRequest{data});
        return;
    }
}

void ScanQrScreen::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(CommonColor::black));
    if (!m_lastFrame.isNull()) {
        const QSize size = m_lastFrame.size().scaled(this->size(), Qt::KeepAspectRatio);
        const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2),
                           size);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, m_lastFrame);
    }
    // The viewfinder: the area outside a centred square is dimmed and the square's corners are
    // marked.
    const int side = std::min(width(), height()) * 7 / 10;
    const QRect finder((width() - side) / 2, (height() - side) / 2, side, side);
    QPainterPath outside;
    outside.addRect(rect());
    QPainterPath inside;
    inside.addRect(finder);
    painter.fillPath(outside.subtracted(inside), QColor(CommonColor::shade(128)));
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor(CommonColor::white), 6);
    pen.setCapStyle(Qt::SquareCap);
    painter.setPen(pen);
    const int arm = side / 8;
    const QPoint corners[] = {finder.topLeft(), finder.topRight(), finder.bottomRight(),
                              finder.bottomLeft()};
    const int dx[] = {1, -1, -1, 1};
    const int dy[] = {1, 1, -1, -1};
    for (int i = 0; i < 4; ++i) {
        painter.drawLine(corners[i], corners[i] + QPoint(dx[i] * arm, 0));
        painter.drawLine(corners[i], corners[i] + QPoint(0, dy[i] * arm));
    }
}

} // namespace brevane::mobile
