#pragma once

#include "app/application/menu_status/menu_status_bloc.h"
#include "app/bloc/bloc.h"

#include <QPointer>
#include <QWidget>

class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace brevane {
class MenuStatusFilterBloc;
class PushFcmCookingStatusBloc;
} // namespace brevane

namespace brevane::mobile {

class MenuStatusWidget;

// One line of the cooking-status list: quantity, menu (with its toppings under it), status and
// cook time. It follows a horizontal drag (finger or mouse) and always slides back: a drag past a
// third of its width towards the end or the start asks for the action of the line's status.
class MenuStatusWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kColumnWidth = 70;

    MenuStatusWidget(const MenuStatusInfo &row, int tableIndex, int rowIndex,
                     QWidget *parent = nullptr);

    const MenuStatusInfo &row() const { return m_row; }
    // The row's last change is on its way: it is drawn faded and takes no swipe.
    bool isWaiting() const { return m_waiting; }
    void setWaiting(bool waiting);
    // The row's identity: table code, order turn and order line joined by "-".
    QString rowKey() const;
    // The action of a swipe of this row, none when the swipe does nothing.
    static std::optional<ActionStatusCooking> actionFor(StatusCooking status, bool towardsEnd);

Q_SIGNALS:
    void swiped(const brevane::MenuStatusInfo &row, brevane::ActionStatusCooking action,
                int tableIndex, int rowIndex);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    MenuStatusInfo m_row;
    int m_tableIndex;
    int m_rowIndex;
    std::optional<QPointF> m_pressAt;
    qreal m_offset = 0;
    bool m_waiting = false;
};

// The panels of the list: one per table group, its header the table name; a tap on a header
// opens or closes it.
class GridTableWidget : public QWidget
{
    Q_OBJECT
public:
    explicit GridTableWidget(MenuStatusBloc &bloc, QWidget *parent = nullptr);

    QList<MenuStatusWidget *> rows() const;
    MenuStatusWidget *rowByKey(const QString &key) const;
    QList<QWidget *> headers() const;
    bool isLoading() const;

private:
    void refresh();

    QPointer<MenuStatusBloc> m_bloc;
    QStackedWidget *m_stack;
    QScrollArea *m_scroll;
    QWidget *m_list = nullptr;
    QList<TableMenuStatus> m_shown;
};

// The handheld's cooking-status screen ("/cookingStatus"): the lines of the followed statuses and
// tables, by table. The filter decides what is loaded: a first visit opens the set-up page, and
// the filter is read back when it closes. Every shown cooking-status push and "action.refresh"
// reload with the remembered lists.
class MenuStatusScreen : public QWidget
{
    Q_OBJECT
public:
    explicit MenuStatusScreen(QWidget *parent = nullptr);
    ~MenuStatusScreen() override;

    MenuStatusBloc *menuStatusBloc() const { return m_bloc.get(); }
    MenuStatusFilterBloc *filterBloc() const { return m_filter.get(); }
    GridTableWidget *grid() const { return m_grid; }
    QToolButton *filterButton() const { return m_filterButton; }
    QPushButton *refreshButton() const { return m_refresh; }

    // Opens the set-up page; when it closes the filter is read back.
    void handleClickFilter();

private:
    void onFilterState();
    void onPush();

    BlocPtr<MenuStatusBloc> m_bloc;
    BlocPtr<MenuStatusFilterBloc> m_filter;
    QPointer<PushFcmCookingStatusBloc> m_push;
    QToolButton *m_filterButton;
    GridTableWidget *m_grid;
    QPushButton *m_refresh;
    bool m_setupOpen = false;
};

} // namespace brevane::mobile
