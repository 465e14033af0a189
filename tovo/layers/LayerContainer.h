#pragma once
// The patient's volume: a stack of 16-bit layers with its sizes, value range, mask sets, display
// parameter block and observers.
//
// Coordinate convention (every function that maps points to voxels follows it, see PointToVoxel):
// the volume is a box centred on the origin, W columns x vx by H rows x vy by N layers x vz (mm).
// Column 0 lies at +x, row 0 at -y, layer 0 at +z. The continuous voxel coordinates of a point are
//     column = W/2 - x/vx,   row = y/vy + H/2,   layer = N/2 - z/vz     (exact halves)
// and a sample with indices (c, r, l) covers [c, c+1) x [r, r+1) x [l, l+1) of them. The 3D
// texture spans the same box: s = 1 at -x, t = 1 at +y, r = 1 at -z. Stored samples are unsigned
// offset binary: stored = signed value + 32768.

#include "tovo/history/HistoryUpdateCounter.h"
#include "tovo/layers/Layer.h"
#include "tovo/layers/LayerContainerParameters.h"
#include "tovo/layers/LayerMaskContainerObserver.h"
#include "tovo/layers/SectionFrame.h"
#include "tovo/layers/SectionPlacement.h"
#include "tovo/math/BoundingBox.h"
#include "tovo/math/Matrix.h"
#include "tovo/math/Point.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tovo::History {
class HistorySet;
}
namespace Tovo::Utils {
class Progress;
}
namespace Tovo::Images {
class ImageBuffer;
}

namespace Tovo::Layers {

class LayerContainerObserver;
class LayerMaskContainer;

/// The volume. The container owns its layers (bottom first) and its mask sets; it observes each
/// of its mask sets and forwards their notifications to its own observers while no history step
/// is being applied to it.
class LayerContainer : public LayerMaskContainerObserver, public Tovo::History::HistoryUpdateCounter {
public:
    /// Indices of the DICOM header texts.
    enum DicomInfo {
        InfoPatientLastName = 0,
        InfoPatientFirstName,
        InfoPatientBirthDate,
        InfoStudyTime,
        InfoStudyDate,
        InfoDoseAreaProduct,
        InfoTubeVoltage,
        InfoTubeCurrent,
        InfoCount
    };

    /// Empty volume with default sizes (0.3, 0.3, 0.4 mm) and parameter block.
    LayerContainer();
    /// Deletes the layers and the mask sets still listed.
    ~LayerContainer() override;

    LayerContainer(const LayerContainer&) = delete;
    LayerContainer& operator=(const LayerContainer&) = delete;

    // ---------------------------------------------------------------------------------------
    // Layers, sizes and queries (LayerContainer.cpp)
    // ---------------------------------------------------------------------------------------

