#pragma once
// The slice view of the DICOM layout: one planar section of the study's volume, seen along one
// volume axis, with its zoom and pan, the cross lines and slab bands of the other two slices,
// and the buttons that ask the layout for another arrangement. The slice and its overlays are
// drawn once into a cached image when the state or the study changes; painting only blits it
// and draws the information layer on top.
#include "tovo/components/ImageWidget.h"
#include "tovo/math/Matrix.h"
#include "tovo/math/Plane.h"
#include "tovo/math/Vector.h"

#include <QColor>
#include <QCursor>
#include <QFontMetrics>
#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QPolygonF>
#include <QRect>
#include <QRectF>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <limits>
#include <vector>

class QAction;
class QMenu;
class QPainter;

namespace Tovo::Images {
class ImageBuffer;
}
namespace Tovo::Implants {
class ImplantInserter;
}
namespace Tovo::Layers {
class Layer;
struct ToothMark;
}
namespace Tovo::Measurements {
class AirwaysMeasurement;
struct AirwayPathPoint;
class Measurement;
}

namespace Tovo::Components {

/// The view state block that one undo step of a slice view copies and swaps as a whole.
struct DICOMWidgetState {
    /// Left-button tool: 0 none, 2 pan, 3 zoom, 4 pan all slices, 5 zoom all slices, 6 pick.
    int operationMode = 2;
    /// Manipulator kind: 0 none, 1 rotate, 2 move, 3 move pivot, 4 scale.
    int operationSubMode = 2;
    /// Millimetres of volume per screen pixel; negative: fitted at the next image build.
    float zoom = -1.0f;
    /// Screen pixels from the widget centre at which the volume's centre is drawn (z stays 0).
    Tovo::Math::Point pan;
    bool showDensityValue = false;
    bool crossLinesEnabled = true;
    /// The slice is the section of the active panoramic curve instead of the main section.
    bool curveMode = false;
    bool showToothIcons = true;
    /// 0 off, else the sharpen strength of the slice renderer.
    std::int8_t sharpenFactor = 0;
    bool showToothNumbers = true;
    bool inPanoramicLayout = false;
    /// Volume directions of screen +x and +y.
    Tovo::Math::Vector axisU;
    Tovo::Math::Vector axisV;
};

/// The lines of the two other slices on this view, with their slab bands.
struct CrossGeometry {
    Tovo::Math::Plane line1Plane;
    Tovo::Math::Plane line2Plane;
    /// Widget end points of each line on the widget border.
    Tovo::Math::Point line1[2];
    Tovo::Math::Point line2[2];
    /// Corners of the slab band around each line.
    Tovo::Math::Point line1ThicknessLines[4];
    Tovo::Math::Point line2ThicknessLines[4];
    /// How many widget edges each plane crosses; a line is drawn and grabbed only at 2.
    int line1State = 0;
    int line2State = 0;

    /// The two lines through centre (widget-centred pixels) turned by angle degrees about the
    /// screen normal, clipped to a width x height widget; the slab bands are left alone.
    void Compute(const Tovo::Math::Point& centre, float angle, int width, int height);
};

class DICOMWidget : public ImageWidget
{
    Q_OBJECT
public:
    /// A slice view whose screen +x and +y are the volume directions axisU and axisV;
    /// rotationSign (+1 or -1) orients its rotations. owner may be null.
    DICOMWidget(const Tovo::Math::Vector& axisU, const Tovo::Math::Vector& axisV, float rotationSign,
                BaseViewWidget* owner);
    ~DICOMWidget() override;

    // ---- The view operations ----

    /// The study; a null study also sets the zoom to fit, the pan to zero and curve mode off.
    void SetStudy(Tovo::Studies::Study* shown) override;
    /// With a set the state is recorded into it; fit at the next build, pan zero, rebuild.
    void ResetZoom(Tovo::History::HistorySet* set) override;
    /// Builds the cached slice image with its overlays.
    void UpdateImage() override;
    int GetOperationMode() const override { return state.operationMode; }
    /// Records the state as its own undo step; sets mode (with force, or when it differs), else 0.
    void SetOperationMode(int mode, bool force) override;
    /// Records the state as its own undo step; sets the kind, or 0 when it already was kind.
    void SetOperationSubMode(int kind) override;
    int GetOperationSubMode() const override { return state.operationSubMode; }
    /// With a set the state is recorded into it; rescales the zoom for a new widget size so the
    /// section keeps its extent and its centre its screen position.
    virtual void AdaptToResize(Tovo::History::HistorySet* set);
    virtual bool IsDensityValueShown() const { return state.showDensityValue; }
    /// When different: records the state, stores the flag, rebuilds, refreshes the shell.
    virtual void SetDensityValueShown(bool shown);

