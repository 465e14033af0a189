#pragma once
// Runs the numpy reference of the 3D view's camera arithmetic (camera_reference.py) on a list of
// requests and returns its answers; helpers turn matrices and cameras into its JSON.

#include "tovo/components/GLWidget.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

namespace Tovo::Test {

inline QJsonArray MatrixJson(const Tovo::Math::Matrix& m)
{
    QJsonArray values;
    for (double v : m.m)
        values.append(v);
    return values;
}

inline QJsonArray PointJson(const Tovo::Math::Point& p)
{
    return QJsonArray{p.x, p.y, p.z};
}

inline QJsonObject CameraJson(const Tovo::Components::GLWidget::CameraState& camera)
{
    return QJsonObject{{"zoom", camera.zoom}, {"pan", PointJson(camera.pan)}, {"rotation", MatrixJson(camera.rotation)}};
}

/// The reference's answers, one per request; empty (with a test failure) when it could not run.
inline QJsonArray RunCameraReference(const QJsonArray& requests)
{
    QProcess python;
    python.start("/usr/bin/python3", {VELISTRA_SOURCE_DIR "/tests/components/camera_reference.py"});
    if (!python.waitForStarted(10000)) {
        ADD_FAILURE() << "python3 did not start";
        return {};
    }
    python.write(QJsonDocument(requests).toJson(QJsonDocument::Compact));
    python.closeWriteChannel();
    python.waitForFinished(60000);
    const QByteArray output = python.readAllStandardOutput();
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QJsonArray answers = QJsonDocument::fromJson(output).array();
    EXPECT_EQ(answers.size(), requests.size());
    return answers;
}

inline void ExpectMatrixNear(const Tovo::Math::Matrix& actual, const QJsonValue& expected, double tolerance,
                             const std::string& what)
{
    const QJsonArray values = expected.toArray();
    ASSERT_EQ(values.size(), 16) << what;
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual.m[i], values[i].toDouble(), tolerance) << what << " element " << i;
}

} // namespace Tovo::Test
