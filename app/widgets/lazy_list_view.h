#pragma once

#include <QAbstractScrollArea>
#include <QList>
#include <QMargins>
#include <QPointer>
#include <QSize>

#include <functional>
#include <map>
#include <optional>

namespace brevane {

// A scrolling list (or grid) of any length whose row widgets exist only while they are shown:
// the rows in the viewport and one row past each edge. A row scrolled away is taken down and made
// again by the factory when it comes back, so the widgets, and the memory they take, follow what
// is on screen and not the length of the list. Every cell has one size: the rows' height is
// given, or measured on the first row made. A row is an ordinary widget, so its look and its taps
// are those of the widget the factory makes.
class LazyListView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    // Makes the widget of row `index`, a child of `parent`.
    using Factory = std::function<QWidget *(int index, QWidget *parent)>;
    // How a grid lays its cells out at a viewport width: `columns` cells of `size` a row.
    struct Cells
    {
        int columns = 1;
        QSize size;
        int horizontalGap = 0;
        int verticalGap = 0;
    };
    using CellsFor = std::function<Cells(int viewportWidth)>;

    explicit LazyListView(QWidget *parent = nullptr);
    ~LazyListView() override;

    void setFactory(Factory factory);
    // One column of rows as wide as the viewport, `height` high (0: as high as the first row made
    // asks), `spacing` apart.
    void setRows(int height, int spacing);
    // A grid whose cells follow the viewport's width.
    void setCellsFor(CellsFor cellsFor);
    void setContentMargins(QMargins margins);

    // The list now has `count` rows: the rows shown are made again from the factory. The scroll
    // position stays where the new length allows.
    void reset(int count);
    // Scrolls to `value` once the list is laid out (at once when it is).
    void restoreScroll(int value);
    int count() const { return m_count; }

    // The rows made now, in the order of their index.
    QList<QWidget *> shownRows() const;
    // The widget of row `index` while it is shown, else null.
    QWidget *shownRow(int index) const;
    // The index of a shown row, or -1.
    int indexOf(const QWidget *row) const;
    // Scrolls so that row `index` is in view, and makes it.
    void scrollToIndex(int index);
    // Where row `index` lies in the scrolled content.
    QRect cellRect(int index) const;
    int contentHeight() const;

Q_SIGNALS:
    // Rows were made or taken down.
    void shownRowsChanged();
    // A press and release on row `index` that its widget left to the list.
    void rowClicked(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    Cells cells() const;
    int indexAt(QPoint viewportPoint) const;
    void measure();
    void updateScrollBar();
    void place();
    void takeDown(QWidget *row);

    Factory m_factory;
    CellsFor m_cellsFor;
    int m_rowHeight = 0;
    int m_spacing = 0;
    int m_measured = 0;
    QMargins m_margins;
    int m_count = 0;
    std::optional<int> m_wantedScroll;
    std::map<int, QPointer<QWidget>> m_shown;
    bool m_placing = false;
    int m_pressed = -1;
};

} // namespace brevane
