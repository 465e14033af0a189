/*
 * Builds the dock tab that lists the active scene's groups and meshes and edits the current one's
 * visibility, name, colour, lock, transparency and pose. Update takes the study and fills the
 * controls from its scene, while the slots write the user's changes back to that scene. List rows
 * and scene items are matched by position alone, through the order RowItems produces, so filling,
 * selecting and checking must all use that order. Flags raised while controls are filled keep
 * these changes from returning to the scene as edits. The widgets are made in CreateContents,
 * which may run later than the constructor, so toolbar actions handed over earlier are stored
 * until then.
 */
#include "tovo/components/tabwidgets/Objects3DTabWidget.h"

#include "tovo/applicationsettings/Objects3DTabActionsGenerator.h"
#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/DoubleSpinBox.h"
#include "tovo/components/ListWidget.h"
#include "tovo/components/MakeIcon.h"
#include "tovo/components/Slider.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryGroup.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryParameters.h"
#include "tovo/math/Color.h"
#include "tovo/math/Point.h"
#include "tovo/math/Vector.h"
#include "tovo/studies/Study.h"
#include "tovo/utils/Progress.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidgetItem>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

#include <vector>

namespace Tovo::Components {

namespace {

// These two roles store the colour and lock state a row was drawn with, so that UpdateList can
// compare them with the scene without looking at the icon.
constexpr int ObjectColorRole = Qt::UserRole;
constexpr int ObjectLockedRole = Qt::UserRole + 3;
/// The scene's edit context while this tab is shown.
constexpr int ObjectsEditContext = 6;

/// One row's item of the list: a group or a mesh.
struct RowItem
{
    // Points into the scene and is not owned. The rows are rebuilt for each use rather than kept,
    // so no pointer outlives a change of the scene here.
    Geometry::Moveable* item;
    bool isObject;
    int id;
    std::wstring name;
};

/// The rows in list order: groups first, then meshes.
std::vector<RowItem> RowItems(const Geometry::Geometry& scene)
{
    // The position in this vector is the list row. With 2 groups and 3 meshes, rows 0 and 1 are
    // the groups and rows 2 to 4 the meshes. Members of a group keep their places too, because
    // their rows are hidden rather than left out.
    std::vector<RowItem> rows;
    for (Geometry::GeometryGroup* group : scene.GetGroups())
        rows.push_back({group, false, group->GetId(), group->GetName()});
    for (Geometry::GeometryObject* object : scene.GetObjects())
        rows.push_back({object, true, object->GetObjectId(), object->GetName()});
    return rows;
}

/// A row's icon: the item's colour square (none for a mesh with its own colours), the group
/// picture over it for a group, and the lock picture beside it.
QIcon ObjectRowIcon(const RowItem& row, const QPixmap& lockPicture)
{
    // Twice as wide as high: the left half carries the colour and the right half the lock.
    // ItemDoubleClicked splits the icon at its middle to tell the two apart, so both must change
    // together.
    QPixmap pixmap(128, 64);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // The cast is valid because RowItems sets isObject just for the rows it fills from the mesh
    // list.
    const auto* object = row.isObject ? static_cast<const Geometry::GeometryObject*>(row.item) : nullptr;
    if (!object || !Objects3DTabWidget::HasOwnColours(*object)) {
        const Math::Color& colour = row.item->GetParameters()->color;
        painter.fillRect(QRect(1, 1, 64, 64), QColor(colour.Red255(), colour.Green255(), colour.Blue255()));
    }
    // Drawn after the colour square, since the group picture lies on top of it.
    if (!row.isObject)
        painter.drawPixmap(1, 1, QPixmap(QStringLiteral(":/resources/group.png")));
    // A picture that failed to load is a null pixmap and is skipped, which leaves the right half
    // transparent.
    if (!lockPicture.isNull())
        painter.drawPixmap(65, 1, lockPicture.scaled(64, 64, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    // Painting has to be finished before the pixmap is copied into the icon.
    painter.end();
    return QIcon(pixmap);
}

} // namespace

// The parent doubles as the progress display when it implements that interface; otherwise the cast
// leaves m_Progress null.
Objects3DTabWidget::Objects3DTabWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : TabVisibility(title, parent, flags), m_Progress(dynamic_cast<Utils::Progress*>(parent))
{
    setObjectName("Objects3D");
    setMinimumSize(150, 100);
    CreateContentsNowOrOnFirstUse();
}

// The order matters: the actions come first because the toolbar takes them, and the calls that
// fill or translate the controls come last because they dereference what is created in between.
// Widgets get a Qt parent, which deletes them.
void Objects3DTabWidget::CreateContents()
{
    CreateActions();

    auto* contents = new QWidget(this);
    auto* layout = new QVBoxLayout(contents);
    layout->setContentsMargins(ContentsMargins());
    layout->setSpacing(ContentsSpacing());

    m_List = new ListWidget();
    m_List->setParent(contents);
    m_List->setObjectName("objectsList");
    m_List->setMaximumHeight(5000);
    m_List->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_List->setContextMenuPolicy(Qt::CustomContextMenu);
    m_List->setIconSize(QSize(32, 32));
    m_List->setEnabled(false);
    connect(m_List, &QListWidget::itemChanged, this, &Objects3DTabWidget::ItemChanged);
    connect(m_List, &QListWidget::currentRowChanged, this, &Objects3DTabWidget::CurrentRowChanged);
    connect(m_List, &ListWidget::mouseDoubleClicked, this, &Objects3DTabWidget::ItemDoubleClicked);
    connect(m_List, &QWidget::customContextMenuRequested, this,
            &Objects3DTabWidget::CustomListContextMenuRequestedSlot);

    m_TransparencyBox = new QGroupBox(contents);
    auto* transparencyLayout = new QVBoxLayout(m_TransparencyBox);
    transparencyLayout->setContentsMargins(ContentsMargins());
    transparencyLayout->setSpacing(ContentsSpacing());
    m_Transparency = new Slider(Qt::Horizontal, m_TransparencyBox);
    m_Transparency->setObjectName("transparency");
    m_Transparency->setRange(0, 100);
    // Range and value are set before the signal is connected, so the setup does not reach the
    // slot.
    m_Transparency->setValue(0);
    m_Transparency->setEnabled(false);
    transparencyLayout->addWidget(m_Transparency);
    // The slider has its own valueChanged with a second flag, so the overload must be named; the
    // slot hands that flag on to SetAlpha.
    connect(m_Transparency, qOverload<int, bool>(&Slider::valueChanged), this,
            &Objects3DTabWidget::TransparencySliderValueChangedSlot);

    m_ToolBar = new QToolBar(contents);
    m_ToolBar->setIconSize(QSize(32, 32));
    m_ToolBar->addAction(m_MovementsLock);
    m_ToolBar->addSeparator();
    m_ToolBar->addAction(m_GroupingLock);
    m_ToolBar->addSeparator();
    m_ToolBar->addAction(m_Generated->GetAction("Create nerve"));

    const auto makeButton = [contents](const char* name, bool enabled) {
        auto* button = new QPushButton(contents);
        button->setObjectName(name);
        button->setEnabled(enabled);
        return button;
    };
    m_Split = makeButton("splitObject", false);
    m_Split->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_Split, &QPushButton::clicked, this, &Objects3DTabWidget::SplitObjectClicked);
    m_CancelSplit = makeButton("cancelSplitObject", false);
    m_CancelSplit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_CancelSplit, &QPushButton::clicked, this, &Objects3DTabWidget::CancelSplitObjectClicked);
    m_CreateGroup = new QPushButton(contents);
    m_CreateGroup->setObjectName("createGroup");
    m_CreateGroup->setEnabled(false);
    m_CreateGroup->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Both jaws: the button's checked flag is no jaw flag.
    connect(m_CreateGroup, &QPushButton::clicked, this, [this] { CreateGroupClicked(); });
    m_FindBestOcclusion = new QPushButton(contents);
    m_FindBestOcclusion->setObjectName("findBestOcclusion");
    m_FindBestOcclusion->setEnabled(false);
    m_FindBestOcclusion->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_FindBestOcclusion, &QPushButton::clicked, this, &Objects3DTabWidget::FindBestOcclusionClicked);
    m_ResetTransform = new QPushButton(contents);
    m_ResetTransform->setObjectName("resetTransformation");
    connect(m_ResetTransform, &QPushButton::clicked, this, &Objects3DTabWidget::ResetTransformationsButtonTriggered);
    m_ApplyTransform = makeButton("applyTransformation", true);
    connect(m_ApplyTransform, &QPushButton::clicked, this, &Objects3DTabWidget::ApplyTransformationsButtonTriggered);
    m_ApplyTransformOnAll = makeButton("applyTransformationOnAll", true);
    connect(m_ApplyTransformOnAll, &QPushButton::clicked, this,
            &Objects3DTabWidget::ApplyTransformationsOnAllButtonTriggered);
    m_UsePivot = new QCheckBox(contents);
    m_UsePivot->setObjectName("usePivot");
    // Checked before the connection is made: the slot runs UpdateTransformControls, which needs
    // the spin boxes that are created further down.
    m_UsePivot->setChecked(true);
    connect(m_UsePivot, &QCheckBox::stateChanged, this, &Objects3DTabWidget::UsePivotPointTranslationStateChangedSlot);

