#include "app/domain/pos.h"

namespace brevane {

namespace {

bool sameCurrency(const std::shared_ptr<const CurrencyRate> &a,
                  const std::shared_ptr<const CurrencyRate> &b)
{
    if (!a || !b)
        return !a && !b;
    return a == b || *a == *b;
}

} // namespace

Pos Pos::fromJson(const Json &j)
{
    Pos p;
    p.id = json::nullableTextOrInteger(j, "pos_no");
    const QString status = json::optString(j, "pos_status", toWire(PosStatus::Opened));
    const std::optional<PosStatus> parsed = fromWire<PosStatus>(status);
    if (!parsed)
        throw DecodeError("pos_status", "\"" + status.toStdString() +
                                            "\" is not a supported value (Opened, Closed)");
    p.status = *parsed;
    p.primaryPosCode = json::optString(j, "primary_pos_no");
    p.storeId = json::nullableTextOrInteger(j, "store_id");
    p.storeName = json::optString(j, "store_name");
    p.currentOpenDate = json::optString(j, "open_date");
    p.lastCheckNo = json::optInt(j, "last_check_no");
    p.lastReceiptNo = json::optInt(j, "last_reciept_no");
    p.lastSystemCheckNo = json::optInt(j, "last_system_check_no");
    p.lastOrderNo = json::optInt(j, "last_order_no");
    p.openCash = json::optDouble(j, "open_cash");
    p.isSettle = json::optBool(j, "is_settle");
    p.isPrimaryPosSettle = json::optBool(j, "is_primary_pos_settle");
    p.storeShortName = json::optString(j, "store_short_name");
    p.storePhone = json::optString(j, "store_phone");
    p.firstLineStoreAddress = json::optString(j, "first_line_store_address");
    p.secondLineStoreAddress = json::optString(j, "second_line_store_address");
    p.storeWebsite = json::optString(j, "store_website");
    p.brandId = json::optString(j, "brand_id");
    if (std::optional<CurrencyRate> rate =
            json::optRecord<CurrencyRate>(j, "currency", &CurrencyRate::fromJson))
        p.currency = std::make_shared<const CurrencyRate>(std::move(*rate));
    return p;
}

Json Pos::toJson() const
{
    Json j = Json::object();
    j["pos_no"] = json::nullable(id);
    j["pos_status"] = json::str(toWire(status));
    j["primary_pos_no"] = json::str(primaryPosCode);
    j["store_id"] = json::nullable(storeId);
    j["store_name"] = json::str(storeName);
    j["open_date"] = json::str(currentOpenDate);
    j["last_check_no"] = lastCheckNo;
    j["last_reciept_no"] = lastReceiptNo;
    j["last_system_check_no"] = lastSystemCheckNo;
    j["last_order_no"] = lastOrderNo;
    j["open_cash"] = openCash;
    j["is_settle"] = isSettle;
    j["is_primary_pos_settle"] = isPrimaryPosSettle;
    j["store_short_name"] = json::str(storeShortName);
    j["store_phone"] = json::str(storePhone);
    j["first_line_store_address"] = json::str(firstLineStoreAddress);
    j["second_line_store_address"] = json::str(secondLineStoreAddress);
    j["store_website"] = json::str(storeWebsite);
    j["brand_id"] = json::str(brandId);
    j["currency"] = currency ? currency->toJson() : Json(nullptr);
    return j;
}

bool Pos::operator==(const Pos &other) const
{
    return id == other.id && status == other.status && primaryPosCode == other.primaryPosCode &&
           storeId == other.storeId && currentOpenDate == other.currentOpenDate &&
           lastCheckNo == other.lastCheckNo && lastReceiptNo == other.lastReceiptNo &&
           lastSystemCheckNo == other.lastSystemCheckNo && lastOrderNo == other.lastOrderNo &&
           storeName == other.storeName && openCash == other.openCash &&
           isSettle == other.isSettle && isPrimaryPosSettle == other.isPrimaryPosSettle &&
           sameCurrency(currency, other.currency);
}

size_t qHash(const Pos &pos, size_t seed)
{
    seed = qHashMulti(seed, pos.id.value_or(QString()), pos.id.has_value(),
                      static_cast<int>(pos.status), pos.primaryPosCode,
                      pos.storeId.value_or(QString()), pos.storeId.has_value(), pos.currentOpenDate,
                      pos.lastCheckNo, pos.lastReceiptNo);
    seed = qHashMulti(seed, pos.lastSystemCheckNo, pos.lastOrderNo, pos.storeName, pos.openCash,
                      pos.isSettle, pos.isPrimaryPosSettle);
    return pos.currency ? qHash(*pos.currency, seed) : seed;
}

} // namespace brevane
