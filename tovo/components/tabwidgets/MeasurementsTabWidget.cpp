/*
 * Builds the measurements dock tab and keeps it in step with the active geometry of the study.
 * CreateContents makes the actions, the tool box pages and the lists; after that SetStudy is the
 * refresh path, where RefreshActions sets what is enabled and checked and RefreshLists rewrites
 * the rows. Most creation slots only ask the scene to change its picking mode, while the section
 * slots change the scene at once and record an undo set. Scene() is the shared guard and returns
 * null without a study. m_Updating is raised while code changes the lists, which marks those
 * signals as not coming from the user.
 */
#include "tovo/components/tabwidgets/MeasurementsTabWidget.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/ListWidget.h"
#include "tovo/components/MakeIcon.h"
#include "tovo/components/MeasurementsWizard.h"
#include "tovo/components/PlaneToPlaneMeasurementWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryParameters.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/measurements/CustomPlane.h"
#include "tovo/measurements/GuideLine.h"
#include "tovo/measurements/GuideLine2D.h"
#include "tovo/measurements/Measurement.h"
#include "tovo/studies/Study.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QPixmap>
#include <QPushButton>
#include <QToolBar>
#include <QToolBox>
#include <QVBoxLayout>

#include <initializer_list>

namespace Tovo::Components {

namespace {

// The path is relative to the layout folder and resolved through the settings on every call, so
// calling again picks up a changed layout path. File names are read as Latin-1.
QIcon SkinIcon(const char* file)
{
    return MakeIcon(QString::fromStdWString(
        ApplicationSettings::Settings::Instance().GetLayoutPath(QString::fromLatin1(file).toStdWString())));
}

// The bar belongs to the page, but addAction does not take ownership: the actions remain children
// of the tab. Their order in the braces is the order of the buttons.
QToolBar* NewPageToolBar(QWidget* page, QVBoxLayout* layout, std::initializer_list<QAction*> actions)
{
    auto* bar = new QToolBar(page);
    bar->setIconSize(QSize(32, 32));
    for (QAction* action : actions)
        bar->addAction(action);
    layout->addWidget(bar);
    return bar;
}

// Rewrites the rows of list in place when it has one row per item, else rebuilds it; row i
// shows text(i), the check box visible(i) and, when given, icon(i). The current row is kept
// or set by the caller.
template <class Text, class Visible, class Icon>
void FillRows(QListWidget* list, int count, Text text, Visible visible, Icon icon)
{
    // Must be read before clear changes the count. Three rows for three items are reused, which
    // keeps selection and scroll position; three rows for four items are dropped and four new ones
    // are made.
    const bool inPlace = list->count() == count;
    if (!inPlace)
        list->clear();
    for (int i = 0; i < count; ++i) {
        // A row in the list reports every change to the check-box slot: its check state is
        // written first, so that the slot only ever sees the state its object already has.
        QListWidgetItem* item = inPlace ? list->item(i) : new QListWidgetItem;
        item->setCheckState(visible(i) ? Qt::Checked : Qt::Unchecked);
        if (!inPlace)
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // A reused row sends itemChanged for a changed text or icon as well, not only for the
        // check box. A new row is added only once it is complete, and sends no such signal while
        // it is outside the list.
        item->setText(text(i));
        icon(item, i);
        if (!inPlace)
            list->addItem(item);
    }
}

// Components are expected in the range 0 to 1, are scaled to 0 to 255 and cut to whole numbers, so
// 0.5 becomes 127. Values outside the range would make the QColor invalid. The swatch is always
// opaque.
QIcon ColourIcon(const Math::Color& colour)
{
    QPixmap pixmap(64, 64);
    pixmap.fill(QColor(static_cast<int>(colour.r * 255), static_cast<int>(colour.g * 255),
                       static_cast<int>(colour.b * 255), 255));
    return QIcon(pixmap);
}

// Guide lists keep their current row across a rebuild.
template <class Guide>
void FillGuideRows(QListWidget* list, const std::vector<Guide*>& guides, bool symmetryLabel, const QString& symmetry)
{
    // An empty list has no current row, so 0 is used and the first fill selects the first guide.
    // Both values must be taken before FillRows, which may clear the rows and makes the count
    // equal to the number of guides.
    const int remembered = list->count() == 0 ? 0 : list->currentRow();
    const bool rebuilt = list->count() != static_cast<int>(guides.size());
    FillRows(
        list, static_cast<int>(guides.size()),
        [&](int i) {
            QString text = QString::fromStdWString(guides[static_cast<std::size_t>(i)]->GetName());
            // The test is compiled for GuideLine2D alone, so other guide types need no
            // IsSymmetryLine for this template to build.
            if constexpr (std::is_same_v<Guide, Measurements::GuideLine2D>)
                if (symmetryLabel && guides[static_cast<std::size_t>(i)]->IsSymmetryLine())
                    text += symmetry;
            return text;
        },
        [&](int i) { return guides[static_cast<std::size_t>(i)]->IsVisible(); },
        [&](QListWidgetItem* item, int i) { item->setIcon(ColourIcon(guides[static_cast<std::size_t>(i)]->GetColor())); });
    // Rows rewritten in place keep their current row by themselves, so it is set only after a
    // rebuild. If row 3 was current and just three rows remain, the index is out of range and no
    // row becomes current.
    if (rebuilt && list->count() > 0)
        list->setCurrentRow(remembered);
}

} // namespace

MeasurementsTabWidget::MeasurementsTabWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : TabVisibility(title, parent, flags)
{
    setObjectName(QStringLiteral("Measurements"));
    setMinimumSize(150, 100);
    CreateContentsNowOrOnFirstUse();
}

// The order matters: the actions come first because the tool bars take their pointers, then the
// pages, and last the icons, the texts and the first SetStudy, which use all of them without null
// checks.
void MeasurementsTabWidget::CreateContents()
{
    // Actions are made without text; Retranslate supplies it. The slots are given as strings that
    // Qt resolves at run time, so a misspelled name still compiles and shows up only as a failed
    // connection.
    m_RemoveMeasurement = NewAction(SLOT(RemoveMeasurementActionTriggered()));
    m_RemoveVisibleMeasurements = NewAction(SLOT(RemoveVisibleMeasurementActionTriggered()));
    m_FinishSegment = NewAction(SLOT(FinishSelectionSegmentMeasurementActionTriggered()));
    m_ShowMeasurementSection = NewAction(SLOT(ShowMeasurementSectionActionTriggered()));
    m_ContinueSegment = NewAction(SLOT(ContinueSelectionSegmentMeasurementActionTriggered()));
    m_ChangeMeasurementName = NewAction(SLOT(ChangeMeasurementNameActionTriggered()));
    m_RemovePlane = NewAction(SLOT(RemovePlaneActionTriggered()));
    m_RemoveVisiblePlanes = NewAction(SLOT(RemoveVisiblePlanesActionTriggered()));
    m_ChangePlaneName = NewAction(SLOT(ChangePlaneNameActionTriggered()));
    m_PointToPlaneFromReferences = NewAction(SLOT(AddPlaneToReferencePointsMeasurementsActionTriggered()));
    m_CustomPlane = NewAction(SLOT(CustomPlaneButtonClickedSlot()), "toolbar/customplane.png", true);
    m_HorizontalPlane = NewAction(SLOT(HorizontalPlaneButtonClickedSlot()), "toolbar/horizontalplane.png", true);
    m_SagittalPlane = NewAction(SLOT(SagittalPlaneButtonClickedSlot()), "toolbar/sagittalplane.png", true);
    m_FrontalPlane = NewAction(SLOT(FrontalPlaneButtonClickedSlot()), "toolbar/frontalplane.png", true);
    // Actions on the tool bars or for sections that are created without an icon file here get
    // their icon from UpdateIcons at the end of this method.
    m_PointToPoint = NewAction(SLOT(PointToPointMeasurementButtonClickedSlot()), nullptr, true);
    m_Segment = NewAction(SLOT(SegmentMeasurementButtonClickedSlot()), nullptr, true);
    m_Angle = NewAction(SLOT(AngleMeasurementButtonButtonClickedSlot()), nullptr, true);
    m_PlaneToPlane = NewAction(SLOT(PlaneToPlaneMeasurementButtonClickedSlot()), "toolbar/planetoplane.png");
    m_ReferencePoint = NewAction(SLOT(ReferencePointMeasurementButtonClickedSlot()), nullptr, true);
    m_SegmentArea = NewAction(SLOT(SegmentAreaMeasurementButtonClickedSlot()), nullptr, true);
    m_PointToPlane = NewAction(SLOT(PointToPlaneMeasurementButtonClickedSlot()), "toolbar/pointtoplane.png", true);
    m_Overjet = NewAction(SLOT(OverjetMeasurementButtonClickedSlot()), nullptr, true);
    m_Overbite = NewAction(SLOT(OverbiteMeasurementButtonClickedSlot()), nullptr, true);
    m_SectionByPlane = NewAction(SLOT(SectionByPlaneClickedSlot()));
    m_InverseSection = NewAction(SLOT(InverseSectionClickedSlot()));
    m_ResetSection = NewAction(SLOT(ResetSectionClickedSlot()));
    m_GridPlanes = NewAction(SLOT(GridPlaneButtonClickedSlot()), "toolbar/3planes.png");
    m_AddGuide = NewAction(SLOT(AddGuideClickedSlot()), "toolbar/addguide2d.png", true);
    m_AddGuide2D = NewAction(SLOT(AddGuide2DClickedSlot()), "toolbar/addguide2d.png", true);
    m_AddSymmetricalLine = NewAction(SLOT(AddSymmetricalLineClicked()), "toolbar/addguide2dsym.png", true);
    m_RemoveGuide = NewAction(SLOT(RemoveGuideActionTriggered()));
    m_RemoveVisibleGuides = NewAction(SLOT(RemoveVisibleGuidesActionTriggered()));
    m_ChangeGuideName = NewAction(SLOT(ChangeGuideNameActionTriggered()));
    m_ChangeGuideColor = NewAction(SLOT(ChangeGuideColorActionTriggered()));
    m_ShowAllGuides = NewAction(SLOT(ShowAllGuidesClicked()));
    m_HideAllGuides = NewAction(SLOT(HideAllGuidesClicked()));
    m_RemoveGuide2D = NewAction(SLOT(RemoveGuide2DActionTriggered()));
    m_RemoveVisibleGuides2D = NewAction(SLOT(RemoveVisibleGuides2DActionTriggered()));
    m_ChangeGuide2DName = NewAction(SLOT(ChangeGuide2DNameActionTriggered()));
    m_ChangeGuide2DColor = NewAction(SLOT(ChangeGuide2DColorActionTriggered()));
    m_SetSymmetryLine = NewAction(SLOT(SetGuide2DAsSymmetryLineActionTriggered()));
    m_ShowAllGuides2D = NewAction(SLOT(ShowAllGuides2DClicked()));
    m_HideAllGuides2D = NewAction(SLOT(HideAllGuides2DClicked()));
    m_AddMacro = NewAction(SLOT(AddMacroProgramActionTriggered()), "toolbar/addmacro.png");
    m_ImportMacro = NewAction(SLOT(ImportMacroProgramActionTriggered()), "toolbar/importmacro.png");
    m_AddMacroItem = NewAction(SLOT(AddMacroProgramItemActionTriggered()), "toolbar/addmacroitem.png");
    m_RemoveMacro = NewAction(SLOT(RemoveMacroProgramActionTriggered()));
    m_ExportMacro = NewAction(SLOT(ExportMacroProgramActionTriggered()));
    m_ChangeMacroName = NewAction(SLOT(ChangeMacroProgramNameActionTriggered()));
    m_RemoveMacroItem = NewAction(SLOT(RemoveMacroProgramItemActionTriggered()));
    m_UpdateMacroItemPosition = NewAction(SLOT(UpdateMacroProgramItemPositionActionTriggered()));
    m_ChangeMacroItem = NewAction(SLOT(UpdateMacroProgramItemNameAndTypeActionTriggered()));
    m_ClearMacroItemPoints = NewAction(SLOT(ClearMacroProgramItemMeasurementPointsActionTriggered()));
    m_DoMacroItem = NewAction(SLOT(DoMacroProgramItemActionTriggered()));
    m_ShowBrackets = NewAction(SLOT(ShowBracketsActionTriggered()), "toolbar/show_brackets.png", true);

    // The tool-bar actions carry names of their own: the window's menus hold actions of the same texts.
    const std::pair<QAction*, const char*> names[] = {
        {m_CustomPlane, "measurementsCustomPlane"},     {m_HorizontalPlane, "measurementsHorizontalPlane"},
        {m_SagittalPlane, "measurementsSagittalPlane"}, {m_FrontalPlane, "measurementsFrontalPlane"},
        {m_PointToPoint, "measurementsPointToPoint"},   {m_Segment, "measurementsSegment"},
        {m_SegmentArea, "measurementsSegmentArea"},     {m_Angle, "measurementsAngle"},
        {m_PlaneToPlane, "measurementsPlaneToPlane"},   {m_ReferencePoint, "measurementsReferencePoint"},
        {m_AddMacro, "measurementsAddMacro"},           {m_ImportMacro, "measurementsImportMacro"},
        {m_AddMacroItem, "measurementsAddMacroItem"},   {m_PointToPlane, "measurementsPointToPlane"},
        {m_AddGuide, "measurementsAddGuide"},           {m_AddGuide2D, "measurementsAddGuide2D"},
        {m_AddSymmetricalLine, "measurementsAddSymmetricalLine"}, {m_Overjet, "measurementsOverjet"},
        {m_Overbite, "measurementsOverbite"},           {m_SectionByPlane, "measurementsSectionByPlane"},
        {m_InverseSection, "measurementsInverseSection"}, {m_ResetSection, "measurementsResetSection"},
        {m_GridPlanes, "measurementsGridPlanes"},       {m_ShowBrackets, "measurementsShowBrackets"}};
    for (const auto& [action, name] : names)
        action->setObjectName(QLatin1String(name));

    // Created without a parent: adding it to the layout below makes it a child of contents, which
    // setWidget then places in the dock.
    m_ToolBox = new QToolBox;
    auto* contents = new QWidget(this);
    auto* contentsLayout = new QVBoxLayout(contents);
    contentsLayout->setContentsMargins(0, 0, 0, 0);
    contentsLayout->setSpacing(ContentsSpacing());
    contentsLayout->addWidget(m_ToolBox, 5000);
    setWidget(contents);

    // Page 0: planes and measurements.
    QVBoxLayout* layout = nullptr;
    // A page's number comes only from the order of the addItem calls. ApplyTabActive tests for
    // page 1 and Retranslate titles pages 0, 2 and 3, so inserting or moving a page means changing
    // those numbers too.
    QWidget* page = AddPage(layout);
    m_PlanesToolBar = NewPageToolBar(page, layout, {m_CustomPlane, m_HorizontalPlane, m_SagittalPlane, m_FrontalPlane});
    m_PlanesList = AddList(layout, SLOT(PlanesItemChanged(QListWidgetItem*)),
                           SLOT(PlanesCustomContextMenuRequestedSlot(const QPoint&)), SLOT(ChangePlaneNameActionTriggered()));
    connect(m_PlanesList, SIGNAL(currentRowChanged(int)), this, SLOT(PlanesCurrentRowChanged(int)));
    NewPageToolBar(page, layout,
                   {m_PointToPoint, m_Segment, m_SegmentArea, m_PointToPlane, m_Angle, m_PlaneToPlane, m_ReferencePoint});
    m_MeasurementsList =
        AddList(layout, SLOT(MeasurementsItemChanged(QListWidgetItem*)),
                SLOT(MeasurementsCustomContextMenuRequestedSlot(const QPoint&)), SLOT(ChangeMeasurementNameActionTriggered()));
    connect(m_MeasurementsList, SIGNAL(currentRowChanged(int)), this, SLOT(MeasurementsCurrentRowChanged(int)));
    m_ToolBox->addItem(page, QIcon(), QString());

    // Page 1: the templates window, then the measurement programs.
    page = AddPage(layout);
    m_Templates = new MeasurementsWizard(this);
    // The stretch factors 3000, 2000 and 2000 split the spare height 3:2:2 between the templates
    // window and the two program lists. The tool bar has no stretch and keeps its own height.
    layout->addWidget(m_Templates, 3000);
    NewPageToolBar(page, layout, {m_AddMacro, m_ImportMacro, m_AddMacroItem});
    m_MacroProgramList = new QListWidget(page);
    m_MacroItemList = new QListWidget(page);
    // These are plain QListWidgets not made by AddList, so the menu policy and the connections are
    // set by hand. Double-clicking a row here is not connected to renaming.
    for (QListWidget* list : {m_MacroProgramList, m_MacroItemList}) {
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        layout->addWidget(list, 2000);
    }
    connect(m_MacroProgramList, SIGNAL(currentRowChanged(int)), this, SLOT(MacroProgramCurrentRowChanged(int)));
    connect(m_MacroProgramList, SIGNAL(customContextMenuRequested(const QPoint&)), this,
            SLOT(MacroProgramContextMenuRequestedSlot(const QPoint&)));
    connect(m_MacroItemList, SIGNAL(currentRowChanged(int)), this, SLOT(MacroProgramItemCurrentRowChanged(int)));
    connect(m_MacroItemList, SIGNAL(itemChanged(QListWidgetItem*)), this, SLOT(MacroItemsListChanged(QListWidgetItem*)));
    connect(m_MacroItemList, SIGNAL(customContextMenuRequested(const QPoint&)), this,
            SLOT(MacroProgramItemContextMenuRequestedSlot(const QPoint&)));
    m_ToolBox->addItem(page, QIcon(), tr("Measurement templates"));

    // Pages 2 and 3: the guides. They are made by picking; the lists edit what the scene holds.
    page = AddPage(layout);
    NewPageToolBar(page, layout, {m_AddGuide});
    m_GuidesList = AddList(layout, SLOT(GuidesItemChanged(QListWidgetItem*)),
                           SLOT(GuidesCustomContextMenuRequestedSlot(const QPoint&)), SLOT(ChangeGuideNameActionTriggered()));
    m_ToolBox->addItem(page, QIcon(), QString());
    page = AddPage(layout);
    NewPageToolBar(page, layout, {m_AddGuide2D, m_AddSymmetricalLine});
    m_Guides2DList =
        AddList(layout, SLOT(Guides2DItemChanged(QListWidgetItem*)),
                SLOT(Guides2DCustomContextMenuRequestedSlot(const QPoint&)), SLOT(ChangeGuide2DNameActionTriggered()));
    m_ToolBox->addItem(page, QIcon(), QString());

    // Page 4: everything at once.
    page = AddPage(layout);
    m_KeepVisibilityBox = new QCheckBox(tr("Keep visibility in other tabs"), page);
    m_HideAllButton = new QPushButton(tr("Hide all measurements"), page);
    m_ShowAllButton = new QPushButton(tr("Show all measurements"), page);
    layout->addWidget(m_KeepVisibilityBox);
    layout->addWidget(m_HideAllButton);
    // The huge stretch gives this cell all the spare height, and AlignTop keeps the button at its
    // upper edge, so the three controls stay together at the top of the page.
    layout->addWidget(m_ShowAllButton, 999999, Qt::AlignTop);
    connect(m_KeepVisibilityBox, SIGNAL(stateChanged(int)), this, SLOT(KeepVisibilityChanged(int)));
    connect(m_HideAllButton, SIGNAL(clicked()), this, SLOT(HideAllClicked()));
    connect(m_ShowAllButton, SIGNAL(clicked()), this, SLOT(ShowAllClicked()));
    m_ToolBox->addItem(page, QIcon(), tr("All measurements"));

    // Connected after the pages exist, so that page changes during construction do not reach the
    // slot.
    connect(m_ToolBox, SIGNAL(currentChanged(int)), this, SLOT(MeasurementsWidgetCurrentChanged(int)));
    connect(this, SIGNAL(visibilityChanged(bool)), this, SLOT(visibilityChangedSlot(bool)));
    UpdateIcons();
    Retranslate();
    // Puts the actions into their state without a scene. It has to follow everything above,
    // because SetStudy uses the templates window, the actions and the lists.
    SetStudy(nullptr);
}

// The action is owned by the tab. It is connected to triggered, which setChecked does not send, so
// RefreshActions can correct the check marks without starting or ending a picking mode.
QAction* MeasurementsTabWidget::NewAction(const char* slot, const char* icon, bool checkable)
{
    auto* action = new QAction(this);
    if (icon)
        action->setIcon(SkinIcon(icon));
    action->setCheckable(checkable);
    connect(action, SIGNAL(triggered()), this, slot);
    return action;
}

// Passes the new page's layout back through the reference, replacing the previous page's. The page
// has no parent until the caller adds it to the tool box, so each call needs a matching addItem.
QWidget* MeasurementsTabWidget::AddPage(QVBoxLayout*& layout)
{
    auto* page = new QWidget;
    layout = new QVBoxLayout(page);
    layout->setContentsMargins(ContentsMargins());
    layout->setSpacing(ContentsSpacing());
    return page;
}

// The list starts disabled and is enabled once SetStudy finds a scene. The three strings must come
// from SLOT and fit the signals below; a slot may take fewer arguments than its signal, which is
// how the rename slots without parameters work.
ListWidget* MeasurementsTabWidget::AddList(QVBoxLayout* layout, const char* changed, const char* menu, const char* rename)
{
    auto* list = new ListWidget;
    // All lists made here share this object name, so it can address them as a group but cannot
    // tell one from another.
    list->setObjectName(QStringLiteral("measurementsTabList"));
    list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    list->setMaximumHeight(5000);
    list->setEnabled(false);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, SIGNAL(itemChanged(QListWidgetItem*)), this, changed);
    connect(list, SIGNAL(customContextMenuRequested(const QPoint&)), this, menu);
    connect(list, SIGNAL(mouseDoubleClicked(QMouseEvent*)), this, rename);
    layout->addWidget(list, 5000);
    return list;
}

