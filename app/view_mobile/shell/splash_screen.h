#pragma once

#include <QWidget>

class QTimer;

namespace brevane::mobile {

// The handheld's first page, and the page of any route name the handheld does not know: a
// centred circular progress indicator and nothing else.
class SplashScreen : public QWidget
{
    Q_OBJECT
public:
    explicit SplashScreen(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QTimer *m_spin;
    int m_angle = 0;
};

} // namespace brevane::mobile
