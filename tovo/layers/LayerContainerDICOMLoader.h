#pragma once
// Turns a DICOM series (a folder, or one file) into the 16-bit layers of a volume container.
#include "tovo/layers/LayerContainerModifier.h"
#include "tovo/math/Point.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tovo::Utils {
class Progress;
}

namespace Tovo::Layers {

class DicomLoader;
class Layer;

class LayerContainerDICOMLoader : public LayerContainerModifier {
public:
  /// Loader with nothing chosen.
  LayerContainerDICOMLoader();
  ~LayerContainerDICOMLoader() override;

  /// Chooses the folder of the DICOM file at path (every file of it is a candidate slice).
  void SetFolder(const std::wstring& path, Tovo::Utils::Progress* progress);
  /// Chooses the one DICOM file at path.
  void SetFile(const std::wstring& path, Tovo::Utils::Progress* progress);
  /// Empties the container and builds the volume from the chosen series; false on failure.
  bool Execute(LayerContainer* container) override;

  /// Reads the chosen file's header: series, image size, pixel spacing and orientation.
  bool GetStudyInformation();
  /// Copies the patient and exposure texts of a slice into the container's empty header texts.
  static void CopyHeaderTexts(LayerContainer* container, const DicomLoader& slice);

  std::wstring m_strPath;
  bool m_bSingleFile = false;
  Tovo::Utils::Progress* m_pProgress = nullptr;
  int m_nMode = 0;
  std::string m_strSeriesID;
  float m_fPixelSpacingX = 0.0f;
  float m_fPixelSpacingY = 0.0f;
  float m_fSliceThickness = 0.0f;
  float m_fCalculatedDistance = 0.0f;
  float m_fSpacingBetweenSlices = 0.0f;
  float m_fSliceSpacing = 0.0f;
  Tovo::Math::Point m_ColumnDirection;
  Tovo::Math::Point m_RowDirection;
  Tovo::Math::Point m_Normal;
  int32_t m_nColumns = 0;
  int32_t m_nRows = 0;
  int32_t m_nSizeX = 0;
  int32_t m_nSizeY = 0;
  int32_t m_nSizeZ = 0;
  float m_fVoxelX = 0.0f;
  float m_fVoxelY = 0.0f;
  float m_fVoxelZ = 0.0f;
  bool m_bAxisFlagX = false;
  bool m_bAxisFlagY = false;
  bool m_bAxisFlagZ = false;
  int32_t m_nSourceAxisY = 1;
  int32_t m_nSourceAxisX = 0;
  int32_t m_nSourceAxisZ = 2;
  /// Files of the last load whose pixels could not be read; their slices were left empty.
  int m_nBrokenFiles = 0;

private:
  struct Slice;
  // The samples of one frame to copy and their count.
  struct FrameSamples {
    const uint16_t* samples = nullptr;
    uint32_t count = 0;
  };

  bool ScanFiles(const std::wstring& folder, const std::vector<std::wstring>& names,
                 std::vector<Slice>& slices, bool& multiFrame);
  void OrderSlices(std::vector<Slice>& slices) const;
  bool FindSliceDirection(const std::vector<Slice>& slices, bool multiFrame, bool& stepC,
                          bool& stepR, bool& stepN);
  void LayOutAxes(int sliceCount, bool stepC, bool stepR, bool stepN);
  // Copies the frames of a read slice (its header values and the frames' samples) into the
  // layers from frame position index on, clearing the positions of frames that cannot be copied
  // (all frames positions when slice is null); true when at least one frame was copied.
  bool CopySlice(const DicomLoader* slice, const std::vector<FrameSamples>& samples, int frames,
                 const std::vector<uint16_t*>& layers, const std::wstring& path, int index) const;
};

} // namespace Tovo::Layers
