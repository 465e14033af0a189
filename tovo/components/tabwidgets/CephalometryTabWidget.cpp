// The Cephalometry tab's pages, its refresh from the study and its floating windows.
#include "tovo/components/tabwidgets/CephalometryTabWidget.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/cephalometry/Cephalometry.h"
#include "tovo/cephalometry/CephalometryHelpLine.h"
#include "tovo/cephalometry/CephalometryPoint.h"
#include "tovo/components/GroupBox.h"
#include "tovo/components/ListWidget.h"
#include "tovo/components/MakeIcon.h"
#include "tovo/components/ViewPictureWidget.h"
#include "tovo/components/pictures/CustomPictureWidget.h"
#include "tovo/components/pictures/PictureListView.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryParameters.h"
#include "tovo/history/HistorySet.h"
#include "tovo/images/ExternalImage.h"
#include "tovo/images/InternalImage.h"
#include "tovo/images/PictureListCreator.h"
#include "tovo/studies/Study.h"
#include "tovo/utils/Files.h"
#include "tovo/utils/Log.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSlider>
#include <QTimer>
#include <QToolBar>
#include <QToolBox>
#include <QVBoxLayout>

#include <new>

namespace Tovo::Components {

using ApplicationSettings::Settings;

namespace {

// The current landmark red, a placed one green; any other row keeps the list's own text colour,
// which the skin sets against its background (black in the light skins, light in the dark ones).
void SetPointColour(QListWidgetItem& item, bool current, bool placed)
{
    // Current is tested before placed, so going back to a landmark that already has its place
    // turns it from green to red.
    if (current || placed)
        item.setForeground(current ? QColor(Qt::red) : QColor(0, 180, 0));
    else
        item.setData(Qt::ForegroundRole, QVariant());
}

} // namespace

// The controls are not made here but in CreateContents, which the last call runs at once or leaves
// for the first use. Until then the control pointers hold nothing to work with.
CephalometryTabWidget::CephalometryTabWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : TabVisibility(title, parent, flags),
      m_CompareToExternal(std::make_unique<Images::ExternalImageList>(nullptr)),
      m_CompareWithExternal(std::make_unique<Images::ExternalImageList>(nullptr))
{
    setObjectName("Cephalometry");
    setMinimumSize(150, 100);
    CreateContentsNowOrOnFirstUse();
}

// Builds the tab from the inside out: first the actions, since the page builders put them in their
// tool bars, then the empty pages, their controls, the signal connections and the texts. The
// closing SetStudy(nullptr) uses nearly all of these, so it has to stay last.
void CephalometryTabWidget::CreateContents()
{
    m_Create = MakeAction("createCephalometry", "toolbar/addmacro.png", false,
                          &CephalometryTabWidget::CreateCephalometryClickedSlot);
    m_Edit = MakeAction("editCephalometry", "toolbar/cephalometry_edit.png", false,
                        &CephalometryTabWidget::EditCephalometryClickedSlot);
    m_DrawSoftTissue = MakeAction("drawSoftTissue", "toolbar/draw-line.png", true,
                                  &CephalometryTabWidget::DrawSoftTisueActionTriggered);
    m_EraseSoftTissue = MakeAction("eraseSoftTissue", "toolbar/erase-line.png", true,
                                   &CephalometryTabWidget::EraseSoftTisueActionTriggered);
    m_CompareAction = MakeAction("compare", "toolbar/erase-line.png", false, &CephalometryTabWidget::CompareActionTriggered);
    m_ShowPoints = MakeAction("showPoints", "toolbar/show-points.png", true, &CephalometryTabWidget::ShowPointsActionTriggered);
    m_ShowLines = MakeAction("showLines", "toolbar/show-lines.png", true, &CephalometryTabWidget::ShowLinesActionTriggered);
    m_ShowSoftTissues = MakeAction("showSoftTissues", "toolbar/show-soft-tissue.png", true,
                                   &CephalometryTabWidget::ShowSoftTisuesActionTriggered);
    m_CompareValues = MakeAction("compareValues", "toolbar/compare-cephalometry.png", false,
                                 &CephalometryTabWidget::CompareValuesActionTriggered);
    m_AddHelpLine = MakeAction("addHelpLine", "toolbar/addmacro.png", true,
                               &CephalometryTabWidget::CepehalometryHelpLineActionClickedSlot);
    m_PrintReport = MakeAction("printReport", "toolbar/printselectednote.png", false,
                               &CephalometryTabWidget::PrintSurgeryReportActionClickedSlot);
    m_RenameHelpLine = MakeAction("renameHelpLine", nullptr, false, &CephalometryTabWidget::RenameHelpLineActionTriggered);
    m_RemoveHelpLine = MakeAction("removeHelpLine", nullptr, false, &CephalometryTabWidget::RemoveHelpLineActionTriggered);

    auto* contents = new QWidget(this);
    auto* layout = new QVBoxLayout(contents);
    layout->setContentsMargins(0, 0, 0, 0);
    m_ToolBox = new QToolBox(contents);
    m_ToolBox->setObjectName("cephalometryPages");
    layout->addWidget(m_ToolBox, 5000);
    // The page constants index both m_Pages and the tool box. Adding the pages in array order
    // keeps the two in step, which setItemText in Retranslate and the currentIndex tests in
    // SetStudy rely on.
    for (QWidget*& page : m_Pages) {
        page = MakePage(m_ToolBox);
        m_ToolBox->addItem(page, QString());
    }
    BuildBasePage();
    BuildLandmarkPage();
    BuildComparePage();
    BuildSurgeryPage();

    // Connected after the pages are in: the first page added to a tool box becomes current and
    // emits currentChanged, which would otherwise call the slot while the controls are still
    // missing.
    connect(m_ToolBox, &QToolBox::currentChanged, this, &CephalometryTabWidget::CephalometryWidgetCurrentChanged);
    connect(this, &QDockWidget::visibilityChanged, this, &CephalometryTabWidget::visibilityChangedSlot);
    setWidget(contents);
    Retranslate();
    // Brings the new controls into their state without a scene: scene controls disabled, lists
    // empty, definitions read from their folder.
    SetStudy(nullptr);
}

// These windows have no parent widget that would delete them, so the tab does it. The calibration
// viewer sits inside its scroll area and is deleted along with it. Windows that were not opened
// are null, which delete accepts.
CephalometryTabWidget::~CephalometryTabWidget()
{
    delete m_CalibrationWindow;
    delete m_HelpPicture;
    delete m_ResultsPicture;
}

// The tab owns the action. The slots take no argument, so the checked state that triggered carries
// is dropped. Since triggered is emitted for a user's choice and not for setChecked, SetStudy can
// set the check marks without starting a pick mode. A null icon or slot is left out.
QAction* CephalometryTabWidget::MakeAction(const char* name, const char* icon, bool checkable,
                                           void (CephalometryTabWidget::*slot)())
{
    auto* action = new QAction(this);
    action->setObjectName(name);
    action->setCheckable(checkable);
    if (icon)
        action->setIcon(MakeIcon(QString::fromStdWString(
            Settings::Instance().GetLayoutPath(QString::fromLatin1(icon).toStdWString()))));
    if (slot)
        connect(action, &QAction::triggered, this, slot);
    return action;
}

// The layout must stay a QVBoxLayout: BuildBasePage and BuildLandmarkPage cast it back to that
// type without a test.
QWidget* CephalometryTabWidget::MakePage(QWidget* parent)
{
    auto* page = new QWidget(parent);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 5, 5);
    return page;
}

