/*
 * Turns plain amounts into the text and JSON values a printed document shows, in two currencies.
 * The constructor takes both currencies and one rate from the Pos, and the formatting methods work
 * from these alone. The template maps are built from the same formatters, so the value and its
 * converted twin come from one amount.
 */
#include "app/printing/documents/document_money.h"

#include "app/core/pipe.h"
#include "app/printing/printer_util.h"

#include <cmath>

namespace brevane {

DocumentMoney::DocumentMoney(const Pos &pos)
{
    if (!pos.currency)
        return;
    m_origin = pos.currency->origin;
    m_destination = pos.currency->destination;
    // A rate without a main-currency value converts nothing rather than dividing by zero.
    if (pos.currency->originCurrencyValue > 0)
        m_rate = pos.currency->destinationCurrencyValue / pos.currency->originCurrencyValue;
}

QString DocumentMoney::withSymbol(double amount) const
{
    return PrinterUtil::amountWithSymbol(amount, m_origin);
}

QString DocumentMoney::plain(double amount) const
{
    return Pipe::currencyFormat(amount, digits());
}

QString DocumentMoney::converted(double amount) const
{
    // With 1 main unit set against 25000 of the second currency, the rate is 25000 and an amount
    // of 2 gives 50000.
    const double value = amount * m_rate;
    // An infinite or NaN product is shown as 0.
    return Pipe::currencyFormat(std::isfinite(value) ? value : 0,
                                m_destination ? m_destination->decimalDigit : 0);
}

QString DocumentMoney::rateText() const
{
    return Pipe::currencyFormat(m_rate, 0);
}

Json DocumentMoney::originUnit() const
{
    return json::str(m_origin ? m_origin->unit : QString());
}

Json DocumentMoney::destinationUnit() const
{
    return m_destination ? json::str(m_destination->unit) : Json();
}

void DocumentMoney::addUnits(Json &map) const
{
    map["originCurrency"] = originUnit();
    map["destinationCurrency"] = destinationUnit();
}

Json DocumentMoney::amountMap(const QString &name, double amount) const
{
    Json map;
    map["name"] = json::str(name);
    map["value"] = plainJson(amount);
    map["valueConvert"] = convertedJson(amount);
    addUnits(map);
    return map;
}

} // namespace brevane
