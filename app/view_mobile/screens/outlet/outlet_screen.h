#pragma once

#include "app/application/table/table_state.h"
#include "app/bloc/bloc.h"

#include <QList>
#include <QMenu>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class QDialog;
class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QToolButton;

namespace brevane {
class FloorRefreshCountdown;
class Navigator;
class TableActionButtonBloc;
class TableBloc;
} // namespace brevane

namespace brevane::mobile {

class AppBar;
class AreaTables;
class TableX;

// The status-colour legend: one sample tile per table colour, and "action.cancel".
QDialog *statusColorDialog(QWidget *context);

// The handheld's floor ("/outlet"): the tables of one area as tiles, four a row, the area bar and
// a row with "action.refresh" and the merge controls. A tap opens a free table for guests (the
// guest screen), opens the order of an occupied one, or asks to clear a table in check status; a
// long press keeps or releases a table; merge mode gathers free tables into one new order. The
// tiles refresh themselves silently TIME_INTERVAL seconds after each successful load. The screen
// owns its floor holder and merge holder and closes both with itself.
class OutletScreen : public QWidget
{
    Q_OBJECT
public:
    explicit OutletScreen(QWidget *parent = nullptr);
    ~OutletScreen() override;

    TableBloc &tableBloc() const { return *m_tables; }
    TableActionButtonBloc &actionBloc() const { return *m_actions; }
    AppBar *appBar() const { return m_bar; }
    QToolButton *legendButton() const { return m_legend; }
    AreaTables *areaTables() const { return m_areas; }
    QPushButton *refreshButton() const { return m_refresh; }
    QPushButton *mergeButton() const { return m_merge; }
    QPushButton *okButton() const { return m_ok; }
    const QList<TableX *> &tiles() const { return m_tiles; }
    // The tables behind tiles(), in the same order.
    const TableList &shownTables() const { return m_shown; }
    // What the grid shows instead of tiles: "welcome", the failure, or nothing.
    QString gridMessage() const;
    bool isShowingBusy() const;
    const QString &currentAreaKey() const { return m_areaKey; }
    FloorRefreshCountdown &countdown() const { return *m_countdown; }
    // The long-press menu open now, or null.
    QMenu *longPressMenu() const { return m_menu; }

    // The silent refresh of the countdown: the current area without the loading indicator.
    void refreshTableDataAndResetTimer();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void onTableState();
    void onActionState();
    void showArea(const QString &key);
    void showTiles(const TableLoadingSuccess &success);
    void showMessage(const QString &text, int size);
    void showBusy();
    // The tiles last drawn (the "welcome" text before any), in place of the busy indicator.
    void showLastContent();
    void onTap(const TableRef &table);
    // Asks whether to clean `table`, whose order is paid.
    void askToClean(const TableRef &table);
    void onLongPress(const TableRef &table);
    void onMerge();
    void openGuestScreen(const TableList &tables);
    void openOrder(const TableRef &table);
    // The check-bill page of the paid order on `table` whose payment this handheld posted
    // without learning its outcome: it finishes what the server recorded, then returns here.
    void finishPendingPayment(const TableRef &table);
    // The current area again, with the loading indicator (after a pushed screen, a cleaning).
    void refreshWithLoading();

    BlocPtr<TableBloc> m_tables;
    BlocPtr<TableActionButtonBloc> m_actions;
    FloorRefreshCountdown *m_countdown;
    QString m_areaKey;
    std::optional<QPoint> m_lastTouch;
    AppBar *m_bar;
    QToolButton *m_legend;
    QScrollArea *m_scroll;
    QWidget *m_grid = nullptr;
    QLabel *m_message;
    QProgressBar *m_busy;
    AreaTables *m_areas;
    QPushButton *m_refresh;
    QPushButton *m_merge;
    QPushButton *m_ok;
    QList<TableX *> m_tiles;
    TableList m_shown;
    QPointer<QMenu> m_menu;
    bool m_choosingArea = false;
    // Taken off the page stack: the countdown stays stopped until the page is deleted.
    bool m_removed = false;
    // The last load of the tables failed (refused or not answered).
    bool m_lastLoadFailed = false;
    QPointer<Navigator> m_navigator;
};

} // namespace brevane::mobile
