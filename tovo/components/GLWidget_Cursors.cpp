// The 3D view's cursors: pictures of the resources with their hot spot at (9, 10), shared by
// every view, and the choice of cursor over what a press would grab.
#include "tovo/components/GLWidget.h"

#include "tovo/components/BaseViewWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/studies/Study.h"

#include <QCursor>
#include <QPixmap>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <string>

namespace Tovo::Components {

namespace {

/// Face index of the volume's clip box that means no face is grabbed.
constexpr int NoGrabbedClipBoxFace = 6;

/// A layout's object id as the scene's handle pickers take it.
int HandleId(std::uint32_t id)
{
    // A plain cast would turn large ids negative, 4294967295 into -1 for instance; here it becomes
    // 2147483647, so an upper bound stays an upper bound.
    return static_cast<int>(std::min<std::uint32_t>(id, std::numeric_limits<int>::max()));
}

/// The cursor of a manipulator handle: red, blue or yellow by the handle's axis (arrow or ring).
const char* ManipulatorCursor(int handle)
{
    // Bits 0 to 2 are the arrows and bits 3 to 5 the rings of the same axes, so the shift folds a
    // ring onto its arrow: 0x10 becomes 0x12, whose bit 1 gives blue. With several axes set, red
    // wins over blue and blue over yellow.
    const int axis = handle | (handle >> 3);
    if (axis & 1)
        return "mouseleftred";
    if (axis & 2)
        return "mouseleftblue";
    if (axis & 4)
        return "mouseleftyellow";
    // Zero ends here. Callers take null as no handle and go on to their next test.
    return nullptr;
}

} // namespace

// The name becomes a std::string key, so it must not be null. A picture that fails to load is
// cached as the arrow cursor and is not tried again.
void GLWidget::SetViewCursor(const char* name)
{
    // Made once, when a view first needs them (no cursor exists before the application).
    static std::map<std::string, QCursor> cursors;
    auto found = cursors.find(name);
    if (found == cursors.end()) {
        const QPixmap picture(QString(":/resources/cursors/%1.png").arg(name));
        found = cursors.emplace(name, picture.isNull() ? QCursor(Qt::ArrowCursor) : QCursor(picture, 9, 10)).first;
    }
    setCursor(found->second);
}

// The tests run in order of priority and the first hit sets the cursor and returns, so moving a
// block changes which of two overlapping targets wins. Scene handles come first, then the view and
// layout buttons, then the clip box handles and its buttons.
void GLWidget::UpdateHoverCursor(float x, float y, const Tovo::Math::Matrix& m, const QPoint& position)
{
    Tovo::Geometry::Geometry* scene = GetScene();
    if (study && owner && scene) {
        const bool objectsShown = owner->Are3DObjectsShown(this);
        const int lowest = HandleId(owner->GetLowestObjectId(this));
        const int highest = HandleId(owner->GetHighestObjectId(this));
        // A view without height gets the ratio 1 instead of a division by zero.
        const float aspect = height() > 0 ? static_cast<float>(width()) / static_cast<float>(height()) : 1.0f;
        int id = -1, kind = 0;
        if (scene->AreToothContourCurvesVisible() && objectsShown) {
            scene->CheckContourCurvePick(x, y, m, id, kind);
            if (id != -1) {
                SetViewCursor("mouseright");
                return;
            }
        }
        if (objectsShown && scene->PickMeasurementHandle(x, y, aspect, m, false)) {
            SetViewCursor("mouseboth");
            return;
        }
        if (scene->IsEditingToolActive() && scene->PickDragHandle(x, y, m, width(), height(), true)) {
            // Part 0 after a successful pick still gets the plain cursor; a part without an axis
            // colour yields null and the search goes on.
            const int part = scene->GetHoveredFrameHandle();
            if (const char* name = part == 0 ? "mouseleft" : ManipulatorCursor(part)) {
                SetViewCursor(name);
                return;
            }
        }
        if (superimpositionPointsEditable &&
            ((objectsShown && scene->PickComparisonPoint(x, y, m, lowest, highest, false)) ||
             (superimpositionVolumeView && scene->PickBasePoint(x, y, m, false)))) {
            SetViewCursor("mouseboth");
            return;
        }
        if (objectsShown && scene->PickModelPoint(x, y, m, lowest, highest, false)) {
            SetViewCursor("mouseboth");
            return;
        }
        Tovo::Math::Point nearPoint, farPoint;
        // The order of the conditions matters: GetPickRay fills both points before the last test
        // reads them. The direction passed is the whole span from near to far, not a unit vector.
        if (scene->IsCutPickMode() && objectsShown && GetPickRay(x, y, m, nearPoint, farPoint) &&
            scene->PickCutPolylineHandle(m, nearPoint, farPoint - nearPoint, false)) {
            // The ring bits match those of ManipulatorCursor: 0x08 is red, 0x10 blue and 0x20
            // yellow. Without a ring the plain cursor is used.
            const int ring = scene->GetCutHandleFlags();
            SetViewCursor(ring & 0x08   ? "mousebothred"
                          : ring & 0x10 ? "mousebothblue"
                          : ring & 0x20 ? "mousebothyellow"
                                        : "mouseboth");
            return;
        }
        const int mode = camera.objectMode;
        if (mode >= 1 && mode <= 4) {
            int handle = 0;
            if (owner->CanManipulateObjects() && objectsShown)
                handle = scene->HitTestCurrentItemManipulator(m, x, y, mode == 1, mode == 4);
            // Implants are tried only if the current item's manipulator was not hit, so the item
            // wins where both overlap.
            if (handle == 0 && owner->CanManipulateImplants())
                handle = scene->HitTestImplantManipulator(m, x, y, mode == 1);
            if (const char* name = ManipulatorCursor(handle)) {
                SetViewCursor(name);
                return;
            }
        }
    }
    // The letter and icon spots of the six views must lie in a row from their first index, in the
    // same order.
    for (int view = 0; view < 6; ++view) {
        if (hotSpots[LetterButton0 + view].contains(position) ||
            (showIconButtons && hotSpots[IconButton0 + view].contains(position))) {
            setCursor(Qt::PointingHandCursor);
            return;
        }
    }
    if (showLayoutButtons && (hotSpots[FullScreenButton].contains(position) ||
                              hotSpots[TwoByTwoButton].contains(position) ||
                              hotSpots[OneByThreeButton].contains(position))) {
        setCursor(Qt::PointingHandCursor);
        return;
    }
    // While a face is being dragged the handle test is skipped.
    if (study && camera.clipBoxEnabled && study->GetLayerContainer().GetClipBoxDragFace() == NoGrabbedClipBoxFace) {
        // The zoom is scaled by this view's share of the owner's height: a view 300 high in an
        // owner of 600 gives 0.5, so zoom 2 is tested as 1.
        const float s = owner && owner->height() > 0 ? static_cast<float>(height()) / owner->height() : 1.0f;
        if (study->GetLayerContainer().IsOverClipBoxHandle(x, y, m, camera.zoom * s)) {
            SetViewCursor("mouseleft");
            return;
        }
    }
    // The last branch sets a cursor even when nothing was hit; without it the cursor of the
    // previous target would stay.
    if (hotSpots[ClipBoxButton].contains(position) || hotSpots[ResetClipBoxButton].contains(position))
        setCursor(Qt::PointingHandCursor);
    else
        SetViewCursor("main");
}

} // namespace Tovo::Components
