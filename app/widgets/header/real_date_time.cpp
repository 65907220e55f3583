/*
 * Shows a running clock as one or two lines of text. The constructor fills the lines once itself,
 * then a ticker calls getDateAndTime() each second, which formats the current time and sets a
 * label when its text differs.
 */
#include "app/widgets/header/real_date_time.h"

#include "app/core/clock.h"
#include "app/core/pipe.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QVBoxLayout>

namespace brevane {

RealDateTime::RealDateTime(std::optional<double> fontSize, bool hideDate, bool is24HourFormat,
                           std::optional<Qt::Alignment> crossAxisAlignment, QWidget *parent)
    : QWidget(parent), m_hideDate(hideDate), m_is24HourFormat(is24HourFormat)
{
    setObjectName(QStringLiteral("real_date_time"));
    const double size = WindowHelper::adaptiveSizePro(fontSize.value_or(22));
    Qt::Alignment align = crossAxisAlignment.value_or(Qt::AlignHCenter) & Qt::AlignHorizontal_Mask;
    // An alignment with vertical flags alone leaves nothing after the mask, so it falls back to
    // centre.
    if (!align)
        align = Qt::AlignHCenter;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto line = [&] {
        TextElement *text = NotoSansText::createNormalText(
            QString(), size, {.letterSpacing = 1, .textAlign = align});
        text->setParent(this);
        text->setMinimumHeight(text->linePixelHeight());
        column->addWidget(text);
        return text;
    };
    if (!hideDate)
        m_date = line();
    m_time = line();
    getDateAndTime();
    m_ticker = Clock::instance().startPeriodic(kTickMs, this, [this] { getDateAndTime(); });
}

RealDateTime::~RealDateTime()
{
    // The ticker's callback uses this widget, so the ticks end before its members go.
    if (m_ticker)
        m_ticker->stop();
}

void RealDateTime::getDateAndTime()
{
    const QDateTime now = Clock::instance().now();
    m_dateString = Pipe::formatPattern(now, QStringLiteral("EEEE, MMM d"));
    m_timeString = Pipe::formatPattern(now, m_is24HourFormat ? QStringLiteral("H:mm")
                                                             : QStringLiteral("h:mm a"));
    // The strings change by the minute at most while the ticks come each second, so the comparison
    // spares the labels about 59 of 60 updates.
    if (m_date && m_date->text() != m_dateString)
        m_date->setText(m_dateString);
    if (m_time->text() != m_timeString)
        m_time->setText(m_timeString);
}

} // namespace brevane
