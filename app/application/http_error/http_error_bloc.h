#pragma once

#include "app/application/http_error/http_error_event.h"
#include "app/application/http_error/http_error_state.h"
#include "app/bloc/bloc.h"

#include <QString>

#include <functional>
#include <optional>

namespace brevane {

// The app-wide listener of the REST client's error stream: each failure becomes one display
// state (the shell shows one alert for it), and each closed alert a dismissal state carrying the
// failure's kind, so holders that repeat a request after a connection time-out can do so.
// Failures reported before the holder exists are shown as soon as it does.
//
// One outage, one alert: reads that got no reply at all (the server unreachable or silent) are
// one outage as long as no reply of any server came in between; the first is shown, the others
// of the same outage are only logged, so the pages that read by themselves (the floors, the top
// screen) raise no new alert at each try while the server is away; they show their own state.
// A change that got no reply, and every failure the server answered, is always shown.
class HttpErrorBloc : public Bloc<HttpErrorEvent, HttpErrorState>
{
public:
    HttpErrorBloc();
    ~HttpErrorBloc() override;

    // A request the server refused as not signed in never reaches the error stream: whoever
    // holds the sign-in is told instead, with the token the request carried (none when it
    // carried none). One listener, or none (an empty one).
    using TokenRefusedListener = std::function<void(const std::optional<QString> &token)>;
    static void listenToRefusedTokens(TokenRefusedListener listener);

private:
    void stopListening();

    // The reply count of the outage whose alert was shown last.
    std::optional<quint64> m_outageAlertedAt;
};

} // namespace brevane
