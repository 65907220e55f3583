#include "app/network/pos_http_overwrite.h"

#include <QSslConfiguration>
#include <QSslSocket>

namespace brevane {

void PosHttpOverwrite::install()
{
    if (!QSslSocket::supportsSsl())
        return; // plain HTTP only; nothing to verify
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    QSslConfiguration::setDefaultConfiguration(configuration);
}

} // namespace brevane