    /// Appends a new empty layer owned by this container on top; null when out of memory.
    Layer* AddLayer();
    /// Appends a source file path.
    void AddFileName(const std::wstring& path);
    /// The source file paths, in reading order.
    const std::vector<std::wstring>& GetFileNames() const { return m_lstFileNames; }
    /// Appends an observer; null is ignored.
    void AddObserver(LayerContainerObserver* observer);
    /// Deletes every layer and forgets the file names; nothing else changes.
    void Clear();
    /// The layer at a 0-based index, or null past the end.
    Layer* GetLayer(std::size_t index) const;
    /// The number of layers.
    std::uint32_t GetLayerCount() const { return static_cast<std::uint32_t>(m_lstLayers.size()); }
    /// The volume's smallest sample (after UpdateValueRange).
    std::uint16_t GetMinValue() const { return m_nMinValue; }
    /// The volume's largest sample (after UpdateValueRange).
    std::uint16_t GetMaxValue() const { return m_nMaxValue; }
    /// Stores the voxel sizes (mm); no undo, no notification.
    void SetVoxelSizes(float x, float y, float z);
    /// Voxel sizes in the axis order of an orientation: 1 (x, z, y), 2 (y, z, x), else (x, y, z).
    void GetVoxelSizes(int orientation, float& a, float& b, float& c) const;
    /// Width, height and layer count in the axis order of an orientation; false when not normalized.
    bool GetVolumeDimensions(int orientation, std::uint32_t& a, std::uint32_t& b,
                             std::uint32_t& c) const;
    /// All layers have the first layer's width, height and bits stored (logs when not).
    bool IsNormalized() const;
    /// The sample at (x, y) of a layer; false outside the volume.
    bool GetVoxelValue(std::uint32_t x, std::uint32_t y, std::size_t layer, std::uint16_t& out) const;
    /// As GetVoxelValue, true only when the sample also lies in the volume window.
    bool GetVoxelValueInVolumeRange(std::uint32_t x, std::uint32_t y, std::size_t layer,
                                    std::uint16_t& out) const;
    /// Continuous voxel coordinates (column, row, layer) of a volume point (mm).
    Tovo::Math::Point PointToVoxel(const Tovo::Math::Point& point) const;
    /// The volume point (mm) at continuous voxel coordinates (column, row, layer).
    Tovo::Math::Point VoxelToPoint(const Tovo::Math::Point& voxel) const;
    /// Indices of the voxel holding a point (floor of PointToVoxel); not clamped.
    void GetVoxelIndices(const Tovo::Math::Point& point, int& column, int& row, int& layer) const;
    /// The box around the volume's eight corners transformed by the matrix.
    Tovo::Math::BoundingBox& GetBoundingBox(Tovo::Math::BoundingBox& box,
                                            const Tovo::Math::Matrix& matrix) const;
    /// Reverses the row order of every layer; false for an empty volume.
    bool SwapFrontWithBack();
    /// Mirrors every row of every layer; false for an empty volume.
    bool SwapRightLeftPixels();
    /// Reverses the order of the layers.
    void ReverseLayers();
    /// Whether the graphics-card copy is current; the flips clear it.
    bool AreTexturesCreated() const { return m_bTexturesCreated; }
    /// Marks the graphics-card copy current or stale.
    void SetTexturesCreated(bool created) { m_bTexturesCreated = created; }
    /// Number of histogram bins and colour-map positions.
    std::uint16_t GetHistogramBins() const { return m_nHistogramBins; }
    /// The process-wide good-quality switch.
    static bool IsGoodVolumeQuality() { return m_bGoodVolumeQuality; }
    /// The process-wide MIP switch.
    static bool IsMIPVolumeQuality() { return m_bMIPVolumeQuality; }
    /// Sets the process-wide good-quality switch.
    static void SetGoodVolumeQuality(bool on) { m_bGoodVolumeQuality = on; }
    /// Sets the process-wide MIP switch.
    static void SetMIPVolumeQuality(bool on) { m_bMIPVolumeQuality = on; }
    /// Whether a texture size limit was chosen.
    static bool HasTextureSizeLimit() { return m_nTextureSizeLimit != 0; }
    /// The chosen texture size limit (0 none).
    static std::uint32_t GetTextureSizeLimit() { return m_nTextureSizeLimit; }
    /// Chooses the texture size limit.
    static void SetTextureSizeLimit(std::uint32_t limit) { m_nTextureSizeLimit = limit; }

    /// The display parameter block (the views read it; setters below record undo).
    const LayerContainerParameters& GetParameters() const { return *m_Parameters; }
    /// The parameter block for direct assignment without undo (the study reader).
    LayerContainerParameters& GetParameters() { return *m_Parameters; }
    /// Exchanges the parameter block with another (the undo command's Swap).
    void SwapParameters(LayerContainerParameters& other);
    /// The clip box.
    const Tovo::Math::BoundingBox& GetClipBox() const { return m_ClipBox; }
    /// Whether the user's clip box is kept aside while a render mode replaces it.
    bool IsClipBoxSaved() const { return m_bClipBoxSaved; }
    /// Exchanges the clip box and the saved flag with another pair (the undo command's Swap).
    void SwapClipBox(Tovo::Math::BoundingBox& box, bool& saved);
    /// The grabbed clip-box face (0 to 5; 6 none).
    int GetClipBoxDragFace() const { return m_nClipBoxDragFace; }
    /// Sets the grabbed clip-box face (the view sets 6 on every release).
    void SetClipBoxDragFace(int face) { m_nClipBoxDragFace = face; }
    /// 0 no mask painting, 1 the views add mask points, 2 they remove them.
    int GetMaskEditMode() const { return m_nMaskEditMode; }
    /// Sets the mask painting mode.
    void SetMaskEditMode(int mode) { m_nMaskEditMode = mode; }
    /// Image window shift while the user drags: slide by shift, widen by widen, keep in 0..65535.
    void ShiftImageRange(int widen, int shift, bool reset);

