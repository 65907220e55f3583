#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>

namespace brevane {

// Keeps a quick second tap (a double or triple tap) on the surface it began on. When the first
// tap opened another page or a dialog, or a reply brought a dialog up in between, the taps that
// follow it at the same spot within the double-tap time are dropped instead of acting on what
// now lies there (the OK of a screen closing onto a Send at the same place, a message closed by
// the tap outside it that came with the tap that caused it). Taps on an unchanged surface pass
// as they are. Only pointer input the platform stamped with its time is judged.
class TapBurstGuard : public QObject
{
    Q_OBJECT
public:
    // Watches the application's input. The surface of a tap is the dialog or the navigator's
    // page it falls on, else its window.
    explicit TapBurstGuard(QObject *parent = nullptr);
    ~TapBurstGuard() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static QObject *surfaceAt(QObject *window, QPointF position);

    bool m_havePress = false;
    ulong m_lastPress = 0;
    QPointF m_lastPosition;
    // Where the burst began.
    QPointer<QObject> m_surface;
    // A press was dropped: its release goes with it.
    bool m_dropping = false;
};

} // namespace brevane
