#include "tovo/utils/SecretStore.h"

#include "tovo/utils/Log.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHash>
#include <QTimer>
#include <memory>
#include <qt5keychain/keychain.h>

namespace Tovo::Utils {

namespace {

const QString kService = QStringLiteral("Velistra3D");
// A secret service that has not answered by then is taken as absent (a locked keyring waiting
// for a prompt nobody sees must not freeze the program).
constexpr int kJobTimeoutMs = 10000;

// Runs a keychain job to its end and returns its error. A job still running at the time-out
// is let go (it deletes itself when it ends) and the result is OtherError with "time-out".
template <typename JobType>
QKeychain::Error RunJob(std::unique_ptr<JobType>& job, QString* errorText)
{
    if (!QCoreApplication::instance()) {
        // The secret service answers through the event loop; without an application object
        // a job would never end.
        *errorText = QStringLiteral("no application object");
        return QKeychain::OtherError;
    }
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    QEventLoop loop;
    bool finished = false;
    QObject::connect(job.get(), &QKeychain::Job::finished, &loop, [&]() {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(kJobTimeoutMs, &loop, &QEventLoop::quit);
    job->start();
    if (!finished) {
        loop.exec();
    }
    if (!finished) {
        job->setAutoDelete(true);
        job.release();
        *errorText = QStringLiteral("time-out");
        return QKeychain::OtherError;
    }
    *errorText = job->errorString();
    return job->error();
}

} // namespace

struct SecretStore::Private
{
    bool persistent = true;
    QHash<QString, QString> memory;

    // From the first failure on, secrets live in memory only; the log says so once.
    void GiveUp(const char* method, QKeychain::Error code, const QString& reason)
    {
        persistent = false;
        WriteLog("SecretStore::%s no secret service (%d): %s; secrets are kept in memory only "
                 "until the program ends",
                 method, static_cast<int>(code), qUtf8Printable(reason));
    }
};

SecretStore& SecretStore::Instance()
{
    static SecretStore store;
    return store;
}

SecretStore::SecretStore()
    : d(new Private)
{
}

SecretStore::~SecretStore()
{
    delete d;
}

bool SecretStore::Write(const QString& key, const QString& value)
{
    if (value.isEmpty()) {
        Remove(key);
        return d->persistent;
    }
    if (d->persistent) {
        auto job = std::make_unique<QKeychain::WritePasswordJob>(kService);
        job->setKey(key);
        job->setTextData(value);
        QString errorText;
        const QKeychain::Error error = RunJob(job, &errorText);
        if (error == QKeychain::NoError) {
            return true;
        }
        d->GiveUp("Write", error, errorText);
    }
    d->memory.insert(key, value);
    return false;
}

QString SecretStore::Read(const QString& key)
{
    if (d->persistent) {
        auto job = std::make_unique<QKeychain::ReadPasswordJob>(kService);
        job->setKey(key);
        QString errorText;
        const QKeychain::Error error = RunJob(job, &errorText);
        if (error == QKeychain::NoError) {
            return job->textData();
        }
        if (error != QKeychain::EntryNotFound) {
            d->GiveUp("Read", error, errorText);
        }
    }
    return d->memory.value(key);
}

void SecretStore::Remove(const QString& key)
{
    d->memory.remove(key);
    if (!d->persistent) {
        return;
    }
    auto job = std::make_unique<QKeychain::DeletePasswordJob>(kService);
    job->setKey(key);
    QString errorText;
    const QKeychain::Error error = RunJob(job, &errorText);
    if (error != QKeychain::NoError && error != QKeychain::EntryNotFound) {
        d->GiveUp("Remove", error, errorText);
    }
}

bool SecretStore::IsPersistent() const
{
    return d->persistent;
}

} // namespace Tovo::Utils
