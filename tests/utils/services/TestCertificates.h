#pragma once
// A throwaway certificate authority for the TLS tests, made with openssl at test time.

#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QTemporaryDir>

namespace Tovo::Test {

/// A test CA, a server certificate it signed for localhost/127.0.0.1, and a self-signed
/// certificate for the same names that no one trusts. Made once per test process.
class TestCertificates
{
public:
    /// The process's certificates (created on first use); IsValid() tells whether openssl worked.
    static const TestCertificates& Get();

    bool IsValid() const { return m_Valid; }
    /// The CA that the clients under test are told to trust.
    QList<QSslCertificate> CaCertificates() const;
    /// The same CA as a PEM file.
    QString CaFile() const { return m_Dir.filePath("ca.pem"); }
    QString ServerCertificate() const { return m_Dir.filePath("server.pem"); }
    QString ServerKey() const { return m_Dir.filePath("server.key"); }
    QString RogueCertificate() const { return m_Dir.filePath("rogue.pem"); }
    QString RogueKey() const { return m_Dir.filePath("rogue.key"); }

private:
    TestCertificates();

    QTemporaryDir m_Dir;
    bool m_Valid = false;
};

} // namespace Tovo::Test
