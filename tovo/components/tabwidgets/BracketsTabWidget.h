#pragma once
// The Brackets tab: places orthodontic brackets on the teeth of the active scene. The user
// chooses the tooth, its bracket library, bracket and torque, switches the bracket on or off,
// adjusts its angulation, distance and handles, accepts the placement, puts the teeth on the
// bracket wires, prints the list of the brackets used and saves them as XML.
#include "tovo/components/TabVisibility.h"

#include <QList>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QStackedWidget;
class QTextEdit;

namespace Tovo::Brackets {
class BracketTooth;
}
namespace Tovo::Geometry {
class Geometry;
class GeometryObject;
}
namespace Tovo::Studies {
class Study;
}

namespace Tovo::Components {

class BracketPositionHelper;
class DoubleSpinBox;
class MeasurementEdit;
class ToothEdit;

/// Keeps no bracket data: every refresh reads the active scene's bracket teeth and every edit
/// goes through the scene or the bracket tooth, which record the undo steps. The tooth being
/// edited is the scene's.
class BracketsTabWidget : public TabVisibility
{
    Q_OBJECT
public:
    /// The tooth numbering the tab shows (the settings' tooth description format).
    enum Numbering { FdiNumbers = 0, ToothPictures = 1, UniversalNumbers = 2 };

    BracketsTabWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags);

    /// The study (or null): fills every control from the active scene without changing it.
    void SetStudy(Studies::Study* study);

    /// "11" to "18", "21" to "28", "31" to "38", "41" to "48" for tooth indices 0-31; "none"
    /// otherwise.
    static QString GetToothName(int tooth);
    /// The number a tooth index 0-31 shows in numbering: its FDI number, or its universal number
    /// (1 for 18 on to 16 for 28, 17 for 38 on to 32 for 48); empty for pictures.
    static QString ToothNumberText(int tooth, int numbering);
    /// The text of the used-bracket list: a heading, then per tooth 0-31 its bracket line or
    /// "------".
    QString UsedBracketListText() const;

    MeasurementEdit* GetToothField(int tooth) const { return m_ToothFields.value(tooth); }
    ToothEdit* GetToothPicture(int tooth) const { return m_ToothPictures.value(tooth); }
    QLineEdit* GetNumberField(int tooth) const { return m_NumberFields.value(tooth); }
    QLabel* GetCurrentToothLabel() const { return m_CurrentTooth; }
    QTextEdit* GetInformationBox() const { return m_Information; }
    QComboBox* GetLibraryCombo() const { return m_Library; }
    QComboBox* GetApplyAllCombo() const { return m_ApplyAll; }
    QComboBox* GetBracketCombo() const { return m_Bracket; }
    QComboBox* GetTorqueCombo() const { return m_Torque; }
    QCheckBox* GetUseBracketBox() const { return m_UseBracket; }
    QCheckBox* GetAxisBox(int axis) const { return m_Axis[axis < 0 || axis > 2 ? 2 : axis]; }
    QCheckBox* GetAutoRotateBox() const { return m_AutoRotate; }
    QCheckBox* GetOnWireBox() const { return m_OnWire; }
    DoubleSpinBox* GetAngulationBox() const { return m_Angulation; }
    DoubleSpinBox* GetDistanceBox() const { return m_Distance; }
    DoubleSpinBox* GetDistanceToPreviousBox() const { return m_DistanceToPrevious; }
    DoubleSpinBox* GetParam2Box() const { return m_Param2; }
    DoubleSpinBox* GetParam3Box() const { return m_Param3; }
    QPushButton* GetAcceptButton() const { return m_Accept; }
    QPushButton* GetAcceptAllButton() const { return m_AcceptAll; }
    QPushButton* GetResetButton() const { return m_Reset; }
    QPushButton* GetApplyAllButton() const { return m_ApplyAllButton; }
    QPushButton* GetSemiAutomaticSetupButton() const { return m_SemiAutomaticSetup; }
    QPushButton* GetPutOnWireButton(bool resetPositions) const { return resetPositions ? m_PutOnWireReset : m_PutOnWire; }
    QPushButton* GetMoveButton(int i) const { return m_Move[i < 0 || i > 5 ? 0 : i]; }
    QPushButton* GetUsedListButton() const { return m_UsedList; }
    QPushButton* GetXmlButton() const { return m_Xml; }
    QPushButton* GetToothMeasurementButton() const { return m_ToothMeasurement; }
    BracketPositionHelper* GetPositionPanel() const { return m_PositionPanel; }

public slots:
    void EditFocusInSlot(MeasurementEdit* pEdit);
    void EditFocusInSlot(ToothEdit* pEdit);
    void visibilityChangedSlot(bool visible);
    void UseBracketChangedSlot(int nState);
    void UseBracketSetChangedSlot(int nState);
    void UseBracketNrChangedSlot(int nState);
    void UseBracketTorkChangedSlot(int nState);
    void OnSelectedSetChangedSlot();
    void XAxisChangedSlot(int nState);
    void YAxisChangedSlot(int nState);
    void ZAxisChangedSlot(int nState);
    void AutoRotateModelChangedSlot(int nState);
    void DistanseEditChangedSlot(double fValue, bool bAddToHistory);
    void Param2EditValueChangedSlot(double fValue, bool bAddToHistory);
    /// Asks for the bracket sets of both arches and gives each arch's teeth their set.
    void SemiAutomaticSetupClickedSlot();
    void Param3EditValueChangedSlot(double fValue, bool bAddToHistory);
    void AngulationEditValueChangedSlot(double fValue, bool bAddToHistory);
    void DistanseToPreviousEditValueChangedSlot(double fValue, bool bAddToHistory);
    void AcceptBracketButtonClickedSlot();
    void AcceptAllClickedSlot();
    void ResetBracketButtonClickedSlot();
    void MoveInClickedSlot();
    void MoveOutClickedSlot();
    void MoveLeftClickedSlot();
    void PutOnWireCheckCollisionsClickedSlot();
    void PutOnWireCheckCollisionsResetPositionClickedSlot();
    void ShowBracketOnWireChangedSlot(int nState);
    void ApplyBracketSetChangedSlot(int nState);
    void BracketRotate(float value);
    void BracketMoveUpDown(float value);
    void BracketMoveLeftRight(float value);
    void DoToothMeasurement();
    void UsedBracketListClickedSlot();
    void paintList(QPrinter* pPrinter);
    void GenerateXMLClickedSlot();

protected:
    void changeEvent(QEvent* event) override;

private:
    void Retranslate();
    /// The active scene, null while filling the controls or without a study or scene.
    Geometry::Geometry* EditedScene() const;
    /// The tooth being edited and its mesh; null as EditedScene or without one.
    Brackets::BracketTooth* EditedTooth(Geometry::Geometry*& scene, Geometry::GeometryObject*& mesh) const;
    /// Makes tooth the edited one (the common part of both focus slots).
    void ChooseTooth(int tooth);
    /// Enables or disables every control below the tooth rows.
    void EnableEditControls(bool on);
    /// The current tooth's values into its controls (refresh step 4).
    void FillCurrentTooth(Geometry::Geometry& scene, const Brackets::BracketTooth& tooth, bool found);
    /// Shows or hides a handle (BracketTooth::Handle) of the edited bracket by a check box state.
    void ShowHandle(int handle, int state);
    /// Puts the teeth on the wires with the collision check, positions reset or kept.
    void PutOnWire(bool resetPositions);
    /// Moves the edited bracket in or out by the settings' offset step.
    void MoveInOut(bool out);

