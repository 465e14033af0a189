#pragma once
// What the segment and the segment-area measurements share: a growing list of picked points.

#include "tovo/measurements/MeasurementOf.h"
#include "tovo/measurements/SegmentMeasurementState.h"

#include <GL/gl.h>

namespace Tovo::Measurements {

/// A polyline of picked points that grows by one entry per pick until its selection is finished.
/// Kind declares ClosesOutline (drawn closed, no label anchor) besides MeasurementOf's constants.
/// The cleared flag keeps the meaning of the other kinds (declared not measurable): Clear sets it
/// and empties the list, appending a point resets it.
template <class Kind>
class PolylineMeasurement : public MeasurementOf<Kind, SegmentMeasurementState> {
    using Base = MeasurementOf<Kind, SegmentMeasurementState>;

public:
    static constexpr bool RedrawsGeometry = true;
    static constexpr bool TestsObjectVisibility = false;

    std::wstring GetText() const override { return this->FormatText(L"mm"); }

    void Clear() override
    {
        if (this->m_State.cleared)
            return;
        this->RecordState(nullptr);
        this->m_State.cleared = true;
        this->m_State.points.clear();
        this->Notify(true);
    }

    void ClearPoints() override
    {
        this->RecordState(nullptr);
        this->m_State.points.clear();
        this->Notify(true);
    }

    bool AppendPoint(const Math::GeometryObjectPoint& point) override { return AppendPointWithHistorySet(point, nullptr); }

    /// Sets whether further points go to a new measurement; no undo step, no notification.
    void SetSelectionFinished(bool finished) { this->m_State.selectionFinished = finished; }
    /// Whether the selection is finished.
    bool IsSelectionFinished() const { return this->m_State.selectionFinished; }

    /// Appends a picked entry; recorded into set, else one undo step.
    bool AppendPointWithHistorySet(const Math::GeometryObjectPoint& point, History::HistorySet* set)
    {
        this->RecordAppend(set);
        this->m_State.points.push_back(SegmentPoint{point, true});
        this->m_State.visible = true;
        this->m_State.cleared = false;
        const auto& points = this->m_State.points;
        if (!Kind::ClosesOutline && points.size() >= 2) {
            const Math::Point& a = points[points.size() - 1].point.point;
            const Math::Point& b = points[points.size() - 2].point.point;
            this->SetLabelPosition(Math::Point((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f), false);
        }
        this->Notify(set == nullptr);
        return true;
    }

    void Draw(bool current) const override
    {
        if (!this->m_State.visible)
            return;
        const auto& points = this->m_State.points;
        std::vector<Math::Point> w;
        this->WorldPoints(w);
        std::vector<Math::Point> q;
        const bool projected = this->ProjectOnPlane(this->GetProjectionPlane(), w, q);
        float width, thin;
        Measurement::GetLineWidths(width, thin);
        const auto vertex = [](const Math::Point& p) { glVertex3f(p.x, p.y, p.z); };
        for (int pass = 0; pass < 2; ++pass) {
            Measurement::BeginDrawPass(current, pass == 0 ? 0.5f : 1.0f, pass == 1, pass == 0 ? thin : width);
            glBegin(GL_LINES);
            for (std::size_t i = 0; i + 1 < points.size(); ++i)
                if (points[i].picked && points[i + 1].picked)
                    vertex(w[i]), vertex(w[i + 1]);
            if (pass == 1 && Kind::ClosesOutline && points.size() >= 3)
                vertex(w.front()), vertex(w.back());
            for (std::size_t i = 0; i < points.size() && projected; ++i)
                if (pass == 0 || points[i].picked)
                    vertex(w[i]), vertex(q[i]);
            glEnd();
            glBegin(GL_POINTS);
            for (std::size_t i = 0; i < points.size(); ++i) {
                if (!points[i].picked)
                    continue;
                vertex(w[i]);
                if (projected)
                    vertex(q[i]);
            }
            glEnd();
        }
        glLineWidth(1.0f);
    }

protected:
    PolylineMeasurement(Geometry::Geometry* owner, const std::wstring& name, const Math::GeometryObjectPoint& first,
                        int selector)
        : Base(owner, name, selector)
    {
        this->m_State.points.push_back(SegmentPoint{first, true});
    }

};

} // namespace Tovo::Measurements
