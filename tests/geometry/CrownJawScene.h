#pragma once
// Procedural jaws of dome crowns for the clipping tests: working meshes taken from scene objects,
// points placed on the jaw's top, checks of closed surfaces, and a scene of two crowns with their
// bracket teeth and ring contours, cut by the segmentation job's clipping step.

#include "tovo/brackets/BracketTooth.h"
#include "tovo/contours/ToothContour.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryJobContour.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/WorkFace.h"
#include "tovo/geometry/WorkVertex.h"
#include "tovo/history/HistoryManager.h"

#include "tests/geometry/ProceduralJaw.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace Tovo::Test::CrownJaw {

using Contours::ToothContour;
using Geometry::WorkFace;
using Geometry::WorkVertex;

inline constexpr int JawId = 1;
inline constexpr int ToothCode = 4 + 11;
inline constexpr float CentreX = 6.0f;
inline constexpr float CentreY = 6.0f;

// A 12 x 12 slab of 0.25 cells with one dome crown (radius 3.5, height 4) in its middle.
inline ProceduralJawShape CrownSlab()
{
    ProceduralJawShape shape;
    shape.cellsX = 48;
    shape.cellsY = 48;
    shape.cell = 0.25f;
    shape.bottom = -3.0f;
    shape.crowns.push_back({CentreX, CentreY, 3.5f, 4.0f});
    return shape;
}

struct WorkMesh
{
    std::vector<WorkFace> faces;
    std::vector<WorkVertex> vertices;
};

// The object's faces and vertices as the scene hands them to the contour engine.
inline WorkMesh MakeWorkMesh(const Geometry::GeometryObject& object)
{
    WorkMesh mesh;
    for (int v = 0; v < object.GetVertexCount(); ++v)
        mesh.vertices.emplace_back(Math::VectorD(object.GetVertices()[v].position),
                                   Math::VectorD(object.GetVertices()[v].normal));
    for (int f = 0; f < object.GetFaceCount(); ++f) {
        WorkFace face;
        for (int k = 0; k < 3; ++k)
            face.corners[k] = object.GetFaces()[f].corners[k];
        face.normal = object.GetFaces()[f].normal;
        face.flags = object.GetFaces()[f].flags;
        mesh.faces.push_back(face);
    }
    return mesh;
}

// The point of the top surface over (x, y), on the face under it: the top cell's two faces split
// along the rising diagonal, the first one below it.
inline Math::GeometryObjectPoint PointOnTop(const Geometry::GeometryObject& object, const ProceduralJawShape& shape, float x,
                                     float y)
{
    const int i = static_cast<int>(x / shape.cell);
    const int j = static_cast<int>(y / shape.cell);
    const float fx = x / shape.cell - static_cast<float>(i);
    const float fy = y / shape.cell - static_cast<float>(j);
    const int face = 2 * (j * shape.cellsX + i) + (fy > fx ? 1 : 0);
    const auto& corners = object.GetFaces()[face].corners;
    const Math::VectorD a(object.GetVertices()[corners[0]].position);
    const Math::VectorD b(object.GetVertices()[corners[1]].position);
    const Math::VectorD c(object.GetVertices()[corners[2]].position);
    // Height on the face's plane at (x, y).
    const Math::VectorD n = (b - a).Cross(c - a);
    const double z = a.z - (n.x * (x - a.x) + n.y * (y - a.y)) / n.z;
    return Math::GeometryObjectPoint(Math::Point(x, y, static_cast<float>(z)), JawId, face);
}

// The jaw built from the shape as smooth working faces, the way the contour engine's own faces are.
inline WorkMesh MakeSmoothWorkMesh(const ProceduralJawShape& shape)
{
    Geometry::GeometryObject object(nullptr, false);
    BuildProceduralJaw(object, shape);
    WorkMesh mesh = MakeWorkMesh(object);
    for (WorkFace& face : mesh.faces)
        face.flags = Geometry::Face::SmoothFlag;
    return mesh;
}

// Which faces a check looks at: by default those not removed.
using FaceFilter = std::function<bool(const WorkFace&)>;
inline bool NotRemoved(const WorkFace& face)
{
    return !face.split;
}

