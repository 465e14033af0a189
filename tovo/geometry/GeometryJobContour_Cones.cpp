// The root cone step of the segmentation job: every clipped crown cleaned, completed toward the
// root and closed by a root cone, in place of the crowns as they were cut.
#include "tovo/brackets/BracketTooth.h"
#include "tovo/contours/ToothContour.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryJobContour.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryObjectTypes.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/contours/HistoryCommandToothContour.h"
#include "tovo/history/geometry/HistoryCommandGeometryObject.h"
#include "tovo/utils/Log.h"

#include <QCoreApplication>

#include <cmath>
#include <functional>
#include <map>
#include <vector>

namespace Tovo::Geometry {

namespace {

using Contours::ToothContour;
using ObjectCommand = History::Geometry::HistoryCommandGeometryObject;
using ContourCommand = History::Contours::HistoryCommandToothContour;

constexpr int ConesStage = 5;
constexpr float ShortBorderEdge = 0.22f;
// Widest corner of the border filled before the crown is kept, and before the cone is joined
// (140 and 160 degrees).
const float CrownNotchLimit = static_cast<float>(std::cos(2.443458888888889));
// The cosine falls as an angle widens, so these limits come to about -0.766 and -0.940, and the
// wider corner has the smaller number.
const float ConeNotchLimit = static_cast<float>(std::cos(2.7925244444444446));
constexpr int FirstLayerStride = 2;
constexpr int BorderLayers = 3;
constexpr float SmoothingStep = 0.4f;
constexpr int SmoothingIterations = 4;

// What differs between the root cones of the upper and the lower jaw.
struct ConeJaw
{
    bool upper;
    int clippedId;
    // Looked up as source text in the "QLabel" translation context, so its spelling has to match
    // the translation entry letter for letter.
    const char* clippedName;
    const char* clippedFailure;
};

const ConeJaw UpperConeJaw{true, 0x600, "Upper cliped teeth", "GeometryJobContour::CreateUpperSubObjectCliped() failed"};
const ConeJaw LowerConeJaw{false, 0x10600, "Lower cliped teeth",
                           "GeometryJobContour::CreateLowerSubObjectCliped() failed"};

bool IsToothOfJaw(const ConeJaw& jaw, int id)
{
    return GeometryObjectTypes::IsToothId(id) &&
           (jaw.upper ? GeometryObjectTypes::IsMaxillaId(id) : GeometryObjectTypes::IsMandibleId(id));
}

// The pointers are borrowed from the scene and the vector is a snapshot: objects that are added or
// taken out later do not show in it.
std::vector<GeometryObject*> TeethOfJaw(const Geometry& scene, const ConeJaw& jaw)
{
    std::vector<GeometryObject*> teeth;
    for (GeometryObject* object : scene.GetObjects()) {
        if (IsToothOfJaw(jaw, object->GetObjectId()))
            teeth.push_back(object);
    }
    return teeth;
}

// The hidden merged copy of the jaw's crowns as they were cut, recorded into set.
bool CreateClippedCopy(Geometry& scene, const ConeJaw& jaw, History::HistorySet* set)
{
    // The crowns are collected before the copy joins the scene, so the copy cannot end up in its
    // own merge list.
    const std::vector<GeometryObject*> teeth = TeethOfJaw(scene, jaw);
    const std::wstring name = QCoreApplication::translate("QLabel", jaw.clippedName).toStdWString();
    GeometryObject* copy = scene.AddGeometryObject(jaw.clippedId, name);
    if (!copy)
        return false;
    GeometryObjectParameters* parameters = copy->GetParameters();
    parameters->color = Math::Color(1.0f, 1.0f, 102 / 255.0f, 1.0f);
    parameters->visible = false;
    if (!jaw.upper)
        parameters->movesWithArticulator = true;
    if (!copy->MergeMeshes(teeth))
        return false;
    // The command is added last, after the merge has succeeded, so a failed merge leaves no entry
    // in the history. A null set means the copy is made without being recorded.
    if (set)
        set->AddCommand(new ObjectCommand(set, ObjectCommand::Added, &scene, copy, copy->GetParameters()));
    return true;
}

// Adds the root cones of one jaw; its working arrays live for one crown at a time.
class ConeAdder
{
public:
    // The scene and the jaw are held by reference and have to outlive the adder. The set may be
    // null, in which case the work is done but not recorded.
    ConeAdder(Geometry& scene, const ConeJaw& jaw, History::HistorySet* set, const std::function<void()>& tick)
        : m_Scene(scene)
        , m_Jaw(jaw)
        , m_Set(set)
        , m_Tick(tick)
    {
    }

    ~ConeAdder()
    {
        // What is left in the map are the intermediate crowns. The finished teeth are separate
        // objects that the scene's list holds, so they are untouched here. Observers go first, and
        // the crown is deleted when Release() returns true.
        for (auto& [contour, crown] : m_Crowns) {
            crown->RemoveAllObservers();
            if (crown->Release())
                delete crown;
        }
    }

    ConeAdder(const ConeAdder&) = delete;
    ConeAdder& operator=(const ConeAdder&) = delete;

