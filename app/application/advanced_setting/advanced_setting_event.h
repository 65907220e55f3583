/*
 * Plain message types for the advanced settings, gathered in one OneOf type. A type with no
 * members carries its meaning by being sent; the others hold the new value as entered. A new event
 * needs its struct, an entry in AdvancedSettingEvent and a handler registered in the holder.
 */
#pragma once

#include "app/bloc/one_of.h"

#include <QString>

#include <optional>

namespace brevane {

// The events of the advanced settings, in the order in which the holder registers their
// handlers. Each change carries at most one value; the toggles carry none.
struct FecthInitDataRequest
{
};
// Carries nothing because the values to save are the holder's working copies.
struct ApplyChangeRequest
{
};
// Toggles hold no target value, so one sent twice cancels itself.
struct ToggleNavigateOrderListRequest
{
};
// Flips the same flag as ToggleNavigateOrderListRequest.
struct ToggleNavigateTableListRequest
{
};
struct ChangeNumberOfTableItemsRequest
{
    std::optional<int> value; // none when the text is not a whole number
};
struct ChangeApiGetLatestVersionRequest
{
    QString value;
};
struct ChangeUrlFtpDownloadLatestVersionRequest
{
    QString value;
};
struct ToggleCashTypeModeRequest
{
};
struct ToggleTableOutletModeRequest
{
};
// Switches between the texts "everyday" and "today".
struct ToggleTypeSoldOutRequest
{
};
struct ChangeAPIUrlRequest
{
    QString value;
};
struct ChangeSecondDisplayUrlRequest
{
    QString value;
};
struct ChangePosNoRequest
{
    QString value;
};
struct ChangeStoreCodeRequest
{
    QString value;
};
// Sets a value that the printer check reads even before an apply.
struct ChangePrinterTypeRequest
{
    QString value;
};
struct ChangeSubLanguageRequest
{
    QString value;
};
struct ChangePrinterInfoRequest
{
    QString value;
};
struct ChangeNumberOfCopiesReceiptRequest
{
    // None sets the number of copies to 0.
    std::optional<qint64> value;
};
struct ToggleIsShowCurrencyRequest
{
};
struct ToggleCheckBillModeRequest
{
};
struct ToggleAppendServiceChargeRequest
{
};
struct ToggleIsUseTemplateRequest
{
};
struct ToggleIsPrintPromotionRequest
{
};
struct ChangePromotionTemplateIdRequest
{
    // None is stored as id 0.
    std::optional<qint64> id;
};
// Swaps "start" and "end"; any other value becomes "start".
struct ToggleCurrencyPositionRequest
{
};
struct ToggleShowOnScreenKeyboardRequest
{
};
// A setting with no value counts as off, so the first toggle turns it on.
struct ToggleSplitBillRequest
{
};
struct ToggleSecondScreenRequest
{
};
struct ChangeDateTiemFormatRequest
{
    QString value;
};
struct ChangeMobilePosIdRequest
{
    QString value;
};
struct ChangeMainCurrencyRequest
{
    QString value;
};
struct ToggleMultiNationalRequest
{
};

using AdvancedSettingEvent =
    OneOf<FecthInitDataRequest, ApplyChangeRequest, ToggleNavigateOrderListRequest,
          ToggleNavigateTableListRequest, ChangeNumberOfTableItemsRequest,
          ChangeApiGetLatestVersionRequest, ChangeUrlFtpDownloadLatestVersionRequest,
          ToggleCashTypeModeRequest, ToggleTableOutletModeRequest, ToggleTypeSoldOutRequest,
          ChangeAPIUrlRequest, ChangeSecondDisplayUrlRequest, ChangePosNoRequest,
          ChangeStoreCodeRequest, ChangePrinterTypeRequest, ChangeSubLanguageRequest,
          ChangePrinterInfoRequest, ChangeNumberOfCopiesReceiptRequest, ToggleIsShowCurrencyRequest,
          ToggleCheckBillModeRequest, ToggleAppendServiceChargeRequest, ToggleIsUseTemplateRequest,
          ToggleIsPrintPromotionRequest, ChangePromotionTemplateIdRequest,
          ToggleCurrencyPositionRequest, ToggleShowOnScreenKeyboardRequest, ToggleSplitBillRequest,
          ToggleSecondScreenRequest, ChangeDateTiemFormatRequest, ChangeMobilePosIdRequest,
          ChangeMainCurrencyRequest, ToggleMultiNationalRequest>;

} // namespace brevane
