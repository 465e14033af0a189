#pragma once
// The OpenGL 3D view of a study: one scene of the study with the study's volume, seen through a
// camera that undo records. The camera, the fixed view directions, fitting and the picking
// arithmetic are computed on the CPU (see the static operations), so they work without a context.

#include "tovo/components/SpaceMouse.h"
#include "tovo/geometry/CrossSectionOutline.h"
#include "tovo/history/HistoryUpdateCounter.h"
#include "tovo/math/BoundingBox.h"
#include "tovo/math/GeometryObjectPoint.h"
#include "tovo/math/Matrix.h"
#include "tovo/math/Point.h"
#include "tovo/math/Vector.h"
#include "tovo/math/VolumePoint.h"

#include <QGLWidget>
#include <QImage>
#include <QStringList>
#include <QPointF>
#include <QRect>
#include <QTime>

#include <cstdint>
#include <functional>
#include <optional>
#include <map>
#include <string>
#include <vector>

class QAction;
class QGestureEvent;
class QImage;
class QMenu;
class QPainter;

namespace Tovo::Geometry {
class Geometry;
}
namespace Tovo::History {
class CommandsSet;
class HistorySet;
}
namespace Tovo::Implants {
class Implant;
}
namespace Tovo::Layers {
class LayerContainer;
}
namespace Tovo::OpenGL {
class BigImageWithMatrix;
}
namespace Tovo::Studies {
class Study;
}

namespace Tovo::Components {

class BaseViewWidget;

class GLWidget : public QGLWidget, public Tovo::History::HistoryUpdateCounter
{
    Q_OBJECT
public:
    /// The view state that one undo step of the camera exchanges whole.
    struct CameraState {
        float zoom = 1.0f;
        Tovo::Math::Matrix rotation;
        Tovo::Math::Point pan;
        int viewMode = 0;
        int objectMode = 0;
        bool showMaxilla = true;
        bool showMandible = true;
        bool clipBoxEnabled = false;
        bool showGrid = false;
    };

    /// Scale applied before the camera zoom.
    static constexpr float BaseScale = 0.05f;
    /// Zoom limits of ZoomBy and of the 3D mouse.
    static constexpr float MinimumZoom = 0.1f;
    static constexpr float MaximumZoom = 5.0f;
    static constexpr float MaximumMouseZoom = 15.0f;
    /// Depth of the near and far ends of a picking ray in normalised view coordinates.
    static constexpr float PickRayNear = -0.75f;
    static constexpr float PickRayFar = -0.5f;

    /// View of a layout (owner may be null); defaultView is the direction of ResetView.
    GLWidget(QWidget* parent, BaseViewWidget* owner, int defaultView, float defaultZoom, int cellIndex);
    ~GLWidget() override;

    // ---- Camera arithmetic (no widget, no context) ----

    /// The rotation of a fixed view id (identity for an unknown id); sideViewTilt rolls the
    /// left and right views, in degrees.
    static Tovo::Math::Matrix FixedViewRotation(int view, float sideViewTilt);
    /// Projection x model-view of a camera for a view of width x height pixels, without the
    /// parts not asked for. The projection follows the tile while tiled rendering is active.
    static Tovo::Math::Matrix ComposeViewMatrix(const CameraState& camera, int width, int height,
                                                bool withRotation, bool withZoom, bool withPan);
    /// Box of what the view shows, seen through a view matrix (x and y span -1..1 on screen);
    /// none when the view shows nothing.
    using ScreenBoxFunction = std::function<std::optional<Tovo::Math::BoundingBox>(const Tovo::Math::Matrix&)>;
    /// The zoom search of FitView: from zoom 0.1 in steps of 0.05 until the screen box is wider
    /// or taller than the view, then centres the box and steps back once (never below 0.1).
    /// A view that shows nothing, or nothing wide or tall, leaves the camera as it is.
    static void FitCamera(CameraState& camera, int width, int height, const ScreenBoxFunction& screenBox);
    /// The box of a box's eight corners under a matrix.
    static Tovo::Math::BoundingBox TransformBox(const Tovo::Math::BoundingBox& box, const Tovo::Math::Matrix& matrix);
    /// A fixed view: its rotation followed by the inverse of the scene's head orientation, the
    /// reset zoom and the orientation's translation as pan (scene may be null).
    static void SetFixedViewCamera(CameraState& camera, const Tovo::Math::Matrix& fixedRotation, float resetZoom,
                                   const Tovo::Geometry::Geometry* scene);
    /// FitCamera on the scene's meshes with ids in [first, last] and, when given, the volume's
    /// box; nothing when nothing is counted or the box is flat along an axis.
    static void FitCameraToScene(CameraState& camera, int width, int height, Tovo::Geometry::Geometry& scene,
                                 std::uint32_t first, std::uint32_t last,
                                 const Tovo::Layers::LayerContainer* volume, float sideViewTilt);
    /// Lights, material and colour tracking of every scene pass (GL context current).
    static void SetUpSceneLighting();
    /// Loads the projection and the base model-view of a scene view of width x height; eye -1 or
    /// +1 moves and turns it for one stereo eye, 0 for none.
    static void LoadSceneMatrices(int width, int height, float eye);
    /// Loads pixel coordinates of width x height (y upwards) for the overlays.
    static void LoadOverlayMatrices(int width, int height);

