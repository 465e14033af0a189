// Scene operations that re-apply derived state (sections, implants, teeth on wires), step the
// set-up to its next required step, and rebuild the orders in which the tabs walk the teeth.

#include "tovo/geometry/Geometry.h"

#include "tovo/brackets/BracketTooth.h"
#include "tovo/contours/ToothContour.h"
#include "tovo/geometry/Face.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryObjectTypes.h"
#include "tovo/geometry/Vertex.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/geometry/HistoryCommandGeometry.h"
#include "tovo/implants/Implant.h"
#include "tovo/math/LineD.h"
#include "tovo/measurements/CustomPlane.h"
#include "tovo/utils/Log.h"

#include <new>

namespace Tovo::Geometry {

namespace {

// Tooth indices of one jaw in the order the tooth lists walk them: the right half from the
// midline outwards reversed (7..0), then the left half (8..15); the lower jaw from 16.
std::vector<std::uint32_t> JawToothOrder(bool upper)
{
    // For the lower jaw this gives 23..16, then 24..31.
    const std::uint32_t base = upper ? 0 : 16;
    std::vector<std::uint32_t> order;
    // The test comes before the decrement, so the body sees 7 down to 0. A test of i >= 0 would
    // never fail for an unsigned counter.
    for (std::uint32_t i = 8; i-- > 0;)
        order.push_back(base + i);
    for (std::uint32_t i = 8; i < 16; ++i)
        order.push_back(base + i);
    return order;
}

// Appends first, first - 1, ..., last (descending) or first, ..., last (ascending).
void AppendRun(std::vector<std::uint32_t>& list, std::uint32_t first, std::uint32_t last)
{
    // Equal ends take this branch and append the code once.
    if (first >= last) {
        // Starting one above first lets the run reach 0 without wrapping: for 7 and 0, code starts
        // at 8, the body sees 7..0, and the loop stops when the test finds 0.
        for (std::uint32_t code = first + 1; code-- > last;)
            list.push_back(code);
    } else {
        for (std::uint32_t code = first; code <= last; ++code)
            list.push_back(code);
    }
}

} // namespace

// ----------------------------------------------------------------------------------------------
bool Geometry::UpdateTeethOnWires(bool threaded, int option, History::HistorySet* set)
{
    // The request is passed in members because neither CalculateTeethOnWires nor RunOwnJob takes
    // arguments; they must be filled before either call.
    m_TeethOnWiresThreaded = threaded;
    m_TeethOnWiresOption = threaded ? option : 0;
    m_TeethOnWiresSet = set;
    // This path returns the result of the calculation and leaves the refresh to the caller. The
    // job path below refreshes the scene itself and returns true.
    if (!threaded)
        return CalculateTeethOnWires();
    m_JobKind = TeethOnWiresJob;
    RunOwnJob();
    UpdateGeometry();
    UpdateState();
    return true;
}

// ----------------------------------------------------------------------------------------------
void Geometry::RecutSections(History::HistorySet* set)
{
    // The earlier cuts are undone first, so that the planes are applied again to restored objects
    // and not to parts already cut.
    RestoreSectionedObjects(set, true);
    // Copies: cutting may not change the list, but the planes must be walked as they were.
    const auto planes = m_Parameters.sectionPlanes;
    for (const std::shared_ptr<Measurements::CustomPlane>& plane : planes) {
        if (!plane)
            continue;
        Math::Point points[3];
        for (int p = 0; p < 3; ++p)
            plane->GetPlanePoint(p, points[p]);
        // Each plane cuts what the list shows at that moment, so the order of the planes matters.
        // SectionObjects cuts nothing when set is null.
        SectionObjects(points[0], points[1], points[2], set);
        // A cut puts the first part in the list; a plane whose side was flipped needs the swap to
        // show the other part. It has to happen before the next plane cuts.
        if (plane->IsSideInterchanged())
            InterchangeCutParts(set);
    }
}

// ----------------------------------------------------------------------------------------------
void Geometry::ReapplySections(History::HistorySet* set)
{
    // RecutSections does not refresh anything, so this wrapper does it once after the last plane.
    RecutSections(set);
    UpdateState();
    UpdateGeometry();
}

// ----------------------------------------------------------------------------------------------
void Geometry::RegenerateImplants()
{
    for (Implants::Implant* implant : m_Implants) {
        // A failed implant is logged and the loop goes on, so one failure does not hold back the
        // others.
        if (implant && !implant->Generate())
            Utils::WriteLog("Geometry::RegenerateImplants implant not rebuilt (1)");
    }
    UpdateGeometry();
}

// ----------------------------------------------------------------------------------------------
void Geometry::NotifyImagesChanged()
{
    m_LateralPictureReload = true;
    m_PicturePlanesReload = true;
    UpdateDrawing();
}

// ----------------------------------------------------------------------------------------------
void Geometry::NextRequiredSetupStep()
{
    const std::vector<int>& steps = m_Parameters.requiredSetupSteps;
    // The fallback when no required step lies ahead: the last one, or 0 for an empty list.
    int next = steps.empty() ? 0 : steps.back();
    for (int step : steps) {
        // The first larger step wins, so the list has to be in ascending order. With steps 4, 9
        // and 15, step 9 leads to 15, and 15 stays at 15.
        if (step > m_Parameters.setupStep) {
            next = step;
            break;
        }
    }
    GoToRequiredSetupStep(next);
}

// ----------------------------------------------------------------------------------------------
void Geometry::PreviousRequiredSetupStep()
{
    int previous = 0;
    for (int step : m_Parameters.requiredSetupSteps) {
        // There is no break: the last smaller step wins, which in an ascending list is the
        // nearest. With 4, 9 and 15, step 15 goes back to 9, and step 4 goes to 0.
        if (step < m_Parameters.setupStep)
            previous = step;
    }
    GoToRequiredSetupStep(previous);
}

// ----------------------------------------------------------------------------------------------
void Geometry::GoToRequiredSetupStep(int step)
{
    // The same step an articulator move makes: a snapshot, with the distance map switched off
    // after it (undo shows the map again).
    RecordArticulatorStep();
    m_Parameters.toothEditing = false;
    m_Parameters.setupStep = step;
    StateModified();
    UpdateDrawing();
    UpdateState();
}

// ----------------------------------------------------------------------------------------------
void Geometry::UpdateToothSequence()
{
    // Stages other than 0, 2, 3 and 4 leave the list empty, which SetCurrentContourView takes as
    // no tooth to select.
    m_ToothSequence.clear();
    const int stage = m_Parameters.segmentationStage;
    const int view = m_Parameters.contourView;
    auto pointCount = [this](std::uint32_t tooth) {
        const Contours::ToothContour* contour = GetToothContour(static_cast<int>(tooth));
        // A tooth without a contour counts as one with no points.
        return contour ? contour->GetPoints().size() : std::size_t(0);
    };
    if (stage == 0 || stage == 2) {
        // While contours are drawn, the jaw of a view lists every tooth; once they are defined
        // (views 3 and 4) only the teeth with a contour of more than three points.
        for (bool upper : {true, false}) {
            // Views 1 and 3 list the upper jaw and 2 and 4 the lower; any other view lists both,
            // upper first.
            const bool hidden = upper ? (view == 2 || view == 4) : (view == 1 || view == 3);
            if (hidden)
                continue;
            const bool needsContour = upper ? view == 3 : view == 4;
            for (std::uint32_t tooth : JawToothOrder(upper)) {
                // In views 3 and 4 a contour of three points is left out and one of four is
                // listed.
                if (!needsContour || pointCount(tooth) > 3)
                    m_ToothSequence.push_back(tooth);
            }
        }
    } else if (stage == 3 || stage == 4) {
        for (bool upper : {true, false}) {
            // View 5 keeps the upper jaw and view 6 the lower; other views keep both.
            if ((upper && view == 6) || (!upper && view == 5))
                continue;
            for (std::uint32_t tooth : JawToothOrder(upper)) {
                // One point is enough at these stages, unlike the limit in views 3 and 4.
                if (pointCount(tooth) > 0)
                    m_ToothSequence.push_back(tooth);
            }
        }
    }
}

// ----------------------------------------------------------------------------------------------
void Geometry::FillToothMeasurementSequence()
{
    std::vector<std::uint32_t>& list = m_ToothMeasurementSequence;
    // The runs below cover each code from 0 to 107 exactly once, 108 entries in all. A changed run
    // must keep this, or a code is walked twice or skipped.
    list.clear();
    list.push_back(75);
    AppendRun(list, 7, 0);
    AppendRun(list, 8, 15);
    AppendRun(list, 23, 16);
    AppendRun(list, 24, 47);
    // Codes 48 to 53 are written out because their order, with 49 before 48 and 53 before 52, is
    // not a plain run.
    for (std::uint32_t code : {49u, 48u, 50u, 51u, 53u, 52u})
        list.push_back(code);
    AppendRun(list, 83, 76);
    AppendRun(list, 84, 91);
    AppendRun(list, 99, 92);
    AppendRun(list, 100, 107);
    AppendRun(list, 54, 74);
}

// ----------------------------------------------------------------------------------------------
void Geometry::FillBracketToothSequence()
{
    m_BracketToothSequence.clear();
    for (bool upper : {true, false}) {
        for (std::uint32_t tooth : JawToothOrder(upper)) {
            const Brackets::BracketTooth* record = GetTooth(static_cast<int>(tooth));
            // Teeth without a record or without measurement points are passed over, so the list
            // can be empty.
            if (record && record->HasMeasurementPoints())
                m_BracketToothSequence.push_back(tooth);
        }
    }
}

// ----------------------------------------------------------------------------------------------
void Geometry::MergeJawMeshes(bool upper, std::vector<Face>& faces, std::vector<Math::LineD>& vertices) const
{
    // Whatever the caller's lists held is dropped, even if no mesh of the jaw is found.
    faces.clear();
    vertices.clear();
    std::vector<const GeometryObject*> jaw;
    std::size_t faceTotal = 0;
    std::size_t vertexTotal = 0;
    // The first pass picks the meshes and adds up their sizes, so that both lists are reserved
    // once before the copying.
    for (const GeometryObject* object : m_Objects) {
        if (!object)
            continue;
        const int id = object->GetObjectId();
        if (upper ? !GeometryObjectTypes::IsMaxillaModelId(id) : !GeometryObjectTypes::IsMandibleModelId(id))
            continue;
        jaw.push_back(object);
        faceTotal += static_cast<std::size_t>(object->GetFaceCount());
        vertexTotal += static_cast<std::size_t>(object->GetVertexCount());
    }
    faces.reserve(faceTotal);
    vertices.reserve(vertexTotal);
    for (const GeometryObject* object : jaw) {
        // Each mesh's corners address its own vertices: shift them past the meshes before it.
        const auto offset = static_cast<std::int32_t>(vertices.size());
        const Face* objectFaces = object->GetFaces();
        for (int f = 0; f < object->GetFaceCount(); ++f) {
            // A copy is shifted, so the object's own faces keep their indices.
            Face face = objectFaces[f];
            for (std::int32_t& corner : face.corners)
                corner += offset;
            faces.push_back(face);
        }
        const Vertex* objectVertices = object->GetVertices();
        // The vertices keep their order within the mesh, which the shifted corners rely on.
        for (int v = 0; v < object->GetVertexCount(); ++v)
            vertices.emplace_back(objectVertices[v]);
    }
}

} // namespace Tovo::Geometry
