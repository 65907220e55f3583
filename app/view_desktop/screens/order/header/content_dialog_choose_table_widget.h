#pragma once

#include "app/application/table/table_state.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class QGridLayout;
class QHBoxLayout;
class QProgressBar;
class QScrollArea;

namespace brevane {

class BottomButtonWidget;
class TableBloc;
class TableCell;

// The tables a chooser has picked, in the order they were picked. The header that opens the
// chooser and the chooser share one list.
using ChosenTables = std::shared_ptr<TableList>;

// The body of the table chooser: the floor's areas as keys on top and, below them, the tables of
// the shown area that are free or already belong to the order being moved. A tap picks a table or
// puts it back; picked tables have a grey frame. Until the floor has loaded a spinner stands in
// for the content.
class ContentDialogChooseTableWidget : public QWidget
{
    Q_OBJECT
public:
    // `orderSequence` is the sequence of the order being moved; `tables` must outlive the widget.
    ContentDialogChooseTableWidget(qint64 orderSequence, ChosenTables chosen, TableBloc &tables,
                                   QWidget *parent = nullptr);

    qint64 orderSequence() const { return m_orderSequence; }
    const ChosenTables &chosen() const { return m_chosen; }
    QList<BottomButtonWidget *> areaKeys() const { return m_areaKeys; }
    QList<TableCell *> cells() const { return m_cells; }
    // The tables behind cells(), in the same order.
    const TableList &shownTables() const { return m_shown; }
    bool isShowingSpinner() const;

    // Whether the chooser lists `table`: free, or on the order being moved.
    static bool isChoosable(const Table &table, qint64 orderSequence);

    // The widest a cell may be: 7 % of the screen width, at least 110.
    static int cellWidth();

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void onTableState();
    void showTables(const TableLoadingSuccess &success);
    void toggle(const TableRef &table);
    void layoutCells();
    void markChosen();

    qint64 m_orderSequence;
    ChosenTables m_chosen;
    TableBloc &m_tables;
    QScrollArea *m_areaScroll = nullptr;
    QWidget *m_areaRow;
    QHBoxLayout *m_areaLayout;
    QScrollArea *m_scroll;
    QWidget *m_grid = nullptr;
    QProgressBar *m_spinner;
    QList<BottomButtonWidget *> m_areaKeys;
    QList<TableCell *> m_cells;
    TableList m_shown;
};

} // namespace brevane