    // ---- Options (one flag each; no repaint, no undo) ----

    void SetCuttingPolylineShown(bool shown) { showCuttingPolyline = shown; }
    void SetSuperimpositionModelView(bool on) { superimpositionModelView = on; }
    void SetSuperimpositionVolumeView(bool on) { superimpositionVolumeView = on; }
    void SetOrientationPointsShown(bool shown) { showOrientationPoints = shown; }
    void SetExtraPickHintsShown(bool shown) { showExtraPickHints = shown; }
    /// The scene shows the compared part moved by the superimposition of the picked point pairs
    /// while this view draws or is used.
    void SetUseSetUpTransform(bool use) { useSetUpTransform = use; }
    void SetSuperimpositionPointsEditable(bool editable) { superimpositionPointsEditable = editable; }
    void SetTransformInfoShown(bool shown) { showTransformInfo = shown; }
    void SetLegendsShown(bool shown) { showLegends = shown; }
    void SetPanoramicSection(bool on) { panoramicSection = on; }

    /// Whether the view draws its scene (false: it only clears).
    void SetActive(bool on) { active = on; }

    // ---- Camera ----

    /// The camera state (read access for layouts and history).
    const CameraState& GetCameraState() const { return camera; }
    /// Replaces the whole camera state (history swaps, copies between views).
    void SetCameraState(const CameraState& state) { camera = state; }
    Tovo::Studies::Study* GetStudy() const { return study; }
    BaseViewWidget* GetOwner() const { return owner; }
    int GetDefaultView() const { return defaultView; }
    /// The fixed view ResetView returns to (a custom layout cell's side).
    void SetDefaultView(int view) { defaultView = view; }
    float GetResetZoom() const { return resetZoom; }
    float GetSideViewTilt() const { return sideViewTilt; }
    /// The scene shown: the study's scene of the view's scene index (-1: the active one).
    Tovo::Geometry::Geometry* GetScene() const;
    /// Which of the study's scenes the view shows (-1: the active one); a custom layout cell
    /// shows the model it names.
    void SetSceneIndex(int index) { sceneIndex = index; }
    int GetCellIndex() const { return cellIndex; }

    /// Fixed view with fitting; repaints when update is true.
    void SetViewDirection(int view, bool update);
    void SetViewDirection(int view) { SetViewDirection(view, true); }
    /// Fixed view at the reset zoom + 0.2, not fitted.
    void SetViewDirectionNoFit(int view);
    /// Zoom and pan so that the shown objects (and the volume when shown) fill the view.
    void FitView();
    /// Records the camera (into set, else as its own step) and returns to the default view.
    void ResetView(Tovo::History::HistorySet* set);
    /// Moves by the delta's translation and turns by its Euler angles.
    void ApplyViewDelta(const Tovo::Math::Matrix& delta);
    /// zoom += delta, kept within 0.1 .. 5.0.
    void ZoomBy(const float* delta);
    /// pan += delta.
    void PanBy(const Tovo::Math::Vector* delta);
    /// Pan, zoom and the Euler angles of the rotation.
    void GetViewState(Tovo::Math::Point& pan, Tovo::Math::Point& angles, float& zoom) const;
    /// Records this camera (into set, else as its own step) and takes the other view's.
    void CopyViewState(const GLWidget& other, Tovo::History::HistorySet* set);
    /// 3D-mouse motion records; returns the number of 4-byte words of the records.
    int Apply3DMouseMotion(const std::vector<SpaceMouse::ViewMotion>& motion);
    /// Hands the jaw and grid flags of the camera and the superimposition switch to the scene.
    void ApplySceneViewFlags();
    /// Qt's pan and pinch gestures; true when one was handled (then the event is accepted).
    virtual bool GestureEvent(QGestureEvent* event);
    /// One event of a pan gesture: the camera pans by the move from the offset of the last event
    /// to offset; a gesture is one undo step.
    void PanGestureStep(Qt::GestureState state, const QPointF& offset);
    /// One event of a pinch gesture: the zoom follows the scale factor (when it changed) and the
    /// view turns about its axis with the rotation angle (when it changed), in degrees.
    void PinchGestureStep(Qt::GestureState state, bool scaleChanged, qreal scaleFactor, bool angleChanged,
                          qreal rotationAngle);