// The active geometry is asked for on every call instead of being stored, so a slot works on the
// one that is active at that moment. A study without an active geometry also gives null.
Geometry::Geometry* MeasurementsTabWidget::Scene() const
{
    return m_Study ? m_Study->GetActiveGeometry() : nullptr;
}

// ---- Refresh ----

void MeasurementsTabWidget::SetStudy(Studies::Study* study)
{
    m_Templates->SetStudy(study);
    // Has to be compared before m_Study is overwritten. ApplyTabActive in turn must run after the
    // assignment, because it reports to m_Study.
    const bool newStudy = study != m_Study;
    m_Study = study;
    // A study opened while the tab shows learns at once that measurement picks are wanted.
    if (newStudy)
        ApplyTabActive();
    Geometry::Geometry* scene = Scene();
    RefreshActions(scene);
    if (!scene) {
        // The casts give the braces a single element type, without which the loop's initializer
        // list could not be deduced from ListWidget and QListWidget pointers.
        for (QListWidget* list : {static_cast<QListWidget*>(m_PlanesList), static_cast<QListWidget*>(m_MeasurementsList),
                                  static_cast<QListWidget*>(m_GuidesList), static_cast<QListWidget*>(m_Guides2DList),
                                  m_MacroProgramList, m_MacroItemList}) {
            // Clearing a list with a current row also sends currentRowChanged, so the flag is up
            // for the signals of each clear.
            m_Updating = true;
            list->clear();
            m_Updating = false;
        }
        for (QWidget* list : {m_PlanesList, m_MeasurementsList, m_GuidesList})
            list->setEnabled(false);
        return;
    }
    for (QWidget* list : {m_PlanesList, m_MeasurementsList, m_GuidesList, m_Guides2DList})
        list->setEnabled(true);
    RefreshLists(scene);
    RefreshMacroLists(scene);
}