    Studies::Study* m_Study = nullptr;
    bool m_Updating = false;
    bool m_Visible = false;
    QList<int> m_LibraryIds;
    QList<int> m_BracketValues;
    QList<MeasurementEdit*> m_ToothFields;
    QList<ToothEdit*> m_ToothPictures;
    QList<QLineEdit*> m_NumberFields;
    QStackedWidget* m_ToothPages = nullptr;
    QLabel* m_CurrentTooth = nullptr;
    QTextEdit* m_Information = nullptr;
    QComboBox* m_Library = nullptr;
    QComboBox* m_ApplyAll = nullptr;
    QPushButton* m_ApplyAllButton = nullptr;
    QPushButton* m_SemiAutomaticSetup = nullptr;
    QComboBox* m_Bracket = nullptr;
    QComboBox* m_Torque = nullptr;
    QCheckBox* m_UseBracket = nullptr;
    QCheckBox* m_Axis[3] = {};
    QCheckBox* m_AutoRotate = nullptr;
    QCheckBox* m_OnWire = nullptr;
    DoubleSpinBox* m_Angulation = nullptr;
    DoubleSpinBox* m_Distance = nullptr;
    DoubleSpinBox* m_DistanceToPrevious = nullptr;
    DoubleSpinBox* m_Param2 = nullptr;
    DoubleSpinBox* m_Param3 = nullptr;
    QPushButton* m_Accept = nullptr;
    QPushButton* m_Refine = nullptr;
    QPushButton* m_Reset = nullptr;
    QPushButton* m_AcceptAll = nullptr;
    QPushButton* m_PutOnWire = nullptr;
    QPushButton* m_PutOnWireReset = nullptr;
    QPushButton* m_Move[6] = {};
    QPushButton* m_Xml = nullptr;
    QPushButton* m_UsedList = nullptr;
    QPushButton* m_ToothMeasurement = nullptr;
    QList<QLabel*> m_Labels;
    BracketPositionHelper* m_PositionPanel = nullptr;
};

} // namespace Tovo::Components
