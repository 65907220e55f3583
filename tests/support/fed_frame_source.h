#pragma once

#include "app/core/qr_frame_source.h"

#include <QImage>

namespace brevane::test {

// A camera the test holds up codes to: frames go out only while the scanner has it started.
class FedFrameSource : public QrFrameSource
{
public:
    void start() override { m_started = true; }
    void stop() override { m_started = false; }
    bool isStarted() const { return m_started; }
    void feed(const QImage &frame)
    {
        if (m_started)
            Q_EMIT frameArrived(frame);
    }

private:
    bool m_started = false;
};

} // namespace brevane::test
