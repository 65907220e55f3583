/*
 * Hosts one content widget in a top-level window and keeps it sized to the content area. Opening
 * fits the requested rectangle to a screen and creates the native window hidden; reveal() shows it
 * later. Reopening, an accepted close event and destruction all go through closeWindow(), which
 * acts once per opening.
 */
#include "runner/host_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace brevane {

HostWindow::HostWindow() : QWidget(nullptr)
{
    setObjectName(QStringLiteral("hostWindow"));
}

HostWindow::~HostWindow()
{
    closeWindow();
}

QRect HostWindow::fittedGeometry(const QRect &wanted, const QRect &available)
{
    if (available.isEmpty() || available.contains(wanted))
        return wanted;
    const QSize size = wanted.size().boundedTo(available.size());
    // QRect::right() is left + width - 1, hence the + 1. Wanting 1280x720 at (10, 10) on 1024x768
    // at (0, 0) gives 1024x720 at (0, 10).
    const int x = std::clamp(wanted.x(), available.left(), available.right() + 1 - size.width());
    const int y = std::clamp(wanted.y(), available.top(), available.bottom() + 1 - size.height());
    return {QPoint(x, y), size};
}

bool HostWindow::open(const QString &title, QPoint origin, QSize size)
{
    closeWindow();
    setWindowTitle(title);
    QScreen *screen = QGuiApplication::screenAt(origin);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    QRect placed(origin, size);
    if (screen)
        placed = fittedGeometry(placed, screen->availableGeometry());
    move(placed.topLeft());
    resize(placed.size());
    // The native window exists from here on, hidden until reveal().
    winId();
    if (!windowHandle())
        return false;
    // Set before afterOpen(), so even if that fails a later closeWindow() still runs
    // beforeClose().
    m_open = true;
    return afterOpen();
}

bool HostWindow::reveal()
{
    const bool wasVisible = isVisible();
    showNormal();
    return wasVisible;
}

void HostWindow::closeWindow()
{
    if (!m_open)
        return;
    // Cleared first, so a nested call returns at the check above.
    m_open = false;
    beforeClose();
    hide();
}

void HostWindow::attachContent(QWidget *content)
{
    if (!content)
        return;
    m_content = content;
    content->setParent(this);
    content->setGeometry(contentArea());
    // setParent() hides the widget, so it must be shown again.
    content->show();
}

void HostWindow::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    if (!event->isAccepted())
        return;
    // The window goes once this event has been handled, and with it the loop when asked.
    QMetaObject::invokeMethod(this, &HostWindow::closeWindow, Qt::QueuedConnection);
    if (m_quitWhenClosed)
        QCoreApplication::exit(0);
}

void HostWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_content)
        m_content->setGeometry(contentArea());
}

} // namespace brevane
