// The contacts of neighbouring teeth of the virtual set-up.

#include "tovo/geometry/VirtualSetup.h"

#include "tovo/arches/ArchCurve.h"
#include "tovo/arches/ArchMandible.h"
#include "tovo/arches/ArchMaxilla.h"
#include "tovo/brackets/BracketTooth.h"
#include "tovo/brackets/ToothPrescription.h"
#include "tovo/geometry/ArticulatorTransform.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryObjectTypes.h"
#include "tovo/math/PlaneD.h"
#include "tovo/math/TriangleDistance.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>

namespace Tovo::Geometry {

namespace {

// The walk of each jaw, tooth index by tooth index: its left side from the back to the middle,
// then its right side from the middle to the back.
constexpr std::array<int, 16> UpperWalk = {15, 14, 13, 12, 11, 10, 9, 8, 0, 1, 2, 3, 4, 5, 6, 7};
// Each entry is its upper counterpart plus 16 (15 and 31, 0 and 16). In both walks the two front
// teeth of the jaw stand side by side (8 then 0, 24 then 16), so the midline pair is met like any
// other neighbours.
constexpr std::array<int, 16> LowerWalk = {31, 30, 29, 28, 27, 26, 25, 24, 16, 17, 18, 19, 20, 21, 22, 23};

// Everything that a tooth of the walk brings to a contact.
struct WalkTooth {
    int index = -1;
    // Null until the walk has met its first tooth; CalculateTeethDistances tests this, not the
    // index, before it looks for a contact.
    GeometryObject* object = nullptr;
};

// The contact points of a tooth placed in the world; false without a bracket tooth.
bool PlacedContactPoints(Geometry& scene, const ArticulatorTransform& transform, const WalkTooth& tooth,
                         Math::VectorD& first, Math::VectorD& second)
{
    // first and second are left unwritten on this early return, so a caller may read them only
    // after a true result.
    const Brackets::BracketTooth* bracket = scene.GetToothAt(tooth.index);
    if (!bracket)
        return false;
    Math::Matrix world = transform.GetObjectMatrix(tooth.object);
    world.Multiply(tooth.object->GetMatrix());
    // The contact points in the jaw side's order, whichever way round they were picked.
    const bool upper = tooth.index < 16;
    first = Math::VectorD(bracket->GetSortedMeasurementPoint(0, upper).point.Transform(world));
    second = Math::VectorD(bracket->GetSortedMeasurementPoint(1, upper).point.Transform(world));
    return true;
}

// The faces of a mesh placed by matrix, each with the centre and radius of a sphere holding it.
struct PlacedFaces {
    // The three arrays run in parallel: place i in each belongs to face i of the mesh, and
    // NearestFirst hands out these same indices.
    std::vector<Math::TriangleD> faces;
    std::vector<Math::VectorD> centres;
    std::vector<double> radii;

    // Vertices are transformed once and then shared by the faces that use them. The sphere sits at
    // the mean of the corners and reaches to the farthest one, so it holds the whole triangle
    // without being the smallest that does: corners (0,0,0), (3,0,0), (0,3,0) give centre (1,1,0)
    // and radius sqrt(5).
    PlacedFaces(const GeometryObject& object, const Math::Matrix& matrix)
    {
        std::vector<Math::VectorD> vertices;
        vertices.reserve(static_cast<size_t>(object.GetVertexCount()));
        for (int v = 0; v < object.GetVertexCount(); ++v)
            vertices.push_back(Math::VectorD(object.GetVertices()[v].position).Transform(matrix));
        for (int f = 0; f < object.GetFaceCount(); ++f) {
            const auto& c = object.GetFaces()[f].corners;
            const Math::TriangleD face = {vertices[c[0]], vertices[c[1]], vertices[c[2]]};
            const Math::VectorD centre = (face[0] + face[1] + face[2]).Scale(1.0 / 3.0);
            faces.push_back(face);
            centres.push_back(centre);
            radii.push_back(std::sqrt(std::max({(face[0] - centre).SquaredLength(), (face[1] - centre).SquaredLength(),
                                                (face[2] - centre).SquaredLength()})));
        }
    }

