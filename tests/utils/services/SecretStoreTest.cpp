#include "tovo/utils/Log.h"
#include "tovo/utils/SecretStore.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using Tovo::Utils::SecretStore;

namespace {

// A real secret service (gnome-keyring in a private D-Bus session): the secret written by one
// process is read by another and by secret-tool, and is gone after Remove.
TEST(SecretStoreWithSecretService, SecretOutlivesTheWritingProcess)
{
    const QString value = QString::fromUtf8("pä ss wörd 7");
    QByteArray out;
    const int code = Tovo::Test::RunProgram(
        "dbus-run-session",
        {"--", "sh", Tovo::Test::SourceDir() + "/tests/utils/services/SecretServiceSession.sh",
         SECRET_STORE_PROBE, "AccountPassword", value},
        &out, 120000);
    const QString output = QString::fromUtf8(out);
    ASSERT_EQ(code, 0) << qPrintable(output);
    const QStringList expected = {"write: persistent", "read: " + value, "lookup: " + value,
                                  "remove: persistent", "after: "};
    EXPECT_EQ(output.split('\n', Qt::SkipEmptyParts), expected) << qPrintable(output);
}

// No secret service at all: secrets stay in this process's memory and the log says so once.
TEST(SecretStoreWithoutSecretService, KeepsSecretsInMemoryAndLogsOnce)
{
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/velistra-test-bus");
    qunsetenv("DISPLAY");
    QTemporaryDir logs;
    ASSERT_TRUE(logs.isValid());
    Tovo::Utils::SetLogPrefix(logs.filePath("Test").toStdWString());

    SecretStore& store = SecretStore::Instance();
    EXPECT_FALSE(store.Write("AccountPassword", "first"));
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_FALSE(store.Write("SmsApiPass", "second"));
    EXPECT_EQ(store.Read("AccountPassword"), "first");
    EXPECT_EQ(store.Read("SmsApiPass"), "second");
    EXPECT_EQ(store.Read("Unknown"), "");
    store.Remove("AccountPassword");
    EXPECT_EQ(store.Read("AccountPassword"), "");
    EXPECT_FALSE(store.Write("SmsApiPass", ""));
    EXPECT_EQ(store.Read("SmsApiPass"), "");

    QFile log(QString::fromStdWString(Tovo::Utils::GetLogFileName()));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1) << qPrintable(lines.join('\n'));
    EXPECT_TRUE(lines[0].contains("SecretStore::Write no secret service")) << qPrintable(lines[0]);
    EXPECT_FALSE(lines[0].contains("first"));
    Tovo::Utils::SetLogPrefix(L"Log");
}

} // namespace
