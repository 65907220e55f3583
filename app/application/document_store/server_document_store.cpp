/*
 * Forwards each document operation to a repository created for that one call, so the store keeps
 * no state between calls. Nothing is caught here: a repository's exception reaches whoever awaits
 * the task.
 */
#include "app/application/document_store/server_document_store.h"

#include "app/repositories/document_store_repository.h"

namespace brevane {

ServerDocumentStore::ServerDocumentStore(QObject *parent) : DocumentStore(parent) {}

QCoro::Task<Json> ServerDocumentStore::readDocument(QString collection, QString id)
{
    DocumentStoreRepository repository;
    Json fields = co_await repository.readDocument(std::move(collection), std::move(id));
    co_return fields;
}

QCoro::Task<> ServerDocumentStore::mergeFields(QString collection, QString id, Json fields)
{
    // Being a local of the coroutine, the repository stays alive until the awaited call has
    // finished.
    DocumentStoreRepository repository;
    co_await repository.mergeFields(std::move(collection), std::move(id), std::move(fields));
}

QCoro::Task<> ServerDocumentStore::deleteField(QString collection, QString id, QString field)
{
    DocumentStoreRepository repository;
    co_await repository.deleteField(std::move(collection), std::move(id), std::move(field));
}

} // namespace brevane