    // The faces' indices, each with a lower bound of its distance to the other mesh (its sphere
    // against the box that holds the other mesh's spheres), nearest bound first.
    std::vector<std::pair<double, size_t>> NearestFirst(const PlacedFaces& other) const
    {
        // The box starts inside out, so that the first sphere sets all six limits.
        Math::VectorD low(DBL_MAX, DBL_MAX, DBL_MAX);
        Math::VectorD high(-DBL_MAX, -DBL_MAX, -DBL_MAX);
        for (size_t j = 0; j < other.centres.size(); ++j) {
            const Math::VectorD& c = other.centres[j];
            const double r = other.radii[j];
            low = Math::VectorD(std::min(low.x, c.x - r), std::min(low.y, c.y - r), std::min(low.z, c.z - r));
            high = Math::VectorD(std::max(high.x, c.x + r), std::max(high.y, c.y + r), std::max(high.z, c.z + r));
        }
        // How far v lies beyond the interval on one axis, 0 within it: for 2 to 5, a v of 1 gives
        // 1, 7 gives 2 and 3 gives 0.
        const auto outside = [](double v, double lo, double hi) { return v < lo ? lo - v : (v > hi ? v - hi : 0.0); };
        std::vector<std::pair<double, size_t>> order;
        order.reserve(centres.size());
        for (size_t i = 0; i < centres.size(); ++i) {
            const Math::VectorD& c = centres[i];
            const Math::VectorD away(outside(c.x, low.x, high.x), outside(c.y, low.y, high.y), outside(c.z, low.z, high.z));
            // No point of the face is farther than its radius from the centre, so taking the
            // radius off the centre's distance to the box cannot overstate the true distance. 5
            // from the box with radius 2 gives 3; the bound is negative when the sphere reaches
            // into the box.
            order.emplace_back(away.Length() - radii[i], i);
        }
        // Pairs compare by bound and then by face index, so equal bounds still come in a fixed
        // order. The early exits in MeasureTeethGap rely on this ascending order.
        std::sort(order.begin(), order.end());
        return order;
    }
};

} // namespace

void VirtualSetup::CalculateTeethDistances(Geometry& scene)
{
    Clear();
    const ArticulatorTransform transform(&scene, 255);
    for (const auto& walk : {UpperWalk, LowerWalk}) {
        // Starts afresh for each jaw, so the last upper tooth is never paired with the first lower
        // one.
        WalkTooth previous;
        for (const int index : walk) {
            GeometryObject* object = scene.GetObjectOfTooth(static_cast<unsigned>(index));
            // Skipping leaves previous as it was, so a missing tooth is bridged: without an object
            // at index 10, tooth 11 meets tooth 9.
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
                    // Along one axis, with a0 = 0, a1 = 4, b0 = 5 and b1 = 9, both planes give 1.
                    // With b0 at 3.5 both give -0.5, an overlap. When the teeth stand at an angle
                    // the two differ, and the smaller one counts.
                    const double gap = std::min(facingB.SignedDistance(b0), facingA.SignedDistance(a1));
                    if (static_cast<float>(gap) != FLT_MAX) {
                        // The size is read before the push below, so it is the place the new
                        // contact is about to take. The key keeps walk order, which is why lookups
                        // by a single tooth compare pair.first.
                        contactIndex[{previous.object->GetObjectId(), object->GetObjectId()}] =
                            static_cast<int>(contacts.size());
                        contacts.push_back({Math::Point::FromVectorD((a1 + b0).Scale(0.5)), static_cast<float>(gap)});
                    }
                }
            }
            // Also done for a tooth without a bracket tooth: it yields no contact, but it still
            // separates its neighbours, unlike a tooth without an object.
            previous = current;
        }
    }
}

// Both containers must be emptied together, as contactIndex holds places in contacts.
// chosenContact is left alone, so the choice survives a new calculation.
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
    // 0 can also be a measured distance, so this result alone does not tell a missing contact from
    // teeth that just touch.
    return 0.0f;
}

// Takes the first contact in key order within reach, not the nearest one. The matrix is read
// column by column, with the translation in places 12 to 14, and x and y are compared after the
// division by w.
int VirtualSetup::PickContact(Geometry& scene, float x, float y, const Math::Matrix& projection) const
{
    const double* p = projection.m;
    for (const auto& [pair, index] : contactIndex) {
        GeometryObject* first = scene.GetGeometryObject(pair.first);
        GeometryObject* second = scene.GetGeometryObject(pair.second);
        if (!first || !second || !first->IsVisible() || !second->IsVisible())
            continue;
        const Math::Point& c = contacts[static_cast<size_t>(index)].point;
        const double w = p[3] * c.x + p[7] * c.y + p[11] * c.z + p[15];
        const double sx = (p[0] * c.x + p[4] * c.y + p[8] * c.z + p[12]) / w;
        const double sy = (p[1] * c.x + p[5] * c.y + p[9] * c.z + p[13]) / w;
        // For a pick at (0.50, 0.30), a contact at (0.51, 0.31) is about 0.014 away and is taken;
        // one at (0.52, 0.32) is about 0.028 away and is not.
        if (std::hypot(sx - x, sy - y) < 0.02)
            return pair.first;
    }
    return -1;
}