namespace {

// Appends the bar to the page's layout, so calling it first puts the bar on top. One action may go
// on several bars: the soft tissue actions are on the landmark and the surgery page, and checking
// or disabling them shows on both.
QToolBar* PageToolBar(QWidget* page, std::initializer_list<QAction*> actions)
{
    auto* bar = new QToolBar(page);
    bar->setIconSize(QSize(32, 32));
    for (QAction* action : actions)
        bar->addAction(action);
    page->layout()->addWidget(bar);
    return bar;
}

QPushButton* PageButton(QWidget* parent, const char* name)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    return button;
}

QSlider* AdjustmentSlider(QWidget* parent, const char* name, int low, int high, int value)
{
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(name);
    // The range has to come before the value. A new slider runs from 0 to 99, so setting gamma's
    // 100 first would leave it at 99.
    slider->setRange(low, high);
    slider->setValue(value);
    return slider;
}

} // namespace

void CephalometryTabWidget::BuildBasePage()
{
    QWidget* page = m_Pages[BasePage];
    PageToolBar(page, {m_Create, m_Edit});
    m_Definitions = new QComboBox(page);
    m_Definitions->setObjectName("definitions");
    // This signal also fires when code changes the row, so the clearing and refilling in
    // RebuildDefinitions reaches the slot as well as the user's choice.
    connect(m_Definitions, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CephalometryTabWidget::CephalometriesIndexChange);
    page->layout()->addWidget(m_Definitions);
    m_Start = PageButton(page, "start");
    connect(m_Start, &QPushButton::clicked, this, &CephalometryTabWidget::StartCephalometryClickedSlot);
    page->layout()->addWidget(m_Start);
    // An empty widget with a huge stretch takes up the spare height and keeps the controls at the
    // top. QLayout::addWidget has no stretch argument, hence the cast.
    static_cast<QVBoxLayout*>(page->layout())->addWidget(new QWidget(page), 5000);
}

