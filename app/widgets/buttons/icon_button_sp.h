#pragma once

#include <QAbstractButton>
#include <QIcon>

namespace brevane {

// The round icon button of the handheld screens: the icon in a fixed 40 by 40 box on a white
// circle that flashes red while it is pressed. Taps come as clicked().
class IconButtonSP : public QAbstractButton
{
    Q_OBJECT
public:
    explicit IconButtonSP(QIcon icon, QWidget *parent = nullptr);

    QSize sizeHint() const override { return {40, 40}; }

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace brevane
