#pragma once

// The status enumerations shared by the records and screens, and a few screen-state
// enumerations. The order of the first six is the order of their JSON value lists.

#include "app/core/wire_enum.h"

namespace brevane {

// Order status in JSON.
BREVANE_WIRE_ENUM(OrderStatus, Ready, reserved, Order, Check, clearing, Keep, momo, tto_check,
                  Escort, merge, Paid, Deleted, PrintCheck, CheckBill)

// Table status in JSON.
BREVANE_WIRE_ENUM(TableStatus, Ready, reserved, Order, Check, clearing, Keep, momo, tto_check,
                  Escort, merge, busy, PrintError, PrintCheck, CheckBill)

// Print status of an order line.
BREVANE_WIRE_ENUM(PrintStatus, Success, NotPrintedYet, Error, Null)

// Cooking status of an order line.
BREVANE_WIRE_ENUM(StatusCooking, Normal, Serve, Cooking)

// How an option group is displayed.
BREVANE_WIRE_ENUM(ProductOptionType, showAndChoose, show, noShow)

// Receipt status.
BREVANE_WIRE_ENUM(ReceiptStatus, Normal, CheckBill)

// The `action` sent with a cooking-status change.
BREVANE_WIRE_ENUM(ActionStatusCooking, cook, uncook, serve, unserve)

// Which amount the handheld payment's entry dialog asks for (not sent).
BREVANE_WIRE_ENUM(ActionPayment, tip, cash, other)

// Loading phase of the split-bill state (not sent).
BREVANE_WIRE_ENUM(StateLoading, idle, loaded, loadedAndCloseLoading)

// Command keys of the numeric pad (not sent).
BREVANE_WIRE_ENUM(NumpadCommand, Enter, Back)

// Size of the settings drop-down fields; Medium unless a screen asks for Large (not sent).
BREVANE_WIRE_ENUM(WidgetSize, Medium, Large)

// Direction of the order-line control buttons (not sent).
BREVANE_WIRE_ENUM(OrderItemControlButtonType, forward, reverse)

// Colour mode of the wave background (not sent).
BREVANE_WIRE_ENUM(ColorMode, custom)

} // namespace brevane