    // The boxes show scene translation (-x, z, -y) and rotation (x, -z, y), as a clinician reads
    // the head: X to the patient's left, Y up, Z forward.
    const auto makeBox = [&](QGroupBox*& box, DoubleSpinBox* (&spins)[3], const char* name, float step) {
        box = new QGroupBox(contents);
        auto* form = new QFormLayout(box);
        form->setContentsMargins(ContentsMargins());
        form->setSpacing(ContentsSpacing());
        const char* styles[3] = {"color: rgb(255, 128, 128)", "color: rgb(255, 255, 128)", "color: rgb(128, 128, 255)"};
        const char* axes[3] = {"X", "Y", "Z"};
        for (int axis = 0; axis < 3; ++axis) {
            auto* label = new QLabel(QString::fromLatin1(axes[axis]), box);
            label->setStyleSheet(QString::fromLatin1(styles[axis]));
            spins[axis] = new DoubleSpinBox(box);
            spins[axis]->setObjectName(QString::fromLatin1(name) + QString::fromLatin1(axes[axis]));
            spins[axis]->setRange(-500.0, 500.0);
            spins[axis]->SetValueNoSignal(0.0);
            spins[axis]->setEnabled(false);
            spins[axis]->setFixedWidth(70);
            spins[axis]->setSingleStep(step);
            form->addRow(label, spins[axis]);
            // All six boxes share one slot, which reads them together instead of relying on the
            // value that was sent.
            connect(spins[axis], qOverload<double, bool>(&DoubleSpinBox::valueChanged), this,
                    &Objects3DTabWidget::TransformValueChangedSlot);
        }
    };
    // The steps are read here once, when the contents are created.
    const ApplicationSettings::Settings& settings = ApplicationSettings::Settings::Instance();
    makeBox(m_PanningBox, m_Panning, "panning", settings.GetTranslationStep());
    makeBox(m_RotationBox, m_Rotation, "rotation", settings.GetRotationStep());

