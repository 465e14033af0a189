// Base of the orthodontic model analyses.

#include "tovo/measurements/Analyse.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/math/Vector.h"
#include "tovo/measurements/PointToPointMeasurement.h"

#include <QCoreApplication>

namespace Tovo::Measurements {

bool Analyse::IsMeasured(int kind) const
{
    if (!m_Owner)
        return false;
    const Measurement* measurement = m_Owner->GetToothMeasurement(kind);
    return measurement && measurement->IsComplete();
}

// A measurement that is not complete still returns its current value, so check IsMeasured before
// using the width.
float Analyse::GetWidth(int kind) const
{
    if (!m_Owner)
        return 0.0f;
    const Measurement* measurement = m_Owner->GetToothMeasurement(kind);
    return measurement ? measurement->GetValue() : 0.0f;
}

float Analyse::GetWidth2D(int kind) const
{
    if (!m_Owner)
        return 0.0f;
    // The cast gives null both for a missing measurement and for one of another class, so one test
    // covers both.
    const auto* measurement = dynamic_cast<const PointToPointMeasurement*>(m_Owner->GetToothMeasurement(kind));
    Math::Point a, b;
    if (!measurement || !measurement->GetWorldPoint(0, a) || !measurement->GetWorldPoint(1, b))
        return 0.0f;
    // World points are needed because each point may sit on an object with its own matrix. Points
    // (0, 0, 5) and (3, 4, 9) give 5.
    a.z = 0.0f;
    b.z = 0.0f;
    return Math::Vector(b, a).Length();
}

std::wstring Analyse::Translated(const char* name)
{
    return QCoreApplication::translate("QLabel", name).toStdWString();
}

} // namespace Tovo::Measurements
