/*
 * Builds the main window around a page stack that starts with one page, a centred label without
 * text, so the stack is never shown empty.
 */
#include "app/view_desktop/desktop_frame.h"

#include <QLabel>
#include <QStackedWidget>

namespace brevane {

DesktopFrame::DesktopFrame(QWidget *parent) : QMainWindow(parent), m_pages(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("DesktopFrame"));
    setCentralWidget(m_pages);
    auto *top = new QLabel(m_pages);
    top->setObjectName(QStringLiteral("TopScreen"));
    top->setAlignment(Qt::AlignCenter);
    m_pages->addWidget(top);
}

} // namespace brevane