    // ---- State and its undo ----

    const DICOMWidgetState& GetViewState() const { return state; }
    void SetViewState(const DICOMWidgetState& other) { state = other; }
    /// The state as its own undo step (joining an open command scope); returns the command id.
    std::uint32_t RecordViewState();
    /// Puts the state into set; nothing without a set.
    void RecordViewStateInto(Tovo::History::HistorySet* set);
    /// zoom = exp(ln zoom - delta) within 0.01 .. 1, recorded; the section centre keeps its place.
    void ZoomBy(float delta);
    /// pan += delta.
    void PanBy(const Tovo::Math::Vector& delta);
    /// With a study: zoom fitted now (the previous state recorded into a given set), pan zero.
    void FitToWindow(Tovo::History::HistorySet* set);
    /// Remembers the screen position of the section centre.
    void StoreReferenceCentre();
    /// Moves the pan so the section centre returns to the remembered position.
    void RecentreOnReference(bool record, Tovo::History::HistorySet* set);
    /// Records into set (or as an own step) and sets both axes.
    void SetAxes(const Tovo::Math::Vector& h, const Tovo::Math::Vector& v, Tovo::History::HistorySet* set);
    /// One undo step, outside curve mode: brings the centre of the implant's body to the widget
    /// centre; with fitZoom the implant and 40 mm more fill the height.
    void CenterOnImplant(Tovo::Implants::Implant* implant, bool fitZoom);
    /// One undo step (none without a study): the cross lines of the other two slices now, and
    /// the value they return to when curve editing ends.
    void SetOverlayStates(bool now, bool afterCurveEditing);
    void SetOverlayEnabled(bool enabled) { SetOverlayStates(enabled, enabled); }
    /// One undo step: the slice shows the active panoramic curve's section (without the cross
    /// lines while it does).
    void SetCurveMode(bool on);
    /// Makes curve (0 maxilla, 1 mandible) the active one from this view, starts its editing and
    /// shows its section; each of the three an undo step of its own. Nothing without a study.
    void EnterCurveMode(int curve);

    // ---- Appearance, set by the layout ----

    /// Colours of cross line 1 and 2, the view's own colour and its name.
    void SetAppearance(const QColor& line1, const QColor& line2, const QColor& view, const QString& name);
    const QString& GetViewName() const { return viewName; }
    const QColor& GetViewColor() const { return viewColor; }
    void SetLayoutIconsShown(bool icons, bool oneByTwo);
    bool AreLayoutIconsShown() const { return showLayoutIcons; }
    void SetCurveButtonShown(bool shown);
    bool IsCurveButtonShown() const { return showCurveButton; }
    void SetInPanoramicLayout(bool on) { state.inPanoramicLayout = on; }
    /// While suspended the view paints black (the layout installs a study).
    void SuspendPainting() { studyChanging = true; }
    void ResumePainting();

    // ---- Geometry shared by painting, overlays and the mouse code ----

