/*
 * Converts the display preferences to and from a JSON record and merges partial changes into them.
 * Reading a record is strict about missing keys, while a change may leave keys out; both paths
 * share the same kind checks. The key constants serve writing and reading alike, so renaming one
 * makes records stored under the old key unreadable.
 */
#include "app/application/mobile_setting/mobile_setting_data.h"

namespace brevane {

namespace {

constexpr const char *kColumnDisplayName = "columnDisplayName";
constexpr const char *kBeforeMinus = "beforeMinus";
constexpr const char *kAfterMinus = "afterMinus";

QString textOf(const Json &value, const char *key)
{
    // wrongKind leaves by throwing, so the conversion below runs on strings alone.
    if (!value.is_string())
        json::wrongKind(key, "text", value);
    return QString::fromStdString(value.get<std::string>());
}

qint64 wholeNumberOf(const Json &value, const char *key)
{
    // A number written with a fraction is refused even when it is whole: 30 passes, 30.0 and "30"
    // do not.
    if (!value.is_number_integer())
        json::wrongKind(key, "whole number", value);
    return value.get<qint64>();
}

const Json &required(const Json &json, const char *key)
{
    const Json *value = json::find(json, key);
    if (!value)
        throw DecodeError(key, "missing");
    return *value;
}

} // namespace

Json MobileSettingData::toJson() const
{
    Json json = Json::object();
    json[kColumnDisplayName] = columnDisplayName.toStdString();
    json[kBeforeMinus] = beforeMinus;
    json[kAfterMinus] = afterMinus;
    return json;
}

MobileSettingData MobileSettingData::fromJson(const Json &json)
{
    if (!json.is_object())
        json::wrongKind("MobileSettingData", "object", json);
    MobileSettingData data;
    data.columnDisplayName = textOf(required(json, kColumnDisplayName), kColumnDisplayName);
    data.beforeMinus = wholeNumberOf(required(json, kBeforeMinus), kBeforeMinus);
    data.afterMinus = wholeNumberOf(required(json, kAfterMinus), kAfterMinus);
    return data;
}

MobileSettingData MobileSettingData::assign(const Json &changes) const
{
    if (!changes.is_object())
        json::wrongKind("changes", "object", changes);
    // Edits a copy, so this record is untouched if a later value throws. With 30 and 30 minutes,
    // {"beforeMinus": 45, "afterMinus": null} gives 45 and 30.
    MobileSettingData next = *this;
    // Testing for absence first keeps at() from throwing its own out-of-range error, which callers
    // catching DecodeError would miss.
    if (!json::isAbsent(changes, kColumnDisplayName))
        next.columnDisplayName = textOf(changes.at(kColumnDisplayName), kColumnDisplayName);
    if (!json::isAbsent(changes, kBeforeMinus))
        next.beforeMinus = wholeNumberOf(changes.at(kBeforeMinus), kBeforeMinus);
    if (!json::isAbsent(changes, kAfterMinus))
        next.afterMinus = wholeNumberOf(changes.at(kAfterMinus), kAfterMinus);
    return next;
}

} // namespace brevane
