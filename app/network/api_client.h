#pragma once

#include "app/core/event_stream.h"
#include "app/core/json_support.h"
#include "app/network/http_error.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <qcoro/qcorotask.h>

class QIODevice;
class QNetworkAccessManager;

#include <chrono>
#include <functional>
#include <optional>

namespace brevane {

// Query parameters in the order they are sent. Values are texts, numbers or booleans
// (booleans as "true"/"false"); a list sends its key once per element; a null value sends
// the key with an empty value.
using QueryParameters = QList<QPair<QString, QVariant>>;

// A request body: a JSON value that the client encodes, or text the caller already encoded as
// JSON. Either way it goes out as "application/json".
class RequestBody
{
public:
    RequestBody(const Json &value); // NOLINT(google-explicit-constructor): maps read naturally
    static RequestBody encoded(const QString &jsonText);
    const QByteArray &bytes() const { return m_bytes; }

private:
    RequestBody() = default;
    QByteArray m_bytes;
};

// A completed request: the status (200..299) and the body decoded from JSON. A body that is not
// JSON is kept as a JSON text; an empty body is null.
struct ApiResponse
{
    int statusCode = 0;
    Json data;
};

// The only way the application talks to the store server. Repositories create one per
// operation and drop it afterwards; every client of a thread sends through that thread's one
// QNetworkAccessManager, so requests reuse its keep-alive connections. Every request goes to the
// base URL (which always ends in "/api") followed by the path. A failed request is put, once, on
// the app-wide error stream and thrown as an ApiException.
class ApiClient
{
public:
    static constexpr std::chrono::milliseconds kDefaultConnectTimeout{60000};
    static constexpr std::chrono::milliseconds kDefaultReplyTimeout{60000};
    // The most a reply from the store server may hold. The largest real ones, the catalog and
    // the day's receipts, are tens of kilobytes in the demo store and a few megabytes in a
    // large one; the benchmarks' catalog of 10,000 products with options (about 54 MB) still
    // fits. A reply that announces more, or keeps coming past it, is cut off at once,
    // nothing past it held, and fails as a reply that could not be read.
    static constexpr qint64 kMaxReplyBytes = 64 * 1024 * 1024;

    // A client for the store server. Its base URL is `url` when given, else (on a handheld) the
    // stored HOST unless it is empty, else the configured API_BASE_URL. The bearer token is read
    // from the credential store now and sent with every request, except to a `url` given here:
    // only the server connection test passes one, and an address that has not been accepted yet
    // never gets the token. `connectTimeout` is the time allowed to establish the connection;
    // once connected, `replyTimeout` is the time allowed for the whole reply. Running out of
    // either is reported as a connection time-out.
    static QCoro::Task<ApiClient>
    create(std::optional<QString> url = std::nullopt,
           std::chrono::milliseconds connectTimeout = kDefaultConnectTimeout,
           std::chrono::milliseconds replyTimeout = kDefaultReplyTimeout);
    // A client for another server (the version server): the given base URL, no token.
    static QCoro::Task<ApiClient> createCrm(const QString &baseUrl);

    QCoro::Task<ApiResponse> get(const QString &path, const QueryParameters &queryParameters = {});
    QCoro::Task<ApiResponse> post(const QString &path, const RequestBody &data,
                                  const QueryParameters &queryParameters = {});
    QCoro::Task<ApiResponse> put(const QString &path, const RequestBody &data);
    QCoro::Task<ApiResponse> patch(const QString &path, const RequestBody &data,
                                   const QueryParameters &queryParameters = {});

    // Fetches the bytes at an absolute address that is not the store server (the image of an
    // e-payment code) through the thread's shared manager, with the client's time-outs and never
    // the token. A failure is thrown as an ApiException of the mapped kind but is not put on the
    // error stream: the caller has a fallback of its own. Only an http or https address with a
    // host is fetched (an address from a reply must never read this machine's own files), and
    // a body larger than kMaxDownloadBytes is cut off and fails.
    static constexpr qint64 kMaxDownloadBytes = 8 * 1024 * 1024;
    static QCoro::Task<QByteArray>
    download(QUrl url, std::chrono::milliseconds connectTimeout = kDefaultConnectTimeout,
             std::chrono::milliseconds replyTimeout = kDefaultReplyTimeout);
    // The same for a file too large to hold (an installer), of any size: the body is written to
    // `sink` as it arrives, and the reply time-out counts from the last bytes received. A body
    // shorter than its announced length, or one `sink` did not take whole, is a failure.
    static QCoro::Task<>
    downloadTo(QUrl url, QIODevice &sink,
               std::chrono::milliseconds connectTimeout = kDefaultConnectTimeout,
               std::chrono::milliseconds replyTimeout = kDefaultReplyTimeout);
    // Tests: downloads go through `manager` instead of the thread's (null restores it), e.g. one
    // that carries an https address on loopback to the plain stand-in server.
    static void setDownloadManager(QNetworkAccessManager *manager);