bool VirtualSetup::StripContact(Geometry& scene, int objectId, float amount) const
{
    for (const auto& [pair, index] : contactIndex) {
        if (pair.first != objectId)
            continue;
        const Brackets::BracketTooth* first = scene.GetToothOfObject(pair.first);
        const Brackets::BracketTooth* second = scene.GetToothOfObject(pair.second);
        // The search ends at the first contact that starts at the tooth, even when one of its
        // bracket teeth is missing; later contacts are not tried.
        if (!first || !second)
            return false;
        // Both calls take tooth indices, not the object ids that key the contacts, hence the
        // bracket teeth fetched above.
        if (scene.GetFiorelliArch().IsComplete())
            scene.StripTeethOn3DArch(first->GetToothIndex(), second->GetToothIndex(), amount);
        else
            scene.StripTeethOnArch(first->GetToothIndex(), second->GetToothIndex(), amount);
        return true;
    }
    return false;
}

void VirtualSetup::Draw(Geometry& scene) const
{
    const auto shown = [&scene](int id) {
        GeometryObject* object = scene.GetGeometryObject(id);
        if (!object || !object->IsVisible())
            return false;
        Moveable* group = scene.GetOutermostGroup(object);
        // An object without an outermost group depends on its own visibility alone.
        return !group || group->IsVisible();
    };
    constexpr int Green = 0x00C000;
    constexpr int Red = 0xC00000;
    for (const auto& [pair, index] : contactIndex) {
        if (!shown(pair.first) || !shown(pair.second))
            continue;
        const Contact& contact = contacts[static_cast<size_t>(index)];
        QString label = QString::asprintf("%.2f", static_cast<double>(contact.distance));
        if (pair.first == chosenContact)
            label = QLatin1Char('[') + label + QLatin1Char(']');
        // The colour follows the unrounded distance: 0.003 reads "0.00" in green, while exactly 0
        // reads "0.00" in red.
        scene.PaintTextAtPoint(contact.point, label.toStdWString(), contact.distance > 0.0f ? Green : Red, 0);
    }
}

float VirtualSetup::MeasureTeethGap(Geometry& scene, GeometryObject* a, const Math::Matrix& matrixA, GeometryObject* b,
                                    const Math::Matrix& matrixB) const
{
    const auto isContouredTooth = [&scene](const GeometryObject* object) {
        return object && GeometryObjectTypes::IsToothId(object->GetObjectId()) &&
               scene.GetToothContourOfObject(object->GetObjectId());
    };
    if (!isContouredTooth(a) || !isContouredTooth(b))
        return FLT_MAX;
    const ArticulatorTransform transform(&scene, 255);
    const auto placed = [&transform](GeometryObject* object, const Math::Matrix& matrix) {
        Math::Matrix world = transform.GetObjectMatrix(object);
        world.Multiply(matrix);
        return PlacedFaces(*object, world);
    };
    const PlacedFaces first = placed(a, matrixA);
    const PlacedFaces second = placed(b, matrixB);
    // Faces are visited nearest bound first, so each walk stops at the first face whose bound is
    // past the best distance so far; face pairs whose spheres lie farther apart cannot be nearer.
    const auto firstOrder = first.NearestFirst(second);
    const auto secondOrder = second.NearestFirst(first);
    // Shared by both loops: each nearer pair lowers it, which tightens the two early exits and the
    // sphere test at once.
    double best = DBL_MAX;
    for (const auto& [firstBound, i] : firstOrder) {
        if (firstBound >= best)
            break;
        for (const auto& [secondBound, j] : secondOrder) {
            if (secondBound >= best)
                break;
            // Lower bound for this one pair: centres 10 apart with radii 2 and 3 leave at least 5,
            // so the costlier triangle test is skipped once best is 5 or less.
            const double apart = (first.centres[i] - second.centres[j]).Length() - first.radii[i] - second.radii[j];
            if (apart < best)
                best = std::min(best, Math::TriangleDistance(first.faces[i], second.faces[j]));
        }
    }
    // best is still at its start value when either mesh has no faces, and that becomes the same
    // "no measurement" result as for a tooth without a contour.
    return best == DBL_MAX ? FLT_MAX : static_cast<float>(best);
}

