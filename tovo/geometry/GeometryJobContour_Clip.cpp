// The jaw clipping step of the segmentation job: each jaw cut along its tooth contours into one
// object per tooth and a gum object, which replace the jaw models in the scene.
#include "tovo/brackets/BracketTooth.h"
#include "tovo/contours/ToothContour.h"
#include "tovo/contours/WorkMeshConnections.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryJobContour.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryObjectTypes.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/geometry/HistoryCommandGeometryObject.h"
#include "tovo/measurements/CustomPlane.h"
#include "tovo/measurements/GuideLine.h"
#include "tovo/measurements/MacroProgram.h"
#include "tovo/measurements/MacroProgramItem.h"
#include "tovo/measurements/MacroProgramList.h"
#include "tovo/measurements/Measurement.h"
#include "tovo/utils/Log.h"

#include <array>
#include <functional>
#include <map>
#include <set>

namespace Tovo::Geometry {

namespace {

using Contours::ToothContour;
using Contours::WorkMeshConnections;
using ObjectCommand = History::Geometry::HistoryCommandGeometryObject;

// What differs between cutting the upper and the lower jaw.
struct Jaw
{
    bool upper;
    int firstTooth;
    // The order in which the holes at the contacts are closed: from the back on the patient's
    // right to the middle, then from the middle to the back on the left.
    std::array<int, 16> contactOrder;
    // The two gum ids, 0x700 and 0x10700, differ by 0x10000, the same 256 << 8 that ToothObjectId
    // adds for lower teeth.
    int gumId;
    // Log format with one %ls, filled with the contour's name by Fail.
    const char* failure;
};

// In the numbers ToothObjectId forms, this contact order runs from 28 down to 21 and then from 11
// up to 18.
const Jaw UpperJaw{true,
                   0,
                   {15, 14, 13, 12, 11, 10, 9, 8, 0, 1, 2, 3, 4, 5, 6, 7},
                   0x700,
                   "GeometryJobContour::ClipUpperJawByTeethContour failed for %ls "};
// Here the contact order runs from 38 down to 31 and then from 41 up to 48.
const Jaw LowerJaw{false,
                   16,
                   {23, 22, 21, 20, 19, 18, 17, 16, 24, 25, 26, 27, 28, 29, 30, 31},
                   0x10700,
                   "GeometryJobContour::ClipLowerJawByTeethContour failed for %ls "};

constexpr int TeethPerJaw = 16;
// Working codes of teeth run from 11 for index 0 to 42 for index 31, so none of them equals 0, the
// code the gum is created with.
constexpr int ToothCodeOffset = 11;
constexpr int ClippedStage = 4;
constexpr unsigned SmallestGumPiece = 5000;

// Object id of the tooth index: its FDI number in the id's kind byte, lower teeth in the
// mandible's range.
int ToothObjectId(int toothIndex)
{
    // Eight teeth make a quadrant: index 0 gives 11 and id 0xB00, index 15 gives 28 and id 0x1C00,
    // index 16 gives 31 and, with the 256 added, id 0x11F00.
    const int fdi = (toothIndex / 8 + 1) * 10 + toothIndex % 8 + 1;
    return toothIndex < TeethPerJaw ? fdi << 8 : (256 + fdi) << 8;
}

bool IsJawModel(const Jaw& jaw, int id)
{
    return jaw.upper ? GeometryObjectTypes::IsMaxillaModelId(id) : GeometryObjectTypes::IsMandibleModelId(id);
}

// The jaw's model objects concatenated into working arrays (corners offset by the vertices of
// the objects before); the first model's parameters in parameters.
void PrepareJawWorkMesh(const Geometry& scene, const Jaw& jaw, std::vector<WorkFace>& faces,
                        std::vector<WorkVertex>& vertices, GeometryObjectParameters& parameters)
{
    faces.clear();
    vertices.clear();
    bool first = true;
    for (const GeometryObject* object : scene.GetObjects()) {
        if (!IsJawModel(jaw, object->GetObjectId()))
            continue;
        // Only the first model supplies parameters; those of later models are ignored, and without
        // any model the caller's values stay as they are.
        if (first)
            parameters = *object->GetParameters();
        first = false;
        GeometryJobContour::AppendObjectToWorkMesh(*object, faces, vertices);
    }
}

// The centre of the tooth's four measurement points when all are set, else of the contour.
Math::Point ToothCentre(const Brackets::BracketTooth& tooth, const ToothContour& contour)
{
    // The measurement points count only as a complete set, because the sum below is always divided
    // by four.
    if (!tooth.HasMeasurementPoints())
        return contour.GetCenter();
    Math::VectorD sum;
    for (int i = 0; i < 4; ++i)
        sum += Math::VectorD(tooth.GetMeasurementPoint(i).point);
    return Math::Point::FromVectorD(sum.Scale(0.25));
}

void ReleaseObject(GeometryObject* object)
{
    // The object is deleted only when Release reports true; null is accepted, so a gum that was
    // never made can be passed.
    if (object && object->Release())
        delete object;
}

// Cuts one jaw; the working arrays live only during the cut.
class JawClipper
{
public:
    // The scene, the jaw and the two failure lists are held by reference and must outlive the
    // clipper. The callers build it as a temporary and call Clip in the same statement.
    JawClipper(Geometry& scene, const Jaw& jaw, History::HistorySet* set, std::vector<std::wstring>& failedNames,
               std::vector<int>& failedTeeth, const std::function<void()>& tick)
        : m_Scene(scene)
        , m_Jaw(jaw)
        , m_Set(set)
        , m_FailedNames(failedNames)
        , m_FailedTeeth(failedTeeth)
        , m_Tick(tick)
    {
    }

