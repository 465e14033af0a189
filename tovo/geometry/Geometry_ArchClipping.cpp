// The clipping of both arches at the first molars: the arch keeps the length between the mesial
// sides of the two first molars of its jaw.

#include "tovo/geometry/Geometry.h"

#include "tovo/arches/ArchMandible.h"
#include "tovo/arches/ArchMaxilla.h"
#include "tovo/brackets/BracketTooth.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/math/Matrix.h"

namespace Tovo::Geometry {

namespace {

// Tooth indices of a jaw's second premolars and first molars: right premolar, right molar, left
// premolar, left molar (15, 16, 25, 26 and 45, 46, 35, 36).
constexpr unsigned UpperWidthTeeth[4] = {4, 5, 12, 13};
constexpr unsigned LowerWidthTeeth[4] = {28, 29, 20, 21};

} // namespace

// ----------------------------------------------------------------------------------------------
void Geometry::CalculateArchWidthPoints()
{
    const std::pair<Arches::Arch*, const unsigned*> jaws[2] = {{m_MaxillaArch, UpperWidthTeeth},
                                                               {m_MandibleArch, LowerWidthTeeth}};
    for (int jaw = 0; jaw < 2; ++jaw) {
        const auto [arch, teeth] = jaws[jaw];
        if (!arch)
            continue;
        const Brackets::BracketTooth* tooth[4] = {};
        const GeometryObject* object[4] = {};
        bool complete = true;
        for (int i = 0; i < 4 && complete; ++i) {
            tooth[i] = GetTooth(static_cast<int>(teeth[i]));
            object[i] = GetObjectOfTooth(teeth[i]);
            complete = tooth[i] && object[i];
        }
        if (!complete)
            continue;
        // The arch lies in the space of its jaw's model, where it is drawn.
        Math::Matrix toJaw = m_Parameters.sceneMatrix;
        GetArchJawMatrix(jaw == 0, toJaw);
        if (!toJaw.Invert())
            continue;
        // On each side the molar's two reference points, the one nearer to the premolar first.
        Math::Point mesial[2];
        Math::Point distal[2];
        for (int side = 0; side < 2; ++side) {
            const int premolar = 2 * side, molar = 2 * side + 1;
            Math::Matrix world;
            GetObjectMatrix(world, object[molar]->GetObjectId());
            Math::Matrix premolarWorld;
            GetObjectMatrix(premolarWorld, object[premolar]->GetObjectId());
            const Math::Point neighbour = tooth[premolar]->GetReferencePoint(0, premolarWorld);
            const Math::Point a = tooth[molar]->GetReferencePoint(0, world);
            const Math::Point b = tooth[molar]->GetReferencePoint(1, world);
            const bool aNearer = a.SquaredDistance(neighbour) <= b.SquaredDistance(neighbour);
            mesial[side] = (aNearer ? a : b).Transform(toJaw);
            distal[side] = (aNearer ? b : a).Transform(toJaw);
        }
        arch->ClipBeginAtPoint(mesial[0], distal[0]);
        arch->ClipEndAtPoint(mesial[1], distal[1]);
    }
}

} // namespace Tovo::Geometry
