/*
 * Holds the installed store in a guarded pointer, so instance() returns null again once that store
 * is destroyed.
 */
#include "app/core/document_store.h"

#include <QPointer>

namespace brevane {

namespace {

QPointer<DocumentStore> &installedDocumentStore()
{
    static QPointer<DocumentStore> store;
    return store;
}

} // namespace

DocumentStore *DocumentStore::instance()
{
    return installedDocumentStore().data();
}

void DocumentStore::setInstance(DocumentStore *store)
{
    installedDocumentStore() = store;
}

} // namespace brevane
