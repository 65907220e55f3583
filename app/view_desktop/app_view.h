#pragma once

#include <QWidget>

namespace brevane {

class Navigator;

// The desktop navigator frame: the navigator with the top screen as its first page, the alert of
// every server error and the window following the size choice.
class AppView : public QWidget
{
    Q_OBJECT
public:
    explicit AppView(QWidget *parent = nullptr);
    ~AppView() override;

    Navigator *navigator() const { return m_navigator; }

private:
    void onHttpError();
    void onScreenResolution();

    Navigator *m_navigator;
};

} // namespace brevane
