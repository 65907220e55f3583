#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QPainter;

namespace brevane {

// One price text of an order-line price cell: "Noto Sans" at the given size and colour, against
// the right edge of its cell with a fixed right margin of 5.
class OrderItemPriceSeparateElementWidget : public QWidget
{
    Q_OBJECT
public:
    OrderItemPriceSeparateElementWidget(QString text, qreal fontSize, QColor color,
                                        QWidget *parent = nullptr);

    QString text() const { return m_text; }
    QColor color() const { return m_color; }
    qreal fontSize() const { return m_fontSize; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Draws `text` as this element draws it when it covers `area` (cells that draw several
    // price texts themselves use it).
    static void paintText(QPainter &painter, const QRect &area, const QString &text,
                          const QFont &font, const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    qreal m_fontSize;
    QColor m_color;
};

} // namespace brevane
