#pragma once

#include <QObject>

namespace brevane {

// A plain signal for a coroutine to await with qCoro(). Qt's timer and thread signals are private:
// they carry a tag argument that Qt never passes, so awaiting one of them directly binds a
// reference to nothing. Connect such a signal to raise() and await raised() instead.
class WakeSignal : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    void raise() { Q_EMIT raised(); }

Q_SIGNALS:
    void raised();
};

} // namespace brevane
