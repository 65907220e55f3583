#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

#include <memory>

class QKeyEvent;

namespace brevane {

class Ticker;

// Turns the keystrokes of a barcode scanner into codes. A scanner types a code's characters in
// quick succession: keystrokes less than 200 ms apart form one code, which ends with Enter or
// when 200 ms pass without a keystroke. A keystroke after a longer pause starts a new code, so
// slow typing by hand never adds up to a code.
class BarcodeKeyListener : public QObject
{
    Q_OBJECT
public:
    static constexpr int kKeyGapMs = 200;

    explicit BarcodeKeyListener(QObject *parent = nullptr);
    ~BarcodeKeyListener() override;

    // Takes a key press; returns whether it was part of a code.
    bool handleKey(const QKeyEvent &event);
    // Drops a code being typed.
    void reset();
    QString pending() const { return m_buffer; }

Q_SIGNALS:
    void scanned(const QString &code);

private:
    void finish();
    void checkSilence();

    QString m_buffer;
    QDateTime m_last;
    std::unique_ptr<Ticker> m_ticker;
};

} // namespace brevane
