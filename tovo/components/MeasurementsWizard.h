#pragma once
// The measurement templates window: a library of named, ordered lists of reference points kept
// as XML files in the measurements data folder.

#include "tovo/math/Point.h"

#include <QStringList>
#include <QWidget>

#include <string>
#include <vector>

class QComboBox;
class QListWidget;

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
/// entries of the loaded template (shown in the point list) and the study it works on.
class MeasurementsWizard : public QWidget
{
    Q_OBJECT
public:
    /// Reads the template list and fills the template combo box with its names.
    explicit MeasurementsWizard(QWidget* parent);
    ~MeasurementsWizard() override;

    /// The study the window works on (may be null).
    void SetStudy(Studies::Study* study) { m_Study = study; }
    Studies::Study* GetStudy() const { return m_Study; }
    /// Whether edits are recorded in the undo history (off while a template step is undone or
    /// redone).
    void SetRecordHistory(bool record) { m_RecordHistory = record; }
    bool IsRecordingHistory() const { return m_RecordHistory; }

    /// Rebuilds the template list from the "*.xml" files of the measurements folder; a missing
    /// folder leaves it as it was.
    void ReadTemplateList();
    /// The names of the template list, in order.
    QStringList GetTemplateNames() const;
    /// Writes the template name and the entries to the file (nothing when it cannot be written).
    void SaveTemplate(const std::wstring& path) const;
    /// The text of an entry in the point list: its name, for a reference point its kind and,
    /// once placed, its X, Y and Z with their offsets.
    static std::wstring GetEntryText(const MeasurementTemplateEntry& entry);
    /// The template name stored in a file; empty when it has none or cannot be read.
    static std::wstring ReadTemplateName(const std::wstring& path);

    std::vector<MeasurementTemplateFile>& GetTemplateList() { return m_Templates; }
    std::vector<MeasurementTemplateEntry>& GetEntries() { return m_Entries; }
    const std::wstring& GetTemplateName() const { return m_TemplateName; }
    void SetTemplateName(const std::wstring& name) { m_TemplateName = name; }
    QComboBox* GetTemplateCombo() const { return m_TemplateCombo; }
    QListWidget* GetPointList() const { return m_PointList; }

private:
    Studies::Study* m_Study = nullptr;
    std::vector<MeasurementTemplateEntry> m_Entries;
    std::wstring m_TemplateName;
    bool m_RecordHistory = true;
    std::vector<MeasurementTemplateFile> m_Templates;
    QComboBox* m_TemplateCombo = nullptr;
    QListWidget* m_PointList = nullptr;
};

} // namespace Tovo::Components
