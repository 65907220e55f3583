#include "app/view_desktop/screens/table/tables_screen_refresh.h"

#include "app/core/file_reader.h"
#include "app/widgets/window_helper.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>

#include <optional>

namespace brevane {

namespace {
std::optional<int> &readTimeInterval()
{
    static std::optional<int> value;
    return value;
}
} // namespace

TablesScreenRefresh::TablesScreenRefresh(std::function<bool()> isActionPending,
                                         std::function<void()> refresh, QWidget *parent)
    : QWidget(parent), m_isActionPending(std::move(isActionPending)), m_refresh(std::move(refresh)),
      m_remaining(timeInterval()), m_button(new QToolButton(this))
{
    m_button->setObjectName(QStringLiteral("refreshButton"));
    m_button->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    const int side = WindowHelper::adaptiveSize(40);
    m_button->setIconSize(QSize(side * 2 / 3, side * 2 / 3));
    m_button->setFixedSize(side, side);
    m_button->setAutoRaise(true);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
    row->addWidget(m_button);
    connect(m_button, &QToolButton::clicked, this, &TablesScreenRefresh::refreshNow);
}

TablesScreenRefresh::~TablesScreenRefresh() = default;

int TablesScreenRefresh::timeInterval()
{
    auto &value = readTimeInterval();
    if (!value)
        value = FileReader::settings()->timeInterval;
    return *value;
}

void TablesScreenRefresh::resetTimeInterval()
{
    readTimeInterval().reset();
}

void TablesScreenRefresh::restart()
{
    m_remaining = timeInterval();
    m_ticker.reset();
    m_ticker = Clock::instance().startPeriodic(1000, this, [this] { tick(); });
}

bool TablesScreenRefresh::isRunning() const
{
    return m_ticker && m_ticker->isActive();
}

void TablesScreenRefresh::tick()
{
    if (m_remaining > 0) {
        if (!m_isActionPending())
            --m_remaining;
        return;
    }
    // A negative interval never reaches 0 and so never refreshes by itself.
    if (m_remaining == 0)
        refreshNow();
}

void TablesScreenRefresh::refreshNow()
{
    m_ticker.reset();
    m_refresh();
}

} // namespace brevane