void MeasurementsTabWidget::RefreshActions(Geometry::Geometry* scene)
{
    QAction* creation[] = {m_CustomPlane, m_HorizontalPlane, m_SagittalPlane, m_FrontalPlane,
                           m_PointToPoint, m_ReferencePoint, m_Segment,       m_SegmentArea,
                           m_Angle,        m_Overjet,       m_Overbite,      m_AddGuide,
                           m_AddGuide2D};
    for (QAction* action : creation)
        action->setEnabled(scene != nullptr);
    // Needs at least one existing 2D guide, unlike the creation actions above, which only need a
    // scene.
    m_AddSymmetricalLine->setEnabled(scene && !scene->GetGuideLines2D().empty());
    // No scene counts as no planes. One plane enables the point to plane measurement and the
    // section; the plane to plane measurement needs two.
    const std::size_t planes = scene ? scene->GetCustomPlanes().size() : 0;
    m_PointToPlane->setEnabled(planes >= 1);
    m_PlaneToPlane->setEnabled(planes >= 2);
    m_SectionByPlane->setEnabled(planes >= 1);
    // Inverting and resetting share one condition: both make sense only while the scene has cut
    // parts that can be swapped.
    const bool sectioned = scene && scene->CanInterchangeCutParts();
    m_InverseSection->setEnabled(sectioned);
    m_ResetSection->setEnabled(sectioned);
    for (QAction* action : {m_AddMacro, m_ImportMacro, m_AddMacroItem})
        action->setEnabled(scene && scene->GetMacroPrograms());
    // Without a scene the mode is 0, which matches no entry in the table, so every listed action
    // ends up unchecked.
    const int mode = scene ? scene->GetParameters().pickMode : 0;
    const std::pair<QAction*, int> modes[] = {{m_CustomPlane, 14}, {m_HorizontalPlane, 15}, {m_SagittalPlane, 12},
                                              {m_FrontalPlane, 13}, {m_PointToPoint, 7},    {m_ReferencePoint, 26},
                                              {m_Segment, 8},       {m_SegmentArea, 9},     {m_Angle, 10},
                                              {m_PointToPlane, 11}, {m_Overjet, 19},        {m_Overbite, 18},
                                              {m_AddGuide, 23},
                                              {m_AddGuide2D, 39},   {m_AddSymmetricalLine, 40}};
    // Clicking a checkable action flips its mark at once, whatever the scene does. This pass makes
    // the mark follow the scene: with pickMode 7 only the point to point action stays checked, as
    // each number occurs once in the table.
    for (const auto& [action, actionMode] : modes)
        action->setChecked(mode == actionMode);
}

