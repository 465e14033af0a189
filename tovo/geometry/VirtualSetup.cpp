// The contacts of neighbouring teeth of the virtual set-up.

#include "tovo/geometry/VirtualSetup.h"

#include "tovo/brackets/BracketTooth.h"
#include "tovo/geometry/ArticulatorTransform.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryObjectTypes.h"
#include "tovo/math/PlaneD.h"

#include <algorithm>
#include <array>
#include <cfloat>

namespace Tovo::Geometry {

namespace {

// The walk of each jaw, tooth index by tooth index: its left side from the back to the middle,
// then its right side from the middle to the back.
constexpr std::array<int, 16> UpperWalk = {15, 14, 13, 12, 11, 10, 9, 8, 0, 1, 2, 3, 4, 5, 6, 7};
constexpr std::array<int, 16> LowerWalk = {31, 30, 29, 28, 27, 26, 25, 24, 16, 17, 18, 19, 20, 21, 22, 23};

// Everything that a tooth of the walk brings to a contact.
struct WalkTooth {
    int index = -1;
    GeometryObject* object = nullptr;
};

// The contact points of a tooth placed in the world; false without a bracket tooth.
bool PlacedContactPoints(Geometry& scene, const ArticulatorTransform& transform, const WalkTooth& tooth,
                         Math::VectorD& first, Math::VectorD& second)
{
    const Brackets::BracketTooth* bracket = scene.GetToothAt(tooth.index);
    if (!bracket)
        return false;
    Math::Matrix world = transform.GetObjectMatrix(tooth.object);
    world.Multiply(tooth.object->GetMatrix());
    first = Math::VectorD(bracket->GetMeasurementPoint(0).point.Transform(world));
    second = Math::VectorD(bracket->GetMeasurementPoint(1).point.Transform(world));
    return true;
}

} // namespace

void VirtualSetup::CalculateTeethDistances(Geometry& scene)
{
    Clear();
    const ArticulatorTransform transform(&scene, 255);
    for (const auto& walk : {UpperWalk, LowerWalk}) {
        WalkTooth previous;
        for (const int index : walk) {
            GeometryObject* object = scene.GetObjectOfTooth(static_cast<unsigned>(index));
            if (!object || !GeometryObjectTypes::IsToothId(object->GetObjectId()))
                continue;
            const WalkTooth current{index, object};
            if (previous.object) {
                Math::VectorD a0, a1, b0, b1;
                if (PlacedContactPoints(scene, transform, previous, a0, a1) &&
                    PlacedContactPoints(scene, transform, current, b0, b1)) {
                    Math::PlaneD facingB;
                    facingB.SetFromPointAndNormal(a1, a1 - a0);
                    Math::PlaneD facingA;
                    facingA.SetFromPointAndNormal(b0, b0 - b1);
                    const double gap = std::min(facingB.SignedDistance(b0), facingA.SignedDistance(a1));
                    if (static_cast<float>(gap) != FLT_MAX) {
                        contactIndex[{previous.object->GetObjectId(), object->GetObjectId()}] =
                            static_cast<int>(contacts.size());
                        contacts.push_back({Math::Point::FromVectorD((a1 + b0).Scale(0.5)), static_cast<float>(gap)});
                    }
                }
            }
            previous = current;
        }
    }
}

void VirtualSetup::Clear()
{
    contacts.clear();
    contactIndex.clear();
}

float VirtualSetup::GetContactDistance(int objectId) const
{
    for (const auto& [pair, index] : contactIndex)
        if (pair.first == objectId)
            return contacts[static_cast<size_t>(index)].distance;
    return 0.0f;
}

} // namespace Tovo::Geometry