    // The large stretch factor gives the spare height to the list, while the controls below keep
    // their natural size.
    layout->addWidget(m_List, 5000);
    layout->addWidget(m_TransparencyBox, 0, Qt::AlignTop);
    layout->addWidget(m_ToolBar, 0, Qt::AlignTop);
    auto* splitRow = new QHBoxLayout;
    splitRow->addWidget(m_Split, 1);
    splitRow->addWidget(m_CancelSplit, 1);
    layout->addLayout(splitRow);
    layout->addWidget(m_CreateGroup, 0, Qt::AlignTop | Qt::AlignHCenter);
    layout->addWidget(m_FindBestOcclusion, 0, Qt::AlignTop | Qt::AlignHCenter);
    layout->addWidget(m_UsePivot, 0, Qt::AlignTop | Qt::AlignHCenter);
    auto* boxes = new QWidget(contents);
    auto* boxesLayout = new QHBoxLayout(boxes);
    boxesLayout->setContentsMargins(ContentsMargins());
    boxesLayout->setSpacing(ContentsSpacing());
    boxesLayout->addWidget(m_RotationBox);
    boxesLayout->addWidget(m_PanningBox);
    layout->addWidget(boxes, 0, Qt::AlignTop);
    layout->addWidget(m_ResetTransform, 0, Qt::AlignTop | Qt::AlignHCenter);
    layout->addWidget(m_ApplyTransform, 0, Qt::AlignTop | Qt::AlignHCenter);
    layout->addWidget(m_ApplyTransformOnAll, 0, Qt::AlignTop | Qt::AlignHCenter);
    setWidget(contents);

