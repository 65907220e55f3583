#pragma once

#include <QWidget>

namespace brevane::mobile {

class AppBar;
class QrScannerView;

// The full-screen code scanner of the e-promotion button: the camera with a 250 by 250 frame. The
// first code with a text closes the page with that text as its result (the camera stops first);
// the back action closes it with no result.
class ScanQrCode : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kFinderSide = 250;

    explicit ScanQrCode(QWidget *parent = nullptr);

    QrScannerView *scanner() const { return m_scanner; }
    AppBar *appBar() const { return m_bar; }

private:
    void close(const QString &text);

    AppBar *m_bar;
    QrScannerView *m_scanner;
};

} // namespace brevane::mobile
