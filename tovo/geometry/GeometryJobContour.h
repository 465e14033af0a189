#pragma once
// The job of the tooth segmentation: tooth contours, the jaws cut along them, the root cones.

#include "tovo/geometry/GeometryJob.h"
#include "tovo/geometry/WorkFace.h"
#include "tovo/geometry/WorkVertex.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Tovo::History {
class HistorySet;
}

namespace Tovo::Contours {
class GeometryObjectHelperData;
}

namespace Tovo::Geometry {

class GeometryObject;
struct GeometryObjectParameters;

/// Runs the chosen steps of the tooth segmentation on its scene, in a fixed order, recording
/// every change into one history set: a successful run becomes one undo step (pushed when the
/// job made the set itself and was asked to), a failed run is rolled back silently.
class GeometryJobContour : public GeometryJob
{
public:
    /// A job of the scene (may be null): no step chosen, no set, empty lists.
    explicit GeometryJobContour(Geometry* geometry);
    ~GeometryJobContour();

    GeometryJobContour(const GeometryJobContour&) = delete;
    GeometryJobContour& operator=(const GeometryJobContour&) = delete;

    /// Chooses the steps. With a set the job records into it and leaves it to the caller;
    /// without one it makes its own, which it pushes after a successful run when pushToHistory
    /// and it holds commands, and deletes otherwise. Call before the run.
    void SetSteps(bool finishContouring, bool clipTeeth, bool addCones, bool contourCurrentTooth, bool analyseModel,
                  bool fromMeasurementPoints, bool contourAllTeeth, History::HistorySet* set, bool pushToHistory);

    /// Runs the chosen steps: finish contouring, contours of all teeth, jaw clipping, root cones
    /// (only while nothing failed), the contour of the contour-edit tooth, the model check.
    void DoThreadJob() override;

    /// Names of the teeth whose clipping failed.
    std::vector<std::wstring> GetFailedToothNames() const { return m_FailedToothNames; }
    /// Tooth indices whose clipping failed, in the order of the names.
    std::vector<int> GetFailedTeeth() const { return m_FailedTeeth; }

    /// Appends the object's faces (corners offset past the vertices already there, normals and
    /// flags copied) and its vertices (positions and normals) to working arrays.
    static void AppendObjectToWorkMesh(const GeometryObject& object, std::vector<WorkFace>& faces,
                                       std::vector<WorkVertex>& vertices);
    /// A new object of the scene made of the unsplit working faces with the object code and the
    /// vertices they use, with the parameters; null when no face qualifies.
    static GeometryObject* CreateObjectFromWorkMesh(std::vector<WorkFace>& faces, const std::vector<WorkVertex>& vertices,
                                                    int objectCode, const GeometryObjectParameters& parameters,
                                                    Geometry* scene);

private:
    // Ticks the progress 100 times, then segmentation stage 3 recorded into set.
    void FinishContouring(History::HistorySet* set);
    // Draws the contour of the tooth index (-1: the contour-edit tooth) as the cheapest paths
    // between its points over the faces around the tooth, smoothed and put back on the surface,
    // and closes it; seeded from the tooth's measurement points when the job is. An already
    // closed contour counts as drawn. False, the contour as it was, when it cannot be drawn.
    bool CreateToothContourManualMode(History::HistorySet* set, int toothIndex);
    // The path-search data of the scene's object with the id, made on first need; null without
    // such an object.
    Contours::GeometryObjectHelperData* HelperData(int objectId);
    // True (and the result true) when a tooth of index 0-30 has all four measurement points and
    // a computed axis; otherwise the result false.
    bool AnalyseModel();
    // The snapshot the roll-back of a failed run restores: the parameter block and every
    // contour point.
    void RecordStartState(History::HistorySet* set);
    // Advances the progress by one, when there is one.
    void StepProgress();

    // Jaw clipping: cuts both jaws along the tooth contours into tooth objects and gum objects
    // that replace the jaw models in the scene, recorded into set; false when a jaw failed.
    bool ClipTeethByTeethContour(History::HistorySet* set);
    // Cuts the maxilla models (a working copy) into the gum and the tooth objects.
    bool ClipUpperJawByTeethContour(History::HistorySet* set, GeometryObject** gum, std::vector<GeometryObject*>& teeth);
    // Cuts the mandible models (a working copy) into the gum and the tooth objects.
    bool ClipLowerJawByTeethContour(History::HistorySet* set, GeometryObject** gum, std::vector<GeometryObject*>& teeth);
    // Points the measurements, planes and guide lines at the new objects.
    void RebindMeasurements(int mandibleId, int maxillaId, History::HistorySet* set);

    // Root cones: every tooth object's crown cleaned, completed toward the root and closed by a
    // root cone; the crowns as cut kept hidden per jaw; the contours leave the scene. False
    // without a set or when a jaw failed.
    bool AddCones(History::HistorySet* set);
    // The root cones of the upper teeth.
    bool AddConesToUpperTeeth(History::HistorySet* set);
    // The root cones of the lower teeth.
    bool AddConesToLowerTeeth(History::HistorySet* set);
    // The hidden merged copy of the upper (lower) jaw's crowns as they were cut, recorded into
    // set; false when the object cannot be made or filled.
    bool CreateUpperSubObjectCliped(History::HistorySet* set);
    bool CreateLowerSubObjectCliped(History::HistorySet* set);

    bool m_OwnsHistorySet = false;
    bool m_PushToHistory = false;
    bool m_ClipTeeth = false;
    bool m_AddCones = false;
    bool m_FinishContouring = false;
    bool m_ContourCurrentTooth = false;
    bool m_AnalyseModel = false;
    bool m_FromMeasurementPoints = false;
    bool m_ContourAllTeeth = false;
    History::HistorySet* m_HistorySet = nullptr;
    std::vector<std::wstring> m_FailedToothNames;
    std::vector<int> m_FailedTeeth;
    std::map<int, std::unique_ptr<Contours::GeometryObjectHelperData>> m_HelperData;
};

} // namespace Tovo::Geometry
