#pragma once

#include <QFont>
#include <QString>
#include <QWidget>

class QPainter;

namespace brevane {

// One cash note or coin (or one payment kind) of the cash panels: a quantity badge on the left
// and the label on the right, each with its own tap: tapped() for the label, quantityTapped() for
// the badge. What a tap changes is the owner's.
class MoneyButtonWidget : public QWidget
{
    Q_OBJECT
public:
    MoneyButtonWidget(QString label, qint64 quantity, bool isSelected = false,
                      QWidget *parent = nullptr);

    QString label() const { return m_label; }
    qint64 quantity() const { return m_quantity; }
    bool isSelected() const { return m_isSelected; }

    // Colours of the box and of the badge for this quantity.
    QColor boxColor() const;
    QColor badgeColor() const;
    // The badge's area, the rest is the label's.
    QRect badgeRect() const;
    // The label as drawn at the present width: whole, or cut with an ellipsis when even the
    // smallest type does not fit.
    QString shownLabel() const;
    // The type of the quantity: made smaller for a long count so that it stays within the badge.
    QFont quantityFont() const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void tapped();
    void quantityTapped();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void paintFace(QPainter &p) const;
    QRectF labelArea() const;
    QFont fitLabel(QString *shown) const;

    QString m_label;
    qint64 m_quantity;
    bool m_isSelected;
    int m_pressedArea = -1; // 0 badge, 1 label
};

} // namespace brevane
