/*
 * Shows a "no data" text that can be pulled down to start a refresh. A drag sets m_pull, which
 * moves the texts and the indicator; letting go far enough, or scrolling up, calls refresh(). That
 * starts the callback's task and the spinner, and run() waits for the task and brings the widget
 * back to rest. m_refreshing keeps a second refresh from starting meanwhile.
 */
#include "app/view_mobile/common/pull_refresh_no_data.h"

#include "app/core/common_color.h"
#include "app/core/translator.h"
#include "app/ui_kit/owned_task.h"
#include "app/view_mobile/view_mobile_log.h"
#include "app/widgets/noto_sans_text.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace brevane::mobile {

namespace {

// setPull() caps the pull here, so kTriggerDistance must not be larger, or no drag could start a
// refresh.
constexpr int kMaxPull = 100;
constexpr int kIndicator = 28;
constexpr qreal kStroke = 2.5;

} // namespace

PullRefreshNoData::PullRefreshNoData(Refresh onRefresh, QWidget *parent)
    : QWidget(parent), m_onRefresh(std::move(onRefresh)), m_texts(new QWidget(this)),
      m_spin(new QTimer(this))
{
    setObjectName(QStringLiteral("PullRefreshNoData"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *column = new QVBoxLayout(m_texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto *noData = NotoSansText::createNormalText(
        brevane::tr(QStringLiteral("noData.noDataToDisplay")), 15, {.textAlign = Qt::AlignCenter});
    noData->setObjectName(QStringLiteral("noDataText"));
    auto *pull = NotoSansText::createItalicText(
        brevane::tr(QStringLiteral("clientNotification.pullToRefresh")), 13);
    pull->setObjectName(QStringLiteral("pullToRefreshText"));
    pull->setTextAlignment(Qt::AlignCenter);
    for (QWidget *text : {static_cast<QWidget *>(noData), static_cast<QWidget *>(pull)}) {
        text->setParent(m_texts);
        text->setAttribute(Qt::WA_TransparentForMouseEvents);
        column->addWidget(text);
    }
    m_texts->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Each tick of 16 ms turns the arc by 8 degrees, so a full turn takes 45 ticks, about 0.72 s.
    m_spin->setInterval(16);
    connect(m_spin, &QTimer::timeout, this, [this] {
        m_angle = (m_angle + 8) % 360;
        update();
    });
}

void PullRefreshNoData::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeTexts();
}

void PullRefreshNoData::placeTexts()
{
    const QSize hint = m_texts->sizeHint();
    // Centred, then shifted by the pull: with a height of 400, texts 40 high and a pull of 30, the
    // top is 180 + 30 = 210.
    m_texts->setGeometry(0, (height() - hint.height()) / 2 + m_pull, width(), hint.height());
}

void PullRefreshNoData::setPull(int distance)
{
    m_pull = std::clamp(distance, 0, kMaxPull);
    placeTexts();
    update();
}

void PullRefreshNoData::mousePressEvent(QMouseEvent *event)
{
    // A press during a refresh sets no start point, so the moves after it leave the indicator
    // alone.
    if (event->button() == Qt::LeftButton && !m_refreshing)
        m_pressY = event->position().y();
    event->accept();
}

void PullRefreshNoData::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressY)
        setPull(int((event->position().y() - *m_pressY) / 2));
    event->accept();
}

void PullRefreshNoData::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_pressY) {
        m_pressY.reset();
        if (m_pull >= kTriggerDistance)
            refresh();
        else
            setPull(0);
    }
    event->accept();
}

// One upward step refreshes at once, with no distance to reach; further steps during the refresh
// return early in refresh().
void PullRefreshNoData::wheelEvent(QWheelEvent *event)
{
    // Scrolling up at the top of the (empty) page pulls it.
    if (event->angleDelta().y() > 0)
        refresh();
    event->accept();
}

void PullRefreshNoData::refresh()
{
    if (m_refreshing)
        return;
    // Set before the callback runs, so a call to refresh() from inside it returns at once.
    m_refreshing = true;
    setPull(kTriggerDistance);
    m_spin->start();
    // Without a callback a task that is already done takes its place, so the reset and
    // refreshFinished() still follow.
    QCoro::Task<> refreshing = m_onRefresh ? m_onRefresh() : []() -> QCoro::Task<> { co_return; }();
    keepWhileAlive(this, run(this, std::move(refreshing)));
}

// The widget can be destroyed while the task is awaited, so it is held by a QPointer and checked
// before its members are touched. A task that ends with a std::exception is logged and then
// finishes like a successful one.
QCoro::Task<> PullRefreshNoData::run(QPointer<PullRefreshNoData> self, QCoro::Task<> refreshing)
{
    try {
        co_await std::move(refreshing);
    } catch (const std::exception &error) {
        qCWarning(lcViewMobile).noquote() << "the refresh failed:" << error.what();
    }
    if (!self)
        co_return;
    // The state is reset before the signal, so a slot on refreshFinished() finds the widget idle
    // and may start another refresh.
    self->m_refreshing = false;
    self->m_spin->stop();
    self->setPull(0);
    Q_EMIT self->refreshFinished();
}

void PullRefreshNoData::paintEvent(QPaintEvent *)
{
    if (m_pull <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The refresh indicator: a white disc with an arc, coming down with the pull.
    const qreal top = std::min<qreal>(m_pull, kTriggerDistance) - kIndicator - 4;
    // The disc rests at 4 from the top until the pull passes 36: a pull of 20 gives 20 - 28 - 4 =
    // -12, raised to 4.
    const QRectF disc((width() - kIndicator) / 2.0, std::max<qreal>(top, 4), kIndicator,
                      kIndicator);
    painter.setPen(QPen(QColor(CommonColor::grey300), 1));
    painter.setBrush(QColor(CommonColor::white));
    painter.drawEllipse(disc);
    QPen arc(QColor(CommonColor::mobilePrimary), kStroke);
    arc.setCapStyle(Qt::RoundCap);
    painter.setPen(arc);
    painter.setBrush(Qt::NoBrush);
    const qreal inset = 6;
    // The arc grows with the pull, to 150 degrees at half the trigger distance and 300 at most.
    // Multiplying before the integer division keeps short pulls from rounding to 0.
    const int span = m_refreshing ? 270 : std::min(300, 300 * m_pull / kTriggerDistance);
    // drawArc() counts in sixteenths of a degree, counter-clockwise, so the negative start angle
    // makes the spinner turn clockwise.
    painter.drawArc(disc.adjusted(inset, inset, -inset, -inset), -m_angle * 16, span * 16);
}

} // namespace brevane::mobile
