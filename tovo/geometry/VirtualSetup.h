#pragma once
// Contact record of the virtual set-up of segmented teeth.

#include "tovo/arches/Arch.h"
#include "tovo/arches/FiorelliArch.h"
#include "tovo/math/Matrix.h"
#include "tovo/math/Point.h"

#include <map>
#include <utility>
#include <vector>

namespace Tovo::Brackets {
class BracketTooth;
class ToothPrescription;
}

namespace Tovo::Geometry {

class Geometry;
class GeometryObject;

/// The scene's virtual set-up record, held by value in its parameter block (so undo snapshots
/// include it): the set-up option and the contacts between neighbouring teeth.
class VirtualSetup
{
public:
    /// One contact: midpoint between the facing contact points and the gap (<= 0: overlap).
    struct Contact {
        Math::Point point;
        float distance = 0.0f;
    };

    /// What the scene hands to the set-up matrix of one tooth: the tooth's mesh, the
    /// prescription and where the arch curves lay out the teeth of each jaw.
    struct SetupInput {
        const GeometryObject* object = nullptr;
        const Brackets::ToothPrescription* prescription = nullptr;
        Arches::ToothPositions upperPositions;
        Arches::ToothPositions lowerPositions;
        /// Where the 3D arch lays out the teeth (a copy of its computed positions).
        Arches::FiorelliArch::PointLists fiorelliPositions;
    };

    /// Option on, no contacts.
    VirtualSetup() = default;

    /// Rebuilds the contacts of neighbouring teeth of the scene: each jaw is walked from the
    /// back of its left side over the middle to the back of its right side (28 to 21, 11 to 18;
    /// 48 to 41, 31 to 38) and each tooth with an object meets the next one: where both have a
    /// bracket tooth, the gap between the plane through A's second contact point facing away
    /// from its first and the plane through B's first facing away from its second, the smaller
    /// of the two signed distances (<= 0: overlap), at the middle of those two points. Teeth are
    /// placed by their articulator matrix times their own matrix.
    void CalculateTeethDistances(Geometry& scene);
    /// Empties the contacts.
    void Clear();
    /// The distance of the first contact (in key order) whose first tooth has objectId; 0 when
    /// none.
    float GetContactDistance(int objectId) const;

    /// The set-up matrix of the input's tooth on the arches of its jaw: the jaw arch's frame
    /// between the tooth's two boundaries on the arch curve, turned by the prescription's
    /// angulation (about y, left out with toothPositionFrom), its torque (about x) and shifted
    /// by its vertical shift (along z, left out with toothPositionFrom), all negated for an upper
    /// tooth, times the bracket tooth's set-up frame (its contact points pushed out by the arch
    /// curve's additions with toothPositionFrom). The identity for a mesh that is no tooth with a
    /// bracket tooth and a place on the arch curve.
    Math::Matrix GetArchToothPrescriptionMatrix(Geometry& scene, const SetupInput& input) const;
    /// The same on the scene's 3D arch: the tooth's frame there (at its place in the input's 3D
    /// arch positions, over the arch's reference plane) instead of the jaw arch's.
    Math::Matrix GetToothPrescriptionMatrix(Geometry& scene, const SetupInput& input) const;

    /// The first tooth's object id of the first contact (in key order) between two visible
    /// teeth whose point, through projection (divided by w), lies within 0.02 of (x, y); -1 for
    /// none.
    int PickContact(Geometry& scene, float x, float y, const Math::Matrix& projection) const;
    /// Strips the first contact (in key order) that starts at the tooth of objectId by amount
    /// (mm), as one undo step of the scene's stripping on its 3D arch when that is complete,
    /// else on the arch curves; false (nothing done) when no contact starts there.
    bool StripContact(Geometry& scene, int objectId, float amount) const;
    /// Labels each contact between two shown teeth (visible, in a visible outermost group) with
    /// its distance ("%.2f"), green above 0, red otherwise, at its point in the current GL frame;
    /// the chosen contact's label stands in brackets.
    void Draw(Geometry& scene) const;

    /// The smallest distance between the meshes of two teeth, each placed by its articulator
    /// matrix times the given matrix (0 when they cross); the largest float when either is no
    /// tooth with a contour.
    float MeasureTeethGap(Geometry& scene, GeometryObject* a, const Math::Matrix& matrixA, GeometryObject* b,
                          const Math::Matrix& matrixB) const;

    /// Set-up calculation option: the set-up matrices leave out angulation and vertical shift.
    bool toothPositionFrom = true;
    /// Contact records.
    std::vector<Contact> contacts;
    /// (first tooth object id, second tooth object id) -> index in contacts.
    std::map<std::pair<int, int>, int> contactIndex;
    /// The first tooth's object id of the contact chosen for stripping (picked in the 3D view or
    /// in the set-up page's list); -1 for none. Kept while the contacts are measured again.
    int chosenContact = -1;

private:
    /// Ry(angulation) x Rx(torque) x T(0, 0, vertical shift) of the prescription for the tooth of
    /// objectId (negated for an upper tooth; angulation and shift left out with
    /// toothPositionFrom) x the tooth's set-up frame with the two extensions.
    Math::Matrix PrescribedFrame(const Brackets::BracketTooth& tooth, const Brackets::ToothPrescription& prescription,
                                 int objectId, float firstExtension, float secondExtension) const;
};

} // namespace Tovo::Geometry
