#pragma once

#include <QMainWindow>

namespace brevane {

class AppView;
class DesktopNotifier;

// The desktop application frame: the main window that hosts the navigator frame and the busy
// overlay. The host program puts it in its window; once it is first shown, the window-ready
// action gives that window (or the frame itself, when it is a window of its own) its title and
// its stored size.
class DesktopApp : public QMainWindow
{
    Q_OBJECT
public:
    explicit DesktopApp(QWidget *parent = nullptr);
    ~DesktopApp() override;

    AppView *appView() const { return m_view; }
    // Whether the window-ready action has run.
    bool isWindowReady() const { return m_ready; }

    // Sets the window's title and restores the stored window size, or maximises the window when
    // none is stored or the choice is full screen.
    void windowReady();

protected:
    void showEvent(QShowEvent *event) override;

private:
    AppView *m_view;
    DesktopNotifier *m_notifier;
    bool m_readyScheduled = false;
    bool m_ready = false;
};

} // namespace brevane