// Lays out the wizard from top to bottom: drawing tools, display options, picture adjustments, the
// landmark list, the step buttons and the results. Values come later, from SetStudy, which fills
// them when this page is the current one.
void CephalometryTabWidget::BuildLandmarkPage()
{
    QWidget* page = m_Pages[LandmarkPage];
    auto* layout = static_cast<QVBoxLayout*>(page->layout());
    PageToolBar(page, {m_DrawSoftTissue, m_EraseSoftTissue});
    m_ShowNames = new QCheckBox(page);
    m_ShowNames->setObjectName("showNames");
    connect(m_ShowNames, &QCheckBox::stateChanged, this, &CephalometryTabWidget::ShowCephalometryNamesChangedSlot);
    layout->addWidget(m_ShowNames);
    m_ShowHelp = new QCheckBox(page);
    m_ShowHelp->setObjectName("showHelpPicture");
    connect(m_ShowHelp, &QCheckBox::stateChanged, this, &CephalometryTabWidget::ShowHelpPictureChangedSlot);
    layout->addWidget(m_ShowHelp);

    m_Adjustments = new GroupBox(page);
    m_Adjustments->setObjectName("adjustments");
    auto* adjustments = new QWidget(m_Adjustments);
    auto* grid = new QGridLayout(adjustments);
    grid->setContentsMargins(5, 15, 5, 15);
    m_GammaLabel = new QLabel(adjustments);
    m_ResetAdjustments = PageButton(adjustments, "resetAdjustments");
    connect(m_ResetAdjustments, &QPushButton::clicked, this, &CephalometryTabWidget::ResetAdjustmentsClickedSLot);
    // The start values 100, 0 and 100 hold until SetStudy reads the scene's own. The ranges also
    // bound what can be shown: setValue holds a brightness of 90 at 75.
    m_Gamma = AdjustmentSlider(adjustments, "gamma", 0, 260, 100);
    m_BrightnessLabel = new QLabel(adjustments);
    m_Brightness = AdjustmentSlider(adjustments, "brightness", -75, 75, 0);
    m_ContrastLabel = new QLabel(adjustments);
    m_Contrast = AdjustmentSlider(adjustments, "contrast", 0, 260, 100);
    grid->addWidget(m_GammaLabel, 0, 0);
    grid->addWidget(m_ResetAdjustments, 0, 1);
    grid->addWidget(m_Gamma, 1, 0, 1, 2);
    grid->addWidget(m_BrightnessLabel, 2, 0);
    grid->addWidget(m_Brightness, 3, 0, 1, 2);
    grid->addWidget(m_ContrastLabel, 4, 0);
    grid->addWidget(m_Contrast, 5, 0, 1, 2);
    for (QSlider* slider : {m_Gamma, m_Brightness, m_Contrast}) {
        // All three sliders share one slot, which gets the new value but not which slider sent it.
        // It also fires when SetStudy sets the sliders from the scene, while m_Refreshing is on.
        connect(slider, &QSlider::valueChanged, this, &CephalometryTabWidget::ValueSliderChanged);
        connect(slider, &QSlider::sliderPressed, this, &CephalometryTabWidget::SliderRelased);
    }
    auto* boxLayout = new QVBoxLayout(m_Adjustments);
    boxLayout->addWidget(adjustments);
    m_Adjustments->SetContentWidget(adjustments);
    m_Adjustments->SetExpanded(false);
    layout->addWidget(m_Adjustments);

    m_Points = new QListWidget(page);
    m_Points->setObjectName("Cephalometry");
    m_Points->setStyleSheet(QString());
    m_Points->setAutoScroll(true);
    // A row is not a landmark index, because RebuildPoints leaves out some points. The index is in
    // the item's Qt::UserRole data.
    connect(m_Points, &QListWidget::itemSelectionChanged, this, &CephalometryTabWidget::PointSelectClickedSlot);
    layout->addWidget(m_Points);

    auto* steps = new QWidget(page);
    auto* stepGrid = new QGridLayout(steps);
    m_Previous = PageButton(steps, "previousPoint");
    m_Next = PageButton(steps, "nextPoint");
    m_Restart = PageButton(steps, "restart");
    connect(m_Previous, &QPushButton::clicked, this, &CephalometryTabWidget::PrevStepClickedSlot);
    connect(m_Next, &QPushButton::clicked, this, &CephalometryTabWidget::NextStepClickedSlot);
    connect(m_Restart, &QPushButton::clicked, this, &CephalometryTabWidget::ResetAllClickedSlot);
    stepGrid->addWidget(m_Previous, 1, 0);
    stepGrid->addWidget(m_Next, 1, 1);
    stepGrid->addWidget(m_Restart, 2, 0, 1, 2);
    layout->addWidget(steps);

    m_Results = PageButton(page, "results");
    connect(m_Results, &QPushButton::clicked, this, &CephalometryTabWidget::FinshCephalometryClickedSlot);
    layout->addWidget(m_Results);
    layout->addWidget(new QWidget(page), 5000);
}