    // ---------------------------------------------------------------------------------------
    // Mask sets and observers (LayerContainer_Masks.cpp)
    // ---------------------------------------------------------------------------------------

    /// The mask set at the active mask index, or null when the index lies outside the list.
    LayerMaskContainer* GetActiveMask() const;
    /// The mask sets, in list order.
    const std::vector<LayerMaskContainer*>& GetMaskSets() const { return m_vecMasks; }
    /// Puts a mask set into the list at index (clamped to the end) and observes it.
    void InsertMaskSet(std::size_t index, LayerMaskContainer* set);
    /// Takes a mask set out of the list and clears its observers; false when it is not listed.
    bool RemoveMaskSet(LayerMaskContainer* set);
    /// Forwards to every observer while no history step is applied.
    void NotifyControls() override;
    /// Forwards to every observer while no history step is applied.
    void NotifyVolumeImages() override;
    /// Forwards to every observer while no history step is applied.
    void Notify3DView() override;
    /// Forwards to every observer while no history step is applied.
    void NotifyModified() override;

    // ---------------------------------------------------------------------------------------
    // Cross layers (LayerContainer_CrossLayers.cpp)
    // ---------------------------------------------------------------------------------------

    /// 8, 16, ... 2048 (the next power of two, at least 8); above 2048 gives 4096.
    static void RoundUpToPowerOfTwo(std::uint32_t& size);
    /// Size, bits and count of the cross layers of an orientation; false when not normalized.
    bool GetCrossLayerSize(int orientation, std::uint32_t& width, std::uint32_t& height,
                           std::uint32_t& bits, std::uint32_t& count, bool toPowerOfTwo,
                           std::uint32_t maxSize) const;
    /// Copies the exact cross layer at position into out, which must already have its size.
    bool GetNormalizedCrossLayer(int orientation, std::uint32_t position, Layer& out) const;
    /// Resizes out and fills it with the cross layer at position, resampled bilinearly.
    bool CreateCrossLayer(int orientation, std::uint32_t position, Layer& out, bool toPowerOfTwo,
                          std::uint32_t maxSize, double fraction) const;

    // ---------------------------------------------------------------------------------------
    // Value range, display windows and slice parameters (LayerContainer_Ranges.cpp)
    // ---------------------------------------------------------------------------------------