    // From here on the widgets and actions all exist, which these calls rely on. Without a scene,
    // UpdateTransformControls leaves the transform controls disabled and the boxes at zero.
    RetranslateUi();
    UpdateLockIcons();
    UpdateTransformControls();
    // Connected once the contents are complete, so visibilityChangedSlot is not called while they
    // are being built.
    connect(this, &QDockWidget::visibilityChanged, this, &Objects3DTabWidget::visibilityChangedSlot);
    ResetAssignToothDialog();
    // Adds the actions AddToolBarActions stored before the contents existed; when it is called
    // later, it adds them itself.
    AddToolBarGroup(m_ToolBar, m_WindowOperations);
}

// Defined in this file, where the action generator's type is complete, as its deletion requires.
Objects3DTabWidget::~Objects3DTabWidget() = default;

void Objects3DTabWidget::CreateActions()
{
    m_Generated = std::make_unique<ApplicationSettings::Objects3DTabActionsGeneratorImpl>(this);
    // Creates an action owned by the tab, stores it in the given member and ties it to its slot.
    // Texts are left to RetranslateUi and the lock icons to UpdateLockIcons.
    const auto make = [this](QAction*& action, const char* name, void (Objects3DTabWidget::*slot)()) {
        action = new QAction(this);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, slot);
    };
    make(m_RemoveHidden, "removeHiddenObjects", &Objects3DTabWidget::RemoveHiddenObjectsActionTriggered);
    make(m_CreateGroupFromVisible, "createGroupFromVisible",
         &Objects3DTabWidget::CreateGroupFromAllVisibleObjectsActionTriggered);
    make(m_FinishNervePoints, "finishNervePoints", &Objects3DTabWidget::FinishSetNerveObjectPointsActionTriggered);
    make(m_MovementsLock, "objectMovementsLock", &Objects3DTabWidget::ObjectMovementsLockActionTriggered);
    make(m_GroupingLock, "objectGroupingLock", &Objects3DTabWidget::ObjectGroupingLockActionTriggered);
    make(m_RemoveSmallObjects, "removeSmallObjects", &Objects3DTabWidget::RemoveSmallObjectsActionTriggered);
    make(m_Optimization, "optimization", &Objects3DTabWidget::OptimizationActionTriggered);
    make(m_ShowMaxillaTeethOnly, "showMaxillaWithTeethOnly", &Objects3DTabWidget::ShowMaxillaWithTeethOnlyActionTriggered);
    make(m_ShowMandibleTeethOnly, "showMandibleWithTeethOnly",
         &Objects3DTabWidget::ShowMandibleWithTeethOnlyActionTriggered);
    make(m_SetNerveDiameter, "setNerveDiameter", &Objects3DTabWidget::SetNerveObjectDiameterActionTriggered);
    make(m_SetNervePoints, "setNervePoints", &Objects3DTabWidget::SetNerveObjectPointsActionTriggered);
}

