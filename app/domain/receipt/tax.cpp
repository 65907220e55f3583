#include "app/domain/receipt/tax.h"

#include "app/core/record_fields.h"

namespace brevane {

constexpr auto kTaxFields = [] {
    using namespace record;
    return fields(field(&Tax::taxName, "tax_name", Compared),
                  field(&Tax::startDate, "start_date", Compared),
                  field(&Tax::endDate, "end_date", Compared), field(&Tax::tax, "tax", Compared));
}();

BREVANE_RECORD_JSON(Tax, kTaxFields)

BREVANE_RECORD_EQUALITY(Tax, kTaxFields)

} // namespace brevane
