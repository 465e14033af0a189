#pragma once
// Runs an independent reference script of the tests (python3) on a list of JSON requests and
// returns its answers, one per request.

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QString>

#include <gtest/gtest.h>

namespace Tovo::Test {

/// The script's answers to requests (written to its input as one JSON array); empty, with a test
/// failure, when it could not run.
inline QJsonArray RunPythonReference(const QString& script, const QJsonArray& requests)
{
    QProcess python;
    python.start("/usr/bin/python3", {script});
    if (!python.waitForStarted(10000)) {
        ADD_FAILURE() << "python3 did not start";
        return {};
    }
    python.write(QJsonDocument(requests).toJson(QJsonDocument::Compact));
    python.closeWriteChannel();
    python.waitForFinished(300000);
    const QByteArray output = python.readAllStandardOutput();
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QJsonArray answers = QJsonDocument::fromJson(output).array();
    EXPECT_EQ(answers.size(), requests.size());
    return answers;
}

} // namespace Tovo::Test