Math::Matrix VirtualSetup::GetArchToothPrescriptionMatrix(Geometry& scene, const SetupInput& input) const
{
    const int id = input.object ? input.object->GetObjectId() : 0;
    if (!input.object || !GeometryObjectTypes::IsToothId(id) || !input.prescription)
        return Math::Matrix();
    const Brackets::BracketTooth* tooth = scene.GetToothOfObject(id);
    const bool upper = GeometryObjectTypes::IsMaxillaId(id);
    const Arches::ToothPositions& positions = upper ? input.upperPositions : input.lowerPositions;
    // A missing bracket tooth is turned into "no place found", so the single test below covers
    // both cases and tooth can be dereferenced after it.
    const auto place = tooth ? positions.find(tooth->GetToothIndex()) : positions.end();
    if (place == positions.end())
        return Math::Matrix();
    const Arches::Arch* arch = upper ? static_cast<const Arches::Arch*>(scene.GetMaxillaArch())
                                     : static_cast<const Arches::Arch*>(scene.GetMandibleArch());
    Math::Matrix matrix = arch->GetFrameBetweenPoints(place->second.first, place->second.second);
    const Arches::ArchCurve* curve = upper ? scene.GetUpperArchCurve() : scene.GetLowerArchCurve();
    matrix.Multiply(PrescribedFrame(*tooth, *input.prescription, id, curve->GetToothExtension(id, 1),
                                    curve->GetToothExtension(id, 2)));
    return matrix;
}

Math::Matrix VirtualSetup::GetToothPrescriptionMatrix(Geometry& scene, const SetupInput& input) const
{
    const int id = input.object ? input.object->GetObjectId() : 0;
    // Folds every precondition into one null test: no object, an id that is no tooth, no
    // prescription or no bracket tooth all end in the identity.
    const Brackets::BracketTooth* tooth =
        input.object && GeometryObjectTypes::IsToothId(id) && input.prescription ? scene.GetToothOfObject(id) : nullptr;
    if (!tooth)
        return Math::Matrix();
    const Arches::FiorelliArch& arch = scene.GetFiorelliArch();
    Math::Matrix matrix = arch.GetToothMatrix(id >> 8, arch.GetReferencePlane(), input.fiorelliPositions);
    const Arches::ArchCurve* curve =
        GeometryObjectTypes::IsMaxillaId(id) ? scene.GetUpperArchCurve() : scene.GetLowerArchCurve();
    matrix.Multiply(PrescribedFrame(*tooth, *input.prescription, id, curve->GetToothExtension(id, 1),
                                    curve->GetToothExtension(id, 2)));
    return matrix;
}

// Shared by both prescription matrices, which differ only in the arch frame they multiply this
// onto. The order of the steps matters, since rotations and shifts do not commute: angulation,
// torque, shift, then the tooth's own set-up frame.
Math::Matrix VirtualSetup::PrescribedFrame(const Brackets::BracketTooth& tooth,
                                           const Brackets::ToothPrescription& prescription, int objectId,
                                           float firstExtension, float secondExtension) const
{
    const int code = objectId >> 8;
    // The prescription is written for the lower jaw's side; upper teeth turn the other way.
    const float sign = GeometryObjectTypes::IsMaxillaId(objectId) ? -1.0f : 1.0f;
    // With toothPositionFrom, which is on by default, only the torque and the set-up frame go into
    // the product.
    Math::Matrix frame;
    if (!toothPositionFrom)
        frame.RotateY(sign * prescription.GetAngulation(code));
    // Applied under either setting. A prescribed torque of 7 turns a lower tooth by 7 and an upper
    // one by -7.
    frame.RotateX(sign * prescription.GetTorque(code));
    if (!toothPositionFrom)
        frame.Translate(0.0f, 0.0f, sign * prescription.GetVerticalShift(code));
    frame.Multiply(tooth.GetSetupFrame(toothPositionFrom, firstExtension, secondExtension));
    return frame;
}

} // namespace Tovo::Geometry
