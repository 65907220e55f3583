#pragma once

#include "app/core/credential_store.h"

namespace brevane {

// The system keychain (the Secret Service on Linux, the credential manager on Windows), under
// one service name for the application.
class KeychainCredentialStore : public CredentialStore
{
public:
    explicit KeychainCredentialStore(QString service = QStringLiteral("brv"));

    QCoro::Task<std::optional<QString>> read(const QString &key) override;
    QCoro::Task<> write(const QString &key, const QString &value) override;
    QCoro::Task<> remove(const QString &key) override;

private:
    QString m_service;
};

} // namespace brevane
