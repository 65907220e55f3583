/*
 * Shows a camera page that hands the first code it reads back to whoever opened it, as the result
 * of the navigator page. The page is reached through an opener registered at program start, so
 * callers need not know this class.
 */
#include "app/view_mobile/screens/scan_qr/scan_qr_code.h"

#include "app/core/common_color.h"
#include "app/core/translator.h"
#include "app/view_mobile/common/app_bar.h"
#include "app/view_mobile/common/qr_scanner_view.h"
#include "app/view_mobile/routes/order_start_openers.h"
#include "app/widgets/navigation/navigator.h"

#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace brevane::mobile {

ScanQrCode::ScanQrCode(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ScanQrCode"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_bar = new AppBar(brevane::tr(QStringLiteral("title.scanCode")), false, this);
    layout->addWidget(m_bar);
    m_scanner = new QrScannerView(
        [this](const QString &text) {
            // The page closes once the frame is read; the camera has stopped by then.
            QTimer::singleShot(0, this, [this, text] { close(text); });
            // True tells the scanner that the code was taken.
            return true;
        },
        this);
    m_scanner->setObjectName(QStringLiteral("scanQrCodeView"));
    m_scanner->setFinder(kFinderSide, QColor(CommonColor::red500));
    layout->addWidget(m_scanner, 1);
    m_scanner->startCamera();
}

void ScanQrCode::close(const QString &text)
{
    // The close runs later from the event loop, so the page may no longer be on top; without this
    // check another page would be popped.
    if (Navigator *navigator = Navigator::of(this); navigator && navigator->currentPage() == this)
        navigator->pop(text);
}

namespace {

// The comma expression exists for its side effect: initialising this constant registers the opener
// before the screen is needed.
const bool scannerInstalled =
    (setQrCodeScannerOpener([](Navigator &navigator, Navigator::ResultCallback onClosed) {
         return navigator.push(new ScanQrCode, {}, std::move(onClosed));
     }),
     true);

} // namespace

} // namespace brevane::mobile
