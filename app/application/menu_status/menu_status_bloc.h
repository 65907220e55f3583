#pragma once

#include "app/bloc/bloc.h"
#include "app/core/shared_enums.h"
#include "app/domain/cooking/menu_status_info.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace brevane {

// A followed status; absent for a stored name that is none of the statuses.
using StatusFilter = QList<std::optional<StatusCooking>>;

// One panel of the cooking-status list: neighbouring lines of one table, in server order.
struct TableMenuStatus
{
    QList<MenuStatusInfo> rows;
    bool isExpanded = true;
    QString tableName;

    bool operator==(const TableMenuStatus &) const = default;
};

// Loads the lines; without a list, the one used last.
struct EMenuStatusFetch
{
    std::optional<StatusFilter> statusList;
    std::optional<QStringList> tableList;
};
// Changes the status of one line (the swiped row at groupIndex / rowIndex).
struct EMenuStatusUpdate
{
    MenuStatusInfo menuStatus;
    ActionStatusCooking action = ActionStatusCooking::cook;
    int groupIndex = 0;
    int rowIndex = 0;
};
// Opens or closes one panel.
struct EMenuStatusUpdateState
{
    int groupIndex = 0;
    bool isExpanded = true;
};
using MenuStatusEvent = OneOf<EMenuStatusFetch, EMenuStatusUpdate, EMenuStatusUpdateState>;

struct MenuStatusInitial
{
    bool operator==(const MenuStatusInitial &) const = default;
};
struct MenuStatusLoading
{
    bool operator==(const MenuStatusLoading &) const = default;
};
// The panels; `counter` is 0 after a fetch and rises with every change made in place, so that
// each change is a new state.
struct MenuStatusLoaded
{
    QList<TableMenuStatus> groups;
    qint64 counter = 0;

    bool operator==(const MenuStatusLoaded &) const = default;
};
using MenuStatusState = OneOf<MenuStatusInitial, MenuStatusLoading, MenuStatusLoaded>;

// The cooking-status list of the handheld: the lines of the followed statuses and tables, grouped
// by table, each panel keeping its open or closed state across reloads. A swipe's status change
// is recorded in the local `cooking_status` table, so that the push it causes is not announced
// again on this device.
class MenuStatusBloc : public Bloc<MenuStatusEvent, MenuStatusState>
{
public:
    explicit MenuStatusBloc(QObject *parent = nullptr);

    // Neighbouring lines with the same non-empty table name form one open panel.
    static QList<TableMenuStatus> group(const QList<MenuStatusInfo> &lines);

    const StatusFilter &statusList() const { return m_statusList; }
    const QStringList &tableList() const { return m_tableList; }
    // A status change of the line with this key is on its way.
    bool isChanging(const QString &key) const { return m_changing.contains(key); }

private:
    QCoro::Task<> fetch(EMenuStatusFetch event, Emitter &emit);
    QCoro::Task<> update(EMenuStatusUpdate event, Emitter &emit);

    StatusFilter m_statusList;
    QStringList m_tableList;
    // The keys of the lines whose status change is on its way.
    QSet<QString> m_changing;
};

} // namespace brevane
