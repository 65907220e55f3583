#include "app/domain/table/table.h"

#include "app/core/common_color.h"
#include "app/core/json_support.h"

#include <tuple>

namespace brevane {

namespace {

auto comparedFields(const Table &t)
{
    return std::tie(t.id, t.name, t.status, t.order, t.type, t.tagName, t.areaCode, t.areaName);
}

} // namespace

Table Table::fromJson(const Json &j)
{
    Table t;
    if (const Json *code = json::find(j, "table_code"); code && !code->is_null()) {
        if (!code->is_string() && !code->is_number())
            json::wrongKind("table_code", "text or number", *code);
        t.id = *code;
    }
    t.name = json::optString(j, "table_name");
    t.status = json::optEnum<TableStatus>(j, "table_status", TableStatus::Escort);
    t.type = json::optString(j, "table_type");
    t.tagNumber = json::optString(j, "tag_number");
    t.tagName = json::optString(j, "tag_name");
    t.areaCode = json::optString(j, "area_code");
    t.areaName = json::optString(j, "area_name");
    t.order = json::optRecord<Order>(j, "order", Order::fromJson);
    t.tablePosX = json::optInt(j, "table_pos_x");
    t.tablePosY = json::optInt(j, "table_pos_y");
    t.tableWidth = json::optInt(j, "table_width");
    t.tableHeight = json::optInt(j, "table_height");
    t.serverStatus = t.status;
    if (t.name.isEmpty() || t.name == QLatin1String("SHARING_TABLE"))
        t.name = QStringLiteral("~");
    return t;
}

Json Table::toJson() const
{
    Json j = Json::object();
    j["table_code"] = id ? *id : Json(nullptr);
    j["table_name"] = json::str(name);
    j["table_status"] = json::enumName(status);
    j["table_type"] = json::str(type);
    j["tag_number"] = json::str(tagNumber);
    j["tag_name"] = json::str(tagName);
    j["area_code"] = json::str(areaCode);
    j["area_name"] = json::str(areaName);
    j["order"] = order ? order->toJson() : Json(nullptr);
    j["table_pos_x"] = tablePosX;
    j["table_pos_y"] = tablePosY;
    j["table_width"] = tableWidth;
    j["table_height"] = tableHeight;
    return j;
}

void Table::keep()
{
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
        return qRgb(188, 170, 164);
    case TableStatus::momo:
        return CommonColor::tableMomo;
    case TableStatus::tto_check:
        return CommonColor::ttcheck;
    case TableStatus::Escort:
        return CommonColor::tableEscort;
    case TableStatus::merge:
        return CommonColor::tableMerge;
    case TableStatus::busy:
        return qRgb(239, 235, 233);
    case TableStatus::PrintError:
        return CommonColor::printError;
    case TableStatus::PrintCheck:
    case TableStatus::CheckBill:
        return CommonColor::printCheck;
    }
    return CommonColor::tableEscort;
}

QString Table::idText() const
{
    if (!id)
        return QString();
    if (id->is_string())
        return json::toQString(*id);
    return QString::fromStdString(id->dump());
}

QString Table::toString() const
{
    return QStringLiteral("Table id: ") + (id ? idText() : QStringLiteral("null"));
}

bool Table::operator==(const Table &o) const
{
    return comparedFields(*this) == comparedFields(o);
}

size_t qHash(const Table &t, size_t seed)
{
    seed = qHashMulti(seed, t.id.has_value(), static_cast<int>(t.status), t.name, t.type, t.tagName,
                      t.areaCode, t.areaName);
    // Equal codes hash alike: 12 and 12.0 are one number.
    if (t.id)
        seed = t.id->is_number() ? qHashMulti(seed, t.id->get<double>())
                                 : qHashMulti(seed, t.idText());
    if (t.order)
        seed = qHash(*t.order, seed);
    return seed;
}

} // namespace brevane
