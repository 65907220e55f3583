#pragma once

#include "app/domain/value_objects/feature_authorize.h"

#include <QString>

#include <array>
#include <utility>

namespace brevane {

// The guarded elements of the desktop screens.
enum class ScreenRoleRequiredName {
    open,
    orderTable,
    orderTablePriceChange,
    setSoldOut,
    orderDetail,
    orderDetailItemDelete,
    payment,
    paymentApplyDiscount,
    orderListScreen,
    orderListScreenDeleteOrder,
    receiptListScreen,
    receiptListScreenVoidSlip,
    receiptListScreenRecallReciept,
    dailyReport,
    cashInOut,
    settle,
    recallSettle,
    close,
    settingWindowSize,
    openCashDrawer,
    tableMode,
    mergeTable,
    reserveTable,
    expandMenu,
    joinProcess,
    // Settling a bill whose receipts no read can tell: the level of a recall.
    settleHere,
    deleteReceipt,
};

// The level each guarded element needs. A staff member may use an element when their authority
// is at least its level (User::isHavePermission); screens that show or hide an element read the
// same table.
inline constexpr std::array<std::pair<ScreenRoleRequiredName, FeatureAuthorize>, 27>
    screenRoleRequiredMatrix{{
        {ScreenRoleRequiredName::open, {50}},
        {ScreenRoleRequiredName::orderTable, {30}},
        {ScreenRoleRequiredName::orderTablePriceChange, {90}},
        {ScreenRoleRequiredName::setSoldOut, {50}},
        {ScreenRoleRequiredName::orderDetail, {30}},
        {ScreenRoleRequiredName::orderDetailItemDelete, {70}},
        {ScreenRoleRequiredName::payment, {50}},
        {ScreenRoleRequiredName::paymentApplyDiscount, {50}},
        {ScreenRoleRequiredName::orderListScreen, {30}},
        {ScreenRoleRequiredName::orderListScreenDeleteOrder, {80}},
        {ScreenRoleRequiredName::receiptListScreen, {30}},
        {ScreenRoleRequiredName::receiptListScreenVoidSlip, {80}},
        {ScreenRoleRequiredName::receiptListScreenRecallReciept, {80}},
        {ScreenRoleRequiredName::dailyReport, {50}},
        {ScreenRoleRequiredName::cashInOut, {50}},
        {ScreenRoleRequiredName::settle, {50}},
        {ScreenRoleRequiredName::recallSettle, {90}},
        {ScreenRoleRequiredName::close, {50}},
        {ScreenRoleRequiredName::settingWindowSize, {80}},
        {ScreenRoleRequiredName::openCashDrawer, {50}},
        {ScreenRoleRequiredName::tableMode, {30}},
        {ScreenRoleRequiredName::mergeTable, {30}},
        {ScreenRoleRequiredName::reserveTable, {30}},
        {ScreenRoleRequiredName::expandMenu, {30}},
        {ScreenRoleRequiredName::joinProcess, {99}},
        {ScreenRoleRequiredName::settleHere, {90}},
        {ScreenRoleRequiredName::deleteReceipt, {90}},
    }};

// The entry of one element (every element has one).
constexpr FeatureAuthorize requiredAuthorize(ScreenRoleRequiredName name)
{
    for (const auto &[element, authorize] : screenRoleRequiredMatrix) {
        if (element == name)
            return authorize;
    }
    return FeatureAuthorize{0};
}

constexpr int requiredLevel(ScreenRoleRequiredName name)
{
    return requiredAuthorize(name).requiredLevel;
}

} // namespace brevane

namespace brevane::detail {
// Every guarded element has its own row: a missing one would open its control to everybody.
constexpr bool everyElementHasALevel()
{
    for (int i = 0; i <= int(ScreenRoleRequiredName::deleteReceipt); ++i) {
        if (requiredLevel(ScreenRoleRequiredName(i)) <= 0)
            return false;
    }
    return true;
}
static_assert(everyElementHasALevel());
} // namespace brevane::detail
