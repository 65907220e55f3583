/*
 * Reads the catalog and changes the sold-out records through one REST call per operation. Each
 * operation clears the failure flag, builds a client, sends its request and then decodes the reply
 * or reduces it to a bool. Decoding stands outside the try blocks, so a reply of the wrong shape
 * reaches the caller and leaves the failure flag false. The flags belong to the object and the
 * next call resets them, so read them right after awaiting a result and do not overlap calls on
 * one instance.
 */
#include "app/repositories/catalog_repositoty.h"

#include "app/core/platform.h"
#include "app/network/api_client.h"
#include "app/network/api_exception.h"
#include "app/repositories/base_repository/reply_handling.h"
#include "app/repositories/base_repository/sub_language_query.h"
#include "app/repositories/repositories_log.h"

#include <QDebug>

namespace brevane {

namespace {

CatalogLayout runningCatalogLayout()
{
    return Platform::isMobileLayout() ? CatalogLayout::Handheld : CatalogLayout::Desktop;
}

// The layout is read once and captured, so the top-level categories of one reply are all decoded
// for the same layout.
QList<Category> decodeCategories(const Json &list)
{
    const CatalogLayout layout = runningCatalogLayout();
    return decodeReplyList<Category>(list, "categories", [layout](const Json &category) {
        return Category::fromJson(category, layout);
    });
}

} // namespace

// The layout is asked for twice, here for is_mobile and again in decodeCategories() after the
// reply has come; both go through Platform::isMobileLayout(), so what is requested matches what is
// decoded.
QCoro::Task<QList<Category>> CatalogRepositoty::fetchAllCategory()
{
    m_failed = false;
    QueryParameters query{{QStringLiteral("is_mobile"), Platform::isMobileLayout()}};
    appendSubLanguage(query);
    ApiResponse reply;
    try {
        ApiClient client = co_await createClient();
        reply = co_await client.get(QStringLiteral("/pos/categories/"), query);
    } catch (const ApiException &) {
        // Recorded before rethrowing, so lastRequestFailed() is already right when the caller's
        // handler runs.
        m_failed = true;
        throw;
    }
    co_return decodeCategories(reply.data);
}

// An empty list has three possible causes, told apart by the flags: a failed request sets
// m_failed, a status other than 200 sets m_unanswered, and with neither set the product really has
// no option groups.
QCoro::Task<QList<ProductOption>>
CatalogRepositoty::fetchToppingProduct(QString openDate, QString productCode,
                                       std::optional<QString> storeCode)
{
    m_failed = false;
    // This operation alone touches the flag, so it keeps its value through calls to the others.
    m_unanswered = false;
    QueryParameters query;
    appendSubLanguage(query);
    ApiResponse reply;
    try {
        ApiClient client = co_await createClient();
        Json body = Json::object();
        // Only an absent storeCode falls back to this store; a given "" is sent as it is.
        body["store_code"] = json::str(storeCode.value_or(getStoreNo()));
        body["menu_code"] = json::str(productCode);
        body["pos_code"] = json::str(getPosNo());
        body["open_date"] = json::str(openDate);
        // A read sent with a body: it may go again when its idle connection was closed.
        client.setReadsOnly(true);
        reply = co_await client.post(QStringLiteral("/pos/categories/"), body, query);
    } catch (const ApiException &e) {
        m_failed = true;
        printErrorResponse(e);
        co_return QList<ProductOption>{};
    }
    // Tested before decoding, because the body of another status need not be a list and would
    // raise a DecodeError.
    if (reply.statusCode != 200) {
        m_unanswered = true;
        co_return QList<ProductOption>{};
    }
    co_return decodeReplyList<ProductOption>(reply.data, "toppings", ProductOption::fromJson);
}

// Sends neither is_mobile nor the sub-language, yet the reply is still decoded for the running
// layout.
QCoro::Task<QList<Category>> CatalogRepositoty::fetchAllMasterCategory()
{
    m_failed = false;
    ApiResponse reply;
    try {
        ApiClient client = co_await createClient();
        reply = co_await client.get(QStringLiteral("/pos/master-categories/"));
    } catch (const ApiException &) {
        m_failed = true;
        throw;
    }
    co_return decodeCategories(reply.data);
}

QCoro::Task<QList<Region>> CatalogRepositoty::getListRegion()
{
    m_failed = false;
    ApiResponse reply;
    try {
        ApiClient client = co_await createClient();
        reply = co_await client.get(QStringLiteral("/pos/guest/"));
    } catch (const ApiException &) {
        m_failed = true;
        throw;
    }
    // The tests run in this order so that "result" is indexed only once the body is known to be an
    // object holding it. A missing or null list is an error here, while an empty one gives an
    // empty result.
    if (!reply.data.is_object() || !reply.data.contains("result") ||
        !reply.data["result"].is_array())
        throw DecodeError("result", "the region reply has no list of regions");
    co_return decodeReplyList<Region>(reply.data["result"], "result", Region::fromJson);
}

QCoro::Task<QList<ReasonMessage>> CatalogRepositoty::getListReasonMessage()
{
    m_failed = false;
    ApiResponse reply;
    try {
        ApiClient client = co_await createClient();
        reply = co_await client.get(QStringLiteral("/pos/master-data/DeleteReasons/"));
    } catch (const ApiException &) {
        m_failed = true;
        throw;
    }
    // Another status gives an empty list with m_failed still false, so the caller cannot tell it
    // from a store without reasons.
    if (reply.statusCode != 200)
        co_return QList<ReasonMessage>{};
    co_return decodeReplyList<ReasonMessage>(reply.data, "reasons", ReasonMessage::fromJson);
}

QCoro::Task<QList<TimeTable>> CatalogRepositoty::getListTimeTable()
{
    m_failed = false;
    ApiResponse reply;
    try {
        ApiClient client = co_await createClient();
        reply = co_await client.get(QStringLiteral("/pos/time-table/"));
    } catch (const ApiException &) {
        m_failed = true;
        throw;
    }
    co_return decodeReplyList<TimeTable>(reply.data, "time_tables", TimeTable::fromJson);
}

// Both directions use the same POST: `insert` changes only insert_or_delete, and the quantity
// stays 0 either way.
QCoro::Task<bool> CatalogRepositoty::soldOutProduct(QString productCode, bool insert,
                                                    QString checkType)
{
    m_failed = false;
    ApiResponse reply;
    try {
        ApiClient client = co_await createClient();
        Json record = Json::object();
        record["store_code"] = json::str(getStoreNo());
        record["menu_code"] = json::str(productCode);
        record["insert_or_delete"] = insert ? "insert" : "delete";
        record["check_type"] = json::str(checkType);
        record["remaining_quantity"] = 0;
        // The endpoint gets a list even for a single product, the same shape that
        // soldOutListProductDTO() sends.
        const Json body = Json::array({record});
        reply = co_await client.post(QStringLiteral("/pos/inventories/"), body);
    } catch (const ApiException &e) {
        m_failed = true;
        printErrorResponse(e);
        co_return false;
    }
    // The status alone: the reply is the server's and may be of any size.
    qCInfo(lcRepositories).noquote() << "sold-out change answered" << reply.statusCode;
    co_return reply.statusCode == 200;
}

// An empty result can mean no records, a failure or another status; lastRequestFailed() singles
// out only the failure.
QCoro::Task<QList<ProductDTO>> CatalogRepositoty::getSoldOutListProductDTO()
{
    m_failed = false;
    ApiResponse reply;
    try {
        ApiClient client = co_await createClient();
        const QueryParameters query{{QStringLiteral("store_code"), getStoreNo()},
                                    {QStringLiteral("pos_code"), getPosNo()}};
        reply = co_await client.get(QStringLiteral("/pos/inventories/"), query);
    } catch (const ApiException &e) {
        m_failed = true;
        printErrorResponse(e);
        co_return QList<ProductDTO>{};
    }
    if (reply.statusCode != 200)
        co_return QList<ProductDTO>{};
    co_return decodeReplyList<ProductDTO>(reply.data, "inventories", ProductDTO::fromJson);
}

// The rows go out in one request, so there is a single answer for the whole list and no result per
// row. An empty list is still posted.
QCoro::Task<bool> CatalogRepositoty::soldOutListProductDTO(QList<ProductDTO> rows)
{
    m_failed = false;
    Json body = Json::array();
    for (const ProductDTO &row : rows)
        body.push_back(row.toJson());
    ApiResponse reply;
    try {
        ApiClient client = co_await createClient();
        reply = co_await client.post(QStringLiteral("/pos/inventories/"), body);
    } catch (const ApiException &e) {
        m_failed = true;
        printErrorResponse(e);
        co_return false;
    }
    // False with lastRequestFailed() also false means the server answered, but with a status other
    // than 200.
    co_return reply.statusCode == 200;
}

} // namespace brevane