    // Works in passes over the whole jaw, because a crown needs its neighbour's crown: all crowns
    // are cleaned first, then all contact edges are found, then the neighbour planes are made, and
    // the cones come last. The return value is true on every path, so one crown that could not be
    // finished does not stop the job.
    bool Run()
    {
        std::vector<GeometryObject*>& objects = m_Scene.GetObjectList();
        // The index moves on only when the object stays. A cleaned tooth is erased from the list,
        // so the next one slides into its place: with teeth at 3 and 4, cleaning 3 brings the
        // other to 3, and advancing would skip it.
        for (size_t i = 0; i < objects.size();) {
            if (!IsToothOfJaw(m_Jaw, objects[i]->GetObjectId()) || !CleanCrown(objects, i))
                ++i;
        }
        // The map is keyed by pointer, so the crowns come in address order and not in tooth order.
        // The finished teeth are appended in that same order, which AddCones evens out with
        // OrderObjects.
        for (auto& [key, crown] : m_Crowns) {
            if (ToothContour* contour = m_Scene.GetToothContourOfObject(crown->GetObjectId())) {
                contour->FindRightContactEdges(*crown);
                contour->FindLeftContactEdges(*crown);
            }
            m_Tick();
        }
        for (auto& [key, crown] : m_Crowns) {
            ToothContour* contour = m_Scene.GetToothContourOfObject(crown->GetObjectId());
            // A negative index means there is no right neighbour. One that exists but has no
            // cleaned crown in this jaw is not found in the map and gets no plane either. Going by
            // right neighbours alone visits each adjoining pair from one side.
            if (contour && contour->GetRightNeighbour() >= 0) {
                const auto neighbour = m_Crowns.find(m_Scene.GetToothContourAt(contour->GetRightNeighbour()));
                if (neighbour != m_Crowns.end())
                    contour->CreateNeighbourPlane(neighbour->second, crown, false);
            }
            m_Tick();
        }
        for (auto& [key, crown] : m_Crowns)
            AddCone(*crown);
        m_Tick();
        return true;
    }

private:
    // The crown pass on the tooth object at index i: cleaned into a new crown that leaves the
    // object list in its place (kept aside for the cone pass). False when the object stays.
    bool CleanCrown(std::vector<GeometryObject*>& objects, size_t i)
    {
        m_Tick();
        GeometryObject* tooth = objects[i];
        const int id = tooth->GetObjectId();
        ToothContour* contour = m_Scene.GetToothContourOfObject(id);
        if (!contour)
            return false;
        std::vector<WorkFace> faces;
        std::vector<WorkVertex> vertices;
        GeometryJobContour::AppendObjectToWorkMesh(*tooth, faces, vertices);
        contour->FindNeighbours(m_Scene.GetToothContourIndex(id));
        contour->FindContactZone();
        contour->CollapseShortBorderEdges(faces, vertices, ShortBorderEdge);
        // A failed validation is logged and the crown is carried on with, as are the failed steps
        // in AddCone.
        if (!contour->ToothShapeValidation(faces, vertices))
            Utils::WriteLog("GeometryJobContour::ToothShapeValidation failed for %ls ", contour->GetName().c_str());
        std::vector<int> touched;
        contour->CloseBorderNotches(faces, vertices, touched, CrownNotchLimit);
        for (WorkFace& face : faces)
            face.sideCode = 0;
        GeometryObject* crown =
            GeometryJobContour::CreateObjectFromWorkMesh(faces, vertices, 0, *tooth->GetParameters(), &m_Scene);
        // The object list has not been touched yet, so a null crown leaves the tooth where it is
        // and Run steps past it.
        if (!crown)
            return false;
        // The crown takes over the tooth's id because the later passes find the contour through
        // that id.
        crown->SetObjectId(id);
        crown->AddObserver(&m_Scene);
        if (m_Set)
            m_Set->AddCommand(new ObjectCommand(m_Set, ObjectCommand::Removed, &m_Scene, tooth, tooth->GetParameters()));
        // The tooth is detached from its observers and taken off the list but not deleted, since
        // the recorded command was handed its pointer.
        tooth->RemoveAllObservers();
        objects.erase(objects.begin() + static_cast<std::ptrdiff_t>(i));
        m_Crowns[contour] = crown;
        return true;
    }

