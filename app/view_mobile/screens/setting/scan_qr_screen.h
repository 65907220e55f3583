#pragma once

#include "app/view_mobile/common/qr_scanner_view.h"

#include <QPointer>

namespace brevane {
class MobileConfigBloc;
} // namespace brevane

namespace brevane::mobile {

// The set-up code scanner: it shows what the camera sees and reads the codes of every frame in
// order. The first code whose text is a JSON object goes to the set-up screen's holder as
// MappingDataQrRequest, and the scanner then stops reading: one code per scanner. Other codes (a
// product barcode, a web address) are passed over and scanning goes on.
class ScanQrScreen : public QrScannerView
{
    Q_OBJECT
public:
    explicit ScanQrScreen(MobileConfigBloc &config, QWidget *parent = nullptr);

private:
    bool takeSetupCode(const QString &text);

    QPointer<MobileConfigBloc> m_config;
};

} // namespace brevane::mobile
