#pragma once
// The values of a bracket on its tooth that are saved, edited by the user and restored by undo.

#include "tovo/math/GeometryObjectPoint.h"
#include "tovo/math/Point.h"

#include <cstdint>
#include <string>

namespace Tovo::Brackets {

/// A plain value record, copied whole by the history. Points are in the coordinates of the
/// tooth object. The setters below keep the rules of their fields; the other fields are written
/// directly.
struct BracketSettings {
    /// The bracket library chosen for the tooth; -1 for none yet.
    int library = -1;
    /// The user accepted the placement: its handles no longer drag.
    bool accepted = false;
    /// After-positioning mode: the angulation goes to its own slot and the rings are edited.
    bool afterMode = false;
    /// The X (mesio-distal) handle, the Y (along the contour) handle and the angulation ring.
    bool showXAxis = true;
    bool showYAxis = true;
    bool showZAxis = true;
    /// The rings of the two fine rotations (after mode).
    bool showSagittalRing = false;
    bool showAxialRing = false;
    /// Position between the two contact points as a ratio, in [0.01, 0.99] through its setter.
    float mesioDistalRatio = 0.0f;
    /// Position along the line of measurement points 2 and 3 that places the crossing plane of
    /// the crown.
    float axisRatio = 0.0f;
    /// Distance (mm) along the crown contour from its start to the bracket point; at least 1
    /// through its setter.
    float contourPosition = 0.0f;
    /// The contour position the axis variant of the placement found last.
    float axisContourPosition = 0.0f;
    /// Angulation in degrees, normal mode and after mode.
    float angulation = 0.0f;
    float afterModeAngulation = 0.0f;
    /// Fine rotations in degrees about the axial and the sagittal ring (after mode).
    float valueAroundAxial = 0.0f;
    float valueAroundSagittal = 0.0f;
    /// Offset of the bracket from the tooth surface (mm).
    float offset = 0.0f;
    /// The two computed placement values stored beside the bracket record (32-bit words).
    std::uint32_t placementValueA = 0;
    std::uint32_t placementValueB = 0;
    /// The tooth gets a bracket.
    bool bracketUsed = false;
    /// The bracket sits on the wire; every placement clears it.
    bool onWire = false;
    /// The bracket was placed; every placement sets it.
    bool placed = false;
    /// A state byte kept with the lab data.
    std::uint8_t fileByte = 0;
    /// Distance of the bracket to the previous one on the wire (mm); negative for not set.
    float distanceToPrevious = -1.0f;
    /// Direction angle of the wire at the tooth (degrees) and the second value of the wire
    /// placement (a 32-bit word).
    float wireValue = 0.0f;
    std::uint32_t wireSecondValue = 0;
    /// The tooth's point on the arch wire.
    Math::GeometryObjectPoint wirePoint;
    /// The root-cone axis points the other way.
    bool axisReverted = false;
    /// Values of the lab data kept as they came: a word, a flag, a 32-bit word and a float.
    std::int32_t fileInt = 0;
    bool fileFlag = false;
    std::uint32_t fileValue = 0;
    float extraValue = 0.0f;
    /// Two names from the lab data, kept as they came.
    std::wstring name1;
    std::wstring name2;
    /// The bracket frame on the crown: 0 the bracket point, 1 the end of its X axis, 2 the end
    /// of its Y axis.
    Math::Point bracketFrame[3];
    /// The bracket slot: 1 its centre, 0 and 2 its ends, 3 one millimetre up the bracket.
    Math::GeometryObjectPoint slotPoints[4];
    /// The after-mode frame: point 1 is the centre of the rings, the plane of points 3, 1 and 0
    /// carries them.
    Math::GeometryObjectPoint ringPoints[4];

    /// The angulation of the current mode, brought into [-180, 180] (180 and -180 stay).
    float GetAngulation() const;
    /// Stores degrees brought into [-180, 180] into the slot of the current mode.
    void SetAngulation(float degrees);
    /// Store degrees brought into [-180, 180].
    void SetValueAroundAxial(float degrees);
    void SetValueAroundSagittal(float degrees);
    /// Stores ratio limited to [0.01, 0.99].
    void SetMesioDistalRatio(float ratio);
    /// Stores millimetres, at least 1.
    void SetContourPosition(float millimetres);
    /// Bracket frame point i (0..2); the zero point above 2.
    Math::Point GetBracketFramePoint(int i) const;
    /// Stores bracket frame point i (ignored outside 0..2).
    void SetBracketFramePoint(int i, const Math::Point& point);
    /// Slot point i (0..3); a default point otherwise.
    Math::Point GetSlotPoint(int i) const;
    /// Stores the point of slot point i (ignored outside 0..3).
    void SetSlotPoint(int i, const Math::Point& point);
    /// Ring point i (0..3); a default point otherwise.
    Math::Point GetRingPoint(int i) const;
    /// Stores ring point i (ignored outside 0..3).
    void SetRingPoint(int i, const Math::GeometryObjectPoint& point);
};

} // namespace Tovo::Brackets
