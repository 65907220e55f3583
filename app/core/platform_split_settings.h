#pragma once

// Settings that live in the configuration file on the desktop (config.json) and in the handheld's
// preferences (AppData) on a handheld. Each getter answers from the right one, so callers need
// not know where they run. The receipt settings' side is in app/printing/receipt_split_settings.h.

#include <QString>

#include <optional>

namespace brevane {

// The second language of receipts: SUB_LANGUAGE_APPLIED on the desktop (none when unset),
// AppData::languageApply on a handheld ("" when unset).
std::optional<QString> getSubLanguage();
// Multi-language receipts: IS_MULTI_NATIONAL / AppData::subLanguage; false when unset.
bool isMultiNational();
// The main currency code: MAIN_CURRENCY / AppData::mainCurrency; "USA" when unset.
QString getMainCurrency();
// The split-bill switch: IS_SPLIT_BILL / AppData::splitBill; false when unset.
bool isSplitBill();

} // namespace brevane
