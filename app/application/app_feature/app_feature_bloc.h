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
// Every fetch passes through here and a failed fetch stays here. It carries the list last fetched
// (empty before the first answer): the features are read again with every read of the POS, and
// gated controls keep still meanwhile instead of vanishing under a finger.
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

// The app-wide holder of the store's feature switches. A feature counts once a fetch has
// succeeded: before that every gated control is hidden; afterwards the list last fetched holds
// until a new one arrives.
class AppFeatureBloc : public Bloc<AppFeatureEvent, AppFeatureState>
{
public:
    explicit AppFeatureBloc(QObject *parent = nullptr);

    // The list last fetched (empty before the first answer).
    const QList<AppFeature> &features() const;
    // Whether a fetch has been answered since the start.
    bool hasFetched() const { return m_fetched; }
    // Whether the list last fetched holds the feature and it is active.
    bool isActive(const QString &featureId) const;

private:
    bool m_fetched = false;
};

} // namespace brevane
