#pragma once

#include <QAbstractButton>
#include <QIcon>

#include <functional>

namespace brevane {

// The round icon button of the handheld screens: the icon in a fixed 40 by 40 box on a white
// circle that flashes red while it is pressed.
class IconButtonSP : public QAbstractButton
{
    Q_OBJECT
public:
    IconButtonSP(QIcon icon, std::function<void()> onTap, QWidget *parent = nullptr);

    QSize sizeHint() const override { return {40, 40}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::function<void()> m_onTap;
};

} // namespace brevane
