// Construction, the item containers, ownership, Clear and destruction of the scene.

#include "tovo/geometry/Geometry.h"

#include "tovo/arches/ArchCurve.h"
#include "tovo/arches/ArchMandible.h"
#include "tovo/arches/ArchMaxilla.h"
#include "tovo/brackets/BracketTooth.h"
#include "tovo/brackets/ToothPrescription.h"
#include "tovo/contours/ToothContour.h"
#include "tovo/geometry/AttachedFile.h"
#include "tovo/geometry/GeometryAttachementFile.h"
#include "tovo/geometry/GeometryGroup.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/Grid.h"
#include "tovo/geometry/Selection.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/geometry/HistoryCommandGeometry.h"
#include "tovo/images/InternalImage.h"
#include "tovo/implants/Implant.h"
#include "tovo/measurements/AirwaysMeasurement.h"
#include "tovo/measurements/AnterioAnalyse.h"
#include "tovo/measurements/BoltonAnalyse.h"
#include "tovo/measurements/CustomPlane.h"
#include "tovo/measurements/GuideLine.h"
#include "tovo/measurements/GuideLine2D.h"
#include "tovo/measurements/KorkhausAnalyse.h"
#include "tovo/measurements/LundstromAnalyse.h"
#include "tovo/measurements/MacroProgramList.h"
#include "tovo/measurements/PARIndexAnalyse.h"
#include "tovo/measurements/Measurement.h"
#include "tovo/studies/RusianCardData.h"
#include "tovo/measurements/PontAnalyse.h"
#include "tovo/measurements/PopovithAnalyse.h"
#include "tovo/measurements/Symetry.h"
#include "tovo/measurements/SymetryAnalyse.h"
#include "tovo/measurements/TeethHeightsAnalyse.h"
#include "tovo/measurements/TonnAnalyse.h"
#include "tovo/notes/RegionNote.h"
#include "tovo/zebris/Zebris.h"

#include <algorithm>
#include <cstdint>
#include <new>