// The two picture lists stay empty here; SetStudy repaints their cells when this page is current.
// No control here needs a stretch, so the plain QLayout is enough.
void CephalometryTabWidget::BuildComparePage()
{
    QWidget* page = m_Pages[ComparePage];
    QLayout* layout = page->layout();
    PageToolBar(page, {m_ShowPoints, m_ShowLines, m_ShowSoftTissues, m_CompareValues});
    m_CompareToLabel = new QLabel(page);
    layout->addWidget(m_CompareToLabel);
    m_CompareTo = new PictureListView(page);
    m_CompareTo->setObjectName("compareTo");
    layout->addWidget(m_CompareTo);
    m_CompareWithLabel = new QLabel(page);
    layout->addWidget(m_CompareWithLabel);
    m_CompareWith = new PictureListView(page);
    m_CompareWith->setObjectName("compareWith");
    layout->addWidget(m_CompareWith);
    m_Compare = PageButton(page, "compare");
    // The button runs the same slot as the compare action made in CreateContents, so there is one
    // way into the comparison.
    connect(m_Compare, &QPushButton::clicked, this, &CephalometryTabWidget::CompareActionTriggered);
    layout->addWidget(m_Compare);
}

void CephalometryTabWidget::BuildSurgeryPage()
{
    QWidget* page = m_Pages[SurgeryPage];
    QLayout* layout = page->layout();
    PageToolBar(page, {m_DrawSoftTissue, m_EraseSoftTissue, m_AddHelpLine, m_PrintReport});
    m_MoveAlongLine = new QCheckBox(page);
    m_MoveAlongLine->setObjectName("moveAlongLine");
    m_MoveAlongLine->setChecked(false);
    // Disabled until EnableSceneControls finds a scene, as is the help line list below.
    m_MoveAlongLine->setEnabled(false);
    connect(m_MoveAlongLine, &QCheckBox::stateChanged, this, &CephalometryTabWidget::CephalometryMoveAlongLine);
    layout->addWidget(m_MoveAlongLine);
    m_HelpLines = new ListWidget();
    m_HelpLines->setParent(page);
    m_HelpLines->setObjectName("helpLines");
    m_HelpLines->setMaximumHeight(5000);
    m_HelpLines->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_HelpLines->setEnabled(false);
    // With this policy a right click emits customContextMenuRequested instead of opening a menu by
    // itself, which leaves the menu to the connected slot.
    m_HelpLines->setContextMenuPolicy(Qt::CustomContextMenu);
    // Also fires when RebuildHelpLines clears the list or sets its row, not just on the user's
    // choice.
    connect(m_HelpLines, &QListWidget::currentRowChanged, this, &CephalometryTabWidget::LinesListRowChangedSlot);
    connect(m_HelpLines, &QWidget::customContextMenuRequested, this,
            &CephalometryTabWidget::customContextMenuRequestedLinesListSlot);
    layout->addWidget(m_HelpLines);
}

