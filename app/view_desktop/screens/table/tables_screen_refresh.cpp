/*
 * Pairs a reload button with the countdown object that does the timing; how a click reaches that
 * countdown is settled once, in the constructor.
 */
#include "app/view_desktop/screens/table/tables_screen_refresh.h"

#include "app/widgets/window_helper.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>

namespace brevane {

TablesScreenRefresh::TablesScreenRefresh(std::function<bool()> isActionPending,
                                         std::function<void()> refresh, QWidget *parent,
                                         std::function<void()> refreshPressed)
    : QWidget(parent),
      m_countdown(new FloorRefreshCountdown(std::move(refresh), std::move(isActionPending), this)),
      m_button(new QToolButton(this))
{
    m_button->setObjectName(QStringLiteral("refreshButton"));
    m_button->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    const int side = WindowHelper::adaptiveSize(40);
    // Multiplying before dividing matters in integers: a side of 40 gives 80 / 3 = 26, while 2 / 3
    // first would give 0.
    m_button->setIconSize(QSize(side * 2 / 3, side * 2 / 3));
    m_button->setFixedSize(side, side);
    m_button->setAutoRaise(true);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // The stretch takes the spare width, so the button sits at the row's end.
    row->addStretch();
    row->addWidget(m_button);
    if (refreshPressed) {
        connect(m_button, &QToolButton::clicked, m_countdown,
                [this, pressed = std::move(refreshPressed)] {
                    // Stopping comes first, so a restart made inside the callback is not cancelled
                    // afterwards.
                    m_countdown->stop();
                    pressed();
                });
    } else {
        connect(m_button, &QToolButton::clicked, m_countdown, &FloorRefreshCountdown::refreshNow);
    }
}

TablesScreenRefresh::~TablesScreenRefresh() = default;

void TablesScreenRefresh::restart()
{
    m_countdown->restart();
}

} // namespace brevane
