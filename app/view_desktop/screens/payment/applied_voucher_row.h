#pragma once

#include "app/domain/order/promotion_dto.h"

#include <QString>

#include <functional>

class QWidget;

namespace brevane {

class DashedCard;

// How an applied voucher row of a payment panel is drawn.
struct AppliedVoucherRowLook
{
    int side = 0;             // the square of its buttons and count, in pixels
    qreal countFontSize = 0;  // the count's type
    qreal nameFontSize = 0;   // the voucher's name
    bool greenMarker = false; // a thin green bar before the name
};

// What the row's buttons do; the edit button shows only for a price-change voucher.
struct AppliedVoucherRowActions
{
    std::function<void()> decrease;
    std::function<void()> increase;
    std::function<void()> edit;
    std::function<void()> remove;
};

// One applied voucher: minus, the count, plus, the name over its value, edit and delete. Its
// controls are named by the row's place from 1 ("decrease_voucher_1_btn", "voucher_quantity_1",
// "voucher_value_1", "edit_voucher_1_btn", "delete_voucher_1_btn").
DashedCard *createAppliedVoucherRow(const PromotionDTO &entry, int index, const QString &valueText,
                                    const AppliedVoucherRowLook &look,
                                    AppliedVoucherRowActions actions, QWidget *parent);

} // namespace brevane