    // Cuts the teeth out first, then turns what remains into the gum: contact faces removed, small
    // pieces dropped, holes closed and smoothed. On false, teeth may already hold finished
    // objects, which the caller has to release.
    bool Clip(GeometryObject** gum, std::vector<GeometryObject*>& teeth)
    {
        *gum = nullptr;
        GeometryObjectParameters parameters;
        PrepareJawWorkMesh(m_Scene, m_Jaw, m_Faces, m_Vertices, parameters);
        for (WorkFace& face : m_Faces)
            face.split = false;
        m_Tick();

        // All teeth are cut from the same arrays, so each cut works on the mesh as the teeth
        // before it left it.
        for (int t = m_Jaw.firstTooth; t < m_Jaw.firstTooth + TeethPerJaw; ++t) {
            m_Tick();
            m_Tick();
            if (!CutTooth(t, parameters, teeth))
                return false;
        }
        // The tooth objects have been built from their labelled faces by now, so those faces can
        // leave the arrays and the gum stays behind.
        WorkMeshConnections::RemoveLabelledFaces(m_Faces);
        for (WorkFace& face : m_Faces)
            face.split = false;

        // Contact faces are removed for every tooth before any contact edge is looked for, so the
        // edges are found on a mesh that later removals no longer change.
        for (int t = m_Jaw.firstTooth; t < m_Jaw.firstTooth + TeethPerJaw; ++t) {
            m_Tick();
            if (ToothContour* contour = SelectAround(t)) {
                contour->FindContactZone();
                contour->RemoveContactFaces(m_Faces, m_Vertices, m_Selected, t, false);
                WorkMeshConnections::RemoveSkippedFaces(m_Faces);
            }
        }
        // Small leftovers go before the edge search, so no hole is closed on a piece that is about
        // to vanish.
        ToothContour::KeepLargeComponents(m_Faces, m_Vertices, SmallestGumPiece);
        m_Tick();
        for (int t = m_Jaw.firstTooth; t < m_Jaw.firstTooth + TeethPerJaw; ++t) {
            if (ToothContour* contour = SelectAround(t))
                contour->FindContactEdge(m_Faces, m_Vertices, m_Selected);
        }
        m_Tick();

        // Faces added from here on are the fillings, and the smoothing below uses this index to
        // tell them from the scanned surface. Faces before it must therefore not be erased until
        // the smoothing is done, which is why RemoveSkippedFaces follows it.
        const unsigned firstFilled = static_cast<unsigned>(m_Faces.size());
        // Only contours that have a contact edge are closed here; CloseAllHoles afterwards takes
        // the openings that remain.
        for (int t : m_Jaw.contactOrder) {
            m_Tick();
            ToothContour* contour = m_Scene.GetToothContour(t);
            if (contour && contour->GetContactEdge())
                contour->CloseContactHole(m_Faces, m_Vertices);
        }
        ToothContour::CloseAllHoles(m_Faces, m_Vertices);
        ToothContour::CollapseShortAndNeedleEdges(m_Faces, m_Vertices, 0.15f, 5);
        ToothContour::SmoothFilledSurface(m_Faces, m_Vertices, firstFilled, 6, 5.0f, 5.0f, 5.0f, 8);
        WorkMeshConnections::RemoveSkippedFaces(m_Faces);
        m_Tick();

        for (WorkFace& face : m_Faces)
            face.sideCode = face.label != 0 ? 1 : 0;
        // With no faces left the jaw still succeeds but its gum stays null, and the caller then
        // keeps the jaw's models in the scene.
        if (!m_Faces.empty()) {
            *gum = GeometryJobContour::CreateObjectFromWorkMesh(m_Faces, m_Vertices, 0, parameters, &m_Scene);
            if (!*gum)
                return false;
            (*gum)->SetObjectId(m_Jaw.gumId);
            (*gum)->AddObserver(&m_Scene);
            // The gum gets a fixed pink, about 0.91, 0.74, 0.71, and keeps the alpha of the first
            // jaw model.
            Math::Color& color = (*gum)->GetParameters()->color;
            color = Math::Color(233 / 255.0f, 188 / 255.0f, 182 / 255.0f, color.a);
        }
        m_Tick();
        return true;
    }

private:
    // The contour of tooth t when it has points and the tooth is known, with the faces around
    // the tooth selected; null otherwise.
    ToothContour* SelectAround(int t)
    {
        // The conditions match those of CutTooth, so the contact steps run for the same teeth
        // whose neighbours were found there. The selection is made afresh on each call because the
        // face array changes between calls.
        ToothContour* contour = m_Scene.GetToothContour(t);
        Brackets::BracketTooth* tooth = m_Scene.GetTooth(t);
        if (!contour || contour->GetPoints().empty() || !tooth)
            return nullptr;
        contour->SelectFacesAroundTooth(m_Faces, m_Vertices, m_Selected, tooth, false);
        return contour;
    }

