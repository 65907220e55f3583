/*
 * Maps one paid bill to and from JSON through a single field table. No field is marked Required,
 * so a bill with missing keys is not refused for that.
 */
#include "app/domain/customer/payment_history.h"

#include "app/core/record_fields.h"

namespace brevane {

// Each row is marked Compared, so the id alone does not settle equality: the same id with a total
// of 1200 and of 1500 makes two different records. A member added without a row would be lost when
// the bill is encoded again.
BREVANE_RECORD(PaymentHistory, field(&PaymentHistory::id, "id", Compared),
               field(&PaymentHistory::invoiceNumber, "invoice_number", Compared),
               field(&PaymentHistory::systemDate, "system_date", Compared),
               field(&PaymentHistory::systemTime, "system_time", Compared),
               field(&PaymentHistory::total, "total", Compared),
               field(&PaymentHistory::createdAt, "created_at", Compared),
               field(&PaymentHistory::pposno, "pposno", Compared),
               field(&PaymentHistory::posno, "posno", Compared),
               field(&PaymentHistory::staffcd, "staffcd", Compared),
               field(&PaymentHistory::tablestaff, "tablestaff", Compared),
               field(&PaymentHistory::tableno, "tableno", Compared),
               field(&PaymentHistory::nyutentm, "nyutentm", Compared),
               field(&PaymentHistory::kjymd, "kjymd", Compared),
               field(&PaymentHistory::sonin, "sonin", Compared),
               field(&PaymentHistory::discountAble, "discount_able", Compared),
               field(&PaymentHistory::store, "store", Compared))

} // namespace brevane
