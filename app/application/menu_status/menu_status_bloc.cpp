#include "app/application/menu_status/menu_status_bloc.h"

#include "app/application/application_log.h"
#include "app/core/pipe.h"
#include "app/database/database_handler.h"
#include "app/repositories/order_repository.h"

#include <QScopeGuard>

namespace brevane {

namespace {

// Records the line's update stamp under its cooking key: one row per key.
void recordChange(const MenuStatusCooking &line)
{
    const CookingStatusLocal row{line.getKey(), line.updateAt, Pipe::nowDateFormatNumber()};
    try {
        DatabaseHandler handler;
        handler.getDb();
        if (handler.retrieveCookingStatus({row.key}).isEmpty())
            handler.insertCookingStatus({row});
        else
            handler.updateCookingStatus(row);
    } catch (const DatabaseError &error) {
        qCWarning(lcApplication).noquote() << "cooking status not recorded:" << error.what();
    }
}

} // namespace

MenuStatusBloc::MenuStatusBloc(QObject *parent) : Bloc(MenuStatusInitial{}, parent)
{
    on<EMenuStatusFetch>(
        [this](const EMenuStatusFetch &event, Emitter &emit) { return fetch(event, emit); });
    on<EMenuStatusUpdate>(
        [this](const EMenuStatusUpdate &event, Emitter &emit) { return update(event, emit); });
    on<EMenuStatusUpdateState>(
        [](const EMenuStatusUpdateState &event, Emitter &emit) -> QCoro::Task<> {
            const auto *loaded = get_if<MenuStatusLoaded>(&emit.state());
            if (!loaded || event.groupIndex < 0 || event.groupIndex >= loaded->groups.size())
                co_return;
            MenuStatusLoaded next = *loaded;
            next.groups[event.groupIndex].isExpanded = event.isExpanded;
            ++next.counter;
            emit(std::move(next));
        });
}

QList<TableMenuStatus> MenuStatusBloc::group(const QList<MenuStatusInfo> &lines)
{
    QList<TableMenuStatus> groups;
    QString current;
    for (const MenuStatusInfo &line : lines) {
        const QString &table = line.info.tableName;
        if (!current.isEmpty() && table == current && !groups.isEmpty()) {
            groups.last().rows.append(line);
            continue;
        }
        groups.append(TableMenuStatus{{line}, true, table});
        current = table;
    }
    return groups;
}

QCoro::Task<> MenuStatusBloc::fetch(EMenuStatusFetch event, Emitter &emit)
{
    QList<TableMenuStatus> kept;
    if (const auto *loaded = get_if<MenuStatusLoaded>(&emit.state()))
        kept = loaded->groups;
    emit(MenuStatusLoading{});
    if (event.statusList)
        m_statusList = *event.statusList;
    if (event.tableList)
        m_tableList = *event.tableList;
    QList<StatusCooking> statuses;
    for (const std::optional<StatusCooking> &status : m_statusList) {
        if (status)
            statuses.append(*status);
    }
    const QStringList tables = m_tableList;
    QList<MenuStatusInfo> lines;
    try {
        OrderRepository repository;
        lines = co_await repository.loadMenuStatusInfo(statuses, tables);
    } catch (const std::exception &error) {
        // Already alerted by the REST client: the earlier list comes back.
        qCInfo(lcApplication).noquote() << "cooking status not loaded:" << error.what();
        emit(MenuStatusLoaded{kept, 0});
        co_return;
    }
    QList<TableMenuStatus> groups = group(lines);
    if (!kept.isEmpty() && !groups.isEmpty()) {
        for (const TableMenuStatus &old : kept) {
            for (TableMenuStatus &fresh : groups) {
                if (fresh.tableName == old.tableName) {
                    fresh.isExpanded = old.isExpanded;
                    break;
                }
            }
        }
    }
    emit(MenuStatusLoaded{groups, 0});
}

QCoro::Task<> MenuStatusBloc::update(EMenuStatusUpdate event, Emitter &emit)
{
    if (!holds_alternative<MenuStatusLoaded>(emit.state()))
        co_return;
    // A line takes one change at a time: a second swipe of its row, made on the status shown
    // before the first was answered, would repeat that change.
    const QString swipedKey = event.menuStatus.info.getKey();
    if (m_changing.contains(swipedKey)) {
        qCInfo(lcApplication) << "cooking status change ignored: the line's last one is on its way";
        co_return;
    }
    m_changing.insert(swipedKey);
    const auto answered = qScopeGuard([this, swipedKey] { m_changing.remove(swipedKey); });
    std::optional<MenuStatusInfo> changed;
    try {
        OrderRepository repository;
        changed = co_await repository.updateMenuStatusInfo(event.menuStatus, event.action);
    } catch (const std::exception &error) {
        qCInfo(lcApplication).noquote() << "cooking status not changed:" << error.what();
    }
    if (isClosed())
        co_return;
    m_changing.remove(swipedKey);
    if (!changed) {
        // The rows are shown again as they stand, to be swiped again.
        if (const auto *loaded = get_if<MenuStatusLoaded>(&emit.state())) {
            MenuStatusLoaded same = *loaded;
            ++same.counter;
            emit(std::move(same));
        }
        co_return;
    }
    recordChange(changed->info);
    const auto *loaded = get_if<MenuStatusLoaded>(&emit.state());
    if (!loaded)
        co_return;
    // The list may have been reloaded while the change was on its way: the reply goes to the row
    // of its own line, wherever that is now, and is dropped when the line is no longer listed.
    const QString key = changed->info.getKey();
    MenuStatusLoaded next = *loaded;
    for (TableMenuStatus &group : next.groups) {
        for (MenuStatusInfo &row : group.rows) {
            if (row.info.getKey() == key) {
                row = *changed;
                ++next.counter;
                emit(std::move(next));
                co_return;
            }
        }
    }
}

} // namespace brevane
