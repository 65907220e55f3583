/*
 * Loads one language's JSON file into a flat key-to-text table and serves lookups from it.
 * initialise() and setLanguage() both go through load() and try English when it fails; translate()
 * reads whatever table was loaded last. setSearchPath() has to come before either of them to
 * affect the texts, since it loads nothing itself.
 */
#include "app/core/translator.h"

#include "app/core/app_paths.h"

#include <QDir>
#include <QFile>

#include <nlohmann/json.hpp>

namespace brevane {

namespace {

constexpr const char *kLanguagePreference = "brevane.language";

// Joins nested keys with dots, so {"menu":{"open":"Open"}} yields `menu.open`; numbers, arrays and
// other values are skipped.
void flatten(const nlohmann::json &node, const std::string &prefix, QHash<QString, QString> &out)
{
    for (auto it = node.begin(); it != node.end(); ++it) {
        const std::string key = prefix.empty() ? it.key() : prefix + "." + it.key();
        if (it->is_object())
            flatten(*it, key, out);
        else if (it->is_string())
            out.insert(QString::fromStdString(key), QString::fromStdString(it->get<std::string>()));
    }
}

} // namespace

Translator &Translator::instance()
{
    static Translator translator;
    return translator;
}

// Each argument fills the first `{}` left: "{} of {}" with 3 and 8 gives "3 of 8". Surplus
// arguments are dropped and unfilled placeholders stay.
QString Translator::translate(const QString &key, const QStringList &args) const
{
    QString text = m_texts.value(key, key);
    for (const QString &arg : args) {
        const int at = text.indexOf(QLatin1String("{}"));
        if (at < 0)
            break;
        text.replace(at, 2, arg);
    }
    return text;
}

void Translator::setSearchPath(const QString &directory)
{
    m_searchPath = directory;
}

QStringList Translator::availableLanguages() const
{
    const QDir dir(m_searchPath.isEmpty() ? QStringLiteral(":/assets/translations") : m_searchPath);
    QStringList codes;
    for (const QString &file : dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name))
        codes << file.chopped(5);
    return codes;
}

bool Translator::load(const QString &code)
{
    const QString dir =
        m_searchPath.isEmpty() ? QStringLiteral(":/assets/translations") : m_searchPath;
    QFile file(QDir(dir).filePath(code + QStringLiteral(".json")));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    // Parsing without exceptions turns malformed JSON into a discarded value, which is no object,
    // so the check below catches it and the current texts stay.
    const auto parsed = nlohmann::json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
    if (!parsed.is_object())
        return false;
    QHash<QString, QString> texts;
    flatten(parsed, {}, texts);
    m_texts = std::move(texts);
    m_language = code;
    return true;
}

void Translator::initialise()
{
    const auto prefs = AppPaths::openPreferences();
    const QString remembered =
        prefs->value(QLatin1String(kLanguagePreference), QLatin1String(kFallbackLanguage))
            .toString();
    if (!load(remembered))
        load(QLatin1String(kFallbackLanguage));
}

bool Translator::setLanguage(const QString &code)
{
    if (!load(code)) {
        // The stored preference is left alone, so the next start tries the earlier choice again.
        load(QLatin1String(kFallbackLanguage));
        return false;
    }
    auto prefs = AppPaths::openPreferences();
    prefs->setValue(QLatin1String(kLanguagePreference), code);
    prefs->sync();
    return true;
}

QString tr(const QString &key, const QStringList &args)
{
    return Translator::instance().translate(key, args);
}

} // namespace brevane