// Whether the faces counted close up: every directed edge once and its reverse once.
inline bool IsClosedAndConsistent(const WorkMesh& mesh, const FaceFilter& counts = NotRemoved)
{
    std::map<std::pair<int, int>, int> directed;
    for (const WorkFace& face : mesh.faces) {
        if (!counts(face))
            continue;
        for (int k = 0; k < 3; ++k)
            ++directed[{face.corners[k], face.corners[(k + 1) % 3]}];
    }
    for (const auto& [edge, count] : directed) {
        const auto reverse = directed.find({edge.second, edge.first});
        if (count != 1 || reverse == directed.end() || reverse->second != 1)
            return false;
    }
    return !directed.empty();
}

// Signed volume of the faces counted (sum of p0 . (p1 x p2) / 6).
inline double SignedVolume(const WorkMesh& mesh, const FaceFilter& counts = NotRemoved)
{
    double volume = 0.0;
    for (const WorkFace& face : mesh.faces) {
        if (!counts(face))
            continue;
        const Math::VectorD& p0 = mesh.vertices[static_cast<size_t>(face.corners[0])].position;
        const Math::VectorD& p1 = mesh.vertices[static_cast<size_t>(face.corners[1])].position;
        const Math::VectorD& p2 = mesh.vertices[static_cast<size_t>(face.corners[2])].position;
        volume += p0.Dot(p1.Cross(p2)) / 6.0;
    }
    return volume;
}

// A scene whose maxilla model is a 22 x 10 slab of 0.25 cells with two dome crowns at the x of
// centres (7.5 apart unless a test sets its own before the scene is built), a bracket tooth
// (measurement points 1.8 around the crown, cone axis down through it) and a ring contour of
// radius 2.6 for each of tooth indices 0 and 1 (FDI 11 and 12).
class JawClipping : public ::testing::Test {
protected:
    static constexpr float Ring = 2.6f;
    static constexpr int RingPoints = 24;

    void SetUp() override { BuildScene(); }

    void BuildScene()
    {
        History::HistoryManager::GetInstance()->ClearHistory();
        shape.cellsX = 88;
        shape.cellsY = 40;
        shape.cell = 0.25f;
        shape.bottom = -3.0f;
        for (float x : centres)
            shape.crowns.push_back({x, 5.0f, 3.5f, 4.0f});
        jaw = scene.AddGeometryObject(JawId, L"Upper jaw");
        ASSERT_NE(jaw, nullptr);
        BuildProceduralJaw(*jaw, shape);
        scene.GetParameters().segmentationStage = 3;
        for (int t = 0; t < 2; ++t) {
            const float x = centres[static_cast<size_t>(t)];
            auto* tooth = new Brackets::BracketTooth(&scene, t);
            const float offsets[4][2] = {{-1.8f, 0}, {1.8f, 0}, {0, -1.8f}, {0, 1.8f}};
            for (int i = 0; i < 4; ++i)
                tooth->SetMeasurementPoint(
                    i, PointOnTop(*jaw, shape, x + offsets[i][0], 5.0f + offsets[i][1]), true);
            tooth->SetConeAxisPoint(0, Math::Point(x, 5.0f, 4.0f));
            tooth->SetConeAxisPoint(1, Math::Point(x, 5.0f, -10.0f));
            scene.GetBracketTeeth()[t] = tooth;
            auto* contour = new ToothContour(&scene);
            contour->SetNameByToothIndex(t);
            for (int k = 0; k < RingPoints; ++k) {
                const double a = 2.0 * M_PI * k / RingPoints;
                contour->GetPoints().push_back(PointOnTop(*jaw, shape, x + Ring * static_cast<float>(std::cos(a)),
                                                          5.0f + Ring * static_cast<float>(std::sin(a))));
            }
            scene.GetToothContours()[t] = contour;
        }
    }

    // The history holds commands on this scene: empty it before the scene goes.
    void TearDown() override { History::HistoryManager::GetInstance()->ClearHistory(); }

    // Cuts the jaw, and with addCones closes the teeth by root cones in the same run.
    bool Clip(std::vector<int>* failedTeeth = nullptr, bool addCones = false)
    {
        Geometry::GeometryJobContour job(&scene);
        job.SetSteps(false, true, addCones, false, false, false, false, nullptr, true);
        job.Run(nullptr, L"Teeth segmentation...");
        if (failedTeeth)
            *failedTeeth = job.GetFailedTeeth();
        return job.GetResult();
    }

    // The object's faces as a working mesh.
    static WorkMesh Faces(const Geometry::GeometryObject& object) { return MakeWorkMesh(object); }

    std::array<float, 2> centres{{5.5f, 13.0f}};
    ProceduralJawShape shape;
    Geometry::Geometry scene;
    Geometry::GeometryObject* jaw = nullptr;
};

} // namespace Tovo::Test::CrownJaw
