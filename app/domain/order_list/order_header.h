#pragma once

#include "app/core/json_support.h"
#include "app/core/shared_enums.h"
#include "app/domain/table/table.h"

#include <QRgb>
#include <QString>
#include <QStringList>

#include <optional>

namespace brevane {

// One row of the day's order list: an order's keys, tables, guests, state, print state, staff,
// customer name, totals and payments, and its link to the reservation service, without its
// lines. A header made from the four keys alone asks for one order's detail.
struct OrderHeader
{
    OrderHeader() = default;
    OrderHeader(QString openDate, std::optional<qint64> orderCode, QString storeCode,
                QString tableCode);

    Json id; // the server's record id, as received (null when absent)
    QString storeCode;
    QString primaryPosId; // the POS that opened the order
    QString posId;
    QString tableCode;
    // The main table's name; "~" for a shared table once decoded.
    std::optional<QString> tableName;
    // The code of an outside ordering party, shown in brackets after the order number.
    std::optional<QString> thirdPartCode;
    QString oldTableId;
    QString startTime; // "open_at"
    QString guestAttribute;
    QString openDate;
    std::optional<qint64> orderCode; // "order_sequence"
    qint64 guest = 0;
    double totalByPrice = 0.0;
    double itemDiscountByPrice = 0.0;
    double itemDiscountExcludeVAT = 0.0;
    double billDiscountByPrice = 0.0;
    double billDiscountExcludeVAT = 0.0;
    double taxExclude = 0.0;
    double taxInclude = 0.0;
    double totalAmount = 0.0;
    double totalTaxExclude = 0.0;
    QString orderType; // "eat_in" for a table order
    QString paymentAt;
    std::optional<QString> startAt;
    double totalTaxInclude = 0.0;
    QString status; // the status text as the server gives it
    bool isPaid = false;
    bool isDelete = false;
    QString regionCode; // "race"
    double totalByPriceExcludeTax = 0.0;
    double coupon = 0.0;
    double change = 0.0;
    double cashAmount = 0.0;
    double tip = 0.0;
    double other = 0.0;
    double cash = 0.0; // "cash_received"
    double credit = 0.0;
    double emoney = 0.0;
    QString orderBy = QStringLiteral("0");
    double accountReceivable = 0.0;
    qint64 countItems = 0;
    bool isCheck = false;
    bool isEmoney = false;
    bool isMappingTC = false;  // linked to tables of the reservation service
    bool isConflictTC = false; // that link is in conflict
    PrintStatus printStatus = PrintStatus::Null;
    std::optional<QString> fullName;               // the customer's
    std::optional<QStringList> externalTablenames; // the reservation service's table names
    std::optional<QStringList> internalTablenames; // the order's further POS tables
    qint64 checkNumber = 0;
    OrderStatus orderStatus = OrderStatus::Ready;
    QString staffName;
    bool selected = false;      // the row is selected in the desktop grid
    std::optional<Table> table; // the main table
    bool isSplit = false;       // "is_joined_table": the order joins several tables

    static OrderHeader fromJson(const Json &j);
    Json toJson() const;

    // The state as the list filters compare it: "tablecheck_conflict" or "tablecheck" for an
    // escorted order linked to the reservation service, else the status name.
    QString getOrderStatusString() const;
    QRgb getOrderStatusColor() const;
    // The order number with at least three digits: 7 gives "007"; none gives "000".
    QString getOrderNumberFormat() const;
    // "Paid HH:mm" for a paid table order, else "".
    QString getFinishTime() const;
    // The tables of the row: the reservation service's names and the POS tables for a linked
    // order ("A1,A2 ~ 3,4"), " ~ ???" after them for a link in conflict, "~" without a table.
    QString getDisplayTableName() const;
    // The tables, then " - " and the customer's name when there is one.
    QString getOrderTitle() const;

    bool operator==(const OrderHeader &o) const;
};

size_t qHash(const OrderHeader &h, size_t seed = 0);

} // namespace brevane
