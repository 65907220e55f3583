#include "app/domain/reference/currency.h"

namespace brevane {

Currency Currency::fromJson(const Json &j)
{
    Currency c;
    c.code = json::reqString(j, "code");
    c.decimalDigit = static_cast<int>(json::reqInt(j, "decimal_digit"));
    c.unit = json::reqString(j, "unit");
    return c;
}

Json Currency::toJson() const
{
    Json j = Json::object();
    j["code"] = json::str(code);
    j["decimal_digit"] = decimalDigit;
    j["unit"] = json::str(unit);
    return j;
}

size_t qHash(const Currency &c, size_t seed)
{
    return qHashMulti(seed, c.code, c.decimalDigit, c.unit);
}

} // namespace brevane
