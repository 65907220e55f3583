#pragma once

#include <QMainWindow>

class QStackedWidget;

namespace brevane {

// The desktop application frame: the main window whose central widget is the page stack the
// navigator drives.
class DesktopFrame : public QMainWindow
{
    Q_OBJECT
public:
    explicit DesktopFrame(QWidget *parent = nullptr);
    QStackedWidget *pages() const { return m_pages; }

private:
    QStackedWidget *m_pages;
};

} // namespace brevane