void MeasurementsTabWidget::RefreshLists(Geometry::Geometry* scene)
{
    const auto noIcon = [](QListWidgetItem*, int) {};
    // Stays up until all four lists are done, since both filling rows and setting the current row
    // send signals. An early return added between here and the end would leave the flag raised.
    m_Updating = true;

    const std::vector<Measurements::CustomPlane*>& planes = scene->GetCustomPlanes();
    // Repainting is held back while the rows change, so that the list is drawn once in its final
    // state rather than row by row.
    m_PlanesList->setUpdatesEnabled(false);
    FillRows(
        m_PlanesList, static_cast<int>(planes.size()),
        [&](int i) { return QString::fromStdWString(planes[static_cast<std::size_t>(i)]->GetName()); },
        [&](int i) { return planes[static_cast<std::size_t>(i)]->IsVisible(); }, noIcon);
    // The scene holds the current plane, so its index overrides whatever row the list had. It must
    // follow FillRows, because a rebuild loses the current row; an index of -1 leaves no row
    // current.
    m_PlanesList->setCurrentRow(scene->GetParameters().currentPlaneIndex);
    m_PlanesList->setUpdatesEnabled(true);

    const std::vector<Measurements::Measurement*>& measurements = scene->GetMeasurements();
    m_MeasurementsList->setUpdatesEnabled(false);
    // Measurements show their display text instead of the bare name the other lists use. Since the
    // text is fetched on every refresh, a changed measurement updates its row even when the number
    // of rows stays the same.
    FillRows(
        m_MeasurementsList, static_cast<int>(measurements.size()),
        [&](int i) { return QString::fromStdWString(measurements[static_cast<std::size_t>(i)]->GetDisplayText()); },
        [&](int i) { return measurements[static_cast<std::size_t>(i)]->IsVisible(); }, noIcon);
    m_MeasurementsList->setCurrentRow(scene->GetParameters().currentMeasurementIndex);
    m_MeasurementsList->setUpdatesEnabled(true);

    m_GuidesList->setUpdatesEnabled(false);
    // No current guide is read from the scene here, so FillGuideRows carries the list's own row
    // across a rebuild. The symmetry suffix is only requested for the 2D list.
    FillGuideRows(m_GuidesList, scene->GetGuideLines(), false, QString());
    m_GuidesList->setUpdatesEnabled(true);
    m_Guides2DList->setUpdatesEnabled(false);
    FillGuideRows(m_Guides2DList, scene->GetGuideLines2D(), true, tr(" (Symmetry line)"));
    m_Guides2DList->setUpdatesEnabled(true);

    m_Updating = false;
}