    /// Rescans every layer and sets the volume's minimum and maximum (never equal).
    void UpdateValueRange();
    /// Value range, both windows (0xFFFF pairs not given) and the clip box after loading.
    void InitDisplayRanges(std::uint16_t imageLow, std::uint16_t imageHigh, std::uint16_t volumeLow,
                           std::uint16_t volumeHigh, bool useValueRange);
    /// Sets the 2D image window; a run of changes is one undo step.
    void SetImageRange(std::uint16_t low, std::uint16_t high);
    /// Sets the 3D volume window; a run of changes is one undo step.
    void SetVolumeRange(std::uint16_t low, std::uint16_t high);
    /// Sets the distance between cross-sections (own undo step).
    void SetSliceStep(float step);
    /// Sets the panoramic image thickness (own undo step).
    void SetPanoramicThickness(float thickness);
    /// Sets the cross-section thickness (own undo step).
    void SetSliceThickness(float thickness);
    /// Sets the cross-section size, recording into the set or as its own step.
    void SetPanoramicSliceSize(float size, Tovo::History::HistorySet* set);
    /// Sets the mask brush diameter (own undo step).
    void SetMaskBrushSize(float size);
    /// Sets the slices mode and grid (-1 keeps a count) in its own command scope.
    void SetPanoramicSlicesLayout(int mode, int columns, int rows);
    /// Sets the implant slice position; returns the recorded command id (0 none).
    std::uint32_t SetImplantSlicePosition(int position, bool record);
    /// Sets the current cross-section, clamped; returns the recorded command id (0 none).
    std::uint32_t SetCurrentPanoramicSlice(int index, bool record);
    /// Sets the cross-section rotation; returns the recorded command id (0 none).
    std::uint32_t SetSlicesRotation(int degrees, bool record);
    /// Removes a control point of the active curve (own undo step); returns the point count.
    int RemoveCurvePoint(int index);
    /// Sets the patient's family name.
    void SetPatientLastName(const std::string& text) { m_strDicomInfo[InfoPatientLastName] = text; }
    /// Sets the patient's given name.
    void SetPatientFirstName(const std::string& text) { m_strDicomInfo[InfoPatientFirstName] = text; }
    /// Sets the patient's birth date.
    void SetPatientBirthDate(const std::string& text) { m_strDicomInfo[InfoPatientBirthDate] = text; }
    /// The patient's family name.
    std::string GetPatientLastName() const { return m_strDicomInfo[InfoPatientLastName]; }
    /// The patient's given name.
    std::string GetPatientFirstName() const { return m_strDicomInfo[InfoPatientFirstName]; }
    /// The birth date as YYYY.MM.DD.
    std::string GetPatientBirthDate() const { return m_strDicomInfo[InfoPatientBirthDate]; }
    /// The study time as HH:MM:SS.
    std::string GetStudyTime() const { return m_strDicomInfo[InfoStudyTime]; }
    /// The study date as YYYY.MM.DD.
    std::string GetStudyDate() const { return m_strDicomInfo[InfoStudyDate]; }
    /// The dose-area product as read.
    std::string GetDoseAreaProduct() const { return m_strDicomInfo[InfoDoseAreaProduct]; }
    /// The tube voltage (kV) as read.
    std::string GetKVP() const { return m_strDicomInfo[InfoTubeVoltage]; }
    /// The tube current as read.
    std::string GetTubeCurrent() const { return m_strDicomInfo[InfoTubeCurrent]; }
    /// One DICOM header text.
    const std::string& GetDicomInfo(DicomInfo index) const { return m_strDicomInfo[index]; }
    /// Sets one DICOM header text (the loaders and the study reader fill them).
    void SetDicomInfo(DicomInfo index, const std::string& text) { m_strDicomInfo[index] = text; }
    /// Sets the progress object and the text shown while a job runs.
    void SetProgress(Tovo::Utils::Progress* progress, const std::wstring& text);
    /// The progress object of the running job, or null.
    Tovo::Utils::Progress* GetProgress() const { return m_pProgress; }
    /// The text shown while a job runs.
    const std::wstring& GetJobText() const { return m_strJobText; }

    // ---------------------------------------------------------------------------------------
    // Loading (LayerContainer_Loading.cpp)
    // ---------------------------------------------------------------------------------------

    // ---------------------------------------------------------------------------------------
    // Section images (LayerContainer_Images.cpp)
    // ---------------------------------------------------------------------------------------

    /// Renders the section spanned by the frame around centre into out (its size is kept):
    /// trilinear samples averaged over the slab, the active mask tinted, the image window applied.
    void RenderSectionImage(Tovo::Images::ImageBuffer& out, const SectionFrame& frame, float scaleU,
                            float scaleV, const float offsets[2], const Tovo::Math::Point& centre,
                            int sharpen) const;
    /// Renders the plane through centre spanned by the two directions with the slice thickness.
    void RenderPlaneView(Tovo::Images::ImageBuffer& out, const Tovo::Math::Point& centre,
                         const Tovo::Math::Vector& axisU, const Tovo::Math::Vector& axisV, float scale,
                         const float offsets[2], int sharpen) const;
    /// Renders the main section (or the active curve's) as seen by a view with these directions.
    void RenderSectionView(Tovo::Images::ImageBuffer& out, const Tovo::Math::Vector& axisA,
                           const Tovo::Math::Vector& axisB, float scale, const float offsets[2],
                           int sharpen, bool useCurve) const;

    // ---------------------------------------------------------------------------------------
    // Panoramic image (LayerContainer_Panoramic.cpp)
    // ---------------------------------------------------------------------------------------

    /// Renders the unrolled picture along the active curve strip by strip into out; fills the
    /// strips' placements (none below two control points).
    void CreatePanoramicImage(Tovo::Images::ImageBuffer& out, float scale, const float offsets[2],
                              std::vector<SectionPlacement>& placements) const;
    /// Places the cross-sections along the active curve and, with out, renders the current page.
    void CreatePanoramicSlices(Tovo::Images::ImageBuffer* out, float scale, const float offsets[2],
                               std::vector<SectionPlacement>& placements, int sharpen,
                               bool useCurve) const;