    const Tovo::Math::Vector& GetAxisU() const { return state.axisU; }
    const Tovo::Math::Vector& GetAxisV() const { return state.axisV; }
    float GetRotationSign() const { return rotationSign; }
    /// The zoom in use: the stored one, or the fit zoom while it is negative (not stored).
    float GetEffectiveZoom() const;
    /// Screen position of the section centre relative to the widget centre.
    Tovo::Math::Point GetViewCentre() const;
    /// The volume directions of screen +x and +y as the view shows its slice: its axes turned
    /// with the shown section (the axes themselves without a study).
    void GetShownAxes(Tovo::Math::Vector& u, Tovo::Math::Vector& v) const;
    /// The projection record of this view.
    void GetSliceFrame(SliceContext& frame) const;
    /// A scene point in widget pixels (the scene shares the volume's millimetre frame).
    Tovo::Math::Point SceneToScreenPoint(const Tovo::Math::Point& scenePoint, const SliceContext& frame) const;
    /// The volume point under a widget pixel on the shown section.
    Tovo::Math::Point WidgetToVolume(int x, int y) const;
    /// The bare slice (no overlays) as this view renders it, into out of the caller's size.
    void RenderSliceInto(Tovo::Images::ImageBuffer& out) const;
    const CrossGeometry& GetCrossGeometry() const { return crossGeometry; }
    /// Whether each cross line shows end handles (thin slab) instead of a band.
    bool AreLine1HandlesAtEnds() const { return line1HandlesAtEnds; }
    bool AreLine2HandlesAtEnds() const { return line2HandlesAtEnds; }
    /// The cached slice image (null without a study).
    const QImage* GetSliceImage() const { return sliceImage.get(); }
    /// A face of the orientation cube as drawn: its corners and its letter (F, H, L, R, A or P,
    /// the patient direction it faces) with the letter's baseline start, in widget pixels.
    struct CubeFace {
        std::array<QPointF, 4> corners;
        QString letter;
        QPointF letterAt;
    };
    /// The faces of the orientation cube that face the viewer (edge-on ones included), turned as
    /// the shown section is.
    std::vector<CubeFace> OrientationCubeFaces() const;
    /// The section's slab thickness across the view (mm).
    float GetViewThickness() const;
    /// Hit rectangle of the information layer: 0 "Th:", 1 "Value", 2 "Sharpen", 3 "Panoramic
    /// curve", 4 "Tooth icons", 7 full screen, 8 2x2, 9 1x3, 10 1x2 (5 and 6 stay empty).
    QRect GetButtonRect(int index) const { return buttonRects[index]; }
    /// Ruler, labels, buttons, cross lines and orientation cube (Return toggles them).
    bool AreButtonsShown() const { return showButtons; }
    /// Shows or hides them (not undoable, as the Return key's toggle); repaints.
    void SetButtonsShown(bool shown);
    /// The ruler step in millimetres for a zoom: ticks at least 20 pixels apart.
    static int RulerStep(float zoom);
    /// One text of the ruler and the rectangle it covers.
    struct RulerLabel
    {
        QRect rect;
        QString text;
    };
    /// Where the ruler's ticks stand (x) and its texts go.
    struct RulerMarks
    {
        std::vector<int> ticks;
        std::vector<RulerLabel> labels;
    };
    /// The ruler over the middle half of a view of the width at the zoom, its texts in the font:
    /// the unit left of the ruler's start, each value under its tick unless it would touch the
    /// value before it; no text starts left of clearFrom (the texts of the view's information
    /// panel end there), the unit then going after the last value.
    static RulerMarks LayOutRuler(int width, float zoom, const QFontMetrics& metrics,
                                  int clearFrom = std::numeric_limits<int>::min());
    /// The boxes of the ruler's texts and of the information panel's texts (the title and the
    /// labels) as last painted.
    const std::vector<QRect>& GetRulerTextBoxes() const { return rulerTextBoxes; }
    const std::vector<QRect>& GetInformationTextBoxes() const { return informationTextBoxes; }
    /// Drag mode of the last press: 1 nerve point, 2 centre, 3 rotate the other slices, 4 view
    /// drag, 5 and 6 move and turn an implant, 7 and 8 slab thickness along line 1 and 2, 9 a
    /// measurement point, 10 a panoramic curve point, 11 and 12 one line alone, 13 mask brush,
    /// 14 a custom plane point, 15-21 and 23 the manipulator, 24 a tooth icon, 25 the
    /// measurement label; 0 none.
    int GetMouseMode() const { return mouseMode; }
    /// The cross-line drag a press at pos would start (7, 3, 8, 2, 11 or 12), or 0.
    int CrossLineModeAt(const QPoint& pos) const;
    /// The implant drag a press at pos would start: 5 move, 6 rotate, 0 none; the record hit.
    int ImplantModeAt(const QPoint& pos, const ImplantOutline** hit = nullptr) const;
    /// The manipulator drag a press at pos would start for the active kind (15-21, 23), or 0.
    int ManipulatorModeAt(const QPoint& pos, Qt::KeyboardModifiers modifiers) const;
    /// Whether the last image shows the current item's manipulator, and where (widget pixels).
    bool IsManipulatorShown() const { return manipulatorShown; }
    const Tovo::Math::Point& GetManipulatorCentre() const { return manipulatorCentre; }
    int GetActiveManipulatorKind() const { return activeManipulatorKind; }
    /// The panoramic curve points the last image shows.
    const std::vector<Tovo::Math::Point>& GetCurvePointMarks() const { return curvePointMarks; }
    /// Where the last image wrote the numbers of the slices along the curve and the tooth icons'
    /// numbers, widget pixels.
    const std::vector<QPolygonF>& GetSliceNumberBoxes() const { return sliceNumberBoxes; }
    const std::vector<QRectF>& GetToothNumberBoxes() const { return toothNumberBoxes; }
    int GetSelectedMarkKey() const { return selectedMarkKey; }
    /// A movement command of the layout: 0-3 move the current item right, left, up, down; 4-7
    /// the same for the current implant; 8-11 turn the item (down, up, right, left); 12-15 turn
    /// the implant. Runs of the same kind of step are one undo step.
    void MovementCommand(int command) override;
    /// The samples of the panoramic curve through control points p (slice millimetres): per
    /// segment a cubic Bezier with handles from the neighbouring points, sampled max(10,
    /// length / 5) times; none below two points.
    static std::vector<Tovo::Math::Point> PanoramicCurveSamples(const std::vector<Tovo::Math::Point>& p);
    /// The screen point of the current item's pivot projected onto the slice, when the item can
    /// be manipulated here.
    bool GetManipulatorCentre(const SliceContext& frame, Tovo::Math::Point& centre) const;
    /// The cursor code a hover at pos shows: 0 arrow, 1 pointing hand, 2 rotate, 3 size all,
    /// 4 split horizontal, 5 split vertical, 6 size horizontal, 7 size vertical.
    int HoverCodeAt(const QPoint& pos) const;
    /// The cursor of a hover code.
    QCursor CursorOfCode(int code) const;
    /// The right-button menu at pos (null when it would be empty); it grabs the nerve point and
    /// the curve point under pos for its actions.
    std::unique_ptr<QMenu> ContextMenuAt(const QPoint& pos);
    /// The panoramic curve choice: 0 off, 1 maxilla, 2 mandible; one undo step with the view.
    void ChoosePanoramicCurve(int choice);
    /// Which curve the panoramic curve dialog offers as current: 0 off, 1 maxilla, 2 mandible.
    int GetPanoramicCurveChoice() const;
    /// The measurement point drag (9), label drag (25) or plane point drag (14) a press at pos
    /// would start, or 0; the point index into index.
    int MeasurementModeAt(const QPoint& pos, int* index = nullptr) const;
    /// Index of the panoramic curve point under pos, -1 none.
    int CurvePointAt(const QPoint& pos) const;
    /// Whether the last hover evaluated an airway section under the mouse, and its area (mm2).
    bool IsAirwayAreaShown() const { return areaShown; }
    float GetAirwayArea() const { return areaValue; }
    /// The section of the first of the airways whose lumen holds the sample's voxel of layer
    /// and that has a section there (plane and area mm2); false when none has.
    static bool AirwaySectionAt(const std::vector<Tovo::Measurements::AirwaysMeasurement*>& airways,
                                const Tovo::Layers::Layer* layer, const Tovo::Measurements::AirwayPathPoint& sample,
                                Tovo::Math::Plane& plane, float& area);
    /// The density read-out: the sample under the mouse minus 32768, 0 outside the volume.
    int GetDensityValue() const { return densityValue; }
    /// Shows the smallest airway section on the slice.
    void SetMinimumSectionShown(bool shown);

public slots:
    /// Opens the implants library and places the chosen implant under the menu's position.
    void AddImplantActionTriggered(bool maxillary);
    void CreatePanoramicViewActionTriggered();
    void RemovePanoramicPointActionTriggered();
    void AddPointBeforePanoramicPointActionTriggered();
    void AddPointAfterPanoramicPointActionTriggered();
    void RemoveAllPanoramicPointActionTriggered();

signals:
    void CreatePanoramicView(Tovo::Components::DICOMWidget* view);
    void SetFullScreenView(QWidget* view);
    void Set2x2View(QWidget* view);
    void Set1x3View(QWidget* view);
    void Set1x2View(QWidget* view);
    void ToothPositionSelected(int toothNumber);
    void AddImplantFromLibrary();
    void PanoramicCurveTypeChanged();
    void ImplantSelected(Tovo::Implants::Implant* implant, bool selectToothOnCurve, bool moved);

protected:
    void paintEvent(QPaintEvent* event) override;
    /// Wheel: zoom (merged into one undo step per run); Ctrl: move the slice; Alt: zoom every
    /// slice view of the layout.
    void wheelEvent(QWheelEvent* event) override;
    /// Return toggles the ruler, labels, buttons, cross lines and cube; Shift rebuilds.
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    /// A press chooses the drag mode: buttons, cross lines (move, rotate, slab thickness) or a
    /// view drag by the chosen tool; the middle button pans.
    void mousePressEvent(QMouseEvent* event) override;
    /// Hover feedback without a button, else one step of the current drag.
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    /// A double click inside an implant's cut selects the implant; in curve mode one on a tooth
    /// icon asks for an implant there, elsewhere it deselects the icons.
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    /// Asks for the slab thickness along this view's normal and stores it with undo.
    void ShowThicknessDialog();
    /// Asks for the sharpen factor (Off, x 1 .. x 5) and records the change.
    void ShowSharpenDialog();
    /// The context actions, parented to the view.
    void CreateActions();
    /// Asks for the panoramic curve (Off, Maxilla, Mandible) and switches to it.
    void ShowPanoramicCurveDialog();
    /// The slice view matrix under which the scene's measurement picking measures this view's
    /// pixels (4 pixels are its pick distance).
    Tovo::Math::Matrix MeasurementPickView() const;
    /// The current measurement when it is visible and every set point lies on the slice.
    Tovo::Measurements::Measurement* CurrentMeasurementOnSlice() const;
    /// A press on a measurement point, label or plane point: starts modes 9, 25 or 14.
    bool PressMeasurementHandle(const QPoint& pos);
    /// One step of a measurement point, label or plane point drag.
    void MeasurementDragStep(const QPoint& pos);
    /// Whether a pick-tool press that did not move the focus places a point of the scene: the
    /// scene is in a measurement pick mode or in its airway mode.
    bool PickToolPlacesScenePoint(bool movedFocus) const;
    /// A pick-tool press: a measurement point in the scene's measurement pick mode or an airway
    /// path point in its airway mode, else a curve point in curve mode, else the mask brush;
    /// false when none applies.
    bool PressPickTool(const QPoint& pos, bool movedFocus);
    /// The airway measurements of the volume's active mask that are visible.
    std::vector<Tovo::Measurements::AirwaysMeasurement*> ActiveMaskAirways() const;
    /// While the airways are edited: the index of the first control point within 4 pixels of pos
    /// among the airways of the active mask that lie on the slice; -1 when none.
    int AirwayPointAt(const QPoint& pos) const;
    /// While the airways are edited: whether pos lies on the smallest section's area label.
    bool AirwayLabelAt(const QPoint& pos) const;
    /// One step of an airway control point drag (mode 26): the point moves on every airway of
    /// the active mask, the first step recording.
    void AirwayDragStep(const QPoint& pos);
    /// After an airway control point drag: the analysis of the first airway of the active mask
    /// reruns over the dragged point and its neighbours.
    void RerunAirwayAnalysis();
    /// The density read-out under pos; repaints when it changed.
    void UpdateDensityReadout(const QPoint& pos);
    /// The airway section under pos (only on slices across the volume's x axis).
    void UpdateAirwayReadout(const QPoint& pos);
    /// The scene drawn into the cached image (mesh outlines).
    void DrawOverlays(QImage& image);
    /// The manipulator of the current item at its pivot, when it lies on this slice.
    void DrawManipulator(QPainter& painter, const SliceContext& frame);
    /// activeManipulatorKind: the chosen kind, or rotate while Shift is held.
    void UpdateManipulatorKind(Qt::KeyboardModifiers modifiers);
    /// The airway measurement of the active mask with its sections.
    void DrawAirwayOverlay(QPainter& painter, const SliceContext& frame);
    /// A view that offers the curve choice shows the curve while the study's curves are being
    /// edited, whichever view chose it: curve mode follows the volume's curve-editing flag.
    void FollowCurveEditing();
    /// Curve mode on or off (no undo step of its own), the cross lines with it.
    void ShowCurveSection(bool on);
    /// In curve mode: the active panoramic curve, its slice band, numbers, points and tooth icons.
    void DrawPanoramicCurveOverlay(QPainter& painter, const SliceContext& frame);
    void DrawToothIcons(QPainter& painter, const SliceContext& frame);
    /// The pen width of the tooth icons' circles.
    int ToothIconPenWidth() const;
    /// One step of an implant drag (modes 5 and 6).
    void ImplantDragStep(const QPoint& pos);
    // Gives the dragged implant its new matrix; the first move of a drag records its undo step.
    void MoveDraggedImplant(Tovo::Implants::Implant& implant, const Tovo::Math::Matrix& matrix);
    /// One step of a manipulator drag (modes 15-21, 23).
    void ManipulatorDragStep(const QPoint& pos);
    /// The arrow keys: the current implant while the implants tab is in charge, else the
    /// current item by the manipulator's kind.
    void HandleArrowKey(int key);
    /// Copies the current implant's record of the last image into grabbedOutline; false when
    /// the slice does not show it.
    bool GrabCurrentImplantOutline();
    /// One pixel of screen movement for an arrow key, as a scene vector.
    Tovo::Math::Vector NudgeVector(int key);
    void MoveItemByKey(int key);
    void MovePivotByKey(int key);
    void RotateItemByKey(int key);
    void MoveImplantByKey(int key);
    void RotateImplantByKey(int key);
    /// The tooth icon of the active curve under the mouse: remembers its key (else -1), moves
    /// lastMousePos onto it and selects it (toggled with Shift) with undo into set.
    bool HitTestToothIcons(QMouseEvent* event, Tovo::History::HistorySet* set);
    /// A left press in curve mode on a tooth icon: selects it, announces its implant or centres
    /// the slices on it, recording into the press's set; false when no icon is hit.
    bool PressToothIcon(QMouseEvent* event, Tovo::History::HistorySet& set);
    /// One step of a tooth icon drag (mode 24).
    void ToothIconDragStep(const QPoint& pos);
    /// The screen centre of a tooth icon and its radius in pixels.
    Tovo::Math::Point ToothIconCentre(const Tovo::Layers::ToothMark& mark, const SliceContext& frame) const;
    float ToothIconRadius(const Tovo::Layers::ToothMark& mark) const;
    /// The scene displacement of the mouse from lastMousePos to pos on the shown section.
    Tovo::Math::Vector MouseDisplacement(const QPoint& pos) const;
    /// Index into nerveMarks of the nerve point under pos, -1 when none (or implants locked).
    int NervePointAt(const QPoint& pos) const;
    /// The volume point of a screen offset from the slice centre.
    Tovo::Math::Point SliceCentredVolumePoint(int dx, int dy) const;
    /// The volume point a manipulator mode follows at pos: the mouse, or its x or y alone.
    Tovo::Math::Point ManipulatorGrabPoint(const QPoint& pos, int mode) const;
    /// Runs the action of the button under pos; false when none is hit.
    bool PressButton(const QPoint& pos);
    /// One step of a cross-line drag (modes 2, 3, 7, 8, 11, 12).
    void CrossLineDragStep(const QPoint& pos);
    /// One step of a view drag (mode 4) by the left button, or by the middle one.
    void ViewDragStep(const QPoint& pos, bool middle);
    /// Whether the cross lines can be grabbed.
    bool AreCrossLinesGrabbable() const;
    /// The ruler as this view lays it out in its font, its texts clear of the information panel.
    RulerMarks RulerLayout() const;
    void DrawRuler(QPainter& painter);
    /// The boxes of the information panel's and the ruler's texts: the texts drawn with the
    /// slice (tooth numbers, slice numbers) keep off them.
    std::vector<QRect> ReservedTextBoxes() const;
    void DrawCrossLine(QPainter& painter, const QColor& color, const Tovo::Math::Point* ends,
                       const Tovo::Math::Point* band, const Tovo::Math::Plane& plane, bool handlesAtEnds);
    void DrawLayoutButtons(QPainter& painter);
    /// One text of the information panel, written from x = 10 at its baseline: the title (on
    /// the view's colour) or a label; button is the index of the button rectangle it gives (-1
    /// none).
    struct PanelText
    {
        QString text;
        int baseline;
        int button;
        bool title;
    };
    /// The information panel's texts as the view paints them: none without the decorations.
    std::vector<PanelText> InformationPanel() const;
    /// The font the information panel is written in.
    QFont PanelFont() const;
    /// The box a panel text covers in the font (from its ascent to its descent).
    static QRect PanelTextBox(const PanelText& line, const QFontMetrics& metrics);
    void DrawOrientationCube(QPainter& painter);

