#pragma once

#include <QString>
#include <QtGlobal>
#include <QStringList>

#include <optional>

namespace brevane {

// The kind of transport failure behind a failed request. Only a connection time-out is ever
// told apart by the application (a dismissed time-out alert makes some holders repeat their
// last request); the others are kept for the record.
enum class HttpErrorType {
    connectionTimeout, // no connection within the connect time-out, or no whole reply within the
                       // reply time-out once connected
    badResponse,       // a reply arrived with a status outside 200..299
    cancelled,         // the request was aborted
    other,             // anything else: refused, unreachable host, TLS failure, unreadable body
};

QString toString(HttpErrorType type);

// One item of the app-wide error stream: what the alert shows and which kind of failure it was.
struct HttpError
{
    QString message;                   // translation key of the "apiError." family
    QStringList args;                  // fill the key's placeholders in order
    std::optional<HttpErrorType> type; // absent when the failure was classified by its status
    // Set for a read (a request that changes nothing) that got no reply at all: the server could
    // not be reached or did not answer. It holds how many replies the process had received from
    // any server by then (`ApiClient::repliesReceived()`), so the failures of one outage, those
    // with no reply in between, can be told once.
    std::optional<quint64> unansweredRead = std::nullopt;

    bool operator==(const HttpError &) const = default;
};

} // namespace brevane
