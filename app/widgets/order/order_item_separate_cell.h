#pragma once

#include "app/domain/order/order_item.h"

#include <QWidget>

namespace brevane {

// The common box of the order-line cells of the split-bill and check-bill screens: a dotted grey
// outline around a box at least 75 high, grey while the line is selected, so the selected line
// reads as one grey row. The cell catches taps so they do not reach the screen behind it.
class OrderItemSeparateCell : public QWidget
{
    Q_OBJECT
public:
    explicit OrderItemSeparateCell(const OrderItem &line, QWidget *parent = nullptr);

    bool isLineSelected() const { return m_selected; }
    // The fill of the box: CommonColor::grey300 for the selected line, else transparent.
    QColor background() const;
    // The colour the cell is shown on, when one opaque colour lies all under it: its face (the
    // box and what the cell draws in it) is then drawn once per look and size and kept, the same
    // to the pixel as drawn in place. Invalid (as by default) paints it every time.
    void setGround(const QColor &ground);

protected:
    // Paints the box, then what the cell draws in it (paintContent()).
    void paintEvent(QPaintEvent *event) override;
    // Draws what the cell shows in its box. Fonts it draws with are resolved against the cell's
    // own (resolvedFont()), as a painter on the cell resolves them.
    virtual void paintContent(QPainter &) const {}
    // All that paintContent() draws follows from this text (and the cell's size).
    virtual QString contentLook() const { return {}; }
    QFont resolvedFont(const QFont &font) const { return font.resolve(this->font()); }
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void paintBox(QPainter &painter) const;

    bool m_selected;
    QColor m_ground;
};

} // namespace brevane
