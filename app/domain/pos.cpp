/*
 * Maps the terminal's record to the JSON names used for both reading and writing, and marks which
 * members decide whether two records are equal.
 */
#include "app/domain/pos.h"

#include "app/core/record_fields.h"

namespace brevane {

// The number and the store id are read through textOrInteger, and both are held as text. The
// store's short name, phone, address lines, website and brand lack Compared: a record that differs
// only in these counts as equal and so emits no new POS state.
BREVANE_RECORD(Pos, field(&Pos::id, "pos_no", Compared).readWith(textOrInteger),
               field(&Pos::status, "pos_status", Compared),
               field(&Pos::primaryPosCode, "primary_pos_no", Compared),
               field(&Pos::storeId, "store_id", Compared).readWith(textOrInteger),
               field(&Pos::storeName, "store_name", Compared),
               field(&Pos::currentOpenDate, "open_date", Compared),
               field(&Pos::lastCheckNo, "last_check_no", Compared),
               field(&Pos::lastReceiptNo, "last_reciept_no", Compared),
               field(&Pos::lastSystemCheckNo, "last_system_check_no", Compared),
               field(&Pos::lastOrderNo, "last_order_no", Compared),
               field(&Pos::openCash, "open_cash", Compared),
               field(&Pos::isSettle, "is_settle", Compared),
               field(&Pos::isPrimaryPosSettle, "is_primary_pos_settle", Compared),
               field(&Pos::storeShortName, "store_short_name"),
               field(&Pos::storePhone, "store_phone"),
               field(&Pos::firstLineStoreAddress, "first_line_store_address"),
               field(&Pos::secondLineStoreAddress, "second_line_store_address"),
               field(&Pos::storeWebsite, "store_website"), field(&Pos::brandId, "brand_id"),
               field(&Pos::currency, "currency", Compared))

} // namespace brevane