// ---- Visibility, language and icons ----

void MeasurementsTabWidget::SetTabVisible(bool visible)
{
    // The base class goes first, so that ApplyTabActive reports the new visibility to the study
    // and not the former one.
    TabVisibility::SetTabVisible(visible);
    ApplyTabActive();
}

void MeasurementsTabWidget::ApplyTabActive()
{
    if (!m_Study)
        return;
    // Program points are picked while the page with the program lists is open.
    const bool active = m_TabVisible || m_KeepVisibility;
    // The second flag can only be true along with the first. A hidden tab with the keep option set
    // and page 1 open reports true and true; without that option it reports false and false,
    // whichever page is open.
    m_Study->SetMeasurementsTabActive(active, active && m_ToolBox->currentIndex() == 1);
}

void MeasurementsTabWidget::visibilityChangedSlot(bool visible)
{
    SetTabVisible(visible);
}

void MeasurementsTabWidget::MeasurementsWidgetCurrentChanged(int)
{
    ApplyTabActive();
}

void MeasurementsTabWidget::KeepVisibilityChanged(int state)
{
    // Only stores the choice. It takes effect the next time ApplyTabActive runs, for instance when
    // the tab is hidden; while the tab is visible the option makes no difference.
    m_KeepVisibility = state == Qt::Checked;
}

