#include "runner/view_window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

namespace brevane {

ViewWindow::ViewWindow(Project project) : m_project(std::move(project)) {}

ViewWindow::~ViewWindow()
{
    closeWindow();
    m_application.reset();
}

bool ViewWindow::afterOpen()
{
    if (!HostWindow::afterOpen() || !m_project.entry)
        return false;
    m_application = m_project.entry(m_project.arguments);
    if (!m_application || !m_application->frame()) {
        m_application.reset();
        return false;
    }
    attachContent(m_application->frame());
    // What the frame's construction left for the event loop (the first page's pending layouts,
    // answers it asked for) runs first; then the window shows, laid out.
    QTimer::singleShot(0, this, &ViewWindow::revealWhenLaidOut);
    return true;
}

void ViewWindow::revealWhenLaidOut()
{
    if (!isOpen() || !m_application || !m_application->frame())
        return;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    reveal();
}

void ViewWindow::beforeClose()
{
    m_application.reset();
    HostWindow::beforeClose();
}

} // namespace brevane