    QString baseUrl() const { return m_baseUrl; }
    bool sendsToken() const { return m_token.has_value(); }
    std::chrono::milliseconds connectTimeout() const { return m_connectTimeout; }
    std::chrono::milliseconds replyTimeout() const { return m_replyTimeout; }
    // A request whose failure only its caller hears of: nothing goes on the error stream, so
    // no alert is shown; the ApiException is thrown as always.
    void setShowsFailures(bool shows) { m_showsFailures = shows; }
    bool showsFailures() const { return m_showsFailures; }
    // Requests that only read, though sent with a body (the document store's reads by POST):
    // they go out like a GET, so the HTTP stack may send one again when the connection it was
    // written to turns out to have been closed by the server. Requests that change data never
    // are (see send()).
    void setReadsOnly(bool readsOnly) { m_readsOnly = readsOnly; }
    bool readsOnly() const { return m_readsOnly; }
    // A successful reply of JSON text is offered to `read` first: when it returns true it has
    // taken the whole reply and the response's data is left null; otherwise the text is read as
    // always (into the data, or a failure when it is not JSON). For a caller that reads its
    // records straight from the text. A DecodeError `read` throws reaches the caller as it is,
    // except one of a value no field holds (DecodeError::isOutOfRange): that reply failed as one
    // that could not be read, told as text that is not JSON is.
    using TextReader = std::function<bool(const char *begin, const char *end)>;
    void setTextReader(TextReader read) { m_textReader = std::move(read); }

    // Refusals (status 400) whose "detail" is one of `details` that the caller of this client's
    // requests tells itself (where the user typed, or after reading the server): they are thrown
    // as usual but not put on the error stream. They belong to this client's requests alone, so
    // no other request, of this screen or another, is hidden by them.
    void setRefusalsToldByCaller(QStringList details)
    {
        m_refusalsToldByCaller = std::move(details);
    }

    // How far the store server's clock is ahead of this till's (negative: behind), as the "Date"
    // header of its latest reply that carried one told it (to within a second); none before
    // such a reply.
    static std::optional<std::chrono::milliseconds> serverClockAhead();

    // The app-wide stream of failures. Its only listener is the HTTP error holder; items added
    // before it subscribes wait for it.
    static EventStream<HttpError> &errorStream();
    // How many replies (any status) the process has received from the servers it sends to; a
    // failure with no reply carries the count of its moment (`HttpError::unansweredRead`).
    static quint64 repliesReceived();

    // Told, on a later turn of the event loop, of every request the server answered 401: the
    // token it carried (none when it carried none). A refused token never goes on the error
    // stream; whoever holds the sign-in decides what the staff are told. One listener, or none
    // (refusals are then dropped).
    using TokenRefusedListener = std::function<void(const std::optional<QString> &token)>;
    static void setTokenRefusedListener(TokenRefusedListener listener);

    // "/api" is appended unless the URL already ends in it.
    static QString withApiSuffix(const QString &baseUrl);

private:
    ApiClient(QString baseUrl, std::optional<QString> token,
              std::chrono::milliseconds connectTimeout, std::chrono::milliseconds replyTimeout);

    QCoro::Task<ApiResponse> send(QByteArray verb, QString path, std::optional<QByteArray> body,
                                  QueryParameters queryParameters);

    QString m_baseUrl;
    std::optional<QString> m_token;
    std::chrono::milliseconds m_connectTimeout;
    std::chrono::milliseconds m_replyTimeout;
    bool m_showsFailures = true;
    bool m_readsOnly = false;
    TextReader m_textReader;
    QStringList m_refusalsToldByCaller;
    // Whether the replies come from the store server (not the version server): only its clock
    // is measured.
    bool m_storeServer = true;
};

} // namespace brevane