    /// The cross lines of the other two slices and their slab bands.
    void ComputeCrossGeometry(CrossGeometry& geometry);
    /// The section's in-plane rotation about this view's direction (degrees).
    float GetViewAngle() const;
    /// The owner layout refreshes the shell's actions.
    void NotifyLayout();

    float rotationSign;
    DICOMWidgetState state;
    bool line1HandlesAtEnds = true;
    bool line2HandlesAtEnds = true;
    std::uint32_t lastZoomCommandId = 0;
    std::uint32_t lastSliceMoveCommandId = 0;
    std::uint32_t lastLayoutZoomCommandId = 0;
    /// The step of the current all-slices drag, into which its later steps fold.
    std::uint32_t lastDragCommandId = 0;
    /// A command of the current implant drag's undo step (0 before its first move), which the
    /// slices aligned on the implant at the release join.
    std::uint32_t implantDragStepId = 0;
    bool showLayoutIcons = true;
    bool showLayout1x2Icon = false;
    bool showCurveButton = false;
    bool showButtons = true;
    QRect lastRect;
    bool studyChanging = false;
    QColor crossLine1Color;
    QColor crossLine2Color;
    QColor viewColor;
    QString viewName;
    std::unique_ptr<QImage> sliceImage;
    QRect buttonRects[11];
    int densityValue = 0;
    float areaValue = 0.0f;
    bool areaShown = false;
    QPoint brushPos;
    int brushSizePx = 0;
    bool crossLinesEnabledDefault = true;
    CrossGeometry crossGeometry;
    int mouseMode = 0;
    int dragTool = 0;
    bool leftPressed = false;
    bool rightPressed = false;
    bool middlePressed = false;
    bool firstMove = false;
    QPoint lastMousePos;
    QPoint pressPos;
    Tovo::Math::Point referenceCentre;
    // The manipulator of the current item and the drags of items and implants.
    Tovo::Math::Point manipulatorCentre;
    bool manipulatorShown = false;
    int activeManipulatorKind = 0;
    bool rotateFromCircle = false;
    QPoint rotationPressPos;
    QPoint rotationCurrentPos;
    Tovo::Math::Point dragPoint3D;
    Tovo::Math::Point manipulatorPoint3D;
    QPoint scalePrevPos;
    std::vector<Tovo::Math::Point> curvePointMarks;
    std::vector<QPolygonF> sliceNumberBoxes;
    std::vector<QRectF> toothNumberBoxes;
    std::vector<QRect> rulerTextBoxes;
    std::vector<QRect> informationTextBoxes;
    std::uint32_t lastItemNudgeCommandId = 0;
    /// Key of the tooth icon hit by the last icon test, -1 none.
    int selectedMarkKey = -1;
    std::uint32_t lastImplantNudgeCommandId = 0;
    int curvePointIndex = -1;
    int measurementPointIndex = -1;
    int planePointIndex = -1;
    /// The airway section under the mouse: its plane and point (scene).
    Tovo::Math::Plane areaPlane;
    Tovo::Math::Point areaPoint;
    bool minimumSectionShown = false;
    /// The box of the smallest section's area label as last drawn; empty when none is drawn.
    QRectF minimumSectionLabel;
    QCursor rotateCursor;
    Tovo::Implants::ImplantInserter* implantInserter = nullptr;
    QAction* addMaxillaImplantAction = nullptr;
    QAction* addMandibleImplantAction = nullptr;
    QAction* addImplantAction = nullptr;
    QAction* createPanoramicViewAction = nullptr;
    QAction* removeCurvePointAction = nullptr;
    QAction* addBeforeCurvePointAction = nullptr;
    QAction* addAfterCurvePointAction = nullptr;
    QAction* removeAllCurvePointsAction = nullptr;
};

} // namespace Tovo::Components
