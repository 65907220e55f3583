/*
 * Starts the camera at once and passes a code on to the configuration holder if its text is a JSON
 * object, returning false for other texts so that scanning continues.
 */
#include "app/view_mobile/screens/setting/scan_qr_screen.h"

#include "app/application/mobile_config/mobile_config_bloc.h"
#include "app/view_mobile/view_mobile_log.h"

namespace brevane::mobile {

ScanQrScreen::ScanQrScreen(MobileConfigBloc &config, QWidget *parent)
    : QrScannerView([this](const QString &text) { return takeSetupCode(text); }, parent),
      m_config(&config)
{
    setObjectName(QStringLiteral("ScanQrScreen"));
    startCamera();
}

bool ScanQrScreen::takeSetupCode(const QString &text)
{
    // The last argument turns exceptions off, so bad JSON comes back as a discarded value.
    const Json data = Json::parse(text.toStdString(), nullptr, false);
    if (data.is_discarded() || !data.is_object()) {
        qCDebug(lcViewMobile) << "scanner: a code that is no set-up code was passed over";
        return false;
    }
    if (m_config)
        m_config->add(MappingDataQrRequest{data});
    return true;
}

} // namespace brevane::mobile
