#pragma once
// A scene holding one picture with a cephalometric analysis of a small definition: free
// landmarks and derived points, as a definition file lists them.

#include "tests/geometry/SceneFixture.h"
#include "tovo/cephalometry/Cephalometry.h"
#include "tovo/cephalometry/CephalometryContour.h"
#include "tovo/cephalometry/CephalometryPoint.h"
#include "tovo/images/InternalImage.h"

#include <string>
#include <vector>

namespace Tovo::Test {

class CephalometryFixture : public SceneFixture {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        picture = new Images::InternalImage(scene.get());
        scene->AddInternalImage(picture, nullptr, false);
        scene->UpdateCurrentImage(0, false, false, nullptr);
        analysis = new Cephalometry::Cephalometry(scene.get());
        scene->SetCephalometry(analysis);
        // Adding the picture is a step of its own: the tests start with an empty history.
        History::HistoryManager::GetInstance()->ClearHistory();
        recorder.calls.clear();
    }

    /// Appends landmarks of the given kinds ('F' free, 'D' derived), signed "P0", "P1", ...
    void Define(const std::string& kinds)
    {
        for (char kind : kinds) {
            auto* point = new Cephalometry::CephalometryPoint();
            point->sign = L"P" + std::to_wstring(analysis->GetPointCount());
            point->kind = kind == 'F' ? 0 : 2;
            analysis->AppendPoint(point);
        }
    }

    Images::InternalImage* picture = nullptr;
    Cephalometry::Cephalometry* analysis = nullptr;
};

/// A 3D view looking along the scene's x axis at the picture plane, with the contours of the
/// cephalometry tab under the pointer.
class ContourViewFixture : public CephalometryFixture {
protected:
    void SetUp() override
    {
        CephalometryFixture::SetUp();
        view.RotateY(90.0f);
        scene->GetParameters().pickMode = 34;
        // One contour about the centre (0, 10, 10): the ring runs through (0, 17, 10).
        for (const Math::Point& p : {Math::Point(0, 8, 8), Math::Point(0, 10, 8), Math::Point(0, 12, 9)})
            analysis->AddContourPoint(Math::GeometryObjectPoint(p, 0), false);
        analysis->MoveContourCentre(Math::Vector(Math::Point(0, 10, 10)), false);
        History::HistoryManager::GetInstance()->ClearHistory();
    }

    /// The normalised pointer over a picture point.
    Math::Point Cursor(const Math::Point& p) const
    {
        Math::Matrix m = view;
        m.Multiply(scene->GetParameters().sceneMatrix);
        const Math::Point v = p.Transform(m);
        return Math::Point(v.x, v.y, 0.0f);
    }

    int Press(const Math::Point& over, bool rotate)
    {
        const Math::Point c = Cursor(over);
        return scene->CheckCephalometryContourHandles(view, c.x, c.y, rotate);
    }

    /// The scene points of the contour at index.
    std::vector<Math::Point> Points(int index = 0) const
    {
        std::vector<Math::Point> out;
        const Cephalometry::CephalometryContour* contour = analysis->GetContour(index);
        for (int i = 0; contour && i < contour->GetPointCount(); ++i)
            out.push_back(contour->GetPoint(i));
        return out;
    }

    Math::Matrix view;
};

} // namespace Tovo::Test
