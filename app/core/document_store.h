#pragma once

#include "app/core/json_support.h"

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

namespace brevane {

// The cloud document store of the handhelds: collections of documents, each a set of named
// fields. A device keeps its own documents under its push token; the id is never logged.
// Every call throws when the store cannot be reached or refuses.
class DocumentStore : public QObject
{
    Q_OBJECT
public:
    // The fields of one document of `collection`; an empty object when there is no such document.
    virtual QCoro::Task<Json> readDocument(QString collection, QString id) = 0;
    // Writes `fields` into the document (made when missing); its other fields stay.
    virtual QCoro::Task<> mergeFields(QString collection, QString id, Json fields) = 0;
    // Removes one field of the document; the document itself stays.
    virtual QCoro::Task<> deleteField(QString collection, QString id, QString field) = 0;

    // The store in use; null before the handheld frame installs one.
    static DocumentStore *instance();
    // Installs the store (not owned); null removes it.
    static void setInstance(DocumentStore *store);

protected:
    using QObject::QObject;
};

} // namespace brevane
