#pragma once

#include "app/network/api_client.h"
#include "app/network/second_display_socket.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <optional>

namespace brevane {

// The connection tests of the settings screens: whether the second display answers, and whether
// a store server answers at an address that has not been accepted yet.
class TestInternetRepository
{
public:
    // Opens a connection to the display and closes it at once. False when the connection failed
    // with a socket error; any other failure propagates.
    QCoro::Task<bool> pingToSecondDisplayDevice(const QString &host,
                                                quint16 port = kSecondDisplayPort);

    // GET /pos/check-connect/ at `baseUrl` ("/api" appended when missing). The address is only
    // being tried, so the stored token is not sent there. The reply when the server answered with
    // success; absent otherwise (the failure has been reported on the error stream, or logged).
    QCoro::Task<std::optional<ApiResponse>>
    testServerPos(const QString &baseUrl,
                  std::chrono::milliseconds connectTimeout = ApiClient::kDefaultConnectTimeout);
};

} // namespace brevane
