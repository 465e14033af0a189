/*
 * Sets the display windows, slice settings and curve points held in the shared parameter block,
 * and keeps them undoable. A setter that records hands the whole block to a history command before
 * it writes the new value, then tells the controls and views to refresh; undo and redo can
 * exchange the block through SwapParameters. Sample values are unsigned 16-bit here, while the
 * settings store holds them signed, 32768 lower. The scan of the layers' value range has to run
 * before the windows are initialised, because it can supply their limits.
 */
#include "tovo/layers/LayerContainer.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/history/CommandsSet.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/layers/HistoryCommandLayerContainer.h"
#include "tovo/utils/Log.h"

#include <algorithm>
#include <new>
#include <utility>

namespace Tovo::Layers {

using Tovo::History::CommandsSet;
using Tovo::History::HistoryManager;
using Tovo::History::HistorySet;
using Tovo::History::Layers::HistoryCommandLayerContainer;

namespace {

// Both display windows, as signed values, into the settings store.
void StoreDisplayRanges(const LayerContainerParameters& p)
{
    // A stored 0 becomes -32768 and 32768 becomes 0; InitRangePair adds the same 32768 when it
    // reads the settings back.
    Tovo::ApplicationSettings::Settings::Instance().SetDisplayRanges(
        p.m_nImageRangeLow - 32768, p.m_nImageRangeHigh - 32768, p.m_nVolumeRangeLow - 32768,
        p.m_nVolumeRangeHigh - 32768);
}

} // namespace

// Must run before the parameters change, since the command is built from their present state. The
// command goes into the given set, or straight to the history manager when set is null. Returns
// the command's id, or 0 when it could not be allocated, in which case the caller's change still
// goes ahead without an undo entry.
std::uint32_t LayerContainer::RecordParameters(HistorySet* set)
{
    auto* command = new (std::nothrow) HistoryCommandLayerContainer(set, 0, this, m_Parameters.get());
    if (!command)
        return 0;
    const std::uint32_t id = command->GetId();
    if (set)
        set->AddCommand(command);
    else
        HistoryManager::GetInstance()->AddCommand(command);
    return id;
}

void LayerContainer::UpdateValueRange()
{
    // The limits start inverted so that the first layer with pixels replaces both. Layers without
    // width or height are left out; if no layer counts, the range stays inverted at 65535 and 0.
    m_nMinValue = 0xFFFF;
    m_nMaxValue = 0;
    for (const auto& layer : m_lstLayers) {
        layer->UpdateMinMax();
        if (layer->GetWidth() != 0 && layer->GetHeight() != 0) {
            m_nMinValue = std::min(m_nMinValue, layer->GetLayerMinValue());
            m_nMaxValue = std::max(m_nMaxValue, layer->GetLayerMaxValue());
        }
    }
    // A uniform volume would give an empty range, so it is widened by one: 500 to 500 becomes 499
    // to 500, and 0 to 0 becomes 0 to 1, as the low end cannot go below zero.
    if (m_nMinValue == m_nMaxValue) {
        if (m_nMinValue > 0)
            --m_nMinValue;
        else
            ++m_nMaxValue;
    }
}

void LayerContainer::InitRangePair(std::uint16_t& low, std::uint16_t& high, std::uint16_t argLow,
                                   std::uint16_t argHigh, bool useValueRange, int settingsLow,
                                   int settingsHigh)
{
    // 0xFFFF in both arguments means that no window was given. If just one differs, both are taken
    // as they are.
    if (argLow != 0xFFFF || argHigh != 0xFFFF) {
        low = argLow;
        high = argHigh;
    } else if (useValueRange) {
        low = m_nMinValue;
        high = m_nMaxValue;
    } else {
        // Clamped before the cast so that an out-of-range setting cannot wrap: -1000 gives 31768,
        // while 40000 gives 72768 and ends at 65535.
        low = static_cast<std::uint16_t>(std::clamp(settingsLow + 32768, 0, 65535));
        high = static_cast<std::uint16_t>(std::clamp(settingsHigh + 32768, 0, 65535));
    }
}

void LayerContainer::InitDisplayRanges(std::uint16_t imageLow, std::uint16_t imageHigh,
                                       std::uint16_t volumeLow, std::uint16_t volumeHigh,
                                       bool useValueRange)
{
    UpdateValueRange();
    const auto& settings = Tovo::ApplicationSettings::Settings::Instance();
    LayerContainerParameters& p = *m_Parameters;
    InitRangePair(p.m_nImageRangeLow, p.m_nImageRangeHigh, imageLow, imageHigh, useValueRange,
                  settings.imageRangeStart, settings.imageRangeEnd);
    InitRangePair(p.m_nVolumeRangeLow, p.m_nVolumeRangeHigh, volumeLow, volumeHigh, useValueRange,
                  settings.volumeRangeStart, settings.volumeRangeEnd);
    std::uint32_t w = 0, h = 0, n = 0;
    GetNormalizedSize(w, h, n);
    Tovo::Utils::WriteLog("Study sizes: %dx%dx%d", int(w), int(h), int(n));
    GetBoundingBox(m_ClipBox, Tovo::Math::Matrix());
}

void LayerContainer::SetRangePair(std::uint16_t& low, std::uint16_t& high, std::uint32_t& commandId,
                                  std::uint16_t newLow, std::uint16_t newHigh)
{
    // While the newest history set still holds this pair's last command, further changes add no
    // new one, so a run of adjustments is undone in one step back to the window before the first.
    if ((newLow != low || newHigh != high) &&
        !HistoryManager::GetInstance()->TopSetHasCommandId(commandId))
        commandId = RecordParameters(nullptr);
    // The command copied the block before the change; the references still name its fields.
    low = newLow;
    high = newHigh;
    StoreDisplayRanges(*m_Parameters);
}

void LayerContainer::SwapParameters(LayerContainerParameters& other)
{
    // Afterwards other holds the state just replaced, so the same call serves both undo and redo.
    std::swap(*m_Parameters, other);
    // An undone or redone window is not the one the next volume opens with: the store keeps
    // the windows shown now.
    const LayerContainerParameters& now = *m_Parameters;
    if (now.m_nImageRangeLow != other.m_nImageRangeLow || now.m_nImageRangeHigh != other.m_nImageRangeHigh ||
        now.m_nVolumeRangeLow != other.m_nVolumeRangeLow || now.m_nVolumeRangeHigh != other.m_nVolumeRangeHigh)
        StoreDisplayRanges(now);
}

void LayerContainer::SetImageRange(std::uint16_t low, std::uint16_t high)
{
    SetRangePair(m_Parameters->m_nImageRangeLow, m_Parameters->m_nImageRangeHigh,
                 m_nImageRangeCommandId, low, high);
    NotifyControls();
    NotifyVolumeImages();
    NotifyModified();
}

void LayerContainer::SetVolumeRange(std::uint16_t low, std::uint16_t high)
{
    SetRangePair(m_Parameters->m_nVolumeRangeLow, m_Parameters->m_nVolumeRangeHigh,
                 m_nVolumeRangeCommandId, low, high);
    NotifyControls();
    NotifyVolumeImages();
    Notify3DView();
    NotifyModified();
}

// Records an undo step on each call, even when the value is unchanged.
void LayerContainer::SetParameterFloat(float LayerContainerParameters::*field, float value)
{
    RecordParameters(nullptr);
    (*m_Parameters).*field = value;
    NotifyVolumeImages();
    NotifyControls();
}

void LayerContainer::SetSliceStep(float step) { SetParameterFloat(&LayerContainerParameters::m_fSliceStep, step); }

void LayerContainer::SetPanoramicThickness(float thickness)
{
    SetParameterFloat(&LayerContainerParameters::m_fPanoramicThickness, thickness);
}

void LayerContainer::SetSliceThickness(float thickness)
{
    SetParameterFloat(&LayerContainerParameters::m_fSliceThickness, thickness);
}

void LayerContainer::SetPanoramicSliceSize(float size, HistorySet* set)
{
    RecordParameters(set);
    m_Parameters->m_fSliceSize = size;
    // With a set given, no notification is sent from here.
    if (!set) {
        NotifyControls();
        NotifyVolumeImages();
    }
}

void LayerContainer::SetMaskBrushSize(float size)
{
    auto* set = new (std::nothrow) HistorySet();
    if (set) {
        RecordParameters(set);
        HistoryManager::GetInstance()->PushSet(set);
    }
    m_Parameters->m_fMaskBrushSize = size;
    NotifyControls();
}

void LayerContainer::SetPanoramicSlicesLayout(int mode, int columns, int rows)
{
    CommandsSet scope(true);
    RecordParameters(&scope);
    m_Parameters->m_nSlicesMode = mode;
    // -1 keeps the present number of columns or rows.
    if (columns != -1)
        m_Parameters->m_nSlicesColumns = columns;
    if (rows != -1)
        m_Parameters->m_nSlicesRows = rows;
    scope.NotifyVolumeChanged();
    scope.NotifyStudyChanged();
}

std::uint32_t LayerContainer::SetImplantSlicePosition(int position, bool record)
{
    if (position == m_Parameters->m_nImplantSlicePosition)
        return 0;
    const std::uint32_t id = record ? RecordParameters(nullptr) : 0;
    m_Parameters->m_nImplantSlicePosition = position;
    NotifyVolumeImages();
    NotifyControls();
    return id;
}

int LayerContainer::GetLastPanoramicSlice() const
{
    // A step of 0 (or a corrupt negative one) would divide into infinity and overflow the int.
    const float step = m_Parameters->m_fSliceStep;
    // Written as a negation so that a NaN step is caught too.
    if (!(step > 0.0f))
        return 0;
    // A curve of 100 with a step of 2 gives 49, the last zero-based index. A curve of length 0
    // gives -1, which SetCurrentPanoramicSlice raises to 0.
    const double last = m_Parameters->m_Curves.GetLength() / step - 1.0;
    return static_cast<int>(std::min(last, 1e9));
}

std::uint32_t LayerContainer::SetCurrentPanoramicSlice(int index, bool record)
{
    const int last = std::max(GetLastPanoramicSlice(), 0);
    const int clamped = std::min(last, std::max(index, 0));
    if (clamped == m_Parameters->m_nCurrentSlice)
        return 0;
    CommandsSet scope(true);
    const std::uint32_t id = record ? RecordParameters(&scope) : 0;
    m_Parameters->m_nCurrentSlice = clamped;
    scope.NotifyVolumeChanged();
    scope.NotifyStudyChanged();
    return id;
}

std::uint32_t LayerContainer::SetSlicesRotation(int degrees, bool record)
{
    const std::uint32_t id = record ? RecordParameters(nullptr) : 0;
    m_Parameters->m_nSlicesRotation = degrees;
    NotifyVolumeImages();
    NotifyControls();
    return id;
}

int LayerContainer::RemoveCurvePoint(int index)
{
    PanoramicCurves& curves = m_Parameters->m_Curves;
    auto& points = curves.m_vecPoints[curves.m_nActiveCurve == 1 ? 1 : 0];
    const int count = static_cast<int>(points.size());
    // Checked before recording, so a rejected index leaves no undo entry.
    if (index < 0 || index >= count)
        return count;
    RecordParameters(nullptr);
    points.erase(points.begin() + index);
    curves.Update();
    // Taken after the erase and update because it depends on the curve's length; a last slice of
    // 49 selects 24.
    m_Parameters->m_nCurrentSlice = GetLastPanoramicSlice() / 2;
    NotifyControls();
    NotifyVolumeImages();
    return count - 1;
}

void LayerContainer::SetProgress(Tovo::Utils::Progress* progress, const std::wstring& text)
{
    m_pProgress = progress;
    SetJobText(text);
}

} // namespace Tovo::Layers
