#pragma once
// The Filters tab: the band of sample values the slice views show (image mode) or the 3D volume
// rendering keeps (volume mode), its presets, brightness and contrast, and the mesh of the
// volume band ("Create 3D object"), and the volume's mask sets: their list, the brush size and
// the seven mask actions.
#include "tovo/components/TabVisibility.h"

#include <cstdint>
#include <vector>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace Tovo::Studies {
class Study;
}

namespace Tovo::Components {

class GradientWidget;
class GroupBox;
class RangeSelectWidget;
class Slider;
struct GradientStop;

/// Keeps no volume data: the band goes out through the two range signals (the main window
/// applies it to the volume, one undo step per run of changes) and comes back through SetRange,
/// which re-aligns every control. Values shown are the stored 16-bit samples minus 32768.
class FilterTabWidget : public TabVisibility
{
    Q_OBJECT
public:
    /// One predefined band, as stored values.
    struct PresetRange
    {
        std::uint16_t low;
        std::uint16_t high;
    };

    FilterTabWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags);

    /// The study (may be null) and whether the tab edits the image range (true) or the volume
    /// range (false); "Create 3D object" is offered in volume mode only.
    void SetStudy(Studies::Study* study, bool imageMode);
    /// Shows the band lo..hi within the volume's bounds min..max.
    void SetRange(std::uint16_t lo, std::uint16_t hi, std::uint16_t min, std::uint16_t max);
    /// The volume's histogram bins, then SetRange; min..max also become the "All" preset.
    void SetHistogram(const std::vector<int>& histogram, std::uint16_t lo, std::uint16_t hi, std::uint16_t min,
                      std::uint16_t max);
    /// The colour stops of the volume rendering under the histogram.
    void SetGradient(const std::vector<GradientStop>& stops);

    QSize sizeHint() const override { return QSize(150, 0); }

signals:
    /// The picture display range changed (start, end).
    void ImageRangeChangedSignal(unsigned short start, unsigned short end);
    /// The volume display range changed (start, end).
    void VolumeRangeChangedSignal(unsigned short start, unsigned short end);

public slots:
    void Create3DObjectClickSlot();

private slots:
    void RangeChangedSlot(ushort start, ushort stop);
    void RangeBoxValueChangedSlot(int value);
    void PredefinedValuesIndexChangedSlot(int index);
    void BrightnessSliderValueChangedSlot(int value, bool record);
    void ContrastSliderValueChangedSlot(int value, bool record);
    void AdjustmentsColapseChanged();
    void visibilityChangedSlot(bool visible);
    void CreateMaskActionTriggered();
    void CreatEmptyMaskActionTriggered();
    void AddMaskPointActionTriggered();
    void RemoveMaskPointActionTriggered();
    void ChangeMaskNameActionTriggered();
    void ChangeMaskColorActionTriggered();
    void RemoveMaskActionTriggered();
    /// Row 0 is "no mask"; row r makes mask set r - 1 active.
    void currentRowChanged(int currentRow);
    void BrushSizeComboBoxChangedSlot(int index);
    /// The menu of the mask set under the pointer (name, colour, remove).
    void listCustomContextMenuRequestedSlot(const QPoint& position);

protected:
    void changeEvent(QEvent* event) override;

private:
    void Retranslate();
    /// The mask group: the list, the brush box and a button for every mask action.
    QGroupBox* CreateMaskGroup(QWidget* parent);
    void CreateMaskActions();
    /// The list, the brush box and the point actions as the volume holds them.
    void ShowMasks();
    /// Mask edit mode to, or 0 when it already is to.
    void ToggleMaskEditMode(int to);
    void ApplyBrushSize();
    /// The first preset equal to the boxes' band; 0 ("Custom") when none is.
    int PresetIndex() const;
    /// Emits the signal of the mode with the boxes' band as stored values.
    void EmitBand();
    /// Hands the band to the volume range of the mode (brightness and contrast).
    void ApplyBand(int low, int high);
    /// The band of the mode now in the volume.
    void CurrentBand(int& low, int& high) const;

    Studies::Study* m_Study = nullptr;
    bool m_ImageMode = true;
    bool m_Updating = false;
    std::vector<PresetRange> m_Presets;

    RangeSelectWidget* m_RangeSelect = nullptr;
    GradientWidget* m_Gradient = nullptr;
    QGroupBox* m_ThresholdGroup = nullptr;
    QSpinBox* m_Minimum = nullptr;
    QSpinBox* m_Maximum = nullptr;
    QComboBox* m_Predefined = nullptr;
    GroupBox* m_AdjustmentsGroup = nullptr;
    Slider* m_Brightness = nullptr;
    Slider* m_Contrast = nullptr;
    QLabel* m_Labels[5] = {};
    QGroupBox* m_CreateGroup = nullptr;
    QRadioButton* m_Quality[5] = {};
    QPushButton* m_Create = nullptr;
    QGroupBox* m_MaskGroup = nullptr;
    QAction* m_CreateMask = nullptr;
    QAction* m_CreateEmptyMask = nullptr;
    QAction* m_AddMaskPoint = nullptr;
    QAction* m_RemoveMaskPoint = nullptr;
    QAction* m_ChangeMaskName = nullptr;
    QAction* m_ChangeMaskColor = nullptr;
    QAction* m_RemoveMask = nullptr;
    QComboBox* m_BrushSize = nullptr;
    QLabel* m_BrushLabel = nullptr;
    /// Set from construction until the first SetStudy and while SetStudy runs: the mask list
    /// and brush slots ignore their signals.
    bool m_ListUpdating = true;
    QListWidget* m_MaskList = nullptr;
};

} // namespace Tovo::Components
