#pragma once
// Extra matrices that move parts of a scene: the articulator's lower-jaw motion and the
// registration of the jaw models on the volume.

#include "tovo/math/Matrix.h"
#include "tovo/math/Point.h"

namespace Tovo::Geometry {

class Geometry;
class GeometryObject;
class Moveable;
struct GeometryParameters;

/// Short-lived value built by a scene operation; world = extra matrix x scene x object matrix.
/// It keeps no state between uses and changes nothing.
class ArticulatorTransform
{
public:
    /// Flag: compute the articulator matrix.
    static constexpr int ArticulatorFlag = 1;
    /// Flag: take the scene's registration matrix while its superimposition is applied.
    static constexpr int RegistrationFlag = 2;

    /// Both matrices identity; the flags select what is computed from owner (may be null).
    ArticulatorTransform(Geometry* owner, int flags);

    /// The articulator matrix when item moves with the articulator, else identity.
    Math::Matrix GetArticulatorMatrix(const Moveable* item) const;
    /// The extra matrix of a mesh object (articulator of its outermost group, registration;
    /// with the articulator flag also the set-up's motion of a tooth at the shown set-up step).
    Math::Matrix GetObjectMatrix(GeometryObject* object) const;
    /// Where a tooth stands on its bracket wire: its jaw arch's placement x T(its wire point) x
    /// Rz(its wire angle) x T(0.4, 0, 0) (x Rx(180) for a lower tooth, x Rx(180) again for a
    /// bracket angulation beyond +-90 degrees) x the inverse of its bracket slot's frame. The
    /// identity unless object is a tooth whose bracket tooth has its axis and a placed bracket.
    Math::Matrix GetBracketToothMatrix(GeometryObject* object) const;
    /// The lower-jaw motion of the articulator values; recordedFrame (may be null) holds the
    /// recorded right condyle, left condyle and incisal points of a jaw-motion frame, in the
    /// recorder's articulator space.
    static Math::Matrix ComputeArticulatorMatrix(const GeometryParameters& parameters,
                                                 const Math::Point* recordedFrame);
    /// Whether the registration applies to objectId when the superimposition is shown, for the
    /// cases decided by ids alone (comparison scene, first model point's jaw, default range).
    static bool RegistrationAppliesToId(unsigned objectId, bool comparisonScene, bool superimposeSeparately,
                                        const int* firstModelPointId);
    /// Whether the registration applies to object of owner: the first compared study's objects in
    /// a comparison scene; with superimpose-separately the group, else the jaw or the object, of
    /// the first comparison point; else both jaws.
    static bool RegistrationAppliesTo(const Geometry& owner, GeometryObject* object);

private:
    Geometry* owner;
    Math::Matrix articulatorMatrix;
    Math::Matrix registrationMatrix;
    bool registrationApplied = false;
    // The set-up step the teeth are shown at; the final one (100) moves nothing.
    int setupStep = 100;
};

} // namespace Tovo::Geometry