    // ---- View commands (each records the camera first, into set or as its own step) ----

    /// Sets the view mode, or 0 when it is the current one.
    void ToggleViewMode(int mode, bool record);
    /// Sets the object mode, or 0 when it is the current one.
    void ToggleObjectMode(int mode, bool record);
    void SetZoom(float zoom);
    void SetGridShown(bool shown, Tovo::History::HistorySet* set);
    /// Shows a study (null: none) from a fixed view (negative: the default view).
    void SetStudy(Tovo::Studies::Study* shownStudy, int view);
    /// Pan, zoom and the rotation about z, y and x by angles 3, 2 and 1.
    void SetViewState(const Tovo::Math::Point& pan, float angle1, float angle2, float angle3, float zoom,
                      Tovo::History::HistorySet* set);
    /// Pan and the rotation about x, y and z by angles 1, 2 and 3; zoom when positive, else fitted.
    void SetView(const Tovo::Math::Point& pan, float angle1, float angle2, float angle3, float zoom,
                 Tovo::History::HistorySet* set);
    void SetJawsVisible(bool maxilla, bool mandible, Tovo::History::HistorySet* set);
    /// The jaw flags without undo or repaint.
    void SetJawFlags(bool maxilla, bool mandible);
    /// A fixed view, fitted; nothing while the layout locks the view.
    void SetFixedView(int view, bool record);
    /// A fixed view at the reset zoom + 0.2, not fitted.
    void SetFixedViewNoFit(int view, bool record);
    /// A fixed view recorded into set (no repaint), or as its own step.
    void SetFixedViewInSet(int view, Tovo::History::CommandsSet* set);
    void SetIconViewButtonsShown(bool shown) { showIconButtons = shown; }

    // ---- Camera history ----

    /// One camera command into set (the owner told first), or as its own step; its id, 0 when
    /// none could be made.
    int RecordCameraState(Tovo::History::CommandsSet* set);
    /// One camera command in a new step of its own; its id.
    int RecordCameraInNewSet();
    /// One camera command into set (nothing without a set).
    void RecordCameraInto(Tovo::History::HistorySet* set);
    /// As RecordCameraInto, keeping the command's id as the last view command.
    void RecordCameraWithId(Tovo::History::HistorySet* set);
    /// Whether the newest undo step holds the last view command.
    bool IsLastViewCommandCurrent() const;
    /// End of a history step applied to this view: the owner refreshes, the view repaints.
    void OnHistoryUpdateEnd();

    // ---- Picking arithmetic ----

    /// ((x - w/2) / (w/2), (h/2 - y) / (h/2), z) with half sizes in integer division.
    Tovo::Math::Point ScreenToNormalized(int x, int y, float z) const;
    void ScreenToNormalized(int x, int y, float& nx, float& ny) const;
    /// The view matrix of the current camera and size; identity while view updates are off.
    void GetViewMatrix(Tovo::Math::Matrix& out, bool withRotation, bool withZoom, bool withPan) const;
    /// (nx x width / height, ny, -0.75); false (x unscaled) for a zero height.
    bool NormalizedToView(float nx, float ny, Tovo::Math::Point& out) const;
    /// The ray under a normalised point: both ends transformed by the inverse of m.
    static bool GetPickRay(float nx, float ny, const Tovo::Math::Matrix& m, Tovo::Math::Point& nearPoint,
                           Tovo::Math::Point& farPoint);

