#pragma once

#include "app/core/json_support.h"
#include "app/domain/pos.h"
#include "app/domain/reference/currency.h"

#include <QString>

#include <optional>

namespace brevane {

// The amounts of one printed document, in the POS's currencies: the main currency (decimal
// places and symbol of every amount) and, for the template documents, the second currency that
// amounts are also given in. A POS without a currency rate prints whole amounts without symbol.
class DocumentMoney
{
public:
    explicit DocumentMoney(const Pos &pos);

    const std::optional<Currency> &origin() const { return m_origin; }
    const std::optional<Currency> &destination() const { return m_destination; }
    int digits() const { return m_origin ? m_origin->decimalDigit : 0; }
    // The second currency's value of one unit of the main currency; 0 when the rate has no
    // usable main-currency value.
    double rate() const { return m_rate; }

    // Built-in layouts: the main currency's decimals, with its symbol when IS_SHOW_CURRENCY is on.
    QString withSymbol(double amount) const;
    // Templates: the main currency's decimals, grouped, no symbol.
    QString plain(double amount) const;
    // Templates: the amount in the second currency, with its decimals (none without one).
    QString converted(double amount) const;
    // The rate as a whole number, grouped.
    QString rateText() const;

    Json plainJson(double amount) const { return json::str(plain(amount)); }
    Json convertedJson(double amount) const { return json::str(converted(amount)); }
    // The main currency's unit, and the second's (null without a second currency).
    Json originUnit() const;
    Json destinationUnit() const;
    // Adds "originCurrency" and "destinationCurrency" to a template map.
    void addUnits(Json &map) const;
    // A template's named amount: {"name", "value", "valueConvert"} with both units.
    Json amountMap(const QString &name, double amount) const;

private:
    std::optional<Currency> m_origin;
    std::optional<Currency> m_destination;
    double m_rate = 0;
};

} // namespace brevane
