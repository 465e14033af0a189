#pragma once
// The controller of the tool bar that shows and edits the current implant of the active scene.

#include <QObject>

#include <memory>

class QAbstractButton;
class QIcon;
class QString;
class QToolBar;
class QWidget;

namespace Tovo::Implants {
class Implant;
class ImplantSettings;
} // namespace Tovo::Implants
namespace Tovo::Studies {
class Study;
}

namespace Tovo::Components {

class ImplantsLibraryDialog;

/// Holds no implant state of its own: every slot works on the active scene of the study that
/// SetStudy gave it. Its message boxes open over the message parent.
class ImplantPropertiesToolbar : public QObject
{
    Q_OBJECT
public:
    /// A controller whose message boxes open over messageParent (may be null).
    explicit ImplantPropertiesToolbar(QWidget* messageParent, QObject* parent = nullptr);
    ~ImplantPropertiesToolbar() override;

    /// Puts the implant's controls on the tool bar, each opening the implants library narrowed
    /// to what keeps the rest of the implant: the producer (the whole library), the product line
    /// (the producer's models), the diameter (the line's models of the same length) and the
    /// length (the line's models of the same diameter).
    void AddImplantControls(QToolBar* toolBar);
    /// The study the slots work on (may be null); called on every study change. Brings the
    /// controls up to date with the current implant.
    void SetStudy(Studies::Study* study);

    /// The skin's background picture with the value text in its lower half, as wide as the wider
    /// of the two.
    static QIcon CreateValueIcon(const QString& picture, const QString& text);
    /// The implant length's picture: 32 pixels wide, as high as the text is wide plus 10.
    static QIcon CreateLengthIcon(const QString& text);

public slots:
    /// Offers the library narrowed by filter (taken over; null for the whole library), its rows
    /// ordered by closeness to the reference diameter and length; the chosen model replaces the
    /// current implant's definition.
    void ChangeImplantProperty(Tovo::Implants::ImplantSettings* filter, float referenceDiameter,
                               float referenceLength);
    void ChangeImplantBrand();
    void ChangeImplantType();
    void ChangeImplantDiameter();
    void ChangeImplantLength();
    /// The library dialog was accepted: its model replaces the current implant's definition (one
    /// undo step).
    void ImplantsLibraryDialogAccepted();
    /// Sends what a production service needs for a drill guide into the upload folder: the
    /// scene's objects named "Model" and "Set-up" and, for every implant, a cylinder along its
    /// guiding sleeve, after the user confirmed (and confirmed again when safety zones meet).
    void ExportGuidingTriggered();

private:
    /// The current implant of the active scene; null without one.
    Implants::Implant* CurrentImplant() const;
    /// A new copy of the current implant's definition, null without one.
    std::unique_ptr<Implants::ImplantSettings> DefinitionCopy() const;
    /// Opens the library over the current implant with the filter the change makes of a copy of
    /// its definition.
    void ChangeImplantPropertyBy(void (*narrow)(Implants::ImplantSettings&));
    void UpdateProperties(const Implants::Implant& implant);
    void ClearProperties();

    Studies::Study* m_Study = nullptr;
    QWidget* m_MessageParent = nullptr;
    ImplantsLibraryDialog* m_LibraryDialog = nullptr;
    QWidget* m_ToolBar = nullptr;
    QAbstractButton* m_BrandButton = nullptr;
    QAbstractButton* m_TypeButton = nullptr;
    QAbstractButton* m_DiameterButton = nullptr;
    QAbstractButton* m_LengthButton = nullptr;
};

} // namespace Tovo::Components
