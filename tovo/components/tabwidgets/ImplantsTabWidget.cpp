/*
 * Keeps a dock tab's list of implants and its switches in step with the active scene of a study,
 * and turns the user's clicks into calls on that scene. SetStudy pushes state from the scene into
 * the widgets, and the slots carry changes back. m_Updating separates the two directions: while it
 * is set, the list and check box slots return at once, so filling a widget does not write to the
 * scene. Adding, replacing and editing an implant run through dialogs that are created on first
 * use and report back through their accepted signal. The contents may be built later than the tab
 * itself, so what arrives early, such as the toolbar's window actions, is stored until then.
 */
#include "tovo/components/tabwidgets/ImplantsTabWidget.h"

#include "tovo/applicationsettings/ImplantsTabActionsGenerator.h"
#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/ImplantsCreatorDialog.h"
#include "tovo/components/ImplantsLibraryDialog.h"
#include "tovo/components/ListWidget.h"
#include "tovo/components/MakeIcon.h"
#include "tovo/components/PasswordDialog.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/history/CommandsSet.h"
#include "tovo/implants/Implant.h"
#include "tovo/implants/ImplantLayer.h"
#include "tovo/implants/ImplantSettings.h"
#include "tovo/implants/ImplantsLibrary.h"
#include "tovo/math/Color.h"
#include "tovo/math/Matrix.h"
#include "tovo/studies/Study.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QListWidgetItem>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QToolBar>
#include <QVBoxLayout>