// Holds the texts in one place, so the builders create their controls without any. CreateContents
// calls it once and changeEvent again on each language change, therefore it may only set texts and
// must not create anything. The Finish row gets its text in RebuildPoints and follows at the next
// refresh.
void CephalometryTabWidget::Retranslate()
{
    m_Create->setText(tr("Add new cephalometry"));
    m_Edit->setText(tr("Edit cephalometry"));
    m_DrawSoftTissue->setText(tr("Draw soft tissue"));
    m_EraseSoftTissue->setText(tr("Erase soft tissue"));
    m_ShowPoints->setText(tr("Show points"));
    m_ShowLines->setText(tr("Show lines"));
    m_ShowSoftTissues->setText(tr("Show soft tisue"));
    m_CompareValues->setText(tr("Compare values"));
    m_AddHelpLine->setText(tr("Add help line"));
    m_PrintReport->setText(tr("Print report"));
    m_RenameHelpLine->setText(tr("Rename"));
    m_RemoveHelpLine->setText(tr("Remove"));
    m_Start->setText(tr("Start"));
    m_ShowNames->setText(tr("Show cephalometry point name"));
    m_ShowHelp->setText(tr("Show help picture"));
    m_Adjustments->setTitle(tr("Adjustments:"));
    m_GammaLabel->setText(tr("Gamma:"));
    m_BrightnessLabel->setText(tr("Brightness:"));
    m_ContrastLabel->setText(tr("Contrast:"));
    m_ResetAdjustments->setText(tr("Reset adjustments"));
    m_Previous->setText(tr("Prev point"));
    m_Next->setText(tr("Next point"));
    m_Restart->setText(tr("Start from the beginning"));
    m_Results->setText(tr("Results"));
    m_CompareToLabel->setText(tr("Compare to:"));
    m_CompareWithLabel->setText(tr("Compare with:"));
    m_Compare->setText(tr("Compare"));
    m_MoveAlongLine->setText(tr("Move along line"));
    m_ToolBox->setItemText(BasePage, tr("Base"));
    m_ToolBox->setItemText(LandmarkPage, tr("Cephalometry wizard"));
    m_ToolBox->setItemText(ComparePage, tr("Compare cephalometries"));
    m_ToolBox->setItemText(SurgeryPage, tr("Surgery"));
}

// The event is passed on in either case, so the base class still handles the language change and
// all other events.
void CephalometryTabWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    TabVisibility::changeEvent(event);
}

// ---- Refresh ----

void CephalometryTabWidget::EnableSceneControls(bool enabled)
{
    // The list type is spelled out because the controls are of different classes, from which the
    // compiler cannot deduce a common type. Definitions, Start, Create and Edit are missing on
    // purpose of use: SetStudy enables them by rules of their own, as most of them work without a
    // scene.
    for (QWidget* widget : std::initializer_list<QWidget*>{
             m_Next, m_Previous, m_Results, m_ShowNames, m_ShowHelp, m_Adjustments, m_Restart, m_MoveAlongLine,
             m_HelpLines, m_CompareToLabel, m_CompareWithLabel, m_CompareTo, m_CompareWith, m_Compare})
        widget->setEnabled(enabled);
    // This switches everything alike. SetStudy and RebuildPoints narrow it afterwards, for Print
    // report, Next and Previous, so it has to run before them.
    for (QAction* action : {m_DrawSoftTissue, m_EraseSoftTissue, m_AddHelpLine, m_ShowPoints, m_ShowLines,
                            m_ShowSoftTissues, m_CompareValues, m_PrintReport})
        action->setEnabled(enabled);
}

// Refreshes the whole tab from the study, which may be null. m_Refreshing is on for the whole run,
// because setting controls emits the same signals as a user's edit, and the flag lets a slot tell
// the two apart. The lists are rebuilt from nothing, so it can be called again for the same study.
void CephalometryTabWidget::SetStudy(Studies::Study* study)
{
    m_Study = study;
    m_Refreshing = true;
    m_ToolBox->setEnabled(true);
    m_Definitions->setEnabled(true);
    Geometry::Geometry* scene = Scene();
    EnableSceneControls(scene != nullptr);
    // Must precede the tests of currentIndex below, as it decides which definition is current, if
    // there is one.
    RebuildDefinitions();
    // Start needs both a scene and a chosen definition, Edit just the definition, and Create
    // neither.
    m_Start->setEnabled(scene && m_Definitions->currentIndex() >= 0);
    m_Create->setEnabled(true);
    m_Edit->setEnabled(m_Definitions->currentIndex() >= 0);
    // Without a scene the lists are emptied and the pick mode marks taken off. This early way out
    // has to clear m_Refreshing itself, or the tab would stay in its refreshing state.
    if (!scene) {
        m_Points->clear();
        m_DrawSoftTissue->setChecked(false);
        m_EraseSoftTissue->setChecked(false);
        m_AddHelpLine->setChecked(false);
        RebuildHelpLines(nullptr);
        m_Refreshing = false;
        return;
    }
    // The scene holds a single pick mode, so the three marks are drawn from one value and choosing
    // one mode takes the mark off the others.
    const int pickMode = scene->GetParameters().pickMode;
    m_DrawSoftTissue->setChecked(pickMode == DrawSoftTissuePickMode);
    m_EraseSoftTissue->setChecked(pickMode == EraseSoftTissuePickMode);
    m_AddHelpLine->setChecked(pickMode == HelpLinePickMode);
    Cephalometry::Cephalometry* analysis = Analysis();
    // The wizard's controls are read just when their page is open. A refresh with another page
    // open leaves them at their old values.
    if (m_ToolBox->currentIndex() == LandmarkPage) {
        m_Brightness->setValue(scene->GetPictureBrightness());
        m_Gamma->setValue(scene->GetPictureGamma());
        m_Contrast->setValue(scene->GetPictureContrast());
        const Settings& settings = Settings::Instance();
        m_ShowNames->setChecked(settings.ShowNameCephalometryPoint);
        m_ShowHelp->setChecked(settings.ShowHelpCephalometryPicture);
        if (analysis) {
            RebuildPoints(*analysis);
        } else {
            m_Points->clear();
            // The wizard has nothing to step through without an analysis, so the tab falls back to
            // the base page. This emits currentChanged, and CephalometryWidgetCurrentChanged then
            // runs inside the refresh, with m_Refreshing still on.
            m_ToolBox->setCurrentIndex(BasePage);
        }
    }
    // The page is asked for again rather than joined with an else, because the branch above may
    // have changed it.
    if (m_ToolBox->currentIndex() == ComparePage) {
        const Geometry::Geometry::CephalometryComparisonDisplay& display = scene->GetCephalometryComparisonDisplay();
        m_ShowPoints->setChecked(display.points);
        m_ShowLines->setChecked(display.lines);
        m_ShowSoftTissues->setChecked(display.contours);
        m_CompareTo->RepaintCells();
        m_CompareWith->RepaintCells();
    }
    RebuildHelpLines(analysis);
    // The report draws the analysis: without one there is nothing to print.
    m_PrintReport->setEnabled(analysis != nullptr);
    m_Refreshing = false;
}

