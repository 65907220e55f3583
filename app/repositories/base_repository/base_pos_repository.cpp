/*
 * Works out the store, POS and brand codes that repositories send and holds the one settings value
 * they share. Store and POS lookups try AppData first and fall back to the settings file, while a
 * brand comes either from AppData or from the shared value. Clients are built from a single
 * snapshot of that value, so a settings change made meanwhile affects only later clients.
 */
#include "app/repositories/base_repository/base_pos_repository.h"

#include "app/core/app_data.h"
#include "app/core/file_reader.h"
#include "app/core/platform.h"
#include "app/core/preference_keys.h"
#include "app/core/settings_value.h"
#include "app/core/shared_preferences_data.h"

#include <QUrl>

namespace brevane {

namespace {

// The static lives inside the function, so it is built on first use and does not depend on the
// initialization order of other files.
SettingsValue<BasePosRepository::Settings> &current()
{
    static SettingsValue<BasePosRepository::Settings> value;
    return value;
}

} // namespace

QString pathSegment(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QString BasePosRepository::getStoreNo() const
{
    // Only an absent value falls through to the file: a stored "" counts as present and is
    // returned.
    if (const auto &stored = AppData::instance().storeNo)
        return *stored;
    return FileReader::settings()->storeId.value_or(QString());
}

QString BasePosRepository::getPosNo() const
{
    if (const auto &stored = AppData::instance().posNo)
        return *stored;
    return FileReader::settings()->posNo.value_or(QString());
}

std::optional<QString> BasePosRepository::getBrandNo(bool useStoredBrand) const
{
    if (useStoredBrand)
        return AppData::instance().brandNo.value_or(QString());
    // Unlike the branch above, this can return nullopt, which lets a caller tell "not fetched yet"
    // from a POS whose brand is "".
    return settings()->currentBrandId;
}

QString BasePosRepository::getTerminalBrandNo() const
{
    return getBrandNo(Platform::isHandheld()).value_or(QString());
}

QCoro::Task<ApiClient> BasePosRepository::createClient()
{
    // Held across the co_await, so the reply caps set afterwards come from the same value as the
    // two timeouts.
    const std::shared_ptr<const Settings> values = settings();
    ApiClient client =
        co_await ApiClient::create(std::nullopt, values->connectTimeout, values->replyTimeout);
    client.setReplyCaps(values->replyCaps);
    co_return client;
}

std::shared_ptr<const BasePosRepository::Settings> BasePosRepository::settings()
{
    return current().get();
}

void BasePosRepository::setSettings(Settings next)
{
    current().replace(std::move(next));
}

void BasePosRepository::changeSettings(const std::function<void(Settings &)> &change)
{
    current().update(change);
}

QCoro::Task<Json> BasePosRepository::getSetting() const
{
    Json setting = Json::object();
    setting["LIMIT_TIME"] = nullptr;
    setting["CHANGE_TABLE"] = nullptr;

    if (const auto limit = co_await SharedPreferencesData::fetch(PreferenceKeys::LIMIT_TIME)) {
        // The stored type is tested instead of converting, so a text such as "30" is refused and
        // not read as 30.
        switch (limit->typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            setting["LIMIT_TIME"] = limit->toLongLong();
            break;
        default:
            throw SettingTypeError("LIMIT_TIME is not a whole number");
        }
    }
    if (const auto change = co_await SharedPreferencesData::fetch(PreferenceKeys::CHANGE_TABLE)) {
        if (change->typeId() != QMetaType::Bool)
            throw SettingTypeError("CHANGE_TABLE is not a boolean");
        setting["CHANGE_TABLE"] = change->toBool();
    }
    co_return setting;
}

} // namespace brevane
