#pragma once
// The 3D scene of one model: its items, its undoable parameter block and the hub of its change
// notifications.
//
// The class is large, so its public part is grouped by area, each area opened by a banner that
// names the source implementing it. Areas, in order:
//   Construction, container and ownership ..... Geometry.cpp
//   Painting in the 3D view ................... Geometry_Paint.cpp
//   Notifications and observers ............... Geometry_Notify.cpp
//   Registry, look-ups and current item ....... Geometry_Registry.cpp
//   Groups .................................... Geometry_Groups.cpp
//   Locks ..................................... Geometry_Locks.cpp
//   Digest and distance maps .................. Geometry_Digest.cpp
//   Jobs ...................................... Geometry_Jobs.cpp
//   Collision ................................. Geometry_Collision.cpp
//   Model file and jaw mesh loaders ........... Geometry_ModelFile.cpp, Geometry_JawMeshLoaders.cpp
//   Model import .............................. Geometry_Import.cpp
//   Jaw-motion import, tooth-measurement upkeep  Geometry_JawMotion.cpp, Geometry_ToothMeasurements.cpp
//   Contact distances, queries, wafer plane ... Geometry_ContactDistances.cpp, Geometry_SceneQueries.cpp,
//                                               Geometry_WaferPlane.cpp
//   Display switches, model-file replacement,
//   clip region ............................... Geometry_DisplaySwitches.cpp, Geometry_ModelFileObjects.cpp,
//                                               Geometry_ClipRegion.cpp
//   Parameter setters, current item, removal,
//   coordinate system, transforms ............. Geometry_ParameterSetters.cpp, Geometry_CurrentItem.cpp,
//                                               Geometry_Removal.cpp, Geometry_CoordinateSystem.cpp,
//                                               Geometry_Transforms.cpp
//   3D view manipulators, tooth spacing ....... Geometry_ViewManipulators.cpp, Geometry_ToothSpacing.cpp
// The member data at the end of the class follows the same order.

#include "tovo/arches/FiorelliArch.h"
#include "tovo/geometry/GeometryGroupObserver.h"
#include "tovo/geometry/GeometryObjectObserver.h"
#include "tovo/geometry/FindBestOcclusionParameters.h"
#include "tovo/geometry/GeometryParameters.h"
#include "tovo/geometry/Text3D.h"
#include "tovo/geometry/UnreadRecord.h"
#include "tovo/history/HistoryUpdateCounter.h"
#include "tovo/images/ExternalImageObserver.h"
#include "tovo/images/InternalImageObserver.h"
#include "tovo/math/BoundingBox.h"
#include "tovo/math/Matrix.h"
#include "tovo/math/Plane.h"
#include "tovo/math/Point.h"
#include "tovo/math/Point4.h"
#include "tovo/namedmatrices/NamedMatricesManager.h"
#include "tovo/opengl/BigImage.h"
#include "tovo/opengl/BigImageWithMatrix.h"
#include "tovo/utils/ThreadJob.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Tovo::History {
class HistorySet;
}
namespace Tovo::History::Geometry {
class HistoryCommandGeometryObject;
}
namespace Tovo::Utils {
class Progress;
}
namespace Tovo::Arches {
class ArchCurve;
class ArchMandible;
class ArchMaxilla;
}
namespace Tovo::Brackets {
class BracketTooth;
class ToothPrescription;
}
namespace Tovo::Cephalometry {
class Cephalometry;
}
namespace Tovo::Contours {
class ToothContour;
}
namespace Tovo::Images {
class InternalImage;
}
namespace Tovo::Implants {
class Implant;
class ImplantSettings;
}
namespace Tovo::Geometry::Importers {
struct ImportParameters;
}
namespace Tovo::Math {
struct Color;
struct LineD;
class MD5;
struct Plane;
}
namespace Tovo::Measurements {
class AirwaysMeasurement;
class Analyse;
class CustomPlane;
class GuideLine;
class GuideLine2D;
class MacroProgramList;
class ReferencePointMeasurement;
class Measurement;
class Symetry;
}
namespace Tovo::Notes {
class RegionNote;
}
namespace Tovo::Studies {
class RusianCardData;
class Study;
}
namespace Tovo::Zebris {
class Zebris;
}

