// Parameter setters of GeometryObject: each records its undo step before it changes anything.
#include "tovo/geometry/GeometryObject.h"

#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/geometry/HistoryCommandGeometryObject.h"

namespace Tovo::Geometry {

using History::Geometry::HistoryCommandGeometryObject;

// Builds a command around the address of the live m_Parameters and gives it to the set, or
// straight to the history manager when the set is null. Call it before changing a parameter, while
// the old values are still there.
void GeometryObject::RecordCommand(History::HistorySet* set, int kind)
{
    auto* command = new HistoryCommandGeometryObject(set, kind, GetOwner(), this, &m_Parameters);
    if (set)
        set->AddCommand(command);
    else
        History::HistoryManager::GetInstance()->AddCommand(command);
}

void GeometryObject::RecordHistory(History::HistorySet* set)
{
    RecordCommand(set, HistoryCommandGeometryObject::Parameters);
}

// Given a set, this only records and changes the colour; pushing the set and the state and
// geometry updates are skipped, so a caller can group several changes.
void GeometryObject::SetColor(const Math::Color& color, History::HistorySet* set)
{
    // Leaving here, before a set is allocated, keeps an unchanged colour from adding an undo step.
    if (color.ToRGB() == m_Parameters.color.ToRGB())
        return;
    History::HistorySet* ownSet = set ? nullptr : new History::HistorySet();
    RecordHistory(set ? set : ownSet);
    m_Parameters.color.SetRGB(color.ToRGB());
    m_MeshChanged = true;
    if (ownSet) {
        History::HistoryManager::GetInstance()->PushSet(ownSet);
        StateModified();
        UpdateState();
        UpdateGeometry();
    }
}

void GeometryObject::SetName(const std::wstring& name, bool record)
{
    if (name == m_Parameters.name)
        return;
    if (record)
        RecordHistory(nullptr);
    m_Parameters.name = name;
    UpdateState();
    StateModified();
}

// Without a set the alpha still changes, but no undo step is recorded. No update runs in either
// case.
void GeometryObject::SetAlpha(float alpha, History::HistorySet* set)
{
    if (set)
        RecordHistory(set);
    m_Parameters.color.a = alpha;
    m_MeshChanged = true;
}

// Unlike the overload taking a set, this one runs the updates itself, even for an equal alpha.
void GeometryObject::SetAlpha(float alpha, bool record)
{
    if (record)
        RecordHistory(nullptr);
    m_Parameters.color.a = alpha;
    m_MeshChanged = true;
    StateModified();
    UpdateState();
    UpdateGeometry();
}

// The pointer to member lets the three flag setters share one body, with the same split between a
// caller's set and an own one as in SetColor.
void GeometryObject::SetFlag(bool GeometryObjectParameters::*flag, bool value, History::HistorySet* set)
{
    if (m_Parameters.*flag == value)
        return;
    History::HistorySet* ownSet = set ? nullptr : new History::HistorySet();
    RecordHistory(set ? set : ownSet);
    m_Parameters.*flag = value;
    if (ownSet) {
        History::HistoryManager::GetInstance()->PushSet(ownSet);
        StateModified();
        UpdateGeometry();
        UpdateState();
    }
}

void GeometryObject::SetMovesWithArticulator(bool moves, History::HistorySet* set)
{
    SetFlag(&GeometryObjectParameters::movesWithArticulator, moves, set);
}

void GeometryObject::SetBeforeTreatment(bool before, History::HistorySet* set)
{
    SetFlag(&GeometryObjectParameters::beforeTreatment, before, set);
}

void GeometryObject::SetAfterTreatment(bool after, History::HistorySet* set)
{
    SetFlag(&GeometryObjectParameters::afterTreatment, after, set);
}

void GeometryObject::SetDeformation(const std::map<int32_t, Math::Point>& deformation, History::HistorySet* set,
                                    bool record)
{
    if (record)
        RecordCommand(set, HistoryCommandGeometryObject::Deformation);
    // A caller may pass the object's own map to have the displacements worked out again; the copy
    // is then skipped.
    if (&deformation != &m_Parameters.deformation)
        m_Parameters.deformation = deformation;
    const bool weighted = !m_DeformationWeights.empty();
    for (int v = 0; v < m_VertexCount; ++v) {
        Math::Vector displacement;
        // Vertices past the end of the weight table keep the default displacement.
        if (weighted && static_cast<size_t>(v) < m_DeformationWeights.size()) {
            // Weights are not rescaled when a control is absent from the map: with 0.25 on a
            // control at (4, 0, 0) and 0.75 on a missing one, the displacement is (1, 0, 0).
            for (const auto& [weight, controlId] : m_DeformationWeights[static_cast<size_t>(v)]) {
                const auto found = m_Parameters.deformation.find(controlId);
                if (found != m_Parameters.deformation.end())
                    displacement = displacement + Math::Vector(found->second) * weight;
            }
        }
        // Overwrites instead of adding, so repeated calls do not pile up.
        m_Vertices[v].displacement = displacement;
    }
    m_ColorsChanged = true;
}

// Only stores the weights; displacements follow at the next SetDeformation.
void GeometryObject::SetDeformationWeights(const DeformationWeights& weights)
{
    m_DeformationWeights = weights;
}

} // namespace Tovo::Geometry
