#pragma once

#include "app/domain/order/promotion.h"

#include <QString>

#include <variant>

namespace brevane {

// Events of the check-bill holder. A `promotion` is the record the screen shows, so counts and
// keyed amounts changed by the holder are seen wherever it is shown.

// Opens the screen with the decimals of the POS currency.
struct CheckBillOpenRequest
{
    int decimalDigits = 0;
};
struct CheckBillDetailViewRequest
{
};
struct CheckBillOpenCategoryRequest
{
    QString type;
};
// Keypad value: a count for the selected denomination, or the cash amount.
struct CheckBillCashInRequest
{
    qint64 value = 0;
};
struct CheckBillInputTipRequest
{
    double tip = 0;
};
struct CheckBillSelectSubTypeRequest
{
    QString subType;
};
struct CheckBillDenominationPressed
{
    PromotionPtr promotion;
};
struct CheckBillSelectCashRequest
{
    PromotionPtr promotion;
};
// The number typed before a denomination button.
struct CheckBillSetCashQuantityRequest
{
    qint64 quantity = 0;
};
struct CheckBillIncreaseCashRequest
{
};
struct CheckBillDecreaseCashRequest
{
};
struct CheckBillDeleteCashQuantityRequest
{
};
struct CheckBillRemoveCashRequest
{
};
struct CheckBillToggleCashTypeRequest
{
};
struct CheckBillDeleteCashRequest
{
};

using CheckBillEvent = std::variant<
    CheckBillOpenRequest, CheckBillDetailViewRequest, CheckBillOpenCategoryRequest,
    CheckBillCashInRequest, CheckBillInputTipRequest, CheckBillSelectSubTypeRequest,
    CheckBillDenominationPressed, CheckBillSelectCashRequest, CheckBillSetCashQuantityRequest,
    CheckBillIncreaseCashRequest, CheckBillDecreaseCashRequest, CheckBillDeleteCashQuantityRequest,
    CheckBillRemoveCashRequest, CheckBillToggleCashTypeRequest, CheckBillDeleteCashRequest>;

} // namespace brevane
