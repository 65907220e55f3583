/*
 * Makes a trial connection to a display or a store server and turns the expected failures into a
 * plain result. The socket test lets exceptions other than SocketException through, while the
 * server test absorbs every std::exception.
 */
#include "app/repositories/test_internet_repository.h"
#include "app/repositories/repositories_log.h"

#include "app/network/api_exception.h"

#include <QDebug>
#include <QTcpSocket>

namespace brevane {

QCoro::Task<bool> TestInternetRepository::pingToSecondDisplayDevice(const QString &host,
                                                                    quint16 port)
{
    try {
        auto socket = co_await initSocket(host, port);
        socket->disconnectFromHost();
        co_return true;
    } catch (const SocketException &) {
        co_return false;
    }
}

QCoro::Task<std::optional<ApiResponse>>
TestInternetRepository::testServerPos(const QString &baseUrl,
                                      std::chrono::milliseconds connectTimeout)
{
    try {
        // Creating the client stands inside the try as well, so a failure at this step ends in the
        // same empty result as a failed request.
        ApiClient client = co_await ApiClient::create(baseUrl, connectTimeout);
        const QString path = QStringLiteral("/pos/check-connect/");
        ApiResponse reply = co_await client.get(path);
        co_return reply;
    } catch (const ApiException &) {
        // Already reported on the error stream.
    } catch (const std::exception &e) {
        qCWarning(lcRepositories).noquote() << "Server connection test failed:" << e.what();
    }
    co_return std::nullopt;
}

} // namespace brevane
