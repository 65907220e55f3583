#include "app/network/api_client.h"

#include "app/core/credential_store.h"
#include "app/core/file_reader.h"
#include "app/core/json_parse.h"
#include "app/core/platform.h"
#include "app/core/preference_keys.h"
#include "app/core/shared_preferences_data.h"
#include "app/network/api_exception.h"
#include "app/network/network_log.h"
#include "app/network/pos_http_overwrite.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QLocale>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>
#include <QThread>
#include <QTimeZone>
#include <QTimer>
#include <QUrl>

#include <qcoro/qcoronetworkreply.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>

namespace brevane {

namespace {

const QString kApiSuffix = QStringLiteral("/api");

// Releases a reply when the request ends. The manager owns its replies too and may already have
// deleted this one (the manager deleted at exit while the request was running), hence the
// guarded pointer.
class ReplyHolder
{
public:
    explicit ReplyHolder(QNetworkReply *reply) : m_reply(reply) {}
    ~ReplyHolder()
    {
        if (m_reply)
            m_reply->deleteLater();
    }
    ReplyHolder(const ReplyHolder &) = delete;
    ReplyHolder &operator=(const ReplyHolder &) = delete;
    QNetworkReply *get() const { return m_reply.data(); }
    QNetworkReply *operator->() const { return m_reply.data(); }

private:
    QPointer<QNetworkReply> m_reply;
};

QString queryValueText(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::Double:
    case QMetaType::Float:
        // Written as the server's JSON would write it: 1.0 stays "1.0".
        return QString::fromStdString(Json(value.toDouble()).dump());
    default:
        return value.toString();
    }
}

QByteArray encodeQuery(const QueryParameters &parameters)
{
    QByteArrayList pairs;
    const auto add = [&pairs](const QString &key, const QString &value) {
        pairs << QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
    };
    for (const auto &[key, value] : parameters) {
        if (value.typeId() == QMetaType::QStringList) {
            for (const QString &element : value.toStringList())
                add(key, element);
        } else if (value.typeId() == QMetaType::QVariantList) {
            for (const QVariant &element : value.toList())
                add(key, queryValueText(element));
        } else {
            add(key, value.isValid() ? queryValueText(value) : QString());
        }
    }
    return pairs.join('&');
}

QUrl buildUrl(const QString &baseUrl, const QString &path, const QueryParameters &parameters)
{
    QUrl url(baseUrl + path, QUrl::TolerantMode);
    if (!parameters.isEmpty())
        url.setQuery(QString::fromLatin1(encodeQuery(parameters)), QUrl::StrictMode);
    return url;
}

bool isJsonContentType(const QVariant &header)
{
    const QString type = header.toString().section(QLatin1Char(';'), 0, 0).trimmed().toLower();
    return type == QLatin1String("application/json") || type.endsWith(QLatin1String("+json"));
}

// The body of a reply that did not succeed: whatever JSON it holds, or its text.
Json lenientBody(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return nullptr;
    Json parsed = json::parse(bytes.constBegin(), bytes.constEnd());
    if (parsed.is_discarded())
        return Json(QString::fromUtf8(bytes).toStdString());
    return parsed;
}

// The "detail" code of an error body, when the body is an object that carries one.
std::optional<QString> detailOf(const Json &body)
{
    const Json *detail = json::find(body, "detail");
    if (!detail || detail->is_null())
        return std::nullopt;
    const QString text =
        detail->is_string() ? json::toQString(*detail) : QString::fromStdString(detail->dump());
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

QString argumentText(const Json &value)
{
    if (value.is_string())
        return json::toQString(value);
    return QString::fromStdString(value.dump());
}

QStringList argsOf(const Json &body)
{
    QStringList args;
    const Json *list = json::find(body, "args");
    if (list && list->is_array()) {
        for (const Json &element : *list)
            args << argumentText(element);
    }
    return args;
}

// What is known about one failed request when it is mapped.
struct Failure
{
    std::optional<int> status; // when a reply arrived
    Json body;
    HttpErrorType type = HttpErrorType::other;
    QString text;            // the transport's own description of the failure
    bool unreadable = false; // a reply whose body could not be read (a success's, or one cut off)
};

ApiClient::TokenRefusedListener &tokenRefusedListener()
{
    static ApiClient::TokenRefusedListener listener;
    return listener;
}

// Hands a refused token to the listener once the failing request has gone its way.
void reportTokenRefused(std::optional<QString> token)
{
    if (!tokenRefusedListener() || !QCoreApplication::instance())
        return;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [token = std::move(token)] {
            if (const ApiClient::TokenRefusedListener listener = tokenRefusedListener())
                listener(token);
        },
        Qt::QueuedConnection);
}

// The store server's clock as its own latest reply told it: how far it is ahead of this till's
// clock, and the offset its "Date" was written in when it named one other than GMT.
struct ServerClock
{
    std::optional<qint64> aheadMs;
    std::optional<int> utcOffsetSeconds;
};
QMutex &serverClockMutex()
{
    static QMutex mutex;
    return mutex;
}
ServerClock &serverClock()
{
    static ServerClock clock;
    return clock;
}

// A clock further than this from the till's is not believed: a reply that says so was not
// written by the store server's clock as it stands (a cached page, a machine with a wrong date).
constexpr qint64 kMostClockAheadMs = 60LL * 60 * 1000;

// Whether a reply of `status` is the store server's own: a gateway in front of it answers 502,
// 503 or 504 (and may answer any 5xx or a 408 of its own) with its own clock.
bool answeredByTheStoreServer(int status)
{
    return status < 500 && status != 408;
}

} // namespace

