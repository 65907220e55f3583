#pragma once

#include "app/core/common_color.h"

#include <QColor>
#include <QRgb>
#include <QWidget>

class QPainter;

namespace brevane {

class TextElement;

// The colours of the order lines panel.
namespace OrderLineColor {
inline constexpr QRgb selected = CommonColor::grey300; // every cell of the selected line
inline constexpr QRgb border = CommonColor::grey400;   // cell outlines and the list's frame
// The texts of a line that reduces a sent line.
inline constexpr QRgb reduction = CommonColor::red500;
inline constexpr QRgb text = CommonColor::black;
} // namespace OrderLineColor

// One cell of an order line row: a dotted grey outline around a box that is grey while its line
// is selected, so the selected line reads as one grey row. Taps are left to the row, except on
// the elements a cell makes tappable itself.
class OrderLineCell : public QWidget
{
    Q_OBJECT
public:
    explicit OrderLineCell(QWidget *parent = nullptr);

    bool isLineSelected() const { return m_selected; }
    void setLineSelected(bool selected);
    QColor background() const;

protected:
    // Gives a text of the cell another text and colour, touching it only where they differ: a
    // new text lays the row out again, an unchanged one costs nothing.
    static void showText(TextElement *element, const QString &text, const QColor &color);

    void paintEvent(QPaintEvent *event) override;

private:
    void paintOutline(QPainter &p) const;

    bool m_selected = false;
};

} // namespace brevane
