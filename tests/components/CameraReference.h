#pragma once
// Runs the numpy reference of the 3D view's camera arithmetic (camera_reference.py) on a list of
// requests and returns its answers; helpers turn matrices and cameras into its JSON.

#include "tests/support/PythonReference.h"
#include "tovo/components/GLWidget.h"

#include <QJsonArray>
#include <QJsonObject>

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
    return RunPythonReference(VELISTRA_SOURCE_DIR "/tests/components/camera_reference.py", requests);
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
