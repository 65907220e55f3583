#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace brevane {

// Translations: one JSON file per language code under :/assets/translations (nested objects or
// dotted keys). English is the fallback language: a language without a file is served in
// English. A key missing from the chosen language is shown as the key itself, not looked up in
// English, so a missing translation is visible. Placeholders "{}" are filled in order.
class Translator
{
public:
    static constexpr const char *kFallbackLanguage = "en";

    static Translator &instance();

    // Loads the language remembered from the last run (English the first time).
    void initialise();
    // Switches language and remembers the choice across restarts. Returns false (and keeps
    // English) when no file exists for `code`.
    bool setLanguage(const QString &code);
    QString language() const { return m_language; }
    QStringList availableLanguages() const;

    bool contains(const QString &key) const { return m_texts.contains(key); }
    QString translate(const QString &key, const QStringList &args = {}) const;

    // Loads translations from a directory instead of the resources (tests).
    void setSearchPath(const QString &directory);

private:
    bool load(const QString &code);

    QString m_language;
    QString m_searchPath;
    QHash<QString, QString> m_texts;
};

// Shorthand used by screens and holders.
QString tr(const QString &key, const QStringList &args = {});

} // namespace brevane