std::optional<ApiClient::ServerDate> ApiClient::readDateHeader(const QByteArray &header)
{
    // "Sun, 06 Nov 1994 08:49:37 GMT"; a zone written as an offset ("+0700") is read too.
    const QString text = QString::fromLatin1(header.trimmed());
    const qsizetype blank = text.lastIndexOf(QLatin1Char(' '));
    if (blank < 0)
        return std::nullopt;
    const QString zone = text.mid(blank + 1);
    std::optional<int> offset;
    if (zone != QLatin1String("GMT") && zone != QLatin1String("UTC") &&
        zone != QLatin1String("UT")) {
        static const QRegularExpression offsetPattern(
            QStringLiteral("^([+-])([01][0-9]|2[0-3])([0-5][0-9])$"));
        const QRegularExpressionMatch match = offsetPattern.match(zone);
        if (!match.hasMatch())
            return std::nullopt;
        const int seconds = match.captured(2).toInt() * 3600 + match.captured(3).toInt() * 60;
        offset = match.captured(1) == QLatin1String("-") ? -seconds : seconds;
    }
    QDateTime at =
        QLocale::c().toDateTime(text.left(blank), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss"));
    if (!at.isValid())
        return std::nullopt;
    at = QDateTime(at.date(), at.time(), QTimeZone(offset.value_or(0))).toUTC();
    return ServerDate{at, offset};
}

namespace {

// Reads the store server's clock from the "Date" header of one of its replies, whole seconds:
// the middle of that second is taken. A clock beyond the bound leaves the last reading as it is.
void readServerClock(const QNetworkReply &reply)
{
    const std::optional<ApiClient::ServerDate> date =
        ApiClient::readDateHeader(reply.rawHeader(QByteArrayLiteral("Date")));
    if (!date)
        return;
    const qint64 ahead = QDateTime::currentDateTimeUtc().msecsTo(date->at) + 500;
    if (std::abs(ahead) > kMostClockAheadMs) {
        qCWarning(lcNetwork) << "the store server's clock is ignored:" << ahead << "ms ahead";
        return;
    }
    const QMutexLocker lock(&serverClockMutex());
    serverClock() = ServerClock{ahead, date->utcOffsetSeconds};
}

// Puts the failure on the error stream (a refused token and a refusal its caller tells
// excepted; nothing at all when not `shown`) and returns what to throw. The first matching row
// applies; the status rows need a reply.
std::atomic<quint64> &replyCount()
{
    static std::atomic<quint64> count{0};
    return count;
}

ApiException resolveError(const Failure &failure, bool shown, const QStringList &toldByCaller = {},
                          bool changesData = false)
{
    // The status and the transport's description only: never the body, which may echo a
    // password.
    qCWarning(lcNetwork).noquote() << "request failed:" << toString(failure.type)
                                   << failure.status.value_or(0) << failure.text;
    // A read that never had a reply belongs to the outage it met: the holder of the alerts
    // tells one outage once. A change that got no reply is always told, since its outcome is
    // the caller's to settle.
    std::optional<quint64> unansweredRead;
    if (!failure.status && !changesData && failure.type != HttpErrorType::cancelled)
        unansweredRead = replyCount().load();
    const auto report = [shown, unansweredRead](const QString &message, const QStringList &args,
                                                std::optional<HttpErrorType> type) {
        if (shown)
            ApiClient::errorStream().add(HttpError{message, args, type, unansweredRead});
    };
    if (failure.status) {
        const int status = *failure.status;
        const std::optional<QString> detail = detailOf(failure.body);
        if (status == 400 && detail) {
            if (!toldByCaller.contains(*detail))
                report(QStringLiteral("apiError.") + *detail, argsOf(failure.body), std::nullopt);
            return ApiException(*detail, status, failure.type);
        }
        if (status == 401) {
            // A refused token is never shown; the caller alone sees it.
            return ApiException(detail.value_or(failure.text), status, failure.type);
        }
        if (status == 403) {
            if (detail) {
                report(QStringLiteral("apiError.") + *detail, {*detail}, std::nullopt);
                return ApiException(*detail, status, failure.type);
            }
            const QString key = QStringLiteral("apiError.authenticationFailure");
            report(key, {}, std::nullopt);
            return ApiException(key, status, failure.type);
        }
        if (status == 500) {
            const QString key = QStringLiteral("apiError.internalServerError");
            report(key, {}, std::nullopt);
            return ApiException(key, status, failure.type);
        }
    }
    if (failure.unreadable) {
        // Not JSON, nested too deep or too large to be taken in: the request itself went through.
        report(QStringLiteral("apiError.replyNotRead"), {}, failure.type);
        return ApiException(failure.text, failure.status, failure.type);
    }
    if (failure.type == HttpErrorType::connectionTimeout) {
        report(QStringLiteral("apiError.requestTimeout"), {}, failure.type);
        return ApiException(QStringLiteral("Connection  Timeout Exception"), failure.status,
                            failure.type);
    }
    report(QStringLiteral("apiError.common"), {}, failure.type);
    return ApiException(failure.text, failure.status, failure.type);
}

// Watches one reply through its two time limits. Until its request has gone out on a connection,
// the connect time-out runs; from then on, the reply time-out runs until the whole reply has
// arrived. Either one running out aborts the reply and marks it timed out.
struct RequestDeadlines
{
    QTimer connectTimer;
    QTimer replyTimer;
    bool connected = false;
    bool timedOut = false;

    RequestDeadlines(QNetworkReply *reply, std::chrono::milliseconds connectTimeout,
                     std::chrono::milliseconds replyTimeout)
    {
        connectTimer.setSingleShot(true);
        connectTimer.setInterval(connectTimeout);
        replyTimer.setSingleShot(true);
        replyTimer.setInterval(replyTimeout);
        const auto markConnected = [this] {
            if (connected)
                return;
            connected = true;
            connectTimer.stop();
            replyTimer.start();
        };
        // The connect time-out counts from the moment the socket starts connecting; a request
        // that waited for a free connection gets the full time for its own attempt.
        QObject::connect(reply, &QNetworkReply::socketStartedConnecting, &connectTimer, [this] {
            if (!connected)
                connectTimer.start();
        });
        QObject::connect(reply, &QNetworkReply::requestSent, &connectTimer, markConnected);
        QObject::connect(reply, &QNetworkReply::metaDataChanged, &connectTimer, markConnected);
        QObject::connect(reply, &QNetworkReply::encrypted, &connectTimer, markConnected);
        QObject::connect(reply, &QNetworkReply::uploadProgress, &connectTimer,
                         [markConnected](qint64 sent, qint64) {
                             if (sent > 0)
                                 markConnected();
                         });
        QObject::connect(reply, &QNetworkReply::downloadProgress, &connectTimer,
                         [markConnected](qint64 received, qint64) {
                             if (received > 0)
                                 markConnected();
                         });
        const auto expire = [this, reply] {
            if (reply->isFinished())
                return;
            timedOut = true;
            reply->abort();
        };
        QObject::connect(&connectTimer, &QTimer::timeout, reply, [this, expire] {
            if (!connected)
                expire();
        });
        QObject::connect(&replyTimer, &QTimer::timeout, reply, expire);
        connectTimer.start();
    }
};

// Takes a reply's body in as it arrives, for every request (reads, changes and downloads): into
// `sink` when one is given, else kept for the caller. With a `limit` (0: none), the reply is cut
// off as soon as its body, announced or arriving, passes that many bytes, and nothing past it is
// held: Qt stops reading the connection while kReadAhead bytes wait to be taken, so a body that
// keeps coming never piles up unread.
class BodyReader
{
public:
    static constexpr qint64 kReadAhead = 1024 * 1024;

    BodyReader(QNetworkReply *reply, qint64 limit, QIODevice *sink)
        : m_reply(reply), m_limit(limit), m_sink(sink)
    {
        // Qt's HTTP stack, on its own thread, learns of the read-ahead only once the request has
        // started there. A request with a body starts on a later turn of the event loop than
        // this one, and would be read without any bound: its body arrives faster than this
        // thread takes it, piling up in Qt's buffers, and no readyRead comes while it does. So
        // the read-ahead is given again once the request is under way, before its reply.
        reply->setReadBufferSize(kReadAhead);
        const auto bound = [this] {
            if (!m_reply->isFinished())
                m_reply->setReadBufferSize(kReadAhead);
        };
        QObject::connect(reply, &QNetworkReply::socketStartedConnecting, &m_context, bound);
        QObject::connect(reply, &QNetworkReply::requestSent, &m_context, bound);
        QObject::connect(reply, &QNetworkReply::metaDataChanged, &m_context, bound);
        QObject::connect(reply, &QNetworkReply::readyRead, &m_context, [this] { take(); });
        if (limit > 0) {
            QObject::connect(reply, &QNetworkReply::metaDataChanged, &m_context, [this] {
                if (m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > m_limit)
                    cutOff();
            });
        }
    }
    BodyReader(const BodyReader &) = delete;
    BodyReader &operator=(const BodyReader &) = delete;

    // Takes what is left once the reply has finished.
    void finish() { take(); }
    bool tooLarge() const { return m_tooLarge; }
    bool sinkFailed() const { return m_sinkFailed; }
    qint64 received() const { return m_received; }
    QByteArray takeBytes() { return std::exchange(m_bytes, QByteArray()); }

private:
    void take()
    {
        if (m_tooLarge || !m_reply->isOpen())
            return;
        const QByteArray part = m_reply->readAll();
        m_received += part.size();
        if (m_limit > 0 && m_received > m_limit) {
            cutOff();
            return;
        }
        if (!m_sink)
            m_bytes += part;
        else if (m_sink->write(part) != part.size())
            m_sinkFailed = true;
    }
    // Aborting finishes the reply at once, and the request's coroutine may go on (and end) before
    // abort() returns: nothing of this object is touched after it. A reply is cut off once, and
    // never one that has finished already.
    void cutOff()
    {
        if (m_tooLarge)
            return;
        m_tooLarge = true;
        m_bytes = QByteArray();
        if (!m_reply->isFinished())
            m_reply->abort();
    }

    QObject m_context;
    QNetworkReply *m_reply;
    qint64 m_limit;
    QIODevice *m_sink;
    QByteArray m_bytes;
    qint64 m_received = 0;
    bool m_tooLarge = false;
    bool m_sinkFailed = false;
};

// A manager for the calling thread: the main thread's lives as long as the application, another
// thread's is deleted when that thread finishes.
QNetworkAccessManager *newThreadManager()
{
    auto *manager = new QNetworkAccessManager;
    // A redirect elsewhere would carry the token to a peer nobody accepted.
    manager->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
    QThread *thread = QThread::currentThread();
    QCoreApplication *application = QCoreApplication::instance();
    if (application && application->thread() == thread)
        manager->setParent(application);
    else
        QObject::connect(thread, &QThread::finished, manager, &QObject::deleteLater);
    return manager;
}

// The network access manager of the calling thread, made on first use. Sharing one lets requests
// reuse its keep-alive connections to the server. The main thread's lives as long as the
// application; another thread's is deleted when that thread finishes.
QNetworkAccessManager &threadNetworkManager()
{
    thread_local QPointer<QNetworkAccessManager> manager;
    if (!manager)
        manager = newThreadManager();
    return *manager;
}

// The manager for requests that change data on the server. Each of them goes out on a connection
// of its own that closes after the reply ("Connection: close"), so none is ever written to a
// kept-alive connection the server is closing at that moment: such a request would fail without
// the server having seen it.
QNetworkAccessManager &threadWriteManager()
{
    thread_local QPointer<QNetworkAccessManager> manager;
    if (!manager)
        manager = newThreadManager();
    return *manager;
}

// The body of a request that changes data, readable once. When a connection drops before its
// reply, the HTTP stack sends the request again by itself, whether or not the server already did
// the work; it rewinds the body for that. This body refuses to rewind once read, so the stack
// reports the drop as a failure instead and nothing is sent twice without the user asking.
class OneShotBody : public QIODevice
{
public:
    OneShotBody(QByteArray bytes, QObject *parent) : QIODevice(parent), m_bytes(std::move(bytes))
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return false; }
    qint64 size() const override { return m_bytes.size(); }
    bool seek(qint64 position) override
    {
        if (m_read && position != m_offset)
            return false;
        if (position < 0 || position > m_bytes.size())
            return false;
        m_offset = position;
        return QIODevice::seek(position);
    }
    bool reset() override { return seek(0); }
    bool atEnd() const override { return m_offset >= m_bytes.size(); }
    qint64 bytesAvailable() const override { return m_bytes.size() - m_offset; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 count = std::min<qint64>(maxSize, m_bytes.size() - m_offset);
        if (count <= 0)
            return 0;
        std::memcpy(data, m_bytes.constData() + m_offset, size_t(count));
        m_offset += count;
        m_read = true;
        return count;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_offset = 0;
    bool m_read = false;
};

} // namespace

RequestBody::RequestBody(const Json &value)
    : m_bytes(QByteArray::fromStdString(
          value.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace)))
{
}

