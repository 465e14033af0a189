#pragma once
// The dialog in which the user defines a new implant model or edits one.

#include <QDialog>

namespace Tovo::Implants {
class ImplantSettings;
}

namespace Tovo::Components {

/// Edits an implant definition in place; it never owns it. Its owner reads the definition back
/// when the dialog was accepted.
class ImplantsCreatorDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ImplantsCreatorDialog(QWidget* parent);

    /// The definition to edit (not owned, may be null).
    void SetParameters(Implants::ImplantSettings* parameters) { m_Parameters = parameters; }
    /// The definition being edited.
    Implants::ImplantSettings* GetParameters() const { return m_Parameters; }

private:
    Implants::ImplantSettings* m_Parameters = nullptr;
};

} // namespace Tovo::Components
