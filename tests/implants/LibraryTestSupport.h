#pragma once
// Helpers of the library tests: a temporary data folder, files written into it, archives made
// by the independent writer (tests/studies/kpx_archive.py) and the log lines written meanwhile.

#include "tests/support/TestSupport.h"
#include "tovo/applicationsettings/Settings.h"
#include "tovo/studies/ArchiveFile.h"
#include "tovo/utils/Log.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace Tovo::Test {

/// A data folder of its own for each test, with the log written into it.
class LibraryFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ApplicationSettings::Settings::Instance().ArchiveScrambleKey =
            ApplicationSettings::Settings::kDefaultArchiveScrambleKey;
        savedLogPrefix = Utils::GetLogPrefix();
        Utils::SetLogPrefix((dir.path() + QStringLiteral("/log")).toStdWString());
    }
    void TearDown() override { Utils::SetLogPrefix(savedLogPrefix); }

    /// The data folder, ending with a separator.
    std::wstring Folder() const { return (dir.path() + QStringLiteral("/")).toStdWString(); }
    /// A path in the data folder.
    std::wstring Path(const QString& name) const { return dir.filePath(name).toStdWString(); }
    /// Writes bytes to a file of the data folder; its path.
    std::wstring WriteFile(const QString& name, const QByteArray& bytes) const
    {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName().toStdWString();
    }
    /// The names in the data folder that match the pattern, sorted.
    QStringList Files(const QString& pattern) const
    {
        return QDir(dir.path()).entryList({pattern}, QDir::Files, QDir::Name);
    }
    /// Everything logged since the test began.
    QByteArray Log() const
    {
        QFile file(QString::fromStdWString(Utils::GetLogFileName()));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    /// Writes an archive with the independent writer: entries of {"type", "name", "data" (hex)}.
    void WriteArchive(const QString& name, const QJsonArray& entries) const
    {
        const auto& table = ApplicationSettings::Settings::kDefaultArchiveScrambleKey;
        const QString tableHex =
            QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(table.data()), 16).toHex());
        ASSERT_EQ(RunProgram(SystemPython(),
                             {SourceDir() + QStringLiteral("/tests/studies/kpx_archive.py"), QStringLiteral("write"),
                              dir.filePath(name), tableHex,
                              QString::fromUtf8(QJsonDocument(entries).toJson(QJsonDocument::Compact))}),
                  0);
    }
    /// An archive entry for WriteArchive.
    static QJsonObject Entry(int type, const QString& name, const QByteArray& data)
    {
        return QJsonObject{{"type", type}, {"name", name}, {"data", QString::fromLatin1(data.toHex())}};
    }

    QTemporaryDir dir;
    std::wstring savedLogPrefix;
};

} // namespace Tovo::Test
