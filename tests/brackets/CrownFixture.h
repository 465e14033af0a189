#pragma once
// A tooth crown with a known section and a bracket placed on it, for the bracket tests.
//
// The crown is a closed box in the tooth's coordinates: x from -4 to 4 (mesio-distal), the
// lingual face at y = -3, the labial face tilted outward from y = 2 at the cervix (z = 0) to y = 4
// at the incisal edge (z = 10), cut into four bands of 2.5 mm whose diagonals cross x = 0 at the
// middle of each band. It is built wound outward, as a file holds it, and mirrored in x as the
// scene keeps meshes. The contact points lie on the mesial and distal faces at mid height and the
// two side points on the labial face, so that the crown's section is the labial line
// (0, 2 + 0.2 z, z), its contour starts where the plane across the crown meets it (z = 6.25) and
// runs to the incisal edge.

#include "tests/support/TestSupport.h"
#include "tovo/brackets/BracketTooth.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/math/GeometryObjectPoint.h"
#include "tovo/math/Point.h"
#include "tovo/math/Matrix.h"
#include "tovo/math/Vector.h"

#include <QByteArray>
#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace Tovo::Test {

/// The contour's start and its unit direction towards the incisal edge.
inline Math::Point CrownContourStart()
{
    return Math::Point(0.0f, 3.25f, 6.25f);
}
inline Math::Vector CrownContourDirection()
{
    return Math::Normalized(Math::Vector(0.0f, 0.2f, 1.0f));
}
/// The contour's length from its start to the incisal edge.
inline float CrownWalkLength()
{
    return 3.75f * std::sqrt(1.04f);
}

/// Gives object the crown mesh.
inline void MakeCrown(Geometry::GeometryObject* object)
{
    constexpr int Rows = 5;
    object->CreateVertices(2 * Rows + 4);
    Geometry::Vertex* v = object->GetVertices();
    // Labial rows: left (x = -4) at 2k, right at 2k + 1; then the lingual corners.
    for (int k = 0; k < Rows; ++k) {
        const float z = 2.5f * static_cast<float>(k);
        v[2 * k].position = Math::Point(-4.0f, 2.0f + 0.2f * z, z);
        v[2 * k + 1].position = Math::Point(4.0f, 2.0f + 0.2f * z, z);
    }
    const int lb = 10, rb = 11, lt = 12, rt = 13;
    v[lb].position = Math::Point(-4.0f, -3.0f, 0.0f);
    v[rb].position = Math::Point(4.0f, -3.0f, 0.0f);
    v[lt].position = Math::Point(-4.0f, -3.0f, 10.0f);
    v[rt].position = Math::Point(4.0f, -3.0f, 10.0f);
    const int l4 = 8, r4 = 9;
    const int faces[][3] = {
        // Labial bands.
        {0, 3, 1}, {0, 2, 3}, {2, 5, 3}, {2, 4, 5}, {4, 7, 5}, {4, 6, 7}, {6, 9, 7}, {6, 8, 9},
        // Lingual, cervical and incisal faces.
        {lb, rb, rt}, {lb, rt, lt}, {0, 1, rb}, {0, rb, lb}, {l4, rt, r4}, {l4, lt, rt},
        // Distal side (x = 4) and mesial side (x = -4), fans from the lingual cervical corner.
        {rb, 1, 3}, {rb, 3, 5}, {rb, 5, 7}, {rb, 7, 9}, {rb, r4, rt},
        {lb, 2, 0}, {lb, 4, 2}, {lb, 6, 4}, {lb, 8, 6}, {lb, lt, l4}};
    const int faceCount = static_cast<int>(sizeof(faces) / sizeof(faces[0]));
    object->CreateFaces(faceCount);
    Geometry::Face* f = object->GetFaces();
    for (int i = 0; i < faceCount; ++i)
        f[i] = Geometry::Face(faces[i][0], faces[i][1], faces[i][2]);
    for (int i = 0; i < object->GetVertexCount(); ++i)
        v[i].position.x = -v[i].position.x;
    object->RecalculateGeometry();
}