void Objects3DTabWidget::RetranslateUi()
{
    m_TransparencyBox->setTitle(tr("Transparency"));
    m_PanningBox->setTitle(tr("Object panning"));
    m_RotationBox->setTitle(tr("Object rotation"));
    m_CreateGroup->setText(tr("Create group from visible"));
    m_FindBestOcclusion->setText(tr("Find best occlusion"));
    m_ResetTransform->setText(tr("Reset transformation"));
    m_UsePivot->setText(tr("Use pivot point transformations"));
    m_RemoveHidden->setText(tr("Remove all hidden objects"));
    m_CreateGroupFromVisible->setText(tr("Create group from all visible objects"));
    m_FinishNervePoints->setText(tr("Finish nerve points"));
    m_MovementsLock->setText(tr("Objects movements lock"));
    m_GroupingLock->setText(tr("Objects grouping lock"));
    m_RemoveSmallObjects->setText(tr("Remove small objects"));
    m_Optimization->setText(QStringLiteral("Optimization"));
    m_ShowMaxillaTeethOnly->setText(tr("Show maxilla with teeth only"));
    m_ShowMandibleTeethOnly->setText(tr("Show mandible with teeth only"));
    m_SetNerveDiameter->setText(tr("Set nerve diameter"));
    m_SetNervePoints->setText(tr("Set nerve points"));
    m_Split->setText(tr("Split object"));
    m_CancelSplit->setText(tr("Cancel split object"));
    m_ApplyTransform->setText(tr("Apply transformation"));
    m_ApplyTransformOnAll->setText(tr("Apply transformation on all"));
    // The generated actions take their texts from the tab's translation too.
    for (const char* key :
         {"Change object name", "Change object color", "Remove object", "Duplicate object", "Reverse object",
          "Export object", "Upload object", "Upload object with scan bodies", "Properties", "Add inserts to object",
          "Add abutments to object", "Cut holes by implants", "Cut holes by inserts", "Show all", "Hide all",
          "Change group name", "Change group color", "Remove group (ungroup objects)", "Duplicate group",
          "Reverse group", "Create nerve", "Pick points for closing", "Create closed model from scan",
          "Inverse points"}) {
        // The key serves both to find the action and as the source text for translation, so the
        // two must stay identical. A key the generator does not know gives null and is passed
        // over.
        if (QAction* action = m_Generated->GetAction(key))
            action->setText(tr(key));
    }
}

void Objects3DTabWidget::UpdateLockIcons()
{
    m_MovementsLock->setIcon(MakeIcon(SkinFile(L"toolbar/lock_objects.png")));
    m_GroupingLock->setIcon(MakeIcon(SkinFile(L"toolbar/lock_grouping.png")));
}

void Objects3DTabWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        RetranslateUi();
    TabVisibility::changeEvent(event);
}

// Works before and after the contents are created: the actions are always stored, and put on the
// toolbar at once only if there is one. Otherwise CreateContents adds them from the stored list.
void Objects3DTabWidget::AddToolBarActions(QAction* rotate, QAction* pan, QAction* pivot, QAction* scale)
{
    m_WindowOperations = {rotate, pan, pivot, scale};
    if (HasContents())
        AddToolBarGroup(m_ToolBar, m_WindowOperations);
}

QString Objects3DTabWidget::SkinFile(const wchar_t* name)
{
    return QString::fromStdWString(ApplicationSettings::Settings::Instance().GetLayoutPath(name));
}

// A mesh with texture coordinates or per-mesh primary colours is not shown in its single parameter
// colour, so ObjectRowIcon paints no colour square for it.
bool Objects3DTabWidget::HasOwnColours(const Geometry::GeometryObject& object)
{
    return object.GetTextureCoordinateCount() > 0 || object.GetPrimaryColorCount() > 0;
}

// Asked anew at each use and not cached, so the tab follows a change of the study's active scene.
// Null without a study or an active scene, and the callers test for that.
Geometry::Geometry* Objects3DTabWidget::Scene() const
{
    return m_Study ? m_Study->GetActiveGeometry() : nullptr;
}

Geometry::GeometryObject* Objects3DTabWidget::CurrentObject() const
{
    Geometry::Geometry* scene = Scene();
    return scene ? scene->GetCurrentGeometryObject() : nullptr;
}

Geometry::GeometryGroup* Objects3DTabWidget::CurrentGroup() const
{
    Geometry::Geometry* scene = Scene();
    return scene ? scene->GetCurrentGroup() : nullptr;
}

// Without a scene the answer is false, so a caller that needs a scene must check for one itself.
bool Objects3DTabWidget::IsGroupingLocked() const
{
    Geometry::Geometry* scene = Scene();
    return scene && scene->IsObjectGroupingLocked();
}

