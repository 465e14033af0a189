#pragma once
// The contour of one tooth on the jaw model.

#include "tovo/math/GeometryObjectPoint.h"

#include <string>
#include <vector>

namespace Tovo::Geometry {
class Geometry;
}

namespace Tovo::Contours {

/// A tooth contour of a scene, kept under its tooth index; the scene owns it.
class ToothContour {
public:
    /// An empty tooth contour of the owning scene (may be null).
    explicit ToothContour(Geometry::Geometry* owner) : m_Owner(owner) {}
    virtual ~ToothContour() = default;

    ToothContour(const ToothContour&) = delete;
    ToothContour& operator=(const ToothContour&) = delete;

    /// The owning scene.
    Geometry::Geometry* GetOwner() const { return m_Owner; }

    /// The contour's points: object coordinates, the mesh object and the face under each.
    std::vector<Math::GeometryObjectPoint>& GetPoints() { return m_Points; }
    const std::vector<Math::GeometryObjectPoint>& GetPoints() const { return m_Points; }

    /// The contour's name.
    const std::wstring& GetName() const { return m_Name; }
    /// Names the contour "Tooth:" and the FDI number of the tooth index (0-31: (quadrant - 1) x 8
    /// + number - 1); an index outside that range leaves the name as it is.
    void SetNameByToothIndex(int toothIndex)
    {
        if (toothIndex < 0 || toothIndex > 31)
            return;
        m_Name = L"Tooth: " + std::to_wstring((toothIndex / 8 + 1) * 10 + toothIndex % 8 + 1);
    }

    /// Whether the contour is closed and complete.
    bool IsFinished() const { return m_Finished; }
    /// Sets the finished flag.
    void SetFinished(bool finished) { m_Finished = finished; }

    /// Draws the contour of tooth index t: a small lit sphere at each point and the closed loop
    /// through them, each point placed by its own mesh's world matrix; the scene's current tooth
    /// in the settings' contour colours (19 points, 20 open line, 21 closed line) and line widths
    /// (thickness 20 open, 21 closed), other teeth in blue. Leaves lighting off.
    void Paint(int t) const;
    /// Draws the root-cone axis of tooth index t (the cone-axis points of its bracket tooth, placed
    /// by the world matrix of the first point's mesh) in settings colour 22, dimmed where hidden;
    /// nothing without points or without a bracket tooth for t. Leaves lighting off.
    void PaintConeAxis(int t) const;

private:
    Geometry::Geometry* m_Owner;
    std::vector<Math::GeometryObjectPoint> m_Points;
    std::wstring m_Name;
    bool m_Finished = false;
};

} // namespace Tovo::Contours
