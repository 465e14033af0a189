/*
 * Makes a CA, a server certificate signed by it and a self-signed rogue one with openssl, in a
 * temporary folder. The first Get() does the work for the whole process, and m_Valid becomes true
 * only after each step has succeeded, so callers check IsValid() before using the paths.
 */
#include "tests/utils/services/TestCertificates.h"

#include "tests/support/TestSupport.h"

#include <QFile>

namespace Tovo::Test {

namespace {

const QStringList kEcKey = {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
const QString kNames = QStringLiteral("subjectAltName=DNS:localhost,IP:127.0.0.1");

} // namespace

const TestCertificates& TestCertificates::Get()
{
    static const TestCertificates certificates;
    return certificates;
}

TestCertificates::TestCertificates()
{
    const auto path = [this](const char* name) { return m_Dir.filePath(name); };
    QFile extensions(path("server.ext"));
    if (!m_Dir.isValid() || !extensions.open(QIODevice::WriteOnly)) {
        return;
    }
    extensions.write((kNames + "\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n").toUtf8());
    extensions.close();

    // The order matters: signing the server request needs the CA's key and certificate as well as
    // the request. The rogue certificate names the same hosts, so only its missing issuer sets it
    // apart.
    const QList<QStringList> steps = {
        QStringList{"req", "-x509"} + kEcKey
            + QStringList{"-keyout", path("ca.key"), "-out", path("ca.pem"), "-days", "2", "-subj",
                          "/CN=Velistra Test CA", "-addext", "basicConstraints=critical,CA:TRUE",
                          "-addext", "keyUsage=critical,keyCertSign,cRLSign"},
        QStringList{"req"} + kEcKey
            + QStringList{"-keyout", path("server.key"), "-out", path("server.csr"), "-subj",
                          "/CN=localhost"},
        QStringList{"x509", "-req", "-in", path("server.csr"), "-CA", path("ca.pem"), "-CAkey",
                    path("ca.key"), "-CAcreateserial", "-out", path("server.pem"), "-days", "2",
                    "-extfile", path("server.ext")},
        QStringList{"req", "-x509"} + kEcKey
            + QStringList{"-keyout", path("rogue.key"), "-out", path("rogue.pem"), "-days", "2",
                          "-subj", "/CN=localhost", "-addext", kNames},
    };
    for (const QStringList& arguments : steps) {
        QByteArray output;
        if (RunProgram("openssl", arguments, &output) != 0) {
            return;
        }
    }
    // Also proves that Qt can read the CA file which openssl wrote.
    m_Valid = !CaCertificates().isEmpty();
}

QList<QSslCertificate> TestCertificates::CaCertificates() const
{
    return QSslCertificate::fromPath(m_Dir.filePath("ca.pem"));
}

} // namespace Tovo::Test