RequestBody RequestBody::encoded(const QString &jsonText)
{
    RequestBody body;
    body.m_bytes = jsonText.toUtf8();
    return body;
}

ApiClient::ApiClient(QString baseUrl, std::optional<QString> token,
                     std::chrono::milliseconds connectTimeout,
                     std::chrono::milliseconds replyTimeout)
    : m_baseUrl(withApiSuffix(baseUrl)), m_token(std::move(token)),
      m_connectTimeout(connectTimeout), m_replyTimeout(replyTimeout)
{
}

QString ApiClient::withApiSuffix(const QString &baseUrl)
{
    return baseUrl.endsWith(kApiSuffix) ? baseUrl : baseUrl + kApiSuffix;
}

void ApiClient::setTokenRefusedListener(TokenRefusedListener listener)
{
    tokenRefusedListener() = std::move(listener);
}

quint64 ApiClient::repliesReceived()
{
    return replyCount().load();
}

EventStream<HttpError> &ApiClient::errorStream()
{
    static EventStream<HttpError> stream;
    return stream;
}

QCoro::Task<ApiClient> ApiClient::create(std::optional<QString> url,
                                         std::chrono::milliseconds connectTimeout,
                                         std::chrono::milliseconds replyTimeout)
{
    QString baseUrl = FileReader::settings()->apiBaseUrl.value_or(QString());
    std::optional<QString> token;
    bool storeServer = true;
    if (url) {
        // An address under test has not been accepted yet, so the stored token is not sent to it,
        // and its replies do not tell the store server's clock.
        baseUrl = *url;
        storeServer = false;
    } else {
        if (Platform::isHandheld()) {
            // A stored HOST wins on a handheld; an empty one is no address and counts as unset.
            const auto host = co_await SharedPreferencesData::fetchString(PreferenceKeys::HOST);
            if (host && !host->isEmpty())
                baseUrl = *host;
        }
        // Read now: a client made after sign-out sends no token.
        token = co_await CredentialStore::instance().read(PreferenceKeys::USER_TOKEN);
        if (token && token->isEmpty())
            token.reset();
    }
    ApiClient client(baseUrl, token, connectTimeout, replyTimeout);
    client.m_storeServer = storeServer;
    co_return client;
}

