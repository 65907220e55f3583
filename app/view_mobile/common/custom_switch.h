#pragma once

#include <QWidget>

class QVariantAnimation;

namespace brevane::mobile {

// An on/off switch: a track 55 by 35 (corner radius 24), blue when on and grey when off, and a
// round knob: white with a blue check mark at the end side when on, dark grey with a white cross
// at the start side when off. A tap or Space asks for the other value (changed()); the switch
// shows the value its parent passes back with setValue(), the knob sliding there in 60 ms.
class CustomSwitch : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kAnimationMs = 60;

    explicit CustomSwitch(bool value, QWidget *parent = nullptr);

    bool value() const { return m_value; }
    void setValue(bool value);
    // The knob's place from the start side (0) to the end side (1), as drawn now.
    double knobPosition() const { return m_position; }
    QSize sizeHint() const override { return {55, 35}; }

Q_SIGNALS:
    void changed(bool value);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void tap();

    bool m_value;
    double m_position;
    QVariantAnimation *m_controller;
};

} // namespace brevane::mobile
