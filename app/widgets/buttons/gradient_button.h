#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QLinearGradient>

namespace brevane {

// The flat button of the category, product, topping, comment and reason grids: it fills the
// space it is given, shows a left-to-right gradient of its colour (the hover colour while it is
// selected) and centres its content, shrinking the content when it does not fit. Taps come as
// clicked().
class GradientButton : public QAbstractButton
{
    Q_OBJECT
public:
    GradientButton(QColor buttonColor, QWidget *child, bool isSelected = false,
                   QWidget *parent = nullptr);

    QColor buttonColor() const { return m_buttonColor; }
    bool isSelected() const { return m_isSelected; }
    QWidget *child() const { return m_child; }

    // `color` with its HSL lightness raised by 0.2, limited to 1.
    static QColor lighten(const QColor &color);
    // The two colours of the background: lighten(color), then color.
    static QGradientStops buttonGradient(const QColor &color);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeChild();

    QColor m_buttonColor;
    QWidget *m_child;
    bool m_isSelected;
};

} // namespace brevane
