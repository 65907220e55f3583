/*
 * Maps a payment group with its nested master rows; equality goes down into the rows, so a change
 * in one makes the groups differ.
 */
#include "app/domain/settlement/payment.h"

#include "app/core/record_fields.h"

namespace brevane::settle_report {

BREVANE_RECORD(Payment, field(&Payment::quantity, "quantity", Compared),
               field(&Payment::totalAmount, "total_amount", Compared),
               field(&Payment::paymentType, "payment_type", Compared),
               field(&Payment::items, "items", Compared))

} // namespace brevane::settle_report
