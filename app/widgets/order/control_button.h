#pragma once

#include "app/widgets/vector_icon.h"

#include <QAbstractButton>
#include <QColor>

namespace brevane {

// A small flat button with corners of radius 5 filled with its colour around one icon; the
// sub-receipt header's edit and delete buttons. Taps come as clicked().
class ControlButton : public QAbstractButton
{
    Q_OBJECT
public:
    // `iconSize` is a design size (scaled for the screen).
    ControlButton(VectorIconKind icon, double iconSize, QColor backgroundColor, QColor iconColor,
                  QWidget *parent = nullptr);

    VectorIconKind iconKind() const { return m_icon; }
    QColor backgroundColor() const { return m_background; }
    QColor iconColor() const { return m_iconColor; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    VectorIconKind m_icon;
    int m_iconSize;
    QColor m_background;
    QColor m_iconColor;
};

} // namespace brevane
