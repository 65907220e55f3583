#include "app/network/pos_http_overwrite.h"

#include <QSslConfiguration>
#include <QSslSocket>

#include <atomic>
#include <mutex>

namespace brevane {

namespace {

std::atomic<bool> installed{false};

} // namespace

void PosHttpOverwrite::install()
{
    installed = true;
}

void PosHttpOverwrite::applyToClients()
{
    if (!installed)
        return;
    static std::once_flag applied;
    std::call_once(applied, [] {
        if (!QSslSocket::supportsSsl())
            return; // plain HTTP only; nothing to verify
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
        QSslConfiguration::setDefaultConfiguration(configuration);
    });
}

} // namespace brevane
