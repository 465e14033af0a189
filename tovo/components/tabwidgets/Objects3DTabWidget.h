#pragma once
// The Objects 3D tab: the meshes and groups of the active scene in a list with their context
// menus, the transparency slider and the numeric move and turn of the current item.
#include "tovo/components/TabVisibility.h"

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QCheckBox;
class QGroupBox;
class QListWidgetItem;
class QMouseEvent;
class QPushButton;
class QToolBar;

namespace Tovo::ApplicationSettings {
class Objects3DTabActionsGenerator;
}
namespace Tovo::Geometry {
class Geometry;
class GeometryGroup;
class GeometryObject;
} // namespace Tovo::Geometry
namespace Tovo::Studies {
class Study;
}
namespace Tovo::Utils {
class Progress;
}

namespace Tovo::Components {

class DoubleSpinBox;
class ListWidget;
class Slider;

/// Keeps no scene data: every slot changes the active scene of the study Update gave it (one
/// undo step each), and the scene's notifications bring Update back, which brings the list and
/// the controls up to date. Rows list the groups first, then the meshes, in the scene's order;
/// a grouped item's row is hidden, so it shows through its outermost group's row.
class Objects3DTabWidget : public TabVisibility
{
    Q_OBJECT
public:
    Objects3DTabWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags);
    ~Objects3DTabWidget() override;

    /// Puts the main window's object-operation actions on the tab's own tool bar (after a
    /// separator when the bar already holds actions); null actions are skipped.
    void AddToolBarActions(QAction* rotate, QAction* pan, QAction* pivot, QAction* scale);
    /// The study the tab shows and edits (may be null): the buttons, the list and its current row.
    void Update(Studies::Study* study);
    /// The transparency slider, the lock actions and the six transform boxes from the current item.
    void UpdateTransformControls();
    /// The skin's icons of the two lock actions.
    void UpdateLockIcons();

    QSize sizeHint() const override { return QSize(150, 0); }
    /// A mesh drawn with its own texture or vertex colours has no single colour to show or change.
    static bool HasOwnColours(const Geometry::GeometryObject& object);

public slots:
    void ChangeObjectNameActionTriggered();
    void ChangeObjectColorActionTriggered();
    void RemoveObjectActionTriggered();
    void DuplicateObjectActionTriggered();
    void ReverseObjectActionTriggered();
    void ChangeGroupNameActionTriggered();
    void ChangeGroupColorActionTriggered();
    void RemoveGroupActionTriggered();
    void DuplicateGroupActionTriggered();
    void ReverseGroupActionTriggered();
    void ExportActionTriggered();
    void UploadActionTriggered();
    void UploadWithScanBodiesActionTriggered();
    void AddInsertsToObjectTriggered();
    void AddAbutmentsToObjectTriggered();
    void CutObjectByImplantsTriggered();
    void CutObjectByInsertsTriggered();
    void ShowAllActionTriggered();
    void HideAllActionTriggered();
    void CreateNerveObjectActionTriggered();
    void ShowObjectPropertiesActionTriggered();
    void RemoveHiddenObjectsActionTriggered();
    void CreateGroupFromAllVisibleObjectsActionTriggered();
    void FinishSetNerveObjectPointsActionTriggered();
    void ObjectMovementsLockActionTriggered();
    void ObjectGroupingLockActionTriggered();
    void RemoveSmallObjectsActionTriggered();
    /// Asks the optimisation settings and optimises the current object with them.
    void OptimizationActionTriggered();
    /// Enters the split pick mode: the next click on a mesh splits it there.
    void SplitObjectClicked();
    void CancelSplitObjectClicked();
    /// Bakes the current item's placement into its vertices.
    void ApplyTransformationsButtonTriggered();
    /// Bakes every object's placement into its vertices.
    void ApplyTransformationsOnAllButtonTriggered();
    /// Asks the diameter of the current drawn nerve.
    void SetNerveObjectDiameterActionTriggered();
    /// Goes on picking the points of the current drawn nerve.
    void SetNerveObjectPointsActionTriggered();
    /// Starts picking the three points on the current object that set the base of its closed
    /// copy.
    void PickIntraoralPointsActionTriggered();
    /// Closes the current object, an open scan, along its three picked points and adds the
    /// closed copy as a new object in one undo step; tells the user when none could be made.
    void CreateIntraoralActionTriggered();
    /// Swaps the first two picked points of the current object (the base of its closed copy
    /// turns to the other side).
    void InverseIntraoralPointsActionTriggered();
    /// Asks which stock tooth to import and imports it into the active scene under the next
    /// free object id of its code.
    void AddPhantomTeeth();
    /// Asks which tooth the current object is and gives it that tooth's name and object id.
    void AsignObjectAsToothActionTriggered();
    /// Offers every tooth to the assignment again.
    void ResetAssignToothDialog();
    /// Groups the visible top-level items, the ungrouped meshes of the jaws the flags select,
    /// asking first whether differing placements are baked into the vertices.
    void CreateGroupClicked(bool maxilla = true, bool mandible = true);
    /// Asks which jaw the best-occlusion search moves and how, then runs it.
    void FindBestOcclusionClicked();
    void ResetTransformationsButtonTriggered();
    /// Shows the ungrouped meshes of the upper jaw and its teeth only.
    void ShowMaxillaWithTeethOnlyActionTriggered();
    /// Shows the ungrouped meshes of the lower jaw and its teeth only.
    void ShowMandibleWithTeethOnlyActionTriggered();
    /// Moves the mandible one millimetre towards the maxilla unless the jaws touch; not recorded.
    void MoveUpToFirstContact();
    /// Locks the current item against movement, or unlocks it; one undo step.
    void ToggleSelectedObjectMovementLock();

private slots:
    void ItemChanged(QListWidgetItem* item);
    void CurrentRowChanged(int row);
    void ItemDoubleClicked(QMouseEvent* event);
    void CustomListContextMenuRequestedSlot(const QPoint& position);
    void TransformValueChangedSlot(double value, bool record);
    void TransparencySliderValueChangedSlot(int value, bool record);
    void UsePivotPointTranslationStateChangedSlot(int state);
    void visibilityChangedSlot(bool visible);

protected:
    void changeEvent(QEvent* event) override;

private:
    void CreateContents() override;
    /// The scene's pick mode while the next click on a mesh splits it.
    static constexpr int SplitPickMode = 6;
    /// The file of the current skin with this name.
    static QString SkinFile(const wchar_t* name);
    void CreateActions();
    void RetranslateUi();
    /// Rebuilds the rows when some row differs from its item.
    void UpdateList(Geometry::Geometry& scene);
    /// The scene's current item's row (-1 when none matches).
    int CurrentItemRow(Geometry::Geometry& scene) const;
    /// The active scene of the study, null without one.
    Geometry::Geometry* Scene() const;
    Geometry::GeometryObject* CurrentObject() const;
    // Runs one change of the current object by the implants' layers (the scene's cut or add
    // command, which fills the unchanged implants) and tells the user what failed: nothing made,
    // or the implants whose layer could not be cut (cutting) or added.
    void ChangeObjectByImplants(const std::function<bool(Geometry::Geometry&, std::vector<int>*)>& command, bool cutting);
    Geometry::GeometryGroup* CurrentGroup() const;
    /// Whether the grouping lock of the active scene is closed.
    bool IsGroupingLocked() const;
    /// Asks the password of a lock in force, or sets a new lock (grouping or movements).
    void LockActionTriggered(bool grouping);

