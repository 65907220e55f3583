#include "app/view_desktop/shell/desktop_app.h"

#include "app/application/screen_resolution/screen_resolution_bloc.h"
#include "app/application/settlement/settlement_gate.h"
#include "app/bloc/hydrated_storage.h"
#include "app/core/user_notifier.h"
#include "app/view_desktop/dialogs/desktop_notifier.h"
#include "app/view_desktop/dialogs/dialog_service.h"
#include "app/view_desktop/shell/app_view.h"
#include "app/widgets/authorization/authorization_dialogs.h"
#include "app/widgets/window_helper.h"

#include <QTimer>

namespace brevane {

DesktopApp::DesktopApp(QWidget *parent)
    : QMainWindow(parent), m_view(nullptr), m_notifier(new DesktopNotifier)
{
    setObjectName(QStringLiteral("DesktopApp"));
    WindowHelper::setWindow(this);
    UserNotifier::setInstance(m_notifier);
    AuthorizationDialogs::setDialogTracker(&DialogService::track);
    m_view = new AppView(this);
    setCentralWidget(m_view);
    // The window's first title, place and size are the host program's (runner/).
}

DesktopApp::~DesktopApp()
{
    // The program closes: the settlement record's last chance to reach the local store.
    SettlementGate::saveBeforeClose();
    if (&UserNotifier::instance() == m_notifier)
        UserNotifier::setInstance(nullptr);
    AuthorizationDialogs::setDialogTracker({});
    if (WindowHelper::window() == this)
        WindowHelper::setWindow(nullptr);
    delete m_notifier;
}

void DesktopApp::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_readyScheduled)
        return;
    m_readyScheduled = true;
    // After the first frame has been drawn.
    QTimer::singleShot(0, this, &DesktopApp::windowReady);
}

void DesktopApp::windowReady()
{
    m_ready = true;
    // The frame is the host window's content, or the window itself where no host holds it.
    window()->setWindowTitle(QStringLiteral("Brevane"));
    ScreenResolutionState stored = ScreenResolutionInitial{};
    if (auto *box = HydratedStorage::instance()) {
        if (auto record = box->read(QString::fromLatin1(ScreenResolutionBloc::kStorageName)))
            stored = ScreenResolutionBloc::stateFromJson(*record);
    }
    const ScreenResolutionFields &fields = fieldsOf(stored);
    if (!fields.isFullScreen && fields.screenResolution)
        WindowHelper::setWindowSize(fields.screenResolution->width,
                                    fields.screenResolution->height);
    else
        window()->showMaximized();
}

} // namespace brevane
