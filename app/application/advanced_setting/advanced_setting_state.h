#pragma once

#include "app/domain/reference/currency.h"
#include "app/domain/reference/system_language.h"

#include <QList>

#include <optional>

namespace brevane {

// What the advanced settings screen draws besides the working copies, which it reads from the
// holder itself.
struct AdvancedSettingState
{
    // From the first to the second emission of a change, and while apply writes the files.
    bool busy = false;
    QList<SystemLanguage> supportedLanguages;
    QList<Currency> currencies;
    // How many applies have written both files; it grows by one with each that did.
    int savedCount = 0;

    AdvancedSettingState copyWith(bool isBusy,
                                  std::optional<QList<SystemLanguage>> languages = std::nullopt,
                                  std::optional<QList<Currency>> currencyList = std::nullopt) const
    {
        AdvancedSettingState next = *this;
        next.busy = isBusy;
        if (languages)
            next.supportedLanguages = std::move(*languages);
        if (currencyList)
            next.currencies = std::move(*currencyList);
        return next;
    }

    bool operator==(const AdvancedSettingState &) const = default;
};

} // namespace brevane
