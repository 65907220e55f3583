/*
 * Loads the receipt settings, footer lines and print templates from JSON, keeps them in one shared
 * value and writes the settings back to disk. Each loader picks its text from the application's
 * own folder or a fallback, parses and checks it, and only then changes the shared value, so a bad
 * file leaves that part as it was. g_readFrom ties loading to saving: the settings loader sets it,
 * and saveConfig() finds its target there through configFilePath(). Malformed content surfaces as
 * ConfigFileError.
 */
#include "app/printing/receipt_config.h"
#include "app/printing/printing_log.h"

#include "app/core/app_paths.h"
#include "app/core/file_reader.h"
#include "app/core/platform.h"
#include "app/core/settings_value.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace brevane {

namespace {

const QString kSettingsName = QStringLiteral("receipt_config.json");
const QString kFooterName = QStringLiteral("receipt_footer.json");
const QString kHeaderName = QStringLiteral("receipt_header.json");
const QString kHandheldAsset = QStringLiteral(":/assets/receipt_config.json");
const QString kDefaultsAsset = QStringLiteral(":/assets/config/receipt_config.json");

// The file the settings were read from, where saveConfig() writes; empty before the read.
QString g_readFrom;

// A function-local static is built on first use, so it does not depend on the order in which
// globals of different source files are initialised.
SettingsValue<ReceiptConfig::Settings> &current()
{
    static SettingsValue<ReceiptConfig::Settings> value;
    return value;
}

QString desktopSettingsPath()
{
    return QDir(AppPaths::brvDir()).filePath(kSettingsName);
}

QString customPath(const QString &name)
{
    return QDir(AppPaths::customDevicePath()).filePath(name);
}

// Works for disk files and for ":/" resources alike, as QFile opens both. A missing file is an
// error here, not an empty result, because callers have no further place to look.
QByteArray readWhole(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        throw ConfigFileError(path, {}, "the file does not exist");
    if (!file.open(QIODevice::ReadOnly))
        throw ConfigFileError(path, {}, "cannot be read: " + file.errorString().toStdString());
    return file.readAll();
}

// A file of the application's own folder when it has content, else the fallback; returns the
// text and where it came from.
QCoro::Task<std::pair<QString, QString>> readWithFallback(QString name, QString fallback)
{
    // The parameters are held by value because the coroutine can suspend here; a reference to a
    // caller's temporary could dangle by the time it resumes.
    QString text = co_await FileReader::readFilesFromCustomDevicePath(name);
    if (!text.isEmpty())
        co_return std::pair{text, customPath(name)};
    // The second half of the pair is the path that error messages name, and for the settings also
    // the basis of the save path.
    co_return std::pair{QString::fromUtf8(readWhole(fallback)), fallback};
}

Json parse(const QString &text, const QString &file)
{
    const QByteArray bytes = text.toUtf8();
    try {
        // Parsing the UTF-8 bytes as a range needs `bytes` to stay alive for the whole call, hence
        // the named local.
        return Json::parse(bytes.constData(), bytes.constData() + bytes.size());
    } catch (const Json::parse_error &e) {
        throw ConfigFileError(file, {}, std::string("is not valid JSON: ") + e.what());
    }
}

Json parseObject(const QString &text, const QString &file)
{
    Json parsed = parse(text, file);
    if (!parsed.is_object())
        throw ConfigFileError(file, {}, "is not a JSON object");
    return parsed;
}

// The typed reads of one settings object; a wrong type names the key.
struct Reader
{
    // Both members are references, so a Reader must not outlive the object and the path it was
    // made from.
    const Json &settings;
    const QString &file;

