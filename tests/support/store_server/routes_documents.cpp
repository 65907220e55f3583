#include "tests/support/store_server/routes.h"
#include "tests/support/store_server/store_server.h"

namespace brevane::test::document_routes {

namespace {

// The handhelds' cloud document store, hosted next to the push broker: collections of documents,
// each an object of fields, kept in memory in the document "cloud_documents"
// {collection: {id: {field: value}}}. A handheld reaches it before anybody signs in, like the
// push broker; collection and id come in the body.

std::string requiredText(const Json &body, const char *key)
{
    const auto found = body.find(key);
    if (found == body.end() || !found->is_string() || found->get<std::string>().empty())
        throw StoreError(400, "missingParameter", Json::array({key}));
    return found->get<std::string>();
}

Json &collectionOf(Json &documents, const std::string &name)
{
    Json &all = documents["cloud_documents"];
    if (!all.is_object())
        all = Json::object();
    Json &collection = all[name];
    if (!collection.is_object())
        collection = Json::object();
    return collection;
}

// POST /documents/read/ {"collection", "id"}: {"fields": the document's fields, {} when none}.
StoreReply read(const StoreRequest &request, StoreServer &server)
{
    const Json body = request.jsonObject();
    const std::string name = requiredText(body, "collection");
    const std::string id = requiredText(body, "id");
    return server.data().updateAll([&](Json &documents) {
        const Json &collection = collectionOf(documents, name);
        const auto found = collection.find(id);
        return StoreReply::ok(
            Json{{"fields", found == collection.end() ? Json::object() : *found}});
    });
}

// POST /documents/merge/ {"collection", "id", "fields"}: the fields are written, the others stay.
StoreReply merge(const StoreRequest &request, StoreServer &server)
{
    const Json body = request.jsonObject();
    const std::string name = requiredText(body, "collection");
    const std::string id = requiredText(body, "id");
    const Json fields = body.value("fields", Json());
    if (!fields.is_object())
        throw StoreError(400, "invalidParameter", Json::array({"fields"}));
    return server.data().updateAll([&](Json &documents) {
        Json &document = collectionOf(documents, name)[id];
        if (!document.is_object())
            document = Json::object();
        for (const auto &[field, value] : fields.items())
            document[field] = value;
        return StoreReply::ok(Json{{"result", true}});
    });
}

// POST /documents/delete-field/ {"collection", "id", "field"}: the field is removed; the document
// stays, and a missing one is not an error (as a delete of a missing field is none).
StoreReply deleteField(const StoreRequest &request, StoreServer &server)
{
    const Json body = request.jsonObject();
    const std::string name = requiredText(body, "collection");
    const std::string id = requiredText(body, "id");
    const std::string field = requiredText(body, "field");
    return server.data().updateAll([&](Json &documents) {
        Json &document = collectionOf(documents, name)[id];
        if (!document.is_object())
            document = Json::object();
        document.erase(field);
        return StoreReply::ok(Json{{"result", true}});
    });
}

} // namespace

} // namespace brevane::test::document_routes

namespace brevane::test {

void installDocumentRoutes(StoreServer &server)
{
    server.route("POST", "/documents/read/", Access::Public, document_routes::read);
    server.route("POST", "/documents/merge/", Access::Public, document_routes::merge);
    server.route("POST", "/documents/delete-field/", Access::Public,
                 document_routes::deleteField);
}

} // namespace brevane::test
