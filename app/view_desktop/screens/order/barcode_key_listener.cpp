/*
 * Gathers printable keystrokes in a buffer and emits it as one code. handleKey() measures the gap
 * since the last key and starts a ticker, whose ticks let checkSilence() end a code that came
 * without Enter. Both ends go through finish().
 */
#include "app/view_desktop/screens/order/barcode_key_listener.h"

#include "app/core/clock.h"

#include <QKeyEvent>

namespace brevane {

BarcodeKeyListener::BarcodeKeyListener(QObject *parent) : QObject(parent) {}

BarcodeKeyListener::~BarcodeKeyListener() = default;

bool BarcodeKeyListener::handleKey(const QKeyEvent &event)
{
    const QDateTime now = Clock::instance().now();
    if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) {
        // Enter with nothing pending is left to the caller.
        if (m_buffer.isEmpty())
            return false;
        finish();
        return true;
    }
    const QString text = event.text();
    if (text.size() != 1 || !text.at(0).isPrint() || text.at(0).isSpace())
        return false;
    if (!m_buffer.isEmpty() && m_last.msecsTo(now) >= kKeyGapMs)
        m_buffer.clear(); // too slow for a scanner: a new code starts here
    m_buffer += text;
    m_last = now;
    if (!m_ticker || !m_ticker->isActive()) {
        // Ticks every 50 ms, so a silent end is noticed about 200 to 250 ms after the last key.
        m_ticker = Clock::instance().startPeriodic(kKeyGapMs / 4, this, [this] { checkSilence(); });
    }
    return true;
}

void BarcodeKeyListener::reset()
{
    m_buffer.clear();
    if (m_ticker)
        m_ticker->stop();
}

void BarcodeKeyListener::checkSilence()
{
    if (m_buffer.isEmpty()) {
        if (m_ticker)
            m_ticker->stop();
        return;
    }
    if (m_last.msecsTo(Clock::instance().now()) >= kKeyGapMs)
        finish();
}

void BarcodeKeyListener::finish()
{
    const QString code = m_buffer;
    // Emptied before the signal, so slots start clean.
    reset();
    if (!code.isEmpty())
        Q_EMIT scanned(code);
}

} // namespace brevane
