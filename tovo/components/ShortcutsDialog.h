#pragma once
// The keyboard shortcut editor of the main window's actions.

#include <QDialog>

#include <functional>
#include <map>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace Tovo::ApplicationSettings {
class Settings;
}

namespace Tovo::Components {

class LineEdit;

/// Lists the window's actions with their shortcuts and lets the user assign, remove and reset
/// them on a working copy of the store's shortcut table. A sequence that another action holds
/// is named before it is assigned, and assigning takes it from that action. However the dialog
/// is closed, its table goes back into the store when it is destroyed; "Ok" also saves the
/// settings file, and only "Ok" accepts (the window then applies the table at once).
class ShortcutsDialog : public QDialog {
    Q_OBJECT
public:
    /// The text of the window action bound to a shortcut id; empty for an id without action.
    using ActionName = std::function<QString(int id)>;

    ShortcutsDialog(ApplicationSettings::Settings& store, ActionName actionName, QWidget* parent);
    /// Copies the working table's sequences into the store.
    ~ShortcutsDialog() override;

    QCheckBox* GetAltCheckBox() const { return altCheckBox; }
    QCheckBox* GetCtrlCheckBox() const { return ctrlCheckBox; }
    QCheckBox* GetShiftCheckBox() const { return shiftCheckBox; }

    /// The name the list shows for the id: "Last opened 1" to "Last opened 4" for ids 2 to 5,
    /// else the window action's text.
    QString GetActionName(int id) const;

public slots:
    void ActionListItemClickedSlot(int row);
    void AssignLineEditTextChanged(const QString& text);
    void RemovePushButtonClickedSlot();
    void AssignPushButtonClickedSlot();
    /// Stores the working table, saves the settings file and accepts.
    void OkPushButtonClickedSlot();
    /// Restores the store's default table at once (in memory) and takes it as the working copy.
    void ResetToDefaultPushButtonClickedSlot();
    void AltCheckBoxClicked();
    void ShiftCheckBoxClicked();
    void CtrlCheckBoxClicked();

private:
    struct Entry
    {
        QString sequence;
        int membership = 0;
    };
    /// Replaces the working table by the store's.
    void CopyShortcutsFromSettings();
    /// Gives the store's entries the working table's sequences (ids present in both).
    void CopyShortcutsToSettings() const;
    void FillActionList();
    /// Puts the token before the key field's text when the box is checked, else removes it.
    void ApplyModifierToken(const QCheckBox* box, const QString& token);
    /// The id of the selected row; -1 when the row lists no action.
    int SelectedId() const;
    void DropConflict();

    ApplicationSettings::Settings& store;
    ActionName actionName;
    std::map<int, Entry> table;
    std::map<int, int> rowIds;
    bool conflictPending = false;
    int conflictId = 0;

    QListWidget* actionList;
    QLineEdit* currentEdit;
    LineEdit* keyEdit;
    QLineEdit* conflictEdit;
    QPushButton* removeButton;
    QPushButton* assignButton;
    QCheckBox* altCheckBox;
    QCheckBox* ctrlCheckBox;
    QCheckBox* shiftCheckBox;
};

} // namespace Tovo::Components
