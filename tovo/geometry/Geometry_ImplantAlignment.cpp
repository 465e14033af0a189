// Bringing implants and their abutments into line with the scene's leading implant.
#include "tovo/geometry/Geometry.h"

#include "tovo/history/CommandsSet.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/implants/Implant.h"
#include "tovo/implants/ImplantSettings.h"
#include "tovo/math/Point.h"
#include "tovo/utils/Log.h"

#include <cmath>

namespace Tovo::Geometry {

namespace {

constexpr int AbutmentLayerIndex = 1;
constexpr double Pi = 3.141592653589793;
// The widest lean of an abutment's top segment.
constexpr double MaxTopSegmentAngle = 45.0;

// The abutment layer of an implant with a definition; null otherwise.
Implants::ImplantLayer* Abutment(const Implants::Implant& implant)
{
    // Both ways to null matter to the callers: they test this result before they call
    // AbutmentAngles or SetAbutmentAngles, which dereference it unchecked.
    return implant.GetDefinition() ? implant.GetDefinition()->GetLayer(AbutmentLayerIndex) : nullptr;
}

// Gives the current implant of scene the leading flag that setter writes and every other
// implant none, all recorded into one undo step.
void MarkCurrentLeading(Geometry& scene, void (Implants::Implant::*setter)(bool, History::HistorySet*))
{
    auto* set = new History::HistorySet();
    const std::vector<Implants::Implant*>& implants = scene.GetImplants();
    const int current = scene.GetParameters().currentImplantIndex;
    // The setter also runs with false on the other implants, so a former leader loses its flag in
    // the same step. With four implants and current index 2 the values are false, false, true,
    // false; an index of -1 matches none and clears them all.
    for (size_t i = 0; i < implants.size(); ++i)
        (implants[i]->*setter)(static_cast<int>(i) == current, set);
    // The setters got the set to record into. If it is still empty, nothing needs undoing, so the
    // set is freed here and the scene is neither marked modified nor redrawn.
    if (set->GetCommandCount() == 0) {
        delete set;
        return;
    }
    History::HistoryManager::GetInstance()->PushSet(set);
    scene.StateModified();
    scene.UpdateDrawing();
    scene.UpdateState();
}

// Tilt and turn (degrees) that make the abutment of implant run parallel to the leading
// abutment's top segment; false when the tilt would be wider than the abutment allows.
bool AbutmentAngles(const Math::Matrix& scene, const Implants::Implant& leading, const Implants::Implant& implant,
                    double& tilt, double& rotation)
{
    Math::Matrix lead = scene;
    lead.Multiply(leading.GetMatrix());
    Math::Matrix world = scene;
    world.Multiply(implant.GetMatrix());
    // Builds the leading frame as seen from this implant. The translation puts the leading origin
    // onto the implant's own, so after the inverse only the relative rotation is left. A remaining
    // offset would be added to the transformed point below, and v would no longer be a pure
    // direction.
    Math::Matrix m = world;
    m.Invert();
    m.Translate(static_cast<float>(world.m[12] - lead.m[12]), static_cast<float>(world.m[13] - lead.m[13]),
                static_cast<float>(world.m[14] - lead.m[14]));
    m.Multiply(lead);
    const Implants::ImplantLayer& leadingAbutment = *Abutment(leading);
    m.RotateZ(static_cast<float>(leadingAbutment.GetRotation()));
    m.RotateY(static_cast<float>(leadingAbutment.GetTopSegmentAngle()));
    const Math::Point v = Math::Point(0.0f, 0.0f, 1.0f).Transform(m);
    // Tilt is the angle between v and the implant's Z axis, from 0 to 180: v = (0.5, 0, 0.866)
    // gives 90 - 60 = 30. Rotation is the angle from X towards Y, from -90 to 270: (0, 1) in X and
    // Y gives 90, (1, -1) gives -45. Together they undo a RotateZ followed by a RotateY, the order
    // used for the leading abutment above.
    tilt = 90.0 - std::atan2(v.z, std::sqrt(v.x * v.x + v.y * v.y)) * 180.0 / Pi;
    rotation = 90.0 - std::atan2(v.x, v.y) * 180.0 / Pi;
    // Exactly 45 still passes. Both outputs are already written when this returns false, so
    // callers must drop them.
    if (std::fabs(tilt) > MaxTopSegmentAngle) {
        Utils::WriteLog("Geometry::AlignAbutmentsToLeading refused: top segment angle %.3f too wide", tilt);
        return false;
    }
    return true;
}

// Records the implant's definition into set, then gives its abutment the angles and rebuilds it.
void SetAbutmentAngles(Implants::Implant& implant, History::HistorySet& set, double tilt, double rotation)
{
    // Recording has to come before the setters, while the definition still holds the old angles.
    // The abutment is looked up after this call, so the pointer belongs to the definition the
    // implant has from then on.
    implant.SetParameters(*implant.GetDefinition(), &set);
    Implants::ImplantLayer* abutment = Abutment(implant);
    abutment->SetTopSegmentAngle(tilt);
    abutment->SetRotation(rotation);
    implant.Generate();
}

} // namespace

bool Geometry::AlignAbutmentToLeading()
{
    Implants::Implant* implant = GetCurrentImplant();
    const Implants::Implant* leading = GetLeadingAbutmentImplant();
    // Having nothing to align counts as success; false is kept for a tilt that is too wide.
    if (!implant || !leading || !Abutment(*implant) || !Abutment(*leading))
        return true;
    double tilt = 0.0;
    double rotation = 0.0;
    if (!AbutmentAngles(m_Parameters.sceneMatrix, *leading, *implant, tilt, rotation))
        return false;
    {
        // The inner scope closes the undo step before the geometry and state updates run. The
        // angles are worked out before it, so a refusal opens no step.
        History::CommandsSet commands(true);
        SetAbutmentAngles(*implant, commands, tilt, rotation);
    }
    UpdateGeometry();
    UpdateState();
    return true;
}

// Aligns the listed implants in one undo step and stops at the first refusal. With indices 0, 2, 5
// and a refusal at 2, implant 0 keeps its new angles, 5 is not visited and the result is false.
bool Geometry::AlignAbutmentsToLeading(const std::vector<int>& implantIndices)
{
    const Implants::Implant* leading = GetLeadingAbutmentImplant();
    if (!leading || !Abutment(*leading))
        return true;
    History::CommandsSet commands(true);
    bool aligned = true;
    for (int index : implantIndices) {
        if (index < 0 || index >= static_cast<int>(m_Implants.size()))
            continue;
        Implants::Implant* implant = m_Implants[static_cast<size_t>(index)];
        if (implant == leading || !Abutment(*implant))
            continue;
        double tilt = 0.0;
        double rotation = 0.0;
        if (!AbutmentAngles(m_Parameters.sceneMatrix, *leading, *implant, tilt, rotation)) {
            aligned = false;
            break;
        }
        // Brings a negative rotation into the 0 to 360 range: -45 becomes 315, the same direction.
        SetAbutmentAngles(*implant, commands, tilt, rotation < 0.0 ? rotation + 360.0 : rotation);
    }
    commands.NotifyVolumeAndSceneChanged();
    commands.NotifyStudyChanged();
    return aligned;
}

// Turns each listed implant to the leading implant's orientation about its own middle, so the
// middle stays where it is in the scene.
void Geometry::AlignImplantsToLeading(const std::vector<int>& implantIndices)
{
    const Implants::Implant* leading = GetLeadingImplant();
    if (!leading)
        return;
    History::CommandsSet commands(true);
    Math::Matrix lead = m_Parameters.sceneMatrix;
    lead.Multiply(leading->GetMatrix());
    // The angles are taken with the scene matrix included, because the new placements are put
    // together in that space and brought back by sceneInverse.
    const Math::Point angles = lead.GetRotationAngles();
    Math::Matrix sceneInverse = m_Parameters.sceneMatrix;
    sceneInverse.Invert();
    for (int index : implantIndices) {
        if (index < 0 || index >= static_cast<int>(m_Implants.size()))
            continue;
        Implants::Implant* implant = m_Implants[static_cast<size_t>(index)];
        if (implant == leading)
            continue;
        Math::Matrix world = m_Parameters.sceneMatrix;
        world.Multiply(implant->GetMatrix());
        const float h = static_cast<float>(implant->GetImplantHeight(true));
        // The middle lies half the height down the implant's negative Z axis: for a height of 10
        // it is local (0, 0, -5).
        const Math::Point middle = Math::Point(0.0f, 0.0f, -0.5f * h).Transform(world);
        Math::Matrix moved = sceneInverse;
        moved.Translate(middle.x, middle.y, middle.z);
        // The orientation matches the leading one only while this Z, Y, X order fits the way
        // GetRotationAngles splits a matrix.
        moved.RotateZ(angles.z);
        moved.RotateY(angles.y);
        moved.RotateX(angles.x);
        // Moves the local middle onto the pivot: with a height of 10, local z -5 becomes 0, which
        // the rotations leave in place. Without this shift the implant's origin would land on the
        // old middle.
        moved.Translate(0.0f, 0.0f, 0.5f * h);
        implant->SetMatrix(moved, true);
    }
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetCurrentImplantLeading()
{
    MarkCurrentLeading(*this, &Implants::Implant::SetLeadingImplant);
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetCurrentAbutmentLeading()
{
    MarkCurrentLeading(*this, &Implants::Implant::SetLeadingAbutment);
}

} // namespace Tovo::Geometry
