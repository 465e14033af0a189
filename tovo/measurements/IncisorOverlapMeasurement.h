#pragma once
// The vertical and front-to-back overlap of the incisors, measured on a side view of the jaws.

#include "tovo/applicationsettings/Settings.h"
#include "tovo/math/Plane.h"
#include "tovo/math/Vector.h"
#include "tovo/measurements/MeasurementOf.h"
#include "tovo/measurements/PointMeasurementState.h"

#include <GL/gl.h>

namespace Tovo::Measurements {

/// Three picked points: the first turns the view to the side of the jaws, the second and third
/// are the incisal edges; the value is the distance of point 2 from the plane through point 1
/// with the kind's normal (Kind::Normal(): (0, 0, 1) for the overbite, (0, 1, 0) for the
/// overjet), unsigned. Never projected. Overbite and overjet differ only in that normal.
template <class Kind>
class IncisorOverlapMeasurement : public MeasurementOf<Kind, ThreePointMeasurementState> {
    using Base = MeasurementOf<Kind, ThreePointMeasurementState>;

public:
    static constexpr bool RedrawsGeometry = false;
    static constexpr bool TestsObjectVisibility = true;

    std::wstring GetText() const override { return this->FormatText(L"mm"); }
    std::wstring GetUnit() const override { return L"mm"; }

    /// Distance of world point 2 from the plane through world point 1; 0 until all are set.
    float GetValue() const override
    {
        Math::Point w1, w2;
        if (!EdgePoints(w1, w2))
            return 0.0f;
        return static_cast<float>(ReferencePlane(w1).Distance(w2));
    }

    /// All three points set.
    bool HasValue() const override { return this->AllSet() && !this->m_State.cleared; }

    /// Points 0 and 1 only.
    bool GetWorldPoint(int index, Math::Point& point) const override
    {
        return index < 2 && Base::GetWorldPoint(index, point);
    }

    bool AppendPoint(const Math::GeometryObjectPoint& point) override { return AppendPointWithHistorySet(point, nullptr); }

    /// Point 0 (the meshes are cut by the plane x = const through it and the view turns to the
    /// side of the jaws, in the same undo step), then point 1,
    /// then point 2, which later appends replace. Recorded into set, else one undo step.
    bool AppendPointWithHistorySet(const Math::GeometryObjectPoint& point, History::HistorySet* set)
    {
        auto& state = this->m_State;
        History::HistorySet* working = set ? set : new History::HistorySet;
        this->RecordState(working);
        int slot = 2;
        if (!state.set[0]) {
            slot = 0;
            if (Geometry::Geometry* owner = this->GetOwner()) {
                // The section x = const runs through the point where it lies in the scene, so
                // that a moved model is cut where the point was picked.
                Math::Matrix matrix;
                this->GetObjectMatrix(matrix, point.objectId);
                const Math::Point s0 = point.point.Transform(matrix);
                owner->SectionObjects(s0, s0 + Math::Vector(0, 1, 0), s0 + Math::Vector(0, 0, 1), working);
                owner->SetViewCameraFit(Math::Point(0, 0, 0), Math::Point(90, 180, -90), 0.6f, working);
            }
        } else if (!state.set[1]) {
            slot = 1;
        }
        if (!set)
            History::HistoryManager::GetInstance()->PushSet(working);
        state.points[static_cast<std::size_t>(slot)] = point;
        state.set[static_cast<std::size_t>(slot)] = true;
        state.visible = true;
        state.cleared = false;
        this->Notify(set == nullptr);
        return true;
    }

    void Draw(bool current) const override
    {
        const auto& state = this->m_State;
        if (!state.visible)
            return;
        std::vector<Math::Point> world;
        std::vector<bool> shown;
        this->WorldPoints(world, &shown);
        if (!shown[0] && !shown[1] && !shown[2])
            return;
        float width, thin;
        this->GetLineWidths(width, thin);
        this->BeginDrawPass(current, 0.5f, false, width);
        const Math::Point foot = ReferencePlane(world[1]).ProjectPoint(world[2]);
        if (state.set[2]) {
            glBegin(GL_LINES);
            Vertex(world[2]);
            Vertex(foot);
            glEnd();
        }
        glBegin(GL_POINTS);
        for (int i = 0; i < 2; ++i)
            if (state.set[static_cast<std::size_t>(i)])
                Vertex(world[static_cast<std::size_t>(i)]);
        if (state.set[2]) {
            Vertex(world[2]);
            Vertex(foot);
        }
        glEnd();
        glEnable(GL_DEPTH_TEST);
        if (state.set[1] && current) {
            this->BeginDrawPass(current, 0.5f, true, width);
            // The reference plane as a 40 x 40 square through point 1.
            Measurement::DrawEndPlanes(world[1] + Math::Vector(Kind::Normal()), world[1], false, true, 20.0f);
        }
        glLineWidth(1.0f);
    }

protected:
    using Base::Base;

private:
    // World points 1 and 2; false unless all three points are set.
    bool EdgePoints(Math::Point& w1, Math::Point& w2) const
    {
        if (!this->AllSet())
            return false;
        std::vector<Math::Point> world;
        this->WorldPoints(world);
        w1 = world[1];
        w2 = world[2];
        return true;
    }

    static Math::Plane ReferencePlane(const Math::Point& through)
    {
        Math::Plane plane;
        plane.SetFromPointAndNormal(through, Math::Vector(Kind::Normal()));
        return plane;
    }

    static void Vertex(const Math::Point& p) { glVertex3f(p.x, p.y, p.z); }
};

} // namespace Tovo::Measurements
