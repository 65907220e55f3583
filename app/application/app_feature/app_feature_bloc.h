#pragma once

#include "app/bloc/bloc.h"
#include "app/domain/reference/app_feature.h"

#include <QList>

namespace brevane {

struct AppFeatureInitial
{
    QList<AppFeature> features;
    bool operator==(const AppFeatureInitial &) const = default;
};
// Every fetch passes through here, so gated controls hide until the new list arrives; a failed
// fetch stays here.
struct AppFeatureFetching
{
    QList<AppFeature> features;
    bool operator==(const AppFeatureFetching &) const = default;
};
struct AppFeatureFetchSuccess
{
    QList<AppFeature> features;
    bool operator==(const AppFeatureFetchSuccess &) const = default;
};
using AppFeatureState = OneOf<AppFeatureInitial, AppFeatureFetching, AppFeatureFetchSuccess>;

struct FetchAppFeature
{
};
using AppFeatureEvent = OneOf<FetchAppFeature>;

// The app-wide holder of the store's feature switches. A feature counts only once a fetch has
// succeeded: while fetching, and after a failed fetch, every gated control is hidden.
class AppFeatureBloc : public Bloc<AppFeatureEvent, AppFeatureState>
{
public:
    explicit AppFeatureBloc(QObject *parent = nullptr);

    // The features of the current state (empty unless fetched).
    const QList<AppFeature> &features() const;
    // Whether the fetched list holds the feature and it is active.
    bool isActive(const QString &featureId) const;
};

} // namespace brevane
