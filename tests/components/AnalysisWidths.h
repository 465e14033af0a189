#pragma once
// Tooth measurements of a known dentition for the analyses tab and PDF tests: two-point
// measurements laid along x, and the published formulas worked out here over the FDI widths.

#include "tovo/geometry/Geometry.h"
#include "tovo/math/GeometryObjectPoint.h"
#include "tovo/measurements/Measurement.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>

namespace Tovo::Test {

/// The tooth-width kind of an FDI tooth number (11-18, 21-28, 31-38, 41-48).
inline int WidthKind(int fdi)
{
    return (fdi / 10 - 1) * 8 + fdi % 10 - 1;
}

/// A typical permanent dentition (mm), the lower widths scaled by lowerScale.
inline std::map<int, double> Dentition(double lowerScale = 1.0)
{
    const double upper[] = {8.5, 6.5, 7.5, 7.0, 6.5, 10.0, 9.0, 8.5};
    const double lower[] = {5.0, 5.5, 6.5, 7.0, 7.0, 11.0, 10.5, 10.0};
    std::map<int, double> widths;
    for (int tooth = 1; tooth <= 8; ++tooth) {
        widths[10 + tooth] = widths[20 + tooth] = upper[tooth - 1];
        widths[30 + tooth] = widths[40 + tooth] = lower[tooth - 1] * lowerScale;
    }
    return widths;
}

inline double Sum(const std::map<int, double>& widths, std::initializer_list<int> teeth)
{
    double sum = 0.0;
    for (int tooth : teeth)
        sum += widths.at(tooth);
    return sum;
}

/// The Bolton anterior index of widths: lower over upper canine-to-canine sums, in per cent.
inline double BoltonAnterior(const std::map<int, double>& w)
{
    return 100.0 * Sum(w, {31, 32, 33, 41, 42, 43}) / Sum(w, {11, 12, 13, 21, 22, 23});
}

/// The Bolton overall index of widths: the same from first molar to first molar.
inline double BoltonOverall(const std::map<int, double>& w)
{
    return 100.0 * Sum(w, {31, 32, 33, 34, 35, 36, 41, 42, 43, 44, 45, 46}) /
           Sum(w, {11, 12, 13, 14, 15, 16, 21, 22, 23, 24, 25, 26});
}

/// The Tonn index of widths: lower over upper incisor sums, in per cent.
inline double TonnIndex(const std::map<int, double>& w)
{
    return 100.0 * Sum(w, {31, 32, 41, 42}) / Sum(w, {11, 12, 21, 22});
}

/// Gives the two-point tooth measurement of kind of scene the length, lying along x.
inline void Measure(Geometry::Geometry& scene, int kind, double length)
{
    Measurements::Measurement* measurement = scene.GetToothMeasurement(kind);
    ASSERT_NE(measurement, nullptr) << kind;
    measurement->SetPoint(0, Math::GeometryObjectPoint(Math::Point(0, 0, 0), 0, 0));
    measurement->SetPoint(1, Math::GeometryObjectPoint(Math::Point(static_cast<float>(length), 0, 0), 0, 0));
    ASSERT_NEAR(measurement->GetValue(), length, 1e-4) << kind;
}

/// Measures every tooth of widths on scene.
inline void MeasureTeeth(Geometry::Geometry& scene, const std::map<int, double>& widths)
{
    for (const auto& [fdi, width] : widths)
        Measure(scene, WidthKind(fdi), width);
}

} // namespace Tovo::Test
