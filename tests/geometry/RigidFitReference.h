#pragma once
// numpy's least-squares rigid fit (Kabsch) of point pairs, as the independent reference of the
// superimposition tests (rigid_fit_reference.py).

#include "tests/support/TestSupport.h"
#include "tovo/math/Point.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <gtest/gtest.h>

#include <vector>

namespace Tovo::Test {

/// The points carried by the rigid motion that best lays source onto target (pairs by index).
inline std::vector<Math::Point> NumpyRigidFit(const std::vector<Math::Point>& source,
                                              const std::vector<Math::Point>& target,
                                              const std::vector<Math::Point>& points)
{
    QStringList arguments{SourceDir() + QStringLiteral("/tests/geometry/rigid_fit_reference.py"),
                          QString::number(source.size())};
    for (const std::vector<Math::Point>* list : {&source, &target, &points})
        for (const Math::Point& p : *list)
            for (float v : {p.x, p.y, p.z})
                arguments << QString::number(static_cast<double>(v), 'g', 9);
    QByteArray out;
    EXPECT_EQ(RunProgram(SystemPython(), arguments, &out), 0);
    std::vector<Math::Point> result;
    for (const QByteArray& line : out.trimmed().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() == 3)
            result.emplace_back(fields[0].toFloat(), fields[1].toFloat(), fields[2].toFloat());
    }
    return result;
}

} // namespace Tovo::Test
