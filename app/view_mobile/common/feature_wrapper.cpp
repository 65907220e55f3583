/*
 * Switches between two widgets in one layout purely by visibility, so both stay alive as children
 * of the wrapper. refresh() runs once at construction, to pick up features fetched earlier, and
 * again on every state change of the bloc.
 */
#include "app/view_mobile/common/feature_wrapper.h"

#include "app/application/app_feature/app_feature_bloc.h"
#include "app/view_mobile/shell/app.h"

#include <QVBoxLayout>

#include <algorithm>

namespace brevane::mobile {

FeatureWrapper::FeatureWrapper(QString featureId, QWidget *child, QWidget *fallback,
                               AppFeatureBloc *features, QWidget *parent)
    : QWidget(parent), m_featureId(std::move(featureId)),
      m_features(features ? features : &App::instance().appFeatureBloc()), m_child(child),
      m_fallback(fallback)
{
    setObjectName(QStringLiteral("FeatureWrapper"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QWidget *w : {m_child, m_fallback}) {
        if (w) {
            w->setParent(this);
            layout->addWidget(w);
        }
    }
    connect(m_features, &BlocBase::stateChanged, this, &FeatureWrapper::refresh);
    refresh();
}

QWidget *FeatureWrapper::shown() const
{
    // isHidden() tells whether the widget itself was hidden, so the answer also holds while the
    // wrapper is not yet on screen, when isVisible() would be false.
    if (m_child && !m_child->isHidden())
        return m_child;
    if (m_fallback && !m_fallback->isHidden())
        return m_fallback;
    return nullptr;
}

void FeatureWrapper::refresh()
{
    QWidget *show = nullptr;
    if (m_features && m_features->hasFetched())
        show = m_features->isActive(m_featureId) ? m_child : m_fallback;
    // While show is null, neither comparison matches an existing widget, so both are hidden.
    if (m_child)
        m_child->setVisible(show == m_child);
    if (m_fallback)
        m_fallback->setVisible(show == m_fallback);
}

} // namespace brevane::mobile
