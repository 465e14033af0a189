#pragma once
// The application settings dialog: the General, Colors and Paths tabs of the settings store.

#include "tovo/math/Color.h"

#include <QDialog>

#include <array>
#include <map>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace Tovo::ApplicationSettings {
class Settings;
}
namespace Tovo::Geometry {
struct GridState;
}
namespace Tovo::Studies {
class Study;
}

namespace Tovo::Components {

class DoubleSpinBox;

/// Edits the user's settings of the store. Every edit stays in the dialog until " Ok ", which
/// asks about a small safety zone, stores the values, says when a restart is needed and saves
/// the settings file; " Cancel " and the window's close button leave the store as it was, also
/// after " Reset to defaults ", which only shows the defaults in the controls.
/// The dialog also holds controls this edition does not show (picture limits, start-up and
/// export flags, the scene grid, the user picture tags, the arches): they pass the stored
/// values through " Ok " within their ranges, and the grid controls preview the grid of the
/// study's active scene.
class ApplicationSettingsDialog : public QDialog
{
    Q_OBJECT
public:
    /// The study (may be null) is the one whose grid the grid controls preview.
    ApplicationSettingsDialog(ApplicationSettings::Settings& store, QWidget* parent,
                              Studies::Study* study = nullptr);
    ~ApplicationSettingsDialog() override;

    /// Whether the user changed a control that takes effect only after a restart.
    bool NeedsRestart() const { return restartNeeded; }

    /// The safety zone below which " Ok " asks for a confirmation (mm).
    static constexpr double kSecureSafetyZone = 1.0;

public slots:
    /// Checks the safety zone, stores every control, tells about a restart, saves and accepts.
    void OkButtonClickedSlot();
    /// Closes without storing anything.
    void CancelButtonClickedSlot();
    /// Shows the defaults in every control; they are stored only by " Ok ".
    void ResetToDefaultClickedSlot();

private slots:
    void ColorsListItemClickedSlot(int row);
    void PickColorPushButtonClickedSlot();
    void ThicknessComboBoxActivated(int index);
    void PlaneSizeComboBoxActivated(int index);
    void SelectPathPushButtonClickedSlot();
    void SelectDicomReportLocation();
    /// Raised by the controls whose change needs a restart of the program.
    void RestartNeededSlot();
    /// An item of an arches list changed: its arch kind is switched (see SwitchArch).
    void ArchesMaxillaListItemClickedSlot(QListWidgetItem* item);
    void ArchesMandibleListItemClickedSlot(QListWidgetItem* item);

private:
    QWidget* BuildGeneralTab();
    QWidget* BuildColorsTab();
    QWidget* BuildPathsTab();
    /// The holder, never shown, of the controls this edition does not show.
    QWidget* BuildUnshownControls();
    QWidget* BuildGridPage();
    QWidget* BuildPictureTagPage();
    QWidget* BuildArchesPage();
    /// The item's arch kind (its data) enabled in the store exactly when the item is checked,
    /// with the kind linked to it, not saved; then the controls show the store again.
    void SwitchArch(QListWidgetItem* item);
    /// Copies the part of the grid that a grid control stands for from the controls to the
    /// active scene's grid, without undo; nothing while the controls are being filled or without
    /// a scene with a grid.
    void PreviewGrid(void (*copy)(Geometry::GridState& grid, const Geometry::GridState& controls));
    /// Scales the chosen picture to the tag's icon, writes it to the images folder and shows it.
    void PickTagIcon(int tag);
    QString TagIconPath(int tag) const;
    /// Sets every control and the working copies of the colour maps from the store given.
    void ReadSettings(const ApplicationSettings::Settings& from);
    /// Stores the controls and the working maps in the store.
    void WriteSettings();
    /// The colour index of the colours list's current row; -1 when none.
    int CurrentColorIndex() const;
    void ShowColor(const Math::Color& color);

    ApplicationSettings::Settings& store;
    Studies::Study* study;
    std::map<int, Math::Color> colors;
    std::map<int, int> thickness;
    std::map<int, int> planesSize;
    std::vector<int> colorIndexes;
    bool restartNeeded = false;
    bool reading = false;

    QTabWidget* tabWidget = nullptr;
    QRadioButton* systemSeparatorRadio = nullptr;
    QRadioButton* dotSeparatorRadio = nullptr;
    QSpinBox* eyesDistanceSpinBox = nullptr;
    QSpinBox* maxRedSpinBox = nullptr;
    QSpinBox* maxCyanSpinBox = nullptr;
    QCheckBox* onlyOneCopyCheckBox = nullptr;
    QCheckBox* displayPlanesCheckBox = nullptr;
    QCheckBox* shiningModelsCheckBox = nullptr;
    QCheckBox* implantOutlineCheckBox = nullptr;
    QCheckBox* moveImplantsIn3DCheckBox = nullptr;
    QCheckBox* importDicomInfoCheckBox = nullptr;
    QCheckBox* outlineAndProjectionCheckBox = nullptr;
    QCheckBox* mpiCheckBox = nullptr;
    QCheckBox* alignViewCheckBox = nullptr;
    QCheckBox* waferSlopeCheckBox = nullptr;
    QLineEdit* dicomReportEdit = nullptr;
    QComboBox* sharpenComboBox = nullptr;
    DoubleSpinBox* rotationStepSpinBox = nullptr;
    DoubleSpinBox* translationStepSpinBox = nullptr;
    DoubleSpinBox* safetyZoneSpinBox = nullptr;
    QListWidget* colorsList = nullptr;
    QWidget* colorSwatch = nullptr;
    QPushButton* pickColorButton = nullptr;
    QComboBox* thicknessComboBox = nullptr;
    QComboBox* planeSizeComboBox = nullptr;
    QCheckBox* openPathCheckBox = nullptr;
    QLineEdit* openPathEdit = nullptr;

    // Not shown in this edition.
    QSpinBox* maxPicturesWidthSpinBox = nullptr;
    QSpinBox* maxPicturesHeightSpinBox = nullptr;
    QDoubleSpinBox* offsetStepSpinBox = nullptr;
    QSpinBox* sagittalRotationSpinBox = nullptr;
    /// The check boxes that stand for one flag of the store each.
    std::vector<std::pair<QCheckBox*, bool ApplicationSettings::Settings::*>> flagBoxes;
    QCheckBox* exportToXmlCheckBox = nullptr;
    QCheckBox* exportOcclusionCheckBox = nullptr;
    std::array<QCheckBox*, 3> gridPlaneBoxes{};
    std::array<DoubleSpinBox*, 3> gridPositionBoxes{};
    std::array<DoubleSpinBox*, 3> gridRotationBoxes{};
    std::array<QCheckBox*, 5> useTagBoxes{};
    std::array<QLineEdit*, 5> tagNameEdits{};
    std::array<QLabel*, 5> tagIconLabels{};
};

} // namespace Tovo::Components
