/*
 * Loads the terminal's configuration, checks it and publishes it as one settings object. Start-up
 * takes the text from the application's own folder, or else from the bundled asset or the desktop
 * file, fills missing keys from the defaults, decodes everything and writes the result back.
 * init() therefore has to finish before settings() gives configured values. Changes made later
 * stay in memory until saveConfig() runs. The published settings and the remembered file path are
 * shared by all the static methods.
 */
#include "app/core/file_reader.h"
#include "app/core/core_log.h"

#include "app/core/app_paths.h"
#include "app/core/constants.h"
#include "app/core/platform.h"
#include "app/core/settings_value.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <limits>

namespace brevane {

namespace {

const QString kConfigName = QStringLiteral("config.json");
const QString kHandheldAsset = QStringLiteral(":/assets/config.json");
const QString kDefaultAsset = QStringLiteral(":/assets/config/config.json");

// Empty means that the bundled default asset is used.
QString g_defaultConfigurationPath;
// The file the configuration was read from, where it is written back; empty before the read.
QString g_readFrom;

SettingsValue<FileReader::Settings> &current()
{
    static SettingsValue<FileReader::Settings> value;
    return value;
}

QString desktopConfigPath()
{
    return QDir(AppPaths::brvDir()).filePath(kConfigName);
}

// Throws when there is no folder, since joining the name to an empty folder would give a path
// relative to the working directory.
QString customPath(const QString &name)
{
    const QString folder = AppPaths::customDevicePath();
    if (folder.isEmpty())
        throw ConfigFileError(name, {}, "this device gives the application no folder of its own");
    return QDir(folder).filePath(name);
}

QByteArray readWhole(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        throw ConfigFileError(path, {}, "the file does not exist");
    if (!file.open(QIODevice::ReadOnly))
        throw ConfigFileError(path, {}, "cannot be read: " + file.errorString().toStdString());
    return file.readAll();
}

// Written to a temporary file beside the target and renamed over it, so a crash mid-write
// leaves either the old file or the new one, never a broken one.
void writeAtomically(const QString &path, const QByteArray &content)
{
    // QSaveFile does not create folders. A failure here shows up when the file is opened just
    // below.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    // The steps run left to right and stop at the first failure. Only commit() replaces the
    // target; without it the temporary file is thrown away and the old file stays.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit())
        throw ConfigFileError(path, {}, "cannot be written: " + file.errorString().toStdString());
}

Json parseObject(const QByteArray &text, const QString &file)
{
    Json parsed;
    try {
        parsed = Json::parse(text.constData(), text.constData() + text.size());
    } catch (const Json::parse_error &e) {
        throw ConfigFileError(file, {}, std::string("is not valid JSON: ") + e.what());
    }
    // Valid JSON such as a list or a bare number is refused too, because the settings are looked
    // up by key.
    if (!parsed.is_object())
        throw ConfigFileError(file, {}, "is not a JSON object");
    return parsed;
}

// A required key must be present and not null.
const Json &required(const Json &j, const char *key)
{
    const Json *v = json::find(j, key);
    if (!v)
        throw DecodeError(key, "required key is missing");
    if (v->is_null())
        throw DecodeError(key, "required key is null");
    return *v;
}

QString requiredText(const Json &j, const char *key)
{
    // Called for its checks alone, so that a missing or null key is reported before the text is
    // read.
    required(j, key);
    return json::reqString(j, key);
}

bool requiredBool(const Json &j, const char *key)
{
    const Json &v = required(j, key);
    if (!v.is_boolean())
        json::wrongKind(key, "true or false", v);
    return v.get<bool>();
}

int requiredInt(const Json &j, const char *key)
{
    // The range is checked on the 64-bit value, before narrowing. For example 3000000000 is above
    // the int maximum of 2147483647 and throws instead of turning into another number.
    const qint64 value = json::intValue(key, required(j, key));
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        throw DecodeError(key, "whole number out of range");
    return static_cast<int>(value);
}

// Decodes a list of objects. One bad entry fails the whole list, and nothing is skipped.
template <class T, class Decode>
QList<T> requiredList(const Json &j, const char *key, Decode &&decode)
{
    const Json &v = required(j, key);
    if (!v.is_array())
        json::wrongKind(key, "list", v);
    QList<T> out;
    out.reserve(static_cast<qsizetype>(v.size()));
    for (std::size_t i = 0; i < v.size(); ++i) {
        // Names the entry by its zero-based position. A problem at languageCode in the second
        // language is reported as LANGUAGE_SUPPORT[1].languageCode.
        const std::string at = std::string(key) + "[" + std::to_string(i) + "]";
        if (!v[i].is_object())
            throw DecodeError(at, "expected object, got " + json::kindName(v[i]));
        try {
            out.append(decode(v[i]));
        } catch (const DecodeError &e) {
            throw DecodeError(at + "." + e.path(), e.problem());
        }
    }
    return out;
}

// In the order the values are read; it decides which bad key is reported first.
FileReader::Settings readValues(const Json &c)
{
    // Filled completely before it is returned; the first bad key throws and the partial values are
    // dropped. Keys read with the nullable helpers become empty optionals, while those read with
    // the required ones must hold a value.
    FileReader::Settings v;
    v.apiBaseUrl = json::nullableString(c, "API_BASE_URL");
    v.secondDisplayUrl = json::nullableString(c, "SECOND_DISPLAY_URL");
    v.posNo = json::nullableString(c, "POS_NO");
    v.storeId = json::nullableString(c, "STORE_ID");
    v.mainCurrency = json::nullableString(c, "MAIN_CURRENCY");
    v.orderByHandy = requiredText(c, "ORDER_BY_HANDY");
    v.apiGetLatestVersion = requiredText(c, "API_GET_LATEST_VERSION");
    v.urlFtpDownloadLatestVersion = requiredText(c, "URL_FTP_DOWNLOAD_LATEST_VERSION");
    v.screenResolution =
        requiredList<ScreenResolution>(c, "SCREEN_RESOLUTION", ScreenResolution::fromJson);
    v.numberOfTableItems = requiredInt(c, "NUMBER_OF_TABLE_ITEMS");
    v.timeInterval = requiredInt(c, "TIME_INTERVAL");
    v.tableIsOutletMode = requiredBool(c, "TABLE_IS_OUTLET_MODE");
    v.checkTypeSoldOut = requiredText(c, "CHECK_TYPE_SOLD_OUT");
    v.useCashType = requiredBool(c, "USE_CASH_TYPE");
    v.dateFormat = requiredText(c, "DATE_FORMAT");
    v.dateTimeFormat = requiredText(c, "DATE_TIME_FORMAT");
    v.languageSupportInit = requiredList<AppLocale>(c, "LANGUAGE_SUPPORT", AppLocale::fromJson);
    v.isOrderListFirst = requiredBool(c, "IS_ORDER_LIST_FIRST");
    v.idleTime = requiredInt(c, "IDLE_TIME");
    v.isShowOnScreenKeyboard = requiredBool(c, "IS_SHOW_ON_SCREEN_KEYBOARD");
    v.isSplitBill = json::nullableBool(c, "IS_SPLIT_BILL");
    // Unlike IS_SPLIT_BILL, an absent value isn't kept as such: it becomes false and is written
    // back as false.
    v.isMultiNational = json::nullableBool(c, "IS_MULTI_NATIONAL").value_or(false);
    v.subLanguageApplied = json::nullableString(c, "SUB_LANGUAGE_APPLIED");
    v.secondDisplay = json::nullableBool(c, "SECOND_DISPLAY");
    // Two lists are kept on purpose. languageSupport gains the fallback English for use in the
    // program, while languageSupportInit stays as configured and is the one written back. Saving
    // the longer list would add another English at every start.
    v.languageSupport = v.languageSupportInit;
    v.languageSupport.append(fallbackLanguage());
    return v;
}

Json nullableText(const std::optional<QString> &s)
{
    return json::nullable(s);
}

Json nullableFlag(const std::optional<bool> &b)
{
    // An empty optional is written as JSON null, so the key stays in the file and the defaults do
    // not fill it at the next start.
    return b ? Json(*b) : Json(nullptr);
}

} // namespace

// Builds the message in one of two forms. With a key it reads like "config.json: TIME_INTERVAL:
// required key is missing"; without one, the full path in native form stands in place of the key.
ConfigFileError::ConfigFileError(const QString &file, const std::string &key,
                                 const std::string &problem)
    : std::runtime_error(QFileInfo(file).fileName().toStdString() + ": " +
                         (key.empty() ? QDir::toNativeSeparators(file).toStdString() + " " + problem
                                      : key + ": " + problem)),
      m_file(file), m_key(key)
{
}

// Adds only the top-level keys that the target lacks. Given a target with IDLE_TIME 5 and POS_NO
// null, and defaults with IDLE_TIME 60, POS_NO "1" and TIME_INTERVAL 30, the result keeps 5 and
// null and gains 30. Nested objects and lists are not merged, and nothing happens unless both
// sides are objects.
void mergeJson(Json &target, const Json &defaults)
{
    if (!target.is_object() || !defaults.is_object())
        return;
    for (auto it = defaults.begin(); it != defaults.end(); ++it) {
        if (!target.contains(it.key()))
            target[it.key()] = it.value();
    }
}

// These are the keys that readValues() reads and configText() writes. A new setting has to be
// added in all three places, and a required one also needs a default, or older files without it
// will fail to load.
const QStringList &FileReader::keys()
{
    static const QStringList all = {QStringLiteral("API_BASE_URL"),
                                    QStringLiteral("SECOND_DISPLAY_URL"),
                                    QStringLiteral("POS_NO"),
                                    QStringLiteral("STORE_ID"),
                                    QStringLiteral("MAIN_CURRENCY"),
                                    QStringLiteral("ORDER_BY_HANDY"),
                                    QStringLiteral("API_GET_LATEST_VERSION"),
                                    QStringLiteral("URL_FTP_DOWNLOAD_LATEST_VERSION"),
                                    QStringLiteral("SCREEN_RESOLUTION"),
                                    QStringLiteral("NUMBER_OF_TABLE_ITEMS"),
                                    QStringLiteral("TIME_INTERVAL"),
                                    QStringLiteral("IDLE_TIME"),
                                    QStringLiteral("TABLE_IS_OUTLET_MODE"),
                                    QStringLiteral("CHECK_TYPE_SOLD_OUT"),
                                    QStringLiteral("USE_CASH_TYPE"),
                                    QStringLiteral("DATE_FORMAT"),
                                    QStringLiteral("DATE_TIME_FORMAT"),
                                    QStringLiteral("LANGUAGE_SUPPORT"),
                                    QStringLiteral("SUB_LANGUAGE_APPLIED"),
                                    QStringLiteral("IS_SHOW_ON_SCREEN_KEYBOARD"),
                                    QStringLiteral("IS_SPLIT_BILL"),
                                    QStringLiteral("IS_MULTI_NATIONAL"),
                                    QStringLiteral("IS_ORDER_LIST_FIRST"),
                                    QStringLiteral("SECOND_DISPLAY")};
    return all;
}

QCoro::Task<> FileReader::init()
{
    co_await initConfigDataFromExtFile();
}

QCoro::Task<Json> FileReader::initConfigDataFromExtFile()
{
    // Follows where the text came from, both for error messages and to decide where to write back.
    QString source = customPath(kConfigName);
    QString text = co_await readFilesFromCustomDevicePath(kConfigName);
    // Empty text means that the file is missing or blank. The read creates a missing file empty,
    // so a first start comes through here.
    if (text.isEmpty()) {
        // The handheld's asset is a Qt resource, which is read-only, so its copy is later written
        // to the application's own folder.
        source = Platform::isHandheld() ? kHandheldAsset : desktopConfigPath();
        text = QString::fromUtf8(readWhole(source));
    }
    Json configuration = parseObject(text.toUtf8(), source);
    mergeJson(configuration, defaultConfiguration());
    // Has to come before the save, which writes the published settings and not this JSON. If a
    // value is bad it throws here, and neither the remembered path nor the file is touched.
    takeValues(configuration);
    // The desktop writes back to the file it read; a handheld keeps its copy in its own folder.
    g_readFrom = source.startsWith(QLatin1Char(':')) ? customPath(kConfigName) : source;

    // The write-back runs beside the rest of the start-up; a failure leaves the values in
    // memory in use.
    try {
        co_await saveConfig();
    } catch (const std::exception &e) {
        qCCritical(lcCore, "Error caught. \n ex: %s \n stacktrace: ", e.what());
    }
    co_return configuration;
}

QByteArray FileReader::configText()
{
    // Holding the snapshot keeps the reference below valid and takes all values from the same
    // settings object, even if others are published meanwhile.
    const std::shared_ptr<const Settings> snapshot = settings();
    const Settings &s = *snapshot;
    // Starts from an empty object, so keys that are not listed below do not survive a save.
    Json out = Json::object();
    out["API_BASE_URL"] = nullableText(s.apiBaseUrl);
    out["SECOND_DISPLAY_URL"] = nullableText(s.secondDisplayUrl);
    out["POS_NO"] = nullableText(s.posNo);
    out["STORE_ID"] = nullableText(s.storeId);
    out["MAIN_CURRENCY"] = nullableText(s.mainCurrency);
    out["ORDER_BY_HANDY"] = json::str(s.orderByHandy);
    out["API_GET_LATEST_VERSION"] = json::str(s.apiGetLatestVersion);
    out["URL_FTP_DOWNLOAD_LATEST_VERSION"] = json::str(s.urlFtpDownloadLatestVersion);
    out["SCREEN_RESOLUTION"] =
        json::list(s.screenResolution, [](const ScreenResolution &r) { return r.toJson(); });
    out["NUMBER_OF_TABLE_ITEMS"] = s.numberOfTableItems;
    out["TIME_INTERVAL"] = s.timeInterval;
    out["IDLE_TIME"] = s.idleTime;
    out["TABLE_IS_OUTLET_MODE"] = s.tableIsOutletMode;
    out["CHECK_TYPE_SOLD_OUT"] = json::str(s.checkTypeSoldOut);
    out["USE_CASH_TYPE"] = s.useCashType;
    out["DATE_FORMAT"] = json::str(s.dateFormat);
    out["DATE_TIME_FORMAT"] = json::str(s.dateTimeFormat);
    out["LANGUAGE_SUPPORT"] =
        json::list(s.languageSupportInit, [](const AppLocale &l) { return l.toJson(); });
    out["SUB_LANGUAGE_APPLIED"] = nullableText(s.subLanguageApplied);
    out["IS_SHOW_ON_SCREEN_KEYBOARD"] = s.isShowOnScreenKeyboard;
    out["IS_SPLIT_BILL"] = nullableFlag(s.isSplitBill);
    out["IS_MULTI_NATIONAL"] = s.isMultiNational;
    out["IS_ORDER_LIST_FIRST"] = s.isOrderListFirst;
    out["SECOND_DISPLAY"] = nullableFlag(s.secondDisplay);
    const std::string text = out.dump(1, '\t');
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// Gives the file that start-up settled on. Before that, or after reset(), it falls back to the
// platform's usual place.
QString FileReader::configFilePath()
{
    if (!g_readFrom.isEmpty())
        return g_readFrom;
    return Platform::isHandheld() ? customPath(kConfigName) : desktopConfigPath();
}

// Writes the whole file in one go without suspending, and throws ConfigFileError on failure.
QCoro::Task<> FileReader::saveConfig()
{
    writeAtomically(configFilePath(), configText());
    co_return;
}

QCoro::Task<QString> FileReader::readConfigFromStaticFile()
{
    co_return co_await readFilesFromCustomDevicePath(kConfigName);
}

// Returns the file's text, creating an empty file and its folder when there is none. The caller
// gets empty text in both cases and can't tell a new file from a blank one.
QCoro::Task<QString> FileReader::readFilesFromCustomDevicePath(const QString &name)
{
    const QString path = customPath(name);
    QFile file(path);
    if (!file.exists()) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!file.open(QIODevice::WriteOnly))
            throw ConfigFileError(path, {},
                                  "cannot be created: " + file.errorString().toStdString());
        file.close();
        co_return QString();
    }
    co_return QString::fromUtf8(readWhole(path));
}

