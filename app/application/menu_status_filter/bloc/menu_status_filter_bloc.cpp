/*
 * Holds the followed cooking statuses and tables as one state, which a staff choice replaces, the
 * device's two documents refill and a stored JSON record restores. Both handlers emit loaded
 * states whose counter runs on from the current one, so the same lists chosen twice still give two
 * different states. A read that throws republishes the held lists with a failure mark. The
 * conversion to and from the stored record is static and uses no member; the overrides for the
 * base class only forward to it.
 */
#include "app/application/menu_status_filter/bloc/menu_status_filter_bloc.h"

#include "app/application/application_log.h"
#include "app/core/document_store.h"
#include "app/core/push_messaging.h"
#include "app/core/wire_enum.h"

#include <QPointer>

namespace brevane {

// Both states compare their status lists through this text, so order, repeats and absent entries
// count: a list of Normal and an absent entry differs from the same two reversed.
QString printedStatusList(const StatusFilter &list)
{
    QStringList names;
    for (const std::optional<StatusCooking> &status : list)
        names << (status ? toWire(*status) : QStringLiteral("null"));
    return QLatin1Char('[') + names.join(QStringLiteral(", ")) + QLatin1Char(']');
}

bool MenuStatusFilterEmpty::operator==(const MenuStatusFilterEmpty &other) const
{
    return printedStatusList(statusList) == printedStatusList(other.statusList) &&
           tableList == other.tableList;
}

bool SMenuStatusFilterLoaded::operator==(const SMenuStatusFilterLoaded &other) const
{
    return printedStatusList(statusList) == printedStatusList(other.statusList) &&
           tableList == other.tableList && counter == other.counter;
}

MenuStatusFilterBloc::MenuStatusFilterBloc(QObject *parent)
    : HydratedBloc(QString::fromLatin1(kStorageName), MenuStatusFilterEmpty{}, parent)
{
    // Called from this constructor's body, where virtual calls already reach this class's
    // fromJson; during the base constructor they would not.
    hydrate();
    on<EMenuStatusFilterChange>(
        [this](const EMenuStatusFilterChange &event, Emitter &emit) -> QCoro::Task<> {
            emit(SMenuStatusFilterLoaded{nextCounter(), event.statusList, event.tableList, true});
            co_return;
        });
    on<EMenuStatusFilterRetrieveFS>(
        [this](const EMenuStatusFilterRetrieveFS &, Emitter &emit) { return retrieve(emit); });
}

// Gives 1 after an empty state, then 2, 3 and so on. Retrieval calls it only when it emits, after
// its waits, so a staff choice made in the meantime is counted too.
qint64 MenuStatusFilterBloc::nextCounter() const
{
    const auto *loaded = get_if<SMenuStatusFilterLoaded>(&state());
    return loaded ? loaded->counter + 1 : 1;
}

QCoro::Task<> MenuStatusFilterBloc::retrieve(Emitter &emit)
{
    StatusFilter statuses;
    QStringList tables;
    // The services belong to the handheld frame, which may end while this holder still waits
    // for a reply (a released holder finishes its handlers): they are reached only through
    // guarded pointers checked after every suspension.
    const QPointer<PushMessaging> messaging = PushMessaging::instance();
    const QPointer<DocumentStore> store = DocumentStore::instance();
    try {
        std::optional<QString> token;
        if (messaging)
            token = co_await messaging->getToken();
        // Without a token or a store nothing is read, and the emit at the end publishes two empty
        // lists as a successful read.
        if (token && !token->isEmpty() && store) {
            const QString id = *token;
            const QString subscribes = QString::fromLatin1(kSubscribes);
            const QString chosenStatuses = QString::fromLatin1(kStatuses);
            // This device's two documents, read by their id.
            const Json topics = co_await store->readDocument(subscribes, id);
            if (!store)
                co_return; // the frame has gone: the filter stays as it was
            const Json chosen = co_await store->readDocument(chosenStatuses, id);
            // Only the keys of the two documents matter; their values are not looked at.
            for (const auto &[topic, value] : topics.items()) {
                const QString name = QString::fromStdString(topic);
                // The table code is what follows the first double underscore: "x__A1" is found at
                // 1 and gives "A1", while "x__A__1" gives "A__1". A key without one adds no table.
                const qsizetype at = name.indexOf(QStringLiteral("__"));
                if (at >= 0)
                    tables.append(name.mid(at + 2));
            }
            for (const auto &[name, value] : chosen.items()) {
                // A name that is none of the statuses is skipped.
                if (const auto status = fromWire<StatusCooking>(QString::fromStdString(name)))
                    statuses.append(*status);
                else
                    qCInfo(lcApplication).noquote()
                        << "unknown cooking status skipped:" << QString::fromStdString(name);
            }
        }
    } catch (const std::exception &error) {
        // The filter stays as it was and the screen keeps its list; it is told the read failed.
        qCWarning(lcApplication).noquote()
            << "kitchen-notification choices not read:" << error.what();
        // What the first read gave is dropped: the lists are those held before.
        visit(
            [&](const auto &held) {
                // Both kinds of state have these two lists, so one generic lambda serves either.
                // Assigning, not appending, is what discards a half-finished read.
                statuses = held.statusList;
                tables = held.tableList;
            },
            state());
        emit(SMenuStatusFilterLoaded{nextCounter(), statuses, tables, false, true});
        co_return;
    }
    emit(SMenuStatusFilterLoaded{nextCounter(), statuses, tables, false});
}

// Only a loaded state has its lists written; an empty one is stored as two empty arrays. The
// counter and the two flags are not stored.
nlohmann::ordered_json MenuStatusFilterBloc::toStored(const MenuStatusFilterState &state)
{
    nlohmann::ordered_json statuses = nlohmann::ordered_json::array();
    nlohmann::ordered_json tables = nlohmann::ordered_json::array();
    if (const auto *loaded = get_if<SMenuStatusFilterLoaded>(&state)) {
        for (const std::optional<StatusCooking> &status : loaded->statusList) {
            // An absent status is written as null and not left out, so it keeps its place in the
            // list and is absent again when read back.
            if (status)
                statuses.push_back(toWire(*status).toStdString());
            else
                statuses.push_back(nullptr);
        }
        for (const QString &table : loaded->tableList)
            tables.push_back(table.toStdString());
    }
    return nlohmann::ordered_json{{"statusList", statuses}, {"tableList", tables}};
}

MenuStatusFilterState MenuStatusFilterBloc::fromStored(const nlohmann::ordered_json &record)
{
    // On a value that is not an object, find gives end() and does not throw, so the lookups may
    // come before the type check.
    const auto statuses = record.find("statusList");
    const auto tables = record.find("tableList");
    // A record without its two arrays restores as an empty filter.
    if (!record.is_object() || statuses == record.end() || tables == record.end() ||
        !statuses->is_array() || !tables->is_array())
        return MenuStatusFilterEmpty{};
    StatusFilter statusList;
    for (const auto &entry : *statuses) {
        // Unlike the retrieval, which skips an unknown name, this keeps an absent entry for it, so
        // the restored list is as long as the stored one.
        if (entry.is_string())
            statusList.append(
                fromWire<StatusCooking>(QString::fromStdString(entry.get<std::string>())));
        else
            statusList.append(std::nullopt);
    }
    QStringList tableList;
    for (const auto &entry : *tables) {
        // An entry that is not a string is kept as its JSON text: the number 12 becomes "12".
        if (entry.is_string())
            tableList.append(QString::fromStdString(entry.get<std::string>()));
        else
            tableList.append(QString::fromStdString(entry.dump()));
    }
    // A loaded state needs both lists filled, and its counter starts again at 1. With one status
    // and no table the result is the empty state, which still carries that status.
    if (!statusList.isEmpty() && !tableList.isEmpty())
        return SMenuStatusFilterLoaded{1, statusList, tableList, false};
    return MenuStatusFilterEmpty{statusList, tableList};
}

std::optional<MenuStatusFilterState>
MenuStatusFilterBloc::fromJson(const nlohmann::ordered_json &record) const
{
    return fromStored(record);
}

std::optional<nlohmann::ordered_json>
MenuStatusFilterBloc::toJson(const MenuStatusFilterState &state) const
{
    return toStored(state);
}

} // namespace brevane
