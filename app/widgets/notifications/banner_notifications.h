#pragma once

#include "app/core/local_notifications.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

class QLabel;

namespace brevane {

// A shown notification as a short banner across the top of the window it is given.
class NotificationBanner : public QWidget
{
    Q_OBJECT
public:
    NotificationBanner(const LocalNotification &notification, QWidget *window);

    QString title() const;
    QString body() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_title;
    QLabel *m_body;
};

// The handheld's local notifications: each notification shows as a short banner in the
// handheld window (the one given with setHost, else the active window) and is kept in the list
// of shown notifications. Channels are kept by id; creating one again changes nothing.
class BannerNotifications : public QObject, public LocalNotifications
{
    Q_OBJECT
public:
    static constexpr int kBannerMs = 4000;

    explicit BannerNotifications(QObject *parent = nullptr);

    void setHost(QWidget *window) { m_host = window; }

    void initialize(const QString &defaultIcon) override;
    void createNotificationChannel(const NotificationChannel &channel) override;
    void show(const LocalNotification &notification) override;

    bool isInitialized() const { return m_initialized; }
    const QString &defaultIcon() const { return m_defaultIcon; }
    const QList<NotificationChannel> &channels() const { return m_channels; }
    // Every notification shown, oldest first.
    const QList<LocalNotification> &shown() const { return m_shown; }
    // The banner on screen, null when none shows.
    NotificationBanner *banner() const { return m_banner.data(); }

Q_SIGNALS:
    void notificationShown(const brevane::LocalNotification &notification);

private:
    QPointer<QWidget> m_host;
    QPointer<NotificationBanner> m_banner;
    QString m_defaultIcon;
    bool m_initialized = false;
    QList<NotificationChannel> m_channels;
    QList<LocalNotification> m_shown;
};

} // namespace brevane
