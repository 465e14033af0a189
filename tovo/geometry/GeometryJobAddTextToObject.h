#pragma once
// The job that bends the 3D text onto an object's surface and embosses it into the object or
// engraves it out of it.

#include "tovo/geometry/GeometryJob.h"
#include "tovo/math/Point.h"

#include <cstdint>

namespace Tovo::Geometry {

class GeometryObject;

class GeometryJobAddTextToObject : public GeometryJob
{
public:
    /// Job on the scene: the text mesh (changed in place), the target, the tolerance of the
    /// inside-triangle test, the spread margin, the mode (0 fit to surface, 1 flat) and the emboss flag.
    GeometryJobAddTextToObject(Geometry* scene, GeometryObject* textMesh, GeometryObject* target, float pointTolerance,
                               double spreadMargin, int32_t mode, bool emboss);

    GeometryJobAddTextToObject(const GeometryJobAddTextToObject&) = delete;
    GeometryJobAddTextToObject& operator=(const GeometryJobAddTextToObject&) = delete;

    /// Bends the text, then combines it with the target.
    void DoThreadJob() override;
    /// True once the combined object replaced the target in the scene.
    bool IsAttached() const { return m_Attached; }

    /// Whether q lies inside the triangle a, b, c of normal n by more than the tolerance.
    bool IsInsideTriangle(const Math::Point& n, const Math::Point& a, const Math::Point& b, const Math::Point& c,
                          const Math::Point& q) const;
    /// Moves every back vertex of the text onto the target's surface below it (and the front
    /// vertices with it); false, with nothing changed, when some point misses the surface.
    bool ProjectText();
    /// Replaces the target by its union with the text, or by the target minus the text.
    void CombineWithObject();

private:
    GeometryObject* m_TextMesh;
    GeometryObject* m_Target;
    float m_PointTolerance;
    double m_SpreadMargin;
    int32_t m_Mode;
    bool m_Emboss;
    bool m_Attached = false;
};

} // namespace Tovo::Geometry
