/*
 * Fills a combo box with the offered locales and turns a user's pick into a switch of the shared
 * translator. Each entry carries its language code as item data, which the activated handler reads
 * back and hands to choose().
 */
#include "app/view_desktop/screens/top/language_select.h"

#include "app/core/constants.h"
#include "app/core/translator.h"
#include "app/widgets/asset_image.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

namespace brevane {

LanguageSelect::LanguageSelect(QList<AppLocale> languages, QWidget *parent)
    : QComboBox(parent), m_languages(std::move(languages))
{
    setObjectName(QStringLiteral("languageSelect"));
    // English is always offered: it is the language every text falls back to.
    const AppLocale &english = fallbackLanguage();
    const bool hasEnglish =
        std::any_of(m_languages.cbegin(), m_languages.cend(),
                    [&](const AppLocale &l) { return l.languageCode == english.languageCode; });
    if (!hasEnglish)
        m_languages.append(english);
    setFixedWidth(WindowHelper::adaptiveSize(200));
    setMinimumHeight(WindowHelper::adaptiveSize(48));
    setFont(NotoSansText::font(WindowHelper::adaptiveSizePro(16)));
    const QString current = Translator::instance().language();
    for (const AppLocale &locale : m_languages) {
        const QPixmap flag = AssetImage::load(QStringLiteral("flags/") + locale.flagImageName);
        addItem(flag.isNull() ? QIcon() : QIcon(flag), locale.displayName, locale.languageCode);
    }
    // findData() gives -1 for a language not in the list; the first entry is then shown, and it
    // exists because English was appended if absent.
    const int index = findData(current);
    setCurrentIndex(index >= 0 ? index : 0);
    // activated comes only from a user's pick, so the preselection above switches nothing.
    connect(this, &QComboBox::activated, this,
            [this](int index) { choose(itemData(index).toString()); });
}

bool LanguageSelect::choose(const QString &code)
{
    if (code == Translator::instance().language())
        return false;
    // A code that is not in the list leaves this fallback in place.
    QString chosen = QString::fromLatin1(Translator::kFallbackLanguage);
    for (const AppLocale &locale : m_languages) {
        if (locale.languageCode == code) {
            chosen = locale.languageCode;
            break;
        }
    }
    if (!Translator::instance().setLanguage(chosen))
        Translator::instance().setLanguage(QString::fromLatin1(Translator::kFallbackLanguage));
    // Sent even when the fallback replaced the requested language, so true does not mean that
    // `code` is now in use.
    Q_EMIT languageChanged();
    return true;
}

} // namespace brevane