// Reads the definition files anew and keeps two parallel lists: row i of the box shows the file
// name and m_DefinitionPaths[i] holds its full path. Whatever adds, removes or sorts rows must do
// the same to both.
void CephalometryTabWidget::RebuildDefinitions()
{
    const std::wstring folder = Settings::Instance().GetCephalometryFolder();
    std::vector<std::wstring> files;
    Utils::ListFolder(files, folder, L"*.xml", true, false);
    m_DefinitionPaths.clear();
    // Taken before clear(), which resets the current row to -1.
    const int remembered = m_Definitions->currentIndex();
    // Clearing and refilling change the current row, so CephalometriesIndexChange is called while
    // the paths are still being gathered. SetStudy has set m_Refreshing by then.
    m_Definitions->clear();
    for (const std::wstring& file : files) {
        m_Definitions->addItem(QString::fromStdWString(Utils::GetFileName(file)));
        // Nothing is put between folder and name, so the folder setting has to end with a
        // separator.
        m_DefinitionPaths.push_back(folder + Utils::GetFileName(file));
    }
    // The choice is kept by its row number. On the first run there is none, so -1 becomes 0, the
    // first file. In an empty box row 0 does not exist and the index stays -1, which makes
    // SetStudy disable Start and Edit.
    m_Definitions->setCurrentIndex(remembered < 0 ? 0 : remembered);
}

// Lists the free landmarks and a closing Finish row, then sets the step buttons to match the
// current landmark. With three points, index 0 allows just Next, 1 and 2 allow both buttons, and
// 3, the finished state, just Previous.
void CephalometryTabWidget::RebuildPoints(const Cephalometry::Cephalometry& analysis)
{
    m_Points->clear();
    const int current = analysis.GetCurrentPointIndex();
    const int count = analysis.GetPointCount();
    QListWidgetItem* currentItem = nullptr;
    for (int i = 0; i < count; ++i) {
        const Cephalometry::CephalometryPoint* point = analysis.GetPoint(i);
        // Points that are not free get no row, so rows and indices drift apart: if point 1 of 0, 1
        // and 2 is not free, rows 0 and 1 stand for points 0 and 2. The user data set below keeps
        // the true index.
        if (!point->IsFree())
            continue;
        auto* item = new QListWidgetItem(
            QString::fromStdWString(point->name) + QStringLiteral(" [ ") + QString::fromStdWString(point->sign) +
                QStringLiteral(" ]"),
            m_Points);
        item->setToolTip(QString::fromStdWString(point->description));
        item->setData(Qt::UserRole, i);
        SetPointColour(*item, i == current, analysis.IsPointPlaced(i));
        if (i == current)
            currentItem = item;
    }
    auto* finish = new QListWidgetItem(tr("Finish"), m_Points);
    // Enabled but not selectable: the row looks like the others, yet clicking it does not select
    // it.
    finish->setFlags(Qt::ItemIsEnabled);
    // The point count is one past the last index, the same value the current index has when all
    // steps are done.
    finish->setData(Qt::UserRole, count);
    // An analysis without points counts as done at index 0, which disables Next, while the test at
    // the end disables Previous.
    const bool done = current >= count;
    SetPointColour(*finish, done, false);
    m_Next->setEnabled(!done);
    // The finished state has no landmark to explain, so the help window is put away.
    if (done)
        ShowHelpPicture(false);
    if (current > 0) {
        // currentItem is null when the current point is not free and so has no row; the list is
        // then not scrolled.
        if (QListWidgetItem* target = done ? finish : currentItem)
            m_Points->scrollToItem(target);
    } else
        m_Points->scrollToTop();
    m_Previous->setEnabled(current >= 1);
}