QCoro::Task<ApiClient> ApiClient::createCrm(const QString &baseUrl)
{
    ApiClient client(baseUrl, std::nullopt, kDefaultConnectTimeout, kDefaultReplyTimeout);
    client.m_storeServer = false;
    co_return client;
}

namespace {

// Managers tests put in place of the thread's for downloads from other hosts; null: the thread's.
QNetworkAccessManager *&downloadManagerOverride()
{
    static QNetworkAccessManager *manager = nullptr;
    return manager;
}

// A GET of an address that is not the store server, with the client's time-outs and error
// mapping. The body goes to `sink` as it arrives when one is given (the reply time-out then counts
// from the last bytes received, so a long download that keeps coming is not cut), else it is
// returned whole. A body shorter than its announced length is a failure.
QCoro::Task<QByteArray> fetchOutside(QUrl url, QIODevice *sink,
                                     std::chrono::milliseconds connectTimeout,
                                     std::chrono::milliseconds replyTimeout, qint64 limit)
{
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        url.host().isEmpty()) {
        qCInfo(lcNetwork).noquote() << "download refused: not an http or https address";
        throw ApiException(QStringLiteral("The address is not an http or https address"),
                           std::nullopt, HttpErrorType::other);
    }
    PosHttpOverwrite::beforeRequest(url);
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    // No token goes with it, so a redirect to another host is followed as long as it stays as
    // safe as the address asked for.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkAccessManager &manager =
        downloadManagerOverride() ? *downloadManagerOverride() : threadNetworkManager();
    const ReplyHolder reply(manager.get(request));
    RequestDeadlines deadlines(reply.get(), connectTimeout, replyTimeout);
    BodyReader reader(reply.get(), limit, sink);
    if (sink) {
        QTimer *idle = &deadlines.replyTimer;
        QObject::connect(reply.get(), &QNetworkReply::readyRead, idle, [idle, &deadlines] {
            if (deadlines.connected)
                idle->start();
        });
    }
    co_await qCoro(reply.get()).waitForFinished();
    if (!reply.get()) {
        throw ApiException(QStringLiteral("The request was cancelled"), std::nullopt,
                           HttpErrorType::cancelled);
    }
    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const std::optional<int> status =
        statusAttribute.isValid() ? std::optional<int>(statusAttribute.toInt()) : std::nullopt;
    const QNetworkReply::NetworkError error = reply->error();
    reader.finish();
    if (reader.tooLarge()) {
        qCInfo(lcNetwork).noquote() << "download refused: larger than" << limit << "bytes";
        throw ApiException(QStringLiteral("The download is larger than %1 bytes").arg(limit),
                           status, HttpErrorType::other);
    }
    if (error == QNetworkReply::NoError && (!status || (*status >= 200 && *status < 300))) {
        if (!sink)
            co_return reader.takeBytes();
        const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        if (reader.sinkFailed())
            throw ApiException(QStringLiteral("The download could not be stored"), status,
                               HttpErrorType::other);
        if (announced > 0 && reader.received() != announced) {
            qCInfo(lcNetwork).noquote()
                << "download incomplete:" << reader.received() << "of" << announced;
            throw ApiException(QStringLiteral("The download ended early"), status,
                               HttpErrorType::badResponse);
        }
        co_return QByteArray();
    }
    HttpErrorType type = HttpErrorType::other;
    if (deadlines.timedOut || (error == QNetworkReply::TimeoutError && !deadlines.connected))
        type = HttpErrorType::connectionTimeout;
    else if (status && (*status < 200 || *status >= 300))
        type = HttpErrorType::badResponse;
    else if (error == QNetworkReply::OperationCanceledError)
        type = HttpErrorType::cancelled;
    qCInfo(lcNetwork).noquote() << "download failed:" << toString(type) << status.value_or(0)
                                << reply->errorString();
    throw ApiException(reply->errorString(), status, type);
}

} // namespace

