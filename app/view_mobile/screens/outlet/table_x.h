#pragma once

#include <QColor>
#include <QPoint>
#include <QString>
#include <QWidget>

class QTimer;

namespace brevane::mobile {

// One table of the handheld floor: a white card with a grey border, a strip in the status colour
// with the status label, and the table's name below it. A tap (mouse or finger) reports tapped();
// a press held for the platform's press-and-hold time without moving reports longPressed() at the
// touch-down point, as does the context-menu gesture. A press that moves is a swipe and reports
// nothing.
class TableX : public QWidget
{
    Q_OBJECT
public:
    TableX(QColor headerColor, QString label, QString name, QWidget *parent = nullptr);

    QColor headerColor() const { return m_color; }
    const QString &label() const { return m_label; }
    const QString &name() const { return m_name; }
    // Draws the selected look of the handheld styles (the table chooser's choice).
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }

    QSize sizeHint() const override;

Q_SIGNALS:
    // The global point of the last touch-down on the tile.
    void touched(QPoint globalPos);
    void tapped();
    void longPressed(QPoint globalPos);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QColor m_color;
    QString m_label;
    QString m_name;
    bool m_selected = false;
    QTimer *m_hold;
    QPoint m_pressAt;
    bool m_pressed = false;
};

} // namespace brevane::mobile
