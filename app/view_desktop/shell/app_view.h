#pragma once

#include <QWidget>

namespace brevane {

class DesktopBlocObserver;
class Navigator;

// The desktop navigator frame: the navigator with the top screen as its first page, the alert of
// every server error, the window following the size choice, and the idle sign-out: the observer
// counts idle seconds, any press, touch or key anywhere in the application resets the count, and
// an idle sign-out returns to a fresh top screen.
class AppView : public QWidget
{
    Q_OBJECT
public:
    explicit AppView(QWidget *parent = nullptr);
    ~AppView() override;

    Navigator *navigator() const { return m_navigator; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void getPosInfo();
    void onHttpError();
    void onScreenResolution();
    void onAuthentication();

    Navigator *m_navigator;
    DesktopBlocObserver *m_observer;
};

} // namespace brevane