namespace Tovo::Geometry {

// ----------------------------------------------------------------------------------------------
Geometry::Geometry()
    : m_FiorelliArch(this), m_Text3D(this)
{
    // The order matters: the first entry becomes the current analysis below, and
    // SetCurrentAnalysis addresses the others by their index in this list.
    m_Analyses = {new Measurements::BoltonAnalyse(this),   new Measurements::TonnAnalyse(this),
                  new Measurements::AnterioAnalyse(this),  new Measurements::LundstromAnalyse(this),
                  new Measurements::PontAnalyse(this),     new Measurements::PopovithAnalyse(this),
                  new Measurements::KorkhausAnalyse(this), new Measurements::TeethHeightsAnalyse(this),
                  new Measurements::SymetryAnalyse(this),  new Measurements::PARIndexAnalyse(this)};
    m_Parameters.currentAnalysis = m_Analyses.front();

    m_Symetry = new Measurements::Symetry(this);
    m_MacroPrograms = new Measurements::MacroProgramList(this);

    m_MaxillaVisible = true;
    m_MandibleVisible = true;

    m_MaxillaArch = new Arches::ArchMaxilla(this);
    m_MandibleArch = new Arches::ArchMandible(this);
    // The parameter block only borrows this pointer, as it does the current analysis. Both targets
    // live until the destructor, so copies of the block in undo snapshots can keep pointing to
    // them while the scene exists.
    m_Parameters.currentArch = m_MandibleArch;

    m_Grid = new Grid(this);
    m_Selection = new Selection(this);

    m_UpperArchCurve = new Arches::ArchCurve(this, 8, 0);
    m_LowerArchCurve = new Arches::ArchCurve(this, 16, 24);
    m_ToothPrescription = Brackets::CreateToothPrescription();

    PlacePicturePlanes();

    // The first paint loads the pictures a loaded scene shows.
    m_ImagesChanged = true;
    m_ImagesChanged2 = true;
    m_NotificationsOff = false;
}

// ----------------------------------------------------------------------------------------------
void Geometry::PlacePicturePlanes()
{
    // With an angle field of 100, plane 1 lands at (0, 100, 0) unturned and plane 4 at (-100, 0,
    // 0) turned by 90 degrees: despite its name the value is used as a distance.
    const float d = m_Parameters.xRayPlaneAngle;
    struct Placement {
        float turn;
        float x;
        float y;
    };
    // Planes 0 and 2 below the model along y, 1 above it, 3 and 4 at the sides turned about z.
    const Placement placements[PicturePlaneCount] = {
        {0.0f, 0.0f, -d}, {0.0f, 0.0f, d}, {0.0f, 0.0f, -d}, {-90.0f, d, 0.0f}, {90.0f, -d, 0.0f}};
    for (int i = 0; i < PicturePlaneCount; ++i) {
        OpenGL::BigImageWithMatrix& plane = m_PicturePlanes[i];
        // Both matrices start from identity because RotateZ and Translate build on what is there;
        // without the reset a second call would add to the first placement. UpdateMatrix comes
        // last, once both are complete.
        plane.GetBaseMatrix().SetIdentity();
        plane.GetPlacementMatrix().SetIdentity();
        if (placements[i].turn != 0.0f)
            plane.GetBaseMatrix().RotateZ(placements[i].turn);
        plane.GetPlacementMatrix().Translate(placements[i].x, placements[i].y, 0.0f);
        plane.UpdateMatrix();
    }
}

// ----------------------------------------------------------------------------------------------
Geometry::~Geometry()
{
    // A paint stroke still open was never pushed: its commands die with it.
    delete m_RegionStroke.set;
    m_Text3D.DeleteMesh();
    // Clear empties the item containers only. What the constructor created, the saved contours,
    // the object snapshot and the recordings outlive it and are freed one by one below.
    Clear();
    for (Measurements::Analyse* analyse : m_Analyses)
        delete analyse;
    m_Analyses.clear();
    delete m_MaxillaArch;
    delete m_MandibleArch;
    delete m_Symetry;
    delete m_MacroPrograms;
    delete m_Grid;
    DeleteToothContours(m_SavedToothContours[0]);
    DeleteToothContours(m_SavedToothContours[1]);
    // A mesh can stand in this list and in m_Objects at once, with one reference for each. Clear
    // dropped the reference of the other list, so this one must be released, not deleted outright.
    ReleaseObjects(m_ObjectSnapshot);
    delete m_Selection;
    delete m_LowerArchCurve;
    delete m_UpperArchCurve;
    // The scene owns its current jaw-motion recording (undo steps own the ones they keep).
    delete m_Zebris;
    delete m_RusianCardData;
}

// ----------------------------------------------------------------------------------------------
void Geometry::ReleaseObjects(std::vector<GeometryObject*>& objects)
{
    // Release answers true when the last reference has gone. A mesh still held elsewhere, for
    // instance by an undo step, stays alive and is deleted by its last holder.
    for (GeometryObject* object : objects)
        if (object->Release())
            delete object;
    objects.clear();
}

// ----------------------------------------------------------------------------------------------
void Geometry::DeleteToothContours(std::map<int, Contours::ToothContour*>& contours)
{
    for (auto& entry : contours)
        delete entry.second;
    contours.clear();
}

// ----------------------------------------------------------------------------------------------
namespace {

// For containers whose elements are the owned pointers themselves. Null entries do no harm, since
// deleting a null pointer does nothing. Reference-counted meshes and groups must not go through
// here, because other holders may still need them.
template <typename Container>
void DeleteAll(Container& items)
{
    for (auto* item : items)
        delete item;
    items.clear();
}

// Overload resolution prefers this more specialised form for maps, whose elements are key and
// pointer pairs that the general loop could not take. A tooth measurement that could not be
// created leaves a null value, which delete accepts.
template <typename Key, typename Value>
void DeleteAll(std::map<Key, Value*>& items)
{
    for (auto& entry : items)
        delete entry.second;
    items.clear();
}

} // namespace

// Leaves the parameter block, the analyses, the arches, the grid and the selection in place, so
// the scene can be filled again afterwards. Indices and ids in the parameter block keep their
// values; a caller that reuses the scene has to set them itself.
void Geometry::Clear()
{
    DeleteAll(m_Implants);
    DeleteAll(m_BracketTeeth);
    DeleteToothContours(m_ToothContours);
    // The loop takes each pointer by reference so that the member itself becomes null. Otherwise
    // the next Clear or SetToothContourBuffers would delete the same buffer twice.
    for (std::vector<std::uint8_t>*& buffer : m_ToothContourBuffers) {
        delete buffer;
        buffer = nullptr;
    }
    ReleaseObjects(m_Objects);
    // History commands may still hold a group: only the last holder deletes it.
    for (GeometryGroup* group : m_Groups)
        if (group->Release())
            delete group;
    m_Groups.clear();
    DeleteAll(m_ToothMeasurements);
    DeleteAll(m_Measurements);
    DeleteAll(m_CustomPlanes);
    DeleteAll(m_AirwaysMeasurements);
    DeleteAll(m_GuideLines);
    DeleteAll(m_GuideLines2D);
    DeleteAll(m_InternalImages);
    DeleteAll(m_RegionNotes);
    DeleteAll(m_AttachedFiles);
    DeleteAll(m_AttachementFiles);
    m_UnreadRecords.clear();
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetNotificationsOff(bool off)
{
    m_NotificationsOff = off;
}

bool Geometry::AreNotificationsOff() const
{
    return m_NotificationsOff;
}

// ----------------------------------------------------------------------------------------------
GeometryParameters& Geometry::GetParameters()
{
    return m_Parameters;
}

const GeometryParameters& Geometry::GetParameters() const
{
    return m_Parameters;
}

void Geometry::SetParameters(const GeometryParameters& parameters)
{
    // The block is assigned in place, so references obtained from GetParameters stay valid and
    // show the new values.
    m_Parameters = parameters;
}

// ----------------------------------------------------------------------------------------------
const std::vector<GeometryObject*>& Geometry::GetObjects() const
{
    return m_Objects;
}

std::vector<GeometryObject*>& Geometry::GetObjectList()
{
    // Changes made through this reference touch neither the reference counts nor the order. The
    // caller keeps one reference for each entry and restores the id order with OrderObjects.
    return m_Objects;
}

// ----------------------------------------------------------------------------------------------
void Geometry::OrderObjects()
{
    // Compared as unsigned, id -1 becomes 4294967295 and sorts last: ids 0x10000, -1, 0 end up as
    // 0, 0x10000, -1. The stable sort keeps meshes with equal ids in their present order, which
    // matters because GetGeometryObject answers with the first match.
    std::stable_sort(m_Objects.begin(), m_Objects.end(), [](const GeometryObject* a, const GeometryObject* b) {
        return static_cast<std::uint32_t>(a->GetObjectId()) < static_cast<std::uint32_t>(b->GetObjectId());
    });
}

// ----------------------------------------------------------------------------------------------
const std::vector<GeometryGroup*>& Geometry::GetGroups() const
{
    return m_Groups;
}

std::vector<GeometryGroup*>& Geometry::GetGroupList()
{
    return m_Groups;
}

std::vector<GeometryObject*>& Geometry::GetObjectSnapshot()
{
    return m_ObjectSnapshot;
}

const std::vector<Measurements::Analyse*>& Geometry::GetAnalyses() const
{
    return m_Analyses;
}

Arches::ArchMaxilla* Geometry::GetMaxillaArch() const
{
    return m_MaxillaArch;
}

Arches::ArchMandible* Geometry::GetMandibleArch() const
{
    return m_MandibleArch;
}

Arches::ArchCurve* Geometry::GetUpperArchCurve() const
{
    return m_UpperArchCurve;
}

Arches::ArchCurve* Geometry::GetLowerArchCurve() const
{
    return m_LowerArchCurve;
}

Grid* Geometry::GetGrid() const
{
    return m_Grid;
}

Arches::FiorelliArch& Geometry::GetFiorelliArch()
{
    return m_FiorelliArch;
}

Text3D& Geometry::GetText3D()
{
    return m_Text3D;
}

Measurements::Symetry* Geometry::GetSymetry() const
{
    return m_Symetry;
}

Measurements::MacroProgramList* Geometry::GetMacroPrograms() const
{
    return m_MacroPrograms;
}

OpenGL::BigImageWithMatrix* Geometry::GetPicturePlane(int index)
{
    return index >= 0 && index < PicturePlaneCount ? &m_PicturePlanes[index] : nullptr;
}

OpenGL::BigImage* Geometry::GetBigImage(int index)
{
    // The bound 3 has to match the length of m_BigImages in the class.
    return index >= 0 && index < 3 ? &m_BigImages[index] : nullptr;
}

std::vector<Images::InternalImage*>& Geometry::GetInternalImages()
{
    return m_InternalImages;
}

std::vector<Implants::Implant*>& Geometry::GetImplants()
{
    return m_Implants;
}

std::vector<Measurements::Measurement*>& Geometry::GetMeasurements()
{
    return m_Measurements;
}

std::vector<Measurements::CustomPlane*>& Geometry::GetCustomPlanes()
{
    return m_CustomPlanes;
}

std::vector<Measurements::GuideLine*>& Geometry::GetGuideLines()
{
    return m_GuideLines;
}

std::vector<Measurements::GuideLine2D*>& Geometry::GetGuideLines2D()
{
    return m_GuideLines2D;
}

std::vector<Measurements::AirwaysMeasurement*>& Geometry::GetAirwaysMeasurements()
{
    return m_AirwaysMeasurements;
}

std::map<int, Measurements::Measurement*>& Geometry::GetToothMeasurements()
{
    return m_ToothMeasurements;
}

std::map<std::uint8_t, Notes::RegionNote*>& Geometry::GetRegionNotes()
{
    return m_RegionNotes;
}

std::vector<AttachedFile*>& Geometry::GetAttachedFiles()
{
    return m_AttachedFiles;
}

std::map<int, Contours::ToothContour*>& Geometry::GetToothContours()
{
    return m_ToothContours;
}

std::map<int, Brackets::BracketTooth*>& Geometry::GetBracketTeeth()
{
    return m_BracketTeeth;
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetToothContourBuffers(std::vector<std::uint8_t>* first, std::vector<std::uint8_t>* second)
{
    // The scene takes ownership of both arguments. Each slot is compared with its own new value
    // only, so passing the buffer a slot already holds keeps it, while any other value, null
    // included, frees the old one.
    if (m_ToothContourBuffers[0] != first)
        delete m_ToothContourBuffers[0];
    if (m_ToothContourBuffers[1] != second)
        delete m_ToothContourBuffers[1];
    m_ToothContourBuffers[0] = first;
    m_ToothContourBuffers[1] = second;
}

std::vector<std::uint8_t>* Geometry::GetToothContourBuffer(int index) const
{
    return index == 0 || index == 1 ? m_ToothContourBuffers[index] : nullptr;
}

std::map<int, Contours::ToothContour*>& Geometry::GetSavedToothContours(int index)
{
    // Every index other than 1 gives copy 0, so the answer is always a valid map and never signals
    // a wrong index.
    return m_SavedToothContours[index == 1 ? 1 : 0];
}

// ----------------------------------------------------------------------------------------------
bool Geometry::IsComparisonScene() const
{
    return m_ComparisonScene;
}

void Geometry::SetComparisonScene(bool comparison)
{
    m_ComparisonScene = comparison;
}

bool Geometry::IsMaxillaVisible() const
{
    return m_MaxillaVisible;
}

bool Geometry::IsMandibleVisible() const
{
    return m_MandibleVisible;
}

void Geometry::SetJawsVisible(bool maxilla, bool mandible)
{
    // These flags are members of the scene and not of the parameter block, so SetParameters leaves
    // them as they are.
    m_MaxillaVisible = maxilla;
    m_MandibleVisible = mandible;
}

void Geometry::SetGridShown(bool shown)
{
    m_GridShown = shown;
}

bool Geometry::IsGridShown() const
{
    return m_GridShown;
}

const Math::Matrix& Geometry::GetOrientationMatrix() const
{
    return m_Parameters.sceneMatrix;
}

void Geometry::GetImagesChanged(bool& first, bool& second) const
{
    first = m_ImagesChanged;
    second = m_ImagesChanged2;
}

void Geometry::ResetImagesChanged()
{
    m_ImagesChanged = false;
    m_ImagesChanged2 = false;
}

void Geometry::SetPictureTexturesStale()
{
    // Raises the first flag only; the second keeps its value. ResetImagesChanged lowers both.
    m_ImagesChanged = true;
}

// ----------------------------------------------------------------------------------------------
std::vector<NamedMatrices::NamedMatricesOwner*> Geometry::GetNamedMatricesOwners()
{
    std::vector<NamedMatrices::NamedMatricesOwner*> owners;
    owners.reserve(m_Objects.size());
    // The owners are borrowed pointers to the scene's meshes, valid only as long as those meshes
    // are; the new vector can be changed without affecting the mesh list.
    for (GeometryObject* object : m_Objects)
        owners.push_back(object);
    return owners;
}

void Geometry::SetInitialMatrix(std::uint32_t id, History::HistorySet* set)
{
    ChooseNamedMatrix(id, set, false);
}

void Geometry::SetFinalMatrix(std::uint32_t id, History::HistorySet* set)
{
    ChooseNamedMatrix(id, set, true);
}

void Geometry::ChooseNamedMatrix(std::uint32_t id, History::HistorySet* set, bool final)
{
    // A set is created only when the caller brought none. If that allocation fails, target stays
    // null and the matrix is still chosen, just without an undo record.
    History::HistorySet* own = set ? nullptr : new (std::nothrow) History::HistorySet();
    History::HistorySet* target = set ? set : own;
    if (target) {
        // The snapshot has to be taken before the contacts are cleared and the matrix is chosen,
        // or undo would bring back the state after the change. The target set receives the
        // command, so a caller's set can combine it with other changes in one step.
        if (auto* command = new (std::nothrow) History::Geometry::HistoryCommandGeometry(
                target, History::Geometry::HistoryCommandGeometry::ParametersChanged, this, &m_Parameters))
            target->AddCommand(command);
    }
    // The set-up's contacts were measured on the old arrangement.
    m_Parameters.virtualSetup.contacts.clear();
    m_Parameters.virtualSetup.contactIndex.clear();
    // The base class must be named here. An unqualified call would reach this class's own
    // override, which calls ChooseNamedMatrix again and would never end.
    if (final)
        NamedMatricesManager::SetFinalMatrix(id, target);
    else
        NamedMatricesManager::SetInitialMatrix(id, target);
    // Gets both pointers so that a set made here can be told from one the caller owns and will
    // push itself.
    Finish(set, own);
}

} // namespace Tovo::Geometry
