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
    void setFailing(bool failing) { m_failing = failing; }

private:
    QHash<QString, QString> m_values;
    bool m_failing = false;
};

} // namespace brevane
