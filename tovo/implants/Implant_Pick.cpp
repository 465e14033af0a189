// The implant's sizes and its picks: the tooth-number label, the axis and the layer triangles.
#include "tovo/implants/Implant.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/implants/ImplantSettings.h"
#include "tovo/math/LineD.h"

#include <algorithm>
#include <limits>

namespace Tovo::Implants {

namespace {

// These must stay in step with the layer indices of ImplantSettings.
constexpr int BodyLayerIndex = 0;
constexpr int SleeveLayerIndex = 3;
constexpr int InsertLayerIndex = 8;

// Whether the owner's show flags let layer index be picked; keys never picked answer false.
bool IsLayerPickable(const Geometry::GeometryParameters& shown, int index)
{
    // The guiding sleeve, key 9, is drawn by Paint but falls to the default here, so it cannot be
    // picked.
    switch (index) {
    case 0:
        return shown.showImplants;
    case 1:
        return shown.showAbutments;
    case 3:
        return shown.showSleeves;
    case 8:
        return shown.showInserts;
    case 11:
        return shown.showScanBody;
    default:
        return false;
    }
}

} // namespace

double Implant::GetImplantHeight(bool onlyWhenShown) const
{
    // A caller that asks for shown sizes gets 0 for an implant without an owner too, as there are
    // no flags to consult.
    if (onlyWhenShown && (!GetOwner() || !GetOwner()->GetParameters().showImplants))
        return 0.0;
    const ImplantLayer* body = m_Definition ? m_Definition->GetLayer(BodyLayerIndex) : nullptr;
    return body ? body->GetHeight() : 0.0;
}

// Answers with one height, never a sum: the insert's if the definition has that layer, else the
// sleeve's. It is 0 when both kinds are hidden.
double Implant::GetInsertOrSleeveHeight() const
{
    if (!GetOwner() || !m_Definition)
        return 0.0;
    const Geometry::GeometryParameters& shown = GetOwner()->GetParameters();
    if (!shown.showInserts && !shown.showSleeves)
        return 0.0;
    if (const ImplantLayer* insert = m_Definition->GetLayer(InsertLayerIndex))
        return insert->GetHeight();
    if (const ImplantLayer* sleeve = m_Definition->GetLayer(SleeveLayerIndex))
        return sleeve->GetHeight();
    return 0.0;
}

// Radius at the top end of the body, 0 when there is no definition or no body layer; GetLastRadius
// is its counterpart at the bottom end.
double Implant::GetFirstRadius() const
{
    const ImplantLayer* body = m_Definition ? m_Definition->GetLayer(BodyLayerIndex) : nullptr;
    return body ? body->GetTopRadius() : 0.0;
}

double Implant::GetLastRadius() const
{
    const ImplantLayer* body = m_Definition ? m_Definition->GetLayer(BodyLayerIndex) : nullptr;
    return body ? body->GetBottomRadius() : 0.0;
}

// Tests the cursor against the point where the label is drawn, with x, y and the projected corner
// in the same view coordinates. The pick line runs through the cursor along z, so only the
// sideways distance counts.
bool Implant::PickToothNumber(float x, float y, float& depth, const Math::Matrix& viewProjection) const
{
    const Math::Point corner(m_BodyBox.min.x, m_BodyBox.max.y, m_BodyBox.max.z);
    Math::Point anchor = corner.Transform(GetMatrix()).Transform(viewProjection);
    anchor.x -= 0.005f;
    anchor.y -= 0.005f;
    const Math::LineD pick(Math::VectorD(x, y, -1.0), Math::VectorD(0.0, 0.0, 2.0));
    const double distance = pick.SquaredDistance(Math::VectorD(anchor));
    // The limit is a squared distance, 0.02 times 0.02. A cursor 0.01 away gives 0.0001 and hits;
    // one 0.03 away gives 0.0009 and misses. Written as a negated condition, it also turns down
    // NaN.
    if (!(distance > 0.0 && distance < 0.0004))
        return false;
    // No float is smaller, so in a comparison where the smaller depth wins the label cannot be
    // beaten.
    depth = std::numeric_limits<float>::lowest();
    return true;
}

// Takes the middle line of the box around all layers, projects both ends and measures how near the
// cursor's line along z passes. Unlike the drawn axis, which starts at the body's top, this line
// goes from the bottom of the box to its top.
bool Implant::PickAxis(float x, float y, float& depth, const Math::Matrix& viewProjection) const
{
    const Math::Point centre = m_AllLayersBox.min + (m_AllLayersBox.max - m_AllLayersBox.min) * 0.5f;
    const Math::Point top =
        Math::Point(centre.x, centre.y, m_AllLayersBox.max.z).Transform(GetMatrix()).Transform(viewProjection);
    const Math::Point bottom =
        Math::Point(centre.x, centre.y, m_AllLayersBox.min.z).Transform(GetMatrix()).Transform(viewProjection);
    Math::LineD axis;
    axis.SetThroughPoints(bottom, top);
    Math::LineD pick;
    pick.SetThroughPoints(Math::Point(x, y, 1.0f), Math::Point(x, y, -1.0f));
    Math::VectorD onAxis;
    Math::VectorD onPick;
    if (!axis.ClosestPoints(pick, onAxis, onPick))
        return false;
    const double distance = axis.SquaredDistance(onPick);
    // Squared again: the reach is 0.012, so a distance of 0.01 gives 0.0001 and hits, while 0.013
    // gives 0.000169 and misses.
    if (!(distance > 0.0 && distance <= 0.000144))
        return false;
    depth = static_cast<float>(onPick.z);
    return true;
}

// Tries the shown layers in index order and stops at the first that reports a hit, so the body is
// asked before the abutment. The hit holds the point, this implant's position in the owner's list
// and the index reported by the mesh that was struck.
bool Implant::Pick(float x, float y, float& depth, const Math::Matrix& view, ImplantHit& hit,
                   const std::function<bool(const Math::Point&)>& filter) const
{
    Geometry::Geometry* owner = GetOwner();
    if (!GetParameters()->visible || !m_Definition || !owner || m_Definition->GetLayerCount() == 0)
        return false;
    Math::Matrix placed = view;
    // Combines the view with the implant's placement, so that the layers can be tested with their
    // meshes in the implant's own frame.
    placed.Multiply(GetMatrix());
    const std::vector<Implant*>& implants = owner->GetImplants();
    const auto position = std::find(implants.begin(), implants.end(), this);
    // An implant that is not in its owner's list can still be hit, but then reports -1 as its
    // position.
    const int index = position == implants.end() ? -1 : static_cast<int>(position - implants.begin());
    const Geometry::GeometryParameters& shown = owner->GetParameters();
    for (int i = 0; i < m_Definition->GetLayerCount(); ++i) {
        ImplantLayer* layer = m_Definition->GetLayer(i);
        if (!layer || !IsLayerPickable(shown, i))
            continue;
        Math::GeometryObjectPoint local;
        if (i == BodyLayerIndex) {
            layer->BuildFileObject();
            // The body may have a mesh from a file, which is asked first. If there is none, or the
            // cursor misses it, the layer's own mesh still gets its turn below.
            if (Geometry::GeometryObject* file = layer->GetFileObject();
                file && file->PickFace(x, y, depth, placed, local, filter)) {
                hit = {local.point, index, local.index};
                return true;
            }
        }
        if (layer->PickFace(x, y, depth, placed, local, filter)) {
            hit = {local.point, index, local.index};
            return true;
        }
    }
    return false;
}

} // namespace Tovo::Implants