// Brings the whole tab in line with the study, which may be null. The pointer is kept, not owned,
// and later slots work on it until the next call.
void Objects3DTabWidget::Update(Studies::Study* study)
{
    m_Study = study;
    Geometry::Geometry* scene = Scene();
    if (!scene) {
        // Clearing the list can change its current row; without the flag, CurrentRowChanged would
        // treat that as a choice by the user.
        m_UpdatingList = true;
        m_List->clear();
        m_UpdatingList = false;
        m_List->setEnabled(false);
        m_Split->setEnabled(false);
        m_CancelSplit->setEnabled(false);
        m_CreateGroup->setEnabled(false);
        m_FindBestOcclusion->setEnabled(false);
        UpdateTransformControls();
        return;
    }
    scene->UseObjectsTab(IsTabVisible());
    // Covers the refill and the row selection below, both of which emit the signals that
    // ItemChanged and CurrentRowChanged listen to. It is lowered once the list is complete.
    m_UpdatingList = true;
    m_CreateGroup->setEnabled(scene->GetVisibleTopLevelItemCount() > 0 && !scene->IsObjectGroupingLocked());
    m_FindBestOcclusion->setEnabled(true);
    // While the scene is in the split pick mode, cancelling takes the place of splitting, so the
    // two buttons are never enabled together. In a comparison study both stay disabled.
    const bool splitting = scene->GetParameters().pickMode == SplitPickMode;
    m_Split->setEnabled(!splitting && !m_Study->IsComparison() && !scene->IsObjectGroupingLocked());
    m_CancelSplit->setEnabled(splitting && !m_Study->IsComparison());
    // Repainting is held back during the refill, so the list is not drawn half filled.
    m_List->setUpdatesEnabled(false);
    UpdateList(*scene);
    // Follows UpdateList because the row must exist; -1 leaves the list without a current row.
    m_List->setCurrentRow(CurrentItemRow(*scene));
    m_List->setEnabled(scene->CanAddViewPoint());
    m_List->setUpdatesEnabled(true);
    m_UpdatingList = false;
    UpdateTransformControls();
}

// Rebuilds the list only if a row differs in visibility, name, colour or lock, or if their number
// changed. An unchanged list keeps its items, which saves drawing the icons again at each update.
void Objects3DTabWidget::UpdateList(Geometry::Geometry& scene)
{
    const std::vector<RowItem> rows = RowItems(scene);
    const int count = static_cast<int>(rows.size());
    bool same = m_List->count() == count;
    // The loop stops at the first difference. It starts only when the counts agree, so item(row)
    // is never null here.
    for (int row = 0; same && row < count; ++row) {
        const QListWidgetItem* item = m_List->item(row);
        Geometry::Moveable* moveable = rows[row].item;
        same = (item->checkState() == Qt::Checked) == moveable->IsVisible() &&
               item->text() == QString::fromStdWString(rows[row].name) &&
               item->data(ObjectColorRole).toUInt() == moveable->GetParameters()->color.ToRGB() &&
               item->data(ObjectLockedRole).toBool() == moveable->IsLocked();
    }
    if (same)
        return;
    m_List->clear();
    const QPixmap locked(SkinFile(L"/toolbar/lock.png"));
    const QPixmap unlocked(SkinFile(L"/toolbar/unlock.png"));
    for (const RowItem& row : rows) {
        const bool isLocked = row.item->IsLocked();
        auto* item = new QListWidgetItem(ObjectRowIcon(row, isLocked ? locked : unlocked), QString::fromStdWString(row.name));
        item->setData(ObjectColorRole, row.item->GetParameters()->color.ToRGB());
        item->setData(ObjectLockedRole, isLocked);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Set before the item joins the list, so setting the check state sends no itemChanged
        // signal.
        item->setCheckState(row.item->IsVisible() ? Qt::Checked : Qt::Unchecked);
        // Groups are set apart from meshes by red italic text.
        if (!row.isObject) {
            item->setForeground(QBrush(QColor(255, 0, 0)));
            QFont font = item->font();
            font.setItalic(true);
            item->setFont(font);
        }
        m_List->addItem(item);
        // Must follow addItem, since hiding has no effect on an item that is in no list. A group
        // id of -1 means the item is in no group; a member is hidden but keeps its row, so that
        // rows still match RowItems.
        item->setHidden(row.item->GetGroupId() != -1);
    }
}

