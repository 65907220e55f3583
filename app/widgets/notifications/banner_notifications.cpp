/*
 * Each notification is recorded first, then shown as a banner if there is a window for it, and
 * announced by a signal in either case. One banner is current at a time: a new one replaces the
 * last, and each removes itself when its time is up. The banner is a child of the window and
 * paints its own rounded ground under two labels.
 */
#include "app/widgets/notifications/banner_notifications.h"

#include "app/core/common_color.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace brevane {

namespace {

constexpr int kMargin = 8;

} // namespace

NotificationBanner::NotificationBanner(const LocalNotification &notification, QWidget *window)
    : QWidget(window), m_title(new QLabel(notification.title, this)),
      m_body(new QLabel(notification.body, this))
{
    setObjectName(QStringLiteral("notificationBanner"));
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    for (QLabel *label : {m_title, m_body}) {
        // A push message is shown as sent, never as markup.
        label->setTextFormat(Qt::PlainText);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, QColor(CommonColor::white));
        label->setPalette(palette);
        label->setWordWrap(true);
    }
    m_title->setObjectName(QStringLiteral("notificationTitle"));
    m_body->setObjectName(QStringLiteral("notificationBody"));
    // A hidden label takes no room in the layout, so a notification without a body leaves no blank
    // line.
    m_body->setVisible(!notification.body.isEmpty());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(2);
    layout->addWidget(m_title);
    layout->addWidget(m_body);

    // A window 400 wide gives a banner 384 wide; one narrower than both margins gives 0, not a
    // negative width. The width is read once, so a later resize of the window does not change it.
    const int width = qMax(0, window->width() - 2 * kMargin);
    setFixedWidth(width);
    adjustSize();
    move(kMargin, kMargin);
}

QString NotificationBanner::title() const
{
    return m_title->text();
}

QString NotificationBanner::body() const
{
    return m_body->text();
}

void NotificationBanner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(CommonColor::snackBar));
    painter.drawRoundedRect(rect(), 8, 8);
}

BannerNotifications::BannerNotifications(QObject *parent) : QObject(parent) {}

void BannerNotifications::initialize(const QString &defaultIcon)
{
    m_defaultIcon = defaultIcon;
    m_initialized = true;
}

void BannerNotifications::createNotificationChannel(const NotificationChannel &channel)
{
    // The first channel with an id stays, even if a later one differs in its other fields.
    for (const NotificationChannel &existing : std::as_const(m_channels)) {
        if (existing.id == channel.id)
            return;
    }
    m_channels.append(channel);
}

void BannerNotifications::show(const LocalNotification &notification)
{
    m_shown.append(notification);
    QWidget *window = m_host ? m_host.data() : QApplication::activeWindow();
    if (window) {
        // deleteLater leaves the old banner alive until the event loop runs, so this is fine from
        // within its own event handlers.
        if (m_banner)
            m_banner->deleteLater();
        auto *banner = new NotificationBanner(notification, window);
        banner->show();
        banner->raise();
        m_banner = banner;
        // With the banner as context, the timer lapses if the banner is destroyed earlier, and it
        // never touches the banner that replaced it.
        QTimer::singleShot(kBannerMs, banner, &QObject::deleteLater);
    }
    Q_EMIT notificationShown(notification);
}

} // namespace brevane
