// The host program with the real application in it, watched from inside: the program's run
// (runHost and runApplication) is exactly the one `brevane` makes, and this program reports on
// standard output, one line each, what the host tests need to see:
//   arguments <count> <hex of each argument's bytes>     what the application's entry received
//   paint-before-show <object name>                      a paint before the window was shown
//   shown native=x,y,w,h logical=x,y,w,h title=<title>   the window when it is first shown
//   first-paint page=<name> visible=<0|1> inside=<0|1>   the first page at the first paint
//   title ready=<0|1> <title>                            every title the window takes
//   ready title=<title>                                  once the window-ready action has run
// Once the window is ready, the program closes its window as the window system does when the
// user closes it, and ends with the host's status.
#include "app/startup/error_hook_application.h"
#include "app/startup/start_up.h"
#include "app/view_desktop/shell/desktop_app.h"
#include "app/view_mobile/shell/mobile_app.h"
#include "app/widgets/navigation/navigator.h"
#include "runner/host_entry.h"
#include "runner/host_window.h"

#include <QEvent>
#include <QTimer>
#include <QWindow>
#include <qpa/qplatformwindow.h>
#include <qpa/qwindowsysteminterface.h>

#include <cstdio>

namespace {

using namespace brevane;

void report(const QString &line)
{
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

QString rectText(const QRect &rect)
{
    return QStringLiteral("%1,%2,%3,%4")
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height());
}

class HostProbe : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = qobject_cast<QWidget *>(watched);
        auto *host = widget ? qobject_cast<HostWindow *>(widget->window()) : nullptr;
        if (!host)
            return QObject::eventFilter(watched, event);
        switch (event->type()) {
        case QEvent::Show:
            if (widget == host && !m_shown) {
                m_shown = true;
                const QPlatformWindow *native =
                    host->windowHandle() ? host->windowHandle()->handle() : nullptr;
                report(QStringLiteral("shown native=%1 logical=%2 title=%3")
                           .arg(native ? rectText(native->geometry()) : QStringLiteral("none"),
                                rectText(host->geometry()), host->windowTitle()));
                watchReady(host);
            }
            break;
        case QEvent::Paint:
            if (!m_shown) {
                report(QStringLiteral("paint-before-show ") + widget->objectName());
            } else if (!m_painted) {
                m_painted = true;
                reportFirstPage(host);
            }
            break;
        case QEvent::WindowTitleChange:
            if (widget == host)
                report(QStringLiteral("title ready=%1 %2")
                           .arg(int(isReady(host)))
                           .arg(host->windowTitle()));
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static bool isReady(HostWindow *host)
    {
        if (auto *frame = host->findChild<DesktopApp *>())
            return frame->isWindowReady();
        // The handheld frame gives the window its title as it shows.
        auto *handheld = host->findChild<mobile::MobileApp *>();
        return handheld && handheld->isVisible() &&
               host->windowTitle() == QLatin1String(mobile::MobileApp::kTitle);
    }

    static void reportFirstPage(HostWindow *host)
    {
        auto *navigator = host->findChild<Navigator *>();
        QWidget *page = navigator ? navigator->currentPage() : nullptr;
        if (!page) {
            report(QStringLiteral("first-paint page=none visible=0 inside=0"));
            return;
        }
        const QRect box(page->mapTo(host, QPoint(0, 0)), page->size());
        const bool inside = !box.isEmpty() && host->rect().contains(box);
        report(QStringLiteral("first-paint page=%1 visible=%2 inside=%3")
                   .arg(page->objectName())
                   .arg(int(page->isVisible()))
                   .arg(int(inside)));
    }

    void watchReady(HostWindow *host)
    {
        auto *poll = new QTimer(this);
        QPointer<HostWindow> window(host);
        // Closed once ready and painted: on a loaded machine the first paint may come after the
        // frame is ready, and a window closed before it would never report its first page.
        connect(poll, &QTimer::timeout, this, [this, poll, window] {
            if (!window || !isReady(window) || !m_painted)
                return;
            poll->stop();
            report(QStringLiteral("ready title=") + window->windowTitle());
            // As the window system delivers the user's close.
            QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(
                window->windowHandle());
        });
        poll->start(20);
    }

    bool m_shown = false;
    bool m_painted = false;
};

} // namespace

int main(int argc, char **argv)
{
    ErrorHookApplication application(argc, argv);
    ErrorHookApplication::setApplicationName(QStringLiteral("Brevane"));
    ErrorHookApplication::setOrganizationName(QStringLiteral("brv"));
    application.installEventFilter(new HostProbe(&application));
    return runHost(argc, argv, [](const std::vector<std::string> &arguments) {
        QString line = QStringLiteral("arguments %1").arg(arguments.size());
        for (const std::string &argument : arguments)
            line +=
                QLatin1Char(' ') + QString::fromLatin1(QByteArray::fromStdString(argument).toHex());
        report(line);
        return runApplication(arguments);
    });
}
