/*
 * Applies edits to the volume's sections, panoramic curves and masks, together with their undo
 * records and notifications. Where a method changes m_Parameters itself, it records the old state
 * first, since recording after the change would store the new values. A set passed by the caller
 * collects the undo steps and stays with the caller; the mask set methods make and push one of
 * their own when none is given. Painting works differently: it changes mask bits in place and
 * records the bytes it touched instead of the parameters.
 */
#include "tovo/layers/LayerContainer.h"

#include "tovo/history/CommandsSet.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/layers/HistoryCommandLayerMask.h"
#include "tovo/history/layers/HistoryCommandLayerMaskContainer.h"
#include "tovo/layers/LayerMask.h"
#include "tovo/layers/LayerMaskContainer.h"

#include <cmath>
#include <map>
#include <memory>
#include <new>

namespace Tovo::Layers {

using Tovo::History::CommandsSet;
using Tovo::History::HistoryManager;
using Tovo::History::HistorySet;
using Tovo::Math::Point;
using Tovo::Math::Vector;

// Without record only the centre is written: the set is ignored and no view is notified, so
// refreshing is left to the caller.
void LayerContainer::SetSectionCenter(const Point& centre, bool record, HistorySet* set, bool useCurve)
{
    if (record)
        RecordAndSetSectionCenter(set, centre, useCurve);
    else
        m_Parameters->GetSection(useCurve).m_Center = centre;
}

void LayerContainer::SetSectionFromView(const Vector& axisA, const Vector& axisB, int column, int row,
                                        float scale, bool record, HistorySet* set, bool useCurve)
{
    if (m_lstLayers.empty())
        return;
    if (record)
        RecordAndSetSectionFromView(set, axisA, axisB, column, row, scale, useCurve);
    else
        m_Parameters->GetSection(useCurve).SetCenterFromView(axisA, axisB, column, row, scale);
    // A change to a curve's section ends here without a volume image notification; only the main
    // section goes on to send one.
    if (useCurve)
        return;
    // With a set the notification goes through that set, otherwise the views are told at once.
    if (set)
        set->NotifyVolumeChanged();
    else
        NotifyVolumeImages();
}

void LayerContainer::SetSectionDirection(const Vector& angles, HistorySet* set, bool useCurve)
{
    RecordAndSetSectionAngles(set, angles, useCurve);
}

void LayerContainer::SetSectionThickness(const Vector& thickness, bool record, bool useCurve)
{
    if (record) {
        RecordParameters(nullptr);
        NotifyControls();
    }
    m_Parameters->GetSection(useCurve).SetThickness(thickness);
    NotifyVolumeImages();
}

void LayerContainer::ResetSection(HistorySet* set, bool useCurve)
{
    // Here a null set means that no undo step is recorded, unlike the methods that pass null on to
    // RecordParameters.
    if (set)
        RecordParameters(set);
    m_Parameters->GetSection(useCurve).Reset();
}

void LayerContainer::MoveSectionAlongCurveNormal(float distance, bool record, bool useCurve)
{
    if (record)
        RecordParameters(nullptr);
    // A negative distance moves the centre against the normal of the curves' plane.
    m_Parameters->GetSection(useCurve).m_Center += m_Parameters->m_Curves.GetPlaneNormal() * distance;
    NotifyVolumeImages();
    Notify3DView();
}

void LayerContainer::MovePanoramicToothMark(int key, const Point& point, bool record)
{
    if (record)
        RecordParameters(nullptr);
    m_Parameters->m_Curves.MoveToothMark(key, point);
    NotifyVolumeImages();
}

void LayerContainer::SetActiveCurveFromView(int index, const Vector& axisU, const Vector& axisV, int width,
                                            int height, float scale, const Point& centre)
{
    CommandsSet scope(true);
    // centre is where the view draws the volume's centre (pixels from the view's middle), so the
    // middle of the view lies that far back along the view's own axes, whichever way they run.
    const Vector offset = Tovo::Math::Normalized(axisU) * centre.x + Tovo::Math::Normalized(axisV) * centre.y;
    // The axes are normalized, so only their directions matter, and scale turns pixels into volume
    // units. A centre of (30, -10) at scale 0.25 places the section at -7.5 along axisU and +2.5
    // along axisV; centre.z is not used.
    const Point placed(offset * -scale);
    RecordAndSetActiveCurve(&scope, index, axisU, axisV, width, height, scale, placed);
}

void LayerContainer::SetCurveEditing(bool on) { RecordAndSetCurveEditing(on); }

void LayerContainer::SelectPanoramicToothMarks(int key, bool toggle, HistorySet* set)
{
    RecordAndSelectToothMarks(set, key, toggle);
}

void LayerContainer::SetActiveMask(int index, HistorySet* set)
{
    // If no set can be allocated, the active mask still changes, only without an undo step.
    HistorySet* target = set ? set : new (std::nothrow) HistorySet();
    if (target) {
        RecordParameters(target);
        if (!set)
            HistoryManager::GetInstance()->PushSet(target);
    }
    m_Parameters->m_nActiveMask = index;
    NotifyModified();
    NotifyControls();
    NotifyVolumeImages();
}

// Takes the active mask set out of the volume and leaves none active; false when there is no valid
// active set. Once removed, the set is kept for the undo command, or deleted here if there is no
// history set to hold that command.
bool LayerContainer::RemoveActiveMask(HistorySet* set)
{
    const int index = m_Parameters->m_nActiveMask;
    // -1 (no active set) is below the count too, but names no set.
    if (m_vecMasks.empty() || index < 0 || static_cast<std::size_t>(index) >= m_vecMasks.size())
        return false;
    LayerMaskContainer* mask = m_vecMasks[static_cast<std::size_t>(index)];
    HistorySet* target = set ? set : new (std::nothrow) HistorySet();
    if (target) {
        RecordParameters(target);
        // The index is stored along with the mask set because the erase below closes the gap and
        // the old position could not be found afterwards.
        target->AddCommand(new (std::nothrow) Tovo::History::Layers::HistoryCommandLayerMaskContainer(
            target, 1, this, mask, static_cast<std::size_t>(index)));
        if (!set)
            HistoryManager::GetInstance()->PushSet(target);
    }
    mask->ClearObservers();
    m_vecMasks.erase(m_vecMasks.begin() + index);
    // The old index would now name the following set: after removing index 1 of three, index 1 is
    // the former third one.
    m_Parameters->m_nActiveMask = -1;
    // Without an undo command to keep it, nobody else would delete the set.
    if (!target)
        delete mask;
    NotifyModified();
    NotifyControls();
    NotifyVolumeImages();
    return true;
}

// Paints or erases a ball of voxels around the point in the active mask set: mode 1 sets bits and
// mode 2 clears them. Each layer reached adds one command to a single set, so the whole dab is
// undone in one step.
void LayerContainer::PaintMask(const Point& point)
{
    std::uint32_t w = 0, h = 0, d = 0;
    GetNormalizedSize(w, h, d);
    int c0 = 0, r0 = 0, l0 = 0;
    GetVoxelIndices(point, c0, r0, l0);
    // Nothing is painted when the undo set cannot be allocated.
    std::unique_ptr<HistorySet> set(new (std::nothrow) HistorySet());
    if (!set)
        return;
    const float radius = m_Parameters->m_fMaskBrushSize / 2.0f;
    const int mode = m_nMaskEditMode;
    LayerMaskContainer* masks = GetActiveMask();
    // The brush reaches e voxels each way; computed per axis so that the ball is whole when the
    // row spacing is finer than the column spacing.
    const int ex = static_cast<int>(radius / m_fVoxelSizeX + 1.0f);
    // With a radius of 1 mm and rows 0.3 mm apart this gives 4 rows each way. The extra one covers
    // the truncation, and the distance test below trims what lies outside the ball.
    const int ey = static_cast<int>(radius / m_fVoxelSizeY + 1.0f);
    for (std::uint32_t k = 0; k < d && masks; ++k) {
        // Height of the layer's sample centres (layer 0 at +z).
        const float zk = (d * 0.5f - k - 0.5f) * m_fVoxelSizeZ;
        // Vertical distance from the point to the layer. With 4 layers of 0.5 mm the sample
        // centres lie at 0.75, 0.25, -0.25 and -0.75.
        const float g = std::fabs(point.z - zk);
        if (!(radius - g > 0.0f))
            continue;
        const Layer* layer = m_lstLayers[k].get();
        if (!masks->GetLayerMask(layer))
            continue;
        // A layer still sharing the empty spare gets a mask of its own; without memory the stroke
        // ends here, keeping the undo of the layers already painted.
        if (!masks->HasLayerMask(layer) && !masks->AddLayerMask(layer, nullptr))
            break;
        // Fetched again because AddLayerMask may just have given the layer its own mask. Writing
        // to the shared spare would mark every other layer that uses it.
        LayerMask* mask = masks->GetLayerMask(layer);
        std::uint8_t* bytes = mask->GetData();
        const std::int64_t maskWidth = mask->GetWidth();
        std::map<std::int32_t, std::uint8_t> touched;
        for (int i = -ey; i <= ey; ++i) {
            // Signed 64-bit arithmetic lets positions before the first row or column come out
            // negative and be skipped instead of wrapping around.
            const std::int64_t row = std::int64_t(r0) + i;
            if (row < 0 || row >= h)
                continue;
            for (int j = -ex; j <= ex; ++j) {
                const std::int64_t column = std::int64_t(c0) + j;
                if (column < 0 || column >= w)
                    continue;
                // Within the layer the distance is measured from the centre of the voxel that
                // holds the point; only g uses the point's exact height.
                if (!(Vector(j * m_fVoxelSizeX, i * m_fVoxelSizeY, g).Length() < radius))
                    continue;
                // Bits run on from row to row without padding: in a mask 100 wide, row 2 and
                // column 13 give bit 213, which is bit 5 of byte 26.
                const std::int64_t s = maskWidth * row + column;
                const auto byte = static_cast<std::int32_t>(s / 8);
                // Must come before the change. emplace keeps the first entry, so a byte hit by
                // several voxels is remembered as it was before any of them.
                touched.emplace(byte, bytes[byte]);
                const auto bit = static_cast<std::uint8_t>(1u << (s % 8));
                if (mode == 1)
                    bytes[byte] = static_cast<std::uint8_t>(bytes[byte] | bit);
                else if (mode == 2)
                    bytes[byte] = static_cast<std::uint8_t>(bytes[byte] & ~bit);
            }
        }
        if (!touched.empty())
            set->AddCommand(new (std::nothrow) Tovo::History::Layers::HistoryCommandLayerMask(
                set.get(), 0, this, mask, touched));
    }
    // Ownership passes to the history only when something was recorded; otherwise the empty set is
    // freed here and leaves no undo step that does nothing.
    if (set->GetCommandCount() > 0)
        HistoryManager::GetInstance()->PushSet(set.release());
    NotifyModified();
}

} // namespace Tovo::Layers
