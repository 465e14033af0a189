// The frames a tooth and its slot are placed by in the virtual set-up.
#include "tovo/brackets/BracketTooth.h"

#include "tovo/math/Vector.h"

namespace Tovo::Brackets {

Math::Matrix BracketTooth::GetSetupFrame(bool useContactPoints, float mesialExtension, float distalExtension) const
{
    Math::Matrix frame;
    if (!HasAxis())
        return frame;
    const bool upper = m_ToothIndex < 16;
    const Math::Point first = GetSortedMeasurementPoint(0, upper).point;
    const Math::Point second = GetSortedMeasurementPoint(1, upper).point;
    const Math::Point& crown = m_AxisPoints[0].point;
    const Math::Point& root = m_AxisPoints[1].point;
    // The tooth's long axis points away from the root, the mesio-distal axis along the contact
    // points; both turn with the jaw so that the frames of both jaws face the same way.
    Math::Vector z = Math::Normalized(upper ? crown - root : root - crown);
    const Math::Vector y = Math::Normalized(upper ? second - first : first - second);
    const Math::Vector n = z.Cross(y);
    Math::Point origin;
    if (useContactPoints) {
        const Math::Vector x = Math::Normalized(second - first);
        const Math::Point mesial = first + x * -mesialExtension;
        const Math::Point distal = second + x * distalExtension;
        origin = mesial + (distal - mesial) * 0.5f;
        z = y.Cross(n);
    } else if (IsIncisorOrCanine()) {
        origin = GetReferencePoint(1, Math::Matrix());
    } else {
        const Math::Point a = GetReferencePoint(1, Math::Matrix());
        origin = a + (GetReferencePoint(2, Math::Matrix()) - a) * 0.5f;
    }
    Math::Matrix rotation;
    rotation.SetRotationFromAxes(n, z);
    frame.Multiply(rotation);
    frame.Translate(-origin.x, -origin.y, -origin.z);
    return frame;
}

Math::Matrix BracketTooth::GetSlotMatrix() const
{
    const Math::Point end0 = m_Settings.GetSlotPoint(0);
    const Math::Point centre = m_Settings.GetSlotPoint(1);
    const Math::Point end2 = m_Settings.GetSlotPoint(2);
    const Math::Point up = m_Settings.GetSlotPoint(3);
    Math::Matrix rotation;
    rotation.SetRotationFromAxes(centre - end2, centre - up);
    rotation.Invert();
    const Math::Point middle = end0 + (end2 - end0) * 0.5f;
    Math::Matrix slot;
    slot.Translate(middle.x, middle.y, middle.z);
    slot.Multiply(rotation);
    return slot;
}

} // namespace Tovo::Brackets
