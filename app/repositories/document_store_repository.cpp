/*
 * Reads, merges and trims documents through three posts that share two helpers. documentBody
 * starts the JSON with the collection and id, the operation adds its own key, and postQuietly
 * sends the result with alerts switched off. No exception is caught on the way, so the caller has
 * to handle failures.
 */
#include "app/repositories/document_store_repository.h"

#include "app/network/api_client.h"
#include "app/repositories/base_repository/reply_handling.h"

namespace brevane {

namespace {

enum class DocumentRequest { Reads, Writes };

// The client is set up completely before the post, since alerts, reply caps and the read mark must
// be in place when the request goes out.
QCoro::Task<ApiResponse> postQuietly(QString path, Json body, DocumentRequest kind)
{
    const auto settings = BasePosRepository::settings();
    ApiClient client =
        co_await ApiClient::create(std::nullopt, settings->connectTimeout, settings->replyTimeout);
    client.setShowsFailures(false);
    client.setReplyCaps(settings->replyCaps);
    // A read may go again on a fresh connection when the server closed the one it was written
    // to (as it does to a connection left idle): refused, that read failed without ever
    // reaching the server.
    client.setReadsOnly(kind == DocumentRequest::Reads);
    const ApiResponse reply = co_await client.post(path, body);
    co_return reply;
}

Json documentBody(const QString &collection, const QString &id)
{
    Json body = Json::object();
    body["collection"] = json::str(collection);
    body["id"] = json::str(id);
    return body;
}

} // namespace

QCoro::Task<Json> DocumentStoreRepository::readDocument(QString collection, QString id)
{
    const Json body = documentBody(collection, id);
    const QString path = QStringLiteral("/documents/read/");
    const ApiResponse reply = co_await postQuietly(path, body, DocumentRequest::Reads);
    Json fields = replyValue(reply.data, "fields");
    // Null fields become {} before the kind check, so they do not count as an error; a list or a
    // number still does.
    if (fields.is_null())
        fields = Json::object();
    if (!fields.is_object())
        json::wrongKind("fields", "object", fields);
    co_return fields;
}

QCoro::Task<> DocumentStoreRepository::mergeFields(QString collection, QString id, Json fields)
{
    Json body = documentBody(collection, id);
    body["fields"] = std::move(fields);
    const QString path = QStringLiteral("/documents/merge/");
    // The reply is dropped: returning without an exception is the only sign of success. Being sent
    // as Writes, the post is not marked as one that may go again.
    co_await postQuietly(path, body, DocumentRequest::Writes);
}

QCoro::Task<> DocumentStoreRepository::deleteField(QString collection, QString id, QString field)
{
    Json body = documentBody(collection, id);
    body["field"] = json::str(field);
    const QString path = QStringLiteral("/documents/delete-field/");
    co_await postQuietly(path, body, DocumentRequest::Writes);
}

} // namespace brevane
