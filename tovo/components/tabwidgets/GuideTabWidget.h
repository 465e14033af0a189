#pragma once
// A dock tab that leads the user through a case step by step, one page per step: the data, the
// volume, the orientation, the bases, the jaws, tidying up, splitting, the occlusion and the
// measurements. Choosing a page prepares its step: the tab the step works in comes to the front,
// the main window's layout and view switches are set and the step's picking starts.
#include "tovo/components/TabVisibility.h"

#include <array>

class QPushButton;
class QTabWidget;

namespace Tovo::Geometry {
class Geometry;
}
namespace Tovo::Studies {
class Study;
}

namespace Tovo::Components {

class GuideTabWidget : public TabVisibility
{
    Q_OBJECT
public:
    static constexpr int StepCount = 9;

    /// parent: the main window, whose actions and dock tabs the steps use.
    GuideTabWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags);

    /// Stores the study (or null); a step that needs a volume or 3D objects the study lacks
    /// cannot be chosen.
    void SetStudy(Studies::Study* study);
    QTabWidget* GetPages() const { return m_Pages; }
    /// The page index of step 0-8.
    int GetStepPage(int step) const { return m_StepPages[static_cast<std::size_t>(step)]; }
    bool IsStepEnabled(int step) const { return m_StepEnabled[static_cast<std::size_t>(step)]; }

public slots:
    /// Prepares the step of the chosen page.
    void TabWidgetCurrentChanged(int nIndex);
    void OpenDICOMSButtonClickedSlot();
    void OpenTOVOButtonClickedSlot();
    /// The surgery tab to the front, the one-view layout, and the cutting polyline started.
    void OpenRemoveBasesButtonClickedSlot();
    void MaxillaButtonClickedSlot();
    void MandibleButtonClickedSlot();
    /// Every hidden top-level mesh removed, as one undo step (none when nothing is hidden).
    void RemoveHiddenObjectsButtonClickedSlot();
    void OclussionButtonClickedSlot();
    /// Pick mode 6: the next mesh point splits its mesh (entering the mode is one undo step).
    void SplitObjectButtonClickedSlot();
    void visibilityChangedSlot(bool bVisible);

protected:
    void changeEvent(QEvent* event) override;

private:
    /// The study's active scene; null without one.
    Geometry::Geometry* Scene() const;
    /// The main window's action of this generator key; null when it has none.
    QAction* Action(const char* key) const;
    /// Triggers the action (when the window has it).
    void Trigger(const char* key) const;
    /// Triggers a checkable action only when its check differs from checked.
    void SetChecked(const char* key, bool checked) const;
    void Retranslate();

    Studies::Study* m_Study = nullptr;
    QWidget* m_MainWindow;
    QTabWidget* m_Pages;
    std::array<int, StepCount> m_StepPages{};
    std::array<bool, StepCount> m_StepEnabled{};
    QPushButton* m_OpenDicom;
    QPushButton* m_OpenModel;
    QPushButton* m_RemoveBases;
    QPushButton* m_Maxilla;
    QPushButton* m_Mandible;
    QPushButton* m_RemoveHidden;
    QPushButton* m_Split;
    QPushButton* m_Occlusion;
    std::array<QWidget*, StepCount> m_PageWidgets{};
};

} // namespace Tovo::Components
