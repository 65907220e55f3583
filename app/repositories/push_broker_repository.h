#pragma once

#include "app/core/push_message.h"
#include "app/repositories/base_repository/base_pos_repository.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

namespace brevane {

// The push service of the store's handhelds, reached at the store server's address under
// /push/. Its failures are thrown to the caller and never alerted: push reception goes on
// without them. The device's token travels in request bodies only, never in an address.
class PushBrokerRepository : public BasePosRepository
{
public:
    // POST /push/tokens/ {"device_id"}: the device's token (always the same for one device).
    QCoro::Task<QString> registerDevice(QString deviceId);
    // POST /push/topics/subscribe/ and /push/topics/unsubscribe/ {"token", "topic"}.
    QCoro::Task<> subscribe(QString token, QString topic);
    QCoro::Task<> unsubscribe(QString token, QString topic);
    // POST /push/messages/ {"token", "wait_ms"}: the messages waiting for the device, the
    // service holding the request up to `waitMs` until one arrives.
    QCoro::Task<QList<PushMessage>> poll(QString token, int waitMs);
};

} // namespace brevane
