#pragma once

#include "app/core/app_locale.h"
#include "app/core/json_support.h"
#include "app/core/screen_resolution.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace brevane {

// config.json (or a file next to it) could not be read, or a value in it is missing, null or of
// the wrong type. The message names the file and, for a value, its key.
class ConfigFileError : public std::runtime_error
{
public:
    ConfigFileError(const QString &file, const std::string &key, const std::string &problem);
    const QString &file() const { return m_file; }
    // The key that failed ("IDLE_TIME", "SCREEN_RESOLUTION[1].width"); empty for file errors.
    const std::string &key() const { return m_key; }

private:
    QString m_file;
    std::string m_key;
};

// Copies into `target` every top-level key of `defaults` that `target` does not hold (a key held
// with null stays null). Nested objects and lists are not merged.
void mergeJson(Json &target, const Json &defaults);

// The terminal's settings from config.json, read once at start-up, completed from the default
// configuration among the assets, and written back at once. They are one value: readers take
// settings(), a snapshot; a change (the advanced settings) builds a new value and swaps it in
// whole with setSettings() or changeSettings(), then saves it.
class FileReader
{
public:
    // One field per key of config.json.
    struct Settings
    {
        std::optional<QString> apiBaseUrl;        // API_BASE_URL
        std::optional<QString> secondDisplayUrl;  // SECOND_DISPLAY_URL
        std::optional<QString> posNo;             // POS_NO
        std::optional<QString> storeId;           // STORE_ID
        std::optional<QString> mainCurrency;      // MAIN_CURRENCY
        QString orderByHandy;                     // ORDER_BY_HANDY
        QString apiGetLatestVersion;              // API_GET_LATEST_VERSION
        QString urlFtpDownloadLatestVersion;      // URL_FTP_DOWNLOAD_LATEST_VERSION
        QList<ScreenResolution> screenResolution; // SCREEN_RESOLUTION
        int numberOfTableItems = 0;               // NUMBER_OF_TABLE_ITEMS
        int timeInterval = 0;                     // TIME_INTERVAL (seconds)
        int idleTime = 0;                         // IDLE_TIME (seconds)
        bool tableIsOutletMode = false;           // TABLE_IS_OUTLET_MODE
        QString checkTypeSoldOut;                 // CHECK_TYPE_SOLD_OUT
        bool useCashType = false;                 // USE_CASH_TYPE
        QString dateFormat;                       // DATE_FORMAT
        QString dateTimeFormat;                   // DATE_TIME_FORMAT
        // LANGUAGE_SUPPORT as configured, and the same followed by the English fallback.
        QList<AppLocale> languageSupportInit;
        QList<AppLocale> languageSupport;
        std::optional<QString> subLanguageApplied; // SUB_LANGUAGE_APPLIED
        bool isShowOnScreenKeyboard = false;       // IS_SHOW_ON_SCREEN_KEYBOARD
        std::optional<bool> isSplitBill;           // IS_SPLIT_BILL
        bool isMultiNational = false;              // IS_MULTI_NATIONAL (null = false)
        bool isOrderListFirst = false;             // IS_ORDER_LIST_FIRST
        std::optional<bool> secondDisplay;         // SECOND_DISPLAY
    };

    // The keys of config.json, in the order in which the file is written.
    static const QStringList &keys();

    // The current settings. The snapshot keeps its values while it is held, whatever changes
    // after; take it once for values that belong together.
    static std::shared_ptr<const Settings> settings();
    // Takes `next` as the settings, in one step.
    static void setSettings(Settings next);
    // Takes a copy of the current settings edited by `change`, in one step.
    static void changeSettings(const std::function<void(Settings &)> &change);

    // Reads, completes, stores and writes back the configuration (start-up).
    static QCoro::Task<> init();
    // Returns the completed configuration, unknown keys included. Throws ConfigFileError.
    static QCoro::Task<Json> initConfigDataFromExtFile();
    // Writes the current settings to the configuration file, atomically.
    static QCoro::Task<> saveConfig();
    // The raw text of the configuration file shown by the advanced settings.
    static QCoro::Task<QString> readConfigFromStaticFile();

    // Files in the application's own folder ("custom device path"). Reading a missing file
    // creates it empty and gives "". Writing replaces the content atomically. Both throw
    // ConfigFileError when the file cannot be created, read or written.
    static QCoro::Task<QString> readFilesFromCustomDevicePath(const QString &name);
    static QCoro::Task<QString> writeFilesToCustomDevicePath(const QString &name,
                                                             const QString &text);

    // The completed configuration as it would be written (24 keys, tab-indented).
    static QByteArray configText();
    // Where the configuration is written: the file it was read from (the desktop's
    // %APPDATA%/brv/config.json, or the application's folder when that copy was the one read);
    // on a handheld before the first read, the application's folder.
    static QString configFilePath();

    // Takes the values of a configuration object, completed from the default configuration
    // first. Throws ConfigFileError naming the first bad key. Used by the start-up and by tests
    // that load a configuration of their own.
    static void load(Json configuration);
    // Reads a given config.json file and takes its values (no write-back).
    static void loadFile(const QString &path);
    // The default configuration among the assets; tests may point at another file.
    static Json defaultConfiguration();
    static void setDefaultConfigurationPath(const QString &path);
    // Back to the unset values of before start-up (tests).
    static void reset();

private:
    static void takeValues(const Json &completedConfiguration);
};

} // namespace brevane