// Here rows and help line indices are the same, so the analysis's current index serves directly as
// the row. The list is cleared before the test, so a null analysis leaves it empty; the check box
// then keeps its last state.
void CephalometryTabWidget::RebuildHelpLines(const Cephalometry::Cephalometry* analysis)
{
    m_HelpLines->clear();
    if (!analysis)
        return;
    for (int i = 0; i < analysis->GetHelpLineCount(); ++i)
        m_HelpLines->addItem(QString::fromStdWString(analysis->GetHelpLine(i)->GetName()));
    // Set after the lines are in, as a row must exist to become current. An index of -1 selects
    // none.
    m_HelpLines->setCurrentRow(analysis->GetCurrentHelpLineIndex());
    m_MoveAlongLine->setChecked(analysis->GetMoveAlongHelpLine());
}

// ---- Shared look-ups ----

Geometry::Geometry* CephalometryTabWidget::Scene() const
{
    // Looked up on every call instead of being stored, so the tab follows the study when another
    // scene becomes active. The helpers below build on it and pass its null on.
    return m_Study ? m_Study->GetActiveGeometry() : nullptr;
}

Cephalometry::Cephalometry* CephalometryTabWidget::Analysis() const
{
    Geometry::Geometry* scene = Scene();
    return scene ? scene->GetCurrentImageCephalometry() : nullptr;
}

Images::InternalImage* CephalometryTabWidget::CephalometryPicture() const
{
    Geometry::Geometry* scene = Scene();
    if (!scene)
        return nullptr;
    const std::vector<Images::InternalImage*>& pictures = scene->GetInternalImages();
    const int index = scene->GetParameters().currentImageIndex;
    // The lower bound is tested before the cast: -1 turned into size_t would be a huge index. An
    // index past the end gives null as well.
    return index >= 0 && index < static_cast<int>(pictures.size()) ? pictures[static_cast<std::size_t>(index)]
                                                                     : nullptr;
}

void CephalometryTabWidget::NotifyControls() const
{
    if (m_Study)
        m_Study->NotifyControls();
}

void CephalometryTabWidget::Redraw() const
{
    if (m_Study)
        m_Study->UpdateDrawing();
}

// Returns null, after a log entry, when memory runs out instead of throwing, so a caller has to
// test the result before adding steps to it. The set is a plain pointer that nothing here keeps or
// deletes.
History::HistorySet* CephalometryTabWidget::NewSet()
{
    auto* set = new (std::nothrow) History::HistorySet();
    if (!set)
        Utils::WriteLog("CephalometryTabWidget: no memory for an undo step");
    return set;
}

// ---- Visibility and floating windows ----

void CephalometryTabWidget::visibilityChangedSlot(bool visible)
{
    // Stored before the early return, since ShowHelpPicture reads it and it must be right even
    // when no study is open.
    m_TabVisible = visible;
    if (!m_Study || m_Study->IsComparison())
        return;
    m_Study->SetCephalometryTabActive(visible);
    // Hides the help window when the tab goes out of view or the picture has no analysis. Coming
    // back into view does not show it again from here.
    if (Scene() && (!Analysis() || !visible) && m_HelpPicture)
        m_HelpPicture->hide();
}