    // ---------------------------------------------------------------------------------------
    // Mask bit planes (LayerContainer_MaskPlanes.cpp)
    // ---------------------------------------------------------------------------------------

    /// Puts a new empty mask set at the end of the list with undo (into the set, or a step of its
    /// own); false when the set cannot be allocated.
    bool CreateNewemptyMask(Tovo::History::HistorySet* set);
    /// A zeroed bit plane of width x height ((w x h / 32) + 1 words) in which the bit of every
    /// sample that differs from key is set; null when out of memory.
    static std::unique_ptr<std::uint32_t[]> CreateLayerBitBuffer(const std::uint16_t* samples,
                                                                 std::uint16_t key,
                                                                 std::uint32_t width,
                                                                 std::uint32_t height);
    /// Thins a stack of bit planes (bottom first) in place: removes spurs, then voxels that touch
    /// the plane below only along an edge or at a corner; clear stands for the missing neighbours.
    static void FilterBitmaps(const std::vector<std::uint32_t*>& planes, const std::uint32_t* clear,
                              std::uint32_t width, std::uint32_t height);

    // ---------------------------------------------------------------------------------------
    // Section and curve recording (LayerContainer_Sections.cpp)
    // ---------------------------------------------------------------------------------------

    /// Distance of the section's centre from the plane through the origin whose normal is the
    /// active curve's start axes' cross product.
    float GetSectionDepth(bool useCurve) const;
    /// Records, sets the section's centre, and notifies the set (study and volume) when given.
    void RecordAndSetSectionCenter(Tovo::History::HistorySet* set, const Tovo::Math::Point& centre,
                                   bool useCurve);
    /// Records and places the section's centre under a view position; notifies a given set.
    void RecordAndSetSectionFromView(Tovo::History::HistorySet* set, const Tovo::Math::Vector& axisA,
                                     const Tovo::Math::Vector& axisB, int column, int row,
                                     float scale, bool useCurve);
    /// Records and sets the section's angles (degrees); notifies a given set.
    void RecordAndSetSectionAngles(Tovo::History::HistorySet* set, const Tovo::Math::Vector& angles,
                                   bool useCurve);
    /// In its own command scope: records and switches curve editing; off deselects every tooth.
    void RecordAndSetCurveEditing(bool on);
    /// Records and selects (or toggles) the tooth marks with this key; notifies a given set.
    void RecordAndSelectToothMarks(Tovo::History::HistorySet* set, int key, bool toggle);
    /// Records, makes curve index (0 or 1) active with these axes and builds its default arch
    /// around centre (put at the section depth); notifies a given set.
    void RecordAndSetActiveCurve(Tovo::History::HistorySet* set, int index,
                                 const Tovo::Math::Vector& axisU, const Tovo::Math::Vector& axisV,
                                 int width, int height, float scale, Tovo::Math::Point centre);

    // ---------------------------------------------------------------------------------------
    // Section, curve and mask edits (LayerContainer_Edits.cpp)
    // ---------------------------------------------------------------------------------------