namespace Tovo::Components {

namespace {

// ColorRole and LockedRole hold the values a row's icon was painted from. An icon cannot be
// compared with an implant, so ImplantItemDiffers reads these instead.
constexpr int ColorRole = Qt::UserRole;
// The scene's edit context of the Implants tab.
constexpr int ImplantsEditContext = 5;
constexpr int LockedRole = Qt::UserRole + 1;

// Settings works with wide standard strings and the widgets with QString, so the name is converted
// on the way in and the path on the way out.
QString LayoutPath(const QString& name)
{
    return QString::fromStdWString(
        ApplicationSettings::Settings::Instance().GetLayoutPath(name.toStdWString()));
}

/// A row's icon: the implant's colour and, beside it, its lock picture.
QIcon RowIcon(const Math::Color& colour, const QPixmap& lockPicture)
{
    // The picture is twice as wide as high, so each half is a square: the colour on the left, the
    // lock on the right. ImplantsItemDoubleClicked relies on this split. A new QPixmap holds
    // undefined pixels, hence the transparent fill before painting.
    QPixmap pixmap(128, 64);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.fillRect(QRect(1, 1, 64, 64), QColor(colour.Red255(), colour.Green255(), colour.Blue255()));
    // A lock picture that could not be loaded is null; its half then stays transparent and the
    // colour is still shown.
    if (!lockPicture.isNull())
        painter.drawPixmap(65, 1, lockPicture.scaled(64, 64, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    // Painting has to end before the pixmap is copied into the icon.
    painter.end();
    return QIcon(pixmap);
}

} // namespace

ImplantsTabWidget::ImplantsTabWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : TabVisibility(title, parent, flags), m_MainWindow(parent)
{
    setObjectName("Implants");
    setMinimumSize(150, 100);
    // Called from this constructor's body and not from the base class's, where a virtual call
    // could not yet reach this class.
    CreateContentsNowOrOnFirstUse();
}

void ImplantsTabWidget::CreateContents()
{
    m_Disclaimer = tr(
        "THIS DATA IS PROVIDED \"AS IS\" AND WITHOUT WARRANTIES AS TO PERFORMANCE, ACCURACY, OR MERCHANTABILITY. "
        "THE SELLER'S SALESPERSONS MAY HAVE MADE STATEMENTS ABOUT THIS DATA. ANY SUCH STATEMENTS DO NOT CONSTITUTE "
        "WARRANTIES AND SHALL NOT BE RELIED ON BY USER IN DECIDING WHETHER TO USE THIS DATA.\n\n"
        "THIS DATA IS PROVIDED WITHOUT ANY EXPRESSED OR IMPLIED WARRANTIES WHATSOEVER. BECAUSE OF THE DIVERSITY OF "
        "CONDITIONS AND HARDWARE UNDER WHICH THIS DATA MAY BE USED, NO WARRANTY OF FITNESS FOR A PARTICULAR PURPOSE "
        "IS OFFERED. THE USER IS ADVISED TO TEST THE DATA THOROUGHLY BEFORE RELYING ON IT. THE USER MUST ASSUME THE "
        "ENTIRE RISK OF USING THIS DATA AND ACCEPTS IT \"WITH ALL ITS FAULTS\". THE USER MUST ASSUME THE ENTIRE RISK "
        "OF USING THE PROGRAM");
    connect(this, &QDockWidget::visibilityChanged, this, &ImplantsTabWidget::visibilityChangedSlot);
    // The actions come first because the toolbar below takes pointers to them.
    CreateActions();

    auto* contents = new QWidget(this);
    auto* layout = new QVBoxLayout(contents);
    layout->setContentsMargins(ContentsMargins());
    layout->setSpacing(ContentsSpacing());

    // The four display switches follow the scene but are not offered to the user.
    m_HiddenGroup = new QGroupBox(contents);
    auto* hiddenLayout = new QVBoxLayout(m_HiddenGroup);
    hiddenLayout->setContentsMargins(ContentsMargins());
    hiddenLayout->setSpacing(ContentsSpacing());
    // Takes the member pointer by reference, so the new box is stored in the member itself. The
    // object name is a fixed identifier and is not translated; the visible text comes from
    // Retranslate.
    const auto addBox = [&](QCheckBox*& box, const char* name, void (ImplantsTabWidget::*slot)(int)) {
        box = new QCheckBox(m_HiddenGroup);
        box->setObjectName(name);
        hiddenLayout->addWidget(box);
        connect(box, &QCheckBox::stateChanged, this, slot);
    };
    addBox(m_ShowImplants, "showImplants", &ImplantsTabWidget::ShowImplantsCheckBoxStateChangedSlot);
    addBox(m_ShowAbutments, "showAbutments", &ImplantsTabWidget::ShowAbutmentsCheckBoxStateChangedSlot);
    addBox(m_ShowInserts, "showInserts", &ImplantsTabWidget::ShowInsertsCheckBoxStateChangedSlot);
    addBox(m_ShowSleeves, "showSleeves", &ImplantsTabWidget::ShowSleevesCheckBoxStateChangedSlot);
    layout->addWidget(m_HiddenGroup);
    // An explicit hide stays in force when the parent is shown later, so the group does not
    // reappear with the tab.
    m_HiddenGroup->hide();

    m_ShowSafetyZones = new QCheckBox(contents);
    m_ShowSafetyZones->setObjectName("showSafetyZones");
    connect(m_ShowSafetyZones, &QCheckBox::stateChanged, this,
            &ImplantsTabWidget::ShowImplantsSafetyZonesCheckBoxStateChangedSlot);
    layout->addWidget(m_ShowSafetyZones);

    m_ToolBar = new QToolBar(contents);
    m_ToolBar->setIconSize(QSize(32, 32));
    m_ToolBar->addAction(m_AddImplant);
    m_ToolBar->addSeparator();
    m_ToolBar->addAction(m_OpenLibrary);
    m_ToolBar->addSeparator();
    m_ToolBar->addAction(m_LockImplants);
    // The import action comes from the generator and may be null, in which case its separator is
    // left out as well.
    if (m_ImportScanBodies) {
        m_ToolBar->addSeparator();
        m_ToolBar->addAction(m_ImportScanBodies);
    }

    m_List = new ListWidget();
    m_List->setParent(contents);
    m_List->setObjectName("implantsList");
    m_List->setMinimumHeight(50);
    m_List->setMaximumHeight(5000);
    m_List->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The list stays disabled until SetStudy finds a scene whose implants are not locked.
    m_List->setEnabled(false);
    m_List->setIconSize(QSize(32, 32));
    m_List->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_List, &QListWidget::itemChanged, this, &ImplantsTabWidget::ImplantsItemChanged);
    connect(m_List, &QListWidget::currentRowChanged, this, &ImplantsTabWidget::ImplantsCurrentRowChanged);
    connect(m_List, &QWidget::customContextMenuRequested, this,
            &ImplantsTabWidget::ImplantsCustomContextMenuRequestedSlot);
    connect(m_List, &ListWidget::mouseDoubleClicked, this, &ImplantsTabWidget::ImplantsItemDoubleClicked);

    layout->addWidget(m_ToolBar);
    // The large stretch factor gives the list the spare height; the toolbar and the two groups
    // have none and keep their own size.
    layout->addWidget(m_List, 5000);
    CreateAbutmentGroup(contents);
    CreateScanBodyGroup(contents);
    layout->addWidget(m_AbutmentGroup);
    layout->addWidget(m_ScanBodyGroup);
    m_AbutmentGroup->setEnabled(false);
    m_ScanBodyGroup->setEnabled(false);
    setWidget(contents);

    // Texts and icons are set once all widgets exist, by the same functions that can renew them
    // later, so no text has to be kept in two places.
    Retranslate();
    UpdateIcons();
    // Adds the actions that AddToolBarActions may have stored before the toolbar existed.
    AddToolBarGroup(m_ToolBar, m_WindowOperations);
}

ImplantsTabWidget::~ImplantsTabWidget() = default;

void ImplantsTabWidget::CreateActions()
{
    // Each action is a child of the tab, which deletes it, and reaches its slot by the triggered
    // signal. The slots take no argument, so the signal's checked flag is dropped.
    const auto make = [this](QAction*& action, const char* name, void (ImplantsTabWidget::*slot)()) {
        action = new QAction(this);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, slot);
    };
    make(m_OpenLibrary, "openImplantsLibrary", &ImplantsTabWidget::OpenImplantsLibraryActionTriggered);
    make(m_AddImplant, "addImplant", &ImplantsTabWidget::AddImplantActionTriggered);
    make(m_Remove, "removeImplant", &ImplantsTabWidget::RemoveImplantFromListActionTriggered);
    make(m_ImportToLibrary, "importImplantToLibrary", &ImplantsTabWidget::ImportImplantToLibraryActionTriggered);
    make(m_ChangeName, "changeImplantName", &ImplantsTabWidget::ChangeImplantNameFromListActionTriggered);
    make(m_ChangeColor, "changeImplantColor", &ImplantsTabWidget::ChangeImplantColorActionTriggered);
    make(m_Replace, "replaceImplant", &ImplantsTabWidget::ReplaceImplantFromListActionTriggered);
    make(m_Edit, "editImplant", &ImplantsTabWidget::EditImplantFromListActionTriggered);
    make(m_LockImplants, "lockImplants", &ImplantsTabWidget::LockImplantsActionTriggered);
    make(m_SetLeading, "setLeading", &ImplantsTabWidget::SetLeadingActionTriggered);
    make(m_MakeParallel, "makeParallel", &ImplantsTabWidget::AlignToLeadingActionTriggered);
    make(m_SetLeadingAbutment, "setLeadingAbutment", &ImplantsTabWidget::SetLeadingAbutmentActionTriggered);
    make(m_MakeAbutmentParallel, "makeAbutmentParallel", &ImplantsTabWidget::AlignAbutmentToLeadingActionTriggered);
    make(m_SetMandibular, "setMandibular", &ImplantsTabWidget::SetAsMandibularActionTriggered);
    make(m_SetMaxillary, "setMaxillary", &ImplantsTabWidget::SetAsMaxillaryActionTriggered);
    make(m_Duplicate, "duplicateImplant", &ImplantsTabWidget::DuplicateImplantActionTriggered);
    make(m_UploadSleeve, "uploadSleeve", &ImplantsTabWidget::UploadSleeveActionTriggered);
    make(m_UploadInsert, "uploadInsert", &ImplantsTabWidget::UploadInsertActionTriggered);
    // The generator's actions stay with the tab, named by their keys.
    const ApplicationSettings::ImplantsTabActionsGeneratorImpl generator(this);
    // These three may be null, so the code that uses them, such as Retranslate and UpdateIcons,
    // checks them first. The actions made above always exist and need no check.
    m_ImportScanBodies = generator.GetAction("Import scan bodies");
    m_AddScanBody = generator.GetAction("Add scan body");
    m_RemoveScanBody = generator.GetAction("Remove scan body");
}

void ImplantsTabWidget::Retranslate()
{
    m_OpenLibrary->setText(tr("Open implants library"));
    m_AddImplant->setText(tr("Add implant"));
    m_Remove->setText(tr("Remove"));
    m_ImportToLibrary->setText(tr("Import selected implant to library"));
    m_ChangeName->setText(tr("Change name"));
    m_ChangeColor->setText(tr("Change color"));
    m_Replace->setText(tr("Replace"));
    m_Edit->setText(tr("Edit"));
    m_LockImplants->setText(tr("Lock implants"));
    m_SetLeading->setText(tr("Set leading"));
    m_MakeParallel->setText(tr("Make parallel to leading"));
    m_SetLeadingAbutment->setText(tr("Set leading (Abutment)"));
    m_MakeAbutmentParallel->setText(tr("Make parallel to leading (Abutment)"));
    m_SetMandibular->setText(tr("Set as mandibular"));
    m_SetMaxillary->setText(tr("Set as maxillary"));
    m_Duplicate->setText(tr("Duplicate"));
    m_UploadSleeve->setText(tr("Upload sleeve"));
    m_UploadInsert->setText(tr("Upload insert"));
    m_ShowImplants->setText(tr("Show implants"));
    m_ShowAbutments->setText(tr("Show abutments"));
    m_ShowInserts->setText(tr("Show inserts"));
    m_ShowSleeves->setText(tr("Show sleeves"));
    m_ShowSafetyZones->setText(tr("Show implants safety zones"));
    if (m_ImportScanBodies)
        m_ImportScanBodies->setText(tr("Import scan bodies"));
    if (m_AddScanBody)
        m_AddScanBody->setText(tr("Add scan body"));
    if (m_RemoveScanBody)
        m_RemoveScanBody->setText(tr("Remove scan body"));
    // The library dialog exists only after its first use. It is a window of its own, so its texts
    // are renewed from here.
    if (m_LibraryDialog)
        m_LibraryDialog->Retranslate();
}

void ImplantsTabWidget::UpdateIcons()
{
    // Looks the paths up anew on each call. Only the actions that sit on the toolbar get a
    // picture.
    m_AddImplant->setIcon(MakeIcon(LayoutPath("toolbar/addimplant.png")));
    m_OpenLibrary->setIcon(MakeIcon(LayoutPath("toolbar/implantslibrary.png")));
    m_LockImplants->setIcon(MakeIcon(LayoutPath("toolbar/lock_implants.png")));
    if (m_ImportScanBodies)
        m_ImportScanBodies->setIcon(MakeIcon(LayoutPath("toolbar/import-scan-bodies.png")));
}

void ImplantsTabWidget::changeEvent(QEvent* event)
{
    // Qt sends this event when a translator is installed or removed. The base class gets the event
    // in either case.
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    TabVisibility::changeEvent(event);
}

// Works in either order with CreateContents: before it, the actions are only stored and
// CreateContents adds them; after it, they go straight onto the toolbar.
void ImplantsTabWidget::AddToolBarActions(QAction* rotate, QAction* pan, QAction* pivot)
{
    m_WindowOperations = {rotate, pan, pivot};
    if (HasContents())
        AddToolBarGroup(m_ToolBar, m_WindowOperations);
}

// Null without a study, and callers must expect null from a study as well. The scene is asked for
// on every call and not cached, because the study's active scene can change.
Geometry::Geometry* ImplantsTabWidget::Scene() const
{
    return m_Study ? m_Study->GetActiveGeometry() : nullptr;
}

Implants::Implant* ImplantsTabWidget::CurrentImplant() const
{
    Geometry::Geometry* scene = Scene();
    return scene ? scene->GetCurrentImplant() : nullptr;
}

// Builds the text of a row, which is also what ImplantItemDiffers compares, so whatever appears
// here triggers a rebuild of the list when it changes. For tooth 36, position 0, radii 2.05 and
// 1.5 and height 10 the lines are "Tooth: 36", the name followed by "(1)", and "(4.10 × 10.00 ×
// 3.00)". A negative tooth number is shown as "-".
QString ImplantsTabWidget::GetImplantText(const Implants::Implant& implant, int position)
{
    const int tooth = implant.GetImplantParameters().toothNumber;
    QString text = tr("Tooth") + QString(": %1\n").arg(tooth < 0 ? QStringLiteral("-") : QString::number(tooth));
    // The name is joined with + and not passed through arg, so a percent sign in it cannot be
    // taken for a place marker.
    text += QString::fromStdWString(implant.GetName()) + " (" + QString::number(position + 1) + ")";
    // Radii are doubled to show diameters. The marker %4 occurs twice and one arg call fills both
    // with the multiplication sign.
    text += QString("\n(%1 %4 %2 %4 %3)")
                .arg(2.0 * implant.GetFirstRadius(), 0, 'f', 2)
                .arg(implant.GetImplantHeight(false), 0, 'f', 2)
                .arg(2.0 * implant.GetLastRadius(), 0, 'f', 2)
                .arg(QChar(0x00D7));
    if (implant.IsLeading())
        text += " (" + tr("Leading") + ")";
    return text;
}

// Brings the whole tab in line with the study, which may be null. It can be called again for the
// same study to refresh the tab; only a change of study leads to the visibility step at the end.
void ImplantsTabWidget::SetStudy(Studies::Study* study, bool sliceViewFocused)
{
    // Has to be worked out before m_Study is overwritten, as the last step needs to know whether
    // the study changed.
    const bool newStudy = study != m_Study;
    m_Study = study;
    // setChecked emits stateChanged whenever the value differs. Without the guard, loading the
    // flags of one scene would call the setters of that scene again.
    m_Updating = true;
    m_List->setEnabled(false);
    m_List->setUpdatesEnabled(false);
    bool listEnabled = false;
    if (Geometry::Geometry* scene = Scene()) {
        // A lock on the implants disables both the list and the add action, while the lock action
        // itself stays available so that the lock can be lifted.
        listEnabled = !scene->IsImplantsLocked();
        m_List->setEnabled(listEnabled);
        UpdateImplantsList();
        const Geometry::GeometryParameters& shown = scene->GetParameters();
        m_ShowImplants->setChecked(shown.showImplants);
        m_ShowAbutments->setChecked(shown.showAbutments);
        m_ShowInserts->setChecked(shown.showInserts);
        m_ShowSleeves->setChecked(shown.showSleeves);
        m_ShowSafetyZones->setChecked(shown.showImplantsSafetyZones);
        Implants::Implant* implant = scene->GetCurrentImplant();
        // Each step may yield null: no current implant, an implant without a definition, or a
        // definition without the layer. The two groups are then disabled.
        const Implants::ImplantSettings* definition = implant ? implant->GetDefinition() : nullptr;
        const Implants::ImplantLayer* abutment = definition ? definition->GetLayer(1) : nullptr;
        const Implants::ImplantLayer* scanBody = definition ? definition->GetLayer(11) : nullptr;
        m_AbutmentGroup->setEnabled(abutment != nullptr);
        if (abutment) {
            m_GroupShowAbutments->setChecked(shown.showAbutments);
            LoadAbutmentControls(*abutment, shown.showAbutments);
        }
        // The scan body needs a layer that actually holds mesh data, whereas for the abutment the
        // presence of the layer is enough.
        const bool hasScanBody = scanBody && !scanBody->GetMeshData().empty();
        m_ScanBodyGroup->setEnabled(hasScanBody);
        if (hasScanBody) {
            m_ShowScanBodies->setChecked(shown.showScanBody);
            LoadScanBodyControls(*scanBody, shown.showScanBody);
        }
        if (!implant)
            m_List->clearSelection();
    } else {
        // A closed study leaves no rows of its implants behind.
        m_List->clear();
        m_AbutmentGroup->setEnabled(false);
        m_ScanBodyGroup->setEnabled(false);
    }
    // These boxes and the lock action depend on the study alone, not on the scene or on the
    // implants' lock.
    for (QCheckBox* box : {m_ShowImplants, m_ShowAbutments, m_ShowInserts, m_ShowSleeves})
        box->setEnabled(m_Study != nullptr);
    m_LockImplants->setEnabled(m_Study != nullptr);
    // The safety zones can be switched only while a slice view has the focus.
    m_ShowSafetyZones->setEnabled(m_Study != nullptr && sliceViewFocused);
    m_AddImplant->setEnabled(listEnabled);
    m_List->setEnabled(listEnabled);
    m_List->setUpdatesEnabled(true);
    m_Updating = false;
    // A study opened while the tab stays in front gets no show of the tab: its scene is told
    // here, else the slice views would neither draw nor move its implants.
    if (newStudy && m_Study && IsTabVisible())
        FollowTabVisibility(true);
}

// Compares the rows with the scene first and rebuilds them only when something differs, so a
// refresh without changes keeps the rows, the scroll position and the selection. Row numbers equal
// the implants' indices in the scene; the slots depend on that.
void ImplantsTabWidget::UpdateImplantsList()
{
    Geometry::Geometry* scene = Scene();
    if (!scene)
        return;
    const std::vector<Implants::Implant*>& implants = scene->GetImplants();
    const int count = static_cast<int>(implants.size());
    bool same = m_List->count() == count;
    // The loop stops at the first difference. With unequal counts it does not run at all, so no
    // row past the end is asked for.
    for (int row = 0; same && row < count; ++row)
        same = !ImplantItemDiffers(*implants[row], row);
    if (!same) {
        // The old value is restored afterwards instead of false, because SetStudy calls this with
        // the guard already set and still needs it.
        const bool updating = m_Updating;
        m_Updating = true;
        m_List->clear();
        // Loaded once for each rebuild and shared by the rows, so the files are not read again for
        // each implant.
        const QPixmap locked(LayoutPath("/toolbar/lock.png"));
        const QPixmap unlocked(LayoutPath("/toolbar/unlock.png"));
        for (int row = 0; row < count; ++row) {
            Implants::Implant& implant = *implants[row];
            const Math::Color& colour = implant.GetImplantParameters().color;
            const bool isLocked = implant.IsLocked();
            // The item is filled before it joins the list, which then owns it and deletes it in
            // clear.
            auto* item = new QListWidgetItem(RowIcon(colour, isLocked ? locked : unlocked), GetImplantText(implant, row));
            item->setForeground(QBrush(QColor(255, 0, 0)));
            item->setData(ColorRole, colour.ToRGB());
            item->setData(LockedRole, isLocked);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(implant.IsVisible() ? Qt::Checked : Qt::Unchecked);
            m_List->addItem(item);
        }
        m_Updating = updating;
        return;
    }
    const int current = scene->GetParameters().currentImplantIndex;
    // The scene's index may lie outside the list, for instance when negative for no current
    // implant; the row is then left as it is. The guard keeps this selection from coming back
    // through ImplantsCurrentRowChanged.
    if (current >= 0 && current < count && m_List->currentRow() != current) {
        const bool updating = m_Updating;
        m_Updating = true;
        m_List->setCurrentRow(current);
        m_Updating = updating;
    }
}

bool ImplantsTabWidget::ImplantItemDiffers(Implants::Implant& implant, int row) const
{
    const QListWidgetItem* item = m_List->item(row);
    // The missing item is tested first, since the other comparisons dereference it. The current
    // row is not part of the comparison, so choosing another implant does not rebuild the list.
    return !item || item->text() != GetImplantText(implant, row) ||
           item->data(ColorRole).toUInt() != implant.GetImplantParameters().color.ToRGB() ||
           item->data(LockedRole).toBool() != implant.IsLocked() ||
           (item->checkState() == Qt::Checked) != implant.IsVisible();
}

void ImplantsTabWidget::ImplantsCurrentRowChanged(int currentRow)
{
    Geometry::Geometry* scene = Scene();
    // Qt reports row -1 when the list loses its current row. A row that equals the scene's index
    // needs no command, which also ends the loop between list and scene.
    if (m_Updating || !scene || currentRow < 0 || currentRow == scene->GetParameters().currentImplantIndex)
        return;
    // The change of the active implant is collected in one set, and the notifications are sent
    // after it, so listeners already see the new index.
    History::CommandsSet scope(true);
    scene->SetActiveImplantIndex(currentRow, &scope, false);
    scope.NotifyVolumeAndSceneChanged();
    scope.NotifyStudyChanged();
}

void ImplantsTabWidget::ImplantsItemChanged(QListWidgetItem* item)
{
    Geometry::Geometry* scene = Scene();
    // itemChanged fires for any change to an item, not only for its check box, so programmatic
    // changes have to be kept out by the guard.
    if (m_Updating || !scene || scene->GetImplants().empty())
        return;
    const int row = m_List->row(item);
    // The list may lag behind the scene, so the row is checked against the implants as they are
    // now before it is used as an index.
    if (row < 0 || row >= static_cast<int>(scene->GetImplants().size()))
        return;
    scene->GetImplants()[row]->SetVisible(item->checkState() == Qt::Checked, nullptr);
}

// Chooses the action by where in the row the click fell. With an icon area that starts at x = 4
// and is 32 wide, the halves meet at 20: a click at 10 changes the colour, one at 25 toggles the
// movement lock, and one outside the icon changes the name.
void ImplantsTabWidget::ImplantsItemDoubleClicked(QMouseEvent* event)
{
    QListWidgetItem* item = m_List->itemAt(event->pos());
    const QRect icon = m_List->GetItemIconRect(item);
    if (!icon.contains(event->pos()))
        ChangeImplantNameFromListActionTriggered();
    else if (event->pos().x() < icon.x() + icon.width() / 2)
        ChangeImplantColorActionTriggered();
    else
        ToggleSelectedImplantMovementLock();
}

void ImplantsTabWidget::visibilityChangedSlot(bool visible)
{
    // Recorded even without a study, because SetStudy later asks whether the tab is visible when a
    // study arrives.
    SetTabVisible(visible);
    if (!m_Study)
        return;
    FollowTabVisibility(visible);
    m_Study->UpdateDrawing();
}

// Needs a study: both callers check m_Study first. It does not redraw; visibilityChangedSlot does
// that itself afterwards.
void ImplantsTabWidget::FollowTabVisibility(bool visible)
{
    if (!m_Study->IsComparison()) {
        // Turns the implants' display on in each scene of the study, both when the tab is shown
        // and when it is left. Studies for comparison are left out, and empty places are skipped.
        for (std::uint32_t i = 0; i < m_Study->GetGeometryCount(); ++i) {
            if (Geometry::Geometry* scene = m_Study->GetGeometry(static_cast<int>(i)))
                scene->SetImplantDisplay(true);
        }
    }
    if (Geometry::Geometry* scene = Scene()) {
        // The slice views' arrow keys move the current implant while the tab is in front.
        if (visible)
            scene->SetKindOfTools(ImplantsEditContext);
        // Leaving the tab only reports that it is no longer in use; the edit context set above is
        // not put back here.
        scene->UseImplantsTab(visible);
    }
}

void ImplantsTabWidget::ShowImplantsCheckBoxStateChangedSlot(int value)
{
    // The member pointer tells the shared setter which display flag to change. The inserts and
    // sleeves use the same setter, while the abutments have one of their own.
    if (!m_Updating && Scene())
        Scene()->SetShowImplantPart(&Geometry::GeometryParameters::showImplants, value == Qt::Checked);
}

void ImplantsTabWidget::ShowAbutmentsCheckBoxStateChangedSlot(int value)
{
    if (!m_Updating && Scene())
        Scene()->SetShowImplantAbutments(value == Qt::Checked);
}

void ImplantsTabWidget::ShowInsertsCheckBoxStateChangedSlot(int value)
{
    if (!m_Updating && Scene())
        Scene()->SetShowImplantPart(&Geometry::GeometryParameters::showInserts, value == Qt::Checked);
}

void ImplantsTabWidget::ShowSleevesCheckBoxStateChangedSlot(int value)
{
    if (!m_Updating && Scene())
        Scene()->SetShowImplantPart(&Geometry::GeometryParameters::showSleeves, value == Qt::Checked);
}

void ImplantsTabWidget::ShowImplantsSafetyZonesCheckBoxStateChangedSlot(int value)
{
    if (!m_Updating && Scene())
        Scene()->SetShowImplantsSafetyZones(value == Qt::Checked, nullptr);
}

// One dialog serves three purposes: mode 0 manages the library, 1 adds an implant and 2 replaces
// the current one. It is created once and connected once; connecting on each opening would run the
// slot several times for one acceptance.
void ImplantsTabWidget::OpenLibraryDialog(int mode)
{
    if (!m_LibraryDialog) {
        m_LibraryDialog = new ImplantsLibraryDialog(m_MainWindow, false);
        m_LibraryDialog->setModal(false);
        connect(m_LibraryDialog, &QDialog::accepted, this, &ImplantsTabWidget::ImplantsLibraryDialogTriggered);
    }
    // open returns at once, so the mode has to be remembered for the slot that runs on acceptance.
    m_LibraryDialogMode = mode;
    m_LibraryDialog->SetManageMode(mode == 0);
    m_LibraryDialog->open();
}

void ImplantsTabWidget::AddImplantActionTriggered()
{
    OpenLibraryDialog(1);
}

void ImplantsTabWidget::OpenImplantsLibraryActionTriggered()
{
    OpenLibraryDialog(0);
}

void ImplantsTabWidget::ReplaceImplantFromListActionTriggered()
{
    // Replacing needs a current implant, so without one the dialog does not open.
    if (CurrentImplant())
        OpenLibraryDialog(2);
}

// Runs some time after the dialog was opened, so the scene, the chosen definition and the current
// implant are all looked up again. Accepting in mode 0 changes nothing in the scene.
void ImplantsTabWidget::ImplantsLibraryDialogTriggered()
{
    Geometry::Geometry* scene = Scene();
    const Implants::ImplantSettings* definition =
        Implants::ImplantsLibrary::Instance().GetImplant(m_LibraryDialog->GetSelectedIndex());
    if (!scene || !definition)
        return;
    if (m_LibraryDialogMode == 1) {
        if (!scene->CreateImplant(definition, Math::Matrix()))
            QMessageBox::critical(this, tr("Error"), tr("Generating implant failed!"));
    } else if (m_LibraryDialogMode == 2 && scene->GetCurrentImplant()) {
        scene->ResetSelectedImplantModel(definition);
    }
}

// The dialog works on a copy of the implant's definition, so the edits do not reach the implant
// until they are accepted. An implant without a definition starts from default settings.
void ImplantsTabWidget::EditImplantFromListActionTriggered()
{
    Implants::Implant* implant = CurrentImplant();
    if (!implant)
        return;
    if (!m_CreatorDialog) {
        m_CreatorDialog = new ImplantsCreatorDialog(this, Implants::ImplantsLibrary::Instance());
        m_CreatorDialog->setModal(false);
        connect(m_CreatorDialog, &QDialog::accepted, this, &ImplantsTabWidget::ImplantsCreatorDialogTriggered);
    }
    // The copy is a member because the dialog only gets a pointer to it and outlives this
    // function. At most one copy is kept; after a cancelled dialog it stays until the next edit
    // replaces it.
    m_ParameterCopies.clear();
    m_ParameterCopies.push_back(std::make_unique<Implants::ImplantSettings>());
    if (implant->GetDefinition())
        m_ParameterCopies.back()->CopyFrom(*implant->GetDefinition());
    m_CreatorDialog->SetParameters(m_ParameterCopies.back().get());
    m_CreatorDialog->open();
}

void ImplantsTabWidget::ImplantsCreatorDialogTriggered()
{
    Geometry::Geometry* scene = Scene();
    // Comes before the copies are cleared, because the parameters handed to the dialog live in
    // them.
    if (scene && scene->GetCurrentImplant() && m_CreatorDialog->GetParameters())
        scene->ResetSelectedImplantModel(m_CreatorDialog->GetParameters());
    m_ParameterCopies.clear();
}

// Serves both ways: with a lock present it asks for its password, without one it asks for a new
// password and creates the lock.
void ImplantsTabWidget::LockImplantsActionTriggered()
{
    Geometry::Geometry* scene = Scene();
    if (!scene)
        return;
    // The locks bind every user alike, as the main window's lock dialog makes them.
    if (scene->HasImplantsLock()) {
        if (!scene->IsImplantsLocked()) {
            QMessageBox::information(this, tr("Implants lock"), tr("Implants are already locked!"));
            return;
        }
        PasswordDialog dialog(false, this);
        // The entry dialog gets the password of the existing lock before it is shown; the one for
        // a new lock below has none to be given.
        dialog.Init(scene->GetImplantsLockPassword());
        // exec waits for the user, unlike the library dialog, so the result is used right here.
        // Cancelling leaves the lock as it was.
        if (dialog.exec() == QDialog::Accepted)
            scene->SetImplantsEnteredPassword(QByteArray::fromStdString(dialog.GetTextPassword()));
        return;
    }
    PasswordDialog dialog(true, this);
    if (dialog.exec() == QDialog::Accepted)
        scene->CreateImplantsLock(QByteArray::fromStdString(dialog.GetTextPassword()), QByteArray());
}

} // namespace Tovo::Components
