#pragma once
// The controller of the tool bar that shows and edits the current implant of the active scene.

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

class QAbstractButton;
class QAbstractSlider;
class QAction;
class QComboBox;
class QIcon;
class QString;
class QToolBar;
class QWidget;

namespace Tovo::Implants {
class GuidingLayer;
class Implant;
class ImplantLayer;
class ImplantSettings;
} // namespace Tovo::Implants
namespace Tovo::Studies {
class Study;
}

namespace Tovo::Components {

class ImplantsCreatorDialog;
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

    /// Puts the implant's controls on implantBar and the abutment's and the guiding sleeve's on
    /// shapeBar (may be the same bar). The implant: its tooth number; the producer, the product
    /// line, the diameter and the length, each opening the implants library narrowed to what
    /// keeps the rest of the implant: the whole library, the producer's models, the line's models
    /// of the same length, of the same diameter; the lock, removal, leading implant and abutment,
    /// the alignment of the implants marked on the panoramic curve and the guiding upload. The
    /// abutment's angle, rotation, diameter, gingival and crown length (a value's button gives
    /// its slider the keyboard, and an abutment without segments the default one). The guiding
    /// sleeve: single or dual, the dual sleeve's version, and sliders for the inner diameter, the
    /// length, the height above the implant and the turn about the implant axis.
    void AddControls(QToolBar* implantBar, QToolBar* shapeBar);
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
    /// The tooth number of the combo's item at index given to the current implant (one undo step).
    void ChangeImplantToothNumber(int newNumber);
    /// The creator dialog was accepted: its definition replaces the current implant's (one undo
    /// step).
    void ImplantsCreatorDialogTriggered();
    /// Gives an abutment without segments the default straight one (one undo step).
    void AbutmentPropertyClicked();
    /// The abutment's lean and turn in degrees, its diameter in tenths of a millimetre, its
    /// gingival and crown length in tenths of a millimetre; with addToHistory the implant is
    /// recorded first as one undo step. The gingival length of an abutment of three or more
    /// segments is shaped in the creator dialog instead.
    void AbutmentAngleChanged(int newAngle, bool addToHistory);
    void AbutmentRotationChanged(int newAngle, bool addToHistory);
    void AbutmentDiameterChanged(int newDiameter, bool addToHistory);
    void GingivalLengthChanged(int newLength, bool addToHistory);
    void CrownLengthChanged(int newLength, bool addToHistory);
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
    /// Locks or unlocks the current implant's movements (one undo step).
    void LockSelectedImplantTriggered();
    /// Removes the current implant after the user confirmed (one undo step).
    void WasteSelectedImplantTriggered();
    /// Makes the current implant the leading implant, or its abutment the leading abutment.
    void SetLeadingImplantTriggered();
    void SetLeadingAbutmentTriggered();
    /// Turns the implants marked on the active panoramic curve parallel to the leading implant;
    /// with their abutments: the leading implant's abutment leads and the marked abutments follow
    /// it in the same undo step; or only their abutments parallel to the leading abutment.
    void AlignImplantsSelectedOnCurveTriggered();
    void AlignImplantsWithAbutmentsSelectedOnCurveTriggered();
    void AlignAbutmentsSelectedOnCurveTriggered();

private:
    /// The current implant of the active scene; null without one.
    Implants::Implant* CurrentImplant() const;
    /// A new copy of the current implant's definition, null without one.
    std::unique_ptr<Implants::ImplantSettings> DefinitionCopy() const;
    /// Opens the library over the current implant with the filter the change makes of a copy of
    /// its definition.
    void ChangeImplantPropertyBy(void (*narrow)(Implants::ImplantSettings&));
    /// A value button with its slider on the bar; the slider calls slot.
    void AddValueControl(QToolBar* bar, QAbstractButton*& button, QAbstractSlider*& slider, const char* name,
                         const QString& tip, int minimum, int maximum, void (ImplantPropertiesToolbar::*slot)(int, bool));
    /// An action on the bar that calls slot.
    QAction* AddAction(QToolBar* bar, const char* name, const QString& text, const QString& icon,
                       void (ImplantPropertiesToolbar::*slot)());
    /// The tooth numbers of the study's jaw that no other implant of the scene carries, "Pin"
    /// first; current selected.
    void FillToothNumbers(int current);
    /// Shows the abutment's values, "-" for those it does not have.
    void UpdateAbutmentProperties(const Implants::ImplantLayer* abutment);
    /// The abutment of the current implant with at least minimumSegments segments, recorded
    /// first as one undo step with addToHistory; null without one.
    Implants::ImplantLayer* EditedAbutment(bool addToHistory, int minimumSegments);
    /// Rebuilds the abutment and tells the study.
    void AbutmentEdited(Implants::ImplantLayer& abutment);
    /// Applies change to the current implant's abutment of at least one segment (recorded first
    /// with addToHistory); the button shows the value text change returns on the picture.
    void EditAbutment(bool addToHistory, QAbstractButton& button, const QString& picture,
                      const std::function<QString(Implants::ImplantLayer&)>& change);
    /// Shows the current implant's definition in the creator dialog.
    void OpenImplantsCreatorDialog();
    /// The scene indices of the implants whose tooth numbers the selected marks of the active
    /// panoramic curve carry, mark by mark.
    std::vector<int> ImplantsSelectedOnCurve() const;
    /// Tells the user that an abutment would lean too far to follow the leading one.
    void WarnAbutmentNotAligned();
    void UpdateProperties(Implants::Implant& implant);
    /// The fifteen implant, abutment and guiding buttons.
    std::vector<QAbstractButton*> ValueButtons() const;
    /// Repaints both bars after their icons changed.
    void RepaintBars();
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
    ImplantsCreatorDialog* m_CreatorDialog = nullptr;
    /// The copy of the current implant's definition that the creator dialog edits.
    std::unique_ptr<Implants::ImplantSettings> m_EditedDefinition;
    QWidget* m_ToolBar = nullptr;
    QWidget* m_ShapeBar = nullptr;
    QComboBox* m_ToothCombo = nullptr;
    QAbstractButton* m_BrandButton = nullptr;
    QAbstractButton* m_TypeButton = nullptr;
    QAbstractButton* m_DiameterButton = nullptr;
    QAbstractButton* m_LengthButton = nullptr;
    QAbstractButton* m_AngleButton = nullptr;
    QAbstractSlider* m_AngleSlider = nullptr;
    QAbstractButton* m_AbutmentRotationButton = nullptr;
    QAbstractSlider* m_AbutmentRotationSlider = nullptr;
    QAbstractButton* m_AbutmentDiameterButton = nullptr;
    QAbstractSlider* m_AbutmentDiameterSlider = nullptr;
    QAbstractButton* m_GingivalButton = nullptr;
    QAbstractSlider* m_GingivalSlider = nullptr;
    QAbstractButton* m_CrownButton = nullptr;
    QAbstractSlider* m_CrownSlider = nullptr;
    QAction* m_LockAction = nullptr;
    std::vector<QAction*> m_ImplantActions;
    std::vector<QAction*> m_CurveActions;
    QAction* m_ExportAction = nullptr;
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
