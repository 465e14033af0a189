#pragma once
// The Arches tab: fits the upper and the lower dental arch of the active scene to the jaw models
// (form, lock, clipping, scale, position, rotation, middle point, Bolton layout) and shows the
// arch lengths, tooth width sums and the 3-3 and 6-6 widths.
#include "tovo/components/TabVisibility.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolBox;

namespace Tovo::Arches {
class Arch;
}
namespace Tovo::Geometry {
class Geometry;
struct GeometryParameters;
}
namespace Tovo::Studies {
class Study;
}

namespace Tovo::Components {

class DoubleSpinBox;

/// Keeps no arch data: every refresh reads the active scene's arches and every edit goes through
/// the arch's own setter, which records the undo step and tells the scene. SetStudy refreshes.
class ArchesTabWidget : public TabVisibility
{
    Q_OBJECT
public:
    /// The controls of one jaw's page.
    struct JawControls {
        QWidget* page = nullptr;
        QComboBox* form = nullptr;
        QCheckBox* lock = nullptr;
        DoubleSpinBox* beginClipping = nullptr;
        DoubleSpinBox* endClipping = nullptr;
        DoubleSpinBox* scaleX = nullptr;
        DoubleSpinBox* scaleZ = nullptr;
        DoubleSpinBox* positionX = nullptr;
        DoubleSpinBox* positionY = nullptr;
        DoubleSpinBox* positionZ = nullptr;
        DoubleSpinBox* rotationX = nullptr;
        DoubleSpinBox* rotationY = nullptr;
        DoubleSpinBox* rotationZ = nullptr;
        DoubleSpinBox* middlePoint = nullptr;
        QCheckBox* showBolton = nullptr;
        QRadioButton* boltonNumbers = nullptr;
        QRadioButton* boltonMeasurements = nullptr;
        QRadioButton* boltonNothing = nullptr;
        QLineEdit* length = nullptr;
        QLineEdit* widthSum = nullptr;
        QLineEdit* width33 = nullptr;
        QLineEdit* width66 = nullptr;
        QCheckBox* width33Box = nullptr;
        QCheckBox* width66Box = nullptr;
        QList<QLabel*> labels;
    };

    ArchesTabWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags);

    /// The study (or null): fills every control from the active scene's arches without changing
    /// them.
    void SetStudy(Studies::Study* study);

