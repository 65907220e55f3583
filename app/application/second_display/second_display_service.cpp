/*
 * Passes screen messages on to the second display and turns the result into an outcome the screens
 * can act on. mirror does the sending; mirrorOrderTellingOnce builds on it and decides whether
 * staff need a notice. That decision rests on one remembered address shared by its callers across
 * the process.
 */
#include "app/application/second_display/second_display_service.h"

#include "app/application/application_log.h"
#include "app/core/file_reader.h"
#include "app/domain/data_request.h"
#include "app/network/second_display_socket.h"

#include <QDebug>

namespace brevane {

namespace {

// The address of the display the screens that send at every change told unreachable; empty
// while it answers.
QString g_unreachableTold;

} // namespace

QString SecondDisplayMessage::showOrder()
{
    return SecondDisplayTag::showOrder;
}

QString SecondDisplayMessage::openEPayment()
{
    return SecondDisplayTag::openEPayment;
}

QString SecondDisplayMessage::toggleQr()
{
    return SecondDisplayTag::toggleQr;
}

QString SecondDisplayMessage::closeEPayment()
{
    return SecondDisplayTag::closeEPayment;
}

bool SecondDisplayService::isSwitchedOn()
{
    return FileReader::settings()->secondDisplay.value_or(false);
}

bool SecondDisplayService::isConfigured()
{
    const std::optional<QString> url = FileReader::settings()->secondDisplayUrl;
    return url && !url->isEmpty();
}

QCoro::Task<SecondDisplayOutcome> SecondDisplayService::mirror(const DataRequest &payload,
                                                               const QString &messageKind)
{
    try {
        const bool sent = co_await mirrorOnSecondDisplay(payload, messageKind);
        co_return sent ? SecondDisplayOutcome::Sent : SecondDisplayOutcome::NotSent;
    } catch (const SocketException &error) {
        // Only a SocketException becomes an outcome; other exceptions pass through to the caller.
        qCWarning(lcApplication).noquote() << "second display:" << error.message();
        co_return SecondDisplayOutcome::Unreachable;
    }
}

QCoro::Task<bool> SecondDisplayService::mirrorOrderTellingOnce(DataRequest payload)
{
    // Taken before the wait, so that a settings change during the send does not mark the new
    // address as told.
    const QString address = FileReader::settings()->secondDisplayUrl.value_or(QString());
    const SecondDisplayOutcome outcome =
        co_await mirror(payload, SecondDisplayMessage::showOrder());
    if (outcome == SecondDisplayOutcome::Sent)
        g_unreachableTold.clear();
    // Unreachable twice at one address gives true, then false; a Sent in between clears the
    // memory, so the next failure gives true again. NotSent leaves it as it was.
    if (outcome != SecondDisplayOutcome::Unreachable || g_unreachableTold == address)
        co_return false;
    g_unreachableTold = address;
    co_return true;
}

} // namespace brevane