// Replaces the whole file and returns its full path.
QCoro::Task<QString> FileReader::writeFilesToCustomDevicePath(const QString &name,
                                                              const QString &text)
{
    const QString path = customPath(name);
    writeAtomically(path, text.toUtf8());
    co_return path;
}

// Takes its argument by value because the defaults are merged into this copy. It publishes the
// settings but neither saves them nor changes the remembered path.
void FileReader::load(Json configuration)
{
    mergeJson(configuration, defaultConfiguration());
    takeValues(configuration);
}

// Decodes into a separate object and publishes it only when every value is good, so a failed load
// leaves the earlier settings in use. Decode errors are rethrown under the name config.json,
// whichever file the JSON came from.
void FileReader::takeValues(const Json &configuration)
{
    Settings next;
    try {
        next = readValues(configuration);
    } catch (const DecodeError &e) {
        throw ConfigFileError(kConfigName, e.path(), e.problem());
    }
    setSettings(std::move(next));
}

void FileReader::loadFile(const QString &path)
{
    load(parseObject(readWhole(path), path));
}

// Reads the file afresh on each call, so a path set by setDefaultConfigurationPath() counts from
// the next load.
Json FileReader::defaultConfiguration()
{
    const QString path =
        g_defaultConfigurationPath.isEmpty() ? kDefaultAsset : g_defaultConfigurationPath;
    return parseObject(readWhole(path), path);
}

void FileReader::setDefaultConfigurationPath(const QString &path)
{
    g_defaultConfigurationPath = path;
}

// The returned pointer keeps its settings object alive for as long as the caller holds it. Call
// again to see later changes.
std::shared_ptr<const FileReader::Settings> FileReader::settings()
{
    return current().get();
}

void FileReader::setSettings(Settings next)
{
    current().replace(std::move(next));
}

// Changes the settings in memory only; call saveConfig() to keep them. A change to languageSupport
// alone is not saved, because languageSupportInit is what gets written.
void FileReader::changeSettings(const std::function<void(Settings &)> &change)
{
    current().update(change);
}

// Forgets the remembered file as well, but keeps the path set for the default configuration.
void FileReader::reset()
{
    setSettings(Settings{});
    g_readFrom.clear();
}

} // namespace brevane
