#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

namespace brevane {

struct DataRequest;

// Message kinds a screen sends to the customer-facing second display.
namespace SecondDisplayMessage {
QString showOrder();
QString openEPayment();
QString toggleQr();
QString closeEPayment();
} // namespace SecondDisplayMessage

// How one message to the second display ended.
enum class SecondDisplayOutcome {
    NotSent,     // SECOND_DISPLAY is off or SECOND_DISPLAY_URL is not configured
    Sent,
    Unreachable, // the display refused, did not answer in time or dropped the message
};

// The one way screens reach the second display. Every message travels on a connection of its
// own to the configured address (SECOND_DISPLAY_URL, "host" or "host:port").
class SecondDisplayService
{
public:
    // Whether SECOND_DISPLAY is on.
    static bool isSwitchedOn();
    // Whether SECOND_DISPLAY_URL holds an address.
    static bool isConfigured();
    // Sends `payload` under `messageKind` when the display is switched on and configured. A
    // display that cannot be reached is logged and answered with Unreachable; the screen shows
    // "apiError.connectFailed" for it.
    static QCoro::Task<SecondDisplayOutcome> mirror(const DataRequest &payload,
                                                    const QString &messageKind);
    // Sends the order shown (`payload` under showOrder) for the screens that send at every
    // change, the floor and the order screen. An unreachable display is to be told once, not at
    // every change, until it answers again, whichever of those screens sends (a display given
    // another address is told again): true when this send is the one to tell
    // "apiError.connectFailed" for.
    static QCoro::Task<bool> mirrorOrderTellingOnce(DataRequest payload);
};

} // namespace brevane
