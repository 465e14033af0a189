#pragma once
// A settings store on a temporary data root, with helpers to read and write its file.

#include "tovo/applicationsettings/Settings.h"
#include "tovo/utils/Log.h"
#include "tovo/utils/SecretStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Readable QString values in failure messages.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace Tovo::Test {

class SettingsFixture : public ::testing::Test
{
protected:
    using Settings = Tovo::ApplicationSettings::Settings;

    void SetUp() override
    {
        ASSERT_TRUE(m_Root.isValid());
        m_OldLogPrefix = Tovo::Utils::GetLogPrefix();
        Tovo::Utils::SetLogPrefix(Root().toStdWString() + L"/test");
        ForgetSecrets();
    }

    void TearDown() override
    {
        ForgetSecrets();
        Tovo::Utils::SetLogPrefix(m_OldLogPrefix);
    }

    static void ForgetSecrets()
    {
        for (const char* key :
             {"AccountPassword", "SmsApiLogin", "SmsApiPass", "UploadServerPassword", "FeedbackServerPassword"})
            Tovo::Utils::SecretStore::Instance().Remove(QLatin1String(key));
    }

    QString Root() const { return m_Root.path(); }

    /// A fresh store on the temporary root (its application folder created first).
    std::unique_ptr<Settings> MakeStore()
    {
        QDir().mkpath(ApplicationFolder());
        return std::make_unique<Settings>(Root().toStdWString(), Root().toStdWString());
    }

    QString ApplicationFolder() const { return Root() + QStringLiteral("/Velistra3D"); }
    QString FilePath() const { return ApplicationFolder() + QStringLiteral("/Velistra3DSettings.xml"); }

    void WriteFile(const QByteArray& content) const
    {
        QDir().mkpath(ApplicationFolder());
        QFile file(FilePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

    /// A settings file with the given children of the root element.
    void WriteSections(const QByteArray& sections) const
    {
        WriteFile("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE settings>\n"
                  "<ApplicationSettings>\n" + sections + "\n</ApplicationSettings>\n");
    }

    QByteArray ReadFile() const
    {
        QFile file(FilePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    /// The lines the settings store wrote to the log during the test.
    QStringList LogLines() const
    {
        QFile file(QString::fromStdWString(Tovo::Utils::GetLogFileName()));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll())
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
            .filter(QStringLiteral(" Settings::"));
    }

private:
    QTemporaryDir m_Root;
    std::wstring m_OldLogPrefix;
};

} // namespace Tovo::Test
