#pragma once

#include "app/core/json_support.h"
#include "app/repositories/base_repository/base_pos_repository.h"

#include <QString>

#include <qcoro/qcorotask.h>

namespace brevane {

// The document store the store server hosts next to the push broker, at the handheld's server
// address under /documents/. The collection and the document id travel in request bodies only,
// never in an address. Failures are thrown to the caller, not alerted: the screen that made the
// change tells the staff.
class DocumentStoreRepository : public BasePosRepository
{
public:
    // POST /documents/read/ {"collection", "id"} -> {"fields": {...}}: the fields, {} when none.
    QCoro::Task<Json> readDocument(QString collection, QString id);
    // POST /documents/merge/ {"collection", "id", "fields"}
    QCoro::Task<> mergeFields(QString collection, QString id, Json fields);
    // POST /documents/delete-field/ {"collection", "id", "field"}
    QCoro::Task<> deleteField(QString collection, QString id, QString field);
};

} // namespace brevane
