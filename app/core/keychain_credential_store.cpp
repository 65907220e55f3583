/*
 * Runs each credential operation as a single keychain job inside a coroutine. The operation builds
 * its job with makeJob, waits in run until the job has finished, and only then looks at the job's
 * error and data. Reading reports failure as an empty result, while writing and removing throw. A
 * process-wide pointer decides whether callers get an installed store or the built-in keychain
 * one.
 */
#include "app/core/keychain_credential_store.h"
#include "app/core/core_log.h"

#include <QTimer>

#include <qcoro/qcorosignal.h>
#include <qt6keychain/keychain.h>

#include <memory>

namespace brevane {

namespace {

CredentialStore *g_installed = nullptr;

// Jobs delete themselves after `finished` unless told otherwise; here the coroutine owns them.
template <class JobT> std::unique_ptr<JobT> makeJob(const QString &service, const QString &key)
{
    auto job = std::make_unique<JobT>(service);
    job->setAutoDelete(false);
    // With no keychain backend the job fails instead of falling back to plain-text storage.
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

// Starts the job on the next turn of the event loop, so `finished` cannot come before the
// coroutine waits for it.
QCoro::Task<> run(QKeychain::Job *job)
{
    // The job is also the timer's context, so a job destroyed before that turn is never started.
    // The caller must keep it alive until the wait ends.
    QTimer::singleShot(0, job, &QKeychain::Job::start);
    co_await qCoro(job, &QKeychain::Job::finished);
}

CredentialStoreError::Cause causeOf(QKeychain::Error error)
{
    return error == QKeychain::NoBackendAvailable || error == QKeychain::NotImplemented
               ? CredentialStoreError::Cause::unavailable
               : CredentialStoreError::Cause::refused;
}

} // namespace

CredentialStore &CredentialStore::instance()
{
    // An installed store wins; the keychain store is built on the first call that finds none.
    if (g_installed)
        return *g_installed;
    static KeychainCredentialStore keychain;
    return keychain;
}

void CredentialStore::setInstance(CredentialStore *store)
{
    g_installed = store;
}

KeychainCredentialStore::KeychainCredentialStore(QString service) : m_service(std::move(service)) {}

QCoro::Task<std::optional<QString>> KeychainCredentialStore::read(const QString &key)
{
    auto job = makeJob<QKeychain::ReadPasswordJob>(m_service, key);
    co_await run(job.get());
    if (job->error() == QKeychain::NoError)
        co_return job->textData();
    // A missing entry is a normal answer and stays silent. Other failures are logged and also give
    // nullopt, so the caller cannot tell them apart.
    if (job->error() != QKeychain::EntryNotFound)
        qCWarning(lcCore, "The credential store could not be read for %s: %s", qPrintable(key),
                  qPrintable(job->errorString()));
    co_return std::nullopt;
}

QCoro::Task<> KeychainCredentialStore::write(const QString &key, const QString &value)
{
    auto job = makeJob<QKeychain::WritePasswordJob>(m_service, key);
    job->setTextData(value);
    co_await run(job.get());
    if (job->error() != QKeychain::NoError)
        throw CredentialStoreError("The credential store could not keep " + key.toStdString() +
                                       ": " + job->errorString().toStdString(),
                                   causeOf(job->error()));
}

QCoro::Task<> KeychainCredentialStore::remove(const QString &key)
{
    auto job = makeJob<QKeychain::DeletePasswordJob>(m_service, key);
    co_await run(job.get());
    // Removing an entry that does not exist counts as success, so a removal can be repeated.
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
        throw CredentialStoreError("The credential store could not remove " + key.toStdString() +
                                       ": " + job->errorString().toStdString(),
                                   causeOf(job->error()));
}

} // namespace brevane