namespace Tovo::Geometry {

class ArticulatorTransform;
class AttachedFile;
enum class DrillGuideStep : int;
struct FindBestOcclusionStepData;
class GeometryAttachementFile;
struct Face;
class GeometryGroup;
class GeometryObject;
class GeometryObserver;
class Grid;
struct MissingTexture;
class Moveable;
class Selection;

/// The 3D scene of one model of a study: the jaw meshes, groups and everything planned on them.
/// It owns its items, passes their notifications on (filtered) to its observers and runs its own
/// long computations as a thread job. A scene is never subclassed.
class Geometry : public GeometryObjectObserver,
                 public GeometryGroupObserver,
                 public History::HistoryUpdateCounter,
                 public Utils::ThreadJob,
                 public Images::InternalImageObserver,
                 public Images::ExternalImageObserver,
                 public NamedMatrices::NamedMatricesManager {
public:
    /// Number of picture planes placed around the model.
    static constexpr int PicturePlaneCount = 5;
    /// Number of analyses every scene holds.
    static constexpr int AnalyseCount = 10;
    /// Tooth indices run from 0 to ToothCount - 1.
    static constexpr unsigned ToothCount = 32;
    /// GetToothIndexOfObjectId's answer for an id that is no tooth.
    static constexpr unsigned NoToothIndex = 99999;

    // ==== Construction, container and ownership (Geometry.cpp) ====

    /// Builds an empty scene with its analyses, arches, grid, selection and picture planes.
    Geometry();
    /// Empties the scene with Clear and frees everything it owns.
    ~Geometry() override;

    Geometry(const Geometry&) = delete;
    Geometry& operator=(const Geometry&) = delete;

    /// Deletes or releases every implant, bracket tooth, tooth contour, object, group, measurement,
    /// reference plane, picture, region note and attached file; no history, no notification.
    void Clear();
    /// Switches UpdateState, UpdateGeometry and StateModified off (true) or on again.
    void SetNotificationsOff(bool off);
    /// Whether UpdateState, UpdateGeometry and StateModified are switched off.
    bool AreNotificationsOff() const;

    /// The undoable parameter block (scene commands capture and restore it whole).
    GeometryParameters& GetParameters();
    /// The undoable parameter block.
    const GeometryParameters& GetParameters() const;
    /// Replaces the parameter block whole (scene commands only).
    void SetParameters(const GeometryParameters& parameters);

    /// The meshes in ascending id order (the scene holds one reference of each).
    const std::vector<GeometryObject*>& GetObjects() const;
    /// The meshes, editable: history commands put removed meshes back and take them out.
    std::vector<GeometryObject*>& GetObjectList();
    /// Sorts the mesh list by ascending id, ids compared as unsigned 32-bit numbers.
    void OrderObjects();
    /// The groups in creation order (owned).
    const std::vector<GeometryGroup*>& GetGroups() const;
    /// The groups, editable: history commands put removed groups back and take them out.
    std::vector<GeometryGroup*>& GetGroupList();
    /// Meshes kept aside while teeth are segmented (the scene holds one reference of each).
    std::vector<GeometryObject*>& GetObjectSnapshot();
    /// The orthodontic analyses, in their fixed order (owned).
    const std::vector<Measurements::Analyse*>& GetAnalyses() const;
    /// The arch of the upper jaw.
    Arches::ArchMaxilla* GetMaxillaArch() const;
    /// The arch of the lower jaw.
    Arches::ArchMandible* GetMandibleArch() const;
    /// The editable arch curve of the upper jaw.
    Arches::ArchCurve* GetUpperArchCurve() const;
    /// The editable arch curve of the lower jaw.
    Arches::ArchCurve* GetLowerArchCurve() const;
    /// The scene grid.
    Grid* GetGrid() const;
    /// The Fiorelli arch.
    Arches::FiorelliArch& GetFiorelliArch();
    /// The bracket prescription of the teeth's final positions (null only when memory ran out).
    const Brackets::ToothPrescription* GetToothPrescription() const { return m_ToothPrescription.get(); }
    /// The state of the 3D-text tool.
    Text3D& GetText3D();
    /// The symmetry analysis.
    Measurements::Symetry* GetSymetry() const;
    /// The measurement programs.
    Measurements::MacroProgramList* GetMacroPrograms() const;
    /// Picture plane 0..4 (null for another index).
    OpenGL::BigImageWithMatrix* GetPicturePlane(int index);
    /// Picture 0..2 drawn as textured tiles (null for another index).
    OpenGL::BigImage* GetBigImage(int index);
    /// The pictures (owned).
    std::vector<Images::InternalImage*>& GetInternalImages();
    /// The implants (owned).
    std::vector<Implants::Implant*>& GetImplants();
    /// The free measurements (owned).
    std::vector<Measurements::Measurement*>& GetMeasurements();
    /// The reference planes (owned).
    std::vector<Measurements::CustomPlane*>& GetCustomPlanes();
    /// The guide lines (their creators own them).
    std::vector<Measurements::GuideLine*>& GetGuideLines();
    /// The 2D guide lines (their creators own them).
    std::vector<Measurements::GuideLine2D*>& GetGuideLines2D();
    /// The airway measurements (owned).
    std::vector<Measurements::AirwaysMeasurement*>& GetAirwaysMeasurements();
    /// The tooth measurements by measurement kind (owned).
    std::map<int, Measurements::Measurement*>& GetToothMeasurements();
    /// The region notes by key 0..254 (owned).
    std::map<std::uint8_t, Notes::RegionNote*>& GetRegionNotes();
    /// The attached files (owned).
    std::vector<AttachedFile*>& GetAttachedFiles();
    /// The attachments of the notes tab (owned).
    std::vector<GeometryAttachementFile*>& GetAttachementFiles() { return m_AttachementFiles; }
    /// The study-file records of this scene that could not be read, in file order; the study
    /// writes them back unchanged when it saves the scene.
    std::vector<UnreadRecord>& GetUnreadRecords() { return m_UnreadRecords; }
    /// As above, read-only.
    const std::vector<UnreadRecord>& GetUnreadRecords() const { return m_UnreadRecords; }
    /// The tooth contours by tooth index (owned).
    std::map<int, Contours::ToothContour*>& GetToothContours();
    /// The bracket teeth by tooth index (owned).
    std::map<int, Brackets::BracketTooth*>& GetBracketTeeth();
    /// The two tooth-contour work buffers (owned, null when not filled); Clear frees them.
    void SetToothContourBuffers(std::vector<std::uint8_t>* first, std::vector<std::uint8_t>* second);
    /// Tooth-contour work buffer 0 or 1 (null when not filled).
    std::vector<std::uint8_t>* GetToothContourBuffer(int index) const;
    /// The saved copies 0 and 1 of the tooth-contour map (owned).
    std::map<int, Contours::ToothContour*>& GetSavedToothContours(int index);
    /// Whether the scene belongs to a comparison study (its jaws use the additional id ranges).
    bool IsComparisonScene() const;
    /// Marks the scene as one of a comparison study.
    void SetComparisonScene(bool comparison);
    /// Whether the maxilla is shown.
    bool IsMaxillaVisible() const;
    /// Whether the mandible is shown.
    bool IsMandibleVisible() const;
    /// Shows or hides the jaws (no history).
    void SetJawsVisible(bool maxilla, bool mandible);
    /// Stores the grid flag of the view being painted (each 3D view passes its own).
    void SetGridShown(bool shown);
    /// Whether the view being painted shows the grid.
    bool IsGridShown() const;
    /// The head-orientation matrix (natural head position) whose rotation and translation the
    /// fixed views of the 3D view undo: the scene matrix, which the orientation tab sets.
    const Math::Matrix& GetOrientationMatrix() const;
    /// Both images-changed flags; painting reads and lowers them.
    void GetImagesChanged(bool& first, bool& second) const;
    /// Lowers both images-changed flags.
    void ResetImagesChanged();
    /// Marks the picture textures for rebuilding before the next painting.
    void SetPictureTexturesStale();
    /// The meshes, in list order, as the items the named matrices place.
    std::vector<NamedMatrices::NamedMatricesOwner*> GetNamedMatricesOwners() override;
    /// Chooses the initial named matrix with a parameter snapshot, dropping the set-up's contacts;
    /// without a set as its own undo step, then StateModified, UpdateGeometry and UpdateState.
    void SetInitialMatrix(std::uint32_t id, History::HistorySet* set) override;
    /// The same for the final named matrix.
    void SetFinalMatrix(std::uint32_t id, History::HistorySet* set) override;

    // ==== Painting in the 3D view (Geometry_Paint.cpp) ====

    /// The object pass: the visible meshes with ids in [idMin, idMax] (unsigned), opaque ones
    /// first, then the transparent ones twice (without and with depth writes), transparent teeth
    /// last; a GL context must be current with the view's matrices loaded.
    void PaintObjects(std::uint32_t idMin, std::uint32_t idMax);
    /// A cone along +z: base circle of radius at z = 0, apex at height; normals towards the axis.
    static void PaintCone(float radius, float height, int segments);
    /// An open tube along +z from bottomRadius at z = 0 to topRadius at z = height.
    static void PaintTruncatedCone(float bottomRadius, float topRadius, float height, int segments);
    /// Three arrows from (x, y, z) under the scene matrix: z yellow, -x blue, -y red; the hidden
    /// parts dimmed first, then the visible ones; leaves the depth function at GL_LESS.
    void PaintAxesGizmo(float x, float y, float z, float length, float coneRadius, float coneHeight);
    /// The world axes under the scene matrix in the view-axis colours, 100 mm long.
    void PaintCoordinateAxes();
    /// A label beside point (current GL frame) through the observers' DrawTextNormalized;
    /// colour 0xRRGGBB; style 1 lifts it clear of a sphere, style 2 writes it one text line below
    /// where style 1 would (for a second label whose point may lie behind the first one's).
    /// Restores the blend function.
    void PaintTextAtPoint(const Math::Point& point, const std::wstring& text, int colour, int style);
    /// The points of the current object's selected faces and, for three, the wafer guide lines.
    void PaintSelectedFacePoints();
    /// Crosses, spheres and numbered labels at the orientation points.
    void PaintOrientationPoints();
    /// While points are picked on the current object (pick mode 31): the points picked so far,
    /// joined, crossed, balled and numbered.
    void PaintPickedObjectPoints();
    /// The registration points on the meshes, joined in red and numbered.
    void PaintRegistrationModelPoints();
    /// The registration points in the volume, joined in green and numbered.
    void PaintRegistrationVolumePoints();
    /// The wafer plane through the first three picked points and its slab.
    void PaintWaferPlanes();
    /// The cut polygon, its extrusion, the rotation rings and the preview wall.
    void PaintCutShape();
    /// Condyles, incisal point and eminence lines while the articulator tab is active.
    void PaintArticulator();
    /// The five picture planes, loading their pictures first when asked to.
    void PaintPicturePlanes();
    /// The lateral and front X-ray pictures while the articulator or cephalometry tab is active
    /// and fewer than three points are picked, loading them first when asked to.
    void PaintXRayPictures();
    /// The 2D guide lines (aspect = view width / height) while measurements are edited.
    void PaintGuideLines2D(float aspect);
    /// Every airway measurement.
    void PaintAirwaysMeasurements();
    /// Measurements, custom planes, guide lines and the edited program, by the active tab.
    void PaintMeasurements();
    /// The current analysis' measurements or the symmetry, while the analysis tab is active.
    void PaintAnalysis();
    /// Every visible implant at opacity, while implants are shown in their tabs.
    void PaintImplants(float opacity);
    /// The tooth-number labels of the visible implants, under the same conditions.
    void PaintImplantLabels();
    /// The current implant's manipulator, where the implants tab lets it be used.
    void PaintImplantManipulator(bool rotateMode);
    /// The manipulator of the current group or object where it may be moved.
    void PaintManipulator(bool rotateMode, bool waxUpOnly);
    /// The region-note markers for a view of width x height while the notes tab is active.
    void PaintRegionNotes(int width, int height);
    /// The tooth contours of the shown jaws while the contour tab is active in segmentation
    /// stages 2 and 3.
    void PaintToothContours();
    /// The root-cone axes of the contours of the shown jaws while the contour tab is active past
    /// segmentation stage 2.
    void PaintToothContourCurves();
    /// The current tooth's contour points and root-cone axis with a gizmo at each axis end, while
    /// the contour tab is active in segmentation stage 3.
    void PaintConeAxes();
    /// The arch curves of the shown jaws under their jaw matrices, while the arches tab shows.
    void PaintArches();
    /// The bracket teeth on their visible tooth meshes, while the brackets tab or the brackets
    /// switch shows them; under the brackets tab with their contours, handles and rings.
    void PaintBracketTeeth();
    /// The axis of the current tooth's bracket settings with a gizmo at each end, while Shift was
    /// held at the last selection.
    void PaintBracketAxes();
    /// Every highlighted mesh object that is ungrouped or in a visible group, at opacity, lit
    /// (the view's see-through step); leaves lighting off.
    void PaintHighlightedObjects(float opacity);
    /// The occlusion histogram as a curve over the contact distances with its axes and labels, in
    /// window pixels from (x, y) (y from the bottom).
    void PaintOcclusionHistogram(int x, int y);
    /// Counts of the last occlusion calculation's contact distances from -0.5 to 1.5 mm, one bin
    /// per 0.01 mm (Geometry_Occlusion.cpp).
    const std::array<std::int32_t, 200>& GetOcclusionHistogram() const { return m_OcclusionHistogram; }
    /// Runs the brackets tab's XML job for path behind the progress dialog (Geometry_Jobs.cpp).
    void SaveBracketsXml(const QString& path);
    /// Gives the bracket teeth of the chosen jaws the library behind the progress dialog ("Creating
    /// brackets set..."), as one undo step (none when no tooth was changed); with default
    /// positions the brackets go back to their default places. Then UpdateDrawing, UpdateState,
    /// StateModified; true.
    bool ApplySelectedLibraryToAllBrackets(int library, bool upper, bool lower, bool defaultPositions);
    /// Makes analysis index of the analyses list current as one undo step, starting its first
    /// tooth measurement (or symmetry picking); then UpdateState and UpdateDrawing. An index
    /// outside the list changes nothing (Geometry_PickModeSwitches.cpp).
    void SetCurrentAnalysis(int index);

    // ==== Scene tool helpers (Geometry_ToolHelpers.cpp) ====

    /// Before the meshes are drawn: the wafer slab's clip planes 0 and 1 around the plane of the
    /// first three plane points, or the base planes (GetBasePlanes) while the bases are hidden or
    /// the occlusal section is on, in the current modelview space.
    void SetSectionClipPlanes();
    /// Just before one mesh is drawn: switches on the clip planes that cut it (the wafer slab's
    /// lower plane for a mandible mesh, its upper one for the others; both base planes for every
    /// mesh while the bases are hidden, else the wafer's choice for the occlusal section; the
    /// half section for every mesh). False when the mesh is not drawn:
    /// anything but the jaws while a wafer plane exists, and anything but teeth at segmentation
    /// stage 5 then.
    bool ApplySectionClipPlanes(int objectId);
    /// After the meshes: switches off what SetSectionClipPlanes switched on.
    void ResetSectionClipPlanes();
    /// Unmarks every face painted with the region note of regionIndex, one face-flags command
    /// per mesh in one undo step; nothing without that note or without marked faces.
    void ClearRegion(unsigned char regionIndex);
    /// In pick mode 32, while a brush stroke goes on: the selection's pending brush changes as
    /// one undo step, which ends the stroke.
    void CommitFaceSelection();
    /// With exactly four orientation points: re-bases the scene (SetCoordinateSystem, one undo
    /// step) on the frame whose horizontal plane runs through the first three points and whose
    /// origin is where the line from point 2 to point 0 meets the plane through point 3 normal to
    /// it; nothing otherwise.
    void OrientByFrankfortPlane();
    /// For every bracket tooth with an axis: a point-to-point measurement from axis point 0 to
    /// axis point 1 under tooth-measurement kind 76 + tooth index, replacing an existing one.
    /// Unrecorded (the model-file reader builds a new scene). True.
    bool CreateToothAxisMeasurements();
    /// With the front-measurement setting on and axes on teeth 11 and 41: appends the "11-41"
    /// measurement between their axis points 0, unrecorded.
    void CreateMidlineMeasurement();

    // ==== Implant manipulator drags (Geometry_ImplantDrags.cpp) ====

    /// One move of a ring or arrow rotation of the current implant; first picks the ring under
    /// the cursor and records the drag's undo step. True when the move was applied.
    bool RotateCurrentImplant(const Math::Matrix& view, const Math::Point& cursor, const Math::Vector& viewMovement,
                              const Math::Vector& sceneMovement, bool first);
    /// One move of the current implant along the arrow picked at the first move.
    bool MoveCurrentImplantAlongAxis(const Math::Matrix& view, const Math::Point& cursor,
                                     const Math::Vector& sceneMovement, bool first);
    /// One move of the current implant's manipulator point.
    bool MoveCurrentImplantManipulatorPoint(const Math::Matrix& view, const Math::Point& cursor,
                                            const Math::Vector& sceneMovement, bool first);
    /// Ends a move or manipulator-point drag of the current implant; false when none runs.
    bool EndCurrentImplantMove();
    /// Ends a rotation drag of the current implant; false when none runs.
    bool EndCurrentImplantRotation();

    // ==== Point picking of the 3D view (Geometry_PointPicking.cpp) ====
    // (x, y) is a point of the view's picking frame and view maps scene coordinates into it.

    /// The nearest surface hit under (x, y): meshes whose id lies in [lowest, highest] and whose
    /// outermost item is visible, placed by view x articulator matrix x scene matrix, nearer than
    /// depth 10000; with the measurements tab or program editing on, the guide lines too. Nothing
    /// while the brackets or arches tab is shown. False when nothing is hit.
    bool ProjectToSurface(float x, float y, const Math::Matrix& view, Math::GeometryObjectPoint& point,
                          std::uint32_t lowest, std::uint32_t highest);
    /// The views' mesh pick: the nearest hit on the same meshes, placed the same way, in every
    /// tab, at any depth and without the guide lines. False when nothing is hit.
    bool PickObjectPoint(float x, float y, const Math::Matrix& view, Math::GeometryObjectPoint& point,
                         std::uint32_t lowest, std::uint32_t highest);
    /// The nearest hit of any visible mesh under (x, y): its depth into depth (100000 when none)
    /// and the point into point. False when nothing is hit.
    bool ProjectToNearestDepth(float x, float y, float& depth, const Math::Matrix& view,
                               Math::GeometryObjectPoint& point);
    /// The view-point pick of a click with point picking enabled: in pick mode 36 places the
    /// current 3D landmark of the current picture's analysis on the mesh; in pick mode 27 with
    /// the drill-guide tab shown gives the point of the region's plane whose shift to the
    /// working plane lies under the pointer; in the cephalometry modes places the picture point
    /// (PlaceCephalometryPoint) and answers false. True when point holds a point to add.
    bool PickViewPoint(float x, float y, const Math::Matrix& view, Math::Point& point);
    /// Places the picture point under (x, y) by the pick mode: a soft-tissue contour point (34;
    /// a new contour with Control held; or selects the nearest contour unless skipSelection),
    /// a help-line end (33), the erasure of the soft-tissue point within 0.5 (35; its whole
    /// contour with Control held), the current landmark followed by the next one as one undo
    /// step (any other mode). False when the pointer misses the picture; point then keeps its
    /// value.
    bool PlaceCephalometryPoint(float x, float y, const Math::Matrix& view, Math::GeometryObjectPoint& point,
                                bool keepSoftTissue, bool softTissue, bool skipSelection, bool nextPoint);
    /// The point of the current picture under (x, y) while the cephalometry tab is active, in the
    /// picture plane x = 0 of the analyses, with object id 0 and the quad's triangle (0 or 1);
    /// with insideOnly the pointer must lie on the picture. False otherwise.
    bool ProjectToPicture(float x, float y, const Math::Matrix& view, Math::GeometryObjectPoint& point,
                          bool insideOnly);
    /// With tooth-point placing on and tool context 1: the nearest visible mesh hit under (x, y)
    /// becomes the next reference point of the selected bracket tooth (and is written to point).
    void PickToothPoint(float x, float y, const Math::Matrix& view, Math::GeometryObjectPoint& point);
    /// Moves the mandible (id 0x10000) by 1 mm along x, unrecorded, while it does not collide
    /// with the maxilla (id 0); nothing when either is missing.
    void MoveUpToFirstContact();
    /// Turns the current custom plane about its own normal by degrees as one undo step; nothing
    /// without one.
    void RotateCurrentCustomPlane(float degrees);

    // ==== End of point picking ====

    // ==== Notifications and observers (Geometry_Notify.cpp) ====

    /// Repaint request, forwarded unless a history command applies.
    void UpdateDrawing() override;
    /// State change, forwarded unless notifications are off or a history command applies.
    void UpdateState() override;
    /// Mesh shapes changed; muted as UpdateState.
    void UpdateGeometry() override;
    /// The slice and volume views must refresh; forwarded unless a history command applies.
    void UpdateViews() override;
    /// The scene changed; forwarded unless notifications are off.
    void StateModified() override;
    /// The pictures changed: unless a history command applies, sends UpdatePictures, raises both
    /// images-changed flags and repaints.
    void UpdatePictures() override;
    /// Forwarded to every observer, never muted.
    void ShowCephalometryHelp(int pointIndex);
    /// Forwarded to every observer, never muted.
    void NotifyTabWidgets();
    /// Forwarded unless a history command applies.
    void SetViewCameraFit(Math::Point centre, Math::Point rotation, float zoom, History::HistorySet* set);
    /// Forwarded unless a history command applies.
    void SetViewCameraOfView(Math::Point centre, Math::Point rotation, float zoom, int viewIndex,
                             History::HistorySet* set);
    /// Forwarded unless a history command applies.
    void SetViewCamera(Math::Point centre, Math::Point rotation, float zoom, History::HistorySet* set);
    /// Forwarded unless a history command applies.
    void SetViewJawsOfView(bool maxilla, bool mandible, int viewIndex, History::HistorySet* set);
    /// Forwarded unless a history command applies.
    void SetViewJaws(bool maxilla, bool mandible, History::HistorySet* set);
    /// Asks every observer in turn; outputs left as they are while a history command applies.
    void GetViewCamera(Math::Point* centre, Math::Point* rotation, float* zoom);
    /// Forwarded to every observer, never muted.
    void DrawTextNormalized(float x, float y, const QString& text, int color);
    /// Forwarded to every observer, never muted.
    void DrawText(int x, int y, const QString& text, int color);
    /// The first observer's answer; 0 without observers.
    int GetTextWidth(const QString& text);
    /// Tells every observer that the current implant changed (never muted).
    void UpdateCurrentImplant(int index);
    /// Forwards an information for the user to every observer.
    void ShowInformation(const QString& title, const QString& text);
    /// Appends an observer; null is ignored, the same observer twice is called twice.
    void AddObserver(GeometryObserver* observer);
    /// The number of observers.
    int GetObserverCount() const;

    // ==== Registry, look-ups and current item (Geometry_Registry.cpp) ====

    /// Creates a mesh with this id, name and object matrix, observed by the scene and appended to
    /// the mesh list; null when it cannot be allocated. No history, no notification. An id that
    /// another mesh already has is replaced by the next free one (logged): ids name meshes
    /// everywhere, so two meshes never share one.
    GeometryObject* AddGeometryObject(int id, const std::wstring& name, const Math::Matrix& matrix = Math::Matrix());

    /// The first mesh with this id; null when none.
    GeometryObject* GetGeometryObject(int id) const;
    /// Every mesh, then every group, whose parent group id is groupId.
    std::vector<Moveable*> GetGroupMembers(int groupId) const;
    /// The meshes whose parent group id is groupId.
    std::vector<GeometryObject*> GetGroupObjects(int groupId) const;
    /// Number of meshes with parent group id -1.
    int GetUngroupedObjectCount() const;
    /// Number of hidden meshes with parent group id -1.
    int GetHiddenUngroupedObjectCount() const;
    /// Visible meshes plus visible groups with parent group id -1.
    int GetVisibleTopLevelItemCount() const;

    /// One more than the largest mesh id in use, never below 0x20001.
    int GetNextFreeObjectId() const;
    /// One more than the largest drill-guide id in use, never below 0x1F500.
    int GetNextFreeDrillGuideId() const;
    /// One more than the largest wafer id in use, never below 0x1F400.
    int GetNextFreeWaferId() const;
    /// The first unused id from id upwards within id's kind; GetNextFreeObjectId when the kind is
    /// exhausted or id is 0x20000 or above.
    int GetFreeObjectIdFrom(int id) const;

    /// Scene matrix x object matrix of the mesh (identity for -1 or an unknown id).
    Math::Matrix GetObjectSceneMatrix(int id) const;
    /// Scene matrix x the item's matrix; identity for null.
    Math::Matrix GetItemMatrix(const Moveable* item) const;
    /// Rotation angles and translation of the item's object matrix placed by the scene matrix;
    /// false for null.
    bool GetObjectTransform(const Moveable* item, Math::Point& rotation, Math::Point& position) const;

    /// The box of every mesh's own box corners, untransformed (cut parts use their uncut mesh).
    Math::BoundingBox GetLocalBoundingBox() const;

    /// The current object or group as an item; null when there is none.
    Moveable* GetCurrentItem() const;
    /// The names of what is selected, joined by ", ": the current mesh or group, then the
    /// current implant; empty when nothing is.
    std::wstring GetSelectionText() const;
    /// The current mesh when the current item is a mesh; null otherwise.
    GeometryObject* GetCurrentGeometryObject() const;
    /// The current group when the current item is a group; null otherwise.
    GeometryGroup* GetCurrentGroup() const;
    /// Whether the current item is a mesh, and its id (mesh or group id accordingly).
    void GetCurrentItemId(bool& isObject, int& id) const;
    /// Keeps the current item valid, recording a parameter snapshot into set (may be null) when
    /// it has to change it.
    void CheckCurrentItem(History::HistorySet* set);

    /// The mesh id of a tooth index (index >= 32 gives (index + 256) x 256).
    static int GetToothObjectId(unsigned toothIndex);
    /// The tooth index 0..31 of a mesh id; NoToothIndex for an id that is no tooth.
    static unsigned GetToothIndexOfObjectId(unsigned objectId);
    /// The tooth's mesh, else its jaw's model or gingiva mesh; null for an index of 32 or more.
    GeometryObject* GetObjectOfTooth(unsigned toothIndex) const;
    /// The bracket tooth stored under a tooth index; null when none.
    Brackets::BracketTooth* GetTooth(int toothIndex) const;
    /// The same as GetTooth.
    Brackets::BracketTooth* GetToothAt(int toothIndex) const;
    /// The bracket tooth of a mesh id; null when none.
    Brackets::BracketTooth* GetToothOfObject(int objectId) const;
    /// The tooth index of a mesh id when a bracket tooth is stored under it, else 0.
    int GetToothIndex(int objectId) const;
    /// The tooth contour stored under a tooth index; null when none.
    Contours::ToothContour* GetToothContour(int toothIndex) const;
    /// The same as GetToothContour.
    Contours::ToothContour* GetToothContourAt(int toothIndex) const;
    /// The tooth contour of a mesh id; null when none.
    Contours::ToothContour* GetToothContourOfObject(int objectId) const;
    /// The tooth index of a mesh id when a tooth contour is stored under it, else 0.
    int GetToothContourIndex(int objectId) const;
    /// How many contour points on each side of a dragged contour point follow it (0 to 10).
    int GetContourEditSpan() const { return m_ContourEditSpan; }
    /// Sets the contour edit span, clamped to 0-10; no history, no notification.
    void SetContourEditSpan(int span) { m_ContourEditSpan = span < 0 ? 0 : span > 10 ? 10 : span; }
    /// Makes tooth index the pending tooth selection: the next contour-tab point drag over a
    /// mesh makes it the contour-edit tooth, the current tooth and the selected tooth instead of
    /// moving a contour point (MouseDragPickedPoint). No history, no notification.
    void SetPendingToothSelection(int toothIndex) { m_PendingToothSelection = toothIndex; }
    /// Whether a tooth selection is pending.
    bool IsToothSelectionPending() const { return m_PendingToothSelection.has_value(); }

    /// The reference plane at index; null when out of range.
    Measurements::CustomPlane* GetCustomPlane(unsigned index) const;
    /// The reference plane at the current plane index; null when out of range.
    Measurements::CustomPlane* GetCurrentCustomPlane() const;
    /// The free measurement at the current measurement index; null when out of range.
    Measurements::Measurement* GetCurrentMeasurement() const;
    /// The guide line at index; null when out of range.
    Measurements::GuideLine* GetGuideLine(int index) const;
    /// The 2D guide line at index; null when out of range.
    Measurements::GuideLine2D* GetGuideLine2D(int index) const;
    /// The airway measurement at index; null when out of range.
    Measurements::AirwaysMeasurement* GetAirwaysMeasurement(int index) const;
    /// The region note under the low 8 bits of key; null when none.
    Notes::RegionNote* GetRegionNote(int key) const;
    /// The smallest unused key 0..254; false when all 255 are used.
    bool GetFreeRegionNoteKey(std::uint8_t& key) const;
    /// The implant at the current implant index; null when out of range.
    Implants::Implant* GetCurrentImplant() const;
    /// The current cephalometry (not owned, may be null).
    Cephalometry::Cephalometry* GetCurrentCephalometry() const;

    /// The scene's (model's) name.
    std::wstring GetName() const;
    /// The scene's note (the one the scene-start chunk carries).
    std::wstring GetNote() const;
    /// The text of the notes tab (the GEOMETRY_NOTES chunk), kept apart from the scene's note.
    const std::wstring& GetNotesText() const { return m_NotesText; }
    /// The progress object of the scene's jobs (may be null).
    Utils::Progress* GetProgress() const;
    /// The face selection.
    Selection* GetSelection() const;
    /// The jaw-motion recording; null when none.
    Zebris::Zebris* GetZebris() const;
    /// Replaces the jaw-motion recording pointer (no history; its command keeps the old one).
    void SetZebris(Zebris::Zebris* zebris);
    /// The code of the tool that has taken over the 3D view.
    int GetEditContext() const;
    /// The manipulator bit set (8, 16, 32: active rotation ring).
    int GetManipulatorRingFlags() const;
    /// Whether the items' manipulator handles are offered (rotation rings or pivot moving).
    bool IsManipulatorShown() const;

    /// Takes over a picture (null is ignored): records its adding at the end of the picture list
    /// into set (its own undo step without a set), makes the scene its only observer, appends it,
    /// sends UpdateState, with notifyPictures the picture notification, then StateModified.
    void AddInternalImage(Images::InternalImage* picture, History::HistorySet* set, bool notifyPictures);

    /// World matrix of the mesh with this id: articulator and registration x scene x object
    /// matrix; identity for -1 or an unknown id.
    void GetObjectMatrix(Math::Matrix& matrix, int id) const;
    /// As GetObjectMatrix; visible receives the mesh's visible flag (true for -1, false for an
    /// unknown id).
    void GetObjectMatrix(Math::Matrix& matrix, int id, bool& visible) const;
    /// matrix x articulator matrix of the mandible model x its object matrix (the mandible model,
    /// else the mandible gingiva); matrix unchanged when neither exists.
    void GetMandibleMatrix(Math::Matrix& matrix) const;
    /// matrix x the matrix a jaw's arches are drawn under: the articulator, registration and set-up
    /// motion of the jaw's model (else of its gingiva) and, for the lower jaw, that mesh's own
    /// matrix after it; matrix unchanged without such a mesh.
    void GetArchJawMatrix(bool upper, Math::Matrix& matrix) const;

    /// The box of every mesh's box corners under its world matrix (cut parts use their uncut
    /// mesh's box); the box at the origin without meshes.
    Math::BoundingBox GetBoundingBox() const;
    /// The box of the box corners, under their world matrices, of the meshes with first <= id <=
    /// last; count receives how many meshes were taken.
    Math::BoundingBox GetBoundingBoxOfIdRange(std::uint32_t first, std::uint32_t last, int& count) const;
    /// GetBoundingBoxOfIdRange over every mesh but one with id -1.
    Math::BoundingBox GetObjectsBoundingBox() const;
    /// As GetBoundingBoxOfIdRange for the visible meshes whose outermost group is visible (or
    /// that are ungrouped), each corner under view x world matrix.
    Math::BoundingBox GetVisibleBoundingBox(std::uint32_t first, std::uint32_t last, int& count,
                                            const Math::Matrix& view) const;
    /// As GetVisibleBoundingBox with every vertex of the meshes instead of their box corners.
    Math::BoundingBox GetVisibleExactBoundingBox(std::uint32_t first, std::uint32_t last, int& count,
                                                 const Math::Matrix& view) const;

    /// The first reference plane chosen for projecting free measurements; null when none.
    Measurements::CustomPlane* GetMeasurementsProjectionPlane() const;
    /// The first reference plane chosen for projecting maxilla tooth measurements; null when none.
    Measurements::CustomPlane* GetMaxillaTeethProjectionPlane() const;
    /// The first reference plane chosen for projecting mandible tooth measurements; null when none.
    Measurements::CustomPlane* GetMandibleTeethProjectionPlane() const;
    /// The first implant flagged as leading; null when none.
    Implants::Implant* GetLeadingImplant() const;
    /// The first implant flagged as leading abutment; null when none.
    Implants::Implant* GetLeadingAbutmentImplant() const;
    /// The cephalometry of the picture at the current picture index; null when out of range.
    Cephalometry::Cephalometry* GetCurrentImageCephalometry() const;
    /// Minimum tooth distance of a tooth mesh for the "Set minimum tooth distance" dialog:
    /// source 1 from the virtual set-up's contacts; source 2 the first (which 1) or second
    /// (which 2) addition of the Fiorelli arch when complete, else of the tooth's jaw curve;
    /// other sources 0.
    float GetMinimumToothDistance(int objectId, int source, int which) const;
    /// The text naming the current item and the current implant with its body sizes; the
    /// translated "None" when there is neither.
    std::wstring GetCurrentItemDescription() const;
    /// Whether the mesh list is not empty and its first mesh's active manipulator point is the second.
    bool IsFirstObjectSecondPointActive() const;
    /// The number of picked points of the current mesh; 0 when the current item is no mesh.
    unsigned GetCurrentObjectPickedPointCount() const;

    /// Cone size of the tooth-contour tools (0..10).
    int GetConeSize() const;
    /// The tooth-segmentation view 1..7.
    int GetContourView() const;
    /// The tooth-segmentation stage (0, 2..5; 5 finished).
    int GetSegmentationStage() const;
    /// Whether the tooth segmentation is finished (stage 5).
    bool IsSegmentationFinished() const { return m_Parameters.segmentationStage == 5; }
    /// How the teeth are segmented: 0 automatically, 1 manually.
    int GetSegmentationMode() const { return m_Parameters.segmentationMode; }
    /// Whether the teeth segmentation has run.
    bool IsTeethSegmented() const;
    /// The set-up step shown again when the set-up tab returns.
    int GetSavedSetupStep() const;
    /// count: entries of the required set-up steps; position: 1 + the index of the shown set-up
    /// step among them, 0 when it is not one of them.
    void GetSetupStepPosition(int& position, int& count) const;
    /// The option of the virtual set-up record.
    bool IsSetupRecordValid() const;
    /// Rotation angle of the lower jaw in the articulator.
    float GetArticulatorRotationAngle() const;
    /// Rotation angle about the left condyle.
    float GetLeftCondyleRotationAngle() const;
    /// Rotation angle about the right condyle.
    float GetRightCondyleRotationAngle() const;
    /// Protrusion of both condyles.
    float GetBothCondylesProtrusion() const;
    /// Index of the current frame within the current jaw-motion recording.
    int GetArticulatorSampleIndex() const;
    /// Index of the current jaw-motion recording.
    int GetArticulatorRecordingIndex() const;
    /// Eminence angle of the left condyle.
    float GetLeftEminenceAngle() const;
    /// Eminence angle of the right condyle.
    float GetRightEminenceAngle() const;
    /// Gamma of the pictures shown in the scene.
    int GetPictureGamma() const;
    /// Brightness of the pictures shown in the scene.
    int GetPictureBrightness() const;
    /// Contrast of the pictures shown in the scene.
    int GetPictureContrast() const;
    /// Whether the pick mode is the cephalometry tab's picking tool (35).
    bool IsCephalometryToolPickMode() const;
    /// Whether the occlusion map shows only the contacts.
    bool IsOcclusionOptionOn() const;
    /// Whether a tooth is being edited in the set-up.
    bool IsSetupToolOn() const;

    // ==== Groups (Geometry_Groups.cpp) ====

    /// Builds one group, as one undo step, from the visible ungrouped meshes that the jaw flags
    /// select and every visible top-level group; with bake the scene matrix is baked into the
    /// meshes' vertices. Null (nothing created or recorded) when no mesh or group is accepted.
    GeometryGroup* AddGroup(const QString& label, bool bake, bool upperJaw, bool lowerJaw);
    /// The first group with this id; null when none.
    GeometryGroup* GetGroup(int groupId) const;
    /// The rotation angles and position shared by every mesh of the group; false when they
    /// differ by more than 0.001 or the group has no mesh.
    bool GetGroupTransform(const GeometryGroup* group, Math::Point& rotation, Math::Point& position) const;
    /// The outermost group holding the item, or the item itself; a parent id that names no group
    /// (or closes a cycle) is repaired to -1.
    Moveable* GetOutermostItem(Moveable* item);
    /// The outermost group holding the item, or the item itself when ungrouped; null when a
    /// parent id names no group (or closes a cycle). Repairs nothing.
    Moveable* GetOutermostGroup(Moveable* item) const;
    /// The id of the item's outermost group; the item's own parent id when it is ungrouped.
    int GetItemGroupId(Moveable* item);
    /// As GetItemGroupId, through GetOutermostGroup.
    int GetOutermostGroupId(Moveable* item) const;
    /// The largest group id present plus one; 0 without groups.
    int GetNextFreeGroupId() const;

    // ==== Locks (Geometry_Locks.cpp) ====

    /// Creates (or replaces) the implants lock, open until the program ends; marks the study modified.
    void CreateImplantsLock(const QByteArray& password, const QByteArray& owner);
    /// Creates (or replaces) the object-movements lock, open until the program ends; marks the study modified.
    void CreateObjectMovementsLock(const QByteArray& password, const QByteArray& owner);
    /// Creates (or replaces) the object-grouping lock, open until the program ends; marks the study modified.
    void CreateObjectGroupingLock(const QByteArray& password, const QByteArray& owner);
    /// Whether the scene has an implants lock.
    bool HasImplantsLock() const;
    /// Whether the scene has an object-movements lock.
    bool HasObjectMovementsLock() const;
    /// Whether the scene has an object-grouping lock.
    bool HasObjectGroupingLock() const;
    /// Whether the implants lock is in force (present, not opened by password or by its owner).
    bool IsImplantsLocked() const;
    /// Whether the object-movements lock is in force.
    bool IsObjectMovementsLocked() const;
    /// Whether the object-grouping lock is in force.
    bool IsObjectGroupingLocked() const;
    /// Copy of the implants lock's password digest (empty when there is no lock).
    QByteArray GetImplantsLockPassword() const;
    /// Copy of the object-movements lock's password digest.
    QByteArray GetObjectMovementsLockPassword() const;
    /// Copy of the object-grouping lock's password digest.
    QByteArray GetObjectGroupingLockPassword() const;
    /// Digests the password entered for the implants lock; sends UpdateState and UpdateGeometry.
    void SetImplantsEnteredPassword(const QByteArray& password);
    /// Digests the password entered for the object-movements lock; sends UpdateState and UpdateGeometry.
    void SetObjectMovementsEnteredPassword(const QByteArray& password);
    /// Digests the password entered for the object-grouping lock; sends UpdateState and UpdateGeometry.
    void SetObjectGroupingEnteredPassword(const QByteArray& password);
    /// Digests the master password the main window holds (an empty text is none); the digest
    /// opens every lock whose owner digest it equals. Kept in memory only; sends nothing.
    void SetCurrentPasswordDigest(const QByteArray& password);
    /// The six stored lock texts in study-file order: the three lock digests (implants, object
    /// movements, object grouping), then the three owner digests in the same order.
    std::array<QByteArray, 6> GetStoredLockDigests() const;
    /// Restores the six stored lock texts (order as GetStoredLockDigests); entered digests are cleared.
    void SetStoredLockDigests(const std::array<QByteArray, 6>& digests);

    // ==== Digest and distance maps (Geometry_Digest.cpp) ====

    /// Values of the parameter block's distance-map kind.
    enum DistanceMapKind { NoDistanceMap = 0, OcclusionDistanceMap = 1, CollisionDistanceMap = 2 };

    /// Feeds the model into the accumulator: articulator values, scene matrix, every mesh, then
    /// every group (implants, measurements and names take no part); the caller finishes it.
    void CalculateMD5(Math::MD5& digest) const;
    /// Keeps the scene's current digest as the digest of the model as loaded (model file reader).
    void KeepModelDigest();
    /// Whether the scene's digest equals the one kept when the model was loaded.
    bool IsModelOriginal() const;
    /// Switches the occlusion map on or off, recording into set, or as its own undo step (with
    /// UpdateDrawing and UpdateState) when set is null.
    void CalculateOcclusionMap(bool on, History::HistorySet* set);
    /// Switches the collision map on or off as its own undo step; sends UpdateDrawing, UpdateState.
    void CalculateCollisionMap(bool on);
    /// Sets the occlusion map option (the parameter block's contacts-only switch) as one undo step
    /// and switches the occlusion map with it; nothing when the option already has the value.
    void ShowOcclusionMap(bool on);
    /// Shows the occlusion map for a printed report, remembering the shown flag; no history.
    void ShowOcclusionMapForPrinting();
    /// After printing: restores the shown flag saved by ShowOcclusionMapForPrinting and
    /// recomputes the collision map when that is the kind shown.
    void RestoreDistanceMapAfterPrinting();
    /// Whether the occlusion map is shown.
    bool IsOcclusionMapShown() const;
    /// While a map is shown, puts into set the command that recomputes it on undo and redo.
    void RecordDistanceMapUpdate(History::HistorySet* set);
    /// Hides the shown distance map without history (the set is not used).
    void ClearDistanceMapFlag(History::HistorySet* set);
    /// Rebuilds the manipulator axes of every mesh (after a study was loaded).
    void UpdateObjectsManipulatorAxes();
    /// Frees every mesh's distance colours and asks for a full rebuild of its vertex buffer.
    void ClearDistanceMapColors();

    // ==== Jobs (Geometry_Jobs.cpp) ====

    /// Job kinds of the scene's own job, read by DoThreadJob.
    enum JobKind { WaferJob = 0, ObjectsCutJob = 1, BestOcclusionJob = 2, OcclusionJob = 3, CollisionsJob = 4,
                   TeethOnWiresJob = 5 };
    /// The three options of the wafer job.
    struct WaferOptions {
        bool optionA = false;
        bool optionB = false;
        bool optionC = false;
    };

    /// Sets the runner of the scene's jobs (null: jobs run on the calling thread).
    void SetProgress(Utils::Progress* progress);
    /// Sets the runner and the progress text of the scene's own job.
    void SetProgressWithText(Utils::Progress* progress, const std::wstring& text);
    /// Runs the computation chosen by the scene's job kind; another kind does nothing.
    void DoThreadJob() override;
    /// The kind of the scene's last own job.
    int GetJobKind() const;
    /// The wafer job's last options.
    const WaferOptions& GetWaferOptions() const;
    /// The name of the wafer the wafer job creates.
    const std::wstring& GetWaferName() const;
    /// The last best-occlusion settings.
    const FindBestOcclusionParameters& GetBestOcclusionParameters() const;
    /// Stores which side of the objects cut stays visible (the surgery cut buttons pass true or false).
    void SetCutSide(bool side);
    /// The side of the objects cut that stays visible.
    bool GetCutSide() const;

    /// Builds a wafer from the plane points (at least three) with the text set by the caller;
    /// false without running when fewer than three plane points exist.
    bool CreateWafer(bool optionA, bool optionB, bool optionC, const std::wstring& name);
    /// Cuts the objects along the cut polyline on the stored cut side; the cut's result.
    bool CutObjects();
    /// Stores the cut side, then cuts along the cut polyline (Geometry_ObjectsCut.cpp); false,
    /// with nothing changed, for an empty line or a polyline whose middle segments cross the
    /// chord between its ends.
    bool CutBySurgeryPoints(bool side);
    /// Searches the best occlusion with these settings, then recomputes the occlusion.
    void FindBestOcclusion(const FindBestOcclusionParameters& parameters);
    /// Empties the occlusion-object set and runs the occlusion job.
    void StartOcclusionCalculation();
    /// Restricts the next occlusion run to the objects with these ids (empty: every jaw object);
    /// the others keep their distances and only get their colours and statistics rebuilt.
    void SetOcclusionObjects(const std::set<int>& ids);
    /// Runs the collision job.
    void StartCollisionCalculation();
    /// Pick mode 6 (Geometry_ObjectSplit.cpp): splits the picked mesh into the part connected to
    /// the picked face and the rest, shows the parts alone and ends the pick mode, as one undo step.
    void SplitObject(const Math::GeometryObjectPoint& point);
    /// After a superimposition point was added (to the model list when modelPointAdded, else to
    /// the volume list): when the newest complete pair and the pair before it lie more than 5 mm
    /// farther apart in one list than in the other, tells the user ("Suspicious points") and
    /// answers 1; else 0 (Geometry_SuspiciousPoints.cpp).
    int CheckSuspiciousPoints(bool modelPointAdded);
    /// While the occlusion map is shown: recomputes it on the calling thread (runner set aside),
    /// then sends UpdateDrawing and UpdateState.
    void RecalculateOcclusionIfShown();
    /// Builds a drill guide from the drill-guide region and adds it as one undo step; false when no
    /// guide was built. partial (may be null) receives whether some step failed on the way, and
    /// failedStep (may be null) the first step that failed.
    bool CreateDrillGuide(bool optionA, bool optionB, bool* partial, DrillGuideStep* failedStep = nullptr);
    /// Replaces the current object by a copy with holes cut by the implants; false when none was made.
    /// unchanged (may be null) receives the indices in the implant list of the visible implants
    /// whose hole could not be cut (the copy holds the other holes).
    bool CutObjectByImplants(std::vector<int>* unchanged = nullptr);
    /// Replaces the current object by a copy cut by (cut) or united with the implants' insert
    /// (inserts) or abutment layers; false when none was made. unchanged (may be null) receives the
    /// indices in the implant list of the visible implants whose layer could not be cut or added.
    bool CutObjectByInserts(bool cut, bool inserts, std::vector<int>* unchanged = nullptr);
    /// Prints the scene's medical card through the printed-card job into "<study file name without
    /// extension>_card.pdf" beside the study file; false when the study has no file path, the scene
    /// has no card, or the file could not be written.
    bool GenerateRusianCard(Studies::Study* study);
    /// The scene's medical-card record (owned by the scene; null while the scene has none).
    Studies::RusianCardData* GetRusianCardData() const;
    /// Gives the scene a medical-card record (may be null); the scene owns it and deletes the
    /// record it held before.
    void SetRusianCardData(Studies::RusianCardData* cardData);
    /// The card file path of a study path: in the study's folder, its file name without the last
    /// extension followed by "_card.pdf"; empty when that name is empty.
    static std::wstring GetRusianCardPath(const std::wstring& studyPath);
    /// Adds a new drill guide (taking ownership) under the next free drill-guide id as one undo
    /// step that also brings the drill-guide region and pick mode back; the region is cleared.
    void AddDrillGuide(GeometryObject* guide);
    /// Puts replacement (taking ownership) in the place of object as one undo step; the step
    /// keeps the old object. False (nothing changed) when object is not in the scene.
    bool ReplaceObject(GeometryObject* object, GeometryObject* replacement);
    /// Replaces the current object by its connected parts of at least faceThreshold faces under
    /// its id, name and colour, as one undo step (Geometry_SmallParts.cpp); false when no mesh
    /// came back.
    bool RemoveSmallObjects(int faceThreshold);
    /// The same, then improves the kept triangles (minimum angle in degrees, minimum edge length).
    bool OptimizeCurrentObject(int faceThreshold, double minimumAngle, double minimumEdge);
    /// Pick mode 37 (Geometry_Text3D.cpp): the 3D text goes onto the picked object, placed in
    /// front of the picked point seen with view, as one undo step; false when no object has the
    /// point's id or there is no text mesh.
    bool AddTextAtPoint(const Math::GeometryObjectPoint& point, const Math::Matrix& view);

    /// Wafer job body: creates the wafer object; false when none was made.
    bool CalculateWafer();
    /// Objects-cut job body: cuts the objects along the cut polyline; false when nothing was cut.
    bool CalculateObjectsCut();
    /// Best-occlusion job body (Geometry_BestOcclusion.cpp): moves the moving jaw to the best
    /// pose of the search grid as one undo step; false when the moving item is missing.
    bool CalculateBestOcclusion();
    /// Scores the pose of one record of the best-occlusion search (run on its worker threads
    /// while the search's job waits; reads the scene only).
    void SingleStepFindBestOcclusion(FindBestOcclusionStepData& record) const;
    /// Occlusion job body (Geometry_Occlusion.cpp): the jaw objects' occlusion distances, colours
    /// and distance-band statistics; the objects outside the jaws turn white.
    bool CalculateOcclusion();
    /// Collision job body (Geometry_Occlusion.cpp): red corners of crossing faces of two visible
    /// objects (parts of one group excepted), white elsewhere.
    bool CalculateCollisions();
    /// Teeth-on-wires job body (Geometry_TeethOnWires.cpp): lays the bracketed teeth of each jaw
    /// out along the jaw arch's form under its scale, from the form's middle towards both ends,
    /// writing each tooth's wire point, wire angle and (where computed) distance to the previous
    /// tooth. When the job was started with collision checks, neighbours that collide are pushed
    /// apart along the wire (0.2 mm steps, then 0.025 mm from the last colliding position), every
    /// bracket tooth's settings are recorded into the remembered set (a new undo step without
    /// one) and the progress counts the placed teeth. True.
    bool CalculateTeethOnWires();
    /// Where a tooth's mesh stands on its wire: its contact points' midpoint at the wire point,
    /// the contact line turned about z onto the wire's direction there.
    static Math::Matrix GetToothWirePlacement(const Brackets::BracketTooth& tooth);

    // ==== Collision (Geometry_Collision.cpp) ====

    /// Whether the meshes of two bracketed teeth collide as they stand on the wire
    /// (GetToothWirePlacement); false when either is no tooth mesh or lacks its contact points.
    bool CheckTeethOnWireCollision(int previousIndex, int index);
    /// True when a face of a and a face of b cross, each object placed by its world matrix;
    /// builds both box hierarchies first; false when either object is null.
    bool CheckObjectsCollision(GeometryObject* a, GeometryObject* b) const;
    /// Walk over boxA of a's hierarchy placed by matrixA and boxB of b's placed by matrixB:
    /// descends a's children first, then b's, and compares the faces of two leaves.
    static bool CheckBoundBoxesCollision(const GeometryObject* a, const Math::BoundingBox& boxA,
                                         const Math::Matrix& matrixA, const GeometryObject* b,
                                         const Math::BoundingBox& boxB, const Math::Matrix& matrixB);

    // ==== Model file and jaw mesh loaders (Geometry_ModelFile.cpp, Geometry_JawMeshLoaders.cpp) ====

    /// Reads a model file ("T3M", version 1, 3 or 4, then tagged chunks) into this new scene;
    /// true when every chunk was read and the integrity pass ran to the end.
    bool LoadTOVOFile(const std::wstring& path, Utils::Progress* progress);
    /// Reads the mesh chunk whose payload (size bytes) starts at the stream position, its header
    /// at chunkOffset: one object per object code; oldFaceLayout for 13-byte face records.
    bool LoadCompressedTOVOData(std::istream& stream, std::int32_t size, std::int64_t chunkOffset,
                                Utils::Progress* progress, bool oldFaceLayout);
    /// Reads one chunk of a version 3 or 4 model file (payload of size bytes at the stream
    /// position) by its id; true for an id without a reader.
    bool LoadTOVOChunk(std::istream& stream, std::int32_t id, std::int32_t size);
    /// The reader of a version 3 or 4 model file's chunk by its id; null when there is none.
    using ModelChunkReader = bool (*)(Geometry& scene, std::istream& stream, std::int32_t size);
    static ModelChunkReader FindModelChunkReader(std::int32_t id);
    /// Reads the picture chunk (6100, size bytes at the stream position): a picture kept in the
    /// scene, its bytes as stored; false with one log line when the record does not fit.
    bool LoadTOVOImageData(std::istream& stream, std::int32_t size);
    /// Reads the attached-file chunk (6400): a file attached to the model, stored inverted and
    /// kept plain; false with one log line when the record does not fit.
    bool LoadTOVOAttachedFile(std::istream& stream, std::int32_t size);
    /// Reads the regions chunk (5200): region notes under the smallest free keys, and the faces
    /// they cover painted with their keys; false with one log line when a record does not fit.
    bool LoadTOVORegions(std::istream& stream, std::int32_t size);
    /// Reads the tooth geometry chunk (770, records of 86 bytes): each record's fourth point
    /// becomes its object's tooth point; records of absent objects are dropped.
    bool LoadTOVOToothGeometry(std::istream& stream, std::int32_t size);
    /// Reads the object name and colour chunk (801, records of 50 bytes).
    bool LoadTOVOObjectNameAndColor(std::istream& stream, std::int32_t size);
    /// Reads the object state chunk (1400, records of 6 bytes): state 1 hides the object.
    bool LoadTOVOObjectState(std::istream& stream, std::int32_t size);
    /// Reads the grid chunk (5300): the grid's rotation and position in file axes.
    bool LoadTOVOGrid(std::istream& stream, std::int32_t size);
    /// Reads the X-ray picture plane chunk (2020): picture index and three placement values.
    bool LoadTOVOXRayImage(std::istream& stream, std::int32_t size);
    /// Reads the front X-ray picture plane chunk (2021): picture index and the first, second and
    /// fourth placement values.
    bool LoadTOVOFrontXRayImage(std::istream& stream, std::int32_t size);
    /// Reads the tooth contour chunk (6054): one contour on the faces of the mesh chunk; false
    /// when there was no mesh chunk or a face number lies beyond it.
    bool LoadTOVOToothContours(std::istream& stream, std::int32_t size);
    /// Reads the IPA value chunk (9991).
    bool LoadTOVOIPA(std::istream& stream, std::int32_t size);
    /// Reads the modification counter chunk (9998).
    bool LoadTOVOModificationCounter(std::istream& stream, std::int32_t size);
    /// Reads the arches chunk (2301): form, placement, scale, clipping and middle offset of the
    /// maxilla arch, then of the mandible arch.
    bool LoadTOVOArches(std::istream& stream, std::int32_t size);
    /// Reads the arch offsets chunk (5100): the two per-tooth offset sets of both arches.
    bool LoadTOVOArchesOffsets(std::istream& stream, std::int32_t size);
    /// Read the Fiorelli curve chunks (5000 upper, 5001 lower): points appended to the curve.
    bool LoadTOVOFiorelliArchUpper(std::istream& stream, std::int32_t size);
    bool LoadTOVOFiorelliArchLower(std::istream& stream, std::int32_t size);
    /// Reads the Fiorelli points chunk (5002): tagged points appended to tooth-point lists 0-3.
    bool LoadTOVOFiorelliArchPoints(std::istream& stream, std::int32_t size);
    /// Reads the lab brackets chunk (6020): one new bracket tooth per tooth position 0-31.
    bool LoadTOVOLabBrackets(std::istream& stream, std::int32_t size);
    /// Reads the axis-reverted chunk (6022): one flag per stored bracket tooth.
    bool LoadTOVOLabBracketsIsAxisRevert(std::istream& stream, std::int32_t size);
    /// Reads the reference points chunk (1236): reference and axis points of the stored bracket
    /// teeth, whose axes then count as computed.
    bool LoadTOVOLabBracketsReferencePoints(std::istream& stream, std::int32_t size);
    /// The ids of the chunks the last model file load passed over without a reader, in
    /// ascending order (none for a file whose chunks were all read).
    const std::vector<std::int32_t>& GetDroppedModelChunks() const { return m_DroppedModelChunks; }
    /// Reads one record by the layout ((kind, count) pairs ended by kind 0; kind 1 floats, 2
    /// 32-bit integers, others single bytes) into the digest; false when a read fails.
    static bool UpdateMD5FromStream(std::istream& stream, Math::MD5& digest, const int* layout);
    /// While a model file loads: for each face of its mesh chunk (file order), the face's index in
    /// its object after sorting; empty otherwise.
    const std::vector<int>& GetModelFileFaceIndices() const;
    /// While a model file loads: for each face of its mesh chunk (file order), its object's id.
    const std::vector<int>& GetModelFileFaceObjects() const;
    /// While a model file loads: for the k-th face of the object (file order) its sorted index;
    /// null when the load made no such object.
    const std::vector<int>* GetModelFileFaceOrder(int objectId) const;
    /// The file name of the model file the scene was read from (empty when none).
    const std::wstring& GetModelFileName() const;
    /// Imports a mesh file as the maxilla (every object gets id 0), replacing the old maxilla
    /// objects as one undo step; false (scene unchanged) when no importer takes the file or the
    /// import yields no object.
    bool LoadMaxillaFile(const std::wstring& path, const Importers::ImportParameters& options,
                         Utils::Progress* progress);
    /// The same as LoadMaxillaFile for the mandible (id 0x10000).
    bool LoadMandibleFile(const std::wstring& path, const Importers::ImportParameters& options,
                          Utils::Progress* progress);

    // ==== Model import (Geometry_Import.cpp) ====

    /// Imports the meshes of a mesh file as new objects at the end of the object list, each with
    /// an id of its own (objectId -1: the next free ids; else objectId for the first mesh and the
    /// name "Tooth: " + objectId), a name, the next named colour, the rotations of the options
    /// and, when set is given, one added-object command per mesh in it. False, with the scene
    /// and set untouched, when no importer takes the file or a mesh has no vertex or no face.
    bool ImportModelFile(const std::wstring& path, const Importers::ImportParameters* options,
                         Utils::Progress* progress, int objectId, const std::wstring& name,
                         History::HistorySet* set);
    /// The objects with texture coordinates but no texture image that the user has not been
    /// asked about yet, each with the question and file dialog texts for the user (the widget
    /// layer asks, then calls ResolveMissingTexture).
    std::vector<MissingTexture> CheckTextureFiles() const;
    /// The user's answer for one such object: the image at the path is loaded as its texture
    /// and its folder becomes the open folder; an empty path drops its texture coordinates; an
    /// image that cannot be read leaves them, and the object untextured. True when an image was
    /// loaded.
    bool ResolveMissingTexture(GeometryObject* object, const std::wstring& imagePath);
    /// Takes over every object of other (from the front of its list) with the scene as observer
    /// and owner, as one undo step; then sorts the object list by id. No notification.
    void AppendGeometryObjects(Geometry* other);
    /// Where imported meshes are placed: the inverse scene matrix turned by the options'
    /// rotations about x, y and z (the rotations alone when the scene matrix does not invert).
    Math::Matrix GetImportPlacement(const Importers::ImportParameters& options) const;
    /// Readies a freshly imported mesh for the scene: the next named colour, the placement as its
    /// matrix, no group, the scene as observer, duplicate vertices merged, centred at the origin
    /// or just boxed, normals and manipulator axes.
    void PrepareImportedObject(GeometryObject* object, const Math::Matrix& placement, bool centre);

    // ==== Jaw-motion recording import and tooth-measurement upkeep (Geometry_JawMotion.cpp,
    //      Geometry_ToothMeasurements.cpp) ====

    /// Reads a jaw-motion recording file and makes it the scene's recording as one undo step
    /// (progress 0 and 100 around the read); false, with scene and history untouched, when the
    /// recording cannot be created or read.
    bool ImportJawMotionFile(const std::wstring& path, Utils::Progress* progress);
    /// Takes recording as the scene's jaw-motion recording in one undo step (a parameter snapshot
    /// and the command keeping the previous recording), with playback frame and record reset to
    /// 0. The scene owns its current recording; the step owns the one it keeps.
    void UpdateJawMotionData(Zebris::Zebris* recording);
    /// Fills the empty PAR segments (tooth-measurement kinds 54-75) from the teeth measurements
    /// when the setting "CreateParIndexSegments" is on, recording into set (may be null).
    void CalculateParIndexSegments(History::HistorySet* set);
    /// Fills the PAR segment of kind segment, when it is an empty point-to-point measurement, with
    /// the nearest pair of end points of the fully measured teeth of kinds toothA and toothB (the
    /// first's point, then the second's), recorded into set (may be null).
    void CalculateParIndexSegmentFromTeethMeasurements(int toothA, int toothB, int segment, History::HistorySet* set);
    /// The tooth measurement of kind (0-127) in the scene's map, created on first use by the kind's
    /// class and projection selector; null when it cannot be created (the kind then keeps an empty
    /// entry, and later requests give null without a new attempt).
    Measurements::Measurement* GetToothMeasurement(int kind);
    /// The same as GetToothMeasurement.
    Measurements::Measurement* GetToothMeasurementAt(int kind);
    /// Tooth indices 0-15 are the upper jaw's (any index below 16).
    static bool IsMaxillaToothIndex(int index) { return index < 16; }
    /// Tooth indices 16-31 are the lower jaw's.
    static bool IsMandibleToothIndex(int index) { return index >= 16 && index <= 31; }
    /// Whether the brackets are shown (the parameter block's show-brackets flag).
    bool AreBracketsShown() const { return m_Parameters.showBrackets; }
    /// Places the bracket of tooth index again at distance (mm) from its contour's start as its
    /// own undo step, when the tooth's mesh is visible and a bracket tooth is stored for the
    /// index; then UpdateState, UpdateDrawing and StateModified. Nothing without the mesh.
    void UpdateToothBracket(int toothIndex, double distance);
    /// Binds the two points of each two-point tooth measurement that exists (tooth pairs, PAR
    /// segments, arch widths) to the meshes of its two teeth, recorded into set, else pushed as
    /// one undo step. No measurement is created here.
    void InitToothMeasurementObjects(History::HistorySet* set);
    /// Pick mode 16: point goes to the tooth measurement of the scene's current tooth-measurement
    /// kind as one undo step; with the bracket tools' tooth-measurement switch on, a two-point kind
    /// also hands the point to the bracket tooth of the kind's tooth index. Whether the
    /// measurement took it.
    bool AddToothMeasurementPoint(const Math::GeometryObjectPoint& point);
    /// Enters pick mode 16 for kind: the picks are cleared and the camera turns to the tooth with
    /// its jaw alone, recorded into set, or as an undo step of its own (then UpdateGeometry and
    /// UpdateState).
    void StartToothMeasurement(int kind, History::HistorySet* set);
    /// Makes tooth (0-31) the current bracket tooth as one undo step: sectioned objects are
    /// restored and the camera turns to the tooth with its jaw alone, as for its width measurement.
    void SelectBracketTooth(int tooth);
    /// Makes tooth (0-31, with a bracket tooth) the edited bracket tooth as one undo step: the
    /// sectioned meshes are put back, the tooth's jaw alone is shown, a bracket not placed yet is
    /// placed on the tooth's visible mesh, and with the settings' AutoRotateModelBracket both
    /// views of the two-view layout turn to the tooth. Nothing for the tooth already edited
    /// (Geometry_BracketTargets.cpp).
    void SetActiveTargetTooth(int tooth);
    /// The angulation of the edited bracket tooth (degrees), recorded when asked.
    void SetActiveTargetToothAngulation(float angle, bool record);
    /// The edited bracket tooth's distance to the previous tooth on the wire (mm), recorded when
    /// asked; the teeth are put on the wires again.
    void SetActiveTargetToothBracketDistance(float distance, bool record);
    /// The edited bracket tooth's library, as one undo step.
    void SetActiveTargetToothBracketSet(int library);
    /// The edited bracket's place between the contact points (ratio), recorded when asked.
    void SetActiveTargetToothBracketValue2(float ratio, bool record);
    /// The edited bracket's place along the crown contour (mm from its start), recorded when asked.
    void SetActiveTargetToothBracketValue3(float millimetres, bool record);
    /// The edited bracket's offset from the tooth surface (mm), as one undo step.
    void SetActiveTargetToothBracketWireOffset(float offset);
    /// The edited bracket's torque variant, as one undo step.
    void SetActiveTargetToothTorque(int torque);
    /// The tooth position the edited bracket is made for, as one undo step.
    void SetActiveTargetToothUsedBracket(int number);
    /// Places the edited bracket again at distance (mm) from its contour's start, recorded when
    /// asked; then StateModified, UpdateGeometry and UpdateState.
    void SetActiveTargetToothPlacementDistance(float distance, bool record);
    /// Gives the bracket tooth of an imported tooth mesh (objectId = tooth code x 256 plus the low
    /// byte) the built-in reference and measurement points of its code, in the order they are
    /// picked; nothing for a code without built-in points or a tooth without a bracket tooth.
    void SetPatternToothPoints(int objectId);
    /// Whether Shift was held when the user chose the edited tooth.
    void SetShiftModifier(bool held) { m_ShiftModifier = held; }
    bool IsShiftModifier() const { return m_ShiftModifier; }
    /// Switches the teeth-on-wires view: a parameter snapshot recorded into set, else as one undo
    /// step of its own; switched on, the teeth are put on the wires with the collision check and
    /// their positions reset (into the same set); switched off, the wire values are computed again
    /// directly. Then UpdateGeometry and UpdateState.
    void SetTeethOnWires(bool on, History::HistorySet* set);
    /// Enters the symmetry pick mode 17: the picks are cleared and the camera turns to the jaw of
    /// the scene's symmetry analysis with that jaw alone, recorded into set; with no set and
    /// ownStep, as an undo step of its own (then UpdateGeometry and UpdateState); with neither,
    /// unrecorded.
    void StartSymmetryPicking(History::HistorySet* set, bool ownStep);
    /// Replaces a and b by the points where their x/y line meets the scene's bounding rectangle;
    /// z unchanged; nothing changes when the line misses the rectangle.
    void ClipLineToBoxXY(Math::Point& a, Math::Point& b) const;
    /// The brackets tab's tooth-measurement switch.
    void SetToothMeasurementMode(bool on);
    /// Whether a tooth measurement of a bracket tooth is being picked.
    bool IsBracketMeasurementActive() const;
    /// The bracket measurement chosen for the bracket teeth: 0 none, 1-7 A1, A2, B, C, D1, D2, E.
    /// Set without undo or notification: the view takes it at its next repaint.
    void SetBracketMeasurementChoice(int choice) { m_BracketMeasurementChoice = choice; }
    int GetBracketMeasurementChoice() const { return m_BracketMeasurementChoice; }

    // ==== End of jaw-motion recording import and tooth-measurement upkeep ====

    // ==== Model file measurement chunks (Geometry_ModelFileMeasurements.cpp) ====
    // Each reads size payload bytes at the stream position, record by record; false with one log
    // line at the first read that fails (the records read before stay).

    /// Tooth measurement chunks 2101 and 2103 (31-byte records, kinds from firstKind).
    bool LoadTOVOMeasurements(std::istream& stream, std::int32_t size, int firstKind);
    /// Tooth axis chunk 2110 (31-byte records, kinds 76-107; records beyond 107 dropped).
    bool LoadTOVOTeethMeasurements(std::istream& stream, std::int32_t size);
    /// Point-to-point chunk 2410 (77-byte records), appended to the measurement list.
    bool LoadTOVOPointToPointMeasurements(std::istream& stream, std::int32_t size);
    /// Point-to-plane chunk 2411 (99-byte records), appended to the measurement list.
    bool LoadTOVOPointToPlaneMeasurements(std::istream& stream, std::int32_t size);
    /// Angle chunk 2412 (91-byte records), appended to the measurement list.
    bool LoadTOVOAngleMeasurements(std::istream& stream, std::int32_t size);
    /// Overbite chunk 2413 (99-byte records), appended to the measurement list.
    bool LoadTOVOOverbite(std::istream& stream, std::int32_t size);
    /// Overjet chunk 2414 (99-byte records), appended to the measurement list.
    bool LoadTOVOOverjet(std::istream& stream, std::int32_t size);
    /// Guide line chunk 3101 (61-byte records), appended to the guide-line list.
    bool LoadTOVOGuides(std::istream& stream, std::int32_t size);
    /// Symmetry chunk 2200: three axis entries, then the upper and the lower points.
    bool LoadTOVOSymetry(std::istream& stream, std::int32_t size);
    /// PAR index chunk 4001 (16 bytes) into the first PAR index analysis.
    bool LoadTOVOPARIndex(std::istream& stream, std::int32_t size);

    // ==== 2D guide-line drags and picture order (Geometry_GuideDrag.cpp) ====

    /// Chooses the 2D guide (index in the 2D guide list) and its point (0 or 1) that the drag
    /// under way moves.
    void SetGuideLine2DDrag(int guide, int point);
    /// With a 2D guide point grabbed and the measurements tab shown: moves the dragged point of
    /// the current 2D guide to point and keeps the mirrored guides in step; the drag itself is not recorded.
    /// False when the preconditions fail.
    bool ManipulateGuideLine2D(const Math::Point& point);
    /// Exchanges pictures i and j of the picture list (both valid indices); no history.
    void SwapPictures(int i, int j);

    // ==== Measurements, reference planes and guides added by picking (Geometry_Measurements.cpp) ====

    /// Pick mode 7: the point completes the first point-to-point measurement without both points,
    /// or starts a new "Point to point" measurement (one undo step with a parameter snapshot).
    bool AppendPointToPointPoint(const Math::GeometryObjectPoint& point);
    /// Pick mode 8: the point goes to the first segment measurement whose selection is not
    /// finished, or starts a new "Segment".
    bool AppendSegmentPoint(const Math::GeometryObjectPoint& point);
    /// Pick mode 9: as mode 8 for segment-area measurements ("Segment Area").
    bool AppendSegmentAreaPoint(const Math::GeometryObjectPoint& point);
    /// Pick mode 10: the point goes to the first angle measurement without all three points, or
    /// starts a new "Angle".
    bool AddAngleMeasurementPoint(const Math::GeometryObjectPoint& point);
    /// Pick modes 26 (record) and 38 (no undo step): a new "Reference point".
    bool AddReferencePointMeasurement(const Math::GeometryObjectPoint& point, bool record);
    /// Pick modes 12 (sagittal), 13 (frontal), 14 (custom: offered to every plane first) and 15
    /// (horizontal): a new reference plane through the point, which becomes the current plane.
    bool AddCustomPlanePoint(const Math::GeometryObjectPoint& point);
    /// The axis planes "XZ", "XY" and "YZ" through the origin that the scene does not have yet,
    /// as one undo step; no notification.
    void AddAxisPlanes();
    /// Whether the plane is one of the scene's reference planes.
    bool HasCustomPlane(const Measurements::CustomPlane* plane) const;
    /// The plane's position in the reference-plane list; false and -1 when it is not there.
    bool GetCustomPlaneIndex(const Measurements::CustomPlane* plane, int& index) const;

    // ==== End of measurements, reference planes and guides ====

    // ==== Measurement lists of the Measurements tab (Geometry_MeasurementLists.cpp) ====

    /// Removes the current measurement (plane) as one undo step with a parameter snapshot; the
    /// current index becomes 0; UpdateGeometry, StateModified, UpdateState. Nothing for an index
    /// outside the list.
    void RemoveCurrentMeasurement();
    void RemoveCurrentPlane();
    /// Remove every visible measurement, plane, 3D or 2D guide as one undo step; notify as above.
    void RemoveVisibleMeasurements();
    void RemoveVisiblePlanes();
    void RemoveVisibleGuideLines();
    void RemoveVisibleGuideLines2D();
    /// One point-to-plane measurement on plane from the first point of each listed measurement
    /// that has one (null entries and measurements without a point are skipped), named "<plane>
    /// to <measurement>", all as one undo step (also when none is made); notifies.
    void AddMeasurementsToPlane(Measurements::CustomPlane* plane,
                                const std::vector<Measurements::Measurement*>& measurements);
    /// A "Plane to plane" measurement between the planes at first and second as one undo step,
    /// made current; false and nothing made with fewer than two planes or an index outside the list.
    bool AddPlaneToPlaneMeasurement(unsigned first, unsigned second);
    /// Toggles pick mode 9 (segment area) as one undo step.
    void SetSegmentAreaPicking();
    /// Toggles pick mode 15 (horizontal plane) as one undo step.
    void SetHorizontalPlanePicking();

    // ==== Contact distances (Geometry_ContactDistances.cpp) ====

    /// Lowers the distance (fourth float of the secondary arrays, which hold the world positions)
    /// of vertices of a and b that face each other closer than 1.5 (negative where the surfaces
    /// overlap), walking the two box hierarchies placed by their world matrices.
    static void CalculateOcclusionDistances(GeometryObject* a, const Math::BoundingBox& boxA,
                                            const Math::Matrix& matrixA, bool updateA, GeometryObject* b,
                                            const Math::BoundingBox& boxB, const Math::Matrix& matrixB, bool updateB);
    /// The same with the limits 1.2 and 0.3, positions and distances in both working arrays.
    static void CalculateTrialDistances(const GeometryObject* a, const Math::BoundingBox& boxA,
                                        const Math::Matrix& matrixA, const GeometryObject* b,
                                        const Math::BoundingBox& boxB, const Math::Matrix& matrixB,
                                        std::vector<Math::Point4>& trialA, std::vector<Math::Point4>& trialB);
    /// Trial distances of a's working array against b's secondary array (only a's array changes).
    static void CalculateTrialDistancesOfFirst(const GeometryObject* a, const Math::BoundingBox& boxA,
                                               const Math::Matrix& matrixA, const GeometryObject* b,
                                               const Math::BoundingBox& boxB, const Math::Matrix& matrixB,
                                               std::vector<Math::Point4>& trialA);
    /// Trial distances of b's working array against a's secondary array (only b's array changes).
    static void CalculateTrialDistancesOfSecond(const GeometryObject* a, const Math::BoundingBox& boxA,
                                                const Math::Matrix& matrixA, const GeometryObject* b,
                                                const Math::BoundingBox& boxB, const Math::Matrix& matrixB,
                                                std::vector<Math::Point4>& trialB);
    /// Flags (fourth float 0) the corners of every pair of crossing faces of a and b (positions
    /// from the secondary arrays, created when missing) and raises the colliding-face count by 2
    /// per pair.
    void CalculateCollidingFaces(GeometryObject* a, const Math::BoundingBox& boxA, const Math::Matrix& matrixA,
                                 GeometryObject* b, const Math::BoundingBox& boxB, const Math::Matrix& matrixB);
    /// The colliding-face counter.
    int GetCollidingFaceCount() const { return m_CollidingFaceCount; }
    /// Sets the colliding-face counter (the collision job starts it at 0).
    void SetCollidingFaceCount(int count) { m_CollidingFaceCount = count; }

    // ==== Scene geometric queries (Geometry_SceneQueries.cpp) ====

    /// The rigid motion that carries the comparison model onto the base model, estimated from the
    /// comparison and base point pairs; identity when either list is empty.
    Math::Matrix GetSuperimpositionMatrix() const;
    /// The given id and the ids of the other jaw's candidate objects whose placed boxes overlap it.
    std::set<int> GetOverlappingJawObjects(int objectId);
    /// Direction angle (degrees, 0 to 360) against reference of the wire at P1 + t·(P2 − P1),
    /// blending the segment's direction with its neighbours' near the segment's ends.
    static float GetWireDirectionAngle(const Math::Point& p0, const Math::Point& p1, const Math::Point& p2,
                                       const Math::Point& p3, float t, const Math::Vector& reference);

    // ==== Wafer plane (Geometry_WaferPlane.cpp) ====

    /// Replaces the wafer plane points by up to three points estimated from the jaw meshes.
    void CalculateWaferPlanePoints();
    /// Keeps the first three wafer plane points and appends the four corners of the rectangle on
    /// their plane that covers the jaw vertices near it; nothing with fewer than three points.
    void CalculateWaferPlaneOutline();
    /// With three or more wafer plane points: empties the list as one undo step and notifies.
    void ClearWaferPlanePoints();

    // ==== End of contact distances, scene queries and wafer plane ====

    // ==== Duplicating and creating items, mesh drawing flags (Geometry_Duplicate.cpp) ====

    /// Copies the current object (mirror: in x) as one undo step; the copy becomes current.
    void DuplicateCurrentObject(bool mirror);
    /// Copies the current group with its members (mirror: in x) as one undo step; the top copy
    /// becomes current.
    void DuplicateCurrentGroup(bool mirror);
    /// Copies of the group with this id and of all its ancestors, parent ids pointing along the
    /// chain, hidden, with fresh ids and named colours (the caller owns and adds them); empty
    /// when no group has the id.
    std::vector<GeometryGroup*> CopyGroupChain(int groupId);
    /// New object without owner or id from vertex positions (each transformed by matrix) and
    /// face records; null when an array cannot be had or a corner names no vertex.
    static GeometryObject* CreateObjectFromMesh(int vertexCount, int faceCount, const Math::Point* vertices,
                                                const Face* faces, const Math::Matrix& matrix);
    /// Whether the arches tab is shown (objects then draw no current-item outline).
    bool IsArchesTabShown() const { return m_ArchesTabShown; }
    /// Sets the arches-tab flag.
    void SetArchesTabShown(bool shown) { m_ArchesTabShown = shown; }
    /// The display flag the study sets on all its scenes (objects then draw no outline).
    bool GetStudyDisplayFlag() const { return m_StudyDisplayFlag; }
    /// Sets the study's display flag.
    void SetStudyDisplayFlag(bool flag) { m_StudyDisplayFlag = flag; }

    // ==== End of duplicating and creating items ====

    // ==== Editing locks and scene-wide flags (Geometry_EditLocks.cpp) ====

    /// Makes no implant current; with record the parameter block is first recorded as one undo
    /// step. Nothing (and no record) when no implant is current. Sends no notification.
    void ClearSelectedImplant(bool record);
    /// On every mesh: rebuild the vertex buffer (true) or only refresh its colours (false) at
    /// the next paint.
    void InvalidateObjectsRenderData(bool rebuild);
    /// On every mesh: the visibility snapshot takes the visible flag.
    void SaveObjectsVisibility();

    // ==== End of editing locks and scene-wide flags ====

    // ==== Study-file records of the scene (Geometry_StudyRecords.cpp) ====

    /// Creates an empty group observed by the scene and appends it to the group list; null when
    /// it cannot be allocated. No history, no notification.
    GeometryGroup* AddGeometryGroup();
    /// Creates a mesh observed by the scene and appends it to the segmentation-source list (the
    /// meshes kept aside while teeth are segmented); null when it cannot be allocated.
    GeometryObject* AddGeometryObjectBeforeSegmentation(int id, const std::wstring& name);
    /// The model's modification counter (raised by every save of the study).
    int GetModificationCounter() const;
    /// Sets the model's modification counter.
    void SetModificationCounter(int counter);
    /// The 16-byte reference digest of the model as loaded.
    const std::uint8_t* GetModelDigest() const;
    /// Replaces the 16-byte reference digest.
    void SetModelDigest(const std::uint8_t* digest);
    /// The IPA value a model file carries.
    int GetIpaValue() const;
    /// Sets the IPA value.
    void SetIpaValue(int value);
    /// The model text a model file carries.
    const std::wstring& GetModelInfoText() const;
    /// Sets the model text.
    void SetModelInfoText(const std::wstring& text);
    /// The second model text a model file carries.
    const std::wstring& GetSecondModelText() const;
    /// Sets the second model text.
    void SetSecondModelText(const std::wstring& text);
    /// Sets the scene's note (no history).
    void SetNote(const std::wstring& note);
    /// Sets the text of the notes tab (no history).
    void SetNotesText(const std::wstring& text) { m_NotesText = text; }

    // ==== End of study-file records of the scene ====

    // ==== Implant creation and set-up movement (Geometry_Implants.cpp, Geometry_SceneQueries.cpp) ====

    /// A new implant of the library entry at placement (world coordinates) as one undo step; it
    /// becomes the current implant. False, with the scene unchanged, when there is no entry or
    /// its meshes cannot be generated.
    bool CreateImplant(const Implants::ImplantSettings* libraryEntry, Math::Matrix placement);
    /// Object matrix of a mesh at a set-up step (0 the initial position, 100 and above the final
    /// one, the live matrix): step percent of the rigid motion from its matrix under the initial
    /// named matrix to its live one, turned about its box centre. The live matrix for a mesh that
    /// is no tooth or has no initial entry.
    Math::Matrix GetSetupStepMatrix(const GeometryObject& object, int step) const;
    /// Placement of a tooth at a set-up step: its object matrix at that step times its
    /// placement matrix.
    Math::Matrix GetToothSetupPlacement(const GeometryObject& object, int step) const;
    /// Unit normal of the plane through the tooth's two axis points and reference point 0, placed.
    static Math::Vector GetSetupAxisPlaneNormal(const Brackets::BracketTooth& tooth, const Math::Matrix& placement);
    /// How far the bracket teeth move between set-up step 0 and the current step: the smallest
    /// and largest reference-point displacement of the current object and of all teeth, and the
    /// smallest cosine between the start and current axis planes of each (1 when unturned).
    void GetSetupMovementRange(float& currentMin, float& currentMax, float& overallMin, float& overallMax,
                               float& currentMinCosine, float& overallMinCosine);

    // ==== End of implant creation and set-up movement ====

    // ==== Aligning implants and abutments to the leading one (Geometry_ImplantAlignment.cpp) ====

    /// Tilts and turns the current implant's abutment parallel to the leading abutment's top
    /// segment as one undo step. False (nothing changed, one log line) when the tilt would exceed
    /// 45 degrees: the caller warns "Can not align selected abutment: top segment angle would be
    /// too wide". True without a current implant or a leading abutment (nothing to do).
    bool AlignAbutmentToLeading();
    /// The same for the implants at the indices (the leading one and unknown indices skipped), all
    /// in one undo step; false at the first refusal, the implants before it staying aligned.
    bool AlignAbutmentsToLeading(const std::vector<int>& implantIndices);
    /// Turns the implants at the indices to the leading implant's orientation, each keeping its
    /// point at half its height, as one undo step.
    void AlignImplantsToLeading(const std::vector<int>& implantIndices);
    /// Makes the current implant the only leading one (none when no implant is current): every
    /// implant's flag recorded into one undo step (StateModified, UpdateDrawing, UpdateState).
    void SetCurrentImplantLeading();
    /// The same with the leading-abutment flags.
    void SetCurrentAbutmentLeading();

    // ==== End of aligning implants and abutments ====

    // ==== Display switches of the study, model-file replacement and the clip region
    //      (Geometry_DisplaySwitches.cpp, Geometry_ModelFileObjects.cpp, Geometry_ClipRegion.cpp) ====

    /// Stores the section-display switch; sends UpdateGeometry and UpdateState.
    void SetSectionDisplay(bool on);
    /// Whether the section-display switch is on.
    bool IsSectionDisplayOn() const { return m_SectionDisplay; }
    /// Puts every whole object back in the place of the section part that replaced it (the
    /// whole object gets the scene as its only observer). With record, each swap goes into set,
    /// or into a set of its own that is pushed (then UpdateDrawing and UpdateState; an empty one
    /// is dropped); without record the parts are released. The number of objects put back.
    int RestoreSectionedObjects(History::HistorySet* set, bool record);
    /// Forgets every section plane of the scene (the records stay alive while a parameter snapshot
    /// holds them); with record, the parameter block is first recorded into set or into its own
    /// pushed set. No notification.
    void ClearSections(History::HistorySet* set, bool record);

    // ==== Sections of the scene by a plane (Geometry_Sections.cpp) ====
    // A cut mesh is replaced in the list by its first part; the second part is that part's
    // partner, and both point to the whole mesh the first cut replaced.

    /// Cuts every mesh by the plane through a, b, c along its articulator-moved position,
    /// recording into set only (nothing at all for a null set); no section record, no
    /// notification. The number of meshes cut.
    int SectionObjects(const Math::Point& a, const Math::Point& b, const Math::Point& c, History::HistorySet* set);
    /// Cuts every mesh, at rest, by the current custom plane moved 0.001 along its normal, as one
    /// undo step with the parameter block, and keeps the plane's section record and a copy of the
    /// plane; then UpdateDrawing and UpdateState. Nothing for an undefined plane or for a plane
    /// already used by a section. Whether a section was made.
    bool SectionObjectsByCurrentPlane();
    /// Puts the partner part (the other side of the cut) of every cut mesh in its place; the part
    /// shown owns the other one. Each exchange goes into set; without a set they are one undo step
    /// of their own, then UpdateDrawing and UpdateState. The number of meshes in the list.
    int InterchangeCutParts(History::HistorySet* set);
    /// Turns the side shown by the last section plane (the side the sections are cut again
    /// with), after the parameter block is recorded into set; without a set that is one undo
    /// step of its own. The record of the plane is replaced, never changed, since parameter
    /// snapshots share it.
    void FlipLastSection(History::HistorySet* set);

    // ==== Bases of the models (Geometry_DisplaySwitches.cpp) ====

    /// Whether the models are drawn clipped by their bases.
    bool GetHideBases() const;
    /// Sets the switch as one undo step (a parameter snapshot), then UpdateDrawing and
    /// UpdateState; nothing when it is set already.
    void SetHideBases(bool hide);
    /// Stores the analysis-tab flag; sends UpdateDrawing and UpdateState.
    void SetAnalysisTabActive(bool active);
    /// Whether the analysis tab is shown.
    bool IsAnalysisTabActive() const { return m_AnalysisTabActive; }
    /// Stores the arches-tab flag (IsArchesTabShown); when it changes, sends UpdateGeometry and
    /// UpdateState.
    void SetArchesTabActive(bool active);
    /// Sets the parameter block's show-brackets flag (no history).
    void SetShowBrackets(bool show) { m_Parameters.showBrackets = show; }
    /// The arches tab's show-brackets switch, the mirror of the setting "ShowBracketsInArchTab"
    /// while that tab shows (no history, no notification); the bracket teeth are drawn while it is on.
    void SetBracketsShownInArchesTab(bool shown) { m_BracketsShownInArchesTab = shown; }
    bool AreBracketsShownInArchesTab() const { return m_BracketsShownInArchesTab; }
    /// The measurements tab's show-brackets switch (no history, no notification); the bracket
    /// teeth are drawn while it is on.
    void SetBracketsShownInMeasurementsTab(bool shown) { m_BracketsShownInMeasurementsTab = shown; }
    bool AreBracketsShownInMeasurementsTab() const { return m_BracketsShownInMeasurementsTab; }
    /// The set-up page's show-brackets switch: acts only on a finished segmentation outside the
    /// segmentation views. With record (into set, else as its own undo step) the full visibility
    /// of every mesh comes back first; the current item is cleared. No notification.
    void SetShowBrackets(bool show, bool record, History::HistorySet* set);
    /// Sets the parameter block's show-arches flag (no history, no notification).
    void SetShowArches(bool show) { m_Parameters.showArches = show; }
    /// Puts the teeth on the bracket wires or takes them off, into set or as its own undo step;
    /// the first time a bracket of teeth 0-6 is placed the placement checks collisions through
    /// the progress ("Checking collisions between tooth"). Nothing when already so.
    void UseBracketsWires(bool on, History::HistorySet* set);
    /// The set-up's tooth-position switch (set-up matrices without angulation and vertical
    /// shift) as one undo step when it changes; StateModified, UpdateDrawing, UpdateState.
    void SetToothPositionFrom(bool on);
    /// The set-up's final position "Arch position" as one undo step (Geometry_SetupSources.cpp):
    /// every tooth with a bracket tooth takes its set-up matrix on the arch curves (the
    /// virtual set-up's GetArchToothPrescriptionMatrix with the Roth prescription), every other
    /// mesh stays where it is (teeth without a bracket tooth keep no entry); the contacts are
    /// measured again.
    void SetSetupFromArch();
    /// The set-up's final position "Brackets position" as one undo step: the first time a
    /// bracket of teeth 0-6 is placed the teeth go on the wires checking collisions (through the
    /// progress, "Checking collisions between tooth"); then every tooth takes its place on its
    /// bracket wire (ArticulatorTransform::GetBracketToothMatrix), every other mesh stays where it
    /// is; the contacts are measured again.
    void SetSetupFromBrackets();
    /// Strips between tooth indices from and to (Geometry_Stripping.cpp) as one undo step: the
    /// gap before the tooth farther from the middle line (from on the left side of a jaw, else
    /// to) on the to-tooth's arch curve starts again at 0 and grows by 0.1 mm until the meshes of
    /// both teeth, carried by their set-up frames from the layout before to the one now, stand
    /// more than amount (mm) apart (at most 500 times); every tooth with a bracket tooth then
    /// moves so. A missing or non-tooth mesh only writes a log line.
    void StripTeethOnArch(int from, int to, float amount);
    /// The same on the 3D arch: the offset of the moving tooth's code there grows, each change
    /// recorded into the step, and the teeth follow their set-up matrices on the 3D arch.
    void StripTeethOn3DArch(int from, int to, float amount);
    /// Chooses the set-up contact that starts at the tooth of objectId for stripping (-1: none),
    /// with no undo step; UpdateDrawing and UpdateState when the choice changes.
    void ChooseSetupContact(int objectId);
    /// While the contour tab shows, the contact whose label is under (x, y) of view (the
    /// virtual set-up's PickContact through view x the scene matrix) becomes the chosen one;
    /// false when no label is there.
    bool PickSetupContact(float x, float y, const Math::Matrix& view);
    /// The arch handle under (x, y) of view (world to normalised view) while the arches are
    /// shown (Geometry_ArchHandles.cpp): the label of a set-up contact (its first tooth's mesh
    /// id, kind 1), else the sphere of a bracket tooth on the 3D arch when that is complete or
    /// on an arch curve (the tooth's mesh id, kind 2); (-1, 0) for none.
    std::pair<int, int> HitTestArchHandle(float x, float y, const Math::Matrix& view);
    /// Clips each arch at the mesial sides of its jaw's first molars (Geometry_ArchClipping.cpp):
    /// of each first molar's reference points 0 and 1 the one nearer to reference point 0 of
    /// the second premolar beside it, taken into the jaw's space; the right molar (16, 46) sets
    /// the begin clipping, the left one (26, 36) the end clipping (Arch::ClipBeginAtPoint,
    /// ClipEndAtPoint with the nearer point first, then the molar's other one: no undo record;
    /// the arch's form keeps the left pair). An arch without bracket teeth for all four of 15, 16, 25,
    /// 26 (35, 36, 45, 46), or without a mesh for one of them (its own, else its jaw's), keeps its
    /// clippings.
    void CalculateArchWidthPoints();
    /// Drags arch handle index of kind (as HitTestArchHandle answers) by the cursor motion from
    /// previous to current under view: the space before the dragged tooth, or before the outer
    /// tooth of the dragged contact, grows by the motion along that tooth's way out from the
    /// middle of its arch (the 3D arch when complete, else its jaw's arch curve), within 0..10
    /// mm, and every tooth with a bracket tooth follows its set-up frame to the new layout; the
    /// contacts are measured again. record makes this one undo step (the parameter snapshot, the
    /// arch and every moved mesh); without it nothing is recorded.
    void MoveArchHandle(bool record, int kind, int index, const Math::Matrix& view, const Math::Point& previous,
                        const Math::Point& current);
    /// The set-up's final position "3D arch position" as one undo step: the 3D arch's offsets
    /// back to 0 in the same step, then every tooth with a bracket tooth but the third molars
    /// takes its set-up matrix on the 3D arch (GetToothPrescriptionMatrix), the other meshes
    /// stay; the contacts are measured again.
    void SetSetupFrom3DArch();
    /// Whether the occlusion map follows the shown set-up step, as one undo step when it
    /// changes; StateModified, UpdateDrawing, UpdateState.
    void SetAutoUpdateOcclusion(bool on);
    /// Stores the cephalometry-tab flag; with applyJaws the six views of the layout hide the jaws
    /// while the tab is shown and show them again when it is hidden (into set, else as its own
    /// undo step); sends UpdateDrawing and UpdateState.
    void SetCephalometryTabActive(bool active, bool applyJaws = false, History::HistorySet* set = nullptr);
    /// Whether the cephalometry tab is shown.
    bool IsCephalometryTabActive() const { return m_CephalometryTabActive; }
    /// Stores the contour-view flag; sends UpdateDrawing and UpdateState.
    void SetContourViewFlag(bool on);
    /// Whether the contour view flag is on.
    bool GetContourViewFlag() const { return m_ContourViewFlag; }
    /// Stores the contour (set-up) tab flag of the parameter block; sends UpdateDrawing.
    void SetContourTabActive(bool active);
    /// Whether the contour (set-up) tab is shown.
    bool IsContourTabActive() const { return m_Parameters.contourTabShown; }
    /// Remembers the set-up step shown again when the set-up tab returns (no history).
    void SetRememberedSetupStep(int step) { m_Parameters.savedSetupStep = step; }
    /// Shows a set-up step (100: the final position) and stops tooth editing; with record as one
    /// undo step that also hides the distance map and puts the sectioned objects back. Clears the
    /// set-up's contacts; sends UpdateDrawing, UpdateGeometry and UpdateState.
    void SetSetupStep(int step, bool record);
    /// The set-up step shown (100: the final position).
    int GetSetupStep() const { return m_Parameters.setupStep; }
    /// Stores the implant-display switch; sends UpdateGeometry and UpdateState.
    void SetImplantDisplay(bool on);
    /// Whether the implant-display switch is on.
    bool IsImplantDisplayOn() const { return m_ImplantDisplay; }
    /// Stores the measurements-tab and measurement-programs flags; sends UpdateGeometry and UpdateState.
    void SetMeasurementsTabActive(bool measurements, bool programs);
    /// Whether the measurements tab is shown.
    bool IsMeasurementsTabActive() const { return m_MeasurementsTabActive; }
    /// Whether the measurement programs are shown.
    bool IsMeasurementProgramsTabActive() const { return m_MeasurementProgramsTabActive; }
    /// Stores the notes-tab flag; when it changes, the meshes rebuild their buffers (region-note
    /// colours) and UpdateGeometry and UpdateState follow.
    void SetNotesTabActive(bool active);
    /// Whether the notes tab is shown.
    bool IsNotesTabActive() const { return m_NotesTabActive; }
    /// Stores the articulator-shown flag and marks the picture textures stale; sends
    /// UpdateDrawing and UpdateState.
    void SetArticulatorTabActive(bool active);
    /// Whether the articulator is shown (its tab, an articulator value set since the last pick
    /// mode); the articulator and X-ray painting depend on it.
    bool IsArticulatorTabActive() const { return m_ArticulatorActive; }

    /// Takes over every object of other (its list is left empty) in place of this scene's jaw
    /// objects (ids below 0x20000, the objects a model file holds), which are released; objects
    /// of other kinds stay. No history, no notification.
    void ReplaceModelFileObjects(Geometry* other);

    /// The two jaw-split planes at 30 percent of the scene box's height from either end, in the
    /// world frame (the meshes as drawn), each keeping its side in front: lower (normal +z, keeps
    /// what lies above it) moved with the mandible by the articulator, upper (normal -z, keeps
    /// what lies below it). The occlusal section cuts each jaw by its plane. While the bases are
    /// hidden, the lower plane is on while the scene has a mandible mesh and the upper one while
    /// it has a maxilla mesh, so that a scene of one jaw keeps its teeth; the meshes are drawn
    /// clipped by the planes that are on, and picking skips what they cut away.
    struct BasePlanes {
        bool lowerOn = false;
        bool upperOn = false;
        Math::Plane lower;
        Math::Plane upper;
    };
    BasePlanes GetBasePlanes() const;
    /// Whether the point, taken back through matrix (inverse) into world coordinates, survives
    /// the scene's display clipping: the base planes that are on (GetBasePlanes) and the side plane x = 0
    /// while the extra clip plane is on (+x kept for 1, -x otherwise). True when none is on.
    bool IsPointInsideClipRegion(const Math::Point& point, const Math::Matrix& matrix) const;
    /// The point filter the scene's ray hit tests hand to their searches: IsPointInsideClipRegion
    /// of this scene with matrix.
    std::function<bool(const Math::Point&)> MakeClipPointFilter(const Math::Matrix& matrix) const;

    // ==== End of display switches, model-file replacement and the clip region ====

    // ==== Scene switches, implant selection, measurement views and tab flags
    //      (Geometry_SceneSwitches.cpp, Geometry_TabFlags.cpp) ====

    /// Whether AddGroup may put the object into a new group under the jaw flags: visible, in no
    /// group, and with only one jaw asked for, of that jaw while the view shows it.
    bool UsableForNewGroup(const GeometryObject* object, bool maxilla, bool mandible) const;
    /// Shows or hides the contour curves; when it changes, UpdateGeometry and UpdateState.
    void SetShowCurves(bool shown);
    /// Whether the contour curves are shown.
    bool AreCurvesShown() const { return m_CurvesShown; }
    /// Draws the contour curves outside the contour tab too; when it changes, UpdateGeometry and
    /// UpdateState.
    void SetShowCurvesInGlobalScope(bool shown);
    /// Whether the contour curves are drawn outside the contour tab too.
    bool AreCurvesShownInGlobalScope() const { return m_CurvesShownInGlobalScope; }
    /// Offers the rotation rings of the manipulators (no history); UpdateDrawing, UpdateGeometry.
    void SetShowDragRings(bool shown);
    /// Shows or hides every model and gingiva mesh of both jaws; with record as one undo step
    /// (StateModified, UpdateDrawing, UpdateState), without it silently and with no undo step.
    void SetShowGingiva(bool visible, bool record);
    /// Whether any model or gingiva mesh of either jaw is shown.
    bool IsGingivaShown() const;
    /// Shows the implants' abutments, building the missing ones, as one undo step.
    void SetShowImplantAbutments(bool shown);
    /// Shows the implants' guiding layer, building the missing ones, as one undo step.
    void SetShowImplantLayer9(bool shown);
    /// Shows the implants' safety zones: into set (StateModified only), else as its own undo
    /// step (StateModified, UpdateGeometry, UpdateState).
    void SetShowImplantsSafetyZones(bool shown, History::HistorySet* set);
    /// Sets one implant display flag of the parameters (implants, inserts, sleeves, scan bodies)
    /// as one undo step when it changes.
    void SetShowImplantPart(bool GeometryParameters::*flag, bool shown);
    /// Shows only the occlusion contacts, always as one undo step; a shown occlusion map is
    /// computed again at once.
    void SetShowOcclusionContactsOnly(bool contactsOnly);
    /// Shows the superimposed models apart, as one undo step; UpdateState, UpdateGeometry.
    void SetSuperimposeSeparately(bool separately);
    /// Switches the soft-tissue simulation as one undo step; switched off, both gingiva meshes
    /// drop their soft-tissue deformation. UpdateGeometry, UpdateState.
    void VirtualSoftTissueMovement(bool on);
    /// Makes the reference planes at these list indices (-1: none) the projection planes of the
    /// free measurements and of the maxilla and mandible teeth measurements, as one undo step
    /// when a flag changes.
    void SetProjectionPlanes(int measurementsPlane, int maxillaTeethPlane, int mandibleTeethPlane);
    /// Selects the current implant and deselects the others, as one undo step when a flag changes.
    void SetSelectedImplant();
    /// Colours the current implant as one undo step; notifies even without a current implant.
    void SetSelectedImplantColor(const Math::Color& color);
    /// Renames the current implant with history.
    void SetSelectedImplantName(const std::wstring& name);
    /// Makes the n-th overbite measurement current and cuts the scene through its first point
    /// sideways, with the side camera and both jaws, as one undo step.
    void UseOverbiteView(int n);
    /// The same for the n-th overjet measurement.
    void UseOverjetView(int n);
    /// The same for the current measurement when it is an overbite or overjet measurement.
    void ShowMeasurementSection();

    /// Stores the airways-tab flag; UpdateGeometry, UpdateState.
    void SetAirwaysTabActive(bool active);
    /// Whether the airways tab is shown.
    bool IsAirwaysTabActive() const { return m_AirwaysTabActive; }
    /// Stores the brackets-tab flag; UpdateDrawing, UpdateState.
    void UseBracketsTab(bool shown);
    /// Whether the brackets tab is shown.
    bool IsBracketsTabShown() const { return m_BracketsTabShown; }
    /// Stores the segmentation-tab flag; UpdateDrawing, UpdateState.
    void UseSegmentationTab(bool shown);
    /// Whether the segmentation tab is shown.
    bool IsSegmentationTabShown() const { return m_SegmentationTabShown; }
    /// Shows the ungrouped meshes with ids in [first, last] (unsigned) and hides the other
    /// ungrouped ones, as one undo step when there is any (StateModified, UpdateDrawing,
    /// UpdateState).
    void UseDrillGuideTabObjects(std::uint32_t first, std::uint32_t last);

    // ==== End of scene switches, implant selection, measurement views and tab flags ====

    // ==== Item helpers, scene queries and checks (Geometry_ItemHelpers.cpp, Geometry_SceneChecks.cpp) ====

    /// A new mesh of the scene kept in the object snapshot (not the object list), with this id,
    /// name and object matrix; null when it cannot be allocated. No history, no notification.
    GeometryObject* AppendSnapshotObject(int id, const std::wstring& name,
                                         const Math::Matrix& matrix = Math::Matrix());
    /// Whether the visible ungrouped meshes share one placement, and the visible top-level
    /// groups another (rotation and position within 0.001).
    bool AreItemTransformsEqual() const;
    /// Whether the current item is visible (a current mesh only when it belongs to no group).
    bool IsCurrentItemVisible() const;
    /// Whether the implant's safety zone conflicts with another implant's.
    bool IsInObjectPairs(const Implants::Implant* implant) const;
    /// Whether any mesh (visible or not) is of the maxilla, and whether any is of the mandible.
    void GetJawsPresence(bool* maxilla, bool* mandible) const;
    /// Whether every implant is visible (true without implants).
    bool AreImplantsVisible() const;
    /// Whether a mesh was created by the user.
    bool HasUserObjects() const;
    /// Whether every user-created mesh is visible (true without any).
    bool AreUserObjectsVisible() const;
    /// Whether a mesh has a partner part from a plane cut.
    bool CanInterchangeCutParts() const;
    /// Empties the model points and ends picking, as one undo step.
    void ClearModelPoints();
    /// Ends picking, as one undo step.
    void ClearPickMode();
    /// Empties the cutting polyline and ends picking, as one undo step.
    void ClearCutPolyline();
    /// Stretches the line through a and b (x, y pairs) to the borders of the meshes' box in the
    /// x-y plane; both stay when the line misses the box.
    void ExtendLineToObjectsBox(float* a, float* b) const;
    /// Puts the first two measurement points of every measured bracket tooth in front-to-back
    /// order against its reference plane.
    void CheckToothMeasurementPoints();
    /// The indices of the implants whose safety zone meets that of the implant at index.
    std::vector<int> CheckImplantSafetyZones(unsigned implantIndex);
    /// Checks again the safety-zone marks of the implant at index and of the implants it meets;
    /// nothing when the index names no implant.
    void UpdateImplantSafetyZoneConflicts(int implantIndex);
    /// Every safety-zone conflict of the scene, checked behind the progress dialog, as text
    /// pairs; then UpdateDrawing and UpdateState.
    std::vector<std::pair<std::wstring, std::wstring>> CheckSafetyZones();
    /// The superimposition point check, in pick order unless the last point of a comparison went
    /// to the base list; true.
    bool CheckSuperimpositionPoints();
    /// The superimposition point check out of pick order; true.
    bool CheckSuperimpositionPointsInOrder();

    // ==== End of item helpers, scene queries and checks ====

    // ==== Pictures on the planes, replacement and whole-scene edits, picking selection
    //      (Geometry_PicturePlanes.cpp, Geometry_SceneReplacement.cpp, Geometry_PickSelection.cpp) ====

    /// Shows the picture on plane 0..4 with its handles: with record into set, else as its own
    /// undo step; StateModified, UpdateState, UpdateGeometry. A plane that already shows the
    /// picture only has its textures marked stale when texturesStale.
    void SetBigImagePicture(int plane, int picture, bool record, bool texturesStale, History::HistorySet* set);
    /// Empties the five planes and the current and front pictures, hiding the planes' handles;
    /// recorded as SetBigImagePicture. With nothing shown only the stale mark is applied.
    void ResetXRayPlanes(bool record, bool texturesStale, History::HistorySet* set);
    /// Attaches the cephalometry to the current picture (no history, no notification). The
    /// picture owns it from then on; one it replaces is left to the caller.
    void SetCephalometry(Cephalometry::Cephalometry* cephalometry);

    // ==== Cephalometry of the current picture (Geometry_Cephalometry.cpp) ====

    /// Makes cephalometry (not owned, may be null) the comparison cephalometry, as its own undo
    /// step; UpdateState.
    void SetCephalometryToCompare(Cephalometry::Cephalometry* cephalometry);
    /// Stores the comparison cephalometry; no history, no notification (for its undo step).
    void SetCurrentCephalometry(Cephalometry::Cephalometry* cephalometry) { m_CurrentCephalometry = cephalometry; }
    /// Whether the comparison cephalometry is drawn, and which of its parts; the cephalometry
    /// tab switches them directly.
    struct CephalometryComparisonDisplay {
        bool shown = false;
        bool points = true;
        bool lines = true;
        bool contours = true;
    };
    CephalometryComparisonDisplay& GetCephalometryComparisonDisplay() { return m_CephalometryComparison; }
    /// Restarts the current picture's cephalometry, created empty and attached when the picture
    /// has none: every landmark unplaced at the origin, the first one current, and the
    /// cephalometry tab's flags applied, as one undo step. Nothing without a current picture.
    void ResetCephalometry();
    /// The 3D view's edits of the current picture's cephalometry at the normalised pointer
    /// position current under view; nothing without one. MovePoint moves the grabbed soft-tissue
    /// point there, MoveContour the current contour along with the pointer; first starts the
    /// drag and records its one undo step.
    void CephalometryMovePoint(const Math::Matrix& view, const Math::Point& last, const Math::Point& current,
                               bool first);
    void CephalometryMoveContour(const Math::Matrix& view, const Math::Point& last, const Math::Point& current,
                                 bool first);
    /// Freehand soft-tissue drawing on the mesh point under the pointer: start begins a new
    /// contour (one undo step, which the stroke's later points join); a later point is added
    /// when it lies at least spacing (normalised view units) from the last one on the screen.
    void CephalometryDrawAtPoint(const Math::Matrix& view, const Math::Point& pointer, float spacing, bool start);
    /// Ends the current edit of the current picture's cephalometry (rotation and grab).
    void CephalometryEndEdit();
    /// Pick mode 34 only: a click on the mesh point under the pointer. Near (within 1) a
    /// soft-tissue point: with erase that point is erased and 8 answered, else 0. Elsewhere:
    /// without erase the point is added to the current contour (1), with erase 0.
    int CephalometryPickSoftTissue(const Math::Matrix& view, const Math::Point& pointer, bool erase);
    /// Draws the current picture's cephalometry over it while the cephalometry tab is active;
    /// rotateMode and moveMode show the current contour's ring and axes.
    void PaintCephalometry(bool rotateMode, bool moveMode);
    /// Press in normalised view coordinates (x, y) under view: in pick mode 34, with a current
    /// picture's cephalometry, grabs the ring of its current contour (1) or, unless rotate, the
    /// nearest soft-tissue point within 1 (8, which contour and point kept by the cephalometry);
    /// 0 for none.
    int CheckCephalometryContourHandles(const Math::Matrix& view, float x, float y, bool rotate);
    /// Rotation step of the grabbed contour about its centre towards the picture point under
    /// last + screenDelta; the first step records the undo step.
    void RotateCephalometryContour(const Math::Matrix& view, const Math::Point& last, const Math::Vector& screenDelta,
                                   const Math::Vector& worldDelta, bool first);
    /// Move step of the grabbed contour by worldDelta in the picture plane, or of the grabbed
    /// soft-tissue point to the picture point under last + worldDelta; the first step records.
    void DragCephalometryContour(const Math::Matrix& view, const Math::Point& last, const Math::Vector& worldDelta,
                                 bool first);
    /// Move step of the grabbed contour's centre of rotation; the first step records.
    void DragCephalometryContourPivot(const Math::Matrix& view, const Math::Point& last,
                                      const Math::Vector& worldDelta, bool first);
    /// Ends the rotation of the current contour; nothing without a current picture's cephalometry.
    void EndCephalometryContourRotation();
    /// Sets the brightness, contrast and gamma of the picture textures and marks them stale;
    /// with record as one undo step that also puts the sectioned meshes back. No notification.
    void SetCephalometryImageAdjustments(int brightness, int contrast, int gamma, bool record);
    /// Takes the jaw meshes (ids below 0x20000) of source in place of this scene's, at rest in
    /// this scene's space, as one undo step; other meshes stay. Nothing for null.
    void ResetJawObjects(Geometry* source);
    /// Gives the current implant a copy of the library model, renaming it after the model when
    /// it still carried its old model's name, as one undo step.
    void ResetSelectedImplantModel(const Implants::ImplantSettings* model);
    /// Colours every mesh (recorded into set only where the colour changes) and marks every
    /// mesh's render data for rebuilding.
    void SetAllObjectsColor(const Math::Color& color, History::HistorySet* set);
    /// Sets both bite wafer heights as one undo step (also when unchanged), recomputes the wafer
    /// plane outline and repaints.
    void UpdateBiteWaferHeights(float maxilla, float mandible);
    /// Switches every mesh and group to its second (tooth-axis) pivot or back to the first, as
    /// one undo step; a tooth's second pivot is computed once from its bracket axis.
    void ToggleSecondPivotPoint(bool on);
    /// Whether any mesh turns about its second pivot.
    bool IsSecondPivotPointUsed() const;
    /// Makes the visible implant under the normalised point (x, y) current, by its marker, or by
    /// its axis unless a mesh lies in front, as one undo step; whether one was made current.
    bool SelectImplantAt(float x, float y, const Math::Matrix& view);
    /// Makes the nearest implant, item or picture plane under (x, y) current (the flag of what was
    /// hit set); nothing hit deselects everything without an undo step. False only when nothing
    /// was hit and nothing was selected.
    bool SetActivePickedItem(float x, float y, const Math::Matrix& view, bool* implantHit, bool* itemHit,
                             bool* planeHit);

    // ==== End of pictures on the planes, replacement and whole-scene edits, picking selection ====

    // ==== Picture planes under the cursor (Geometry_Pictures.cpp) ====

    /// The picture plane hit by the cursor (as the 3D view passes it to picking) under view x
    /// scene matrix that lies nearest the viewer: depth receives the hit's z under view alone;
    /// null and depth -1 when no plane is hit. At equal depths the first plane wins.
    OpenGL::BigImageWithMatrix* GetPictureUnderCursor(const Math::Point& cursor, const Math::Matrix& view,
                                                      float& depth);
    /// The unit normal of the plane through the first three corners of the second picture (the
    /// zero vector while its corners do not span a plane).
    Math::Vector GetSecondPictureNormal() const;

    // ==== End of picture planes under the cursor ====

    // ==== Parameter setters and current item (Geometry_ParameterSetters.cpp, Geometry_CurrentItem.cpp) ====
    // A setter that records takes the parameter snapshot before it assigns: as its own undo step,
    // into the caller's set (then, as a rule, without notifications), or as a new set.

    /// Makes the implant at index current; nothing for an index out of range or already current.
    /// Records into set (no scene notification) or as its own step (UpdateGeometry, UpdateState);
    /// with notifyObservers every observer then gets UpdateCurrentImplant.
    void SetActiveImplantIndex(int index, History::HistorySet* set, bool notifyObservers);
    /// SetActiveImplantIndex at the implant's position, observers told; nothing for an implant
    /// that is not the scene's.
    void SetActiveImplantObject(const Implants::Implant* implant, History::HistorySet* set);
    /// Current free measurement, own undo step unless equal; UpdateGeometry, StateModified, UpdateState.
    void SetActiveMeasurementIndex(int index);
    /// Current reference plane, own undo step unless equal; UpdateGeometry, StateModified, UpdateState.
    void SetActivePlaneIndex(int index);
    /// Articulator frame examined. With record one step that also holds the distance-map command
    /// and switches the map off; StateModified, UpdateDrawing, UpdateState.
    void SetArticulatorExamine(int frame, bool record);
    /// Jaw-motion recording examined, recorded as SetArticulatorExamine; true.
    bool SetArticulatorExamineType(int recording, bool record);
    /// Protrusion of both condyles (articulator shown), recorded as SetArticulatorExamine.
    void SetCondylesProtrusion(float protrusion, bool record);
    /// Left eminence angle (articulator shown), recorded as SetArticulatorExamine.
    void SetLeftCondyleEmminenceAngle(float angle, bool record);
    /// Right eminence angle (articulator shown), recorded as SetArticulatorExamine.
    void SetRightCondyleEmminenceAngle(float angle, bool record);
    /// Lower-jaw rotation angle (articulator shown), recorded as SetArticulatorExamine.
    void SetRotationAngle(float angle, bool record);
    /// Rotation angle about the left condyle (articulator shown), recorded as SetArticulatorExamine.
    void SetRotationAngleOfLeftCondyle(float angle, bool record);
    /// Rotation angle about the right condyle (articulator shown), recorded as SetArticulatorExamine.
    void SetRotationAngleOfRightCondyle(float angle, bool record);
    /// Rotation about the left (1) or right (2) condyle, unless equal; with record into set, or as
    /// its own step followed by UpdateState and UpdateGeometry.
    void UpdateArticulatorRotationMode(int mode, History::HistorySet* set, bool record);
    /// The articulator's lateral picture: texturesStale marks the picture textures stale; a new
    /// index (with record into set or as its own step) then sends StateModified, UpdateState,
    /// UpdateGeometry.
    void UpdateCurrentImage(int index, bool record, bool texturesStale, History::HistorySet* set);
    /// Lateral picture placement values, as SetFrontXRayImagePositionX.
    void UpdateCurrentImagePositionY(float y, bool record);
    void UpdateCurrentImagePositionZ(float z, bool record);
    void UpdateCurrentImageRotation(float rotation, bool record);
    /// One bool display flag of the parameter block, own step unless equal; StateModified,
    /// UpdateGeometry, UpdateState.
    void SetBooleanFlag(bool* flag, bool value);
    /// The set-up option, own step unless equal; UpdateState.
    void SetCalculationOption(bool option);
    /// Cone size clamped to 0..10 (with record as its own step); the settings keep the size as
    /// given. StateModified, UpdateDrawing, UpdateState.
    void SetConeSize(int size, bool record);
    /// Drill-guide region additional height (with record as own step); UpdateDrawing.
    void SetDrillGuideAdditionalHeight(float height, bool record);
    /// Drill-guide region height (with record as own step); UpdateDrawing.
    void SetDrillGuideHeight(float height, bool record);
    /// Drill-guide region thickness (with record as own step); UpdateDrawing.
    void SetDrillGuideThickness(float thickness, bool record);
    /// Picture of the front X-ray (unless equal; with record as own step); the picture textures
    /// go stale; StateModified, UpdateState, UpdateGeometry.
    void SetFrontXRayImageIndex(int index, bool record);
    /// Front X-ray placement values: nothing unless the value moves by more than 0.001; with
    /// record as own step; StateModified, UpdateState, UpdateGeometry.
    void SetFrontXRayImagePositionX(float x, bool record);
    void SetFrontXRayImagePositionY(float y, bool record);
    void SetFrontXRayImagePositionZ(float z, bool record);
    void SetFrontXRayImageRotation(float rotation, bool record);
    /// Insert diameter (with record as own step); every implant regenerates; UpdateGeometry.
    void SetInsertDiameter(float diameter, bool record);
    /// Insert height to the stopper, as SetInsertDiameter.
    void SetInsertHeightToStopper(float height, bool record);
    /// The teeth-segmented flag, recorded into set or as own step; StateModified.
    void SetIsTeethSegmented(bool segmented, History::HistorySet* set);
    /// Current arch recorded into set; nothing without an arch or set or when already current.
    void SetCurrentArch(Arches::Arch* arch, History::HistorySet* set);
    /// Makes the maxilla's or mandible's arch current with that jaw alone shown and the camera
    /// turned to it, one undo step; UpdateGeometry, UpdateState. Nothing when already current.
    void SetCurrentArchJaw(bool maxilla);
    /// The contour-curves tab flag (no history); UpdateGeometry, UpdateState unless equal.
    void SetCurvesTabShown(bool shown);
    /// Whether the contour-curves tab is shown.
    bool IsCurvesTabShown() const { return m_CurvesTabShown; }
    /// Whether Shift was held when a 2D guide point was picked (no history).
    void SetDoubleGuideModifier(bool held);
    bool GetDoubleGuideModifier() const;
    /// Whether Shift was held at the last tooth or object selection (shows the bracket axis).
    void SetShowModifier(bool held) { m_ShowModifier = held; }
    bool GetShowModifier() const { return m_ShowModifier; }
    /// The scene (model) name, no history.
    void SetGeometryName(const std::wstring& name);
    /// The tooth the set-up tab's next-tooth step continues from (no history).
    void SetJumpStartTooth(int toothIndex);
    int GetJumpStartTooth() const { return m_JumpStartTooth; }
    /// The code of the tool that takes over the 3D view (no history).
    void SetKindOfTools(int context);
    /// The tooth index last chosen for the contour tab's tools (99999 for none; no history).
    void SetEditContextTooth(int toothIndex) { m_EditContextTooth = toothIndex; }
    int GetEditContextTooth() const { return m_EditContextTooth; }


    /// Makes the item of the mesh with this id current (its outermost group when it is grouped;
    /// the group of this id when no mesh has it) as one undo step, the rotation rings offered and
    /// no bracket tooth selected; UpdateGeometry, UpdateState. Nothing when already current.
    void SelectItemById(int id);
    /// Makes the mesh (isObject) or group with this id current without look-up, recorded into set
    /// or as its own step; UpdateGeometry, UpdateState. Nothing when already current.
    void SelectItemByIdAndKind(int id, bool isObject, History::HistorySet* set);
    /// Makes the index-th item current counting the groups first, then the meshes, as one undo
    /// step; UpdateGeometry, UpdateState. Nothing out of range or when already current.
    void SelectItemByIndex(int index);


    // ==== Item removal (Geometry_Removal.cpp) ====
    // The removal command of a step owns the removed item while the removal is in effect.

    /// Removes the airway measurement at index, recorded into set or as its own step; UpdateDrawing,
    /// StateModified, UpdateState. False for an index outside the list.
    bool RemoveAirwaysMeasurement(int index, History::HistorySet* set);
    /// Removes every group as one undo step, their meshes ungrouped; a mesh (or none) becomes
    /// current; UpdateGeometry, UpdateState.
    void RemoveAllGroups();
    /// Removes the first mesh with this id, the current item kept valid: into set (no push, no
    /// notification) or as its own step with UpdateGeometry and UpdateState. False when no mesh
    /// has the id.
    bool RemoveObjectById(int id, History::HistorySet* set);
    /// Removes the implant (only one of the scene's) as one undo step that puts it back at its
    /// place; when it was current the first implant becomes current, otherwise the current
    /// implant stays current. StateModified.
    void RemoveImplant(Implants::Implant* implant);
    /// RemoveImplant of the current implant, when there is one.
    void RemoveCurrentImplant();
    /// Removes the 2D guide line at index as one undo step; when it was the symmetry line, the
    /// first remaining guide becomes the symmetry line in the same step. UpdateDrawing,
    /// StateModified, UpdateState. False for an index outside the list.
    bool RemoveGuideLine2D(int index);
    /// Removes the 3D guide line at index as one undo step; UpdateDrawing, StateModified,
    /// UpdateState. False for an index outside the list.
    bool RemoveGuideLine(int index);
    /// Removes the picture at index as one undo step that also holds the custom view layout of
    /// customView (may be null), whose cells forget the picture; the picture indices of the
    /// parameter block follow the list (the removed one becomes -1). Returns the picture count,
    /// with nothing changed, for an index beyond the list, else the index.
    unsigned RemovePicture(unsigned index, Studies::Study* customView);
    /// Removes the region note of key as one undo step that also holds customView's custom view
    /// layout (may be null) and clears the note's marks on every mesh; nothing for an unknown key.
    void RemoveRegionNote(std::uint8_t key, Studies::Study* customView);


    // ==== Scene coordinate system (Geometry_CoordinateSystem.cpp) ====

    /// SetCoordinateSystemMatrix of the frame at origin whose axes are built from a and b (the
    /// rows normalised a x b, a, b); nothing (logged) when they span no frame.
    void SetCoordinateSystem(const Math::Point& origin, const Math::Vector& a, const Math::Vector& b);
    /// Makes system the scene matrix as one undo step while every mesh and implant keeps its world
    /// placement and pivots; the orientation points are dropped and picking ends. False (nothing
    /// changed) when system does not invert.
    bool SetCoordinateSystemMatrix(const Math::Matrix& system);


    // ==== Transforms of the current item (Geometry_Transforms.cpp) ====
    // A world matrix M acts on an item as S^-1 x M x S in scene space (S the scene matrix), so
    // that its world placement becomes M x the old one.

    /// Moves the current item's pivot by the world matrix (also of a locked item); with record as
    /// one undo step. UpdateState, UpdateGeometry.
    void SetActivePoseManipulator(const Math::Matrix& world, bool record);
    /// Moves the current mesh, or every mesh of the current group and the group's pivot, by the
    /// world matrix; nothing for a locked item, while three points are picked or while movements
    /// are disabled. With record as one undo step with the parameter block. The set-up contacts
    /// are dropped; UpdateState, UpdateGeometry.
    void SetActivePoseMatrix(const Math::Matrix& world, bool record);
    /// Places the current item by angles (degrees, applied z, y, x) and position: absolute (the
    /// object matrix becomes pose x S^-1) or relative to its pivot (a mesh in its manipulator
    /// frame). With record as one undo step; the set-up contacts are dropped; UpdateState,
    /// UpdateGeometry.
    void SetActivePoseValues(const Math::Vector& angles, const Math::Vector& position, bool relative, bool record);
    /// Gives the mesh the identity world placement as one undo step; false for null.
    bool ResetTransformOfObject(GeometryObject* object);
    /// Resets every mesh of the group (object matrix S^-1, pivot at the origin) as one undo step;
    /// false for null.
    bool ResetTransformOfGroup(GeometryGroup* group);
    /// Allows or refuses the transforms of the current item (allowed at first).
    void SetMovementsEnabled(bool enabled) { m_MovementsEnabled = enabled; }


    // ==== Manipulator drags of the current item (Geometry_ManipulatorDrags.cpp) ====
    // Every drag and drag end refuses silently while three points are picked, while movements are
    // disabled, while the object-movements lock is closed and for a user-created current mesh.
    // The handles are hit and dragged in D = view x the item's articulator matrix x S. A drag is
    // one undo step, recorded at its first move (start).

    /// Moves the current item along the manipulator arrow under the cursor (needs one of the
    /// item-tool flags); the occlusion map is switched off unless live occlusion is on.
    void SetActivePoseMoveDrag(const Math::Matrix& view, const Math::Point& cursor, const Math::Vector& delta,
                               bool start);
    /// Ends a move drag; with live occlusion on, recomputes the occlusion of the colliding objects.
    void SetActivePoseMoveEnd();
    /// Rotates the current item by the manipulator ring (or arrow) under the cursor.
    void SetActivePoseRotateDrag(const Math::Matrix& view, const Math::Point& cursor, bool record,
                                 const Math::Vector& delta, bool start);
    /// Ends a rotation drag as SetActivePoseMoveEnd.
    void SetActivePoseRotateEnd();
    /// Scales the current wax-up item along the manipulator arrow under the cursor (needs one of
    /// the item-tool flags); one step for the whole drag.
    void SetActivePoseScaleDrag(const Math::Matrix& view, const Math::Point& cursor, const Math::Vector& delta,
                                bool start);
    /// Drags the current item's pivot along the manipulator arrow under the cursor.
    void SetActivePosePivotDrag(const Math::Matrix& view, const Math::Point& cursor, const Math::Vector& delta,
                                bool start);
    /// Ends a pivot drag.
    void SetActivePosePivotEnd();
    /// Whether a move, rotate or scale drag moved the current item since its last drag end.
    bool IsDragMoved() const { return m_DragMoved; }
    /// The objects that met the dragged mesh when its drag started.
    const std::set<int>& GetCollidingObjects() const { return m_CollidingObjects; }
    /// Whether the occlusion map is recomputed after each drag instead of switched off.
    bool IsLiveOcclusion() const { return m_LiveOcclusion; }
    /// Sets the live-occlusion flag (no history).
    void SetLiveOcclusion(bool live) { m_LiveOcclusion = live; }
    /// The implants-tab flag (an item-tool and implant-tool flag).
    bool IsImplantsTabShown() const { return m_ImplantsTabShown; }
    /// Stores the implants-tab flag; UpdateGeometry, UpdateState.
    void UseImplantsTab(bool shown);
    /// The drill-guide-tab flag (an implant-tool flag).
    bool IsDrillGuideTabShown() const { return m_DrillGuideTabShown; }
    /// Stores the drill-guide-tab flag; UpdateGeometry, UpdateState.
    void UseDrillGuideTab(bool shown);
    /// The 3D-objects-tab flag (an item-tool flag).
    bool IsObjectsTabShown() const { return m_ObjectsTabShown; }
    /// Stores the 3D-objects-tab flag (no notification: the tab only offers the drags).
    void UseObjectsTab(bool shown) { m_ObjectsTabShown = shown; }

    // ==== End of parameter setters, item removal, coordinate system and transforms ====

    // ==== Scene sequences, re-applied state and segmentation views (Geometry_Sequences.cpp,
    //      Geometry_Segmentation.cpp) ====

    /// Stores the teeth-on-wires inputs (option kept only when threaded). Not threaded: places the
    /// teeth at once and returns that result. Threaded: runs the scene's teeth-on-wires job through
    /// the progress (at once without one), then UpdateGeometry, UpdateState; true.
    bool UpdateTeethOnWires(bool threaded, int option, History::HistorySet* set);
    /// Whether the last teeth-on-wires run was started as a job, its option and its history set.
    bool IsTeethOnWiresThreaded() const { return m_TeethOnWiresThreaded; }
    int GetTeethOnWiresOption() const { return m_TeethOnWiresOption; }
    History::HistorySet* GetTeethOnWiresSet() const { return m_TeethOnWiresSet; }
    /// Puts the sectioned meshes back and cuts them again by every stored section plane, recorded
    /// into set; UpdateState, UpdateGeometry.
    void ReapplySections(History::HistorySet* set);
    /// Rebuilds every implant's meshes in list order; UpdateGeometry.
    void RegenerateImplants();
    /// Marks the lateral picture and the picture planes for reloading; UpdateDrawing.
    void NotifyImagesChanged();
    /// Whether the lateral picture or the picture planes wait for reloading.
    bool IsLateralPictureReloadPending() const { return m_LateralPictureReload; }
    bool IsPicturePlanesReloadPending() const { return m_PicturePlanesReload; }
    /// Goes to the first required set-up step above the present one (the last listed step when
    /// none is above, 0 for an empty list) as one undo step that also switches the distance map
    /// off; StateModified, UpdateDrawing, UpdateState.
    void NextRequiredSetupStep();
    /// Goes to the last required set-up step below the present one (0 when none is below), as
    /// the same undo step as NextRequiredSetupStep.
    void PreviousRequiredSetupStep();
    /// Rebuilds the tooth list's order from the segmentation stage and the contour view.
    void UpdateToothSequence();
    /// The tooth indices the tooth list shows, in order.
    const std::vector<std::uint32_t>& GetToothSequence() const { return m_ToothSequence; }
    /// Fills the fixed order of the 108 tooth-measurement kinds.
    void FillToothMeasurementSequence();
    const std::vector<std::uint32_t>& GetToothMeasurementSequence() const { return m_ToothMeasurementSequence; }
    /// Lists the tooth indices (arch order) whose bracket record has all four measurement points.
    void FillBracketToothSequence();
    const std::vector<std::uint32_t>& GetBracketToothSequence() const { return m_BracketToothSequence; }
    /// The faces and vertices of every model mesh of one jaw, mesh after mesh in list order; the
    /// corners of each mesh's faces are offset to address its vertices in the merged array.
    void MergeJawMeshes(bool upper, std::vector<Face>& faces, std::vector<Math::LineD>& vertices) const;

    /// Chooses segmentation view 1-7 (stage, jaws, camera, contour-edit tooth, current tooth);
    /// into set without notification, or as its own step with UpdateState, UpdateDrawing. Other
    /// values only set the view field and the tool context.
    void SetCurrentContourView(int view, History::HistorySet* set);
    /// Makes the tooth current (sections restored, contour editing ended after stage 3) and shows
    /// its jaw; into set, or as its own step with UpdateGeometry, UpdateState.
    void SetActiveTooth(int tooth, History::HistorySet* set);
    /// The segmentation stage; with a set the snapshot goes into it, without one nothing records.
    void SetSegmentationStage(int stage, History::HistorySet* set);
    /// The segmentation mode (0 automatic, 1 manual); the snapshot goes into set, or without one
    /// becomes its own undo step.
    void SetSegmentationMode(int mode, History::HistorySet* set);
    /// Starts editing the contour of the tooth (pick mode 24, or 0 for a finished contour) and
    /// shows its jaw; into set, or as its own step with UpdateGeometry, UpdateState.
    void StartToothContourEdit(int tooth, History::HistorySet* set);
    /// The set-up tolerances, with record as own step; StateModified, UpdateDrawing, UpdateState.
    void SetRequiredMaxDistance(float distance, bool record);
    void SetRequiredMaxRotation(float rotation, bool record);
    /// Shows only the current mesh (on) or brings back the saved visibility (off); with record
    /// into set or as its own step (then UpdateGeometry, UpdateState).
    void UseOnlySelectedTooth(bool on, bool record, History::HistorySet* set);
    /// Hides every mesh so that only the tooth contours remain (on), or brings back the saved
    /// visibility (off), as one undo step; UpdateGeometry, UpdateState.
    void UseOnlyToothContours(bool on);
    /// Empties the contour of the contour-edit tooth and starts editing it again (its jaw shown,
    /// made current) as one undo step; nothing is recorded without such a contour. In every case
    /// StateModified, UpdateState, UpdateDrawing.
    void ResetContourEditTooth();
    /// Runs the contour job that draws every tooth's contour from its measurement points
    /// ("Conturing..."), recording into set (a set the job makes itself without one is pushed
    /// when pushToHistory). When it succeeds: the parameter snapshot into set, segmentation stage 2
    /// and segmentation view 3; UpdateGeometry, UpdateState, StateModified. A failed job has rolled
    /// its changes back, and the stage, the views and the history stay as they were. Answers the
    /// job's result.
    bool PrepareTeethContours(History::HistorySet* set, bool pushToHistory);
    /// Runs the contour job's jaw clipping ("Teeth segmentation..."), recording into set (a set
    /// the job makes itself is pushed). On failure failedNames gets every failed tooth's name
    /// followed by a blank and failedTeeth their indices. Answers the job's result.
    bool SegmentTeeth(History::HistorySet* set, std::wstring* failedNames, std::vector<int>* failedTeeth);
    /// Runs the contour job's root cones ("Adding cones..."), recording into set as SegmentTeeth
    /// does, with the failures reported the same way; then, whatever the result, UpdateGeometry,
    /// UpdateState and StateModified. Answers the job's result.
    bool AddRootCones(History::HistorySet* set, std::wstring* failedNames, std::vector<int>* failedTeeth);
    /// The whole automatic segmentation as one undo step (into set, or pushed as its own step):
    /// the jaws clipped into teeth and gum, then the root cones; on success a shown distance map
    /// switched off and segmentation view 7 (both jaws, stage 5, the named start and end
    /// positions, the first tooth current). When the clipping fails the scene stays as it was;
    /// with failed teeth the first one's contour is emptied and opened for editing in its jaw's
    /// view as an undo step of its own. UpdateState and UpdateDrawing when the run owns the step.
    /// On failure failedNames (when given) gets the failed teeth's names, each followed by a blank.
    bool SegmentTeethAutomatically(History::HistorySet* set, std::wstring* failedNames = nullptr);
    /// Keeps a copy of every contour as the first saved contours, then runs the contour job that
    /// completes every picked contour ("Conturing..."), recording into set (a set the job makes
    /// itself is pushed). When it succeeds: the parameter snapshot into set, segmentation stage 2;
    /// UpdateGeometry, UpdateState, StateModified. Answers the job's result.
    bool CreateToothContours(History::HistorySet* set);
    /// Completes the contour of the contour-edit tooth from its picked points ("Creating tooth
    /// contour...") as its own undo step, then UpdateGeometry, UpdateState, StateModified, and
    /// answers the job's result. A closed contour ("Contour already created") or one of fewer
    /// than 4 points ("Pick at least 4 points") only warns; true then and without such a contour.
    bool CreateToothContour();
    /// Runs the contour job's search step ("Searching contours..."), recording into set without
    /// pushing. When it succeeds: the parameter snapshot into set, segmentation stage 2;
    /// UpdateGeometry, UpdateState, StateModified. Answers the job's result.
    bool FindToothContours(History::HistorySet* set);
    /// Replaces the contour map by copies of the first saved contours, recording into set (the
    /// old contours go into its commands); the caller pushes the set and notifies.
    void RestoreSavedToothContours(History::HistorySet& set);
    /// The same from the second saved contours.
    void RestoreInitialToothContours(History::HistorySet& set);
    /// The object snapshot becomes the object list as it is, each object held once more.
    void SaveObjectsSnapshot();
    /// Runs the contour job's model check ("Analysing model..."): on success segmentation stage 1.
    /// Answers the job's result.
    bool AnalyseModel();
    /// The set-up placement of a tooth mesh: inverse(T(from)) × T(to) × its object matrix, T
    /// being its bracket tooth's reference transform. A set-up move passes the tooth's
    /// prescription matrix as from and the target matrix as to; stripping passes the second
    /// table's prescription matrix as from and the first's as to. The identity for a mesh that
    /// is no tooth with a bracket tooth.
    Math::Matrix GetSetupPlacement(const GeometryObject& object, const Math::Matrix& from,
                                   const Math::Matrix& to) const;
    /// Every implant takes its abutment-selection flag as its alignment flag, as one undo step;
    /// then the views and the study are told.
    void SetLayersAlignedToAbutments();

    // ==== End of scene sequences, re-applied state and segmentation views ====

    // ==== Tooth-contour picking, the segmentation backup and the set-up steps
    //      (Geometry_ToothContours.cpp, Geometry_Jobs.cpp) ====

    /// Pick mode 24: appends the point to the contour of the contour-edit tooth (a new contour of
    /// that tooth enters the map first; stage 0 becomes 2) as one undo step; then StateModified,
    /// UpdateDrawing, UpdateState. False, with nothing recorded, when the point does not lie on a
    /// mesh of that tooth's jaw.
    bool AddToothContourPoint(const Math::GeometryObjectPoint& point);
    /// Copies the contours into the backup map, puts back the sectioned meshes, ends picking,
    /// empties every contour that is not closed and moves to stage 3; recorded into set, or as
    /// its own undo step without one. StateModified, UpdateState, UpdateDrawing.
    void AcceptToothContours(History::HistorySet* set);
    /// Puts the meshes kept before segmentation back in place of the scene's meshes and the
    /// backup contours in place of the contours, then stage 3; recorded into set, or as its own
    /// undo step without one (then UpdateState, UpdateGeometry).
    void RestoreSegmentationBackup(History::HistorySet* set);
    /// Puts the meshes kept before segmentation back, removes every contour, then stage 2 and
    /// set-up step 0; recorded into set, or as its own undo step without one (then UpdateState,
    /// UpdateGeometry).
    void ResetSegmentation(History::HistorySet* set);
    /// Runs the set-up steps job with the two set-up tolerances ("Calculating setup steps...");
    /// when it succeeds its steps become the required set-up steps as one undo step, then
    /// StateModified, UpdateDrawing, UpdateState. A failed job changes nothing. Its result.
    bool CalculateSetupSteps();
    /// One undo step holding the parameter block, then the virtual set-up's contacts of
    /// neighbouring teeth are computed again; UpdateDrawing.
    void UpdateVirtualSetup();

    // ==== End of tooth-contour picking, the segmentation backup and the set-up steps ====


    // ==== Pick modes and picked points (Geometry_PickModes.cpp, Geometry_PickModeSwitches.cpp) ====
    // Every pick state lives in the parameter block, so one scene snapshot undoes a pick. A
    // handler answers true when it used the point, false when it refused or ignored it.

    /// A point picked on a mesh, routed by the pick mode; false unless IsPickingAllowed. view is
    /// the rotation of the picking view's camera, used only in mode 37.
    bool AddGeometryObjectPoint(const Math::GeometryObjectPoint& point, const Math::Matrix& view = Math::Matrix());
    /// A point picked in the volume (object id -1), for the modes that accept volume points.
    bool AddVolumePoint(const Math::VolumePoint& point);
    /// The view ray under a click: the next corner of the cutting polyline (pick mode 1).
    bool AddViewPoint(const Math::Point& origin, const Math::Vector& direction);
    /// An outline point of the drill-guide region (pick mode 27, drill-guide tab); always false.
    bool AddAdditionalPoint(const Math::Point& point);
    /// A point clicked in a slice view: measurement modes, or the nerve being drawn (mode 28).
    bool AddClickedSlicePoint(const Math::Point& point);
    /// A point of the plane of the screen (x scaled by the view's width over height) in pick mode
    /// 39 or 40: it completes the open 2D guide or starts a new one ("Guide 2D", or in mode 40
    /// "Symmetric guide 2D", mirrored about the symmetry line), one undo step; with the Shift
    /// state of the pick set, the second point snaps to the horizontal or vertical through the
    /// first. False when refused (other modes; mode 40 without a symmetry line).
    bool AddGuideLine2D(const Math::Point& point);
    /// The Shift state of the next 2D point pick (axis snapping of the second guide point).
    void SetPoint2DShift(bool shift) { m_GuideAxisSnap = shift; }
    /// Pick mode 41: a centre-path point of the airway whose mask is the study volume's active
    /// mask, with the voxel (column, row, layer) the slice view computed for it, as one undo
    /// step; false in other modes, without a study or without such an airway.
    bool AddAirwaysPoint(const Math::Point& point, int column, int row, int layer, Studies::Study* study);
    /// A superimposition point on a comparison object (or, in a comparison scene, on the base).
    bool AddComparisonPoint(const Math::GeometryObjectPoint& point);
    /// A superimposition point of the base model picked in the volume.
    bool AddComparisonVolumePoint(const Math::VolumePoint& point);
    /// Pick mode 2: a model point, refused within 2 mm of another; at most four are kept.
    bool AddModelPoint(const Math::GeometryObjectPoint& point);
    /// Pick modes 3 and 4: sets the first or second condyle point and switches to the other mode.
    bool AddArticulatorPoint(const Math::Point& point);
    /// Pick mode 27: one of the three plane points of the drill-guide region.
    bool AddDrillGuidePlanePoint(const Math::GeometryObjectPoint& point);
    /// Pick mode 31: a point of the current mesh's picked-point list.
    bool AddNewGeometryObjectPoint(const Math::GeometryObjectPoint& point);
    /// Starts drawing a user-created mesh (pick mode 28) as one undo step; null when it cannot be
    /// allocated.
    GeometryObject* AddNewGeometryObject(const std::wstring& name);
    /// Leaves any pick mode, dropping the pending points, as one undo step; nothing when nothing
    /// is pending and the mode is 0.
    void CancelPickMode();
    /// SetPickingMode(0) as its own undo step.
    void LeavePickMode();
    /// The point's world position (world matrix of its mesh); false when no mesh has its id.
    bool GetPickedPoint(const Math::GeometryObjectPoint& point, Math::Point& world) const;
    /// Switches the occlusal section of the jaws on or off as one undo step.
    void SetOcclusalSection(bool on);

    /// Whether a mesh pick is taken in the current mode with the current tabs.
    bool IsPickingAllowed() const;
    /// Whether the view reports additional points.
    bool IsPointPickingEnabled() const;
    /// Whether a slice-view click makes a measurement point or a nerve point.
    bool IsMeasurementPickMode() const;
    /// Whether the mode takes volume points.
    bool IsVolumePickMode() const;
    /// Pick mode 34.
    bool IsCephalometryPickMode() const;
    /// Pick mode 41.
    bool IsAirwayPickMode() const;
    /// Pick mode 1.
    bool IsCutPickMode() const;
    /// Pick modes 39 and 40: the views report points of the plane of the screen (Point2DPicked).
    bool Is2DPointPickMode() const;
    /// Pick mode 28 with the drawn mesh current.
    bool IsNewGeometryObjectPickMode() const;
    /// Pick mode 28 with the drawn, user-created mesh current and the implants lock open.
    bool IsNewGeometryObjectBeingDrawn() const;
    /// Whether no user-created mesh is the current item.
    bool IsCurrentObjectNotUserCreated() const;
    /// Fewer than three wafer plane points.
    bool CanAddViewPoint() const;
    /// Three or more wafer plane points.
    bool HasThreePlanePoints() const;
    /// Whether a tab that picks on the models is active (or the face brush is on).
    bool IsAnyPickingTabActive() const;
    /// Whether a tool owns the mouse in the 3D view (a press picks handles, not the camera);
    /// also while the arches are shown, whose handles a press grabs.
    bool IsEditingToolActive() const;
    /// Pick mode 33.
    bool IsPickMode33() const;
    /// Whether a press grabbed a handle of the cutting polyline (AddViewPoint clears it).
    bool IsCutPolylineGrabbed() const { return m_CutPolylineGrabbed; }
    /// Whether the drill-guide outline can be closed.
    bool IsDrillGuideRegionReady() const;
    /// Whether the current arch is the maxilla arch.
    bool IsMaxillaArchCurrent() const;

    /// The study's editing flag of every scene (implant manipulators work with it).
    void SetObjectRangeFlag(bool on) { m_ObjectRangeFlag = on; }
    /// The study's forwarded tool flag.
    void SetStudyToolFlag(bool on) { m_StudyToolFlag = on; }
    /// Marks that one of the window's object tools (rotate, pan, pivot, scale) was chosen last;
    /// UpdateDrawing.
    void SetObjectToolActive(bool active);
    /// Whether an object tool was chosen last.
    bool IsObjectToolActive() const { return m_ObjectToolActive; }
    /// Whether the last superimposition point went to the comparison list (else the base list).
    bool IsLastPickComparison() const { return m_LastPickComparison; }
    /// Whether the drawing view shows the compared part moved by the superimposition matrix of
    /// the picked pairs (each 3D view sets it before it draws or picks).
    void SetSuperimpositionShown(bool shown) { m_SuperimpositionShown = shown; }
    bool IsSuperimpositionShown() const { return m_SuperimpositionShown; }

    // ==== Superimposition of scene parts (Geometry_Superimposition.cpp) ====

    /// Moves the compared part (the first compared study's objects, with superimpose-separately
    /// the part of the first comparison point, else both jaws; wax-up teeth stay) by the
    /// superimposition matrix into its vertices, empties both point lists, switches a shown
    /// distance map off; one undo step. UpdateGeometry, UpdateState.
    void SuperimposeParts();
    /// Empties both superimposition point lists as one undo step; UpdateGeometry, UpdateState.
    void ClearSuperimpositionPoints();
    /// Removes the newest comparison (upper) point as one undo step; an empty list is left alone.
    void RemoveLastUpperPoint();
    /// Removes the newest base (lower) point as one undo step; an empty list is left alone.
    void RemoveLastLowerPoint();

    /// Empties the wafer plane points, the cutting polyline, the model points and the drill-guide
    /// region (no history): what a pick mode collected.
    void ClearPicks();
    /// Enters mode (its snapshot into set, or its own undo step without one), clearing the picks.
    void SetPickingMode(int mode, History::HistorySet* set);
    /// Toggles pick mode 11 as one undo step.
    void SetPointToPlanePicking();
    /// Toggles pick mode 7 as one undo step.
    void SetPointToPointPicking();
    /// Toggles pick mode 26 as one undo step.
    void SetReferencePointPicking();
    /// Toggles pick mode 12 as one undo step.
    void SetSagittalPlanePicking();
    /// Toggles pick mode 8 as one undo step.
    void SetSegmentPicking();
    /// Toggles pick mode 10 as one undo step.
    void SetAnglePicking();
    /// Toggles pick mode 14 as one undo step.
    void SetCustomPlanePicking();
    /// Toggles pick mode 13 as one undo step.
    void SetFrontalPlanePicking();
    /// Toggles pick mode 41 as one undo step.
    void SetAirwayBoxPicking();
    /// Toggles pick mode 39 (2D guides) as one undo step.
    void ToggleGuideLine2DPicking();
    /// Toggles pick mode 40 (symmetric 2D guides) as one undo step; with 3D and 2D guides but no
    /// symmetry line, the first 2D guide becomes the symmetry line outside the undo history.
    void ToggleSymmetryLinePicking();
    /// Enters pick mode 2 as one undo step.
    void SetFrankfortPlanePicking();
    /// Enters pick mode 25 into set, or as one undo step without one.
    void SetMacroPicking(History::HistorySet* set);
    /// Toggles pick mode 18, turning the view to the front with both jaws, as one undo step.
    void SetOverbitePicking();
    /// Toggles pick mode 19 as SetOverbitePicking.
    void SetOverjetPicking();
    /// Codes 7, 10 and 11: leaves picking and turns the view to the right, front or left side.
    void SetOverviewCamera(int code);
    /// SetPickingMode(34) as its own undo step.
    void SetPaintingSoftTissue();
    /// SetPickingMode(29, set).
    void SetCephalometryStepPicking(History::HistorySet* set);
    /// SetPickingMode(36, set).
    void SetChoosingPoints(History::HistorySet* set);
    /// Enters pick mode 1 as one undo step.
    void StartCuttingPolylinePicking();
    /// Enters pick mode 3 (the two condyle points, picked in turn) as one undo step; the picked,
    /// wafer and cut points and the drill-guide outline are emptied.
    void StartCondylePointsPicking();
    /// Leaves any pick mode as one undo step; the picked points stay.
    void CancelPointPicking();
    /// With fewer than three plane points: leaves picking and falls back to the default bite
    /// plane, as one undo step.
    void ValidatePlanePicking();
    /// Lets the 3D view add surface points to the current tooth's bracket.
    void SwitchToothPointPicking(bool on) { m_ToothPointPicking = on; }
    /// Whether surface points go to the current tooth's bracket.
    bool IsToothPointPicking() const { return m_ToothPointPicking; }

    // ==== End of pick modes and picked points ====

    // ==== Region-note painting (Geometry_RegionPainting.cpp) ====
    /// Never a note's key (keys are 0-254): AddRegionNote's answer when it made no note.
    static constexpr std::uint8_t NoRegionNoteKey = 255;
    // A note marks faces of the meshes: a painted face has Face::SegmentFlag set and the note's
    // key in the high byte of its flags. A brush stroke (pick mode 22) is one undo step, opened
    // at its first painted point and closed by the mouse code on release.

    /// Creates a note (owned by the scene) under the smallest free key and enters pick mode 22
    /// for it, as one undo step; the colour is the given one with useColor, else the colour of
    /// the note with the largest key, else the first named colour. The key (0-254), or
    /// NoRegionNoteKey when no key is free or the note cannot be made (nothing changes then).
    std::uint8_t AddRegionNote(const std::wstring& title, float x, float y, float z, bool useColor,
                               std::uint32_t rgba);
    /// Enters pick mode 22 painting for the note under key, as one undo step.
    void StartRegionPainting(std::uint8_t key);
    /// The mode-22 handler: paints every face of the point's mesh with a corner within 1.5 (mesh
    /// coordinates) of the point with the current note's key, into the open stroke (opened
    /// here when none is). False for a hidden note or a point on no mesh.
    bool PaintRegionFaces(const Math::GeometryObjectPoint& point);
    /// Pushes the open stroke as one undo step (nothing when none is open) and sends UpdateState.
    void EndRegionStroke();
    /// Whether a paint stroke is open.
    bool IsRegionStrokeOpen() const { return m_RegionStroke.set != nullptr; }
    /// What the mouse is doing in the 3D view: 0 nothing; the grabbed point of a 1 measurement,
    /// 2 custom plane, 5 guide line, 9 drill-guide plane or 11 2D guide line; 8 a region-note
    /// paint stroke.
    int GetMouseActionCode() const { return m_MouseActionCode; }

    // ==== End of region-note painting ====

    // ==== Handle picking and mouse drags (Geometry_DragHandles.cpp, Geometry_MouseDrag.cpp) ====
    // A press picks the handle under the cursor and stores it as the drag target; the moves
    // that follow edit exactly that handle, every move of one drag making one undo step at its
    // first move; the release ends the drag. Cursor points are normalised view-plane points.

    /// The handle under (x, y) of a width x height view: wafer plane points, articulator points,
    /// region notes, Fiorelli arch points, the arches' teeth and lines, the set-up's arch handles
    /// (HitTestArchHandle: drag kind 21 a contact, 22 a tooth's sphere), the control points of
    /// the shown arch curves (drag kind 23 upper, 24 lower), cone-axis and tooth-axis points, the
    /// drill-guide outline, the cephalometry on the current picture, then a direct
    /// drag of the current item or implant (Shift or Control held) and the picture-plane handles,
    /// in this order. testOnly: a hover test that stores no drag target for the point kinds.
    bool PickDragHandle(float x, float y, const Math::Matrix& view, int width, int height, bool testOnly);
    /// The switches of arch editing and of orthodontic editing (the study sets them on every
    /// scene): with both on, arch points are handles outside the arches tab too.
    void SetArchEditing(bool on) { m_ArchEditing = on; }
    void SetOrthodonticEditing(bool on) { m_OrthodonticEditing = on; }
    /// Set by the cephalometry tab while calibration points are chosen: the cephalometry's points
    /// are then no handles.
    void SetCephalometryCalibrating(bool on) { m_CephalometryCalibrating = on; }
    /// A model point within 0.01 of (x, y); with grab a snapshot step and the point's drag.
    bool PickModelPoint(float x, float y, const Math::Matrix& view, int firstId, int lastId, bool grab);
    /// A comparison point (then, in a comparison scene, a base point) within 0.01 of (x, y).
    bool PickComparisonPoint(float x, float y, const Math::Matrix& view, int firstId, int lastId, bool grab);
    /// A base point within 0.01 of (x, y).
    bool PickBasePoint(float x, float y, const Math::Matrix& view, bool grab);
    /// The arm, axis or ring part of the grabbed handle; 0 when nothing is grabbed.
    int GetDragPart() const { return m_Drag.kind != 0 ? m_Drag.part : 0; }
    /// The kind of the grabbed handle (0 none).
    int GetDragKind() const { return m_Drag.kind; }
    /// The index of the grabbed handle within its list.
    int GetDragIndex() const { return m_Drag.index; }
    /// Stores which modifier keys the view sees held (read by the drags and the handle picker).
    void SetHeldKeys(bool shift, bool control, bool alt);
    /// Moves the grabbed handle with the cursor from previous to current under view (the scene
    /// delta is the cursor motion taken back through view x scene matrix); first marks the first
    /// move of the drag, which records its undo step.
    void MouseDrag(const Math::Matrix& view, const Math::Point& previous, const Math::Point& current, bool first);
    /// Ends the drag of the grabbed handle.
    void MouseDragEnd();
    /// What the last PickDragHandle found under the cursor, at a press or a hover: the arm,
    /// axis or ring bit (1 x, 2 y, 4 z) of the handle, 0 for a handle without parts or none.
    int GetHoveredFrameHandle() const { return m_Drag.part; }
    /// The handle of the cut shape where the pick ray (world) meets it, seen through view: a
    /// corner, the front face (the corners' centroid), one of the three rotation rings around
    /// it or the back face. With grab a hit records the parameters as one undo step and becomes
    /// the cut-shape drag (IsCutPolylineGrabbed); a miss with grab ends it. GetCutHandleFlags
    /// tells the ring found, in both modes.
    bool PickCutPolylineHandle(const Math::Matrix& view, const Math::Point& rayOrigin, const Math::Vector& rayDirection,
                               bool grab);
    /// The ring the last PickCutPolylineHandle found: 8 (about x), 16 (about y), 32 (about z), 0.
    int GetCutHandleFlags() const { return m_Drag.cutRing; }
    /// Moves the grabbed handle of the cut shape to the pick ray: a corner onto the corners'
    /// plane (refused when its edges would cross another edge), a face along the depth, or
    /// turns the shape about its centroid by the ring.
    void MouseDragCutShape(const Math::Matrix& view, const Math::Point& rayStart, const Math::Vector& rayDirection);
    /// Ends the cut-shape drag.
    void MouseDragCutShapeEnd();
    /// Whether PickModelPoint grabbed a model point.
    bool IsReferencePointDragged() const { return m_Drag.referencePoint; }
    /// Moves the grabbed model point to the surface under (x, y) among the meshes with ids in
    /// [minObjectId, maxObjectId]; always false.
    bool MouseDragReferencePoint(float x, float y, const Math::Matrix& view, int minObjectId, int maxObjectId);
    /// Releases a grabbed model point.
    void MouseDragReferencePointEnd();
    /// Whether PickComparisonPoint grabbed a comparison point.
    bool IsRegistrationPointDragged() const { return m_Drag.registrationPoint; }
    /// Whether a base point is grabbed.
    bool IsRegistrationVolumePointDragged() const { return m_Drag.registrationVolumePoint; }
    /// Moves the grabbed comparison point to the surface under (x, y) when the pick stays on its
    /// item, or in a comparison scene the grabbed base point to the hit; always false.
    bool MouseDragRegistrationPoint(float x, float y, const Math::Matrix& view, int minObjectId, int maxObjectId);
    /// Moves the grabbed base point to point (world); always false.
    bool MouseDragRegistrationVolumePoint(const Math::Point& point);
    /// Releases a grabbed comparison or base point.
    void MouseDragRegistrationPointEnd();
    /// Signed distance an articulator point was dragged; shown while IsDragDistanceShown.
    float GetDragDistance() const { return m_Drag.distance; }
    /// Whether an articulator point is being dragged.
    bool IsDragDistanceShown() const { return m_Drag.distanceShown; }

    // Points of measurement-style items (Geometry_MeasurementDrag.cpp): a press grabs the point
    // under the cursor, the grab recording the item's undo step; the moves put it where the
    // cursor meets a mesh or the volume; the release ends the drag.

    /// The point under (x, y) of the drill-guide plane, the current measurement or custom plane,
    /// a guide line or a 2D guide line (x scaled by aspect), in this order. With grab the hit
    /// becomes the drag target (GetMouseActionCode) and is recorded as the drag's undo step.
    bool PickMeasurementHandle(float x, float y, float aspect, const Math::Matrix& view, bool grab);
    /// Moves the grabbed point to the mesh surface under (x, y) among the meshes with ids in
    /// [minObjectId, maxObjectId]; true when the move was taken.
    bool MouseDragPickedPoint(float x, float y, const Math::Matrix& view, int minObjectId, int maxObjectId);
    /// Moves a grabbed measurement point to point (world), as a free point; true when taken.
    bool MouseDragPickedPointTo(const Math::Point& point);
    /// Releases the grabbed point.
    void MouseDragPickedPointEnd();

    // ==== Keyboard shortcuts of the 3D view (Geometry_Shortcuts.cpp) ====

    /// Tab: the next tooth of the current tool context. Brackets: the next bracket tooth with
    /// measurement points (wrapping). Tooth measurement: the next kind of the measurement order
    /// that the current analysis reads (wrapping, two rounds at most). Segmentation: the next
    /// tooth of the tooth list becomes the contour-edit tooth (stages 0 and 2) or the current tooth
    /// (stages 3 and 4). Each as one undo step.
    void SelectNextTooth();
    /// Up: in the brackets context, one degree more on the current bracket tooth's up-down
    /// refine angle while its refine mode is on, as one undo step.
    void IncreaseBracketRefineAngle();
    /// Down: the same, one degree less.
    void DecreaseToothRefineAngle();
    /// Left: in the brackets context, one degree less on the current bracket tooth's left-right
    /// refine angle while its refine mode is on; otherwise one degree more angulation while the
    /// teeth are shown on the wires and one less when not. One undo step.
    void StepCurrentBracketAngle();
    /// Right: the mirror of StepCurrentBracketAngle (one degree more refine angle; one degree
    /// less angulation while the teeth are shown on the wires, one more when not).
    void RotateTargetBracket();
    /// Shift and Control as the 3D view holds them (Utils::KeyboardState): the manipulator offers
    /// its rotation rings while neither is held and moves the pivot while both are; with only one
    /// of them held it shows the item's transform and is not hit. Redraws when that changes.
    void UpdateModifierFlags();

    // ==== End of handle picking and mouse drags ====

    // ==== Manipulator hit tests and implant drags of the 3D view (Geometry_ViewManipulators.cpp) ====
    // Cursor points (x, y) are normalised view points; view is the 3D view's full matrix.

    /// The axis of the manipulator handle of the current mesh (else group) under (x, y), arrow or
    /// ring (rings only with rotate): 1 x, 2 z, 4 y (the arrows' codes); 0 when none, when the
    /// item is hidden or locked, when a drag would be refused, while the arches tab or the
    /// bracket tooth measurement is active, or (scale) when the item is no wax-up.
    int HitTestCurrentItemManipulator(const Math::Matrix& view, float x, float y, bool rotate, bool scale);
    /// The same for the current implant, only while implants may be moved in the 3D view.
    int HitTestImplantManipulator(const Math::Matrix& view, float x, float y, bool rotate);
    /// The picture plane the last double click hit (null when none; SetActivePickedItem keeps it).
    OpenGL::BigImageWithMatrix* GetPickedPicturePlane() const { return m_PickedPicturePlane; }
    void ForgetPickedPicturePlane() { m_PickedPicturePlane = nullptr; }

    // ==== Tooth-contour curves and tooth spacing (Geometry_ToothSpacing.cpp) ====

    /// A point of the tooth-contour curves that the 3D view offers for editing: the tooth's object
    /// id, its kind (1 minimum-distance point, 2 stripping point) and its scene position.
    struct ToothContourCurvePoint {
        int toothId = -1;
        int kind = 0;
        Math::Point position;
    };
    /// Whether the tooth-contour curves are shown: the curves switch (SetShowCurves) is on and the
    /// curves tab is shown (SetCurvesTabShown) or the curves are shown everywhere
    /// (SetShowCurvesInGlobalScope).
    bool AreToothContourCurvesVisible() const
    {
        return m_CurvesShown && (m_CurvesTabShown || m_CurvesShownInGlobalScope);
    }
    /// Replaces the points of the tooth-contour curves.
    void SetToothContourCurvePoints(std::vector<ToothContourCurvePoint> points);
    /// The curve point under (x, y) (within 0.02 of the cursor, the nearest to the viewer first):
    /// its tooth id and kind; id -1 and kind 0 when none or while the curves are hidden.
    void CheckContourCurvePick(float x, float y, const Math::Matrix& view, int& id, int& kind) const;
    /// Kind 1: the tooth's minimum distance; kind 2: its stripping on side 1 or 2; 0 otherwise.
    double GetToothSpacingValue(int toothId, int kind, int side) const;
    /// Stores a value of GetToothSpacingValue as one undo step; StateModified, UpdateGeometry,
    /// UpdateState. Nothing for another kind or side.
    void SetToothSpacingValue(int toothId, int kind, int side, float value);

private:
    // The edited bracket tooth (null for none) and its mesh (null when it has none).
    Brackets::BracketTooth* ActiveTargetTooth(GeometryObject*& mesh) const;
    // ---- Construction, container and ownership ----
    // Places the five picture planes around the model at the parameter block's distance.
    void PlacePicturePlanes();
    // Drops the scene's reference of each mesh, deleting those that were the last reference.
    static void ReleaseObjects(std::vector<GeometryObject*>& objects);
    // Deletes every contour of a tooth-contour map and empties it.
    static void DeleteToothContours(std::map<int, Contours::ToothContour*>& contours);
    // After a contour job, whatever its result: the parameter snapshot into set, segmentation
    // stage 2 and UpdateGeometry, UpdateState, StateModified. Answers the job's result.
    bool MarkContoursDrawn(bool jobResult, History::HistorySet* set);
    // Moves the contours into set and puts copies of the source's in their place.
    void ReplaceToothContoursBy(const std::map<int, Contours::ToothContour*>& source, History::HistorySet& set);
    // Wraps a choice of a named-matrix role (SetInitialMatrix, SetFinalMatrix) in its undo step.
    void ChooseNamedMatrix(std::uint32_t id, History::HistorySet* set, bool final);

    int m_EditContext = 0;
    int m_EditContextTooth = static_cast<int>(NoToothIndex);
    std::vector<Measurements::Analyse*> m_Analyses;
    Arches::ArchMaxilla* m_MaxillaArch = nullptr;
    Arches::ArchMandible* m_MandibleArch = nullptr;
    Arches::ArchCurve* m_UpperArchCurve = nullptr;
    Arches::ArchCurve* m_LowerArchCurve = nullptr;
    Grid* m_Grid = nullptr;
    Arches::FiorelliArch m_FiorelliArch;
    std::unique_ptr<Brackets::ToothPrescription> m_ToothPrescription;
    Zebris::Zebris* m_Zebris = nullptr;
    std::vector<std::uint32_t> m_SetupWorkList1;
    std::vector<std::uint32_t> m_ToothSequence;
    std::vector<std::uint32_t> m_SetupWorkList2;
    int m_SelectedContourTooth = 0;
    std::vector<Images::InternalImage*> m_InternalImages;
    std::vector<GeometryGroup*> m_Groups;
    std::vector<GeometryObject*> m_Objects;
    Text3D m_Text3D;
    std::vector<Measurements::Measurement*> m_Measurements;
    std::vector<Measurements::CustomPlane*> m_CustomPlanes;
    std::vector<Measurements::GuideLine*> m_GuideLines;
    std::vector<Measurements::GuideLine2D*> m_GuideLines2D;
    std::vector<Measurements::AirwaysMeasurement*> m_AirwaysMeasurements;
    std::map<int, Measurements::Measurement*> m_ToothMeasurements;
    bool m_BracketMeasurementActive = false;
    int m_BracketMeasurementChoice = 0;
    int m_CurrentGuideLine2D = 0;
    /// Shift held at the last 2D point pick: the second guide point snaps to an axis.
    bool m_GuideAxisSnap = false;
    int m_DraggedGuidePoint = 0;
    std::map<std::uint8_t, Notes::RegionNote*> m_RegionNotes;
    std::vector<AttachedFile*> m_AttachedFiles;
    std::vector<GeometryAttachementFile*> m_AttachementFiles;
    std::vector<UnreadRecord> m_UnreadRecords;
    int m_IpaValue = 0;
    std::wstring m_ModelFilePath;
    GeometryParameters m_Parameters;
    bool m_MaxillaVisible = true;
    bool m_MandibleVisible = true;
    bool m_GridShown = false;
    bool m_ViewOption = false;
    bool m_ShiftHeld = false;
    bool m_ShowModifier = false;
    int m_ManipulatorRingFlags = 0;
    Utils::Progress* m_Progress = nullptr;
    std::wstring m_WaferName;
    bool m_ComparisonScene = false;
    Measurements::Symetry* m_Symetry = nullptr;
    Measurements::MacroProgramList* m_MacroPrograms = nullptr;
    std::map<int, Contours::ToothContour*> m_ToothContours;
    std::vector<std::uint8_t>* m_ToothContourBuffers[2] = {nullptr, nullptr};
    std::map<int, Brackets::BracketTooth*> m_BracketTeeth;
    OpenGL::BigImage m_BigImages[3];
    OpenGL::BigImageWithMatrix m_PicturePlanes[PicturePlaneCount];
    bool m_ImagesChanged = false;
    bool m_ImagesChanged2 = true;
    std::wstring m_ModelFileName;
    int m_ModificationCounter = 0;
    std::uint8_t m_ModelDigest[16] = {};
    std::vector<Implants::Implant*> m_Implants;
    std::vector<GeometryObject*> m_ObjectSnapshot;
    std::map<int, Contours::ToothContour*> m_SavedToothContours[2];
    Cephalometry::Cephalometry* m_CurrentCephalometry = nullptr;
    CephalometryComparisonDisplay m_CephalometryComparison;
    std::wstring m_Note;
    std::wstring m_NotesText;
    Selection* m_Selection = nullptr;

    // ---- Registry, look-ups and current item ----
    // Extra matrix of transform x scene matrix x the mesh's matrix.
    Math::Matrix GetWorldMatrix(const ArticulatorTransform& transform, GeometryObject* object) const;
    // Both strippings: on3DArch picks the 3D arch's offsets and set-up matrices.
    void StripTeeth(int from, int to, float amount, bool on3DArch);
    // Where the arches lay the teeth out now for prescription: the 3D arch's positions, else
    // the arch curves'.
    VirtualSetup::SetupInput ArchLayout(bool on3DArch, const Brackets::ToothPrescription& prescription) const;
    // A tooth mesh's matrix carried by its set-up frame from layout before to layout after.
    Math::Matrix MoveAlongArch(GeometryObject& object, bool on3DArch, VirtualSetup::SetupInput before,
                               VirtualSetup::SetupInput after);
    // Ends a change of an arch: every tooth with a bracket tooth carried from layout before to
    // the layout now, recorded into set; set pushed when given, the contacts measured again, the
    // views told.
    void PlaceTeethOnChangedArch(bool on3DArch, const VirtualSetup::SetupInput& before, History::HistorySet* set);
    // The two arch-handle drags: the space before the tooth of mesh id (the 3D arch's code, else
    // the arch curve's tooth index) grows by jawDelta along the tooth's way out, within 0..10.
    void MoveFiorelliArchHandle(bool record, int id, const Math::Vector& jawDelta);
    void MoveArchCurveHandle(bool record, int id, const Math::Vector& jawDelta);
    // Stores space + the part of jawDelta along start -> end (within 0..10) through storeSpace
    // and places the teeth on the changed arch; record makes it one undo step.
    void DragToothSpace(bool record, bool on3DArch, const Math::Point& start, const Math::Point& end, float space,
                        const std::function<void(float, History::HistorySet*)>& storeSpace,
                        const Math::Vector& jawDelta);
    // The cursor motion from previous to current under view taken into the space a jaw's arches
    // are drawn in.
    Math::Vector JawDelta(bool upper, const Math::Matrix& view, const Math::Point& previous,
                          const Math::Point& current) const;
    // When a bracket of teeth 0-6 is placed and the collisions on the wires were not yet checked:
    // marks them checked and puts the teeth on the wires checking them, recorded into set; true.
    // Otherwise false, nothing done.
    bool CheckCollisionsOnWiresOnce(History::HistorySet* set);
    // The matrix a set-up source gives a mesh; false: the mesh keeps no entry.
    using SetupMatrixOf = std::function<bool(GeometryObject& object, Math::Matrix& matrix)>;
    // Ends a set-up source's step: the named matrix name holds what matrixOf gives each mesh and
    // becomes the final one; set is pushed, the contacts measured again, the views told.
    void StoreSetupPosition(const std::wstring& name, History::HistorySet* set, const SetupMatrixOf& matrixOf);
    // The box of the meshes with first <= id <= last under view x world matrix (world matrix
    // alone for null): the visible ones only when a view is given, their box corners or every
    // vertex; count receives how many meshes were taken.
    Math::BoundingBox CollectBoundingBox(std::uint32_t first, std::uint32_t last, int& count,
                                         const Math::Matrix* view, bool everyVertex) const;

    // ---- Groups ----
    // Bakes scene matrix x object matrix into the object's vertices (recorded into set) and
    // leaves the object matrix at the inverse scene matrix, so its world placement is unchanged.
    void BakeSceneMatrix(GeometryObject* object, const Math::Matrix& inverseScene, bool resetPlacement,
                         History::HistorySet& set);
    // Walks parent group ids up to the outermost group; a parent that names no group or closes a
    // cycle ends the walk: repaired to -1 (item reached so far returned) or null without repair.
    Moveable* FollowParentGroups(Moveable* item, bool repair) const;

    // ---- Notifications and observers ----
    std::vector<GeometryObserver*> m_Observers;
    bool m_NotificationsOff = false;

    // ---- Locks ----
    // Digests of one password lock; an empty text is a value that is not set.
    struct PasswordLock {
        QByteArray lockDigest;
        QByteArray enteredDigest;
        QByteArray ownerDigest;
    };
    // Sets a lock's three digests from a new password and owner and marks the study modified.
    void CreateLock(PasswordLock& lock, const QByteArray& password, const QByteArray& owner);
    // Whether the lock is in force for the current user digest.
    bool IsLockInForce(const PasswordLock& lock) const;
    // Stores the digest of an entered password and refreshes the state.
    void SetEnteredPassword(PasswordLock& lock, const QByteArray& password);

    PasswordLock m_ImplantsLock;
    PasswordLock m_ObjectMovementsLock;
    PasswordLock m_ObjectGroupingLock;
    QByteArray m_MasterPasswordDigest;

    // ---- Digest and distance maps ----
    bool m_SavedDistanceMapShown = false;
    std::array<std::int32_t, 200> m_OcclusionHistogram{};

    // ---- Jobs ----
    // Runs the scene's own job through the runner, or directly without one.
    void RunOwnJob();
    // Runs the occlusion job restricted to the objects with these ids (empty: every jaw object).
    void RunOcclusionJob(const std::set<int>& objects);

    int m_JobKind = WaferJob;
    WaferOptions m_WaferOptions;
    bool m_WaferResult = false;
    bool m_CutResult = false;
    bool m_CutSide = false;
    FindBestOcclusionParameters m_BestOcclusionParameters;
    Studies::RusianCardData* m_RusianCardData = nullptr;
    // Ids of the objects the occlusion job restricts itself to (all jaw objects while empty).
    std::set<int> m_OcclusionObjects;
    // Whether an object takes part in the occlusion and collision pairs: it and its outermost
    // group are visible and (with excludeGingiva, once segmentation finished) it is no gingiva.
    bool IsInOcclusionPair(GeometryObject* object, bool excludeGingiva);
    // Extra x scene matrix of every mesh (list order) while a best-occlusion search runs.
    std::vector<Math::Matrix> m_BestOcclusionBase;

    // ---- Collision ----

    // ---- Contact distances, scene queries and wafer plane ----
    // The objects that count for the wafer plane, each with true for the upper jaw.
    std::vector<std::pair<GeometryObject*, bool>> GetWaferPlaneObjects() const;

    int m_CollidingFaceCount = 0;
    // ---- End of contact distances, scene queries and wafer plane ----

    // ---- Model file and jaw mesh loaders ----
    // Replaces the objects of one jaw by the objects imported from the file (see LoadMaxillaFile).
    bool LoadJawMeshFile(const std::wstring& path, const Importers::ImportParameters& options,
                         Utils::Progress* progress, bool mandible);
    // Drops the face-mapping tables of the mesh chunk (they live while a model file loads).
    void FreeModelFileTables();

    std::vector<int> m_ModelFileFaceIndices;
    std::vector<int> m_ModelFileFaceObjects;
    std::map<int, std::vector<int>> m_ModelFileFaceOrders;
    bool m_ModelFileMeshRead = false;

    // ---- Duplicating and creating items, mesh drawing flags ----
    // Gives every object with id -1 the first free id from its source id.
    void AssignPendingObjectIds();

    bool m_ArchesTabShown = false;
    // The chunk ids the last model file load had no reader for.
    std::vector<std::int32_t> m_DroppedModelChunks;
    bool m_StudyDisplayFlag = false;
    // ---- End of duplicating and creating items ----

    // ---- Study-file records of the scene ----
    std::wstring m_ModelInfoText;
    std::wstring m_SecondModelText;
    // ---- End of study-file records of the scene ----

    // ---- Display switches of the study ----
    bool m_SectionDisplay = false;
    bool m_AnalysisTabActive = false;
    bool m_CephalometryTabActive = false;
    bool m_ContourViewFlag = false;
    bool m_ImplantDisplay = false;
    bool m_MeasurementsTabActive = false;
    bool m_MeasurementProgramsTabActive = false;
    bool m_NotesTabActive = false;
    bool m_ArticulatorActive = false;
    // ---- End of display switches of the study ----

    // ---- Parameter setters ----
    // Records the parameter snapshot into set, or as its own undo step without one.
    void RecordParameters(History::HistorySet* set, History::HistorySet* owner);
    // Shows the required set-up step, tooth editing left, as one undo step that also switches
    // the distance map off; StateModified, UpdateDrawing, UpdateState.
    void GoToRequiredSetupStep(int step);
    // Sets a flag of the parameter block (flag lies in it) as one undo step when it changes;
    // StateModified, UpdateDrawing, UpdateState.
    void SetRecordedSetupFlag(bool& flag, bool on);
    // Replaces the scene's meshes by the meshes kept before segmentation and takes every tooth
    // contour out of the map, recorded into set.
    void PutBackSegmentationSources(History::HistorySet* set);
    // The new set of the articulator setters: distance-map command, snapshot, map switched off.
    void RecordArticulatorStep();
    // Bodies shared by families of setters.
    void SetArticulatorValue(int& field, int value, bool record);
    void SetArticulatorValue(float& field, float value, bool record);
    void SetDrillGuideRegionValue(float& field, float value, bool record);
    void SetPicturePlacementValue(float& field, float value, bool record);
    void SetInsertValue(float& field, float value, bool record);
    // Sets the current item's kind and id, the id of the other kind to its "unused" marker.
    void MakeItemCurrent(bool isObject, int id);
    // Whether the item of this kind and id is current.
    bool IsItemCurrent(bool isObject, int id) const;

    // ---- Transforms of the current item ----
    // S^-1 x world x S.
    Math::Matrix GetSceneLocalMatrix(const Math::Matrix& world) const;
    // Not locked, at most two points picked, movements enabled.
    bool IsTransformAllowed(Moveable* item) const;
    // The meshes whose outermost group is group.
    std::vector<GeometryObject*> GetOutermostGroupMeshes(const GeometryGroup* group) const;
    // Records the group's state into set and moves its active pivot by change.
    void TransformGroupPivot(GeometryGroup* group, const Math::Matrix& change, History::HistorySet* set);
    // With record: adds the parameter snapshot and pushes the set; else drops it.
    void FinishTransformSet(std::unique_ptr<History::HistorySet> set, bool record);

    bool m_MovementsEnabled = true;

    // ---- Manipulator drags of the current item ----
    // Whether a drag of the current item may go on (the common refusals).
    bool IsDragAllowed();
    // D = view x the item's articulator matrix x S.
    Math::Matrix GetDragMatrix(const Math::Matrix& view, Moveable* item);
    // Ends the drag of the current implant when the implant tools drive it; true when it did.
    bool EndImplantDrag(bool ring);
    // The common end of the move and rotate drags.
    void EndMoveOrRotateDrag(bool ring);
    // Switches the occlusion map off into set when it is shown and live occlusion is off.
    void SwitchOffOcclusionMapForDrag(History::HistorySet* set);
    // Drops the virtual set-up's contact records (moved teeth no longer touch where they did).
    void ClearSetupContacts();

    bool m_DragMoved = false;
    bool m_LiveOcclusion = false;
    bool m_ImplantsTabShown = false;
    bool m_DrillGuideTabShown = false;
    bool m_ObjectsTabShown = false;
    int m_ActiveGroupHandle = 0;
    std::set<int> m_CollidingObjects;
    bool m_CurvesTabShown = false;
    int m_JumpStartTooth = 0;
    // ---- End of parameter setters ----

    // ---- Scene switches and tab flags ----
    // The n-th overbite or overjet measurement view (isOverbite chooses).
    void UseMeasurementView(int n, bool isOverbite);
    // Makes the bite measurement at position current and cuts the scene sideways through its
    // first point (nothing while it has none), as one undo step.
    void ShowBiteSection(int position);
    bool m_CurvesShown = true;
    bool m_CurvesShownInGlobalScope = false;
    bool m_AirwaysTabActive = false;
    bool m_BracketsTabShown = false;
    bool m_BracketsShownInArchesTab = false;
    bool m_BracketsShownInMeasurementsTab = false;
    bool m_SegmentationTabShown = false;
    // ---- End of scene switches and tab flags ----

    // ---- Scene sequences, re-applied state and segmentation views ----
    // RestoreSectionedObjects and the cuts by every stored section plane, each followed by the
    // interchange of the cut parts when its plane shows the other side, recorded into set.
    void RecutSections(History::HistorySet* set);
    // The snapshot into the caller's set, or into a new set returned for the caller to push.
    History::HistorySet* BeginStep(History::HistorySet* set);
    // Runs the contour job's jaw clipping, or with cones its root cones, with the progress text,
    // recording into set; a failure fills the names (each followed by a blank) and the indices.
    bool RunToothJob(bool cones, const char* text, History::HistorySet* set, std::wstring* failedNames,
                     std::vector<int>* failedTeeth);
    // Records every mesh's placement block into set (for visibility switches).
    void RecordObjectBlocks(History::HistorySet* set);
    // Stores value into the set-up tolerance field, with record as an undo step of its own;
    // StateModified, UpdateDrawing, UpdateState.
    void SetSetupTolerance(float GeometryParameters::*field, float value, bool record);

    bool m_TeethOnWiresThreaded = false;
    int m_ContourEditSpan = 0;
    std::optional<int> m_PendingToothSelection;
    int m_TeethOnWiresOption = 0;
    History::HistorySet* m_TeethOnWiresSet = nullptr;
    bool m_ShiftModifier = false;
    bool m_LateralPictureReload = false;
    bool m_PicturePlanesReload = false;
    std::vector<std::uint32_t> m_ToothMeasurementSequence;
    std::vector<std::uint32_t> m_BracketToothSequence;
    // ---- End of scene sequences, re-applied state and segmentation views ----

    // ---- Pick modes and picked points ----
    // Toggles mode as one undo step; planeNotice sends StateModified first.
    void TogglePickMode(int mode, bool planeNotice);
    // Snapshot step, clearing, toggle of 18 or 19 with the front view and both jaws.
    void ToggleBitePicking(int mode);
    bool m_CutPolylineGrabbed = false;
    bool m_LastPickComparison = false;
    bool m_SuperimpositionShown = false;
    bool m_ObjectRangeFlag = false;
    bool m_StudyToolFlag = false;
    bool m_ObjectToolActive = false;
    bool m_ToothPointPicking = false;
    // ---- End of pick modes ----

    // ---- Handle picking and mouse drags ----
    struct DragState {
        int kind = 0;
        int index = 0;
        int part = 0;
        int transformMode = 0;
        float distance = 0.0f;
        bool distanceShown = false;
        bool occlusionRefreshPending = false;
        // A model, comparison or base point grabbed at press, and its index in its list.
        bool referencePoint = false;
        bool registrationPoint = false;
        bool registrationVolumePoint = false;
        int pointIndex = -1;
        // The measurement-style point grabbed at press (its kind is the mouse action code):
        // its list index and point.
        int actionList = 0;
        int actionPoint = 0;
        // The frame edge (1-4) of a grabbed picture-plane frame.
        int frameEdge = 0;
        // The cut-shape handle grabbed (corner index, corner count for the front face, + 1 the
        // back face, + 2 a ring), the ring code and the ring's angles in degrees.
        int cutHandle = 0;
        int cutRing = 0;
        float cutStartAngle = 0.0f;
        float cutAngle = 0.0f;
        float cutAppliedAngle = 0.0f;
        bool cutRotating = false;
    };
    DragState m_Drag;
    bool m_ShiftKey = false;
    bool m_ControlKey = false;
    bool m_AltKey = false;
    bool m_ArchEditing = false;
    bool m_OrthodonticEditing = false;
    bool m_CephalometryCalibrating = false;
    // ---- End of handle picking and mouse drags ----

    // ---- Region-note painting ----
    // The open paint stroke: its undo step and the face-flag command of every mesh it touched.
    struct RegionStroke {
        History::HistorySet* set = nullptr;
        std::map<GeometryObject*, History::Geometry::HistoryCommandGeometryObject*> commands;
    };
    RegionStroke m_RegionStroke;
    int m_MouseActionCode = 0;
    // ---- End of region-note painting ----

    // ---- Manipulator hit tests and implant drags of the 3D view ----
    // The current implant when implants may be dragged in the 3D view (settings, lock, shown
    // kinds, tabs) and it is visible; else null.
    Implants::Implant* GetDraggableImplant() const;
    // One move of a drag of the current implant's manipulator: the gate, the handle picked at
    // the first move (rings with rings set), the drag's undo step with its parameter snapshot and
    // the notifications. step moves the implant with the drag matrix (view x scene) and the set
    // (null after the first move). True when the move was applied.
    using ImplantDragStep = std::function<void(Implants::Implant&, const Math::Matrix&, History::HistorySet*)>;
    bool DragCurrentImplant(const Math::Matrix& view, const Math::Point& cursor, bool first, bool rings,
                            const ImplantDragStep& step);
    // The visible mesh hit nearest under (x, y) in front of depth, placed by view x articulator x
    // scene matrix; depth becomes its hit depth. Null when none lies in front.
    GeometryObject* PickNearestMesh(float x, float y, const Math::Matrix& view, float& depth);
    OpenGL::BigImageWithMatrix* m_PickedPicturePlane = nullptr;
    // ---- Tooth-contour curves and tooth spacing ----
    std::vector<ToothContourCurvePoint> m_ToothContourCurvePoints;
};

} // namespace Tovo::Geometry