int Objects3DTabWidget::CurrentItemRow(Geometry::Geometry& scene) const
{
    bool isObject = false;
    int id = 0;
    scene.GetCurrentItemId(isObject, id);
    // Without a current item the id just fetched means nothing, so the answer is -1.
    if (!scene.GetCurrentItem())
        return -1;
    const std::vector<RowItem> rows = RowItems(scene);
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        // Kind and id are compared together, because a group and a mesh may carry the same number.
        if (rows[row].isObject == isObject && rows[row].id == id)
            return row;
    }
    return -1;
}

// Refills the slider and the six boxes from the scene's current item. They are editable only if
// the item is visible, its transform could be read and movements are not locked; in other cases
// they are disabled.
void Objects3DTabWidget::UpdateTransformControls()
{
    m_UpdatingTransform = true;
    Math::Point rotation(0.0f, 0.0f, 0.0f);
    Math::Point translation(0.0f, 0.0f, 0.0f);
    int sliderValue = 100;
    bool known = false;
    bool locked = false;
    bool sliderEnabled = false;
    if (Geometry::Geometry* scene = Scene()) {
        locked = scene->IsObjectMovementsLocked();
        if (scene->CanAddViewPoint()) {
            Geometry::Moveable* item = scene->GetCurrentItem();
            // The current mesh is tried first, and a group only if there is no visible current
            // mesh. A hidden item leaves known false, so its pose cannot be edited.
            if (Geometry::GeometryObject* object = scene->GetCurrentGeometryObject(); object && object->IsVisible())
                known = scene->GetObjectTransform(object, rotation, translation);
            else if (Geometry::GeometryGroup* group = scene->GetCurrentGroup(); group && group->IsVisible())
                known = scene->GetGroupTransform(group, rotation, translation);
            if (item && item->IsVisible()) {
                // Alpha from 0 to 1 is shown in percent, so 0.25 puts the slider at 25. The slider
                // does not depend on the movement lock, unlike the pose controls.
                sliderValue = static_cast<int>(100.0f * item->GetParameters()->color.a);
                sliderEnabled = true;
            }
        }
    }
    m_Transparency->setEnabled(sliderEnabled);
    // setValue emits the slider's signals, and without this flag the displayed alpha would be
    // written back to the item.
    m_UpdatingSlider = true;
    m_Transparency->setValue(sliderValue);
    m_UpdatingSlider = false;
    m_MovementsLock->setEnabled(m_Study != nullptr);
    m_GroupingLock->setEnabled(m_Study != nullptr);
    const bool editable = known && !locked;
    for (int axis = 0; axis < 3; ++axis) {
        m_Panning[axis]->setEnabled(editable);
        m_Rotation[axis]->setEnabled(editable);
    }
    m_UsePivot->setEnabled(editable);
    m_ResetTransform->setEnabled(editable);
    m_ApplyTransform->setEnabled(editable);
    m_ApplyTransformOnAll->setEnabled(editable);
    const bool pivot = m_UsePivot->isChecked();
    // Turns scene axes into the order and signs of the boxes; TransformValueChangedSlot holds the
    // exact inverse, so a change here must be mirrored there. A scene translation of (-5, 3, 2) is
    // shown as X 5, Y 2, Z -3.
    const float shownRotation[3] = {rotation.x, -rotation.z, rotation.y};
    const float shownTranslation[3] = {-translation.x, translation.z, -translation.y};
    for (int axis = 0; axis < 3; ++axis) {
        // With the pivot option on, the boxes return to zero at each refresh instead of showing
        // the pose; with it off, they show the item's current values.
        m_Rotation[axis]->SetValueNoSignal(pivot ? 0.0 : shownRotation[axis]);
        m_Panning[axis]->SetValueNoSignal(pivot ? 0.0 : shownTranslation[axis]);
    }
    m_UpdatingTransform = false;
}

