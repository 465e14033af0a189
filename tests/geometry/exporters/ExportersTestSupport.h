#pragma once
// Helpers of the model file and STLX tests: a temporary folder, the log lines written meanwhile
// and the Python tools beside the tests (an independent model file writer and STLX decoder).

#include "tests/support/TestSupport.h"
#include "tovo/utils/Log.h"

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace Tovo::Test {

/// The numbers as a JSON array (a row of the vertex or face table of a model-file description).
inline QJsonArray JsonRow(std::initializer_list<double> values)
{
    QJsonArray row;
    for (double value : values)
        row.append(value);
    return row;
}

/// Runs one of the Python tools beside the tests; its standard output as JSON (null on failure).
inline QJsonObject RunExportersTool(const char* tool, const QStringList& arguments)
{
    const QString script = SourceDir() + QStringLiteral("/tests/geometry/exporters/") + QLatin1String(tool);
    QByteArray out;
    const int code = RunProgram(SystemPython(), QStringList{script} + arguments, &out);
    EXPECT_EQ(code, 0) << tool << " failed";
    return code == 0 ? QJsonDocument::fromJson(out).object() : QJsonObject();
}

/// Writes the description (see make_model_file.py) to jsonPath and the model file made from it
/// by the independent writer to path; the file's chunk table.
inline QJsonObject WriteModelFile(const QString& jsonPath, const QString& path, const QJsonObject& description)
{
    QFile file(jsonPath);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(description).toJson());
    file.close();
    return RunExportersTool("make_model_file.py", {jsonPath, path});
}

/// A temporary folder that also receives the log, so that a test can read the lines it caused.
class ExportersFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        savedLogPrefix = Utils::GetLogPrefix();
        Utils::SetLogPrefix((folder.path() + QStringLiteral("/log")).toStdWString());
    }
    void TearDown() override { Utils::SetLogPrefix(savedLogPrefix); }

    /// A path inside the temporary folder.
    QString Path(const QString& name) const { return folder.filePath(name); }

    /// Everything logged since the test began.
    QByteArray Log() const
    {
        QFile file(QString::fromStdWString(Utils::GetLogFileName()));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    /// The message of the last log line (without its time stamp); empty when nothing was logged.
    std::string LastLogMessage() const
    {
        const QList<QByteArray> lines = Log().split('\n');
        for (int i = lines.size() - 1; i >= 0; --i) {
            if (!lines[i].isEmpty())
                return lines[i].mid(9).toStdString();
        }
        return std::string();
    }

    /// Runs one of the Python tools beside the tests; its standard output as JSON (null on failure).
    QJsonObject RunTool(const char* tool, const QStringList& arguments) const
    {
        return RunExportersTool(tool, arguments);
    }

    /// Writes a model file from the description (see make_model_file.py); its chunk table.
    QJsonObject WriteModelFile(const QString& name, const QJsonObject& description) const
    {
        return Tovo::Test::WriteModelFile(Path(name + QStringLiteral(".json")), Path(name), description);
    }

    QTemporaryDir folder;
    std::wstring savedLogPrefix;
};

} // namespace Tovo::Test
