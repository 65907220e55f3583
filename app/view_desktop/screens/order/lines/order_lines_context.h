#pragma once

#include <QString>

namespace brevane {

// What the order lines panel and the keypad read of the app-wide holders at the moment they
// draw or act: the current POS and the store's feature switches.
struct OrderLinesContext
{
    // The decimal digits of the POS's main currency.
    static int decimalDigits();
    // The business date of the POS's open shift.
    static QString openDate();
    // Whether the store's feature switch is on (off until the switches have been read).
    static bool isFeatureActive(const QString &featureId);

    static constexpr const char *kAddOrderItemWhenTapping = "ADD_ORDER_ITEM_WHEN_TAPPING";
    static constexpr const char *kSendToKitchen = "SEND_TO_KITCHEN";
};

} // namespace brevane
