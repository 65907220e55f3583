/*
 * Keeps the window size and the full-screen choice in one state. Each event replaces one of the
 * two fields and copies the other from the current state, so neither change loses the other.
 * recordOf and stateFromJson convert between state and JSON record, and the two overrides only
 * pass on to them. A restored state has its own type, for which recordOf gives no record.
 */
#include "app/application/screen_resolution/screen_resolution_bloc.h"

namespace brevane {

ScreenResolutionBloc::ScreenResolutionBloc(QObject *parent)
    : HydratedBloc(QString::fromLatin1(kStorageName), ScreenResolutionInitial{}, parent)
{
    on<ScreenResolutionChangedEvent>(
        [this](const ScreenResolutionChangedEvent &e, Emitter &emit) -> QCoro::Task<> {
            ScreenResolutionChangedState next;
            next.screenResolution = e.screenResolution;
            next.isFullScreen = fieldsOf(state()).isFullScreen;
            emit(next);
            co_return;
        });
    on<ScreenResolutionFullScreenChangedEvent>(
        [this](const ScreenResolutionFullScreenChangedEvent &e, Emitter &emit) -> QCoro::Task<> {
            ScreenResolutionChangedState next;
            next.screenResolution = fieldsOf(state()).screenResolution;
            next.isFullScreen = e.isFullScreen;
            emit(next);
            co_return;
        });
    // fromJson is virtual: a call made during the base constructor would not reach this class's
    // override, so the restore waits for this body.
    hydrate();
}

ScreenResolutionState ScreenResolutionBloc::stateFromJson(const Json &record)
{
    if (!record.is_object())
        return ScreenResolutionInitial{};
    const auto resolution = record.find("screen_resolution");
    const auto fullScreen = record.find("is_fullscreen");
    // The end() tests come first because the type tests behind them dereference the iterators.
    if (resolution == record.end() || !resolution->is_object() || fullScreen == record.end() ||
        !fullScreen->is_boolean())
        return ScreenResolutionInitial{};
    const auto width = resolution->find("width");
    const auto height = resolution->find("height");
    // Integers only: a width of 1280.5 makes the whole record count as damaged, where get<int>
    // alone would cut it to 1280.
    if (width == resolution->end() || height == resolution->end() || !width->is_number_integer() ||
        !height->is_number_integer())
        return ScreenResolutionInitial{};
    ScreenResolutionLoadedState loaded;
    loaded.screenResolution = ScreenResolution{width->get<int>(), height->get<int>()};
    loaded.isFullScreen = fullScreen->get<bool>();
    return loaded;
}

std::optional<Json> ScreenResolutionBloc::recordOf(const ScreenResolutionState &state)
{
    const auto *changed = get_if<ScreenResolutionChangedState>(&state);
    if (!changed)
        return std::nullopt;
    Json record = Json::object();
    record["screen_resolution"] =
        changed->screenResolution ? changed->screenResolution->toJson() : Json(nullptr);
    record["is_fullscreen"] = changed->isFullScreen;
    return record;
}

std::optional<ScreenResolutionState> ScreenResolutionBloc::fromJson(const Json &record) const
{
    return stateFromJson(record);
}

std::optional<Json> ScreenResolutionBloc::toJson(const ScreenResolutionState &state) const
{
    return recordOf(state);
}

} // namespace brevane
