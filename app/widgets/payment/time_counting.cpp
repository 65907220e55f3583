/*
 * Counts down once a second to the end of an e-payment and drives what depends on it. The
 * constructor that takes a PaymentBloc wraps it in two callbacks and delegates to the general one,
 * which builds the labels and starts the ticker. From then on tick() does the work: it renews the
 * text, reports an expiry, polls the status and resets the idle counter. stop() ends this, and the
 * destructor calls it too.
 */
#include "app/widgets/payment/time_counting.h"

#include "app/core/clock.h"
#include "app/core/hex_color.h"
#include "app/core/translator.h"
#include "app/widgets/window_helper.h"

#include <QLabel>
#include <QVBoxLayout>

namespace brevane {

namespace {

constexpr int kCountdownTickMs = 1000;
constexpr double kCountdownTitleSize = 24;
constexpr double kCountdownTimeSize = 35;

QLabel *countdownLabel(const QString &text, double size, const QColor &colour, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    // QFont takes only a pixel size above zero, so a very small scale is held at 1.
    font.setPixelSize(qMax(1, qRound(WindowHelper::adaptiveSizePro(size))));
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

} // namespace

// Both callbacks hold the bloc through a QPointer, so a tick after the bloc is deleted sends
// nothing. The promotion is copied into the poll callback because the general constructor needs it
// as well; without a promotion no status request is sent.
TimeCounting::TimeCounting(PaymentBloc *paymentBloc, PromotionPtr promotion,
                           EPaymentInformation information, AuthenticationBloc *authenticationBloc,
                           QWidget *parent)
    : TimeCounting(
          [bloc = QPointer<PaymentBloc>(paymentBloc)] {
              if (bloc)
                  bloc->add(ExpireEPaymentQRCodeRequest{});
          },
          [bloc = QPointer<PaymentBloc>(paymentBloc), promotion](int type) {
              if (bloc && promotion)
                  bloc->add(CheckEPaymentStatusRequest{promotion, type});
          },
          promotion, std::move(information), authenticationBloc, parent)
{
}

TimeCounting::TimeCounting(std::function<void()> onExpire, std::function<void(int type)> onPoll,
                           PromotionPtr promotion, EPaymentInformation information,
                           AuthenticationBloc *authenticationBloc, QWidget *parent)
    : QWidget(parent), m_onExpire(std::move(onExpire)), m_onPoll(std::move(onPoll)),
      m_promotion(std::move(promotion)), m_information(std::move(information)),
      m_authenticationBloc(authenticationBloc)
{
    const QColor colour = HexColor::label(m_promotion ? m_promotion->btnfColor : QString());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(countdownLabel(brevane::tr(QStringLiteral("title.orderExpireAfter")),
                                     kCountdownTitleSize, colour, this));
    m_timeLabel = countdownLabel(QString(), kCountdownTimeSize, colour, this);
    layout->addWidget(m_timeLabel);
    // Started last, because tick() writes to m_timeLabel.
    m_ticker = Clock::instance().startPeriodic(kCountdownTickMs, this, [this] { tick(); });
}

TimeCounting::~TimeCounting()
{
    stop();
}

void TimeCounting::stop()
{
    if (m_ticker)
        m_ticker->stop();
}

bool TimeCounting::isTicking() const
{
    return m_ticker && m_ticker->isActive();
}

QString TimeCounting::formatRemaining(qint64 seconds)
{
    // The minutes are not split into hours: 3725 seconds give 62:05.
    const qint64 s = qMax<qint64>(0, seconds);
    return QStringLiteral("%1:%2")
        .arg(s / 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

void TimeCounting::tick()
{
    // A tick still delivered after stop() must not report an expiry or poll again.
    if (!isTicking())
        return;
    // expireAt counts seconds, the clock milliseconds. With 90500 ms left, seconds is 90 and the
    // text 01:30; with 999 ms left it is 0, which already counts as expired.
    const qint64 remainingMs =
        m_information.expireAt * 1000 - Clock::instance().now().toMSecsSinceEpoch();
    // Whole seconds, truncated toward zero.
    const qint64 seconds = remainingMs / 1000;
    m_timeText = formatRemaining(seconds);
    // This holds on each tick from the expiry on, so onExpire is called again every second until
    // the ticks are stopped. m_timeText is set before it, so the callback can already read the new
    // text.
    if (seconds < 1 && m_onExpire)
        m_onExpire();
    m_timeLabel->setText(m_timeText);
    const int type = m_information.dataReturnType == EPaymentInformation::pax ? 2 : 1;
    if (m_onPoll)
        m_onPoll(type);
    // A running countdown keeps the staff signed in.
    if (m_authenticationBloc)
        m_authenticationBloc->setIdleCounter(0);
}

} // namespace brevane
