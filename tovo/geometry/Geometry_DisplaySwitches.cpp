// The display switches the study broadcasts to all its scenes (which tool tab is shown), the
// set-up step shown, the models' bases hidden, and putting sectioned objects back.

#include "tovo/geometry/Geometry.h"

#include "tovo/geometry/GeometryObject.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/geometry/HistoryCommandGeometry.h"
#include "tovo/history/geometry/HistoryCommandGeometryObject.h"

#include <new>

namespace Tovo::Geometry {

using History::Geometry::HistoryCommandGeometry;
using History::Geometry::HistoryCommandGeometryObject;

// ----------------------------------------------------------------------------------------------
void Geometry::SetSectionDisplay(bool on)
{
    m_SectionDisplay = on;
    UpdateGeometry();
    UpdateState();
}

// ----------------------------------------------------------------------------------------------
bool Geometry::GetHideBases() const
{
    return m_Parameters.hideBases;
}

void Geometry::SetHideBases(bool hide)
{
    if (m_Parameters.hideBases == hide)
        return;
    if (auto* set = new (std::nothrow) History::HistorySet()) {
        set->AddCommand(new HistoryCommandGeometry(set, HistoryCommandGeometry::ParametersChanged, this, &m_Parameters));
        History::HistoryManager::GetInstance()->PushSet(set);
    }
    m_Parameters.hideBases = hide;
    UpdateDrawing();
    UpdateState();
}

// ----------------------------------------------------------------------------------------------
int Geometry::RestoreSectionedObjects(History::HistorySet* set, bool record)
{
    History::HistorySet* own = nullptr;
    if (record && set == nullptr)
        set = own = new (std::nothrow) History::HistorySet();
    if (record && set == nullptr)
        return 0;
    int count = 0;
    for (GeometryObject*& entry : m_Objects) {
        GeometryObject* part = entry;
        GeometryObject* whole = part ? part->GetWholeObject() : nullptr;
        if (whole == nullptr)
            continue;
        // The list takes a reference of the whole object before the part (which holds one) can go.
        whole->AddRef();
        if (record) {
            set->AddCommand(new HistoryCommandGeometryObject(set, HistoryCommandGeometryObject::SectionAdded, this,
                                                             whole, whole->GetParameters()));
            // The removal command owns the part while the restore is in effect.
            set->AddCommand(new HistoryCommandGeometryObject(set, HistoryCommandGeometryObject::Removed, this, part,
                                                             part->GetParameters()));
        } else {
            // Nothing keeps the part once it leaves the list: drop the scene's reference of it.
            part->RemoveAllObservers();
            if (part->Release())
                delete part;
        }
        whole->RemoveAllObservers();
        whole->AddObserver(this);
        entry = whole;
        ++count;
    }
    if (own == nullptr)
        return count;
    if (own->GetCommandCount() == 0) {
        delete own;
        return count;
    }
    History::HistoryManager::GetInstance()->PushSet(own);
    UpdateDrawing();
    UpdateState();
    return count;
}

// ----------------------------------------------------------------------------------------------
void Geometry::ClearSections(History::HistorySet* set, bool record)
{
    History::HistorySet* own = nullptr;
    if (record) {
        if (set == nullptr)
            set = own = new (std::nothrow) History::HistorySet();
        if (set)
            set->AddCommand(new HistoryCommandGeometry(set, HistoryCommandGeometry::ParametersChanged, this,
                                                       &m_Parameters));
    }
    // A parameter snapshot that holds these records keeps them alive.
    m_Parameters.sectionPlanes.clear();
    m_Parameters.sectionClippingPlanes.clear();
    if (own)
        History::HistoryManager::GetInstance()->PushSet(own);
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetAnalysisTabActive(bool active)
{
    m_AnalysisTabActive = active;
    UpdateDrawing();
    UpdateState();
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetArchesTabActive(bool active)
{
    if (active == m_ArchesTabShown)
        return;
    m_ArchesTabShown = active;
    UpdateGeometry();
    UpdateState();
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetCephalometryTabActive(bool active, bool applyJaws, History::HistorySet* set)
{
    m_CephalometryTabActive = active;
    if (applyJaws) {
        // The cephalometry layout's six views hide the models while the tab is shown.
        History::HistorySet* own = set ? nullptr : new (std::nothrow) History::HistorySet();
        if (History::HistorySet* step = set ? set : own) {
            for (int view = 0; view < 6; ++view)
                SetViewJawsOfView(!active, !active, view, step);
        }
        // The views record their jaw switches; a step that holds none is no step.
        if (own && own->GetCommandCount() == 0)
            delete own;
        else if (own)
            History::HistoryManager::GetInstance()->PushSet(own);
    }
    UpdateDrawing();
    UpdateState();
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetContourViewFlag(bool on)
{
    m_ContourViewFlag = on;
    UpdateDrawing();
    UpdateState();
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetContourTabActive(bool active)
{
    m_Parameters.contourTabShown = active;
    UpdateDrawing();
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetSetupStep(int step, bool record)
{
    History::HistorySet* set = nullptr;
    if (record) {
        set = new (std::nothrow) History::HistorySet();
        if (set) {
            RecordDistanceMapUpdate(set);
            set->AddCommand(new HistoryCommandGeometry(set, HistoryCommandGeometry::ParametersChanged, this,
                                                       &m_Parameters));
            if (m_Parameters.distanceMapShown) {
                m_Parameters.distanceMapShown = false;
                m_Parameters.distanceMapKind = NoDistanceMap;
            }
            // The sections follow the step: the teeth are cut again where they now stand.
            RecutSections(set);
        }
    }
    m_Parameters.toothEditing = false;
    m_Parameters.setupStep = step;
    if (set)
        History::HistoryManager::GetInstance()->PushSet(set);
    m_Parameters.virtualSetup.contacts.clear();
    m_Parameters.virtualSetup.contactIndex.clear();
    // The teeth stand elsewhere now: a followed occlusion map is computed again where it shows.
    if (m_Parameters.autoUpdateOcclusion)
        RecalculateOcclusionIfShown();
    UpdateDrawing();
    UpdateGeometry();
    UpdateState();
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetImplantDisplay(bool on)
{
    m_ImplantDisplay = on;
    UpdateGeometry();
    UpdateState();
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetMeasurementsTabActive(bool measurements, bool programs)
{
    m_MeasurementsTabActive = measurements;
    m_MeasurementProgramsTabActive = programs;
    UpdateGeometry();
    UpdateState();
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetNotesTabActive(bool active)
{
    if (active == m_NotesTabActive)
        return;
    // The meshes' buffers carry the region-note colours only while the tab shows.
    for (GeometryObject* object : m_Objects)
        object->SetMeshChanged(true);
    m_NotesTabActive = active;
    UpdateGeometry();
    UpdateState();
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetArticulatorTabActive(bool active)
{
    m_ArticulatorActive = active;
    SetPictureTexturesStale();
    UpdateDrawing();
    UpdateState();
}

} // namespace Tovo::Geometry
