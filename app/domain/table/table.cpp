/*
 * Decodes a floor table from JSON, encodes it again, and derives what the floor shows of it:
 * header colour, status label and code text. Decoding copies the received status into
 * serverStatus, which has no row in the field table; keep() later changes status alone, so the two
 * can be compared. The code stays a JSON value, which keeps the text "12" and the number 12
 * distinct.
 */
#include "app/domain/table/table.h"

#include "app/core/common_color.h"
#include "app/core/record_fields.h"

namespace brevane {

namespace {

// "table_code": a text or a number, kept as received.
std::optional<Json> readTableCode(const char *key, const Json &v)
{
    // idText relies on this check: it treats whatever is not a string as a number.
    if (!v.is_string() && !v.is_number())
        json::wrongKind(key, "text or number", v);
    return v;
}

} // namespace

// Rows without Compared are read and written but left out of equality, so moving or resizing a
// table on the plan leaves it equal to its earlier state.
BREVANE_RECORD_FIELDS(
    kTableFields, field(&Table::id, "table_code", Compared).readWith(readTableCode),
    field(&Table::name, "table_name", Compared), field(&Table::status, "table_status", Compared),
    field(&Table::type, "table_type", Compared), field(&Table::tagNumber, "tag_number"),
    field(&Table::tagName, "tag_name", Compared), field(&Table::areaCode, "area_code", Compared),
    field(&Table::areaName, "area_name", Compared), field(&Table::order, "order", Compared),
    field(&Table::tablePosX, "table_pos_x"), field(&Table::tablePosY, "table_pos_y"),
    field(&Table::tableWidth, "table_width"), field(&Table::tableHeight, "table_height"))

Table Table::fromJson(const Json &j)
{
    Table t = record::decode<Table>(j, kTableFields);
    // Has to follow the decoding; before it, status still holds its default, Escort.
    t.serverStatus = t.status;
    // The replacement is lasting: toJson writes "~" as the table's name, not the name received.
    if (t.name.isEmpty() || t.name == QLatin1String("SHARING_TABLE"))
        t.name = QStringLiteral("~");
    return t;
}

Json Table::toJson() const
{
    return record::encode(*this, kTableFields);
}

void Table::keep()
{
    // The else matters: two separate ifs would turn Keep into Ready and straight back into Keep.
    // Calling keep() twice on a ready table restores Ready, so it matches serverStatus again.
    if (status == TableStatus::Keep)
        status = TableStatus::Ready;
    else if (status == TableStatus::Ready)
        status = TableStatus::Keep;
}

QRgb Table::getColorHeader() const
{
    switch (status) {
    case TableStatus::Ready:
        return CommonColor::tableReady;
    case TableStatus::reserved:
    case TableStatus::Keep:
        return CommonColor::tableReserved;
    case TableStatus::Order:
        return CommonColor::tableOrder;
    case TableStatus::Check:
        return CommonColor::tableCheck;
    case TableStatus::clearing:
        return CommonColor::tableClearing;
    case TableStatus::momo:
        return CommonColor::tableMomo;
    case TableStatus::tto_check:
        return CommonColor::ttcheck;
    case TableStatus::Escort:
        return CommonColor::tableEscort;
    case TableStatus::merge:
        return CommonColor::tableMerge;
    case TableStatus::busy:
        return CommonColor::tableBusy;
    case TableStatus::PrintError:
        return CommonColor::printError;
    case TableStatus::PrintCheck:
    case TableStatus::CheckBill:
        return CommonColor::printCheck;
    }
    // Reached only by a value outside the cases above. The switch has no default, which lets a
    // compiler warn when a new status lacks a colour.
    return CommonColor::tableEscort;
}

QString Table::idText() const
{
    if (!id)
        return QString();
    if (id->is_string())
        return json::toQString(*id);
    // A number's JSON form is its digits; a string dumped this way would come out in quotes, hence
    // the branch above.
    return QString::fromStdString(id->dump());
}

QString Table::toString() const
{
    return QStringLiteral("Table id: ") + (id ? idText() : QStringLiteral("null"));
}

BREVANE_RECORD_EQUALITY(Table, kTableFields)

QString tableStatusLabel(TableStatus status)
{
    // Labels and header colours group statuses differently: merge and busy read "Ready" here but
    // have their own colours, while PrintCheck and CheckBill share a colour but not a label.
    switch (status) {
    case TableStatus::Ready:
    case TableStatus::merge:
    case TableStatus::busy:
        return QStringLiteral("Ready");
    case TableStatus::reserved:
    case TableStatus::Keep:
        return QStringLiteral("Reserved");
    case TableStatus::Order:
        return QStringLiteral("Order");
    case TableStatus::Check:
        return QStringLiteral("Check");
    case TableStatus::clearing:
        return QStringLiteral("Clearing");
    case TableStatus::momo:
        return QStringLiteral("Momo");
    case TableStatus::tto_check:
        return QStringLiteral("TTO Check");
    case TableStatus::Escort:
        return QStringLiteral("Escort");
    case TableStatus::PrintError:
        return QStringLiteral("PrintError");
    case TableStatus::PrintCheck:
        return QStringLiteral("PrintCheck");
    case TableStatus::CheckBill:
        return QStringLiteral("BillCheck");
    }
    return {};
}

} // namespace brevane