void MeasurementsTabWidget::MeasurementsIndexChangedSlot(int index)
{
    // Changing the page makes the tool box send currentChanged, which leads to ApplyTabActive, so
    // the study need not be told here. Setting the page that is already open sends nothing.
    m_ToolBox->setCurrentIndex(index);
}

void MeasurementsTabWidget::changeEvent(QEvent* event)
{
    // The texts are replaced on a language change, and the event is passed on in every case so
    // that the dock widget can do its own handling.
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    QDockWidget::changeEvent(event);
}

// Covers just the actions that were created without an icon file. It reads the files anew through
// SkinIcon and changes nothing else, so it can be run repeatedly.
void MeasurementsTabWidget::UpdateIcons()
{
    const std::pair<QAction*, const char*> icons[] = {
        {m_Angle, "toolbar/angle.png"},
        {m_SectionByPlane, "toolbar/planesection.png"},
        {m_InverseSection, "toolbar/planesectioninverse.png"},
        {m_ResetSection, "toolbar/planesectionreset.png"},
        {m_Overbite, "toolbar/overbite.png"},
        {m_Overjet, "toolbar/overjet.png"},
        {m_PointToPoint, "toolbar/pointtopoint.png"},
        {m_ReferencePoint, "toolbar/referencepoint.png"},
        {m_Segment, "toolbar/segment.png"},
        {m_SegmentArea, "toolbar/area.png"}};
    for (const auto& [action, file] : icons)
        action->setIcon(SkinIcon(file));
}

