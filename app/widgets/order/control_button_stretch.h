#pragma once

#include "app/widgets/vector_icon.h"

#include <QAbstractButton>
#include <QColor>

namespace brevane {

// A raised button as wide as its box and at least 50 high, filled with its colour around one
// icon. Taps come as clicked().
class ControlButtonStretch : public QAbstractButton
{
    Q_OBJECT
public:
    // `iconSize` is a design size (scaled for the screen).
    ControlButtonStretch(VectorIconKind icon, double iconSize, QColor backgroundColor,
                         QColor iconColor, QWidget *parent = nullptr);

    VectorIconKind iconKind() const { return m_icon; }
    QColor iconColor() const { return m_iconColor; }
    QColor backgroundColor() const { return m_background; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    VectorIconKind m_icon;
    int m_iconSize;
    QColor m_background;
    QColor m_iconColor;
};

} // namespace brevane
