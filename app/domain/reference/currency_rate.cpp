#include "app/domain/reference/currency_rate.h"

namespace brevane {

CurrencyRate CurrencyRate::fromJson(const Json &j)
{
    CurrencyRate r;
    r.originCurrencyValue = json::reqDouble(j, "origin_currency_value");
    r.origin = json::optRecord<Currency>(j, "origin", Currency::fromJson);
    r.destinationCurrencyValue = json::reqDouble(j, "destination_currency_value");
    r.destination = json::optRecord<Currency>(j, "destination", Currency::fromJson);
    r.stdate = json::reqString(j, "stdate");
    r.eddate = json::reqString(j, "eddate");
    return r;
}

Json CurrencyRate::toJson() const
{
    Json j = Json::object();
    j["origin_currency_value"] = originCurrencyValue;
    j["origin"] = origin ? origin->toJson() : Json(nullptr);
    j["destination_currency_value"] = destinationCurrencyValue;
    j["destination"] = destination ? destination->toJson() : Json(nullptr);
    j["stdate"] = json::str(stdate);
    j["eddate"] = json::str(eddate);
    return j;
}

size_t qHash(const CurrencyRate &r, size_t seed)
{
    seed = qHashMulti(seed, r.originCurrencyValue, r.destinationCurrencyValue, r.stdate, r.eddate);
    if (r.origin)
        seed = qHash(*r.origin, seed);
    if (r.destination)
        seed = qHash(*r.destination, seed ^ 0x9e3779b9U);
    return seed;
}

} // namespace brevane
