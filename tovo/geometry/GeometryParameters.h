#pragma once
// The undoable parameter block of a scene.

#include "tovo/geometry/DrillGuideRegion.h"
#include "tovo/geometry/VirtualSetup.h"
#include "tovo/math/GeometryObjectPoint.h"
#include "tovo/math/Matrix.h"
#include "tovo/math/Point.h"
#include "tovo/math/VolumePoint.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Tovo::Arches {
class Arch;
}
namespace Tovo::Math {
class ClippingPlane;
}
namespace Tovo::Measurements {
class Analyse;
class CustomPlane;
class Measurement;
}

namespace Tovo::Geometry {

/// The editable state of a scene that its items do not hold. The scene owns one by value; a
/// scene history command copies it whole and undo exchanges the copy with the live block; the
/// study file writes and reads the fields in this order. Angles in degrees, lengths in mm.
/// Copying copies every field; the two section vectors are copied as pointer lists (the planes
/// are owned by the scene).
struct GeometryParameters {
    /// Scene matrix, identity translated by (0, 0, 60).
    GeometryParameters();

    /// Whether a tooth-measurement kind is measured on the maxilla (0-15, 32-37, 44, 45, 48, 49,
    /// 53-64).
    static bool IsMaxillaToothMeasurement(int kind);
    /// Whether a tooth-measurement kind is measured on the mandible (16-31, 38-43, 46, 47,
    /// 50-52, 65-75).
    static bool IsMandibleToothMeasurement(int kind);

