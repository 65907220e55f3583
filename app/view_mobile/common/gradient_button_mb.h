#pragma once

#include <QAbstractButton>
#include <QColor>

namespace brevane::mobile {

// The handheld catalog's tile: a tap area round its child with a border of 1 in
// CommonColor::kTextColor, corner radius 5, an outer margin of 2 and a horizontal inner spacing
// of 4; filled with CommonColor::hover when selected, else with a left-to-right gradient from the
// lightened colour to the colour itself.
class GradientButtonMb : public QAbstractButton
{
    Q_OBJECT
public:
    GradientButtonMb(QColor buttonColor, QWidget *child, bool isSelected = false,
                     QWidget *parent = nullptr);

    QColor buttonColor() const { return m_buttonColor; }
    bool isSelected() const { return m_isSelected; }
    QWidget *child() const { return m_child; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_buttonColor;
    QWidget *m_child;
    bool m_isSelected;
};

} // namespace brevane::mobile
