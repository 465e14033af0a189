#pragma once
// The measurement templates window: a library of named, ordered lists of reference points kept
// as XML files in the measurements data folder, edited here and run on the active scene.

#include "tovo/math/Point.h"

#include <QStringList>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace Tovo::Geometry {
class Geometry;
}
namespace Tovo::History {
class HistorySet;
}
namespace Tovo::Measurements {
class Measurement;
}
namespace Tovo::Studies {
class Study;
}

namespace Tovo::Components {

/// One point of a template. Only name, description and kind go into files.
struct MeasurementTemplateEntry {
    std::wstring name;
    std::wstring description;
    int32_t kind = 0; ///< 0: reference point
    Math::Point point{0, 0, 0};
    Math::Point offsets{0, 0, 0};
    bool measured = false;
};

/// One template of the library: its name and its file.
struct MeasurementTemplateFile {
    std::wstring name;
    std::wstring path;
};

/// The window's template list (shown in the template combo box, sorted by name, then path), the
/// entries of the loaded template (shown in the point list) and the study it works on. A run
/// turns every reference point the user picks on the active scene into the next entry, until
/// all are placed; the whole run is one undo step, and "Stop" takes back what it placed.
class MeasurementsWizard : public QWidget
{
    Q_OBJECT
public:
    /// Builds the widgets, reads the template list and loads its first template.
    explicit MeasurementsWizard(QWidget* parent);
    ~MeasurementsWizard() override;

    /// The study the window works on (may be null). During a run, takes up the newest
    /// measurement of the run's scene; a run whose scene is no longer the active one ends
    /// without touching it.
    void SetStudy(Studies::Study* study);
    Studies::Study* GetStudy() const { return m_Study; }
    /// Whether edits are recorded in the undo history (off while a template step is undone or
    /// redone).
    void SetRecordHistory(bool record) { m_RecordHistory = record; }
    bool IsRecordingHistory() const { return m_RecordHistory; }
    /// Enables the controls as far as the template list, the entries and a run allow; false
    /// disables them all and lets the point list ignore the mouse.
    void SetControlsEnabled(bool enabled);

    /// Rebuilds the template list from the "*.xml" files of the measurements folder; a missing
    /// folder leaves it as it was.
    void ReadTemplateList();
    /// The names of the template list, in order.
    QStringList GetTemplateNames() const;
    /// Reads a template file into the entries and the point list; an unreadable file changes
    /// nothing. Unknown elements are skipped, a Type that is no number reads as 0.
    void LoadTemplate(const std::wstring& path);
    /// Writes the template name and the entries to the file (nothing when it cannot be written).
    void SaveTemplate(const std::wstring& path) const;
    /// The text of an entry in the point list: its name, for a reference point its kind and,
    /// once placed, its X, Y and Z with their offsets.
    static std::wstring GetEntryText(const MeasurementTemplateEntry& entry);
    /// Marks every entry unplaced at (0, 0, 0) and refreshes the list; the number of entries.
    int ClearMeasuredPoints();
    /// The template name stored in a file; empty when it has none or cannot be read.
    static std::wstring ReadTemplateName(const std::wstring& path);
    /// A path in the measurements folder for a new template: one past the highest number among
    /// the "*.xml" and "*.del" files, six digits, never a file that exists.
    static std::wstring MakeNewTemplatePath();
    /// Whether a file may be imported as a template: only Measurements (with a name and no other
    /// attribute), Measurement, Name, Description and Type elements.
    static bool IsValidTemplate(const std::wstring& path);
    /// Sorts a template list by name, then by path (both by UTF-16 code units), keeping the order
    /// of equal entries.
    static void SortTemplateList(std::vector<MeasurementTemplateFile>& templates);
    /// Empties the point-name and description editors.
    void ClearPointEditors();

