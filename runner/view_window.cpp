#include "runner/view_window.h"

#include <QCoreApplication>
#include <QEvent>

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
    revealWhenLaidOut();
    return true;
}

void ViewWindow::revealWhenLaidOut()
{
    // The entry has built the frame with its first page; the layouts it asked for are done now,
    // so the window's first paint shows that page laid out. The rest of what the start-up posted
    // (the first server requests) runs after that paint, not before it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    reveal();
}

void ViewWindow::beforeClose()
{
    m_application.reset();
    HostWindow::beforeClose();
}

} // namespace brevane