    const JawControls& GetMaxillaControls() const { return m_Jaws[0]; }
    const JawControls& GetMandibleControls() const { return m_Jaws[1]; }
    QToolBox* GetJawToolBox() const { return m_JawToolBox; }
    QCheckBox* GetShowBracketsBox() const { return m_ShowBrackets; }
    QCheckBox* GetShowArchesBox() const { return m_ShowArches; }

public slots:
    void visibilityChangedSlot(bool visible);
    void ArchesIndexChangedSlot(int nIndex);
    void MandibleArchIndexChangedSlot(int nIndex);
    void MandibleArchLockChangedSlot(int nIndex);
    void MandibleBeginClipingChangedSlot(double fValue, bool bAddToHistory);
    void MandibleEndClipingChangedSlot(double fValue, bool bAddToHistory);
    void MandibleScaleXChangedSlot(double fValue, bool bAddToHistory);
    void MandibleScaleZChangedSlot(double fValue, bool bAddToHistory);
    void MandibleRotationXChangedSlot(double fValue, bool bAddToHistory);
    void MandibleRotationYChangedSlot(double fValue, bool bAddToHistory);
    void MandibleRotationZChangedSlot(double fValue, bool bAddToHistory);
    void MandiblePositionXChangedSlot(double fValue, bool bAddToHistory);
    void MandiblePositionYChangedSlot(double fValue, bool bAddToHistory);
    void MandiblePositionZChangedSlot(double fValue, bool bAddToHistory);
    void MandibleShowBoltonChangedSlot(int nIndex);
    void MandibleMiddlePointOffsetChangedSlot(double fValue, bool bAddToHistory);
    void MandibleBoltonNumbersClickedSlot(bool bChecked);
    void MandibleBoltonMeasurementsClickedSlot(bool bChecked);
    void MandibleBoltonNothingClickedSlot(bool bChecked);
    void MaxillaArchIndexChangedSlot(int nIndex);
    void MaxillaArchLockChangedSlot(int nIndex);
    void MaxillaBeginClipingChangedSlot(double fValue, bool bAddToHistory);
    void MaxillaEndClipingChangedSlot(double fValue, bool bAddToHistory);
    void MaxillaScaleXChangedSlot(double fValue, bool bAddToHistory);
    void MaxillaScaleZChangedSlot(double fValue, bool bAddToHistory);
    void MaxillaRotationXChangedSlot(double fValue, bool bAddToHistory);
    void MaxillaRotationYChangedSlot(double fValue, bool bAddToHistory);
    void MaxillaRotationZChangedSlot(double fValue, bool bAddToHistory);
    void MaxillaPositionXChangedSlot(double fValue, bool bAddToHistory);
    void MaxillaPositionYChangedSlot(double fValue, bool bAddToHistory);
    void MaxillaPositionZChangedSlot(double fValue, bool bAddToHistory);
    void MaxillaShowBoltonChangedSlot(int nIndex);
    void MaxillaMiddlePointOffsetChangedSlot(double fValue, bool bAddToHistory);
    void MaxillaBoltonNumbersClickedSlot(bool bChecked);
    void MaxillaBoltonMeasurementsClickedSlot(bool bChecked);
    void MaxillaBoltonNothingClickedSlot(bool bChecked);
    /// The scene's arch-width flag of each box = the box's state; then the views and tabs refresh.
    void MaxillaArch33WidthCB_Changed(int nState);
    void MaxillaArch66WidthCB_Changed(int nState);
    void MandibleArch33WidthCB_Changed(int nState);
    void MandibleArch66WidthCB_Changed(int nState);
    void SetShowBrackets(int nState);
    void SetShowArchesGlobal(int nState);
    /// Writes both clipped arch lengths into the card record of the scene (no undo step).
    void CopyToRusianMeasureClicked();
    /// Clips both arches of the active scene at their first molars (no undo step) and shows the
    /// new clippings.
    void CalculateBeginEndShapeClicked();

protected:
    void changeEvent(QEvent* event) override;

private:
    /// The vectors of the arch a box edits.
    enum class Vector { Scale, Position, Rotation };

    void BuildJawPage(JawControls& jaw, bool upper);
    void Retranslate();
    /// The scene the slots edit; null while filling the controls or without a study or scene.
    Geometry::Geometry* EditedScene() const;
    /// The upper or the lower arch of the edited scene; null as EditedScene, or without it.
    Arches::Arch* EditedArch(bool upper) const;
    /// Fills one jaw's controls from its arch and the scene's width flags of the jaw.
    void FillJaw(JawControls& jaw, const Arches::Arch& arch, bool visible, bool showWidth33, bool showWidth66);
    /// Fills the four width fields of both jaws from the scene.
    void FillWidths(Geometry::Geometry& scene);

    // The edits behind the slots of both jaws.
    void ChangeForm(bool upper, int index);
    void ChangeVector(bool upper, Vector vector, int component, float sign, double value, bool record);
    void ChangeBoltonDisplay(bool upper, int mode, bool checked);
    void ChangeWidthFlag(bool upper, bool (Geometry::GeometryParameters::*flag), const QCheckBox* box);

    Studies::Study* m_Study = nullptr;
    bool m_Updating = false;
    QToolBox* m_JawToolBox = nullptr;
    QCheckBox* m_ShowBrackets = nullptr;
    QCheckBox* m_ShowArches = nullptr;
    QPushButton* m_CopyToCard = nullptr;
    QPushButton* m_ClipAtMolars = nullptr;
    JawControls m_Jaws[2];
};

} // namespace Tovo::Components
