// The account password and the SMS credentials stay out of the settings file; older files that
// held them hand them over to the secret store.
#include "SettingsFixture.h"

#include "tests/support/TestSupport.h"

namespace {

using Tovo::ApplicationSettings::Settings;
using Tovo::Test::SettingsFixture;

class SettingsSecrets : public SettingsFixture
{
protected:
    /// The attribute text an older program wrote for the password: each UTF-8 byte XORed with
    /// the key byte at the same position (modulo the key length), one character per byte.
    static QString ObfuscatedByPython(const std::string& key, const QString& password)
    {
        // Each result byte is printed as a numeric character reference, so a quote or an angle
        // bracket cannot break the attribute it is put into. With the key "0123..." the password
        // "Other" starts with 0x4F ^ 0x30 = 0x7F, printed as &#x7F;, then 0x74 ^ 0x31 = 0x45,
        // printed as &#x45;.
        const QString script = QStringLiteral(
            "import sys\n"
            "key = sys.argv[1].encode('ascii'); data = sys.argv[2].encode('utf-8')\n"
            "out = bytes(b ^ key[i % len(key)] for i, b in enumerate(data))\n"
            "print(''.join('&#x%02X;' % b for b in out))\n");
        QByteArray out;
        Tovo::Test::RunProgram(Tovo::Test::SystemPython(),
                               {QStringLiteral("-c"), script, QString::fromStdString(key), password},
                               &out);
        // Trimming drops the line end that print adds, which would otherwise become part of the
        // attribute value.
        return QString::fromUtf8(out).trimmed();
    }
};

TEST_F(SettingsSecrets, PasswordAndSmsCredentialsNeverReachTheFile)
{
    {
        // This store lives in a block of its own, so nothing it holds in memory can answer for the
        // second store below.
        auto store = MakeStore();
        store->SetAccountPassword(L"Pa55-w\u00f6rd");
        store->SetSmsApiLogin(L"sms-user-4711");
        store->SetSmsApiPass(L"sms-pass-0815");
        store->RememberAccount = true;
        store->AccountEmail = L"ann@example.org";
        store->UploadServer = {L"ftp.lab.example", 2121, L"lab-user", true, L"/etc/lab-ca.pem"};
        store->SetUploadServerPassword(L"ftp-pass-2231");
        store->SetFeedbackServerPassword(L"smtp-pass-7781");
        ASSERT_TRUE(store->Save());
    }
    const QByteArray file = ReadFile();
    // The list holds element names as well as values: the file must not even carry an empty
    // element for a secret. Parts of values such as "Pa55" are enough to notice a password whose
    // last letters were encoded differently.
    for (const char* secret : {"Pa55", "sms-user-4711", "sms-pass-0815", "AccountPassword", "SmsApi",
                               "ftp-pass-2231", "smtp-pass-7781", "Password"})
        EXPECT_FALSE(file.contains(secret)) << secret;
    // The counterpart of the loop above: the account's address and the server's user name are
    // ordinary settings and do belong in the file.
    EXPECT_TRUE(file.contains("ann@example.org"));
    EXPECT_TRUE(file.contains("lab-user"));

    // A new store can take these values only from the file and the secret store, so the server
    // account below comes back from two places: its password from the secret store, the rest from
    // the file.
    auto store = MakeStore();
    EXPECT_EQ(store->GetAccountPassword(), L"Pa55-w\u00f6rd");
    EXPECT_EQ(store->GetSmsApiLogin(), L"sms-user-4711");
    EXPECT_EQ(store->GetSmsApiPass(), L"sms-pass-0815");
    EXPECT_EQ(store->GetUploadServerPassword(), L"ftp-pass-2231");
    EXPECT_EQ(store->GetFeedbackServerPassword(), L"smtp-pass-7781");
    const Settings::UploadServerAccount& upload = store->UploadServer;
    EXPECT_EQ(upload.Host, L"ftp.lab.example");
    EXPECT_EQ(upload.Port, 2121);
    EXPECT_EQ(upload.User, L"lab-user");
    EXPECT_TRUE(upload.AllowPlainFtp);
    EXPECT_EQ(upload.CaFile, L"/etc/lab-ca.pem");
}

/// Each secret's key in the secret store and its reader on the settings store.
struct SecretReader
{
    const char* key;
    // A pointer to a const member function lets one loop run the same checks on all the readers;
    // it is called as ((*store).*reader.get)().
    std::wstring (Settings::*get)() const;
};
// These are the keys that ForgetSecrets removes around each test. A secret missing there would
// leak from one test into the next.
const SecretReader kReaders[] = {{"AccountPassword", &Settings::GetAccountPassword},
                                 {"SmsApiLogin", &Settings::GetSmsApiLogin},
                                 {"SmsApiPass", &Settings::GetSmsApiPass},
                                 {"UploadServerPassword", &Settings::GetUploadServerPassword},
                                 {"FeedbackServerPassword", &Settings::GetFeedbackServerPassword}};

// Loading the settings leaves the secrets in the secret store: each is read when it is first
// asked for (what the store got after the load is what the reader sees), and only then.
TEST_F(SettingsSecrets, EachSecretIsReadFromTheSecretStoreOnFirstUse)
{
    Tovo::Utils::SecretStore& secrets = Tovo::Utils::SecretStore::Instance();
    auto store = MakeStore();
    for (const SecretReader& reader : kReaders) {
        SCOPED_TRACE(reader.key);
        // Written after the store was built, so a store that fetched its secrets while loading
        // would not return this text.
        secrets.Write(QLatin1String(reader.key), QStringLiteral("after the load"));
        EXPECT_EQ(((*store).*reader.get)(), L"after the load");
        // The second write must stay unseen: after the first read the store answers from its own
        // copy.
        secrets.Write(QLatin1String(reader.key), QStringLiteral("changed by another program"));
        EXPECT_EQ(((*store).*reader.get)(), L"after the load") << "read once";
    }
    // The secret store holds a password at this point, so an empty answer shows that the defaults
    // do not fetch it.
    EXPECT_EQ(store->Defaults()->GetAccountPassword(), L"") << "the defaults hold no secret";
}

// A load and saves with no secret asked for leave every stored secret as it was, also with the
// empty elements an older file held.
TEST_F(SettingsSecrets, SavingWithoutReadingTheSecretsLeavesThemInTheStore)
{
    Tovo::Utils::SecretStore& secrets = Tovo::Utils::SecretStore::Instance();
    // Each value contains its own key, so two secrets swapped by a save would be noticed and not
    // just a lost one.
    for (const SecretReader& reader : kReaders)
        secrets.Write(QLatin1String(reader.key), QStringLiteral("kept ") + reader.key);
    WriteSections("<General><AccountEmail Value=\"ann@example.org\"/></General>"
                  "<SmsApiLogin Value=\"\"/><SmsApiPass Value=\"\"/>");
    {
        auto store = MakeStore();
        store->AccountEmail = L"bob@example.org";
        ASSERT_TRUE(store->Save());
        // Resetting and then setting the account password makes that one secret differ from what
        // is stored. The other four have been neither read nor set, and this second save must pass
        // over them instead of writing them as empty.
        store->SetDefaults();
        store->SetAccountPassword(L"new");
        ASSERT_TRUE(store->Save());
    }
    EXPECT_EQ(secrets.Read(QStringLiteral("AccountPassword")), QStringLiteral("new"));
    auto store = MakeStore();
    EXPECT_EQ(store->GetAccountPassword(), L"new");
    for (const SecretReader& reader : kReaders) {
        SCOPED_TRACE(reader.key);
        // The account password was replaced on purpose and is checked above; the remaining keys
        // must still have their first values.
        if (QLatin1String(reader.key) != QLatin1String("AccountPassword")) {
            EXPECT_EQ(QString::fromStdWString(((*store).*reader.get)()), QStringLiteral("kept ") + reader.key);
        }
    }
}

TEST_F(SettingsSecrets, PasswordChangesReachTheSecretStoreOnlyOnSave)
{
    auto store = MakeStore();
    store->SetAccountPassword(L"first");
    // A null QString equals an empty one, so this check holds for a missing key as well as for an
    // empty value.
    EXPECT_EQ(Tovo::Utils::SecretStore::Instance().Read(QStringLiteral("AccountPassword")), QString());
    ASSERT_TRUE(store->Save());
    EXPECT_EQ(Tovo::Utils::SecretStore::Instance().Read(QStringLiteral("AccountPassword")),
              QStringLiteral("first"));

    // The reset clears the password in memory, and the save that follows carries the clearing over
    // to the secret store.
    store->SetDefaults();
    EXPECT_EQ(store->GetAccountPassword(), L"");
    ASSERT_TRUE(store->Save());
    EXPECT_EQ(Tovo::Utils::SecretStore::Instance().Read(QStringLiteral("AccountPassword")), QString());
}

TEST_F(SettingsSecrets, LegacyObfuscatedPasswordMovesToTheSecretStore)
{
    // The store is made just to read its built-in key. The length is asserted because the second
    // password below has to be longer than the key to test anything.
    const std::string key = MakeStore()->LegacyPasswordKey;
    ASSERT_EQ(key.size(), 30u);
    // The first password is shorter than the key. The second has 55 bytes, so byte 30 is combined
    // with key byte 0 again. The third has 12 characters but 19 UTF-8 bytes, which goes wrong if
    // the key advances by character instead of by byte.
    const QString cases[] = {
        QStringLiteral("Sekret-1"),
        QStringLiteral("a password longer than the thirty characters of the key"),
        QString::fromUtf8("za\xc5\xbc\xc3\xb3\xc5\x82\xc4\x87 g\xc4\x99\xc5\x9bl\xc4\x85"),
    };
    for (const QString& password : cases) {
        SCOPED_TRACE(password.toStdString());
        // The previous round left its password in the secret store, where it could hide a failed
        // migration in this one.
        ForgetSecrets();
        WriteSections(("<General><AccountEmail Value=\"ann@example.org\"/><AccountPassword Value=\"" +
                       ObfuscatedByPython(key, password) + "\"/></General>")
                          .toUtf8());
        {
            auto store = MakeStore();
            EXPECT_EQ(QString::fromStdWString(store->GetAccountPassword()), password);
            ASSERT_TRUE(store->Save());
        }
        EXPECT_FALSE(ReadFile().contains("AccountPassword"));
        EXPECT_EQ(Tovo::Utils::SecretStore::Instance().Read(QStringLiteral("AccountPassword")), password);
        // The file no longer has the password element, so this third store can get the password
        // from the secret store alone.
        auto next = MakeStore();
        EXPECT_EQ(QString::fromStdWString(next->GetAccountPassword()), password);
        EXPECT_EQ(next->AccountEmail, L"ann@example.org");
    }
}

TEST_F(SettingsSecrets, LegacyPasswordKeyMayComeFromTheFile)
{
    // As long as the built-in key, 30 characters, but with other bytes, so decoding with the
    // built-in key would not give "Other".
    const std::string key = "0123456789abcdefghijABCDEFGHIJ";
    // The key stands after the password in the file, so the result must not depend on the key
    // being read first.
    WriteSections(("<General><AccountPassword Value=\"" + ObfuscatedByPython(key, QStringLiteral("Other")) +
                   "\"/><LegacyPasswordKey Value=\"" + QString::fromStdString(key) + "\"/></General>")
                      .toUtf8());
    auto store = MakeStore();
    EXPECT_EQ(store->GetAccountPassword(), L"Other");
    ASSERT_TRUE(store->Save());
    EXPECT_FALSE(ReadFile().contains("LegacyPasswordKey")) << "the key is only read";
}

TEST_F(SettingsSecrets, LegacyClearSmsCredentialsMoveToTheSecretStore)
{
    // Unlike the account password, these two stand directly under the root element and are not
    // scrambled.
    WriteSections("<SmsApiLogin Value=\"login-1\"/><SmsApiPass Value=\"pass-2\"/>");
    {
        // The values can be read before the save; it is the save that takes them out of the file.
        auto store = MakeStore();
        EXPECT_EQ(store->GetSmsApiLogin(), L"login-1");
        EXPECT_EQ(store->GetSmsApiPass(), L"pass-2");
        ASSERT_TRUE(store->Save());
    }
    EXPECT_FALSE(ReadFile().contains("login-1"));
    EXPECT_FALSE(ReadFile().contains("pass-2"));
    EXPECT_EQ(Tovo::Utils::SecretStore::Instance().Read(QStringLiteral("SmsApiPass")),
              QStringLiteral("pass-2"));

    // The empty elements an older program always wrote do not wipe a stored secret.
    WriteSections("<SmsApiLogin Value=\"\"/><SmsApiPass Value=\"\"/>");
    // The secrets saved in the first half are still stored, as nothing has called ForgetSecrets
    // since. An empty element therefore counts as no value and not as a cleared one.
    auto store = MakeStore();
    EXPECT_EQ(store->GetSmsApiLogin(), L"login-1");
    EXPECT_EQ(store->GetSmsApiPass(), L"pass-2");
}

} // namespace
