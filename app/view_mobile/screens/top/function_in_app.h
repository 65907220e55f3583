#pragma once

#include <QList>
#include <QString>

namespace brevane::mobile {

// One entry of the handheld's function menu: the title shown, the route it opens ("" when it has
// no screen), the feature that must be active, and the mark of the notification entry, the one
// entry that has no screen by design.
struct FunctionInApp
{
    QString name;
    QString route;
    QString featureCode;
    bool comingSoon = false;
};

// The menu in its order, built on first use: the titles are translated then and keep that
// language.
const QList<FunctionInApp> &functionInAppList();

} // namespace brevane::mobile
