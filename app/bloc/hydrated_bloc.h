#pragma once

#include "app/bloc/bloc.h"
#include "app/bloc/hydrated_storage.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace brevane {

// A holder whose state survives restarts: every emitted state is written to the persisted-state
// box under the holder's name, and hydrate() restores it. A record that no longer decodes is
// ignored and the holder keeps its initial state.
template <class Event, class State>
class HydratedBloc : public Bloc<Event, State>
{
protected:
    HydratedBloc(QString storageName, State initial, QObject *parent = nullptr)
        : Bloc<Event, State>(std::move(initial), parent), m_storageName(std::move(storageName))
    {}

    virtual std::optional<State> fromJson(const nlohmann::ordered_json &record) const = 0;
    // A state that should not be stored returns null (nothing is written).
    virtual std::optional<nlohmann::ordered_json> toJson(const State &state) const = 0;

    // Call at the end of the derived constructor.
    void hydrate()
    {
        auto *box = HydratedStorage::instance();
        if (!box)
            return;
        const auto record = box->read(m_storageName);
        if (!record)
            return;
        try {
            if (auto state = fromJson(*record))
                this->setStateSilently(std::move(*state));
        } catch (const std::exception &) {
            // A stale or damaged record: start from the initial state.
        }
    }

    void clearStorage()
    {
        if (auto *box = HydratedStorage::instance())
            box->remove(m_storageName);
    }

    const QString &storageName() const { return m_storageName; }

    void onStateEmitted(const State &state) override
    {
        auto *box = HydratedStorage::instance();
        if (!box)
            return;
        if (auto record = toJson(state))
            box->write(m_storageName, *record);
    }

private:
    QString m_storageName;
};

} // namespace brevane
