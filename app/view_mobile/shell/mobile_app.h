#pragma once

#include <QWidget>

#include <memory>

namespace brevane {
class BannerNotifications;
class BrokerPushMessaging;
} // namespace brevane

namespace brevane::mobile {

class AppView;
class MobileNotifier;

// The handheld frame: the root of the handheld window, titled "POS Mobile", with the handheld
// theme. It installs the handheld's services (the busy overlay and alerts inside this window,
// the push service of the store's push broker, the notification banners over this window) and
// holds the shell, AppView. Dialogs, the busy overlay and snack bars are drawn inside it.
class MobileApp : public QWidget
{
    Q_OBJECT
public:
    static constexpr const char *kTitle = "POS Mobile";

    explicit MobileApp(QWidget *parent = nullptr);
    ~MobileApp() override;

    AppView *appView() const { return m_view; }
    BrokerPushMessaging *pushMessaging() const { return m_messaging.get(); }
    BannerNotifications *notifications() const { return m_notifications.get(); }

protected:
    void showEvent(QShowEvent *event) override;
    // The back key while no widget of the window has the focus.
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::unique_ptr<MobileNotifier> m_notifier;
    std::unique_ptr<BrokerPushMessaging> m_messaging;
    std::unique_ptr<BannerNotifications> m_notifications;
    AppView *m_view = nullptr;
};

} // namespace brevane::mobile
