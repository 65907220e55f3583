#pragma once

#include "app/core/credential_store.h"

#include <QHash>

namespace brevane {

// A credential store that keeps its secrets in memory only, for tests. It can be told to fail,
// to show how callers behave when the keychain refuses.
class InMemoryCredentialStore : public CredentialStore
{
public:
    QCoro::Task<std::optional<QString>> read(const QString &key) override;
    QCoro::Task<> write(const QString &key, const QString &value) override;
    QCoro::Task<> remove(const QString &key) override;

    bool contains(const QString &key) const { return m_values.contains(key); }
    // Fails every call from now on, as a keychain that refuses or one that is not there at all.
    void setFailing(bool failing,
                    CredentialStoreError::Cause cause = CredentialStoreError::Cause::refused)
    {
        m_failing = failing;
        m_cause = cause;
    }

private:
    QHash<QString, QString> m_values;
    bool m_failing = false;
    CredentialStoreError::Cause m_cause = CredentialStoreError::Cause::refused;
};

} // namespace brevane
