#pragma once
// The controller of the tool bar that shows and edits the current implant of the active scene.

#include <QObject>

#include <memory>
#include <vector>

class QAbstractButton;
class QAbstractSlider;
class QComboBox;
class QIcon;
class QString;
class QToolBar;
class QWidget;

namespace Tovo::Implants {
class GuidingLayer;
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

    /// Puts the controls on the tool bar. The producer, the product line, the diameter and the
    /// length each open the implants library narrowed to what keeps the rest of the implant: the
    /// whole library, the producer's models, the line's models of the same length, of the same
    /// diameter. The guiding sleeve: single or dual, the dual sleeve's version, and sliders for
    /// the inner diameter, the length, the height above the implant and the turn about the
    /// implant axis; a value's button gives its slider the keyboard.
    void AddControls(QToolBar* toolBar);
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
    /// The guiding sleeve of the current implant made dual or single, its diameter from the last
    /// one chosen for that kind (one undo step).
    void GuidingTypeChanged(bool isDual);
    /// The version at index given to the dual sleeves of the implants marked on the panoramic
    /// curve (one undo step).
    void GuidingCylinderDistanceChanged(int index);
    /// The sleeve's inner diameter, length, turn and height above the implant in tenths of a
    /// millimetre (the turn in degrees); with addToHistory the implant is recorded first as one
    /// undo step. A sleeve without a length gets one from its first length change.
    void GuidingInnerDiameterChanged(int newDiameter, bool addToHistory);
    void GuidingLengthChanged(int newLength, bool addToHistory);
    void GuidingRotationChanged(int newAngle, bool addToHistory);
    void GuidingHeightAboveImplantChanged(int newHeight, bool addToHistory);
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
    /// Empties the controls; with several implant marks selected the version shows theirs.
    void ClearProperties(int selectedMarks);
    /// The guiding layer of the current implant; null without one.
    Implants::GuidingLayer* GetCurrentGuidingLayer() const;
    /// One undo step holding the current implant's definition, which then edits a copy of it.
    void RecordCurrentImplant();
    /// The implants of the active scene with a dual sleeve whose tooth number a selected mark of
    /// the active panoramic curve carries, mark by mark.
    std::vector<Implants::Implant*> MarkedDualSleeveImplants() const;
    void UpdateGuidingProperties(Implants::GuidingLayer& guiding);
    void UpdateGuidingVersionForSelection();
    /// Rebuilds the sleeve and tells the study.
    void GuidingEdited(Implants::GuidingLayer& guiding);

    Studies::Study* m_Study = nullptr;
    QWidget* m_MessageParent = nullptr;
    ImplantsLibraryDialog* m_LibraryDialog = nullptr;
    QWidget* m_ToolBar = nullptr;
    QAbstractButton* m_BrandButton = nullptr;
    QAbstractButton* m_TypeButton = nullptr;
    QAbstractButton* m_DiameterButton = nullptr;
    QAbstractButton* m_LengthButton = nullptr;
    QAbstractButton* m_DualButton = nullptr;
    QAbstractButton* m_VersionButton = nullptr;
    QComboBox* m_VersionCombo = nullptr;
    QAbstractButton* m_GuidingDiameterButton = nullptr;
    QAbstractSlider* m_InnerDiameterSlider = nullptr;
    QAbstractButton* m_GuidingLengthButton = nullptr;
    QAbstractSlider* m_GuidingLengthSlider = nullptr;
    QAbstractButton* m_HeightButton = nullptr;
    QAbstractSlider* m_HeightSlider = nullptr;
    QAbstractButton* m_GuidingRotationButton = nullptr;
    QAbstractSlider* m_RotationSlider = nullptr;
};

} // namespace Tovo::Components