// Shows the help for the current landmark or puts the window away. Showing takes three things at
// once: the user's setting, the argument and a visible tab. The window is made on the first call
// with a scene, even one that hides it, so the code below can use it without a test.
void CephalometryTabWidget::ShowHelpPicture(bool show)
{
    if (!Scene())
        return;
    if (!m_HelpPicture) {
        m_HelpPicture = new CustomPictureWidget(nullptr);
        m_HelpPicture->setObjectName("cephalometryHelpPicture");
        m_HelpPicture->resize(200, 300);
        // Changing the flags of a window hides it in Qt, so this is done while setting up, ahead
        // of any show().
        m_HelpPicture->setWindowFlags(m_HelpPicture->windowFlags() | Qt::WindowStaysOnTopHint);
        m_HelpPicture->move(100, 100);
    }
    if (Settings::Instance().ShowHelpCephalometryPicture && show && m_TabVisible) {
        const Cephalometry::Cephalometry* analysis = Analysis();
        if (!analysis)
            return;
        // No point at the current index, such as after the last landmark, falls through to the
        // hiding below.
        if (const Cephalometry::CephalometryPoint* point = analysis->GetPoint(analysis->GetCurrentPointIndex())) {
            // Hidden while the marker and picture change, so both appear together when it is shown
            // again.
            m_HelpPicture->hide();
            m_HelpPicture->marker = Math::Point(static_cast<float>(point->pictureX), static_cast<float>(point->pictureY), 0.0f);
            if (const QImage* help = analysis->GetHelpPicture(point->helpPictureId))
                m_HelpPicture->SetImage(*help);
            m_HelpPicture->show();
            // The newly shown window may take the keyboard focus, so half a second later it is
            // handed back. As the tab is the timer's receiver, the call is dropped if the tab is
            // deleted in the meantime.
            QTimer::singleShot(500, this, &CephalometryTabWidget::TryFocusMainWindow);
            return;
        }
    }
    m_HelpPicture->hide();
    m_HelpPicture->close();
}

void CephalometryTabWidget::TryFocusMainWindow()
{
    // Activates the top-level window the tab belongs to: the main window while docked, the tab's
    // own window while floating.
    activateWindow();
}

// Hides without deleting, so the pointers stay usable. The viewer is hidden on its own as well as
// its window; showing that window again would not bring the viewer back, but OpenViewerWindow
// makes both anew.
void CephalometryTabWidget::HideFloatingWindows()
{
    if (m_HelpPicture)
        m_HelpPicture->hide();
    if (m_ResultsPicture)
        m_ResultsPicture->hide();
    if (m_CalibrationViewer)
        m_CalibrationViewer->hide();
    if (m_CalibrationWindow)
        m_CalibrationWindow->hide();
}

// Throws the help window away, so the next ShowHelpPicture makes a new one with its starting size
// and place. The pointer must be null by then, as that is what ShowHelpPicture tests. Point
// picking is started only when there is an analysis.
void CephalometryTabWidget::RestartHelpPicture()
{
    delete m_HelpPicture;
    m_HelpPicture = nullptr;
    if (Cephalometry::Cephalometry* analysis = Analysis())
        analysis->StartPointPicking();
}

// Shows a picture in a scrollable window of its own, for calibration or for a comparison. Both
// uses share one window, so opening either closes the other.
void CephalometryTabWidget::OpenViewerWindow(const QImage& picture, bool calibration)
{
    // Deletes the old viewer too, as a child of the scroll area. m_CalibrationViewer points to
    // nothing valid until it is set again below, so it must not be used in between.
    delete m_CalibrationWindow;
    m_CalibrationWindow = new QScrollArea;
    m_CalibrationWindow->setObjectName(calibration ? "cephalometryCalibration" : "cephalometryComparison");
    m_CalibrationWindow->setFrameShape(QFrame::NoFrame);
    m_CalibrationViewer = new ViewPictureWidget(m_CalibrationWindow, true, true);
    m_CalibrationWindow->setWidget(m_CalibrationViewer);
    if (calibration) {
        // Each window gets a new viewer, so the slot is connected once per viewer and is called
        // once for each signal. A comparison needs no result and is not connected.
        connect(m_CalibrationViewer, &ViewPictureWidget::CalibrationDone, this,
                &CephalometryTabWidget::CalibrationDoneSlot);
        m_CalibrationViewer->SetCalibrationMode(true);
        m_CalibrationWindow->setWindowModality(Qt::WindowModal);
    }
    // Set before the viewer's size is read below, so the window is measured with the picture in
    // place.
    m_CalibrationViewer->SetImage(picture);
    // The size 1280 by 1024 stands in when the window has no screen.
    const QSize desktop = m_CalibrationWindow->screen() ? m_CalibrationWindow->screen()->availableSize() : QSize(1280, 1024);
    const QSize viewer = m_CalibrationViewer->size();
    // Each direction is fitted by itself: a viewer of 2000 by 900 on a desktop of 1920 by 1040
    // gives a window of 1820 by 900. The scroll area lets the user reach the rest.
    m_CalibrationWindow->resize(desktop.width() < viewer.width() ? desktop.width() - 100 : viewer.width(),
                                desktop.height() < viewer.height() ? desktop.height() - 100 : viewer.height());
    m_CalibrationWindow->show();
}

} // namespace Tovo::Components