    Studies::Study* m_Study = nullptr;
    Utils::Progress* m_Progress = nullptr;
    bool m_UpdatingList = false;
    bool m_UpdatingSlider = false;
    bool m_UpdatingTransform = false;
    /// The tooth table indices the assignment still offers, ascending.
    std::vector<int> m_FreeToothIndices;

    std::unique_ptr<ApplicationSettings::Objects3DTabActionsGenerator> m_Generated;
    ListWidget* m_List = nullptr;
    QGroupBox* m_TransparencyBox = nullptr;
    Slider* m_Transparency = nullptr;
    QToolBar* m_ToolBar = nullptr;
    /// The main window's object operations at the end of the tool bar.
    QList<QAction*> m_WindowOperations;
    QPushButton* m_Split = nullptr;
    QPushButton* m_CancelSplit = nullptr;
    QPushButton* m_CreateGroup = nullptr;
    QPushButton* m_FindBestOcclusion = nullptr;
    QPushButton* m_ResetTransform = nullptr;
    QPushButton* m_ApplyTransform = nullptr;
    QPushButton* m_ApplyTransformOnAll = nullptr;
    QCheckBox* m_UsePivot = nullptr;
    QGroupBox* m_PanningBox = nullptr;
    QGroupBox* m_RotationBox = nullptr;
    DoubleSpinBox* m_Panning[3] = {};
    DoubleSpinBox* m_Rotation[3] = {};

    QAction* m_RemoveHidden = nullptr;
    QAction* m_CreateGroupFromVisible = nullptr;
    QAction* m_FinishNervePoints = nullptr;
    QAction* m_MovementsLock = nullptr;
    QAction* m_GroupingLock = nullptr;
    QAction* m_RemoveSmallObjects = nullptr;
    QAction* m_Optimization = nullptr;
    QAction* m_ShowMaxillaTeethOnly = nullptr;
    QAction* m_ShowMandibleTeethOnly = nullptr;
    QAction* m_SetNerveDiameter = nullptr;
    QAction* m_SetNervePoints = nullptr;
};

} // namespace Tovo::Components
