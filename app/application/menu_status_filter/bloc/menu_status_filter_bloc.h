#pragma once

#include "app/application/menu_status/menu_status_bloc.h"
#include "app/bloc/hydrated_bloc.h"

#include <QStringList>

#include "app/bloc/one_of.h"

namespace brevane {

// The filter chosen by staff; `changed` is ignored by the holder.
struct EMenuStatusFilterChange
{
    StatusFilter statusList;
    QStringList tableList;
    bool changed = true;
};
// Reads the filter back from this device's kitchen-notification documents.
struct EMenuStatusFilterRetrieveFS
{
};
using MenuStatusFilterEvent = OneOf<EMenuStatusFilterChange, EMenuStatusFilterRetrieveFS>;

// The printed form of a status list: "[Normal, null, Serve]".
QString printedStatusList(const StatusFilter &list);

struct MenuStatusFilterEmpty
{
    StatusFilter statusList;
    QStringList tableList;

    bool operator==(const MenuStatusFilterEmpty &other) const;
};
// A filter to use; `changed` (not compared) says it comes from staff, so the set-up page opens.
struct SMenuStatusFilterLoaded
{
    qint64 counter = 1;
    StatusFilter statusList;
    QStringList tableList;
    bool changed = false;
    // The device's choices could not be read: the lists are the filter held before (not
    // compared, like `changed`).
    bool readFailed = false;

    bool operator==(const SMenuStatusFilterLoaded &other) const;
};
using MenuStatusFilterState = OneOf<MenuStatusFilterEmpty, SMenuStatusFilterLoaded>;

// The cooking-status filter: which statuses and tables this device follows. Kept across restarts
// under "MenuStatusFilterBloc" as {"statusList": [names], "tableList": [codes]}; read back from
// the device's documents in "cooking_subcribes" and "cooking_statuses" (DocumentStore), keyed by
// its push token.
class MenuStatusFilterBloc : public HydratedBloc<MenuStatusFilterEvent, MenuStatusFilterState>
{
public:
    static constexpr const char *kStorageName = "MenuStatusFilterBloc";
    static constexpr const char *kSubscribes = "cooking_subcribes";
    static constexpr const char *kStatuses = "cooking_statuses";

    explicit MenuStatusFilterBloc(QObject *parent = nullptr);

    // The stored object of a state, and the state of a stored object.
    static nlohmann::ordered_json toStored(const MenuStatusFilterState &state);
    static MenuStatusFilterState fromStored(const nlohmann::ordered_json &record);

protected:
    std::optional<MenuStatusFilterState>
    fromJson(const nlohmann::ordered_json &record) const override;
    std::optional<nlohmann::ordered_json> toJson(const MenuStatusFilterState &state) const override;

private:
    QCoro::Task<> retrieve(Emitter &emit);
    qint64 nextCounter() const;
};

} // namespace brevane
