#pragma once

#include "app/network/http_error.h"

#include <QString>

#include <optional>
#include <stdexcept>

namespace brevane {

// Thrown by ApiClient for every failed request, after the failure has been put on the error
// stream (except a refused token, which is never shown). Its message is the text callers see:
// the server's detail code, an "apiError." key, or the transport's own description.
class ApiException : public std::runtime_error
{
public:
    ApiException(const QString &message, std::optional<int> statusCode,
                 std::optional<HttpErrorType> type)
        : std::runtime_error(message.toStdString()), m_message(message), m_statusCode(statusCode),
          m_type(type)
    {
    }

    QString message() const { return m_message; }
    // The reply's HTTP status when a reply arrived.
    std::optional<int> statusCode() const { return m_statusCode; }
    // The kind of transport failure; a reply outside 200..299 is a bad response.
    std::optional<HttpErrorType> type() const { return m_type; }
    // Whether the reply never told what the server did with the request: the connection dropped
    // or timed out, a reply arrived that could not be read, or a server or gateway error answered
    // (a gateway's 502, 503 or 504, or a 408, may come after the server acted on the request). A
    // request made so may have been carried out.
    bool outcomeUnknown() const { return unknownOutcome(m_statusCode); }
    // The same for a reply's status (none when no reply arrived).
    static bool unknownOutcome(std::optional<int> status)
    {
        return !status || (*status >= 200 && *status < 300) || *status == 408 ||
               (*status >= 500 && *status < 600);
    }

private:
    QString m_message;
    std::optional<int> m_statusCode;
    std::optional<HttpErrorType> m_type;
};

} // namespace brevane
