/*
 * Loads the store's feature switches on request and answers lookups from the list held in the
 * current state.
 */
#include "app/application/app_feature/app_feature_bloc.h"
#include "app/application/application_log.h"

#include "app/repositories/feature_repository.h"

#include <QDebug>

namespace brevane {

AppFeatureBloc::AppFeatureBloc(QObject *parent) : Bloc(AppFeatureInitial{}, parent)
{
    on<FetchAppFeature>([this](const FetchAppFeature &, Emitter &emit) -> QCoro::Task<> {
        emit(AppFeatureFetching{features()});
        QList<AppFeature> features;
        const FeatureRepository repository;
        try {
            features = co_await repository.getAllActiveAppFeature();
        } catch (const std::exception &e) {
            // The failed request has been shown once; the holder waits for the next fetch.
            qCWarning(lcApplication).noquote() << "features: fetch failed:" << e.what();
            // The state stays at AppFeatureFetching with the old list, and an earlier success
            // still counts in hasFetched().
            co_return;
        }
        // Set before the emission, so a listener reacting to success already finds hasFetched()
        // true.
        m_fetched = true;
        emit(AppFeatureFetchSuccess{features});
    });
}

const QList<AppFeature> &AppFeatureBloc::features() const
{
    return visit([](const auto &s) -> const QList<AppFeature> & { return s.features; }, state());
}

bool AppFeatureBloc::isActive(const QString &featureId) const
{
    // The first entry with the id decides; an unknown id is inactive.
    for (const AppFeature &feature : features()) {
        if (feature.featureId == featureId)
            return feature.isActive;
    }
    return false;
}

} // namespace brevane
