#include "app/network/pos_http_overwrite.h"

#include <QSslConfiguration>
#include <QSslSocket>

#include <atomic>
#include <mutex>

namespace brevane {

namespace {

std::atomic<bool> installed{false};
std::atomic<bool> clientMade{false};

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
    // Installed after a client was made: the settings apply at once.
    if (clientMade)
        apply();
}

void PosHttpOverwrite::applyToClients()
{
    clientMade = true;
    if (installed)
        apply();
}

} // namespace brevane