    bool IsRunning() const { return m_Running; }
    std::vector<MeasurementTemplateFile>& GetTemplateList() { return m_Templates; }
    std::vector<MeasurementTemplateEntry>& GetEntries() { return m_Entries; }
    const std::wstring& GetTemplateName() const { return m_TemplateName; }
    void SetTemplateName(const std::wstring& name) { m_TemplateName = name; }
    QComboBox* GetTemplateCombo() const { return m_TemplateCombo; }
    QListWidget* GetPointList() const { return m_PointList; }
    /// The template-list index of the loaded template.
    int GetCurrentTemplateIndex() const { return m_CurrentTemplate; }

public slots:
    /// Shows the entry of the row in the editors and selects it; a negative row clears them.
    void SelectPointOnClick(int row);
    /// Appends an entry from the editors, or updates the selected one; the file is written.
    void AddPointClickedSlot();
    void RemovePointClickedSlot();
    void MovePointUpClickedSlot();
    void MovePointDownClickedSlot();
    void DeselectPointClickedSlot();
    /// Asks for a name and creates an empty template under it.
    void NewTemplateClickedSlot();
    /// After a confirmation, moves the current template's file to its ".del" name.
    void RemoveTemplateClickedSlot();
    /// Starts a run, or stops the active one.
    void RunWizardClickedSlot();
    /// Loads the template chosen in the combo box.
    void TemplateNameComboBoxIndexChanged(int index);
    /// Takes the index as the loaded template's place in the list, when it is one; loads nothing.
    void TemplateNameIndexActivated(int index);
    /// Asks for a new name of the current template.
    void TemplateNameEditClicked();
    void ImportClicked();
    void ExportClicked();

private:
    void BuildWidgets();
    // Records a template step of kind for index (and second for an exchange) as its own undo
    // step and tells the study, while recording is on.
    void Record(int kind, int index, int second = -1);
    // The path of the template at the combo box's current index; empty without one.
    std::wstring CurrentTemplatePath() const;
    // Refills the combo box from the template list.
    void RefillCombo();
    // Makes the template with this file the combo box's current one.
    void ChooseTemplate(const std::wstring& path);
    // Reads the library again; the combo box and the window show its first template.
    void ReloadLibrary();
    // Refreshes the list text of entry i.
    void RefreshEntryText(int i);
    // The scene's pick mode, with no undo step.
    static void SetRunPickMode(Geometry::Geometry& scene, int mode);
    // Takes up the newest measurement of the run's scene, when there is one more.
    void TakeUpRunMeasurement();
    // The controls and the point list back to idle after a run; a run that did not complete
    // leaves its entries unplaced.
    void EndRun(bool completed);
    // The measurements a stopped run placed leave the run's scene: they are freed, or, when
    // anything was recorded while the run went on (which may name them), their removal is an
    // undo step that owns them.
    void RemoveRunMeasurements();
    void SetRunButton(bool running);

    Studies::Study* m_Study = nullptr;
    std::vector<MeasurementTemplateEntry> m_Entries;
    std::wstring m_TemplateName;
    int m_RunIndex = 0;
    int m_SeenMeasurementCount = 0;
    bool m_Running = false;
    int m_CurrentTemplate = 0;
    bool m_RecordHistory = true;
    std::vector<MeasurementTemplateFile> m_Templates;
    std::unique_ptr<History::HistorySet> m_RunSet;
    // The scene a run works on and the measurements it placed there, in order.
    Geometry::Geometry* m_RunScene = nullptr;
    std::vector<Measurements::Measurement*> m_RunMeasurements;
    // The history's record count when the run started.
    std::uint64_t m_RunRecordCount = 0;

    QComboBox* m_TemplateCombo = nullptr;
    QListWidget* m_PointList = nullptr;
    QPushButton* m_EditButton = nullptr;
    QPushButton* m_NewButton = nullptr;
    QPushButton* m_DeleteButton = nullptr;
    QPushButton* m_ImportButton = nullptr;
    QPushButton* m_ExportButton = nullptr;
    QPushButton* m_RunButton = nullptr;
    QPushButton* m_UpButton = nullptr;
    QPushButton* m_DownButton = nullptr;
    QLineEdit* m_PointNameEdit = nullptr;
    QComboBox* m_KindCombo = nullptr;
    QLineEdit* m_DescriptionEdit = nullptr;
    QPushButton* m_AddPointButton = nullptr;
    QPushButton* m_RemovePointButton = nullptr;
    QPushButton* m_DeselectButton = nullptr;
};

} // namespace Tovo::Components