QCoro::Task<QByteArray> ApiClient::download(QUrl url, std::chrono::milliseconds connectTimeout,
                                            std::chrono::milliseconds replyTimeout)
{
    return fetchOutside(std::move(url), nullptr, connectTimeout, replyTimeout, kMaxDownloadBytes);
}

QCoro::Task<> ApiClient::downloadTo(QUrl url, QIODevice &sink,
                                    std::chrono::milliseconds connectTimeout,
                                    std::chrono::milliseconds replyTimeout)
{
    co_await fetchOutside(std::move(url), &sink, connectTimeout, replyTimeout, 0);
}

void ApiClient::setDownloadManager(QNetworkAccessManager *manager)
{
    downloadManagerOverride() = manager;
}

QCoro::Task<ApiResponse> ApiClient::get(const QString &path, const QueryParameters &queryParameters)
{
    return send(QByteArrayLiteral("GET"), path, std::nullopt, queryParameters);
}

namespace {
QString withTrailingSlash(const QString &path)
{
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}
} // namespace

QCoro::Task<ApiResponse> ApiClient::post(const QString &path, const RequestBody &data,
                                         const QueryParameters &queryParameters)
{
    return send(QByteArrayLiteral("POST"), withTrailingSlash(path), data.bytes(), queryParameters);
}

