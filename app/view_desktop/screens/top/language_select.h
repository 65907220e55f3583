#pragma once

#include "app/core/app_locale.h"

#include <QComboBox>
#include <QList>

namespace brevane {

// The language drop-down of the top screen: the configured languages with their flags; choosing
// another language switches the application's texts (English when the choice has no match).
class LanguageSelect : public QComboBox
{
    Q_OBJECT
public:
    explicit LanguageSelect(QList<AppLocale> languages, QWidget *parent = nullptr);

    const QList<AppLocale> &languages() const { return m_languages; }
    // Chooses the language of `code` as a tap on its item does. Returns whether the language
    // changed.
    bool choose(const QString &code);

Q_SIGNALS:
    void languageChanged();

private:
    QList<AppLocale> m_languages;
};

} // namespace brevane
