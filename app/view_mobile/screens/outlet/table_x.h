#pragma once

#include "app/application/table/table_state.h"

#include <QColor>
#include <QList>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <functional>

class QScrollArea;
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

// How a grid of table tiles is laid out: tiles of one height, `columns` to a row sharing the width.
struct TableGridLook
{
    int columns;
    int tileHeight;
    int margin;
    int spacing;
    // A tile is named this prefix and the table's id (tests and the keyboard find tiles by it).
    QString tilePrefix;
};

// A grid of table tiles (TableX) built for the floor and the table chooser.
struct TableGrid
{
    QWidget *widget = nullptr;
    QList<TableX *> tiles;
    // The table behind each tile, in the same order.
    TableList shown;
};

// Builds the tiles of `tables` that `accept` lets through, in their order; `wire` connects each
// new tile to its table.
TableGrid buildTableGrid(const TableList &tables, const TableGridLook &look,
                         const std::function<bool(const Table &)> &accept,
                         const std::function<void(TableX *, const TableRef &)> &wire);

// Shows `content` in `scroll`. The old content goes once the event that led here has returned:
// a tile's own tap may be what replaced the grid.
void replaceScrollContent(QScrollArea *scroll, QWidget *content);

} // namespace brevane::mobile
