#pragma once
// The dialog in which the user defines a new implant model or edits one.

#include <QDialog>

#include <string>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;

namespace Tovo::Implants {
class ImplantSettings;
class ImplantsLibrary;
} // namespace Tovo::Implants

namespace Tovo::Components {

class ImplantsCreatorRenderAreaWidget;
class SpinBox;

/// Edits an implant definition in place: names, colour and the segments of the body, the
/// abutment and the insert. It never owns the definition; its owner reads it back when the
/// dialog was accepted. "Save" accepts only named definitions with at least one segment that
/// do not take the names of another definition of the library.
class ImplantsCreatorDialog : public QDialog
{
    Q_OBJECT
public:
    /// The library is asked whether new names are taken already.
    ImplantsCreatorDialog(QWidget* parent, const Implants::ImplantsLibrary& library);

    /// The definition to edit (not owned, may be null): fills the names, the colour and the
    /// profile from it.
    void SetParameters(Implants::ImplantSettings* parameters);
    /// The definition being edited.
    Implants::ImplantSettings* GetParameters() const { return m_Parameters; }

    /// Whether the texts differ in length or in any character.
    static bool StringsDiffer(const std::wstring& a, const std::wstring& b);

public slots:
    void AddToLibraryClickSlot();
    void valueChangedClickSlot(int count, bool addHistory);
    void ImplantLayerChangedSlot(int index);
    void LayerOffsetValueChangedSlot(double value);
    void BoneLevelOffsetValueChangedSlot(double value);
    void ShowAllLayersStateChangedSlot(int state);
    void PickColorPushButtonClickedSlot();

protected:
    /// Enter and Return move the focus on instead of closing the dialog.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void UpdateControls();
    // The layer the controls edit: the combo box's, or the body when the edition has none.
    int CurrentLayerIndex() const;
    void ShowColor(const QColor& color);
    // A warning box over the dialog.
    void Warn(const QString& title, const QString& text, bool critical);

    const Implants::ImplantsLibrary& m_Library;
    Implants::ImplantSettings* m_Parameters = nullptr;
    QLineEdit* m_Producer = nullptr;
    QLineEdit* m_Line = nullptr;
    QLineEdit* m_Name = nullptr;
    QWidget* m_ColorSwatch = nullptr;
    // The layer choice; absent in an edition with a bone level.
    QComboBox* m_Layer = nullptr;
    QCheckBox* m_ShowAllLayers = nullptr;
    SpinBox* m_Segments = nullptr;
    // The layer offset, or in an edition with a bone level the bone-level offset instead.
    QDoubleSpinBox* m_Offset = nullptr;
    QDoubleSpinBox* m_BoneLevel = nullptr;
    ImplantsCreatorRenderAreaWidget* m_RenderArea = nullptr;
};

} // namespace Tovo::Components