    /// Hit on the scene's meshes within the layout's id range (needs a study and a layout).
    bool PickObjectPoint(float x, float y, const Tovo::Math::Matrix& m, Tovo::Math::GeometryObjectPoint& point);
    /// Hit on the volume, only while the layout shows it.
    bool PickVolumePoint(float x, float y, const Tovo::Math::Matrix& m, Tovo::Math::VolumePoint& point);
    /// Whether a left click may pick as a right click does (the pick-point view mode): the
    /// scene's pick mode takes a point that this view shows (cut polyline points in the
    /// view-point picking view, mesh points while the meshes are shown, volume points while the
    /// volume is shown, additional or 2D points anywhere). False without a study, a layout or
    /// the view's scene.
    bool CanPickPoint() const;

    // ---- Drawing ----

    /// The clickable places the last frame laid out.
    enum HotSpot {
        LetterButton0 = 0,  // letter direction buttons of views 0 to 5
        IconButton0 = 6,    // icon direction buttons of views 0 to 5
        ClipBoxButton = 12,
        ResetClipBoxButton,
        FullScreenButton,
        TwoByTwoButton,
        OneByThreeButton,
        HotSpotCount
    };
    /// The rectangle of a hot spot (empty until drawn).
    QRect GetHotSpot(int which) const { return hotSpots[which]; }
    /// Shows the full-screen, 2x2 and 1x3 buttons.
    void SetLayoutButtonsShown(bool shown) { showLayoutButtons = shown; }
    /// A picture of width x height pixels of this view drawn tile after tile; pixelsPerUnit (may
    /// be null) receives the view's pixels per scene unit. The caller owns the image; null when
    /// it cannot be made.
    virtual QImage* ScreenShot(unsigned width, unsigned height, float* pixelsPerUnit, bool withDecorations);
    /// One pass of the whole frame (called once per eye).
    void PaintScene();
    /// Projection and base model-view of the scene, with the stereo eye's offset.
    void SetupSceneProjection();
    /// Pixel coordinates of the view (y upwards).
    void SetupOverlayProjection();
    /// The view whose frame is being drawn on the GUI thread; null between frames. The texts a
    /// scene asks for while it draws go into this view.
    static GLWidget* Painting();
    /// Text at pixel (x, y), y counted from the bottom; colour 0x00RRGGBB.
    void DrawText(int x, int y, const std::wstring& text, int colour);
    /// Text at a position in -1..1 view coordinates; colour 0x00BBGGRR.
    void DrawTextNormalized(float x, float y, const std::wstring& text, int colour);
    /// Width of the text at pixel size 11 in the view font's family.
    int GetTextWidth(const std::wstring& text) const;
    /// The font of the scene's texts: the widget font's family at 11 pixels.
    QFont LabelFont() const;

    /// Sets the texts of the view and menu actions.
    void Retranslate();
    /// The menu of the tooth-contour curve point under cursor (widget position): the minimum
    /// distance or the two strippings of its tooth; false (no menu) without a study, while the
    /// curves are hidden or the layout hides the objects, or away from every curve point.
    bool ShowToothContourMenu(const QPoint& cursor);
    /// Lets a right press open the menu that chooses what the view's layout cell shows (also
    /// needs the setting that allows it).
    void SetCellMenuEnabled(bool on) { cellMenuEnabled = on; }
    /// Whether the coordinate axes are drawn (the Return key toggles them).
    bool AreAxesShown() const { return showAxes; }

    // ---- Switches set by the owning layout ----