void MeasurementsTabWidget::Retranslate()
{
    // The table is built on each call, so tr looks up every text in the language now installed. An
    // action added to the class needs a row here, because NewAction leaves its text empty.
    const std::pair<QAction*, QString> texts[] = {
        {m_RemoveMeasurement, tr("Remove measurement")},
        {m_RemoveVisibleMeasurements, tr("Remove all visible measurements")},
        {m_FinishSegment, tr("Disable adding new points")},
        {m_ShowMeasurementSection, tr("Show section")},
        {m_ContinueSegment, tr("Enable adding new points")},
        {m_ChangeMeasurementName, tr("Change name")},
        {m_RemovePlane, tr("Remove plane")},
        {m_RemoveVisiblePlanes, tr("Remove all visible planes")},
        {m_ChangePlaneName, tr("Change name")},
        {m_PointToPlaneFromReferences, tr("Create point to plane measurements from selected reference points")},
        {m_CustomPlane, tr("Custom plane")},
        {m_HorizontalPlane, tr("Horizontal plane")},
        {m_SagittalPlane, tr("Sagittal plane")},
        {m_FrontalPlane, tr("Frontal plane")},
        {m_PointToPoint, tr("Point to point measurement")},
        {m_Segment, tr("Segment measurement")},
        {m_Angle, tr("Angle measurement")},
        {m_PlaneToPlane, tr("Plane to plane measurement")},
        {m_ReferencePoint, tr("Reference point measurement")},
        {m_SegmentArea, tr("Segment area measurement")},
        {m_PointToPlane, tr("Point to plane measurement")},
        {m_Overjet, tr("Overjet")},
        {m_Overbite, tr("Overbite")},
        {m_SectionByPlane, tr("Section by current plane")},
        {m_InverseSection, tr("Inverse section")},
        {m_ResetSection, tr("Reset section")},
        {m_GridPlanes, tr("Add grid planes")},
        {m_ShowBrackets, tr("Show brackets")},
        {m_AddGuide, tr("Add guide")},
        {m_AddGuide2D, tr("Add guide")},
        {m_RemoveGuide, tr("Remove guide")},
        {m_RemoveVisibleGuides, tr("Remove all visible guides")},
        {m_ChangeGuideName, tr("Change guide name")},
        {m_ChangeGuideColor, tr("Change guide color")},
        {m_ShowAllGuides, tr("Show all")},
        {m_HideAllGuides, tr("Hide all")},
        {m_RemoveGuide2D, tr("Remove guide")},
        {m_RemoveVisibleGuides2D, tr("Remove all visible guides")},
        {m_ChangeGuide2DName, tr("Change guide name")},
        {m_ChangeGuide2DColor, tr("Change guide color")},
        {m_SetSymmetryLine, tr("Set as symmetry line")},
        {m_ShowAllGuides2D, tr("Show all")},
        {m_HideAllGuides2D, tr("Hide all")},
        {m_AddMacro, tr("Add macro")},
        {m_ImportMacro, tr("Import macro")},
        {m_AddMacroItem, tr("Add macro measurement")},
        {m_RemoveMacro, tr("Remove macro")},
        {m_ExportMacro, tr("Export macro")},
        {m_ChangeMacroName, tr("Change name")},
        {m_RemoveMacroItem, tr("Remove macro measurement")},
        {m_UpdateMacroItemPosition, tr("Update macro measurement position")},
        {m_ChangeMacroItem, tr("Change name and type")},
        {m_ClearMacroItemPoints, tr("Clear macro measurement points")},
        {m_DoMacroItem, tr("Do macro measurement")}};
    for (const auto& [action, text] : texts)
        action->setText(text);
    // The numbers are tool box positions and depend on the order in which CreateContents adds the
    // pages. These three pages are added with empty titles and get their names only here.
    m_ToolBox->setItemText(0, tr("Measurements and planes"));
    m_ToolBox->setItemText(2, tr("Guides"));
    m_ToolBox->setItemText(3, tr("Guides 2D"));
}

// ---- Creation ----

void MeasurementsTabWidget::SagittalPlaneButtonClickedSlot()
{
    // Like the other picking slots, this creates nothing itself: it only passes the request to the
    // scene and does nothing without one. The button's check mark is brought into line by the next
    // RefreshActions.
    if (Geometry::Geometry* scene = Scene())
        scene->SetSagittalPlanePicking();
}

void MeasurementsTabWidget::FrontalPlaneButtonClickedSlot()
{
    if (Geometry::Geometry* scene = Scene())
        scene->SetFrontalPlanePicking();
}

void MeasurementsTabWidget::CustomPlaneButtonClickedSlot()
{
    if (Geometry::Geometry* scene = Scene())
        scene->SetCustomPlanePicking();
}

void MeasurementsTabWidget::HorizontalPlaneButtonClickedSlot()
{
    if (Geometry::Geometry* scene = Scene())
        scene->SetHorizontalPlanePicking();
}

void MeasurementsTabWidget::PointToPointMeasurementButtonClickedSlot()
{
    if (Geometry::Geometry* scene = Scene())
        scene->SetPointToPointPicking();
}

void MeasurementsTabWidget::ReferencePointMeasurementButtonClickedSlot()
{
    if (Geometry::Geometry* scene = Scene())
        scene->SetReferencePointPicking();
}

