#pragma once

#include "app/domain/reference/currency.h"

#include <optional>

namespace brevane {

// The currency rate of the POS record. Its origin currency is the POS's main currency: the
// decimal places of every amount and the symbol shown with it. The destination and the two values
// serve the converted amounts of the printed documents.
struct CurrencyRate
{
    double originCurrencyValue = 0.0;
    std::optional<Currency> origin;
    double destinationCurrencyValue = 0.0;
    std::optional<Currency> destination;
    QString stdate;
    QString eddate;

    static CurrencyRate fromJson(const Json &j);
    Json toJson() const;

    bool operator==(const CurrencyRate &other) const;
};

size_t qHash(const CurrencyRate &r, size_t seed = 0);

} // namespace brevane
