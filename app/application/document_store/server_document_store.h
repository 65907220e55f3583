#pragma once

#include "app/core/document_store.h"

namespace brevane {

// The handhelds' document store as a client of the one the store server hosts at the handheld's
// server address (DocumentStoreRepository).
class ServerDocumentStore : public DocumentStore
{
    Q_OBJECT
public:
    explicit ServerDocumentStore(QObject *parent = nullptr);

    QCoro::Task<Json> readDocument(QString collection, QString id) override;
    QCoro::Task<> mergeFields(QString collection, QString id, Json fields) override;
    QCoro::Task<> deleteField(QString collection, QString id, QString field) override;
};

} // namespace brevane