void MeasurementsTabWidget::SegmentMeasurementButtonClickedSlot()
{
    if (Geometry::Geometry* scene = Scene())
        scene->SetSegmentPicking();
}

void MeasurementsTabWidget::SegmentAreaMeasurementButtonClickedSlot()
{
    if (Geometry::Geometry* scene = Scene())
        scene->SetSegmentAreaPicking();
}

void MeasurementsTabWidget::PointToPlaneMeasurementButtonClickedSlot()
{
    if (Geometry::Geometry* scene = Scene())
        scene->SetPointToPlanePicking();
}

void MeasurementsTabWidget::AddGuideClickedSlot()
{
    // A second click leaves the mode again: with pickMode 23 the scene is set to 0, with any other
    // value, such as 7, it is set to 23. The switch therefore replaces another active mode
    // directly.
    Geometry::Geometry* scene = Scene();
    if (!scene)
        return;
    // Picking 3D guide points is entered and left as one undo step each, like the other modes.
    scene->SetPickingMode(scene->GetParameters().pickMode == 23 ? 0 : 23, nullptr);
}

void MeasurementsTabWidget::AddGuide2DClickedSlot()
{
    // Here the scene itself decides between entering and leaving the mode, whereas
    // AddGuideClickedSlot compares the mode on its own.
    if (Geometry::Geometry* scene = Scene())
        scene->ToggleGuideLine2DPicking();
}

void MeasurementsTabWidget::AddSymmetricalLineClicked()
{
    if (Geometry::Geometry* scene = Scene())
        scene->ToggleSymmetryLinePicking();
}

void MeasurementsTabWidget::AngleMeasurementButtonButtonClickedSlot()
{
    if (Geometry::Geometry* scene = Scene())
        scene->SetAnglePicking();
}

void MeasurementsTabWidget::PlaneToPlaneMeasurementButtonClickedSlot()
{
    Geometry::Geometry* scene = Scene();
    if (!scene)
        return;
    // The dialog gets its scene before it is run. Both plane indices are read from the dialog
    // after it closes, so it may only be deleted at the end; cancelling adds nothing.
    auto* dialog = new PlaneToPlaneMeasurementWidget(this);
    dialog->SetGeometry(scene);
    if (dialog->exec() == QDialog::Accepted)
        scene->AddPlaneToPlaneMeasurement(static_cast<unsigned>(dialog->GetFirstPlaneIndex()),
                                          static_cast<unsigned>(dialog->GetSecondPlaneIndex()));
    delete dialog;
}

void MeasurementsTabWidget::OverjetMeasurementButtonClickedSlot()
{
    if (Geometry::Geometry* scene = Scene())
        scene->SetOverjetPicking();
}

void MeasurementsTabWidget::OverbiteMeasurementButtonClickedSlot()
{
    if (Geometry::Geometry* scene = Scene())
        scene->SetOverbitePicking();
}

void MeasurementsTabWidget::GridPlaneButtonClickedSlot()
{
    Geometry::Geometry* scene = Scene();
    if (!scene)
        return;
    // The planes are added at once, with no picking to follow, so the slot itself has to request
    // the redraw and tell the controls about the new planes.
    scene->AddAxisPlanes();
    m_Study->UpdateDrawing();
    m_Study->NotifyControls();
}

void MeasurementsTabWidget::ShowBracketsActionTriggered()
{
    Geometry::Geometry* scene = Scene();
    if (!scene)
        return;
    // Qt flips a checkable action before it sends triggered, so isChecked already gives the wanted
    // state. This action is not in the mode table of RefreshActions and keeps its mark
    // independently of picking.
    scene->SetBracketsShownInMeasurementsTab(m_ShowBrackets->isChecked());
    scene->UpdateState();
    scene->UpdateGeometry();
}

// ---- Sections ----

void MeasurementsTabWidget::SectionByPlaneClickedSlot()
{
    // The scene supplies the current plane. The button is enabled only when at least one plane
    // exists, but the slot itself checks nothing beyond the scene.
    if (Geometry::Geometry* scene = Scene())
        scene->SectionObjectsByCurrentPlane();
}

void MeasurementsTabWidget::InverseSectionClickedSlot()
{
    Geometry::Geometry* scene = Scene();
    if (!scene)
        return;
    // The other side of every cut mesh, and the last section plane turned to it, as one step.
    auto* set = new History::HistorySet;
    // Both calls record into the same set, which is pushed once after them, so a single undo takes
    // back the swapped parts and the turned plane together. Pushing two sets would allow them to
    // get out of step.
    scene->InterchangeCutParts(set);
    scene->FlipLastSection(set);
    History::HistoryManager::GetInstance()->PushSet(set);
    // Drawing and state are refreshed only after the push, when the change and its undo step are
    // both complete.
    scene->UpdateDrawing();
    scene->UpdateState();
}

void MeasurementsTabWidget::ResetSectionClickedSlot()
{
    Geometry::Geometry* scene = Scene();
    if (!scene)
        return;
    // The whole meshes back and the section planes forgotten, as one step.
    auto* set = new History::HistorySet;
    // The meshes are restored before the sections are cleared, and both changes go into one set.
    // Undo thus brings back the cut parts together with their section planes.
    scene->RestoreSectionedObjects(set, true);
    scene->ClearSections(set, true);
    History::HistoryManager::GetInstance()->PushSet(set);
    scene->UpdateDrawing();
    scene->UpdateState();
}

} // namespace Tovo::Components
