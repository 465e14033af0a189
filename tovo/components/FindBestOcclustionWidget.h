#pragma once
// The "Find best occlusion tool" dialog: which jaw object or group the best-occlusion search
// moves, which translation and rotation axes it tries and with how many steps of what size.
#include "tovo/geometry/FindBestOcclusionParameters.h"

#include <QDialog>

#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace Tovo::Geometry {
class Geometry;
}

namespace Tovo::Components {

class DoubleSpinBox;

/// Holds the choice only; the caller hands GetParameters to the scene's search when the dialog
/// is accepted ("Calculate").
class FindBestOcclustionWidget : public QDialog
{
    Q_OBJECT
public:
    explicit FindBestOcclustionWidget(QWidget* parent);

    /// Lists the top-level groups that hold a jaw object and the ungrouped jaw objects of the
    /// scene (nothing for null).
    void SetGeometry(Geometry::Geometry* scene);
    /// The search the controls describe; item id 0 when nothing can be moved.
    Geometry::FindBestOcclusionParameters GetParameters() const;

    QComboBox* GetObjectBox() const { return m_Object; }
    QCheckBox* GetUseTranslation() const { return m_UseTranslation; }
    QCheckBox* GetUseRotation() const { return m_UseRotation; }
    /// The translation (0-2) or rotation (3-5) axis box of x, y, z.
    QCheckBox* GetAxis(int index) const { return m_Axes[index]; }
    QSpinBox* GetTranslationSteps() const { return m_TranslationSteps; }
    QSpinBox* GetRotationSteps() const { return m_RotationSteps; }
    DoubleSpinBox* GetTranslationStepSize() const { return m_TranslationStep; }
    DoubleSpinBox* GetRotationStepSize() const { return m_RotationStep; }
    QLabel* GetStepCountLabel() const { return m_StepCount; }
    QPushButton* GetCalculateButton() const { return m_Calculate; }

private slots:
    void stateChangedSlot(int state);
    void valueChangedSlot(int value);
    void CalculateClickSlot();

private:
    /// Enables the axis controls by their switches, counts the trial positions and enables
    /// "Calculate" when there is something to try and something to move.
    void UpdateState();

    /// (is group, id) of each object-box item.
    std::vector<std::pair<bool, int>> m_Entries;
    QComboBox* m_Object = nullptr;
    QCheckBox* m_UseTranslation = nullptr;
    QCheckBox* m_UseRotation = nullptr;
    QCheckBox* m_Axes[6] = {};
    QSpinBox* m_TranslationSteps = nullptr;
    DoubleSpinBox* m_TranslationStep = nullptr;
    QSpinBox* m_RotationSteps = nullptr;
    DoubleSpinBox* m_RotationStep = nullptr;
    QLabel* m_StepCount = nullptr;
    QPushButton* m_Calculate = nullptr;
};

} // namespace Tovo::Components