    /// Whether the layout holding the view is the shown one (SetActive).
    bool IsActive() const { return active; }
    /// The focus frame, guides and buttons drawn over the scene (off for layout pictures).
    void SetDecorationsShown(bool shown) { decorations = shown; }
    bool AreDecorationsShown() const { return decorations; }

public slots:
    /// Switches the clip box of this view on or off, as its own undo step.
    void SetClipBoxEnabled();
    /// The view's layout cell shows the active model from the side in the action's data.
    void SetModelActionTriggered(QAction* action);
    /// The view's layout cell shows the pictures chosen in a list, one undo step each.
    void SetPictureActionTriggered();
    /// The view's layout cell shows the region notes chosen in a list, one undo step each.
    void SetNoteActionTriggered();
    /// The view's layout cell shows the newest or the oldest region note.
    void SetNewestNoteActionTriggered();
    void SetOldestNoteActionTriggered();
    /// Dialogs editing the minimum distance and the strippings of the menu's tooth.
    void SetMinimumToothDistanceTriggered();
    void SetToothMesialStrippingTriggered();
    void SetToothDistalStrippingTriggered();
    /// Makes the volume's clip box the whole volume; one undo step with this camera.
    void ResetClipBox();

signals:
    void SetProgressDialogValue(int nValue);
    void SetProgressDialogRange(int nMinimum, int nMaximum);
    void FocusIn(Tovo::Components::GLWidget* view);
    void DoubleClick(Tovo::Components::GLWidget* view);
    void SetFullScreenView(Tovo::Components::GLWidget* view);
    void Set2x2View(Tovo::Components::GLWidget* view);
    void Set1x3View(Tovo::Components::GLWidget* view);
    /// A right press (or a left press in the pick-point mode) picked a point of a mesh, of the
    /// volume, or a ray into the view for the cutting polyline.
    void GeometryObjectPointPicked(Tovo::Components::GLWidget* view, Tovo::Math::GeometryObjectPoint point);
    void VolumePointPicked(Tovo::Components::GLWidget* view, Tovo::Math::VolumePoint point);
    void ViewPointPicked(Tovo::Components::GLWidget* view, Tovo::Math::Point origin, Tovo::Math::Vector direction);
    /// A press with the scene's point picking on gave a point of the view (the scene's view-point
    /// pick), in scene coordinates.
    void AdditionalPointPicked(Tovo::Components::GLWidget* view, Tovo::Math::Point point);
    /// A press in the scene's 2D point pick mode gave a point of the plane of the screen (x scaled
    /// by the width over the height).
    void Point2DPicked(Tovo::Components::GLWidget* view, Tovo::Math::Point point);
    /// The release after a press that picked a mesh or a volume point.
    void FinishGeometryObjectPointPicked(Tovo::Components::GLWidget* view);
    void FinishVolumePointPicked(Tovo::Components::GLWidget* view);
    /// For a layout that lets a pick choose a tooth's contour; the view's own presses edit the
    /// contours through the scene and send none.
    void SelectToothContour(Tovo::Components::GLWidget* view, Tovo::Math::GeometryObjectPoint point);
    /// A click selected an implant in the view.
    void ImplantSelected(Tovo::Implants::Implant* implant, bool selectToothOnCurve, bool moved);

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    /// Gives the view's native window its new size before the context is made current on it:
    /// a driver may size its buffers by the window when the context is first bound.
    void resizeEvent(QResizeEvent* event) override;
    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void paintGL() override;

private:
    /// Fixed view rotation (with the scene's orientation), reset zoom and pan.
    void SetFixedCamera(int view);
    /// The red sphere at the picked rotation pivot.
    void PaintPivot();
    /// The scene's items in their fixed order around the meshes: see-through implants, slice
    /// outlines, annotations, the meshes, handles, registration and articulator points, picture
    /// planes and implant labels.
    void PaintSceneItems(Tovo::Geometry::Geometry& scene, bool objectsShown, std::uint32_t lowestId,
                         std::uint32_t highestId, bool implantHandles);
    /// The current picture's cephalometric analysis, with the current contour's ring in the
    /// rotate mode and its axes in the move modes.
    void PaintCephalometry(Tovo::Geometry::Geometry& scene);
    /// Rotation guides and focus frame (overlay projection).
    void PaintGuidesAndFrame();
    /// Texts, legend and buttons of the 2D layer.
    void Paint2DLayer();
    /// The occlusion distance legend at the right edge of a picture w pixels wide.
    void PaintDistanceLegend(QPainter& painter, int w);
    /// How many pixels above the bottom edge the view buttons reach (0 while none is drawn).
    int ViewButtonsHeight() const;
    /// The letter and icon buttons along the bottom edge of a picture of w x h pixels, their
    /// rectangles stored. They are written into a picture of their own and put into the frame
    /// with plain GL, so that a frame without a study starts no painter on the GL surface.
    void PaintViewButtons(int w, int h);
    /// The layout buttons of a picture w pixels wide, their rectangles stored.
    void PaintLayoutButtons(QPainter& painter, int w);
    /// Blends a premultiplied picture into the frame with its top left corner at `at` (the 2D
    /// layer's coordinates), over whatever the frame holds there.
    void DrawOverlayPicture(const QImage& picture, QPoint at);
    /// The 16 by 16 picture of a view button in the current skin, read and scaled on first use.
    const QImage& ButtonPicture(const std::wstring& file);
    /// The superimposition, pick-mode and collision lines from line y on; the next free line.
    int PaintPickHints(QPainter& painter, int y);
    /// The line of the contour pick modes (24, 20, 21) at line y; the next free line.
    int PaintContourHint(QPainter& painter, int y);
    /// With exactly Control or exactly Shift held: a green mark on the current item's
    /// manipulator point, a cross for Control, a circle for Shift.
    void PaintManipulatorIndicator(QPainter& painter);
    /// The rotation and panning lines of the current object and group from line y on; the next
    /// free line.
    int PaintTransformInfo(QPainter& painter, int y);
    /// Size of what the 2D layer lays out: the whole picture while a tiled picture is drawn,
    /// else the view.
    QSize GetPictureSize() const;
    /// The current tile's corner in the whole picture ((0, 0) when not tiling).
    QPoint GetPictureOffset() const;
    /// A hot-spot press of a direction or layout button; true when it took the press.
    bool PressHotSpot(const QPoint& position);
    /// A direction button: one undo step, then the fixed view, fitted.
    void ChooseFixedView(int view);
    /// The Alt+left pivot: the nearer of the mesh and the volume hits under the cursor.
    void PickPivot(const QPoint& position);
    /// The mesh and volume hits under (x, y) (each where the layout shows it) with the deeper
    /// of two dropped (at equal depth the volume stays); objectWorld receives the mesh hit in the
    /// world.
    void PickNearerPoint(float x, float y, const Tovo::Math::Matrix& m, bool& objectHit,
                         Tovo::Math::GeometryObjectPoint& objectPoint, Tovo::Math::Point& objectWorld,
                         bool& volumeHit, Tovo::Math::VolumePoint& volumePoint);
    /// A press on a point handle of the scene (measurement, superimposition and model points, the
    /// cut shape's handles): the scene grabs it and records its step; true when one was grabbed.
    bool GrabSceneHandle(float x, float y, const Tovo::Math::Matrix& m);
    /// A left press on a handle of the scene's handle picker (plane and articulator points, the
    /// drill-guide outline, picture-plane handles, direct item drags): the moves then drag it.
    bool GrabFrameHandle(float x, float y, const Tovo::Math::Matrix& m);
    /// A picking press: the nearer of the mesh and volume hits goes out as a picked point, or
    /// the view ray in the cutting-polyline mode.
    void PickScenePoint(float x, float y, const Tovo::Math::Matrix& m);
    /// One move of a grabbed scene point or handle to position; true when one is being dragged.
    bool DragSceneHandle(const QPoint& position);
    /// The release: ends every drag of the scene and finishes the picked points.
    void EndSceneInteraction();
    /// A left press on a manipulator of the current cephalometry contour, implant or item (by
    /// the object mode) arms its drag; true when it took the press.
    bool PressManipulator(float x, float y, const Tovo::Math::Matrix& m);
    /// One move of the armed manipulator drag to position.
    void DragManipulator(const QPoint& position);
    /// The release of a manipulator drag or a short click on an implant.
    void EndManipulatorDrag(const QMouseEvent* release);
    /// Control+Alt moves, Alt+Shift turns the current item by an arrow key; a run of nudges is
    /// one undo step while it stays on top of the history.
    void NudgeCurrentItem(int key, Qt::KeyboardModifiers modifiers);
    /// A left press on a handle of the current picture's soft-tissue contour (while the layout
    /// lets cephalometry points be dragged) arms its drag; true when it took the press.
    bool PressCephalometryContour(float x, float y, const Tovo::Math::Matrix& m);
    /// One step of the armed contour drag by the object mode: rotate, move, or move the centre.
    void DragCephalometryContour(const Tovo::Math::Matrix& m, const Tovo::Math::Point& last,
                                 const Tovo::Math::Vector& screenDelta, const Tovo::Math::Vector& sceneDelta,
                                 bool first);
    /// The cursor over what a move without a pressed button would grab.
    void UpdateHoverCursor(float x, float y, const Tovo::Math::Matrix& m, const QPoint& position);
    /// Sets one of the view's cursors by its picture name ("main", "mouseleftred"...).
    void SetViewCursor(const char* name);
    /// One of the tooth-spacing dialogs of the menu's tooth.
    void EditToothSpacing(int kind, int side, const QString& title, const QString& label, double minimum,
                          double maximum);
    /// The menu choosing what the view's layout cell shows, at a global position.
    void ShowCellMenu(const QPoint& globalPosition);
    /// The opacity and handle dialog of a picture plane; one undo step when accepted.
    void OpenPictureOpacityDialog(Tovo::OpenGL::BigImageWithMatrix* picture);
    /// The held keys handed to the scene before a press or a move.
    void PassKeysToScene();
    /// A camera command into set, or as an undo step of its own without a set.
    void RecordCameraIntoOrAlone(Tovo::History::HistorySet* set);
    /// The layout refreshes its actions unless a history step is being applied.
    void UpdateOwnerComponents();
    /// Whether the layout locks this view.
    bool IsLocked() const;
    /// Whether camera operations may run (view updates enabled).
    static bool UpdatesEnabled();
    /// The first move of a drag records the camera as one undo step.
    void RecordFirstMove();
    /// Camera drag steps from the last cursor to position.
    void PanStep(const QPoint& position);
    void RotateStep(const QPoint& position);
    void ZoomStep(const QPoint& position);
    /// The cursor moved from the last one to position, unprojected at the origin's depth
    /// through the inverse of the view matrix with the given parts.
    Tovo::Math::Vector UnprojectedMove(const QPoint& position, bool withZoom);

