/*
 * Keeps secrets in a hash, with a failure switch that each operation checks first.
 */
#include "app/core/in_memory_credential_store.h"

namespace brevane {

QCoro::Task<std::optional<QString>> InMemoryCredentialStore::read(const QString &key)
{
    // A failing store reads like a missing key, without an exception.
    if (m_failing || !m_values.contains(key))
        co_return std::nullopt;
    co_return m_values.value(key);
}

QCoro::Task<> InMemoryCredentialStore::write(const QString &key, const QString &value)
{
    // Thrown before the insert, so a refused write leaves the old value.
    if (m_failing)
        throw CredentialStoreError("the credential store refused to keep the secret", m_cause);
    m_values.insert(key, value);
    co_return;
}

QCoro::Task<> InMemoryCredentialStore::remove(const QString &key)
{
    if (m_failing)
        throw CredentialStoreError("the credential store refused to remove the secret", m_cause);
    m_values.remove(key);
    co_return;
}

} // namespace brevane
