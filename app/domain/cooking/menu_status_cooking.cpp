/*
 * Reads and writes the kitchen status of one order line through a field table, and builds a text
 * key from the line's order keys. The text is put together on each call and stays independent of
 * the `key` member that travels in the JSON.
 */
#include "app/domain/cooking/menu_status_cooking.h"

#include "app/core/record_fields.h"

namespace brevane {

// The six Compared rows identify the line, so a later push with a new status or rank still equals
// the record it replaces.
BREVANE_RECORD(MenuStatusCooking,
               field(&MenuStatusCooking::storeCode, "store_code", Required | Compared),
               field(&MenuStatusCooking::openDate, "open_date", Required | Compared),
               field(&MenuStatusCooking::orderSequence, "order_sequence", Required | Compared),
               field(&MenuStatusCooking::orderTurn, "order_turn", Required | Compared),
               field(&MenuStatusCooking::orderLine, "order_line", Required | Compared),
               field(&MenuStatusCooking::tableCode, "table_code", Required | Compared),
               field(&MenuStatusCooking::tableName, "table_name", Required),
               field(&MenuStatusCooking::menuCode, "menu_code", Required),
               field(&MenuStatusCooking::aboveShortName, "above_short_name", Required),
               field(&MenuStatusCooking::belowShortName, "below_short_name", Required),
               field(&MenuStatusCooking::cookTime, "cook_time"),
               field(&MenuStatusCooking::serveTime, "serve_time", Required),
               field(&MenuStatusCooking::quantity, "quantity", Required),
               field(&MenuStatusCooking::cookRank, "cook_rank", Required),
               field(&MenuStatusCooking::serveRank, "serve_rank", Required),
               field(&MenuStatusCooking::status, "status", Required),
               field(&MenuStatusCooking::updateAt, "update_at", Required),
               field(&MenuStatusCooking::key, "key", Required))

QString MenuStatusCooking::getKey() const
{
    static const QString sep = QStringLiteral("__");
    return storeCode + sep + openDate + sep + QString::number(orderSequence) + sep +
           QString::number(orderTurn) + sep + QString::number(orderLine);
}

} // namespace brevane