    // An explicit null counts as an absent key. That is what lets the nulls written by
    // configText() read back as unset values.
    const Json *value(const char *key) const
    {
        const Json *v = json::find(settings, key);
        return v && !v->is_null() ? v : nullptr;
    }
    [[noreturn]] void wrong(const char *key, const char *expected) const
    {
        throw ConfigFileError(file, key, std::string("must be ") + expected);
    }
    std::optional<bool> flag(const char *key) const
    {
        const Json *v = value(key);
        if (!v)
            return std::nullopt;
        if (!v->is_boolean())
            wrong(key, "true or false");
        return v->get<bool>();
    }
    // The JSON library stores a parsed 2 as unsigned and -2 as signed, so each has its branch; the
    // unsigned test must come first because is_number_integer() is true for both. A value written
    // 2.0 is a float and is refused.
    std::optional<qint64> whole(const char *key) const
    {
        const Json *v = value(key);
        if (!v)
            return std::nullopt;
        if (v->is_number_unsigned())
            return qint64(v->get<std::uint64_t>());
        if (!v->is_number_integer())
            wrong(key, "a whole number");
        return v->get<std::int64_t>();
    }
    std::optional<QString> text(const char *key) const
    {
        const Json *v = value(key);
        if (!v)
            return std::nullopt;
        if (!v->is_string())
            wrong(key, "a text");
        return json::toQString(*v);
    }
};

// Stricter than Reader: a missing or null key throws instead of giving an unset value. An empty
// list is accepted and gives no lines.
QStringList textList(const Json &object, const char *key, const QString &file)
{
    const Json *v = json::find(object, key);
    if (!v || v->is_null())
        throw ConfigFileError(file, key, "is missing");
    if (!v->is_array())
        throw ConfigFileError(file, key, "must be a list of texts");
    QStringList lines;
    for (const Json &item : *v) {
        if (!item.is_string())
            throw ConfigFileError(file, key, "must be a list of texts");
        lines.push_back(json::toQString(item));
    }
    return lines;
}

// Unset becomes JSON null rather than a left-out key, so the written file shows each setting by
// name.
Json nullableText(const std::optional<QString> &v)
{
    return v ? json::str(*v) : Json(nullptr);
}

template <class T> Json nullableValue(const std::optional<T> &v)
{
    return v ? Json(*v) : Json(nullptr);
}

} // namespace

// Absent flags become false and other absent values stay unset; IS_SHOW_CURRENCY alone has no
// default here and throws. `file` serves only to name the source in errors.
void ReceiptConfig::takeSettings(const Json &settings, const QString &file)
{
    const Reader r{settings, file};
    // Read everything first, so a bad value leaves the settings as they were.
    const bool useTemplate = r.flag("IS_USE_TEMPLATE").value_or(false);
    const bool promotion = r.flag("PRINT_PROMOTION").value_or(false);
    const auto templateId = r.whole("PROMOTION_TEMPLATE_ID");
    const auto showCurrency = r.flag("IS_SHOW_CURRENCY");
    if (!showCurrency)
        throw ConfigFileError(file, "IS_SHOW_CURRENCY", "is required (true or false)");
    const bool checkBill = r.flag("IS_CHECK_BILL_MODE").value_or(false);
    const bool serviceCharge = r.flag("APPEND_SERVICE_CHARGE").value_or(false);
    const auto type = r.text("PRINTER_TYPE");
    const auto position = r.text("CURRENCY_POSITION");
    const auto minus = r.flag("DISPLAY_MINUS");
    const auto dateTime = r.text("DATE_TIME_FORMAT");
    const auto copies = r.whole("NUMBER_OF_COPIES");
    const auto info = r.text("PRINTER_INFO");
    const auto mobile = r.text("MOBILE_POS_ID");

    // The edit works on a copy of the current value, so the footer lines and templates, not
    // touched here, carry over.
    changeSettings([&](Settings &s) {
        s.isUseTemplate = useTemplate;
        s.printPromotion = promotion;
        s.promotionTemplateId = templateId;
        s.isShowCurrency = *showCurrency;
        s.isCheckBillMode = checkBill;
        s.appendServiceCharge = serviceCharge;
        s.printerType = type;
        s.currencyPosition = position;
        s.displayMinus = minus;
        s.dateTimeFormat = dateTime;
        s.numberOfCopies = copies;
        s.printerInfo = info;
        s.mobilePosId = mobile;
    });
}

// Each step takes its result before the next begins. If the footer fails to load, the settings
// read before it are already in use and the templates are not read.
QCoro::Task<> ReceiptConfig::init()
{
    co_await initConfigDataFromExtFile();
    co_await initFooterReceiptFromExtFile();
    co_await initHeaderReceiptFromExtFile();
    co_await initPrintTemplate();
}

