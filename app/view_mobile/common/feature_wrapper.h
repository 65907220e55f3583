#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

namespace brevane {
class AppFeatureBloc;
}

namespace brevane::mobile {

// Shows its child only while the store's feature `featureId` is active: once the features have
// been fetched, the child when the first feature of that id is active, else the fallback (when
// one is given), else nothing. Before the fetch, while fetching and after a failed fetch nothing
// shows, the fallback neither. Without a holder given it follows the app-wide one.
class FeatureWrapper : public QWidget
{
    Q_OBJECT
public:
    FeatureWrapper(QString featureId, QWidget *child, QWidget *fallback = nullptr,
                   AppFeatureBloc *features = nullptr, QWidget *parent = nullptr);

    QWidget *child() const { return m_child; }
    QWidget *fallback() const { return m_fallback; }
    // What shows now: the child, the fallback or null.
    QWidget *shown() const;

private:
    void refresh();

    QString m_featureId;
    QPointer<AppFeatureBloc> m_features;
    QWidget *m_child;
    QWidget *m_fallback;
};

} // namespace brevane::mobile
