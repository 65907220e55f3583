/*
 * Turns calls on three repositories into coroutines that all yield one QString, so a test can loop
 * over them and compare outcomes as text. storeOperations() builds the rows without sending
 * anything; a request starts only when a row's `run` is called. That goes through describeCall,
 * which creates a repository, awaits the call and picks the describeResult overload for its result
 * type. outcomeOf wraps `run` and turns the two expected exception types into text as well. The
 * method and path of a row must match what its `run` sends, because the tests place faults and
 * count requests by them.
 */
#pragma once

// Every operation of the table, catalog and master-data clients as one row: where it goes, what
// it gives for a failed request, for another success status and for a body of the wrong shape.
// Results are compared as short texts ("3 items", "false", "none", "{}", "done"), failures as
// "raised" (an ApiException after the REST client's alert) or "decode error".

#include "app/core/json_support.h"
#include "app/domain/order/order.h"
#include "app/domain/pos.h"
#include "app/network/api_exception.h"
#include "app/repositories/catalog_repositoty.h"
#include "app/repositories/master_data_repository.h"
#include "app/repositories/table_repository.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <type_traits>
#include <vector>

namespace brevane::test {

// Only the count is described, so "1 items" says nothing about what the element holds.
template <class T> QString describeResult(const QList<T> &list)
{
    return QStringLiteral("%1 items").arg(list.size());
}
inline QString describeResult(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}
// An empty object gives "{}" and a JSON null gives "null", so neither can be confused with the
// "none" of an empty optional.
inline QString describeResult(const Json &value)
{
    return QString::fromStdString(value.dump());
}
inline QString describeResult(const std::optional<Json> &value)
{
    return value ? describeResult(*value) : QStringLiteral("none");
}

// Left undefined on purpose of the specialization below: a call that returns anything but a
// QCoro::Task fails to compile.
template <class Task> struct TaskResult;
template <class T> struct TaskResult<QCoro::Task<T>>
{
    using type = T;
};

// Runs `call` on a repository that lives as long as the call and describes the result.
template <class Repository, class Call> QCoro::Task<QString> describeCall(Call call)
{
    // A local of the coroutine, so it stays alive while the call below is suspended; returning the
    // call's task without awaiting it would destroy the repository first.
    Repository repository;
    using Result = typename TaskResult<std::invoke_result_t<Call, Repository &>>::type;
    // A void task has no value to pass to describeResult, so the other branch must not be compiled
    // for it.
    if constexpr (std::is_void_v<Result>) {
        co_await call(repository);
        co_return QStringLiteral("done");
    } else {
        co_return describeResult(co_await call(repository));
    }
}

// The order whose lines the kitchen test sends: one line on table H01 of the demo's first order.
inline Order kitchenOrder()
{
    OrderItem line;
    line.menuCode = QStringLiteral("F102");
    line.menuName = QStringLiteral("Chicken pho");
    line.quantity = 1;
    line.price = 60000;
    line.totalPrice = 60000;
    line.taxType = QStringLiteral("price_after_tax");
    line.taxValue = 10;
    line.isNew = true;
    // The product repeats the line's code, name, price and tax, so both give the same values
    // whichever one is read.
    auto product = std::make_shared<Product>();
    product->code = line.menuCode;
    product->name = line.menuName;
    product->price = line.price;
    product->taxType = line.taxType;
    product->taxValue = line.taxValue;
    line.product = product;
    Order order;
    // Store, date, sequence and table are the same key as in the `order` reply of
    // storeOperations().
    order.storeId = QStringLiteral("ST01");
    order.openDate = QStringLiteral("20260115");
    order.orderCode = 1;
    order.tableId = QStringLiteral("H01");
    order.items = {line};
    return order;
}

// Keeps the order in its own coroutine frame until the awaited update has finished, so it outlives
// the request however the repository takes it.
inline QCoro::Task<std::optional<Json>> sendKitchenOrder(TableRepository &repository)
{
    Order order = kitchenOrder();
    co_return co_await repository.updateOrderTableRequest(order, Pos());
}

// Method and path do not identify a row: soldOutProduct and soldOutListProductDTO both POST to
// /pos/inventories/. Only the name tells them apart.
struct StoreOperation
{
    // Also a lookup key: failures_test.cpp picks rows by name, so renaming one there means
    // renaming it here too.
    const char *name;
    const char *method;
    const char *path;
    // A failed request gives this result; empty when the failure reaches the caller.
    QString onFailure;
    // A well-shaped body under status 201, and what the operation makes of it.
    Json successBody;
    // Often the failure text even though the body is well formed: fetchAll gets one table under
    // 201 and gives "0 items", while fetchAllTableArea gives "1 items".
    QString onOtherSuccess;
    // Whether the operation reads the reply's shape (a wrong one is a decoding error).
    bool decodes;
    // Each call makes a new repository and a new task, so one row can be run repeatedly.
    std::function<QCoro::Task<QString>()> run;
};

// What an operation came to: its result text, "raised" or "decode error".
inline QCoro::Task<QString> outcomeOf(const StoreOperation &operation)
{
    // The await has to happen inside the try, since the task's exception surfaces there.
    // `operation` is held by reference and must outlive the returned task. Exceptions of other
    // types pass on to the awaiting test.
    try {
        co_return co_await operation.run();
    } catch (const ApiException &) {
        co_return QStringLiteral("raised");
    } catch (const DecodeError &) {
        co_return QStringLiteral("decode error");
    }
}

inline std::vector<StoreOperation> storeOperations()
{
    const Json table = {{"table_code", "H01"}, {"table_name", "Hall 1"}, {"table_status", "Ready"}};
    const Json order = {{"store_code", "ST01"},
                        {"open_date", "20260115"},
                        {"order_sequence", 1},
                        {"table_code", "H01"}};
    const Json promotion = {
        {"payment_type", "Cash"}, {"payment_code", "C1"}, {"payment_name", "Cash"}};
    const Json dataOk = {{"data", "OK"}};
    // The inner braces make an array of one promotion: a single object is not a key and value
    // pair, so the list is not read as an object.
    const Json promotions = {{"result", {promotion}}};
    // An empty text, not the word "none": it marks rows whose failure reaches the caller. The
    // literal "none" in the updateOrderTableRequest row is a real result, that of an empty
    // optional.
    const QString none;
    using Tables = TableRepository;
    using Catalog = CatalogRepositoty;
    using Masters = MasterDataRepository;
    // Rows fill StoreOperation by position, so the text before the body is the failure result and
    // the text after it the result for status 201. Reordering the fields would silently swap these
    // two, as both are QString.
    return {
        {"fetchAll", "GET", "/pos/tables/", "0 items", Json::array({table}), "0 items", true,
         [] { return describeCall<Tables>([](Tables &r) { return r.fetchAll(true); }); }},
        {"fetchAllTableArea", "GET", "/pos/get_all_table_area/", none,
         Json::array({{{"tag_number", "1"}}}), "1 items", true,
         [] { return describeCall<Tables>([](Tables &r) { return r.fetchAllTableArea(); }); }},
        {"openTableRequest", "POST", "/pos/tables/", "{}", Json{{"result", order}}, "{}", true,
         [] {
             return describeCall<Tables>([](Tables &r) {
                 Table t;
                 t.id = Json("H01");
                 return r.openTableRequest({t}, 2, QStringLiteral("JP"), nullptr, true);
             });
         }},
        {"updateOrderTableRequest", "PATCH", "/pos/tables/", "none", Json{{"result", order}}, "{}",
         true, [] { return describeCall<Tables>(sendKitchenOrder); }},
        {"keepUnkeepTables", "POST", "/pos/table-keep/", "0 items",
         Json{{"data", Json::array({order})}}, "0 items", true,
         [] {
             return describeCall<Tables>([](Tables &r) {
                 return r.keepUnkeepTables({QStringLiteral("H05")}, {}, QString());
             });
         }},
        {"cleanTable", "POST", "/pos/table-cleaning/", none, dataOk, "false", false,
         [] {
             // Failure and refusal differ here: a failed request raises, while "OK" under 201
             // gives "false".
             return describeCall<Tables>([](Tables &r) {
                 return r.cleanTable(QStringLiteral("H01"), QStringLiteral("20260115"),
                                     QStringLiteral("1"));
             });
         }},
        {"updateOrderTableInformation", "POST", "/pos/table-change/", "false", dataOk, "false",
         false,
         [] {
             return describeCall<Tables>([](Tables &r) {
                 return r.updateOrderTableInformation(QStringLiteral("20260115"), Json(1),
                                                      {QStringLiteral("H02")});
             });
         }},
        {"updateGuestInformation", "POST", "/pos/guest-info-update/", "false", dataOk, "false",
         false,
         [] {
             return describeCall<Tables>([](Tables &r) {
                 return r.updateGuestInformation(QStringLiteral("20260115"), Json(1), nullptr, 3,
                                                 QStringLiteral("JP"));
             });
         }},
        {"updatePayment", "POST", "/pos/update-payment/", none, dataOk, "done", false,
         [] {
             // "done" comes from the void branch of describeCall, so this row can show only that
             // the call completed or raised.
             return describeCall<Tables>([](Tables &r) { return r.updatePayment(kitchenOrder()); });
         }},

        {"fetchAllCategory", "GET", "/pos/categories/", none,
         Json::array({{{"category_name", "Food"}, {"classes", Json::array()}}}), "1 items", true,
         [] { return describeCall<Catalog>([](Catalog &r) { return r.fetchAllCategory(); }); }},
        {"fetchToppingProduct", "POST", "/pos/categories/", "0 items",
         Json::array({{{"title", "Size"}, {"items", Json::array()}}}), "0 items", true,
         [] {
             // The 201 body holds one group, yet the expected result is "0 items": the status
             // decides, not the body.
             return describeCall<Catalog>([](Catalog &r) {
                 return r.fetchToppingProduct(QStringLiteral("20260115"), QStringLiteral("F101"));
             });
         }},
        {"fetchAllMasterCategory", "GET", "/pos/master-categories/", none,
         Json::array({{{"category_name", "Food"}}}), "1 items", true,
         [] {
             return describeCall<Catalog>([](Catalog &r) { return r.fetchAllMasterCategory(); });
         }},
        {"getListRegion", "GET", "/pos/guest/", none,
         Json{{"result", {{{"race", "JP"}, {"race_name", "Japan"}}}}}, "1 items", true,
         [] { return describeCall<Catalog>([](Catalog &r) { return r.getListRegion(); }); }},
        {"getListReasonMessage", "GET", "/pos/master-data/DeleteReasons/", none,
         Json::array({{{"reason_code", "R01"}}}), "0 items", true,
         [] { return describeCall<Catalog>([](Catalog &r) { return r.getListReasonMessage(); }); }},
        {"getListTimeTable", "GET", "/pos/time-table/", none,
         Json::array({{{"timeno", "1"}, {"timenm", "Lunch"}}}), "1 items", true,
         [] { return describeCall<Catalog>([](Catalog &r) { return r.getListTimeTable(); }); }},
        {"soldOutProduct", "POST", "/pos/inventories/", "false", dataOk, "false", false,
         [] {
             return describeCall<Catalog>([](Catalog &r) {
                 return r.soldOutProduct(QStringLiteral("F101"), true, QStringLiteral("today"));
             });
         }},
        {"getSoldOutListProductDTO", "GET", "/pos/inventories/", "0 items",
         Json::array({{{"menu_code", "F101"}}}), "0 items", true,
         [] {
             // Shares its path with the two sold-out writes but uses GET, so a fault set for one
             // method leaves the other alone.
             return describeCall<Catalog>([](Catalog &r) { return r.getSoldOutListProductDTO(); });
         }},
        {"soldOutListProductDTO", "POST", "/pos/inventories/", "false", dataOk, "false", false,
         [] {
             return describeCall<Catalog>([](Catalog &r) {
                 ProductDTO row;
                 row.menuCode = QStringLiteral("F101");
                 return r.soldOutListProductDTO({row});
             });
         }},

        {"getCategoryPromotions", "GET", "/pos/master-data/Payments/", none, promotions, "0 items",
         true,
         [] {
             return describeCall<Masters>([](Masters &r) { return r.getCategoryPromotions(); });
         }},
        {"getPromotions", "GET", "/pos/master-data/Service/", none, promotions, "0 items", true,
         [] {
             // The group name becomes the last path segment, so it must stay equal to the
             // "Service" in the row's path or the fault would miss the request.
             return describeCall<Masters>(
                 [](Masters &r) { return r.getPromotions(QStringLiteral("Service")); });
         }},
        {"getPromotionsByGroup", "GET", "/pos/master-data/Detail/", none, promotions, "0 items",
         true,
         [] {
             // The types travel in the query, so the path stays the same whichever types are asked
             // for.
             return describeCall<Masters>([](Masters &r) {
                 return r.getPromotionsByGroup(
                     {QStringLiteral("CashIn"), QStringLiteral("CashOut")});
             });
         }},
        {"getEPromotionList", "POST", "/pos/master-data/EPromotions/", none, promotions, "1 items",
         true,
         [] {
             // Unlike the three promotion reads above, the body is accepted under 201, so its
             // single promotion gives "1 items".
             return describeCall<Masters>(
                 [](Masters &r) { return r.getEPromotionList(QStringLiteral("SPRING")); });
         }},
    };
}

} // namespace brevane::test