QCoro::Task<ApiResponse> ApiClient::put(const QString &path, const RequestBody &data)
{
    return send(QByteArrayLiteral("PUT"), withTrailingSlash(path), data.bytes(), {});
}

QCoro::Task<ApiResponse> ApiClient::patch(const QString &path, const RequestBody &data,
                                          const QueryParameters &queryParameters)
{
    return send(QByteArrayLiteral("PATCH"), withTrailingSlash(path), data.bytes(), queryParameters);
}

QCoro::Task<ApiResponse> ApiClient::send(QByteArray verb, QString path,
                                         std::optional<QByteArray> body,
                                         QueryParameters queryParameters)
{
    // The client's fields are read before the first suspension only: a client may be dropped
    // while its request runs.
    QNetworkRequest request(buildUrl(m_baseUrl, path, queryParameters));
    PosHttpOverwrite::beforeRequest(request.url());
    const bool showsFailures = m_showsFailures;
    const TextReader textReader = m_textReader;
    const std::optional<QString> token = m_token;
    const QStringList toldByCaller = m_refusalsToldByCaller;
    const bool storeServer = m_storeServer;
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    if (m_token)
        request.setRawHeader(QByteArrayLiteral("Authorization"),
                             QByteArrayLiteral("Bearer ") + m_token->toUtf8());
    // The manager is shared by every client of the thread: a cookie kept from one client's reply
    // would go out with another's request, even after sign-out. The token alone signs requests.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);

    // A read may be sent again by the HTTP stack when its connection drops; a request that
    // changes data never is (see OneShotBody).
    const bool changesData = verb != QByteArrayLiteral("GET") && !m_readsOnly;
    QNetworkReply *sent = nullptr;
    if (changesData) {
        request.setRawHeader(QByteArrayLiteral("Connection"), QByteArrayLiteral("close"));
        const QByteArray bytes = body.value_or(QByteArray());
        request.setHeader(QNetworkRequest::ContentLengthHeader, bytes.size());
        auto *device = new OneShotBody(bytes, nullptr);
        sent = threadWriteManager().sendCustomRequest(request, verb, device);
        device->setParent(sent);
    } else {
        QNetworkAccessManager &manager = threadNetworkManager();
        sent = body ? manager.sendCustomRequest(request, verb, *body)
                    : manager.sendCustomRequest(request, verb);
    }
    const ReplyHolder reply(sent);
    RequestDeadlines deadlines(reply.get(), m_connectTimeout, m_replyTimeout);
    const qint64 replyCap = changesData ? m_replyCaps.change : m_replyCaps.read;
    BodyReader reader(reply.get(), replyCap, nullptr);
    co_await qCoro(reply.get()).waitForFinished();
    if (!reply.get()) {
        // The thread's manager went first (the application is closing): nobody is left to show
        // it to.
        throw ApiException(QStringLiteral("The request was cancelled"), std::nullopt,
                           HttpErrorType::cancelled);
    }

    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const std::optional<int> status =
        statusAttribute.isValid() ? std::optional<int>(statusAttribute.toInt()) : std::nullopt;
    reader.finish();
    const QByteArray bytes = reader.takeBytes();
    const bool tooLarge = reader.tooLarge();
    const QNetworkReply::NetworkError error = reply->error();
    if (status)
        ++replyCount();
    if (status && storeServer && answeredByTheStoreServer(*status))
        readServerClock(*reply.get());

    if (status && *status >= 200 && *status < 300 && error == QNetworkReply::NoError && !tooLarge) {
        ApiResponse response;
        response.statusCode = *status;
        if (bytes.isEmpty()) {
            response.data = nullptr;
        } else if (isJsonContentType(reply->header(QNetworkRequest::ContentTypeHeader))) {
            // A value the reader's records cannot hold (a whole number beyond its field) makes
            // the reply one that could not be read, as a number beyond any double (text that is
            // not JSON) does. A reply of the wrong shape goes to the caller as it is.
            std::optional<std::string> undecodable;
            try {
                if (textReader && textReader(bytes.constBegin(), bytes.constEnd())) {
                    response.data = nullptr;
                    co_return response;
                }
            } catch (const DecodeError &e) {
                if (!e.isOutOfRange())
                    throw;
                undecodable = e.what();
            }
            if (undecodable) {
                throw resolveError(Failure{status, nullptr, HttpErrorType::other,
                                           QStringLiteral("FormatException: the reply of %1 "
                                                          "could not be read: %2")
                                               .arg(path, QString::fromStdString(*undecodable)),
                                           true},
                                   showsFailures);
            }
            response.data = json::parse(bytes.constBegin(), bytes.constEnd());
            if (response.data.is_discarded()) {
                throw resolveError(Failure{status, nullptr, HttpErrorType::other,
                                           QStringLiteral("FormatException: the reply of %1 is "
                                                          "not valid JSON")
                                               .arg(path),
                                           true},
                                   showsFailures);
            }
        } else {
            response.data = Json(QString::fromUtf8(bytes).toStdString());
        }
        co_return response;
    }

    Failure failure;
    failure.status = status;
    failure.body = lenientBody(bytes);
    failure.text = reply->errorString();
    if (tooLarge) {
        // Cut off unread: its status still counts, whatever its body said is unknown.
        failure.unreadable = true;
        failure.text =
            QStringLiteral("the reply of %1 is larger than %2 bytes").arg(path).arg(replyCap);
        failure.type = status && (*status < 200 || *status >= 300) ? HttpErrorType::badResponse
                                                                   : HttpErrorType::other;
    } else if (deadlines.timedOut)
        failure.type = HttpErrorType::connectionTimeout;
    else if (status && (*status < 200 || *status >= 300))
        failure.type = HttpErrorType::badResponse;
    else if (error == QNetworkReply::OperationCanceledError)
        failure.type = HttpErrorType::cancelled;
    else if (error == QNetworkReply::TimeoutError && !deadlines.connected)
        failure.type = HttpErrorType::connectionTimeout;
    else
        failure.type = HttpErrorType::other;
    if (status == 401)
        reportTokenRefused(token);
    throw resolveError(failure, showsFailures, toldByCaller, changesData);
}

std::optional<std::chrono::milliseconds> ApiClient::serverClockAhead()
{
    const QMutexLocker lock(&serverClockMutex());
    const std::optional<qint64> ahead = serverClock().aheadMs;
    if (!ahead)
        return std::nullopt;
    return std::chrono::milliseconds(*ahead);
}

std::optional<int> ApiClient::serverUtcOffset()
{
    const QMutexLocker lock(&serverClockMutex());
    return serverClock().utcOffsetSeconds;
}

} // namespace brevane