    bool Fail(const char* format, int t, const ToothContour& contour)
    {
        // The name and the index are added together, which keeps the two failure lists parallel.
        // The constant false lets callers return the result directly.
        Utils::WriteLog(format, contour.GetName().c_str());
        m_FailedNames.push_back(contour.GetName());
        m_FailedTeeth.push_back(t);
        return false;
    }

    // Cuts tooth t out of the working mesh into a new tooth object; true when there is nothing
    // to cut.
    bool CutTooth(int t, const GeometryObjectParameters& parameters, std::vector<GeometryObject*>& teeth)
    {
        ToothContour* contour = m_Scene.GetToothContour(t);
        Brackets::BracketTooth* tooth = m_Scene.GetTooth(t);
        if (!contour || contour->GetPoints().empty() || !tooth)
            return true;
        // The order matters: the contour is oriented and snapped to the current working mesh
        // before faces are selected around it and cut. The orienting and snapping get the history
        // set because they act on the scene's own contour, not on a copy.
        contour->FindNeighbours(t);
        contour->OrientContour(t, m_Set);
        contour->SnapPointsToWorkMesh(m_Faces, m_Vertices, m_Set);
        contour->SelectFacesAroundTooth(m_Faces, m_Vertices, m_Selected, tooth, false);
        if (!contour->ClipToothByToothContour(m_Faces, m_Vertices, m_Selected))
            return Fail(m_Jaw.failure, t, *contour);
        WorkMeshConnections::RemoveSkippedFaces(m_Faces);
        // Labels the faces of the tooth with its code, which is how CreateObjectFromWorkMesh below
        // picks them out of the shared arrays.
        if (!contour->FindClipedTeeth(m_Faces, m_Vertices, t + ToothCodeOffset))
            return Fail("GeometryJobContour::FindClipedTeeth failed for %ls ", t, *contour);
        // The tooth starts from the jaw model's parameters and replaces the name and one
        // manipulator point: slot 1 when the active point is 1, slot 0 for any other value.
        GeometryObjectParameters toothParameters = parameters;
        toothParameters.name = contour->GetName();
        toothParameters.manipulatorPoints[toothParameters.activeManipulatorPoint == 1 ? 1 : 0] =
            ToothCentre(*tooth, *contour);
        GeometryObject* object =
            GeometryJobContour::CreateObjectFromWorkMesh(m_Faces, m_Vertices, t + ToothCodeOffset, toothParameters, &m_Scene);
        if (object) {
            object->SetObjectId(ToothObjectId(t));
            object->AddObserver(&m_Scene);
            teeth.push_back(object);
        }
        return true;
    }

