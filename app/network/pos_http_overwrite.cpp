#include "app/network/pos_http_overwrite.h"

#include <QSslConfiguration>
#include <QSslSocket>
#include <QUrl>

#include <atomic>
#include <mutex>

namespace brevane {

namespace {

std::atomic<bool> installed{false};
std::atomic<bool> secureRequestMade{false};

void apply()
{
    static std::once_flag applied;
    std::call_once(applied, [] {
        if (!QSslSocket::supportsSsl())
            return; // plain HTTP only; nothing to verify
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
        QSslConfiguration::setDefaultConfiguration(configuration);
    });
}

} // namespace

void PosHttpOverwrite::install()
{
    installed = true;
    // Installed after a request over TLS: the settings apply at once.
    if (secureRequestMade)
        apply();
}

void PosHttpOverwrite::beforeRequest(const QUrl &url)
{
    if (url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0)
        return;
    secureRequestMade = true;
    if (installed)
        apply();
}

} // namespace brevane
