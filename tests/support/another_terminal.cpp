/*
 * Talks to the store server past the application's own client, with a token issued for the given
 * staff member, so a test can change an order behind the terminal's back. The recall is one such
 * request, reduced to whether the server answered 200.
 */
#include "tests/support/another_terminal.h"

#include "tests/support/test_env.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace brevane::test {

std::optional<Json> askServerAs(StoreServer &server, const char *staff, const QByteArray &verb,
                                const QString &path, const Json &body)
{
    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(server.baseUrl() + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setRawHeader("Authorization",
                         "Bearer " + QByteArray::fromStdString(server.issueToken(staff)));
    QNetworkReply *reply =
        manager.sendCustomRequest(request, verb, QByteArray::fromStdString(body.dump()));
    // The wait can run out, so isFinished() is checked again below and an unfinished reply gives
    // no answer.
    waitUntil([reply] { return reply->isFinished(); });
    std::optional<Json> answer;
    if (reply->isFinished() &&
        reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200) {
        const Json parsed = Json::parse(reply->readAll().toStdString(), nullptr, false);
        // A 200 whose body is not JSON still gives a value, a null one, so a recall counts as
        // accepted on the status alone.
        answer = parsed.is_discarded() ? Json() : parsed;
    }
    delete reply;
    return answer;
}

bool recallAtAnotherTerminal(StoreServer &server, const char *openDate, qint64 checkNumber,
                             qint64 sequence)
{
    return askServerAs(server, "S03", "POST", QStringLiteral("/api/pos/recall-receipt/"),
                       Json{{"store_code", "ST01"},
                            {"open_date", openDate},
                            {"check_number", checkNumber},
                            {"odseq", sequence},
                            {"reason_code", "R02"},
                            {"status", "0"}})
        .has_value();
}

} // namespace brevane::test
