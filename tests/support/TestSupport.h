#pragma once
// Helpers shared by the tests.
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace Tovo::Test {

/// Folder of the repository's sources (for test data kept in the tree).
QString SourceDir();

/// Debian's own python3 (with the python3-* packages), not whatever "python3" is on PATH.
QString SystemPython();

/// Copies the sample data of the build (scripts/make-sample-data.sh: the CT series ct/s000.dcm ...
/// and the jaw scan jaw.stl) into folder; false when a file could not be copied.
bool CopySampleData(const QString& folder);

/// Runs a program and returns its exit code; standard output goes to *out when given.
/// A program that does not finish within timeoutMs is killed and -1 is returned. The default is
/// generous: reference scripts importing VTK take well over a minute on a loaded two-core machine.
int RunProgram(const QString& program, const QStringList& arguments, QByteArray* out = nullptr,
               int timeoutMs = 300000);

/// Expects each coordinate (x, y, z) of actual within tolerance of expected's.
template <typename ActualPoint, typename ExpectedPoint>
void ExpectPointNear(const ActualPoint& actual, const ExpectedPoint& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

} // namespace Tovo::Test
