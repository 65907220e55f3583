/*
 * Takes camera frames one by one, paints the latest under a dimmed viewfinder and offers the
 * decoded texts to the taker until one is accepted. The view owns the frame source from the first
 * startCamera() on, and its frames reach onFrame() by signal. Two flags gate them: m_cameraOn
 * while the source runs, and m_handled for good once a text was taken.
 */
#include "app/view_mobile/common/qr_scanner_view.h"

#include "app/core/common_color.h"
#include "app/core/qr_decoder.h"
#include "app/core/qr_frame_source.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace brevane::mobile {

QrScannerView::QrScannerView(TextTaker taker, QWidget *parent)
    : QWidget(parent), m_taker(std::move(taker)), m_finderCorners(CommonColor::white)
{
    // Qt does not clear the background of an opaque widget, so paintEvent() must cover every pixel
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QrScannerView::~QrScannerView()
{
    stopCamera();
}

void QrScannerView::setFinder(int side, const QColor &corners)
{
    m_finderSide = side;
    m_finderCorners = corners;
    update();
}

QRect QrScannerView::finderRect() const
{
    // In a 400 by 300 view a side of 0 gives 300 * 7 / 10 = 210, placed at (95, 45).
    const int side = m_finderSide > 0 ? std::min({m_finderSide, width(), height()})
                                      : std::min(width(), height()) * 7 / 10;
    return {(width() - side) / 2, (height() - side) / 2, side, side};
}

void QrScannerView::startCamera()
{
    if (m_handled || m_source)
        return;
    m_source = QrFrameSource::create();
    connect(m_source.get(), &QrFrameSource::frameArrived, this, &QrScannerView::onFrame);
    // Set before start(), since onFrame() drops whatever arrives while the flag is down.
    m_cameraOn = true;
    m_source->start();
}

void QrScannerView::stopCamera()
{
    if (!m_source)
        return;
    // This can run inside frameArrived, when onFrame() took a text, so the source is stopped and
    // disconnected but not destroyed.
    m_cameraOn = false;
    m_source->stop();
    disconnect(m_source.get(), nullptr, this, nullptr);
}

void QrScannerView::onFrame(const QImage &frame)
{
    if (m_handled || !m_cameraOn)
        return;
    ++m_framesSeen;
    m_lastFrame = frame;
    update();
    for (const QString &text : decodeCodeTexts(frame)) {
        if (text.isEmpty())
            continue;
        if (!m_taker || !m_taker(text))
            continue;
        m_handled = true;
        stopCamera();
        return;
    }
}

void QrScannerView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(CommonColor::black));
    if (!m_lastFrame.isNull()) {
        // A 640 by 480 frame in a 400 by 400 view becomes 400 by 300 at y 50, between black bars.
        const QSize size = m_lastFrame.size().scaled(this->size(), Qt::KeepAspectRatio);
        const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2),
                           size);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, m_lastFrame);
    }
    const QRect finder = finderRect();
    QPainterPath outside;
    outside.addRect(rect());
    QPainterPath inside;
    inside.addRect(finder);
    painter.fillPath(outside.subtracted(inside), QColor(CommonColor::shade(128)));
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(m_finderCorners, 6);
    pen.setCapStyle(Qt::SquareCap);
    painter.setPen(pen);
    const int arm = finder.width() / 8;
    const QPoint corners[] = {finder.topLeft(), finder.topRight(), finder.bottomRight(),
                              finder.bottomLeft()};
    // The signs point inward, in the order of `corners`: at the top right the arms run left and
    // down.
    const int dx[] = {1, -1, -1, 1};
    const int dy[] = {1, 1, -1, -1};
    for (int i = 0; i < 4; ++i) {
        painter.drawLine(corners[i], corners[i] + QPoint(dx[i] * arm, 0));
        painter.drawLine(corners[i], corners[i] + QPoint(0, dy[i] * arm));
    }
}

} // namespace brevane::mobile