void Objects3DTabWidget::ItemChanged(QListWidgetItem* item)
{
    Geometry::Geometry* scene = Scene();
    // Besides check marks, itemChanged reports other edits of an item, and UpdateList causes none
    // that should come through, so the signal is ignored during a refill.
    if (m_UpdatingList || !scene)
        return;
    const std::vector<RowItem> rows = RowItems(*scene);
    const int row = m_List->row(item);
    // The row is checked against the freshly built rows, so a list that no longer matches the
    // scene in length cannot lead past the end.
    if (row >= 0 && row < static_cast<int>(rows.size()))
        rows[row].item->SetVisible(item->checkState() == Qt::Checked, nullptr);
}

void Objects3DTabWidget::CurrentRowChanged(int row)
{
    // The scene's index follows the list order, groups before meshes, so the row is passed on
    // unchanged.
    if (!m_UpdatingList && Scene())
        Scene()->SelectItemByIndex(row);
}

void Objects3DTabWidget::ItemDoubleClicked(QMouseEvent* event)
{
    QListWidgetItem* item = m_List->itemAt(event->pos());
    if (!item)
        return;
    const QRect icon = m_List->GetItemIconRect(item);
    // A double click beside the icon renames. The row may be a group or a mesh, so the actions of
    // both kinds are called, here and for the colour.
    if (!icon.contains(event->pos())) {
        ChangeObjectNameActionTriggered();
        ChangeGroupNameActionTriggered();
    } else if (event->pos().x() < icon.x() + icon.width() / 2) {
        ChangeObjectColorActionTriggered();
        ChangeGroupColorActionTriggered();
    } else {
        ToggleSelectedObjectMovementLock();
    }
}

void Objects3DTabWidget::TransformValueChangedSlot(double, bool record)
{
    Geometry::Geometry* scene = Scene();
    if (m_UpdatingTransform || !scene)
        return;
    // Undoes the mapping of UpdateTransformControls: box Z becomes scene y, and box Y becomes
    // scene z with its sign changed. Boxes reading 10, 20, 30 give the rotation (10, 30, -20).
    const Math::Vector rotation(static_cast<float>(m_Rotation[0]->value()), static_cast<float>(m_Rotation[2]->value()),
                                static_cast<float>(-m_Rotation[1]->value()));
    // Here X and Z change sign and Y does not: boxes reading 5, 2, -3 give the translation (-5, 3,
    // 2).
    const Math::Vector translation(static_cast<float>(-m_Panning[0]->value()),
                                   static_cast<float>(-m_Panning[2]->value()),
                                   static_cast<float>(m_Panning[1]->value()));
    // The scene receives all six values at once, along with the pivot option, which decides
    // whether the boxes were showing a pose or started from zero.
    scene->SetActivePoseValues(rotation, translation, m_UsePivot->isChecked(), record);
}

void Objects3DTabWidget::TransparencySliderValueChangedSlot(int value, bool record)
{
    if (m_UpdatingSlider)
        return;
    // The inverse of the percentage shown by UpdateTransformControls: 40 becomes an alpha of 0.4.
    const float alpha = static_cast<float>(value) / 100.0f;
    // Hidden items are left unchanged, in keeping with the slider being disabled for them.
    if (Geometry::GeometryObject* object = CurrentObject(); object && object->IsVisible())
        object->SetAlpha(alpha, record);
    if (Geometry::GeometryGroup* group = CurrentGroup(); group && group->IsVisible())
        group->SetAlpha(alpha, record);
}

void Objects3DTabWidget::UsePivotPointTranslationStateChangedSlot(int)
{
    // Switching the option changes what the boxes mean, so they are refilled: zeros when it is on,
    // the current pose when it is off.
    UpdateTransformControls();
}

void Objects3DTabWidget::visibilityChangedSlot(bool visible)
{
    // Recorded before the scene is looked up, so that Update later passes on the right state even
    // if no scene is present now.
    SetTabVisible(visible);
    Geometry::Geometry* scene = Scene();
    if (!scene)
        return;
    // The edit context is claimed on showing and left alone on hiding, while the scene is told of
    // both changes.
    if (visible)
        scene->SetKindOfTools(ObjectsEditContext);
    scene->UseObjectsTab(visible);
    m_Study->UpdateDrawing();
}

} // namespace Tovo::Components