    // The cone pass on one crown: its sides and border completed, its root joined, and the
    // result appended to the scene as the tooth object.
    void AddCone(GeometryObject& crown)
    {
        // A crown that goes through every pass ticks five times: once in CleanCrown, once in each
        // of the two middle loops of Run and twice here. Run adds one more for the jaw, so 14 such
        // crowns give 71 ticks.
        m_Tick();
        m_Tick();
        const int id = crown.GetObjectId();
        ToothContour* contour = m_Scene.GetToothContourOfObject(id);
        const int toothIndex = m_Scene.GetToothContourIndex(id);
        Brackets::BracketTooth* tooth = m_Scene.GetTooth(toothIndex);
        if (!contour || !tooth)
            return;
        std::vector<WorkFace> faces;
        std::vector<WorkVertex> vertices;
        std::vector<int> faceList;
        GeometryJobContour::AppendObjectToWorkMesh(crown, faces, vertices);
        // Both sides are collected into one face list before either is filled. The same list then
        // travels through the filling, the notches, the extra layers and the smoothing. Side 0 is
        // the left one and side 1 the right one.
        contour->CollectContactFaces(faces, vertices, faceList, 0);
        contour->CollectContactFaces(faces, vertices, faceList, 1);
        const wchar_t* name = contour->GetName().c_str();
        const Math::VectorD centre = tooth->GetMeasurementPointsCenter();
        if (!contour->FillToothSide(faces, vertices, faceList, centre, 0))
            Utils::WriteLog("GeometryJobContour::FillToothSide (Left) failed for %ls ", name);
        if (!contour->FillToothSide(faces, vertices, faceList, centre, 1))
            Utils::WriteLog("GeometryJobContour::FillToothSide (Right) failed for %ls ", name);
        contour->CloseBorderNotches(faces, vertices, faceList, ConeNotchLimit);
        if (!contour->GenerateAdditionalLayer(faces, vertices, faceList, tooth, FirstLayerStride, BorderLayers))
            Utils::WriteLog("GeometryJobContour::GenerateAdditionalLayer() failed for %ls ", name);
        // Smoothing comes before the merge and is given just the collected faces, so the root
        // cone's own faces are not part of it.
        ToothContour::SmoothFaceListVertices(faces, vertices, faceList, SmoothingStep, SmoothingIterations);
        if (!contour->MergeToothAndCone(faces, vertices, tooth, toothIndex))
            Utils::WriteLog("GeometryJobContour::MergeToothAndCone() failed for %ls ", name);
        contour->ClearClipData();
        GeometryObject* finished =
            GeometryJobContour::CreateObjectFromWorkMesh(faces, vertices, 0, *crown.GetParameters(), &m_Scene);
        if (!finished)
            return;
        finished->SetObjectId(id);
        finished->AddObserver(&m_Scene);
        // The cone pass walks m_Crowns and not the object list, so appending here does not disturb
        // the loop in Run.
        m_Scene.GetObjectList().push_back(finished);
        if (m_Set)
            m_Set->AddCommand(
                new ObjectCommand(m_Set, ObjectCommand::Added, &m_Scene, finished, finished->GetParameters()));
    }

    Geometry& m_Scene;
    const ConeJaw& m_Jaw;
    History::HistorySet* m_Set;
    // A copy of the callable, but the lambdas passed in capture the job itself, so the adder must
    // not outlive the job.
    std::function<void()> m_Tick;
    // The cleaned crowns by their contours, in place of the tooth objects taken out.
    std::map<ToothContour*, GeometryObject*> m_Crowns;
};

} // namespace

bool GeometryJobContour::AddCones(History::HistorySet* set)
{
    if (!set)
        return false;
    // Both calls are made before their results are combined, so a failure in the upper jaw does
    // not keep the lower one from being worked on.
    const bool upper = AddConesToUpperTeeth(set);
    const bool lower = AddConesToLowerTeeth(set);
    std::map<int, Contours::ToothContour*>& contours = m_pGeometry->GetToothContours();
    // The contours may go only after both jaws are done, since ConeAdder looks up crowns and
    // neighbours through them. Each is recorded with its key before the map is emptied, and this
    // happens whatever the two results are.
    for (const auto& [key, contour] : contours)
        set->AddCommand(new ContourCommand(set, ContourCommand::Removed, m_pGeometry, contour, key));
    contours.clear();
    if (upper && lower) {
        m_pGeometry->SetSegmentationStage(ConesStage, set);
        m_pGeometry->OrderObjects();
    }
    return upper && lower;
}

bool GeometryJobContour::AddConesToUpperTeeth(History::HistorySet* set)
{
    // The merged copy has to be made before ConeAdder runs, because that takes the cut crowns out
    // of the scene. A failed copy is logged and the cones are still added. A jaw without teeth
    // gets no copy, and Run then ticks just once.
    if (!TeethOfJaw(*m_pGeometry, UpperConeJaw).empty() && !CreateUpperSubObjectCliped(set))
        Utils::WriteLog(UpperConeJaw.clippedFailure);
    return ConeAdder(*m_pGeometry, UpperConeJaw, set, [this] { StepProgress(); }).Run();
}

bool GeometryJobContour::AddConesToLowerTeeth(History::HistorySet* set)
{
    if (!TeethOfJaw(*m_pGeometry, LowerConeJaw).empty() && !CreateLowerSubObjectCliped(set))
        Utils::WriteLog(LowerConeJaw.clippedFailure);
    return ConeAdder(*m_pGeometry, LowerConeJaw, set, [this] { StepProgress(); }).Run();
}

bool GeometryJobContour::CreateUpperSubObjectCliped(History::HistorySet* set)
{
    return CreateClippedCopy(*m_pGeometry, UpperConeJaw, set);
}

bool GeometryJobContour::CreateLowerSubObjectCliped(History::HistorySet* set)
{
    return CreateClippedCopy(*m_pGeometry, LowerConeJaw, set);
}

} // namespace Tovo::Geometry