    Geometry& m_Scene;
    const Jaw& m_Jaw;
    History::HistorySet* m_Set;
    std::vector<std::wstring>& m_FailedNames;
    std::vector<int>& m_FailedTeeth;
    std::function<void()> m_Tick;
    std::vector<WorkFace> m_Faces;
    std::vector<WorkVertex> m_Vertices;
    std::vector<int> m_Selected;
};

} // namespace

bool GeometryJobContour::ClipTeethByTeethContour(History::HistorySet* set)
{
    // Without a set nothing could be rolled back, so the step leaves the scene alone and reports
    // success.
    if (!set)
        return true;
    GeometryObject* upperGum = nullptr;
    GeometryObject* lowerGum = nullptr;
    std::vector<GeometryObject*> upperTeeth;
    std::vector<GeometryObject*> lowerTeeth;
    // The lower jaw is not tried when the upper one fails. The scene's object list stays untouched
    // until both have succeeded.
    const bool clipped = ClipUpperJawByTeethContour(set, &upperGum, upperTeeth) &&
                         ClipLowerJawByTeethContour(set, &lowerGum, lowerTeeth);
    if (!clipped) {
        // A failure in the lower jaw also discards the finished upper gum and teeth, as none of
        // them has joined the scene yet.
        for (GeometryObject* object : {upperGum, lowerGum})
            ReleaseObject(object);
        for (const std::vector<GeometryObject*>* teeth : {&upperTeeth, &lowerTeeth}) {
            for (GeometryObject* tooth : *teeth)
                ReleaseObject(tooth);
        }
        return false;
    }

    std::vector<GeometryObject*>& objects = m_pGeometry->GetObjectList();
    // The old models leave the list before the new objects enter it, so this loop never meets a
    // new gum or tooth.
    for (auto it = objects.begin(); it != objects.end();) {
        GeometryObject* object = *it;
        const int id = object->GetObjectId();
        // A jaw's models are removed only when a gum replaces them; a jaw without a gum keeps its
        // models.
        if ((GeometryObjectTypes::IsMaxillaModelId(id) && upperGum) ||
            (GeometryObjectTypes::IsMandibleModelId(id) && lowerGum)) {
            // The object is taken out of the list but not deleted, because the recorded command
            // refers to it and undo needs it back.
            set->AddCommand(new ObjectCommand(set, ObjectCommand::Removed, m_pGeometry, object,
                                              object->GetParameters()));
            object->RemoveAllObservers();
            it = objects.erase(it);
        } else {
            ++it;
        }
    }
    auto add = [&](GeometryObject* object) {
        objects.push_back(object);
        set->AddCommand(new ObjectCommand(set, ObjectCommand::Added, m_pGeometry, object, object->GetParameters()));
    };
    // These two ids are passed on for a jaw that got no gum.
    int maxillaId = 0;
    int mandibleId = 0x10000;
    if (upperGum) {
        add(upperGum);
        maxillaId = upperGum->GetObjectId();
    }
    if (lowerGum) {
        add(lowerGum);
        mandibleId = lowerGum->GetObjectId();
    }
    for (GeometryObject* tooth : upperTeeth)
        add(tooth);
    for (GeometryObject* tooth : lowerTeeth)
        add(tooth);
    // The rebinding walks the scene's objects to find the teeth, so it has to come after they were
    // added.
    RebindMeasurements(mandibleId, maxillaId, set);
    m_pGeometry->SetSegmentationStage(ClippedStage, set);
    m_pGeometry->OrderObjects();
    return true;
}

bool GeometryJobContour::ClipUpperJawByTeethContour(History::HistorySet* set, GeometryObject** gum,
                                                    std::vector<GeometryObject*>& teeth)
{
    return JawClipper(*m_pGeometry, UpperJaw, set, m_FailedToothNames, m_FailedTeeth, [this] { StepProgress(); })
        .Clip(gum, teeth);
}

bool GeometryJobContour::ClipLowerJawByTeethContour(History::HistorySet* set, GeometryObject** gum,
                                                    std::vector<GeometryObject*>& teeth)
{
    return JawClipper(*m_pGeometry, LowerJaw, set, m_FailedToothNames, m_FailedTeeth, [this] { StepProgress(); })
        .Clip(gum, teeth);
}

// Works in two rounds: measurements that belong to a tooth in the scene are tied to that tooth's
// object, and all others are pointed at the jaw ids passed in.
void GeometryJobContour::RebindMeasurements(int mandibleId, int maxillaId, History::HistorySet* set)
{
    std::map<int, Measurements::Measurement*>& toothMeasurements = m_pGeometry->GetToothMeasurements();
    std::set<int> done;
    for (const GeometryObject* object : m_pGeometry->GetObjects()) {
        const int id = object->GetObjectId();
        if (!GeometryObjectTypes::IsToothId(id))
            continue;
        const int k = m_pGeometry->GetToothIndex(id);
        // A tooth owns up to two entries, at its index and 76 above it: for index 5 the keys are 5
        // and 81. Missing or null entries are skipped.
        for (int kind : {k, k + 76}) {
            const auto found = toothMeasurements.find(kind);
            if (found == toothMeasurements.end() || !found->second)
                continue;
            // The tooth's id is given for both jaws, so the measurement ends on this tooth
            // whichever jaw it refers to.
            found->second->ReplaceObject(id, id, set);
            done.insert(kind);
        }
    }
    // Keys handled above are left out; otherwise the jaw ids would overwrite the tooth ids just
    // set.
    for (auto& [kind, measurement] : toothMeasurements) {
        if (measurement && done.count(kind) == 0)
            measurement->ReplaceObject(mandibleId, maxillaId, set);
    }
    for (Measurements::Measurement* measurement : m_pGeometry->GetMeasurements())
        measurement->ReplaceObject(mandibleId, maxillaId, set);
    for (Measurements::CustomPlane* plane : m_pGeometry->GetCustomPlanes())
        plane->ReplaceObject(mandibleId, maxillaId, set);
    for (Measurements::GuideLine* line : m_pGeometry->GetGuideLines())
        line->ReplaceObject(mandibleId, maxillaId, set);
    // Measurements held by macro items are reached only through their programs, and an item may
    // have none.
    if (Measurements::MacroProgramList* programs = m_pGeometry->GetMacroPrograms()) {
        for (Measurements::MacroProgram* program : programs->GetPrograms()) {
            for (Measurements::MacroProgramItem* item : program->GetItems()) {
                if (item->GetMeasurement())
                    item->GetMeasurement()->ReplaceObject(mandibleId, maxillaId, set);
            }
        }
    }
}

void GeometryJobContour::AppendObjectToWorkMesh(const GeometryObject& object, std::vector<WorkFace>& faces,
                                                std::vector<WorkVertex>& vertices)
{
    // The offset is taken before this object's vertices are appended. With 100 vertices already
    // there, corner 5 becomes 105, the place its vertex gets in the second loop.
    const int offset = static_cast<int>(vertices.size());
    for (int f = 0; f < object.GetFaceCount(); ++f) {
        const Face& source = object.GetFaces()[f];
        WorkFace face(source.corners[0] + offset, source.corners[1] + offset, source.corners[2] + offset,
                      WorkFace::Unclassified);
        face.normal = source.normal;
        face.flags = source.flags;
        faces.push_back(face);
    }
    for (int v = 0; v < object.GetVertexCount(); ++v)
        vertices.emplace_back(Math::VectorD(object.GetVertices()[v].position),
                              Math::VectorD(object.GetVertices()[v].normal));
}

GeometryObject* GeometryJobContour::CreateObjectFromWorkMesh(std::vector<WorkFace>& faces,
                                                             const std::vector<WorkVertex>& vertices, int objectCode,
                                                             const GeometryObjectParameters& parameters,
                                                             Geometry* scene)
{
    // Only positions are handed on, not the working normals. They are copied in the same order and
    // none is left out, so the corner indices in faces stay valid.
    std::vector<ClipVertexD> positions;
    positions.reserve(vertices.size());
    for (const WorkVertex& vertex : vertices)
        positions.emplace_back(vertex.position);
    return GeometryObject::CreateObjectFromBooleanFaces(faces, positions, objectCode, parameters, {}, scene);
}

} // namespace Tovo::Geometry
