#include "app/view_mobile/shell/mobile_app.h"

#include "app/application/document_store/server_document_store.h"
#include "app/application/push_messaging/broker_push_messaging.h"
#include "app/application/settlement/settlement_gate.h"
#include "app/core/document_store.h"
#include "app/core/local_notifications.h"
#include "app/core/push_messaging.h"
#include "app/core/user_notifier.h"
#include "app/view_mobile/shell/app_view.h"
#include "app/view_mobile/shell/mobile_notifier.h"
#include "app/view_mobile/shell/theme.h"
#include "app/widgets/notifications/banner_notifications.h"
#include "app/widgets/window_helper.h"

#include <QKeyEvent>
#include <QVBoxLayout>

namespace brevane::mobile {

MobileApp::MobileApp(QWidget *parent)
    : QWidget(parent), m_notifier(std::make_unique<MobileNotifier>()),
      m_messaging(std::make_unique<BrokerPushMessaging>()),
      m_documents(std::make_unique<ServerDocumentStore>()),
      m_notifications(std::make_unique<BannerNotifications>())
{
    setObjectName(QStringLiteral("MobileApp"));
    setWindowTitle(QString::fromLatin1(kTitle));
    applyTheme(*this);
    WindowHelper::setWindow(this);
    UserNotifier::setInstance(m_notifier.get());
    // The device's services, installed before the shell's start-up sets push reception up.
    m_notifications->setHost(this);
    PushMessaging::setInstance(m_messaging.get());
    DocumentStore::setInstance(m_documents.get());
    LocalNotifications::setInstance(m_notifications.get());

    m_view = new AppView(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
}

MobileApp::~MobileApp()
{
    // The shell goes first: its push reception follows the services below.
    delete m_view;
    m_view = nullptr;
    // The program closes: the settlement record's last chance to reach the local store.
    SettlementGate::saveBeforeClose();
    if (LocalNotifications::instance() == m_notifications.get())
        LocalNotifications::setInstance(nullptr);
    if (DocumentStore::instance() == m_documents.get())
        DocumentStore::setInstance(nullptr);
    if (PushMessaging::instance() == m_messaging.get())
        PushMessaging::setInstance(nullptr);
    if (&UserNotifier::instance() == m_notifier.get())
        UserNotifier::setInstance(nullptr);
    if (WindowHelper::window() == this)
        WindowHelper::setWindow(nullptr);
}

void MobileApp::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The frame is the program window's content, or the window itself where none holds it.
    window()->setWindowTitle(QString::fromLatin1(kTitle));
}

void MobileApp::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back) && m_view &&
        m_view->pressBack()) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace brevane::mobile
