#pragma once
// The contour of one tooth on the jaw model.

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

private:
    Geometry::Geometry* m_Owner;
};

} // namespace Tovo::Contours
