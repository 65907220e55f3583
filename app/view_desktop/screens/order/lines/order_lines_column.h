#pragma once

#include <QLayout>
#include <QList>

#include <array>

namespace brevane {

// The column of the order lines: rows stacked from the top, each as high as it is for the
// column's width, what is left below them empty; the same places a vertical box with a closing
// stretch gives rows that have a height for their width. A box asks every row its height and its
// least height for two widths (its natural one and the one it has) on each change and keeps one
// width; this column keeps the rows' heights for the widths asked of it until something in it
// changes, and asks each row only its height, which the row's item keeps until the row itself
// changes. Given less room than its rows take (a list not yet grown to them), it keeps every row
// at its height rather than squeezing them as a box does.
class OrderLinesColumn : public QLayout
{
public:
    explicit OrderLinesColumn(QWidget *parent = nullptr);
    ~OrderLinesColumn() override;

    // Puts `widget` at `index` (at the end for an index out of range).
    void insertWidget(int index, QWidget *widget);

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    QSize maximumSize() const override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    int minimumHeightForWidth(int width) const override;
    void setGeometry(const QRect &rect) override;
    void invalidate() override;

private:
    // The height of a row for the column's inner width.
    static int rowHeight(QLayoutItem *item, int innerWidth);
    void measure() const;

    QList<QLayoutItem *> m_items;
    // What was measured since the last change; heights for the last few widths asked.
    mutable bool m_measured = false;
    mutable QSize m_hint;
    mutable QSize m_minimum;
    mutable Qt::Orientations m_expanding;
    mutable bool m_hasHeightForWidth = false;
    struct Height
    {
        int width = -1;
        int height = 0;
    };
    mutable std::array<Height, 3> m_heights;
    mutable int m_nextHeight = 0;
};

} // namespace brevane
