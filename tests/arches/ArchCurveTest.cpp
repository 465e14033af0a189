// The smooth arch curve through its control points, sample by sample against an independent
// numpy evaluation of the same Bezier spans, and the early end of a walk.

#include "tests/support/TestSupport.h"
#include "tovo/arches/ArchCurve.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include <vector>

namespace Tovo::Test {
namespace {

using Math::Point;

// The numpy samples of the curve through points, and the summed length into length.
std::vector<Point> NumpySamples(const std::vector<Point>& points, double& length)
{
    QJsonArray list;
    for (const Point& p : points)
        list.append(QJsonArray{p.x, p.y, p.z});
    QProcess python;
    python.start(SystemPython(), {SourceDir() + QStringLiteral("/tests/arches/arch_curve_samples.py")});
    EXPECT_TRUE(python.waitForStarted());
    python.write(QJsonDocument(QJsonObject{{"points", list}}).toJson());
    python.closeWriteChannel();
    EXPECT_TRUE(python.waitForFinished(300000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    std::vector<Point> samples;
    for (const QByteArray& line : python.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> f = line.trimmed().split(' ');
        if (f.size() == 2 && f[0] == "length")
            length = f[1].toDouble();
        else if (f.size() == 3)
            samples.emplace_back(f[0].toFloat(), f[1].toFloat(), f[2].toFloat());
    }
    return samples;
}

TEST(ArchCurve, SmoothCurveSamplesMatchNumpyAndSpansGetTheirSampleCounts)
{
    // A lower arch of unequal spans; the long middle span (1000 mm) is sampled 200 times.
    const std::vector<Point> points{Point(-25, -5, 0), Point(-18, 14, 1), Point(0, 22, 0), Point(1000, 22, 2),
                                    Point(1018, 14, 1), Point(1025, -5, 0)};
    Arches::ArchCurve curve(nullptr, 16, 24);
    curve.GetPoints() = points;
    std::vector<Point> samples;
    float length = 0.0f;
    curve.ForEachCurvePoint([&](const Point& current, const Point& previous) {
        samples.push_back(current);
        length += (current - previous).Length();
        return true;
    });
    double expectedLength = 0.0;
    const std::vector<Point> expected = NumpySamples(points, expectedLength);
    ASSERT_EQ(samples.size(), expected.size());
    EXPECT_EQ(samples.size(), 4u * 19u + 199u);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(samples[i].x, expected[i].x, 2e-3);
        EXPECT_NEAR(samples[i].y, expected[i].y, 2e-3);
        EXPECT_NEAR(samples[i].z, expected[i].z, 2e-3);
    }
    EXPECT_NEAR(length, expectedLength, 1e-2);
    // The curve passes through every control point.
    EXPECT_NEAR(samples[18].y, 14.0f, 1e-4);
    EXPECT_NEAR(samples[37].x, 0.0f, 1e-4);
    EXPECT_NEAR(samples.back().x, 1025.0f, 1e-3);
}

TEST(ArchCurve, AWalkEndsWhenAskedAndAShortCurveReportsNothing)
{
    Arches::ArchCurve curve(nullptr, 8, 0);
    int calls = 0;
    const auto count = [&](const Point&, const Point&) { return ++calls < 5; };
    curve.GetPoints() = {Point(0, 0, 0)};
    curve.ForEachCurvePoint(count);
    EXPECT_EQ(calls, 0);
    curve.GetPoints() = {Point(0, 0, 0), Point(10, 0, 0), Point(20, 5, 0)};
    curve.ForEachCurvePoint(count);
    EXPECT_EQ(calls, 5);
}

} // namespace
} // namespace Tovo::Test
