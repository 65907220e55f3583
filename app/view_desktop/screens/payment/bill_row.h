#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

namespace brevane {

// One row of a bill summary: the label on the left, the amount on the right, in one style. Each
// text takes half of the row and ends in an ellipsis when it does not fit. The row paints both
// texts itself: the bill is rebuilt on every state of the payment holder, and two text elements
// per row would have every layout pass measure them again at each width it tries.
class BillRow : public QWidget
{
    Q_OBJECT
public:
    struct Style
    {
        double size = 16;
        bool bold = false;
        QColor color;
    };

    BillRow(QString key, QString label, QString amount, Style style, QWidget *parent = nullptr);

    QString label() const { return m_label; }
    QString amount() const { return m_amount; }
    QColor color() const { return m_color; }
    const QFont &textFont() const { return m_font; }

    // The colour the row is shown on, when one opaque colour lies all under it: its face is then
    // drawn once per look and size and kept. Invalid (as by default) paints it every time.
    void setGround(const QColor &ground);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The width of each half: what a row of two equal texts leaves each of them.
    int halfWidth() const;
    int lineHeight() const;
    // Paints the label and the amount with `font`, the row's font as the painter is to resolve it.
    void paintTexts(QPainter &painter, const QFont &font);

    QString m_label;
    QString m_amount;
    QFont m_font;
    QColor m_color;
    QColor m_ground;
    int m_pad;
    // The texts as fitted to a half of m_fittedHalf (negative until painted).
    int m_fittedHalf = -1;
    QString m_shownLabel;
    QString m_shownAmount;
    qreal m_shownAmountWidth = 0;
};

// The thin grey line between the totals and what was paid.
QWidget *createBillDivider(QWidget *parent = nullptr);

} // namespace brevane
