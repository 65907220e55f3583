#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>
#include <stdexcept>

namespace brevane {

// The credential store could not keep or remove a secret. The message never holds the secret.
class CredentialStoreError : public std::runtime_error
{
public:
    enum class Cause {
        refused,     // the store is there but did not take it (access denied, locked, ...)
        unavailable, // this machine has no store to keep secrets in
    };
    explicit CredentialStoreError(const std::string &message, Cause cause = Cause::refused)
        : std::runtime_error(message), m_cause(cause)
    {
    }
    Cause cause() const { return m_cause; }

private:
    Cause m_cause;
};

// The platform's protected store for secrets (the bearer token and the signed-in staff
// snapshot): never a plain file. The application uses the system keychain; unit tests install an
// in-memory store.
class CredentialStore
{
public:
    virtual ~CredentialStore() = default;

    // The secret under `key`; none when there is none or the store cannot be read.
    virtual QCoro::Task<std::optional<QString>> read(const QString &key) = 0;
    // Throws CredentialStoreError when the secret could not be kept.
    virtual QCoro::Task<> write(const QString &key, const QString &value) = 0;
    // Removing a key that is not there is no error. Throws CredentialStoreError otherwise.
    virtual QCoro::Task<> remove(const QString &key) = 0;

    // The store in use: the installed one, else the system keychain.
    static CredentialStore &instance();
    // Installs a store (not owned); null restores the system keychain.
    static void setInstance(CredentialStore *store);
};

} // namespace brevane
