/*
 * Keeps each value and its type tag side by side: save() classifies a QVariant, writes it in one
 * form per kind and adds the tag under `types/`; fetch() reads both and lets restore() rebuild the
 * value. The typed readers call fetch() and then check the type they got. USER_TOKEN branches off
 * early in fetch() and save(), and fetch() turns to a plain copy when the credential store has
 * none.
 */
#include "app/core/shared_preferences_data.h"

#include "app/core/app_paths.h"
#include "app/core/credential_store.h"

#include <QSettings>
#include <QStringList>

namespace brevane {

namespace {

// INI files keep only text, so the type of each value is kept beside it.
const QString kTypeGroup = QStringLiteral("types/");

enum class StoredType { Texts, Text, Number, Whole, Flag };

// Groups the Qt types into five kinds, so an int and a qint64 are both Whole, and a float and a
// double both Number. None means the store refuses the value.
std::optional<StoredType> typeOf(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QStringList:
        return StoredType::Texts;
    case QMetaType::QString:
        return StoredType::Text;
    case QMetaType::Double:
    case QMetaType::Float:
        return StoredType::Number;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return StoredType::Whole;
    case QMetaType::Bool:
        return StoredType::Flag;
    default:
        return std::nullopt;
    }
}

// These texts end up in the settings file and restore() compares against the same ones, so a name
// changed on one side only makes stored values come back untyped.
QString typeName(StoredType type)
{
    switch (type) {
    case StoredType::Texts:
        return QStringLiteral("texts");
    case StoredType::Text:
        return QStringLiteral("text");
    case StoredType::Number:
        return QStringLiteral("number");
    case StoredType::Whole:
        return QStringLiteral("whole");
    case StoredType::Flag:
        break;
    }
    return QStringLiteral("flag");
}

// Rebuilds a value from what the file gives: with tag `whole` the text "42" becomes the qint64 42,
// with `flag` the text "true" becomes true and everything else false. An entry with no known tag
// comes back as read.
QVariant restore(const QVariant &raw, const QString &type)
{
    if (type == QLatin1String("texts")) {
        if (raw.typeId() == QMetaType::QStringList)
            return raw;
        // An empty list or a single text reads back from the file as a text.
        const QString one = raw.toString();
        return one.isEmpty() ? QStringList() : QStringList{one};
    }
    if (type == QLatin1String("number"))
        return raw.toDouble();
    if (type == QLatin1String("whole"))
        return raw.toLongLong();
    if (type == QLatin1String("flag"))
        return raw.toString() == QLatin1String("true");
    // QSettings reads an unquoted comma in an INI value as a list separator, so the parts are
    // joined into one text again.
    if (type == QLatin1String("text") && raw.typeId() == QMetaType::QStringList)
        return raw.toStringList().join(QLatin1String(", "));
    return raw;
}

bool isToken(const QString &key)
{
    return key == PreferenceKeys::USER_TOKEN;
}

// A token that an earlier installation kept in the plain preferences moves to the credential
// store and leaves the plain file.
QCoro::Task<std::optional<QString>> migratePlainToken()
{
    auto settings = AppPaths::openPreferences();
    if (!settings->contains(PreferenceKeys::USER_TOKEN))
        co_return std::nullopt;
    const QString token = settings->value(PreferenceKeys::USER_TOKEN).toString();
    settings.reset();
    co_await CredentialStore::instance().write(PreferenceKeys::USER_TOKEN, token);
    // The plain copy goes only after the write has completed; if that throws, the token is still
    // there for the next try.
    auto again = AppPaths::openPreferences();
    again->remove(PreferenceKeys::USER_TOKEN);
    again->remove(kTypeGroup + PreferenceKeys::USER_TOKEN);
    co_return token;
}

} // namespace

bool SharedPreferencesData::isStorable(const QVariant &value)
{
    return value.isValid() && typeOf(value).has_value();
}

QCoro::Task<std::optional<QVariant>> SharedPreferencesData::fetch(const QString &key)
{
    if (isToken(key)) {
        auto token = co_await CredentialStore::instance().read(key);
        if (!token)
            token = co_await migratePlainToken();
        if (!token)
            co_return std::nullopt;
        co_return QVariant(*token);
    }
    auto settings = AppPaths::openPreferences();
    if (!settings->contains(key))
        co_return std::nullopt;
    const QVariant raw = settings->value(key);
    const QString type = settings->value(kTypeGroup + key).toString();
    co_return restore(raw, type);
}

QCoro::Task<bool> SharedPreferencesData::save(const QString &key, const QVariant &value)
{
    const auto type = value.isValid() ? typeOf(value) : std::nullopt;
    if (!type)
        co_return false;
    if (isToken(key)) {
        if (*type != StoredType::Text)
            co_return false;
        co_await CredentialStore::instance().write(key, value.toString());
        // A plain copy left behind would be picked up by migratePlainToken() once the credential
        // store has no token.
        auto settings = AppPaths::openPreferences();
        settings->remove(key);
        settings->remove(kTypeGroup + key);
        co_return true;
    }
    auto settings = AppPaths::openPreferences();
    switch (*type) {
    case StoredType::Texts:
        settings->setValue(key, value.toStringList());
        break;
    case StoredType::Number:
        settings->setValue(key, value.toDouble());
        break;
    case StoredType::Whole:
        settings->setValue(key, value.toLongLong());
        break;
    case StoredType::Flag:
        settings->setValue(key, value.toBool());
        break;
    case StoredType::Text:
        settings->setValue(key, value.toString());
        break;
    }
    settings->setValue(kTypeGroup + key, typeName(*type));
    settings->sync();
    co_return true;
}

// Each save finishes before the next starts, so for a repeated key the last storable value stays.
// A refused entry does not stop the ones after it. The caller keeps `entries` alive until the task
// completes.
QCoro::Task<> SharedPreferencesData::saveMap(const QList<QPair<QString, QVariant>> &entries)
{
    for (const auto &[key, value] : entries)
        co_await save(key, value);
}

QCoro::Task<> SharedPreferencesData::clear()
{
    co_await CredentialStore::instance().remove(PreferenceKeys::USER_TOKEN);
    // Both places are emptied, or the next fetch() would move the plain token back into the
    // credential store.
    auto settings = AppPaths::openPreferences();
    settings->remove(PreferenceKeys::USER_TOKEN);
    settings->remove(kTypeGroup + PreferenceKeys::USER_TOKEN);
}

QCoro::Task<std::optional<QString>> SharedPreferencesData::fetchString(const QString &key)
{
    const auto value = co_await fetch(key);
    if (!value || value->typeId() != QMetaType::QString)
        co_return std::nullopt;
    co_return value->toString();
}

QCoro::Task<std::optional<bool>> SharedPreferencesData::fetchBool(const QString &key)
{
    const auto value = co_await fetch(key);
    if (!value || value->typeId() != QMetaType::Bool)
        co_return std::nullopt;
    co_return value->toBool();
}

QCoro::Task<std::optional<qint64>> SharedPreferencesData::fetchInt(const QString &key)
{
    const auto value = co_await fetch(key);
    // Checking for LongLong alone is enough because restore() turns every `whole` value into that
    // type, even one saved as an int.
    if (!value || value->typeId() != QMetaType::LongLong)
        co_return std::nullopt;
    co_return value->toLongLong();
}

} // namespace brevane
