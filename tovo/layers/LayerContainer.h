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
#include "tovo/images/ImageBuffer.h"
#include "tovo/layers/Layer.h"
#include "tovo/layers/LayerContainerParameters.h"
#include "tovo/layers/LayerMaskContainerObserver.h"
#include "tovo/layers/SectionFrame.h"
#include "tovo/layers/SectionPlacement.h"
#include "tovo/layers/VolumeTexelBounds.h"
#include "tovo/math/BoundingBox.h"
#include "tovo/math/Matrix.h"
#include "tovo/math/Point.h"
#include "tovo/math/Triangle.h"
#include "tovo/utils/LargeArray.h"
#include "tovo/utils/ThreadJob.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Tovo::History {
class HistorySet;
}
namespace Tovo::Utils {
class Progress;
}
namespace Tovo::Geometry {
class EdgeVertexMap;
}
// Surfaces from the volume
class QElapsedTimer;
namespace Tovo::Geometry {
class Geometry;
struct Face;
struct Vertex;
}
namespace Tovo::Math {
struct Color;
}
namespace Tovo::Measurements {
class AirwaysMeasurement;
}
namespace Tovo::Math {
struct Plane;
struct VolumePoint;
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
class LayerContainer : public LayerMaskContainerObserver,
                       public Tovo::History::HistoryUpdateCounter,
                       public Tovo::Utils::ThreadJob {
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
    /// Deletes the layers from index first on (a failed load drops the layers it added).
    void RemoveLayersFrom(std::uint32_t first);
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

    // ---------------------------------------------------------------------------------------
    // Loading (LayerContainer_Loading.cpp)
    // ---------------------------------------------------------------------------------------

    // ---------------------------------------------------------------------------------------
    // Section images (LayerContainer_Images.cpp)
    // ---------------------------------------------------------------------------------------

    /// Renders the section spanned by the frame around centre into out (its size is kept):
    /// trilinear samples averaged over the slab, the active mask tinted, the image window applied.
    /// Pixel (c, r) of a w x h picture samples at its centre, centre + axisU scaleU (c + 0.5 -
    /// w/2 - offsets[0]) + axisV scaleV (r + 0.5 - h/2 - offsets[1]).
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
    /// Puts a new mask set of the voxels inside the image range at the end of the list, makes it
    /// active, one undo step; layers with no such voxel get no mask. False when out of memory.
    bool CreateNewMaskFromFilter();
    /// A zeroed bit plane of width x height ((w x h / 32) + 1 words) in which the bit of every
    /// sample that differs from key is set; null when out of memory.
    static std::unique_ptr<std::uint32_t[]> CreateLayerBitBuffer(const std::uint16_t* samples,
                                                                 std::uint16_t key,
                                                                 std::uint32_t width,
                                                                 std::uint32_t height);
    /// Writes every word of such a plane of the samples into plane.
    static void FillLayerBitBuffer(const std::uint16_t* samples, std::uint16_t key, std::uint32_t width,
                                   std::uint32_t height, std::uint32_t* plane);
    /// Thins a stack of bit planes (bottom first) in place: removes spurs, then voxels that touch
    /// the plane below only along an edge or at a corner; clear stands for the missing neighbours.
    /// The planes are thinned on parallel threads with the result of the one-by-one sweeps;
    /// false, with the planes unchanged, when the memory for that cannot be had. The sweeps keep
    /// a copy of every plane: in scratch when given (planes.size() x (width x height / 32 + 1)
    /// words they may write over), otherwise in memory of their own.
    static bool FilterBitmaps(const std::vector<std::uint32_t*>& planes, const std::uint32_t* clear,
                              std::uint32_t width, std::uint32_t height, std::uint32_t* scratch = nullptr);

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
    /// The section's centre divided by scale.
    Tovo::Math::Point GetSectionCenter(float scale, bool useCurve) const;
    /// The section's matrix for a view whose horizontal and vertical directions are the axes.
    Tovo::Math::Matrix GetSectionMatrix(const Tovo::Math::Vector& axisA,
                                        const Tovo::Math::Vector& axisB, bool useCurve) const;
    /// Millimetres per pixel that fit the whole volume into an x by y view; -1 without layers.
    double GetSectionExtent(int x, int y, const Tovo::Math::Vector& axisA,
                            const Tovo::Math::Vector& axisB, bool useCurve) const;
    /// The view position of the section's centre (pixels of scale); zero without layers.
    Tovo::Math::Point SectionCenterToView(const Tovo::Math::Vector& axisA,
                                          const Tovo::Math::Vector& axisB, float scale,
                                          bool useCurve) const;
    /// The volume point of the section under a view position; zero without layers.
    Tovo::Math::Point ViewToSection(const Tovo::Math::Vector& axisA, const Tovo::Math::Vector& axisB,
                                    int column, int row, float scale, bool useCurve) const;
    /// base + axisA x (scale x column) + axisB x (scale x row); zero without layers.
    Tovo::Math::Point ViewOffsetToVolume(const Tovo::Math::Point& base, const Tovo::Math::Vector& axisA,
                                         const Tovo::Math::Vector& axisB, int column, int row,
                                         float scale) const;
    /// The main section's extent seen in the active curve's drawing plane; -1 below two points.
    double GetCurveSectionExtent(int x, int y) const;
    /// Arc length of the active curve (mm).
    float GetActiveCurveLength() const;
    /// Millimetres per pixel of the cross-section grid in a width x height widget.
    float GetPanoramicSlicesScale(std::uint32_t width, std::uint32_t height) const;
    /// Optionally records, then turns the section in the view by the angle changes delta.
    void TransformSection(const Tovo::Math::Vector& axisA, const Tovo::Math::Vector& axisB,
                          const Tovo::Math::Vector& delta, bool record,
                          Tovo::History::HistorySet* set, bool useCurve);
    /// Moves the section by steps voxels along the view normal (with the main section when both
    /// lie in the same view plane); returns the recorded command id (0 none).
    std::uint32_t MoveSection(const Tovo::Math::Vector& axisA, const Tovo::Math::Vector& axisB,
                              int steps, float distance, bool record, bool useCurve);
    /// In its own command scope: records and copies the main section into curve index's section.
    void InitCurveSection(int index);
    /// Appends a control point to the active curve (at most five) as its own undo step.
    void AppendPanoramicPoint(const Tovo::Math::Point& point, const Tovo::Math::Vector& axisU,
                              const Tovo::Math::Vector& axisV);
    /// Inserts a point after control point index (undo step); returns the point count.
    int InsertPointAfterPanoramicPoint(int index);
    /// Inserts a point before control point index (undo step); returns the point count.
    int InsertPointBeforePanoramicPoint(int index);
    /// Records and empties the active curve's points and tooth marks; notifies without a set.
    void RemoveAllPanoramicPoints(Tovo::History::HistorySet* set);
    /// Moves control point index by delta, optionally recorded as its own undo step.
    void MovePanoramicPoint(int index, const Tovo::Math::Vector& delta, bool record);
    /// Moves every control point 1 mm across the curve to the side of direction's sign; returns
    /// the recorded command id (0 none).
    std::uint32_t OffsetPanoramicCurve(int direction, bool record);

private:
    // Puts a point at position at of the active curve (next to control point index) as an undo
    // step: a copy of the end point beyond an end, else the midpoint of the two neighbours; only
    // a point appended at the back fits the tooth marks anew. Returns the point count.
    int InsertPanoramicPoint(int index, int at);

public:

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
    /// In its own command scope: makes a curve active from a view whose screen +x and +y run along
    /// axisU and axisV at scale millimetres a pixel; centre is where the view draws the volume's
    /// centre (pixels from its middle). A new curve's default arch is centred on the view's middle.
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


    // ---------------------------------------------------------------------------------------
    // Graphics-card set-up and volume programs (LayerContainer_OpenGL.cpp)
    // ---------------------------------------------------------------------------------------

    /// The three volume programs, in the order they are built.
    enum VolumeProgram { ProgramNormalMIP = 0, ProgramNormal, ProgramLow, ProgramCount };
    /// One-time probe of the graphics card; only the first call made with a GL context current
    /// does anything (again once the context group it ran in has gone).
    static void OGLInit();
    /// The probe with the given program sources (VolumeProgram order, literals that live for the
    /// run), run whether or not it ran before; OGLInit runs it once with the built-in sources.
    /// The programs are left to BuildVolumePrograms.
    static void InitOpenGL(const char* const sources[ProgramCount]);
    /// Builds the volume programs from the probe's sources in the current context, once after
    /// each probe, when the card can use them; a program that fails to compile or link turns
    /// them off (HasShaderFailure). The first texture update of a volume calls it.
    static void BuildVolumePrograms();
    /// Chooses the texture mode and size limit once (caps: quality 2 512, 1 256, else 128).
    static void SetTextureQuality(int quality);
    /// Whether the probe ran.
    static bool IsOGLInitDone() { return m_bOGLInitDone; }
    /// The OpenGL version the probe read (1.0 until then); below 2.0 the widget layer tells the
    /// user to upgrade the graphics card.
    static void GetOpenGLVersion(int& major, int& minor)
    {
        major = m_nGLVersionMajor;
        minor = m_nGLVersionMinor;
    }
    /// True once, after the first probe of the run found OpenGL older than 2.0: the caller then
    /// asks the user to upgrade the graphics card (GetOpenGLVersion gives the numbers).
    static bool TakeOpenGLUpgradeNotice();
    /// Whether 3D textures are available.
    static bool IsTexture3DAvailable() { return m_bTexture3DAvailable; }
    /// GL_MAX_3D_TEXTURE_SIZE (0 without 3D textures).
    static int GetMaxTexture3DSize() { return m_nMaxTexture3DSize; }
    /// GL_MAX_TEXTURE_SIZE.
    static int GetMaxTextureSize() { return m_nMaxTextureSize; }
    /// Whether the volume is drawn with the programs over a 3D texture.
    static bool AreShadersAvailable() { return m_bShadersAvailable; }
    /// Whether a volume program failed to compile or link (the volume is then coloured on the
    /// processor instead); the widget layer tells the user once.
    static bool HasShaderFailure() { return m_bShaderFailure; }
    /// True: one 3D texture; false: a stack of 2D textures.
    static bool IsUsingTexture3D() { return m_bUseTexture3D; }
    /// GL program name of one volume program (0 until BuildVolumePrograms built it).
    static std::uint32_t GetVolumeProgram(VolumeProgram program);
    /// Source text of one built-in volume program.
    static const char* GetVolumeProgramSource(VolumeProgram program);

    // ---------------------------------------------------------------------------------------
    // Volume textures (LayerContainer_Textures.cpp)
    // ---------------------------------------------------------------------------------------

    /// Builds the volume textures of the current mode (3D with programs, 3D coloured on the
    /// processor, or a 2D stack along the texture axis); false after a GL error or when the work
    /// buffers cannot be had. Virtual so that a test can stand in a failing builder.
    virtual bool CreateTextures();
    /// Deletes the container's GL textures (a context must be current; nothing otherwise).
    void ReleaseTextures();
    /// Texture width of the last build.
    std::uint32_t GetTextureWidth() const { return m_nTextureWidth; }
    /// Texture height of the last build.
    std::uint32_t GetTextureHeight() const { return m_nTextureHeight; }
    /// Texture depth (slices of the 3D texture) of the last build.
    std::uint32_t GetTextureDepth() const { return m_nTextureDepth; }
    /// The slicing axis of the 2D stack (0 layers, 1 rows, 2 columns).
    int GetTextureAxis() const { return m_nTextureAxis; }
    /// GL name of the 3D texture (0 none).
    std::uint32_t GetVolumeTexture() const { return m_nVolumeTexture; }
    /// Number of 2D slice textures of the last stack build.
    std::size_t GetSliceTextureCount() const { return m_nSliceTextureCount; }
    /// GL name of 2D slice texture index (0 past the end).
    std::uint32_t GetSliceTexture(std::size_t index) const;
    /// GL name of the 1D colour-map texture (0 none).
    std::uint32_t GetColorMapTexture() const { return m_nColorMapTexture; }

    // ---------------------------------------------------------------------------------------
    // Volume jobs, texture refresh and colour map (LayerContainer_Jobs.cpp)
    // ---------------------------------------------------------------------------------------

    /// One point of the colour map: colour (0..1) at a position on the histogram bin scale.
    using ColorMapPoint = Tovo::Images::ColorMapPoint;
    /// Job kinds of DoThreadJob.
    enum JobKind { JobTextures = 0, JobIsoSurface = 1, JobMaskSurface = 2 };
    /// Runs the job of the current kind (textures with the halving retry, or a surface build).
    void DoThreadJob() override;
    /// Rebuilds the textures when forced, when none exist, or when the axis or the volume window
    /// they depend on changed.
    void UpdateTextures(int axis, bool force);
    /// Loads the colour map as the 1D texture (one row of the maximum texture size).
    void UploadColorMapTexture();
    /// Fills histogram with the sample counts per bin and rebuilds the default colour map.
    void CreateHistogram(std::vector<int>& histogram);
    /// Adds a colour-map point, keeping the map sorted by position (stable for equal positions).
    void AddColorMapPoint(const ColorMapPoint& point);
    /// Empties the colour map.
    void ClearColorMap() { m_vecColorMap.clear(); }
    /// The colour map, sorted by position.
    const std::vector<ColorMapPoint>& GetColorMap() const { return m_vecColorMap; }
    /// The one-row RGBA strip made from the colour map by the last upload.
    const Tovo::Images::ImageBuffer& GetColorMapImage() const { return m_ColorMapImage; }
    /// True after a texture build failed down to the smallest size; cleared by the next build.
    bool HasTextureBuildFailed() const { return m_bTextureBuildFailed; }

    // ---------------------------------------------------------------------------------------
    // Clip box, clip planes and slice picking (LayerContainer_ClipBox.cpp)
    // ---------------------------------------------------------------------------------------

    /// The centres of the clip box's faces in face order: min x, max x, min y, max y, min z, max z.
    void GetClipBoxHandles(Tovo::Math::Point handles[6]) const;
    /// The centres of a box's faces in face order (min x, max x, min y, max y, min z, max z).
    static void GetBoxFaceCentres(const Tovo::Math::BoundingBox& box, Tovo::Math::Point centres[6]);
    /// The planes of a box's faces in face order, each keeping the side towards the box's centre;
    /// the two planes of an axis along which the box is flat have zero coefficients.
    static void GetBoxFacePlanes(const Tovo::Math::BoundingBox& box, Tovo::Math::Plane planes[6]);
    /// On: six GL clip planes keep the inside of the clip box (volume coordinates); off: disables them.
    void EnableClipPlanes(bool on) const;
    /// Whether a face handle lies within the pick radius 0.32 / scale of the cursor (NDC x, y).
    bool IsOverClipBoxHandle(float x, float y, const Tovo::Math::Matrix& transform,
                             float scale) const;
    /// Of the face handles within the pick radius 0.32 / scale of the cursor (NDC x, y), the one
    /// nearest the viewer (the first at equal depth); 6 when there is none.
    int GetClipBoxHandleUnderCursor(float x, float y, const Tovo::Math::Matrix& transform,
                                    float scale) const;
    /// Moves the grabbed face of the clip box to the cursor, inside the volume and at least
    /// 0.0001 from the opposite face; nothing while no face is grabbed.
    void DragClipBoxFace(float x, float y, const Tovo::Math::Matrix& transform);
    /// Tests one slice triangle (positions in mm, index coordinates in voxels) for a visible voxel
    /// under the cursor nearer than depth; true and unchanged when the hit lies at or behind it.
    bool PickSliceTriangle(float x, float y, float& depth, const Tovo::Math::Matrix& transform,
                           const Tovo::Math::Matrix& inverse, const Tovo::Math::Point positions[3],
                           const Tovo::Math::Point indices[3], Tovo::Math::VolumePoint& point,
                           bool testClipBox) const;
    /// The parts of the triangles on the side the plane's normal points to; new corners are
    /// numbered through corners (shared by the triangles along a cut edge).
    static std::vector<Tovo::Math::Triangle> ClipTriangles(
        const std::vector<Tovo::Math::Triangle>& triangles, const Tovo::Math::Plane& plane,
        Tovo::Geometry::EdgeVertexMap& corners);

    // ---------------------------------------------------------------------------------------
    // Clip box handles and volume render modes (LayerContainer_RenderModes.cpp)
    // ---------------------------------------------------------------------------------------

    /// Draws the clip box's edges and its six face handles (spheres of radius 0.2 / scale).
    void DrawClipBox(float scale) const;
    /// Grabs the nearest face handle under the cursor; a grab is one undo step and returns the
    /// volume to render mode 0 with the current box as the user's box.
    void PickClipBoxFace(float x, float y, const Tovo::Math::Matrix& transform, float scale);
    /// Makes the clip box the whole volume in render mode 0; the box is recorded into a given set.
    void ResetClipBox(Tovo::History::HistorySet* set);
    /// Sets the render mode (0 user box, 1 half at -x, 2 half at +x, 3 half at -y) with undo.
    void SetVolumeRenderMode(int mode, Tovo::History::HistorySet* set);
    /// Puts the render mode's box into the clip box, keeping the user's box aside meanwhile.
    void ApplyVolumeRenderMode();

    // ---------------------------------------------------------------------------------------
    // Volume render pass and ray query (LayerContainer_Render.cpp, LayerContainer_RayQuery.cpp)
    // ---------------------------------------------------------------------------------------

    /// Draws the volume as blended textured slices for the view rotation (GL context current).
    void RenderVolume(const Tovo::Math::Matrix& rotation);
    /// Brings the textures the pass needs for the view rotation up to date (GL context current),
    /// building them as a job when they are stale. The pass does this itself; a view calls it
    /// before it clears its buffers, which a job handing the context to a worker may not keep.
    void UpdateVolumeTextures(const Tovo::Math::Matrix& rotation);
    /// The fMinValue and fMaxValue uniforms of a volume program for the 3D window.
    void GetVolumeWindowUniforms(VolumeProgram program, float& minValue, float& maxValue) const;
    /// Finds the nearest visible voxel under the cursor (NDC x, y) on the slices the render pass
    /// draws; fills point (volume mm, sample) and returns true on a hit.
    bool PickVolumePoint(const Tovo::Math::Matrix& rotation, float x, float y,
                         const Tovo::Math::Matrix& transform, Tovo::Math::VolumePoint& point,
                         bool testClipBox) const;

    // ---------------------------------------------------------------------------------------
    // Section plane outlines (LayerContainer_SectionOutlines.cpp)
    // ---------------------------------------------------------------------------------------

    /// The square of a section plane (0 local x = 0, 1 local z = 0, 2 local y = 0) ten times the
    /// volume's half extents, placed by the main section (or the active curve's), as two triangles.
    std::vector<Tovo::Math::Triangle> GetSectionSquare(int plane, bool useCurve) const;
    /// The boundary edges of the triangles clipped to the volume box (volume millimetres, in
    /// which the 3D view draws the volume).
    std::vector<std::pair<Tovo::Math::Point, Tovo::Math::Point>> GetClippedOutlineEdges(
        const std::vector<Tovo::Math::Triangle>& triangles) const;
    /// Draws the three section planes' outlines in red, yellow and blue.
    void DrawSectionOutlines(bool useCurve) const;
    /// Draws the outline of the triangles clipped to the volume box in the current colour.
    void DrawClippedOutline(const std::vector<Tovo::Math::Triangle>& triangles) const;

    // ---------------------------------------------------------------------------------------
    // Surfaces from the volume (LayerContainer_Surfaces.cpp)
    // ---------------------------------------------------------------------------------------

    /// Vertex indices of the grid corners of one slice-edge plane of a surface build: corner
    /// (x, y) at x + y x (width + 1), and a second sheet of the same size (after the first one,
    /// or elsewhere in a block) for the second vertex of corners where two cones of faces touch;
    /// a corner's place counts the places of the first sheet before those of the second. An
    /// entry holds one more than its index; an entry not above `first` belongs to an earlier
    /// plane (or to none: the map starts all zero) and counts as absent, so the map is emptied
    /// without touching its entries, and the pages of it that no corner reaches are never
    /// written.
    struct IsoVertexMap {
        /// The entries when the map has its own (Reset without a block).
        Tovo::Utils::ZeroedArray<std::int32_t> storage;
        /// The first sheet's entries.
        std::int32_t* indices = nullptr;
        /// The number of places, both sheets.
        std::size_t entries = 0;
        std::uint32_t stride = 0;
        std::size_t sheetSize = 0;
        /// How far a corner's entry in the second sheet lies after its entry in the first.
        std::size_t secondSheet = 0;
        std::int32_t first = 0;
        /// The number of places of a map for a grid of width x height cells.
        static std::size_t EntryCount(std::uint32_t width, std::uint32_t height);
        /// Sizes the map for a grid of width x height cells in entries of its own, every corner
        /// absent; false when out of memory.
        bool Reset(std::uint32_t width, std::uint32_t height);
        /// Sizes the map for a grid of width x height cells in a block the caller keeps: the
        /// first sheet at sheets, the second one secondSheet entries after it, their entries
        /// zero or not above first.
        void Reset(std::uint32_t width, std::uint32_t height, std::int32_t* sheets, std::size_t secondSheet);
        /// The entry of the corner at a place.
        std::int32_t& At(std::size_t place)
        {
            return indices[place < sheetSize ? place : place - sheetSize + secondSheet];
        }
        /// Empties the map; the indices handed out from now on are at least next.
        void Restart(std::int32_t next) { first = next; }
    };

    /// Stores an iso-surface request (job kind 1) and runs it through the progress object, or
    /// directly without one; the new scene (owned by the caller) or null.
    Tovo::Geometry::Geometry* CreateIsoSurface(int objectId, const std::wstring& name,
                                               const Tovo::Math::Matrix& matrix, int quality);
    /// Stores a mask-surface request (job kind 2) and runs it like CreateIsoSurface.
    Tovo::Geometry::Geometry* CreateIsoSurfaceFromMask(int objectId, const std::wstring& name,
                                                       LayerMaskContainer* maskSet,
                                                       const Tovo::Math::Matrix& matrix,
                                                       Tovo::Measurements::AirwaysMeasurement* airways);
    /// Job kind 1: the voxel-face surface of the samples inside the 3D display window.
    Tovo::Geometry::Geometry* CreateIsoSurfaceGeometry();
    /// Job kind 2: the voxel-face surface of a mask set, coloured by the airway measurement.
    Tovo::Geometry::Geometry* CreateMaskGeometry();
    /// Gives corner (x, y) of the map (in sheet 0 or 1) the index counter (counted up) when it
    /// has none yet.
    void AddIsoVertexKey(std::uint32_t x, std::uint32_t y, IsoVertexMap& map,
                         std::int32_t& counter, std::uint32_t sheet = 0) const;
    /// The index of corner (x, y) on slice edge z in sheet 0 or 1 of the map; a new corner is
    /// written at vertices[count] (count counted up): a vertex at its position on the surface
    /// grid.
    std::int32_t GetOrCreateIsoVertex(std::uint32_t x, std::uint32_t y, std::uint32_t z,
                                      IsoVertexMap& map, Tovo::Geometry::Vertex* vertices,
                                      std::int32_t& count, std::uint32_t sheet = 0) const;
    /// Sets the surface grid: the half extents of the volume and the cell size (mm).
    void SetIsoGrid(float originX, float originY, float originZ, float scaleX, float scaleY,
                    float scaleZ);
    /// The slice edges with corners where two cones of voxel faces touch: each edge's number
    /// and its flags, one bit a corner; an edge not listed has none.
    using PinchedEdges = std::vector<std::pair<std::uint32_t, std::vector<std::uint32_t>>>;
    /// One slab of consecutive planes of a voxel-face sweep, swept on a thread of its own:
    /// what counting found in it, so that building puts its triangles and corners where one
    /// sweep over the whole stack would.
    struct VoxelFaceSlab {
        std::uint32_t begin = 0, end = 0;
        std::int64_t faces = 0;
        std::int32_t vertices = 0;
        /// The corners the slab made on its end edge: their places in the edge's vertex map and
        /// the slab's own indices of them.
        std::vector<std::pair<std::uint32_t, std::int32_t>> endCorners;
        /// The pinched corners of the slab's edges, as counting found them for building.
        PinchedEdges pinchedEdges;
    };
    using VoxelFaceSlabs = std::vector<VoxelFaceSlab>;

    /// Counts the triangles and shared corners of the exposed voxel faces of a stack of
    /// width x height bit planes (the last one all clear), split into slabCount slabs (0: two per
    /// worker thread); one progress step per plane.
    bool CountVoxelFaces(const std::vector<std::uint32_t*>& planes, std::uint32_t width,
                         std::uint32_t height, VoxelFaceSlabs& slabs, std::int32_t& triangles,
                         std::int32_t& vertices, std::size_t slabCount = 0) const;
    /// Writes the triangles and corners counted by CountVoxelFaces into the arrays (every record
    /// whole: the arrays may come unwritten), corners at the surface grid's positions, triangles
    /// flagged smooth, the same however the stack was split; with airways, colours each corner
    /// where it is made.
    bool BuildVoxelFaces(const std::vector<std::uint32_t*>& planes, std::uint32_t width,
                         std::uint32_t height, const VoxelFaceSlabs& slabs,
                         Tovo::Geometry::Face* faces, Tovo::Geometry::Vertex* vertices,
                         Tovo::Math::Color* colors,
                         const Tovo::Measurements::AirwaysMeasurement* airways) const;

private:
    // Records the parameter block: into the set when given, else as its own undo step; returns
    // the command's id (0 when none could be made).
    std::uint32_t RecordParameters(Tovo::History::HistorySet* set);
    // Appends a mask set with its undo record (into the set, or a step of its own), optionally
    // makes it active, and notifies.
    void AppendMaskSet(LayerMaskContainer* mask, Tovo::History::HistorySet* set, bool makeActive);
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

    // Graphics card (set-up, textures, jobs): the 3D texture of K slices at positions k x ratio
    // (gradients: RGBA floats with the programs, else colour-mapped bytes) and the 2D stack of
    // count slices; makeSlice fills the slice image at a position along the texture axis.
    bool BuildVolumeTexture(bool gradients, std::uint32_t depth, double ratio, std::uint32_t count,
                            const std::function<bool(double)>& makeSlice);
    bool BuildSliceTextures(std::uint32_t depth, std::uint32_t count,
                            const std::function<bool(double)>& makeSlice);

    // Graphics card (set-up, textures, jobs): member data
    static bool m_bOGLInitDone;
    static int m_nGLVersionMajor;
    static int m_nGLVersionMinor;
    static bool m_bGLVersionChecked;
    static bool m_bOpenGLUpgradeNotice;
    static bool m_bTexture3DAvailable;
    static int m_nMaxTexture3DSize;
    static int m_nMaxTextureSize;
    static bool m_bShadersAvailable;
    static bool m_bShaderFailure;
    static bool m_bUseTexture3D;
    static std::uint32_t m_nFragmentShaderNormal;
    static std::uint32_t m_nFragmentShaderLow;
    static std::uint32_t m_nFragmentShaderNormalMIP;
    /// The uniform locations of a volume program, looked up when it is built.
    struct VolumeProgramUniforms {
        int minValue = -1, maxValue = -1, lightDir = -1, colorMask = -1, sliceStep = -1;
    };
    static VolumeProgramUniforms m_VolumeUniforms[ProgramCount];
    std::uint32_t m_nTextureWidth = 256;
    std::uint32_t m_nTextureHeight = 256;
    std::uint32_t m_nTextureDepth = 256;
    std::uint32_t m_nVolumeTexture = 0;
    /// Of the 3D texture with programs: where its intensities (texel alpha) lie, per texel plane
    /// across s, t and r, so that the volume pass draws only the part of each slice that reaches
    /// the window and leaves out slices that do not (empty otherwise). The precision of the
    /// stored alpha.
    VolumeTexelBounds m_TexelBounds;
    float m_fTexelAlphaStep = 0.0f;
    std::vector<std::uint32_t> m_vecSliceTextures;
    std::size_t m_nSliceTextureCount = 0;
    std::uint32_t m_nColorMapTexture = 0;
    std::uint16_t m_nTextureRangeLow = 0;
    std::uint16_t m_nTextureRangeHigh = 0;
    bool m_bTextureGoodQuality = false;
    bool m_bTextureBuildFailed = false;
    int m_nTextureAxis = 0;
    Tovo::Images::ImageBuffer m_SliceImage16{Tovo::Images::ImageBuffer::FormatGrey16};
    Tovo::Images::ImageBuffer m_SliceImageRGBA{Tovo::Images::ImageBuffer::FormatBGRA};
    Tovo::Images::ImageBuffer m_ColorMapImage{Tovo::Images::ImageBuffer::FormatBGRA};
    std::vector<ColorMapPoint> m_vecColorMap;
    int m_nJobKind = JobTextures;

    // Runs a job of the kind under the text: through the progress object, or directly without one.
    // The context current before a run through the progress object is current on its own surface
    // again afterwards, so that a frame that asked for textures goes on drawing where it began.
    void RunJob(JobKind kind, const std::wstring& text);

    // Stores the request fields both surface jobs share and runs the job; the new scene or null.
    Tovo::Geometry::Geometry* RunSurfaceJob(JobKind kind, int objectId, const std::wstring& name,
                                            const Tovo::Math::Matrix& matrix);
    // Surfaces from the volume: the frame both surface jobs share. selectSlice writes every word
    // of the bit plane of grid slice i (false on failure), with a work layer to use when
    // workLayer is set (null otherwise); it runs on parallel threads, each with a work layer of
    // its own, so it may change nothing else. airways colours the corners; optimise thins the
    // smoothed mesh. The new scene, or null.
    Tovo::Geometry::Geometry* BuildVoxelSurface(
        std::uint32_t width, std::uint32_t height, std::uint32_t count, std::uint32_t bits,
        const std::wstring& name, bool workLayer,
        const std::function<bool(std::uint32_t, Layer*, std::uint32_t*)>& selectSlice,
        const Tovo::Measurements::AirwaysMeasurement* airways, bool optimise,
        const QElapsedTimer& timer);

    // Surfaces from the volume: member data
    Tovo::Geometry::Geometry* m_pJobResult = nullptr;
    int m_nJobObjectId = 0;
    std::wstring m_strJobObjectName;
    Tovo::Math::Matrix m_JobMatrix;
    int m_nJobValue = 0;
    LayerMaskContainer* m_pJobMaskSet = nullptr;
    Tovo::Measurements::AirwaysMeasurement* m_pJobAirways = nullptr;
    float m_fIsoOriginX = 0.0f;
    float m_fIsoOriginY = 0.0f;
    float m_fIsoOriginZ = 0.0f;
    float m_fIsoScaleX = 1.0f;
    float m_fIsoScaleY = 1.0f;
    float m_fIsoScaleZ = 1.0f;
};

} // namespace Tovo::Layers