QCoro::Task<Json> ReceiptConfig::initConfigDataFromExtFile()
{
    const QString fallback = Platform::isHandheld() ? kHandheldAsset : desktopSettingsPath();
    // `source` also decides where later saves go. A path starting with ':' is a resource inside
    // the program and cannot be written, so a handheld that started from its asset saves to its
    // custom folder instead.
    const auto [text, source] = co_await readWithFallback(kSettingsName, fallback);
    Json settings = parseObject(text, source);
    // Completion has to come before takeSettings(), which would reject an object without
    // IS_SHOW_CURRENCY.
    mergeJson(settings, parseObject(QString::fromUtf8(readWhole(kDefaultsAsset)), kDefaultsAsset));
    takeSettings(settings, source);
    // Saved settings go back to the file that was read, so they are the ones read next time; a
    // handheld keeps its copy in its own folder.
    g_readFrom = source.startsWith(QLatin1Char(':')) ? customPath(kSettingsName) : source;
    // g_readFrom must be set by now, since saveConfig() asks configFilePath() for its target.
    // Writing at once puts the completed values on disk even if nobody edits a setting.
    try {
        co_await saveConfig();
    } catch (const std::exception &e) {
        // The values in memory stay in use.
        qCCritical(lcPrinting, "Error caught. \n ex: %s \n stacktrace: ", e.what());
    }
    // The merged object as parsed, so it can hold keys that takeSettings() does not read.
    co_return settings;
}

// Both lists are extracted before the change, so an error in the second does not leave a new
// payment footer beside an old check footer.
QCoro::Task<> ReceiptConfig::initFooterReceiptFromExtFile()
{
    const auto [text, source] =
        co_await readWithFallback(kFooterName, QStringLiteral(":/assets/") + kFooterName);
    const Json footer = parseObject(text, source);
    const QStringList payment = textList(footer, "PRINT_PAYMENT_CONTENT", source);
    const QStringList check = textList(footer, "PRINT_CHECK_CONTENT", source);
    changeSettings([&](Settings &s) {
        s.contentFooter = payment;
        s.contentFooterPrintCheck = check;
    });
}

// Only checks the file: the list is not stored. A header without a valid CONTENT list still
// throws, which ends init() before the templates are read.
QCoro::Task<> ReceiptConfig::initHeaderReceiptFromExtFile()
{
    const auto [text, source] =
        co_await readWithFallback(kHeaderName, QStringLiteral(":/assets/") + kHeaderName);
    textList(parseObject(text, source), "CONTENT", source);
}

QCoro::Task<QList<Json>> ReceiptConfig::initTemplate(QString assetPath, QString fileName)
{
    const auto [text, source] = co_await readWithFallback(fileName, assetPath);
    // Uses parse() and not parseObject(), because the top level of a template is a list.
    const Json parsed = parse(text, source);
    if (!parsed.is_array())
        throw ConfigFileError(source, {}, "is not a JSON list");
    QList<Json> elements;
    elements.reserve(qsizetype(parsed.size()));
    for (std::size_t i = 0; i < parsed.size(); ++i) {
        // Only the outer shape is checked here; an element's own keys are checked when a
        // RenderElement is built from it. A bad third entry is reported under the key "[2]".
        if (!parsed[i].is_object())
            throw ConfigFileError(source, "[" + std::to_string(i) + "]",
                                  "is not an element object");
        elements.push_back(parsed[i]);
    }
    co_return elements;
}