/// Gives tooth (an upper tooth on the crown) its contact and side points, a bracket at
/// contourPosition and mesioDistalRatio, and places it on crown.
inline void PlaceCrownBracket(Brackets::BracketTooth& tooth, Geometry::GeometryObject* crown,
                              float contourPosition = 2.0f, float mesioDistalRatio = 0.25f)
{
    const Math::Point points[4] = {Math::Point(4.0f, 0.0f, 5.0f), Math::Point(-4.0f, 0.0f, 5.0f),
                                   Math::Point(-0.5f, 2.2f, 1.0f), Math::Point(0.0f, 3.8f, 9.0f)};
    for (int i = 0; i < 4; ++i)
        tooth.SetMeasurementPoint(i, Math::GeometryObjectPoint(points[i], crown ? crown->GetObjectId() : 0), true);
    Brackets::BracketSettings& settings = tooth.GetSettings();
    settings.bracketUsed = true;
    // The plane across the crown passes through z = 5 + 0.3125 y.
    settings.axisRatio = 0.625f;
    settings.SetMesioDistalRatio(mesioDistalRatio);
    settings.SetContourPosition(contourPosition);
    tooth.PlaceAtContourPosition(crown);
}

/// Where the bracket of PlaceCrownBracket sits on the crown: on the contour at position from its
/// start, in the plane x = 4 - 8 × ratio.
inline Math::Point CrownBracketPoint(float position, float ratio)
{
    Math::Point p = CrownContourStart() + CrownContourDirection() * position;
    p.x = 4.0f - 8.0f * ratio;
    return p;
}

/// Ring points of the after-mode frame around the bracket of tooth: centre at the bracket point,
/// point 3 one millimetre down the contour, point 0 one millimetre along the X handle, point 2 one
/// millimetre the other way; the angulation ring then lies in the plane of the bracket frame.
inline void SetCrownRingPoints(Brackets::BracketTooth& tooth)
{
    Brackets::BracketSettings& settings = tooth.GetSettings();
    const Math::Point f0 = settings.GetBracketFramePoint(0);
    const Math::Vector x = Math::Normalized(settings.GetBracketFramePoint(1) - f0);
    const Math::Vector down = Math::Normalized(settings.GetBracketFramePoint(2) - f0);
    const Math::Point points[4] = {f0 + x, f0, f0 - x, f0 + down};
    for (int i = 0; i < 4; ++i)
        settings.SetRingPoint(i, Math::GeometryObjectPoint(points[i], 0));
}

/// The end value of a handle drag as the numpy script of tests/brackets computes it: mode
/// "straight" or "ring", the view, the mode's own arguments, then the cursors.
inline float NumpyBracketDrag(const QString& mode, const Math::Matrix& view, const std::vector<double>& arguments,
                              const std::vector<Math::Point>& cursors)
{
    QStringList list{SourceDir() + QStringLiteral("/tests/brackets/bracket_drag_reference.py"), mode};
    for (double e : view.m)
        list << QString::number(e, 'g', 17);
    for (double a : arguments)
        list << QString::number(a, 'g', 17);
    for (const Math::Point& c : cursors)
        list << QString::number(static_cast<double>(c.x), 'g', 9) << QString::number(static_cast<double>(c.y), 'g', 9);
    QByteArray out;
    EXPECT_EQ(RunProgram(SystemPython(), list, &out), 0);
    bool ok = false;
    const float value = out.trimmed().toFloat(&ok);
    EXPECT_TRUE(ok) << out.constData();
    return value;
}

/// p seen through view, at depth 0.
inline Math::Point OnScreen(const Math::Point& p, const Math::Matrix& view)
{
    Math::Point q = p.Transform(view);
    q.z = 0.0f;
    return q;
}

} // namespace Tovo::Test
