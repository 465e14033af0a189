#pragma once
// The Orientation tab: turns the whole scene by the Frankfort plane of four picked points, or
// makes the current 3D view's rotation the head's natural position.
#include "tovo/components/TabVisibility.h"

class QComboBox;
class QGroupBox;
class QPushButton;
class QStackedWidget;

namespace Tovo::Studies {
class Study;
}

namespace Tovo::Components {

/// Keeps no orientation data: the pick mode and the picked points live in the active scene, and
/// every change is the scene's own undo step. SetStudy is the only refresh.
class OrientationTabWidget : public TabVisibility
{
    Q_OBJECT
public:
    OrientationTabWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags);

    /// The study (or null): enables the buttons by the scene's pick mode and its picked points.
    void SetStudy(Studies::Study* study);

signals:
    /// Asks the main window to make the current view's rotation the scene's orientation, turned
    /// by yAngle degrees about the vertical.
    void SetNaturalHeadPositioningFromCurrentView(float yAngle);

public slots:
    void PickFrankfurtPointsButtonClickedSlot();
    void DonePickFrankfurtPointsButtonClickedSlot();
    void CancelPickFrankfurtPointsButtonClickedSlot();
    void FrankfortMethodIndexChangedSlot(int index);
    void visibilityChangedSlot(bool visible);
    void SetNaturalHeadPositioningFromFront();
    void SetNaturalHeadPositioningFromLeft();
    void SetNaturalHeadPositioningFromRight();

protected:
    void changeEvent(QEvent* event) override;

private:
    void CreateContents() override;
    void Retranslate();

    Studies::Study* m_Study = nullptr;
    QComboBox* m_Method = nullptr;
    QStackedWidget* m_Pictures = nullptr;
    QPushButton* m_Pick = nullptr;
    QPushButton* m_Cancel = nullptr;
    QPushButton* m_Done = nullptr;
    QGroupBox* m_Natural = nullptr;
    QPushButton* m_Front = nullptr;
    QPushButton* m_Left = nullptr;
    QPushButton* m_Right = nullptr;
};

} // namespace Tovo::Components