    float waferMaxillaHeight = 4.0f;
    float waferMandibleHeight = 4.0f;
    DrillGuideRegion drillGuideRegion;
    VirtualSetup virtualSetup;
    /// Cutting polyline picked on the models and the direction of the cutting shape.
    std::vector<Math::Point> cutPolylinePoints;
    Math::Point cutDirection;
    /// Matrix of the whole scene (world = extra x scene x object matrix).
    Math::Matrix sceneMatrix;
    /// Orientation (Frankfort-plane) points.
    std::vector<Math::GeometryObjectPoint> orientationPoints;
    /// Virtual articulator.
    Math::Point rightCondylePoint{45.0f, 25.0f, 36.0f};
    Math::Point leftCondylePoint{-45.0f, 25.0f, 36.0f};
    Math::Point incisalPoint{0.0f, -15.0f, 0.0f};
    float articulatorRotationAngle = 0.0f;
    float leftCondyleRotationAngle = 0.0f;
    float rightCondyleRotationAngle = 0.0f;
    float leftCondyleEminenceAngle = 40.0f;
    float rightCondyleEminenceAngle = 40.0f;
    float bothCondylesProtrusion = 0.0f;
    /// 1 about the left condyle, 2 about the right.
    int articulatorRotationMode = 1;
    int jawMotionFrameIndex = 0;
    int jawMotionRecordingIndex = 0;
    /// Pictures: the lateral X-ray of the articulator, the front X-ray and the picture planes.
    int currentImageIndex = -1;
    float xRayImagePositionY = 0.0f;
    float xRayImagePositionZ = 0.0f;
    float xRayImageRotation = 0.0f;
    int currentFrontXRayImageIndex = -1;
    float frontXRayImagePositionY = 0.0f;
    float frontXRayImagePositionX = 0.0f;
    float frontXRayImagePositionZ = 0.0f;
    float frontXRayImageRotation = 0.0f;
    int xRayPlaneImageIndices[5] = {-1, -1, -1, -1, -1};
    float xRayPlaneAngle = 60.0f;
    /// Manipulator offers rotation rings / moves the pivot.
    bool manipulatorRotate = false;
    bool manipulatorMovePivot = false;
    /// Current item: currentItemIsObject selects which of the two ids names it.
    int currentObjectId = -1;
    int currentGroupId = -1;
    int newObjectId = -1;
    bool currentItemIsObject = true;
    int currentMeasurementIndex = 0;
    int currentPlaneIndex = 0;
    /// The overbite or overjet measurement being picked (in the measurement list), or null; the
    /// switches of the two pick modes empty it, so that the next pick starts a new one.
    Measurements::Measurement* currentBiteMeasurement = nullptr;
    /// Key of the region note that painting writes.
    std::uint8_t currentRegionId = 0;
    /// The meshes are drawn, and picked, clipped by the two base planes (Geometry::GetBasePlanes).
    bool hideBases = false;
    int extraClipPlaneEnabled = 0;
    /// The jaws are drawn clipped by the occlusal section (maxilla by clip plane 1, mandible by 0).
    bool occlusalSection = false;
    /// Half section of the drawn meshes: 0 off, 1 keeps the positive-x half, any other value the
    /// negative-x half.
    int halfSectionSide = 0;
    /// Distance map: shown flag and kind (0 none, 1 occlusion, 2 collisions).
    bool distanceMapShown = true;
    int distanceMapKind = 0;
    int overbitePointCount = 0;
    int pickMode = 0;
    bool superimposeSeparately = false;
    int toothMeasurementKind = 0;
    Measurements::Analyse* currentAnalysis = nullptr;
    Arches::Arch* currentArch = nullptr;
    bool pickOption = false;
    /// Teeth segmentation stage: 0, 2, 3, 4, 5 (5 finished).
    int segmentationStage = 0;
    /// How the teeth are segmented: 0 automatically, 1 from contours drawn by hand.
    int segmentationMode = 0;
    /// Tooth indices 0-31; 99999 for none.
    int contourEditTooth = 99999;
    int currentToothIndex = 99999;
    int selectedBracketTooth = 99999;
    int currentImplantIndex = 0;
    bool showImplants = true;
    bool showAbutments = false;
    bool showInserts = false;
    bool showSleeves = false;
    bool showImplantLayer9 = false;
    bool showScanBody = false;
    bool showImplantsSafetyZones = false;
    bool implantDisplayFlag1 = true;
    bool implantDisplayFlag2 = true;
    float insertDiameter = 0.0f;
    float insertHeightToStopper = 0.0f;
    bool teethOnWiresShown = false;
    bool checkCollisionsOnWires = true;
    int contourView = 0;
    /// Set-up steps the set-up tab requires, ascending.
    std::vector<int> requiredSetupSteps;
    float requiredMaxDistance = 1.0f;
    float requiredMaxRotation = 1.4f;
    int imageGamma = 100;
    int imageBrightness = 0;
    int imageContrast = 100;
    bool occlusionContactOnly = false;
    /// Set-up step shown; 100 = final position.
    int setupStep = 100;
    bool teethSegmented = false;
    int coneSize = 3;
    bool toothEditing = false;
    /// The occlusion map is computed again whenever the shown set-up step changes.
    bool autoUpdateOcclusion = false;
    bool showBrackets = false;
    bool showArches = false;
    /// The arch widths shown: upper 3-3 and 6-6, lower 3-3 and 6-6.
    bool showMaxillaWidth33 = true;
    bool showMaxillaWidth66 = true;
    bool showMandibleWidth33 = true;
    bool showMandibleWidth66 = true;
    bool contourTabShown = false;
    int savedSetupStep = 100;
    /// Copies of the custom planes used by object sections and their clipping records, shared
    /// between the scene and the parameter snapshots that hold them.
    std::vector<std::shared_ptr<Measurements::CustomPlane>> sectionPlanes;
    std::vector<std::shared_ptr<Math::ClippingPlane>> sectionClippingPlanes;
    Math::Point sectionReferencePoint;
    /// Scene (model) name.
    std::wstring name;
    bool softTissueSimulation = true;
    /// Wafer plane points: three picked plane points, then the four outline corners.
    std::vector<Math::Point> planePoints;
    /// Superimposition points picked on the comparison objects (object coordinates).
    std::vector<Math::GeometryObjectPoint> comparisonPoints;
    /// The matching superimposition points picked on the base model (scene coordinates).
    std::vector<Math::VolumePoint> basePoints;
    /// Spacing of the set-up teeth by object id: minimum distance, stripping of side 1 and of
    /// side 2.
    std::map<int, std::array<float, 3>> toothSpacing;
    /// Eight lengths the Cracow analysis measured before the set-up, in the analysis's order.
    std::array<float, 8> beforeSetupLengths{};
};

} // namespace Tovo::Geometry
