#pragma once

#include "app/core/json_support.h"
#include "app/core/wire_enum.h"
#include "app/domain/reference/currency_rate.h"

#include <QHashFunctions>
#include <QString>

#include <memory>
#include <optional>

namespace brevane {

// Shift state of a POS.
BREVANE_WIRE_ENUM(PosStatus, Opened, Closed)

// The POS terminal this application runs as: its number and the store's primary POS, the state
// and business date of its shift, the store texts printed on every document, the brand, and the
// main currency with its exchange record. The main currency's decimal digits drive the rounding
// of every amount in the system.
struct Pos
{
    std::optional<QString> id;
    PosStatus status = PosStatus::Opened;
    QString primaryPosCode;
    std::optional<QString> storeId;
    QString storeName;
    // Business date of the open shift, "yyyyMMdd".
    QString currentOpenDate;
    qint64 lastCheckNo = 0;
    qint64 lastReceiptNo = 0;
    qint64 lastSystemCheckNo = 0;
    qint64 lastOrderNo = 0;
    double openCash = 0.0;
    bool isSettle = false;
    bool isPrimaryPosSettle = false;
    QString storeShortName;
    QString storePhone;
    QString firstLineStoreAddress;
    QString secondLineStoreAddress;
    QString storeWebsite;
    QString brandId;
    // The exchange record; copies of a record share it, and nothing changes it once decoded.
    std::shared_ptr<const CurrencyRate> currency;

    static Pos fromJson(const Json &j);
    Json toJson() const;
    // A copy for the POS opening to change; it shares the currency record.
    Pos clone() const { return *this; }

    // Equal records emit no new POS state, so every member that changes what the terminal does
    // takes part: the currency too, whose decimal digits drive all rounding.
    bool operator==(const Pos &other) const;
};

size_t qHash(const Pos &pos, size_t seed = 0);

} // namespace brevane
