#pragma once
// Keeps secrets (account and service passwords) out of the settings file.

#include <QString>

namespace Tovo::Utils {

/// Process-wide store of secrets, keyed by a short name ("AccountPassword", ...).
/// Secrets go to the desktop secret service (through qtkeychain). Where no secret service
/// answers, a secret is kept in memory only, for as long as the program runs, and the log says
/// so once. Secrets are never written to a file of the program's own.
class SecretStore
{
public:
    static SecretStore& Instance();

    /// Stores the secret; true when the desktop secret service holds it, false when it is kept
    /// in memory only. An empty value removes the secret.
    bool Write(const QString& key, const QString& value);

    /// The secret, or an empty text when none is stored.
    QString Read(const QString& key);

    /// Forgets the secret in memory and in the secret service.
    void Remove(const QString& key);

    /// False once the secret service failed to answer; from then on secrets live in memory.
    bool IsPersistent() const;

private:
    SecretStore();
    ~SecretStore();
    SecretStore(const SecretStore&) = delete;
    SecretStore& operator=(const SecretStore&) = delete;
    struct Private;
    Private* d;
};

} // namespace Tovo::Utils
