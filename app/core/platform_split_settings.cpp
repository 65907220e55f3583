/*
 * Answers each setting from the configuration files on the desktop and from AppData on a handheld.
 * The platform is asked on every call, so a changed override takes effect at once, and nothing is
 * cached here.
 */
#include "app/core/platform_split_settings.h"

#include "app/core/app_data.h"
#include "app/core/file_reader.h"
#include "app/core/platform.h"

namespace brevane {

// The two sides differ when nothing is set: the desktop passes on an empty optional, while a
// handheld gives an optional holding "". A caller must test for both.
std::optional<QString> getSubLanguage()
{
    if (Platform::isDesktop())
        return FileReader::settings()->subLanguageApplied;
    return AppData::instance().languageApply.value_or(QString());
}

bool isMultiNational()
{
    if (Platform::isDesktop())
        return FileReader::settings()->isMultiNational;
    return AppData::instance().subLanguage;
}

QString getMainCurrency()
{
    // Both sources are optional here, so one default after the choice covers either platform.
    const std::optional<QString> currency = Platform::isDesktop()
                                                ? FileReader::settings()->mainCurrency
                                                : AppData::instance().mainCurrency;
    return currency.value_or(QStringLiteral("USA"));
}

bool isSplitBill()
{
    if (Platform::isDesktop())
        return FileReader::settings()->isSplitBill.value_or(false);
    return AppData::instance().splitBill;
}

} // namespace brevane
