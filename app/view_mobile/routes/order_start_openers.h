#pragma once

#include "app/domain/reservation/reservation.h"
#include "app/widgets/navigation/navigator.h"

#include <functional>
#include <optional>

namespace brevane::mobile {

// The new-order screen, opened without a reservation from the order list and with one from the
// reservation list.
using CreateOrderScreenOpener =
    std::function<QWidget *(Navigator &navigator, const std::optional<Reservation> &reservation,
                            Navigator::ResultCallback onClosed)>;

// The full-screen QR scanner: its page closes with the first text it read (a QString in the
// result), or without a result when left by the back action.
using QrCodeScannerOpener =
    std::function<QWidget *(Navigator &navigator, Navigator::ResultCallback onClosed)>;

// Push the page through the installed opener; until the screen is installed the page is a
// placeholder that only leads back.
QWidget *openCreateOrderScreen(Navigator &navigator,
                               const std::optional<Reservation> &reservation = std::nullopt,
                               Navigator::ResultCallback onClosed = {});
QWidget *openQrCodeScanner(Navigator &navigator, Navigator::ResultCallback onClosed = {});

// Install an opener (the screens themselves at load time, tests); an empty one restores the
// placeholder.
void setCreateOrderScreenOpener(CreateOrderScreenOpener opener);
void setQrCodeScannerOpener(QrCodeScannerOpener opener);

} // namespace brevane::mobile
