#pragma once

// Settings that live in the configuration files on the desktop (config.json and
// receipt_config.json) and in the handheld's preferences (AppData) on a handheld. Each getter
// answers from the right one, so callers need not know where they run.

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
// IS_CHECK_BILL_MODE of the receipt settings on the desktop; always false on a handheld.
bool isCheckBillMode();
// PRINT_PROMOTION of the receipt settings / AppData::printPromotion; false when unset.
bool isPrintPromotion();
// PROMOTION_TEMPLATE_ID of the receipt settings / AppData::promotionTemplateId read as a whole
// number; 0 when unset. On a handheld a value that is not a whole number throws CustomException
// with the translated "clientError.invalidPromotionTemplateId".
qint64 getPromotionTemplateId();
// The terminal's id at the e-payment provider: MOBILE_POS_ID of the receipt settings /
// AppData::mobilePosId; none when unset.
std::optional<QString> getMobilePosId();

} // namespace brevane
