#pragma once

#include "app/domain/reference/system_language.h"
#include "app/repositories/base_repository/base_pos_repository.h"

#include <QList>

#include <qcoro/qcorotask.h>

namespace brevane {

// The menu languages the store server supports, offered by the settings screens of both layouts.
class SystemLanguageRepository : public BasePosRepository
{
public:
    // GET /pos/menu-supported-language/ on the configured server (an address edited on a
    // settings screen and not applied yet is not used): every language in the server's order.
    // A reply that is not a list of objects with a "langcd" throws DecodeError. A failed request
    // is raised after the REST client has shown it.
    QCoro::Task<QList<SystemLanguage>> getLanguageSupported();
};

} // namespace brevane