    bool pressFlag = false;
    bool active = true;
    bool showCuttingPolyline = false;
    bool superimpositionModelView = false;
    bool superimpositionVolumeView = false;
    bool showOrientationPoints = false;
    bool showExtraPickHints = false;
    bool useSetUpTransform = false;
    bool cellMenuEnabled = false;
    bool showAxes = false;
    bool superimpositionPointsEditable = false;
    bool showTransformInfo = false;
    bool showLegends = false;
    bool panoramicSection = false;
    bool decorations = true;
    BaseViewWidget* owner;
    QAction* viewActions[6] = {};
    QAction* menuActions[7] = {};
    int cellIndex;
    int sceneIndex = -1;
    float eye = 0.0f;
    bool showLayoutButtons = false;
    bool showLetterButtons = true;
    bool showIconButtons = false;
    Tovo::Studies::Study* study = nullptr;
    std::uint32_t lastViewCommandId = 0;
    std::uint32_t lastMouseCommandId = 0;
    float sideViewTilt = 0.0f;
    CameraState camera;
    /// The mid-sagittal outline drawn over the lateral picture in the cephalometry tab.
    Tovo::Geometry::CrossSectionOutline crossSectionOutline;
    int defaultView;
    bool leftPressed = false;
    bool middlePressed = false;
    bool rightPressed = false;
    bool firstMovePending = false;
    int dragKind = 0;
    int viewModeAtPress = 0;
    /// A left press grabbed a handle through the scene's handle picker; the moves drag it.
    bool frameHandleDrag = false;
    bool objectPointPicked = false;
    bool volumePointPicked = false;
    QPoint lastCursor;
    float resetZoom;
    bool insideCentreBox = false;
    bool pivotPicked = false;
    Tovo::Math::Point pivot;
    QRect hotSpots[HotSpotCount];
    /// The view buttons' pictures by their path in the skin (a skin change asks for new paths).
    std::map<QString, QImage> buttonPictures;
    int gestureFlags = 0;
    /// A gesture started while none ran: its first update records the camera.
    bool gestureFirstUpdate = false;
    QPointF lastPanOffset;
    qreal lastPinchAngle = 0.0;
    QTime pressTime;
    QMenu* contextMenu;
    /// Object id of the tooth of the last tooth-contour menu.
    int menuTooth = -1;
    std::uint32_t lastNudgeCommandId = 0;
};

} // namespace Tovo::Components
