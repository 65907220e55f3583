#pragma once

#include <QString>

#include <optional>

namespace brevane {

// The receipt settings (receipt_config.json) that the core itself answers from: the currency
// position of Pipe::currencyFormat and the desktop side of the platform-split getters. The
// receipt configuration holder keeps these current whenever it loads or changes its settings;
// unset values read as the getters' defaults.
struct ReceiptSwitches
{
    // "CURRENCY_POSITION": "end" puts the currency symbol after the amount.
    static inline std::optional<QString> currencyPosition;
    // "IS_CHECK_BILL_MODE".
    static inline std::optional<bool> isCheckBillMode;
    // "PRINT_PROMOTION".
    static inline std::optional<bool> printPromotion;
    // "PROMOTION_TEMPLATE_ID", a whole number.
    static inline std::optional<qint64> promotionTemplateId;
    // "MOBILE_POS_ID": the terminal's id at the e-payment provider.
    static inline std::optional<QString> mobilePosId;

    static void reset()
    {
        currencyPosition.reset();
        isCheckBillMode.reset();
        printPromotion.reset();
        promotionTemplateId.reset();
        mobilePosId.reset();
    }
};

} // namespace brevane
