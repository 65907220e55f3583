#include "app/domain/cooking/menu_status_cooking.h"

#include "app/core/json_support.h"

namespace brevane {

MenuStatusCooking MenuStatusCooking::fromJson(const Json &j)
{
    MenuStatusCooking m;
    m.storeCode = json::reqString(j, "store_code");
    m.openDate = json::reqString(j, "open_date");
    m.orderSequence = json::reqInt(j, "order_sequence");
    m.orderTurn = json::reqInt(j, "order_turn");
    m.orderLine = json::reqInt(j, "order_line");
    m.tableCode = json::reqString(j, "table_code");
    m.tableName = json::reqString(j, "table_name");
    m.menuCode = json::reqString(j, "menu_code");
    m.aboveShortName = json::reqString(j, "above_short_name");
    m.belowShortName = json::reqString(j, "below_short_name");
    m.cookTime = json::nullableString(j, "cook_time");
    m.serveTime = json::reqString(j, "serve_time");
    m.quantity = json::reqInt(j, "quantity");
    m.cookRank = json::reqInt(j, "cook_rank");
    m.serveRank = json::reqInt(j, "serve_rank");
    m.status = json::reqEnum<StatusCooking>(j, "status");
    m.updateAt = json::reqString(j, "update_at");
    m.key = json::reqString(j, "key");
    return m;
}

Json MenuStatusCooking::toJson() const
{
    Json j = Json::object();
    j["store_code"] = json::str(storeCode);
    j["open_date"] = json::str(openDate);
    j["order_sequence"] = orderSequence;
    j["order_turn"] = orderTurn;
    j["order_line"] = orderLine;
    j["table_code"] = json::str(tableCode);
    j["table_name"] = json::str(tableName);
    j["menu_code"] = json::str(menuCode);
    j["above_short_name"] = json::str(aboveShortName);
    j["below_short_name"] = json::str(belowShortName);
    j["cook_time"] = json::nullable(cookTime);
    j["serve_time"] = json::str(serveTime);
    j["quantity"] = quantity;
    j["cook_rank"] = cookRank;
    j["serve_rank"] = serveRank;
    j["status"] = json::enumName(status);
    j["update_at"] = json::str(updateAt);
    j["key"] = json::str(key);
    return j;
}

QString MenuStatusCooking::getKey() const
{
    static const QString sep = QStringLiteral("__");
    return storeCode + sep + openDate + sep + QString::number(orderSequence) + sep +
           QString::number(orderTurn) + sep + QString::number(orderLine);
}

size_t qHash(const MenuStatusCooking &m, size_t seed)
{
    return qHashMulti(seed, m.storeCode, m.openDate, m.orderSequence, m.orderTurn, m.orderLine,
                      m.tableCode);
}

} // namespace brevane