    /// Sets the section's centre: recorded (and the set notified) or stored silently.
    void SetSectionCenter(const Tovo::Math::Point& centre, bool record, Tovo::History::HistorySet* set,
                          bool useCurve);
    /// Places the section's centre under a view position; nothing without layers.
    void SetSectionFromView(const Tovo::Math::Vector& axisA, const Tovo::Math::Vector& axisB,
                            int column, int row, float scale, bool record,
                            Tovo::History::HistorySet* set, bool useCurve);
    /// Records and orients the section by three angles in degrees.
    void SetSectionDirection(const Tovo::Math::Vector& angles, Tovo::History::HistorySet* set,
                             bool useCurve);
    /// Sets the section's slab thickness per axis (each limited to 0 .. 20 mm).
    void SetSectionThickness(const Tovo::Math::Vector& thickness, bool record, bool useCurve);
    /// Returns the section to its initial state, recorded into the set when one is given.
    void ResetSection(Tovo::History::HistorySet* set, bool useCurve);
    /// Moves the section's centre by distance (mm) along the active curve's plane normal.
    void MoveSectionAlongCurveNormal(float distance, bool record, bool useCurve);
    /// Moves the tooth mark with this key to the point's position along the active curve.
    void MovePanoramicToothMark(int key, const Tovo::Math::Point& point, bool record);
    /// In its own command scope: makes a curve active from a view (centre in view units).
    void SetActiveCurveFromView(int index, const Tovo::Math::Vector& axisU,
                                const Tovo::Math::Vector& axisV, int width, int height, float scale,
                                const Tovo::Math::Point& centre);
    /// Switches panoramic curve editing with undo.
    void SetCurveEditing(bool on);
    /// Selects (or toggles) the tooth marks with this key with undo.
    void SelectPanoramicToothMarks(int key, bool toggle, Tovo::History::HistorySet* set);
    /// Makes the mask set at index the active one with undo.
    void SetActiveMask(int index, Tovo::History::HistorySet* set);
    /// Takes the active mask set out of the volume with undo; false when nothing was removed.
    bool RemoveActiveMask(Tovo::History::HistorySet* set);
    /// Paints (edit mode 1) or erases (mode 2) a ball of the brush diameter around a volume point
    /// into the active mask set, as one undo step keeping the changed bytes.
    void PaintMask(const Tovo::Math::Point& point);

private:
    // Records the parameter block: into the set when given, else as its own undo step; returns
    // the command's id (0 when none could be made).
    std::uint32_t RecordParameters(Tovo::History::HistorySet* set);
    // Sets one range pair with merged undo (SetImageRange and SetVolumeRange).
    void SetRangePair(std::uint16_t& low, std::uint16_t& high, std::uint32_t& commandId,
                      std::uint16_t newLow, std::uint16_t newHigh);
    // The window pair after loading: the arguments when given, else the value range or the
    // settings store's pair plus 32768.
    void InitRangePair(std::uint16_t& low, std::uint16_t& high, std::uint16_t argLow,
                       std::uint16_t argHigh, bool useValueRange, int settingsLow, int settingsHigh);
    // Width, height and count of the normalized volume (zeros when empty or not normalized).
    void GetNormalizedSize(std::uint32_t& w, std::uint32_t& h, std::uint32_t& n) const;
    // (int)(active curve length / slice step - 1): the last cross-section index, possibly
    // negative; 0 when the step is not positive.
    int GetLastPanoramicSlice() const;
    // Records a parameter block into the manager, sets a float field and notifies the views.
    void SetParameterFloat(float LayerContainerParameters::*field, float value);

    // Layers, sizes and queries
    std::vector<std::unique_ptr<Layer>> m_lstLayers;
    std::vector<std::wstring> m_lstFileNames;
    std::vector<LayerMaskContainer*> m_vecMasks;
    std::uint16_t m_nMinValue = 0;
    std::uint16_t m_nMaxValue = 0;
    float m_fVoxelSizeX = 0.3f;
    float m_fVoxelSizeY = 0.3f;
    float m_fVoxelSizeZ = 0.4f;
    std::uint16_t m_nHistogramBins = 4096;
    std::unique_ptr<LayerContainerParameters> m_Parameters;
    std::vector<LayerContainerObserver*> m_vecObservers;
    std::string m_strDicomInfo[InfoCount];
    std::uint32_t m_nMergeCommandId = 0;
    std::uint32_t m_nImageRangeCommandId = 0;
    std::uint32_t m_nVolumeRangeCommandId = 0;
    int m_nMaskEditMode = 0;
    bool m_bTexturesCreated = false;
    Tovo::Utils::Progress* m_pProgress = nullptr;
    std::wstring m_strJobText;
    Tovo::Math::BoundingBox m_ClipBox;
    Tovo::Math::BoundingBox m_ClipBoxSaved;
    bool m_bClipBoxSaved = false;
    int m_nClipBoxDragFace = 6;

    static bool m_bGoodVolumeQuality;
    static bool m_bMIPVolumeQuality;
    static std::uint32_t m_nTextureSizeLimit;

    // Loading: member data

    // Section images: member data

    // Panoramic image: member data

    // Mask bit planes: member data

    // Section, curve and mask edits: member data
};

} // namespace Tovo::Layers
