#pragma once

#include "app/application/table/table_state.h"
#include "app/domain/table/table_area.h"

#include <QList>
#include <QPointer>
#include <QSizeF>
#include <QWidget>

#include <functional>
#include <optional>

class QScrollArea;

namespace brevane {

class TableBloc;
class TableCell;

// The floor content: the tables of the shown area as a grid of square cells, or, in outlet
// mode, at their places on the area's plan. It follows the floor holder's states.
class TablesWidget : public QWidget
{
    Q_OBJECT
public:
    using TapHandler = std::function<void(const TableRef &table)>;

    TablesWidget(TableBloc &floor, TapHandler onTap, bool outletMode, QWidget *parent = nullptr);

    void setOutletMode(bool outletMode);
    bool isOutletMode() const { return m_outletMode; }
    // Makes `area` the one shown (the box is laid out again) when it differs.
    void updateTableArea(const TableArea &area);
    const std::optional<TableArea> &currentArea() const { return m_area; }

    // The factor from area units to pixels for the current area in `available`; 1 without an
    // area or for an area with no width or no height.
    static double floorScale(const std::optional<TableArea> &area, QSizeF available);
    double scale() const;

    // The cells as last built (tests and pictures), and whether the progress indicator shows.
    QList<TableCell *> cells() const;
    bool isShowingProgress() const { return m_showingProgress; }
    int columns() const;
    // The content box of the outlet layout (the whole widget in the grid layout).
    QRect boxGeometry() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void onFloorState();
    void build(const TableList &tables);
    void layoutContent();
    void showProgress(bool show);

    TableBloc &m_floor;
    TapHandler m_onTap;
    bool m_outletMode;
    bool m_showingProgress = false;
    // A loading state asked for the indicator, which shows from the next turn of the event loop.
    bool m_progressDue = false;
    std::optional<TableArea> m_area;
    TableList m_tables;
    QScrollArea *m_scroll;
    QWidget *m_grid = nullptr;   // the grid's content inside the scroll area
    QWidget *m_outlet = nullptr; // the outlet box
    QWidget *m_progress;
    QList<QPointer<TableCell>> m_cells;
    int m_gridColumns = 0; // the columns the grid was last laid out with
};

} // namespace brevane