QCoro::Task<> ReceiptConfig::initPrintTemplate()
{
    // The lambda is no coroutine itself: it hands back the task of initTemplate(). Its local
    // `file` is gone by the time that task is awaited, which works because initTemplate() takes
    // its strings by value.
    const auto load = [](const char *name) {
        const QString file = QString::fromLatin1(name);
        return initTemplate(QStringLiteral(":/assets/") + file, file);
    };
    // All six are read before any is taken, so a failure leaves the templates as they were.
    const QList<Json> receipt = co_await load("receipt_template.json");
    const QList<Json> printCheck = co_await load("print_check_template.json");
    const QList<Json> checkBill = co_await load("check_bill_template.json");
    const QList<Json> reprint = co_await load("reprint_template.json");
    const QList<Json> deleteReceipt = co_await load("delete_receipt_template.json");
    const QList<Json> deleteOrder = co_await load("delete_order_template.json");
    // One change for all six, so a reader's snapshot never mixes old and new templates.
    changeSettings([&](Settings &s) {
        s.receiptTemplate = receipt;
        s.printCheckTemplate = printCheck;
        s.checkBillTemplate = checkBill;
        s.reprintTemplate = reprint;
        s.deleteReceiptTemplate = deleteReceipt;
        s.deleteOrderTemplate = deleteOrder;
    });
}

// The key names must match those in takeSettings(), or a saved value is not found at the next
// start. Only the keys listed here are written; others present in the file that was read are not
// carried over.
QByteArray ReceiptConfig::configText()
{
    // The shared pointer must stay in a local: it keeps the snapshot behind `s` alive, and makes
    // all the values come from the same version.
    const std::shared_ptr<const Settings> snapshot = settings();
    const Settings &s = *snapshot;
    Json out = Json::object();
    out["IS_SHOW_CURRENCY"] = s.isShowCurrency;
    out["IS_CHECK_BILL_MODE"] = s.isCheckBillMode;
    out["APPEND_SERVICE_CHARGE"] = s.appendServiceCharge;
    out["PRINTER_TYPE"] = nullableText(s.printerType);
    out["CURRENCY_POSITION"] = nullableText(s.currencyPosition);
    out["DISPLAY_MINUS"] = nullableValue(s.displayMinus);
    out["DATE_TIME_FORMAT"] = nullableText(s.dateTimeFormat);
    out["NUMBER_OF_COPIES"] = nullableValue(s.numberOfCopies);
    out["PRINTER_INFO"] = nullableText(s.printerInfo);
    out["MOBILE_POS_ID"] = nullableText(s.mobilePosId);
    out["IS_USE_TEMPLATE"] = s.isUseTemplate;
    out["PRINT_PROMOTION"] = s.printPromotion;
    out["PROMOTION_TEMPLATE_ID"] = nullableValue(s.promotionTemplateId);
    // Indents by one tab for each level.
    const std::string text = out.dump(1, '\t');
    return QByteArray(text.data(), qsizetype(text.size()));
}

// Before the first read there is no remembered path, so the usual place for the platform is given.
// After it, a desktop whose settings came from the custom folder keeps saving there, not to the
// desktop path.
QString ReceiptConfig::configFilePath()
{
    if (!g_readFrom.isEmpty())
        return g_readFrom;
    return Platform::isHandheld() ? customPath(kSettingsName) : desktopSettingsPath();
}

QCoro::Task<> ReceiptConfig::saveConfig()
{
    const QString path = configFilePath();
    // The text is fixed at this point; a change made later needs its own save.
    const QByteArray content = configText();
    // Written beside the target and renamed over it: a crash leaves the old file or the new one.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    // The order matters: open, write, then commit, and the first failure stops the chain. Without
    // a successful commit, QSaveFile drops its temporary file and the target keeps its old
    // content.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit())
        throw ConfigFileError(path, {}, "cannot be written: " + file.errorString().toStdString());
    // This statement makes the function a coroutine, as nothing else in it awaits. The exception
    // above therefore reaches the caller when the task is awaited.
    co_return;
}

std::shared_ptr<const ReceiptConfig::Settings> ReceiptConfig::settings()
{
    return current().get();
}

// Replaces the whole value, footer and templates included. Start `next` from a copy of settings(),
// or use changeSettings(), which edits such a copy; a fresh Settings would empty the templates.
void ReceiptConfig::setSettings(Settings next)
{
    current().replace(std::move(next));
}

void ReceiptConfig::changeSettings(const std::function<void(Settings &)> &change)
{
    current().update(change);
}

// The remembered path goes too, otherwise a later save would still write to the file of the
// earlier read.
void ReceiptConfig::reset()
{
    setSettings(Settings{});
    g_readFrom.clear();
}

} // namespace brevane
