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
};

} // namespace brevane
