#pragma once

// The receipt settings that live in receipt_config.json on the desktop and in the handheld's
// preferences (AppData) on a handheld. Each getter answers from the right one, so callers need
// not know where they run.

#include <QString>
#include <QtGlobal>

#include <optional>

namespace brevane {

// NUMBER_OF_COPIES of the receipt settings / AppData::numberCopiesOfReceipts: the copies printed
// after a receipt; 0 when unset or not a whole number.
qint64 numberOfReceiptCopies();
// IS_USE_TEMPLATE of the receipt settings / AppData::isUseTemplate: the documents are drawn from
// the print templates instead of the built-in layout.
bool isUseTemplate();
// IS_CHECK_BILL_MODE of the receipt settings on the desktop; always false on a handheld.
bool isCheckBillMode();
// PRINT_PROMOTION of the receipt settings / AppData::printPromotion; false when unset.
bool isPrintPromotion();
// PROMOTION_TEMPLATE_ID of the receipt settings / AppData::promotionTemplateId read as a whole
// number; 0 when unset. On a handheld a value that is not a whole number throws CustomException
// with the translated "clientError.invalidPromotionTemplateId".
qint64 getPromotionTemplateId();
// The promotion_template_id a check-bill or payment request carries: getPromotionTemplateId()
// while promotion printing is on, none otherwise.
std::optional<qint64> promotionTemplateIdToSend();
// The terminal's id at the e-payment provider: MOBILE_POS_ID of the receipt settings /
// AppData::mobilePosId; none when unset.
std::optional<QString> getMobilePosId();

} // namespace brevane
