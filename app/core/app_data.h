#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace brevane {

// The handheld's settings, filled from the preference store of the same names when the handheld
// frame starts and updated together with the store by the handheld set-up screens. Nothing fills
// it on the desktop, where the configuration files hold these settings.
class AppData
{
public:
    static AppData &instance();

    std::optional<QString> host;                   // HOST
    std::optional<QString> posNo;                  // POSNO
    std::optional<QString> storeNo;                // STORE_NO
    std::optional<QString> brandNo;                // BRAND_NO
    std::optional<QString> mainCurrency;           // MAIN_CURRENCY
    std::optional<QString> languageApply;          // LANGUAGE_APPLY
    bool subLanguage = false;                      // SUB_LANGUAGE
    bool splitBill = false;                        // SPLIT_BILL
    std::optional<QString> mobilePosId;            // MOBILE_POS_ID
    std::optional<QString> printerType;            // PRINTER_TYPE
    std::optional<QString> printerInformation;     // PRINTER_INFORMATION
    std::optional<QString> numberCopiesOfReceipts; // NUMBER_COPIES_OF_RECEIPTs
    bool printPromotion = false;                   // PRINT_PROMOTION
    std::optional<QString> promotionTemplateId;    // PROMOTION_TEMPLATE_ID
    bool isUseTemplate = false;                    // IS_USE_TEMPLATE

    // Fills every field from the preference store (absent booleans are false).
    QCoro::Task<> loadFromPreferences();
    // Every boolean false and every text absent, as when first used.
    void reset();
};

} // namespace brevane
