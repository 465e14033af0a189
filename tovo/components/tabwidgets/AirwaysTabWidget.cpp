/*
 * Runs the dock tab where airways are created, chosen, coloured, cleared and turned into 3D
 * objects, and where their thresholds and colour gradient are set. The checked airway is not
 * stored here: it is the one whose mask is the volume's active mask, so choosing a row means
 * activating a mask. Edits end in SetStudy, which refills both lists from the scene and the
 * gradient widget. m_ListReady holds back the airway list while masks are being made, and
 * m_CurrentRow carries the clicked row from a menu or double click to the action that uses it.
 */
#include "tovo/components/tabwidgets/AirwaysTabWidget.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/AirwayAreaGradientWidget.h"
#include "tovo/components/AirwayGradientStopDialog.h"
#include "tovo/components/ListWidget.h"
#include "tovo/components/MakeIcon.h"
#include "tovo/components/RangeSelectWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/layers/HistoryCommandRangeFilter.h"
#include "tovo/history/measurements/HistoryCommandAirwaysMeasurement.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/layers/LayerMaskContainer.h"
#include "tovo/math/Plane.h"
#include "tovo/measurements/AirwaysMeasurement.h"
#include "tovo/studies/Study.h"

#include <QAction>
#include <QColorDialog>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace Tovo::Components {

namespace {

// Stored threshold values are the shown ones plus this.
constexpr int ShownOffset = 32768;

// Colour channels run from 0 to 1 and are cut, not rounded, to 0 to 255: 0.5 becomes 127. The
// swatch is opaque whatever the colour's alpha.
QIcon SwatchIcon(const Math::Color& colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(QColor(static_cast<int>(colour.r * 255), static_cast<int>(colour.g * 255),
                       static_cast<int>(colour.b * 255), 255));
    return QIcon(pixmap);
}

// Masks are activated by their place in the volume, so a pointer has to be turned into an index
// first. The result is -1 when the volume does not hold the mask, the same value that is passed to
// SetActiveMask for no active mask.
int MaskIndex(const Layers::LayerContainer& volume, const Layers::LayerMaskContainer* mask)
{
    const std::vector<Layers::LayerMaskContainer*>& sets = volume.GetMaskSets();
    for (std::size_t i = 0; i < sets.size(); ++i)
        if (sets[i] == mask)
            return static_cast<int>(i);
    return -1;
}

// A history set for changes the user does not undo one by one (the active mask follows the tab).
void WithDroppedHistory(const std::function<void(History::HistorySet*)>& change)
{
    // The set lives on the stack and is never pushed to the HistoryManager, so what the change
    // records in it goes away when this function returns.
    History::HistorySet dropped;
    change(&dropped);
}

} // namespace

// Builds the widgets, sets their starting values and only then connects the range and threshold
// controls, so that filling them in does not count as an edit. Texts come last because Retranslate
// touches nearly every label, button and action made here.
AirwaysTabWidget::AirwaysTabWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : TabVisibility(title, parent, flags)
{
    setObjectName(QStringLiteral("Airways"));
    setMinimumSize(150, 100);
    const ApplicationSettings::Settings& settings = ApplicationSettings::Settings::Instance();
    const int low = settings.AirwayMinFilterValue;
    const int high = settings.AirwayMaxFilterValue;

    // The slots are given as strings, which Qt resolves at run time: a renamed slot still compiles
    // but its action stops working.
    const auto newAction = [this](const char* slot) {
        auto* action = new QAction(this);
        connect(action, SIGNAL(triggered()), this, slot);
        return action;
    };
    // The tool bar and the context menu have separate actions for the same slot, so the tool bar's
    // icon does not show up in the menu.
    m_CreateTool = newAction(SLOT(CreateActionTriggered()));
    m_CreateTool->setObjectName(QStringLiteral("airwaysCreateMask"));
    m_CreateTool->setIcon(MakeIcon(QString::fromStdWString(settings.GetLayoutPath(L"toolbar/addguide.png"))));
    m_Create = newAction(SLOT(CreateActionTriggered()));
    m_CreateObject = newAction(SLOT(CreateObjectActionTriggered()));
    m_Clear = newAction(SLOT(ClearActionTriggered()));
    m_Rename = newAction(SLOT(RenameActionTriggered()));
    m_ChangeColour = newAction(SLOT(ChangeColorActionTriggered()));
    m_Remove = newAction(SLOT(RemoveActionTriggered()));
    m_ChangeStopColour = newAction(SLOT(ChangeGradientColorTriggered()));
    m_ChangeStopValue = newAction(SLOT(ChangeGradientValueTriggered()));

    auto* contents = new QWidget(this);
    auto* layout = new QVBoxLayout(contents);
    layout->setContentsMargins(ContentsMargins());
    layout->setSpacing(ContentsSpacing());
    m_ToolBar = new QToolBar(contents);
    m_ToolBar->addAction(m_CreateTool);
    m_ToolBar->setEnabled(false);
    layout->addWidget(m_ToolBar);

    // Builds both the airway list and the gradient stop list. The lambdas add the list to each
    // signal's arguments, so one handler serves both and tells them apart by the pointer. The list
    // has no parent until the layout takes it in.
    const auto newList = [&](QAbstractItemView::SelectionMode selection) {
        auto* list = new ListWidget;
        list->setSelectionMode(selection);
        list->setIconSize(QSize(16, 16));
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        list->setMaximumHeight(5000);
        connect(list, &QListWidget::itemChanged, this, [this, list](QListWidgetItem* item) { ItemChanged(item, list); });
        connect(list, &QListWidget::currentRowChanged, this, [this, list](int row) { CurrentRowChanged(row, list); });
        connect(list, &QWidget::customContextMenuRequested, this,
                [this, list](const QPoint& pos) { CustomListContextMenuRequestedSlot(pos, list); });
        connect(list, &ListWidget::mouseDoubleClicked, this, [this, list](QMouseEvent* event) { ItemDoubleClicked(event, list); });
        return list;
    };
    // Rows are not highlighted because the check mark shows the chosen airway; the current row
    // still changes on a click and activates it.
    m_AirwayList = newList(QAbstractItemView::NoSelection);
    m_AirwayList->setEnabled(false);
    layout->addWidget(m_AirwayList, 5000);
    m_Hint = new QLabel(contents);
    m_Hint->setObjectName(QStringLiteral("airwayHint"));
    m_Hint->setWordWrap(true);
    m_Hint->setVisible(false);
    layout->addWidget(m_Hint);
    m_CreateObjectButton = new QPushButton(contents);
    m_CreateObjectButton->setEnabled(false);
    layout->addWidget(m_CreateObjectButton);
    m_ClearButton = new QPushButton(contents);
    m_ClearButton->setEnabled(false);
    layout->addWidget(m_ClearButton);
    layout->addSpacing(1);
    m_Range = new RangeSelectWidget;
    layout->addWidget(m_Range);
    m_ThresholdGroup = new QGroupBox(contents);
    auto* thresholds = new QHBoxLayout(m_ThresholdGroup);
    m_MinimumLabel = new QLabel(m_ThresholdGroup);
    m_MinimumBox = new QSpinBox(m_ThresholdGroup);
    m_MaximumLabel = new QLabel(m_ThresholdGroup);
    m_MaximumBox = new QSpinBox(m_ThresholdGroup);
    for (QSpinBox* box : {m_MinimumBox, m_MaximumBox}) {
        // Otherwise each typed digit would emit valueChanged, and ApplyBoxes would add an undo
        // step and save the settings for every one of them.
        box->setKeyboardTracking(false);
        // Wide enough for five-character Hounsfield values ("-1200"), not for the ranges' widest
        // numbers, which would make the dock as wide as both of them.
        box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("-00000")) + 24);
    }
    // Each box is limited by the other's value so that minimum and maximum cannot cross. The outer
    // ends are left wide open here, and StoredThreshold cuts a typed value to what can be stored.
    // A stored 32768 is shown as 0, a stored 31568 as -1200.
    m_MinimumBox->setRange(-2147483647, high - ShownOffset);
    m_MinimumBox->setValue(low - ShownOffset);
    m_MaximumBox->setRange(low - ShownOffset, 2147483647);
    m_MaximumBox->setValue(high - ShownOffset);
    thresholds->addWidget(m_MinimumLabel, 0, Qt::AlignLeft);
    thresholds->addWidget(m_MinimumBox, 1, Qt::AlignLeft);
    thresholds->addWidget(m_MaximumLabel, 0, Qt::AlignRight);
    thresholds->addWidget(m_MaximumBox, 1, Qt::AlignRight);
    layout->addWidget(m_ThresholdGroup);
    layout->addSpacing(1);
    m_Gradient = new AirwayAreaGradientWidget;
    layout->addWidget(m_Gradient);
    m_StopList = newList(QAbstractItemView::SingleSelection);
    layout->addWidget(m_StopList);
    m_AddStop = new QPushButton(contents);
    m_RemoveStop = new QPushButton(contents);
    m_RemoveStop->setEnabled(false);
    layout->addWidget(m_AddStop);
    layout->addWidget(m_RemoveStop);
    setWidget(contents);

    connect(m_CreateObjectButton, SIGNAL(clicked()), this, SLOT(CreateObjectTriggered()));
    connect(m_ClearButton, SIGNAL(clicked()), this, SLOT(ClearActionClicked()));
    connect(m_Range, SIGNAL(RangeChangedSignal(ushort, ushort)), this, SLOT(RangeChangedSlot(ushort, ushort)));
    connect(m_Range, SIGNAL(rangeChangeStarted()), this, SLOT(RangeChangeStarted()));
    connect(m_Range, SIGNAL(rangeChangeEnded()), this, SLOT(RangeChangeEnded()));
    connect(m_MinimumBox, SIGNAL(valueChanged(int)), this, SLOT(RangeMinSpinBoxValueChanged(int)));
    connect(m_MaximumBox, SIGNAL(valueChanged(int)), this, SLOT(RangeMaxSpinBoxValueChanged(int)));
    connect(m_AddStop, SIGNAL(clicked()), this, SLOT(AddGradientStopButtonClicked()));
    connect(m_RemoveStop, SIGNAL(clicked()), this, SLOT(RemoveGradientStopButtonClicked()));
    connect(this, SIGNAL(visibilityChanged(bool)), this, SLOT(visibilityChangedSlot(bool)));

    // The gradient is first filled from the settings while history recording has not yet been
    // switched on.
    FillGradient();
    m_Gradient->SetRecordHistory(true);
    Retranslate();
}

// Null both without a study and without an active geometry. A non-null result therefore also
// proves that m_Study is set, which callers rely on when they use it unchecked.
Geometry::Geometry* AirwaysTabWidget::Scene() const
{
    return m_Study ? m_Study->GetActiveGeometry() : nullptr;
}

// A list row doubles as the airway's index in the scene, because SetStudy adds one row per airway
// in the scene's order. Sorting or filtering the list would break this.
Measurements::AirwaysMeasurement* AirwaysTabWidget::AirwayAt(int row) const
{
    Geometry::Geometry* scene = Scene();
    return scene ? scene->GetAirwaysMeasurement(row) : nullptr;
}

// Finds the chosen airway by comparing masks. If several airways share the active mask the first
// one in the scene is returned; with no active mask the result is null.
Measurements::AirwaysMeasurement* AirwaysTabWidget::ActiveAirway() const
{
    Geometry::Geometry* scene = Scene();
    if (!scene)
        return nullptr;
    const Layers::LayerMaskContainer* active = m_Study->GetLayerContainer().GetActiveMask();
    for (Measurements::AirwaysMeasurement* airway : scene->GetAirwaysMeasurements())
        if (airway && active && airway->GetMask() == active)
            return airway;
    return nullptr;
}

void AirwaysTabWidget::NotifyControls() const
{
    if (m_Study)
        m_Study->NotifyControls();
}

// ---- Refresh ----

void AirwaysTabWidget::SetStudy(Studies::Study* study)
{
    // Refreshes the whole tab and is called again after edits with the same study. While
    // m_ListReady is false the airway part is left as it is, but the gradient stops are still
    // refilled.
    m_Study = study;
    m_Gradient->SetObserver(study);
    Geometry::Geometry* scene = Scene();
    if (scene && m_ListReady) {
        m_ToolBar->setEnabled(true);
        // Clearing and refilling would otherwise emit row and item changes, which
        // CurrentRowChanged and ItemChanged would take for the user choosing an airway.
        const QSignalBlocker blocker(m_AirwayList);
        m_AirwayList->clear();
        const Layers::LayerMaskContainer* active = study->GetLayerContainer().GetActiveMask();
        for (Measurements::AirwaysMeasurement* airway : scene->GetAirwaysMeasurements()) {
            if (!airway->GetMask()) {
                // An airway read from a study file gets its mask here, as part of what was read
                // (no undo step); the new mask's refresh comes back to this list, being filled.
                m_ListReady = false;
                WithDroppedHistory([&](History::HistorySet* set) { airway->CreateMask(study, set); });
                m_ListReady = true;
            }
            // The mask's colour goes first; the airway's own is used if no mask could be made.
            auto* row = new QListWidgetItem(SwatchIcon(airway->GetMask() ? airway->GetMask()->GetColor() : airway->GetColor()),
                                            QString::fromStdWString(airway->GetName()));
            row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
            // Check mark and visibility both follow the active mask, so airways on other masks are
            // hidden in the scene.
            const bool checked = active && airway->GetMask() == active;
            row->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
            // Setting the flag notifies the scene, whose refresh comes back here: only a change.
            if (airway->IsVisible() != checked)
                airway->SetVisible(checked, nullptr);
            m_AirwayList->addItem(row);
        }
        m_AirwayList->setEnabled(true);
        const Measurements::AirwaysMeasurement* checked = ActiveAirway();
        // A path needs two points before an object can be made from it; PathHint uses the same
        // limit.
        m_CreateObjectButton->setEnabled(checked && checked->GetPointCount() > 1);
        m_ClearButton->setEnabled(checked != nullptr);
        // The checked airway still short of its path points says how to pick them.
        m_Hint->setText(checked ? PathHint(checked->GetPointCount()) : QString());
        m_Hint->setVisible(!m_Hint->text().isEmpty());
    } else if (!scene) {
        m_Hint->setVisible(false);
        m_ToolBar->setEnabled(false);
        m_CreateObjectButton->setEnabled(false);
        m_AirwayList->clear();
        m_AirwayList->setEnabled(false);
        m_ClearButton->setEnabled(false);
    }
    const QSignalBlocker blocker(m_StopList);
    // The row has to be read before the list is cleared. It is chosen again afterwards so that
    // editing a stop keeps it selected, unless the list has become too short for it.
    const int current = m_StopList->currentRow();
    m_StopList->clear();
    for (const ApplicationSettings::Settings::GradientStop& stop : m_Gradient->GetStops())
        m_StopList->addItem(new QListWidgetItem(SwatchIcon(stop.Color), QString::number(stop.Position) + QStringLiteral(" mm2")));
    if (current >= 0 && current < m_StopList->count())
        m_StopList->setCurrentRow(current);
    // Removal needs at least three stops, so two are left afterwards. It is set here too because
    // the blocked list does not call CurrentRowChanged.
    m_RemoveStop->setEnabled(m_StopList->count() >= 3 && m_StopList->currentRow() >= 0);
}

// Shows a volume's histogram with the thresholds kept in the settings, and works out how far a
// typed threshold may go. The boxes are blocked because a new limit can shift their value, which
// would otherwise be applied as if the user had typed it.
void AirwaysTabWidget::SetHistogram(const std::vector<int>& histogram, unsigned short minimum, unsigned short maximum)
{
    const ApplicationSettings::Settings& settings = ApplicationSettings::Settings::Instance();
    std::vector<std::uint32_t> bins(histogram.begin(), histogram.end());
    m_Range->SetHistogram(bins, settings.AirwayMinFilterValue, settings.AirwayMaxFilterValue, minimum, maximum);
    const QSignalBlocker blockMinimum(m_MinimumBox);
    const QSignalBlocker blockMaximum(m_MaximumBox);
    m_MinimumBox->setMaximum(settings.AirwayMaxFilterValue - ShownOffset);
    m_MaximumBox->setMinimum(settings.AirwayMinFilterValue - ShownOffset);
    // A typed threshold stops at the volume's samples; thresholds kept from another volume stay
    // reachable.
    const bool bounded = maximum > minimum;
    // With samples from 31768 to 35768 and a kept minimum of 31000, the lowest value allowed is
    // 31000. If maximum is not above minimum, the full unsigned short range from 0 to 65535 is
    // open.
    m_LowestSample = bounded ? std::min<int>(minimum, settings.AirwayMinFilterValue) : 0;
    m_HighestSample = bounded ? std::max<int>(maximum, settings.AirwayMaxFilterValue) : 65535;
}

// Runs the analyses that airways have marked as due. The mark is removed before the run, so a
// nested call would not start the same analysis again.
void AirwaysTabWidget::RunPendingAnalyses()
{
    Geometry::Geometry* scene = Scene();
    if (!scene)
        return;
    for (Measurements::AirwaysMeasurement* airway : scene->GetAirwaysMeasurements()) {
        if (airway && airway->IsAnalysisNeeded()) {
            airway->SetAnalysisNeeded(false);
            airway->RunAnalysis(m_Study);
        }
    }
}

// Brings the scene and the active mask in line with the tab after a study with airways has been
// opened. A visible tab activates mask 0 at once. A hidden one leaves no mask active and remembers
// 0, so that visibilityChangedSlot activates that mask when the tab is next shown.
void AirwaysTabWidget::FollowOpenedStudy()
{
    Geometry::Geometry* scene = Scene();
    if (!scene || scene->GetAirwaysMeasurements().empty())
        return;
    scene->SetAirwaysTabActive(m_TabVisible);
    RunPendingAnalyses();
    m_HiddenActiveMask = m_TabVisible ? -1 : 0;
    Layers::LayerContainer& volume = m_Study->GetLayerContainer();
    WithDroppedHistory([&](History::HistorySet* set) { volume.SetActiveMask(m_TabVisible ? 0 : -1, set); });
    SetStudy(m_Study);
}

// ---- Lists ----

int AirwaysTabWidget::RowAt(ListWidget* list, const QPoint& pos) const
{
    // Only the height is compared, so a click to the right of the icon or text still finds its
    // row. Below the last row the result is -1.
    for (int row = list->count() - 1; row >= 0; --row) {
        const QRect icon = list->GetItemIconRect(list->item(row));
        if (pos.y() >= icon.top() && pos.y() <= icon.bottom())
            return row;
    }
    return -1;
}

void AirwaysTabWidget::CustomListContextMenuRequestedSlot(const QPoint& pos, ListWidget* list)
{
    if (!Scene())
        return;
    QMenu menu(this);
    if (list == m_AirwayList) {
        // The row is kept in the member because the actions' slots take no arguments and read it
        // from there. On empty space it is -1 and the menu offers nothing but creating a mask.
        m_CurrentRow = RowAt(list, pos);
        menu.addAction(m_Create);
        if (m_CurrentRow >= 0) {
            menu.addSeparator();
            menu.addAction(m_CreateObject);
            menu.addAction(m_Clear);
            menu.addAction(m_Rename);
            menu.addAction(m_ChangeColour);
            menu.addSeparator();
            menu.addAction(m_Remove);
        }
    } else {
        // The stop list has no menu on empty space, and m_CurrentRow then keeps its earlier value.
        const int row = RowAt(list, pos);
        if (row < 0)
            return;
        m_CurrentRow = row;
        menu.addAction(m_ChangeStopColour);
        menu.addAction(m_ChangeStopValue);
    }
    // exec returns after the menu has closed, and a chosen action runs inside it, so the list's
    // signals stay blocked during that action as well.
    const QSignalBlocker blocker(list);
    menu.exec(list->mapToGlobal(pos));
}

// A double click on the icon changes the colour; elsewhere on the row it changes the airway's name
// or the stop's value. As with the menu, m_CurrentRow must be set before the action's slot is
// called.
void AirwaysTabWidget::ItemDoubleClicked(QMouseEvent* event, ListWidget* list)
{
    QListWidgetItem* item = list->itemAt(event->pos());
    m_CurrentRow = item ? list->row(item) : -1;
    if (m_CurrentRow < 0)
        return;
    const bool onIcon = list->GetItemIconRect(item).contains(event->pos());
    if (list == m_AirwayList)
        onIcon ? ChangeColorActionTriggered() : RenameActionTriggered();
    else
        onIcon ? ChangeGradientColorTriggered() : ChangeGradientValueTriggered();
}

// For the stop list a new row merely updates the remove button. For the airway list it activates
// the airway's mask, except while the list is held back.
void AirwaysTabWidget::CurrentRowChanged(int row, ListWidget* list)
{
    if (list == m_StopList) {
        m_RemoveStop->setEnabled(m_StopList->count() >= 3 && m_StopList->currentRow() >= 0);
        return;
    }
    if (m_ListReady)
        ActivateAirway(AirwayAt(row));
}

// Checking a row counts as choosing it and takes the same path as a click. Unchecking is ignored
// here, so it does not leave the volume without an active mask.
void AirwaysTabWidget::ItemChanged(QListWidgetItem* item, ListWidget* list)
{
    if (list == m_AirwayList && m_ListReady && item && item->checkState() == Qt::Checked)
        CurrentRowChanged(list->row(item), list);
}

void AirwaysTabWidget::ActivateAirway(Measurements::AirwaysMeasurement* airway)
{
    // An airway without a mask cannot be the active one, since the mask is what marks it.
    if (!airway || !airway->GetMask())
        return;
    Layers::LayerContainer& volume = m_Study->GetLayerContainer();
    // Choosing an airway is an undo step of its own: undo gives back the mask active before.
    volume.SetActiveMask(MaskIndex(volume, airway->GetMask()), nullptr);
    // The pick mode is matched to the tab first, then the refresh moves the check mark, the
    // visibility and the buttons over to the new airway.
    SetPickMode();
    SetStudy(m_Study);
}

// ---- Visibility and picking ----

void AirwaysTabWidget::SetTabVisible(bool visible)
{
    visibilityChangedSlot(visible);
}

// Hiding the tab remembers the active mask's index and deactivates the mask; showing it activates
// that index again. Both changes stay out of the undo history. After a restore the index goes back
// to -1, so another show signal leaves the mask chosen since then alone.
void AirwaysTabWidget::visibilityChangedSlot(bool visible)
{
    m_TabVisible = visible;
    Geometry::Geometry* scene = Scene();
    if (!scene)
        return;
    scene->SetAirwaysTabActive(visible);
    Layers::LayerContainer& volume = m_Study->GetLayerContainer();
    if (visible && m_HiddenActiveMask >= 0) {
        WithDroppedHistory([&](History::HistorySet* set) { volume.SetActiveMask(m_HiddenActiveMask, set); });
        m_HiddenActiveMask = -1;
    } else if (!visible) {
        m_HiddenActiveMask = MaskIndex(volume, volume.GetActiveMask());
        WithDroppedHistory([&](History::HistorySet* set) { volume.SetActiveMask(-1, set); });
    }
    SetPickMode();
    SetStudy(m_Study);
}

// SetAirwayBoxPicking takes no target state, so it is called just when the scene's mode differs
// from the tab's visibility. Calling this method repeatedly is therefore harmless.
void AirwaysTabWidget::SetPickMode()
{
    Geometry::Geometry* scene = Scene();
    if (scene && scene->IsAirwayPickMode() != m_TabVisible)
        scene->SetAirwayBoxPicking();
}

// ---- Airways ----

QString AirwaysTabWidget::NewAirwayName() const
{
    // The plain name is used while no row bears it. After that the next number follows the highest
    // one found: rows "Airways" and "Airways(2)" give "Airways(3)", and "Airways" alone gives
    // "Airways(1)". The base is translated, so names given in another language are not counted.
    const QString base = tr("Airways");
    int count = -1;
    // The match is just the text between the brackets that follow the base name. The base is
    // escaped because a translation may contain characters with a meaning in patterns.
    const QRegularExpression pattern(QStringLiteral("(?<=") + QRegularExpression::escape(base) + QStringLiteral("\\()(.*)(?=\\))"));
    for (int i = 0; i < m_AirwayList->count(); ++i) {
        const QString text = m_AirwayList->item(i)->text();
        if (count == -1) {
            if (text == base)
                count = 0;
            continue;
        }
        // Text in the brackets that is not a number converts to 0 and so cannot raise the count.
        const QRegularExpressionMatch match = pattern.match(text);
        if (match.hasMatch())
            count = std::max(count, match.captured(1).toInt());
    }
    return count == -1 ? base : base + QStringLiteral("(%1)").arg(count + 1);
}

// Creates an airway with its mask, gives both the same name and makes the mask active. The
// commands gather in one set, so a single undo takes the whole creation back.
void AirwaysTabWidget::CreateActionTriggered()
{
    Geometry::Geometry* scene = Scene();
    if (!scene)
        return;
    // Keeps a refresh set off by the new mask from rebuilding the airway list half way through;
    // NewAirwayName below still reads the names of the old rows.
    m_ListReady = false;
    auto* airway = new Measurements::AirwaysMeasurement(scene);
    auto* set = new History::HistorySet;
    using Command = History::Measurements::HistoryCommandMeasurement<Measurements::AirwaysMeasurement>;
    set->AddCommand(new Command(set, Command::Added, scene, airway, -1));
    airway->CreateMask(m_Study, set);
    const std::wstring name = NewAirwayName().toStdWString();
    airway->SetName(name, set);
    if (airway->GetMask())
        airway->GetMask()->SetName(name, set);
    scene->GetAirwaysMeasurements().push_back(airway);
    Layers::LayerContainer& volume = m_Study->GetLayerContainer();
    // The index can be looked up only after CreateMask has given the airway its mask.
    volume.SetActiveMask(MaskIndex(volume, airway->GetMask()), set);
    History::HistoryManager::GetInstance()->PushSet(set);
    // The list has to be released before the refresh below, or the new airway would get no row.
    m_ListReady = true;
    NotifyControls();
    SetStudy(m_Study);
}

// Makes a 3D object from an airway's mask and names it after the area of the narrowest section. An
// airway without a mask is passed over without a message.
void AirwaysTabWidget::CreateObject(Measurements::AirwaysMeasurement* airway)
{
    Geometry::Geometry* scene = Scene();
    if (!scene || !airway || !airway->GetMask())
        return;
    // The first airway of the mask names the mesh and colours it.
    Measurements::AirwaysMeasurement* first = airway;
    for (Measurements::AirwaysMeasurement* other : scene->GetAirwaysMeasurements())
        if (other && other->GetMask() == airway->GetMask()) {
            first = other;
            break;
        }
    Math::Plane plane;
    float area = 0.0f;
    // Fills in the plane and the area at the minimum section; the plane is not used further. An
    // area of 85.3 gives "Airways - min: 85.30mm2", with the decimal sign of the current locale.
    first->GetSectionAtPoint(first->GetMinimumSectionPoint(), plane, area);
    const QString name = tr("Airways") + QStringLiteral(" - min: ") + QLocale().toString(area, 'f', 2) + QStringLiteral("mm2");
    std::vector<std::pair<float, Math::Color>> stops;
    for (const ApplicationSettings::Settings::GradientStop& stop : m_Gradient->GetStops())
        stops.emplace_back(static_cast<float>(stop.Position), stop.Color);
    // The airway must have the current gradient before the object is created, because that call is
    // handed the airway along with the mask.
    first->SetGradientStops(stops);
    m_Study->CreateAirwaysObject(name.toStdWString(), airway->GetMask(), first);
}

// The button works on the checked airway, while the menu action below works on the row that was
// clicked, which need not be the checked one.
void AirwaysTabWidget::CreateObjectTriggered()
{
    CreateObject(ActiveAirway());
}

void AirwaysTabWidget::CreateObjectActionTriggered()
{
    CreateObject(AirwayAt(m_CurrentRow));
}

// Drops the airway's path points but keeps the airway and its mask.
void AirwaysTabWidget::ClearAirway(Measurements::AirwaysMeasurement* airway)
{
    if (!airway)
        return;
    // The command has to be made before ClearPoints, while the airway still has the path that undo
    // should bring back.
    History::HistoryManager::GetInstance()->AddCommand(
        new History::Measurements::HistoryCommandAirwaysMeasurement(nullptr, Scene(), airway, m_Study));
    airway->ClearPoints();
    // Run again on the empty path so that results of the old points do not stay behind.
    airway->RunAnalysis(m_Study);
    m_Study->UpdateGeometry();
}

void AirwaysTabWidget::ClearActionClicked()
{
    if (m_ListReady)
        ClearAirway(ActiveAirway());
}

void AirwaysTabWidget::ClearActionTriggered()
{
    ClearAirway(AirwayAt(m_CurrentRow));
}

void AirwaysTabWidget::RemoveActionTriggered()
{
    Geometry::Geometry* scene = Scene();
    Measurements::AirwaysMeasurement* airway = AirwayAt(m_CurrentRow);
    if (!scene || !airway)
        return;
    // The clicked airway takes its own mask along (the checked airway's mask may be another
    // one), unless another airway still uses it; one undo step brings both back.
    Layers::LayerMaskContainer* mask = airway->GetMask();
    auto* set = new History::HistorySet;
    // The airway leaves the scene first, so the loop below meets just the remaining ones. If one
    // of them shares the mask, the pointer becomes null, MaskIndex gives -1 and the mask stays.
    scene->RemoveAirwaysMeasurement(m_CurrentRow, set);
    for (const Measurements::AirwaysMeasurement* other : scene->GetAirwaysMeasurements())
        if (other && other->GetMask() == mask)
            mask = nullptr;
    Layers::LayerContainer& volume = m_Study->GetLayerContainer();
    const int index = MaskIndex(volume, mask);
    // RemoveActiveMask takes no index, so the mask to be removed has to be made active first.
    if (index >= 0) {
        volume.SetActiveMask(index, set);
        volume.RemoveActiveMask(set);
    }
    // If masks are left, the first one becomes active, so the list does not end up without a
    // checked airway merely because the active mask was removed.
    if (!volume.GetMaskSets().empty())
        volume.SetActiveMask(0, set);
    History::HistoryManager::GetInstance()->PushSet(set);
    // The remembered row now points at another airway or past the end.
    m_CurrentRow = -1;
    SetStudy(m_Study);
}

// Gives the airway and its mask the same new name in one undo step. The dialog starts from the
// mask's name, and cancelling changes nothing.
void AirwaysTabWidget::RenameActionTriggered()
{
    Measurements::AirwaysMeasurement* airway = AirwayAt(m_CurrentRow);
    if (!airway || !airway->GetMask())
        return;
    bool accepted = false;
    const QString name = QInputDialog::getText(this, tr("Change name"), tr("New name:"), QLineEdit::Normal,
                                               QString::fromStdWString(airway->GetMask()->GetName()), &accepted);
    if (!accepted)
        return;
    auto* set = new History::HistorySet;
    airway->SetName(name.toStdWString(), set);
    airway->GetMask()->SetName(name.toStdWString(), set);
    History::HistoryManager::GetInstance()->PushSet(set);
    SetStudy(m_Study);
}

// Recolours the airway and its mask together in one undo step, since the list shows the mask's
// colour.
void AirwaysTabWidget::ChangeColorActionTriggered()
{
    Measurements::AirwaysMeasurement* airway = AirwayAt(m_CurrentRow);
    if (!airway || !airway->GetMask())
        return;
    const Math::Color old = airway->GetMask()->GetColor();
    const QColor chosen = QColorDialog::getColor(
        QColor(static_cast<int>(old.r * 255), static_cast<int>(old.g * 255), static_cast<int>(old.b * 255)), this, QString());
    // A cancelled colour dialog returns an invalid colour.
    if (!chosen.isValid())
        return;
    const Math::Color colour(static_cast<float>(chosen.redF()), static_cast<float>(chosen.greenF()),
                             static_cast<float>(chosen.blueF()), 1.0f);
    auto* set = new History::HistorySet;
    airway->SetColor(colour, set);
    airway->GetMask()->SetColor(colour, set);
    History::HistoryManager::GetInstance()->PushSet(set);
    SetStudy(m_Study);
}

// ---- Thresholds ----

void AirwaysTabWidget::RangeChangedSlot(ushort minimum, ushort maximum)
{
    // The settings are changed in memory here and written by RangeChangeEnded, so a drag does not
    // save at every step.
    ApplicationSettings::Settings& settings = ApplicationSettings::Settings::Instance();
    settings.AirwayMinFilterValue = minimum;
    settings.AirwayMaxFilterValue = maximum;
    // Unblocked boxes would answer setValue with ApplyBoxes, which sets the range control again
    // and adds undo steps in the middle of a drag.
    const QSignalBlocker blockMinimum(m_MinimumBox);
    const QSignalBlocker blockMaximum(m_MaximumBox);
    // Limits go before values, because a spin box cuts a value to its present limits: with an old
    // upper limit of 100, a new minimum of 200 would end up as 100.
    m_MinimumBox->setMaximum(maximum - ShownOffset);
    m_MaximumBox->setMinimum(minimum - ShownOffset);
    m_MinimumBox->setValue(minimum - ShownOffset);
    m_MaximumBox->setValue(maximum - ShownOffset);
}

// The command is made when the drag starts, before the range moves, so one undo step covers the
// whole drag.
void AirwaysTabWidget::RangeChangeStarted()
{
    History::HistoryManager::GetInstance()->AddCommand(new History::Components::HistoryCommandRangeFilter(nullptr, m_Range));
}

// Makes each box's value the other's limit, so that minimum cannot exceed maximum. Blocked, as a
// limit may adjust a value and set off another round of ApplyBoxes.
void AirwaysTabWidget::TieBoxes()
{
    const QSignalBlocker blockMinimum(m_MinimumBox);
    const QSignalBlocker blockMaximum(m_MaximumBox);
    m_MinimumBox->setMaximum(m_MaximumBox->value());
    m_MaximumBox->setMinimum(m_MinimumBox->value());
}

// The costlier work, telling the controls and saving the settings, waits until the drag is over.
void AirwaysTabWidget::RangeChangeEnded()
{
    TieBoxes();
    NotifyControls();
    ApplicationSettings::Settings::Instance().Save();
}

// Does for a typed threshold what a drag does in several calls: undo command, new range, tied
// boxes, notification and saving. The command must come before SetRange so that it is made while
// the old range still stands.
void AirwaysTabWidget::ApplyBoxes(unsigned short minimum, unsigned short maximum)
{
    History::HistoryManager::GetInstance()->AddCommand(new History::Components::HistoryCommandRangeFilter(nullptr, m_Range));
    m_Range->SetRange(minimum, maximum);
    TieBoxes();
    NotifyControls();
    ApplicationSettings::Settings::Instance().Save();
}

// Turns a shown threshold into a stored one within the limits set by SetHistogram: -1200 becomes
// 31568. The sum is made in long long because a box can hold 2147483647, and adding 32768 to that
// would overflow an int. Clamping comes before the cast, which would otherwise wrap -40000 to a
// high value.
unsigned short AirwaysTabWidget::StoredThreshold(int shown) const
{
    return static_cast<unsigned short>(
        std::clamp<long long>(static_cast<long long>(shown) + ShownOffset, m_LowestSample, m_HighestSample));
}

// The range is set as a pair, so the other box's present value is converted and passed along.
void AirwaysTabWidget::RangeMinSpinBoxValueChanged(int value)
{
    ApplyBoxes(StoredThreshold(value), StoredThreshold(m_MaximumBox->value()));
}

void AirwaysTabWidget::RangeMaxSpinBoxValueChanged(int value)
{
    ApplyBoxes(StoredThreshold(m_MinimumBox->value()), StoredThreshold(value));
}

// ---- Gradient ----

void AirwaysTabWidget::FillGradient()
{
    // Loads the saved gradient into the widget. Positions become percentages of the span between
    // the first and last stop, so 50, 100 and 250 give 0, 25 and 100; the real values travel in a
    // second list of the same order.
    const std::vector<ApplicationSettings::Settings::GradientStop>& saved = ApplicationSettings::Settings::Instance().AirwayGradient;
    std::vector<GradientStop> stops;
    std::vector<int> values;
    if (!saved.empty()) {
        const float smallest = static_cast<float>(saved.front().Position);
        const float span = static_cast<float>(saved.back().Position) - smallest;
        for (const ApplicationSettings::Settings::GradientStop& stop : saved) {
            // Covers a single stop, or first and last stops at the same position, where dividing
            // by the span would be a division by zero.
            const int percent = span > 0.0f ? static_cast<int>((static_cast<float>(stop.Position) - smallest) * 100.0f / span) : 0;
            stops.push_back({stop.Color.r, stop.Color.g, stop.Color.b, percent});
            values.push_back(stop.Position);
        }
    }
    m_Gradient->SetGradient(stops, values);
}

// The opposite direction of FillGradient: stops edited in the widget go to the settings, then the
// refresh shows them in the list.
void AirwaysTabWidget::StoreGradient()
{
    ApplicationSettings::Settings::Instance().SetAirwayGradient(m_Gradient->GetStops());
    SetStudy(m_Study);
}

// m_CurrentRow is a row of the stop list here, set by that list's menu or by a double click on it.
void AirwaysTabWidget::ChangeGradientColorTriggered()
{
    const Math::Color old = m_Gradient->GetStopColor(m_CurrentRow);
    const QColor chosen = QColorDialog::getColor(
        QColor(static_cast<int>(old.r * 255), static_cast<int>(old.g * 255), static_cast<int>(old.b * 255)), this, QString());
    if (!chosen.isValid())
        return;
    m_Gradient->SetStopColor(m_CurrentRow, Math::Color(static_cast<float>(chosen.redF()), static_cast<float>(chosen.greenF()),
                                                       static_cast<float>(chosen.blueF()), 1.0f));
    StoreGradient();
}

// Values from 0 to 1000 are accepted; cancelling leaves the stop as it was.
void AirwaysTabWidget::ChangeGradientValueTriggered()
{
    bool accepted = false;
    const int value = QInputDialog::getInt(this, tr("Enter new value"), tr("Value"), m_Gradient->GetStopValue(m_CurrentRow),
                                           0, 1000, 1, &accepted);
    if (!accepted)
        return;
    m_Gradient->SetStopValue(m_CurrentRow, value);
    StoreGradient();
}

void AirwaysTabWidget::AddGradientStopButtonClicked()
{
    AirwayGradientStopDialog dialog(0, Qt::white, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Adding and removing work on a copy of the saved stops and reload the widget afterwards,
    // unlike the colour and value edits, which start in the widget.
    ApplicationSettings::Settings& settings = ApplicationSettings::Settings::Instance();
    std::vector<ApplicationSettings::Settings::GradientStop> stops = settings.AirwayGradient;
    const QColor colour = dialog.GetColor();
    const ApplicationSettings::Settings::GradientStop added{
        dialog.GetArea(), Math::Color(static_cast<float>(colour.redF()), static_cast<float>(colour.greenF()),
                                      static_cast<float>(colour.blueF()), 1.0f)};
    // Inserts before the first stop with a greater position, which keeps rising positions in
    // order, as FillGradient expects. A stop equal to an existing one goes after it: adding 100 to
    // 50, 100, 250 puts it third.
    const auto at = std::find_if(stops.begin(), stops.end(),
                                 [&](const ApplicationSettings::Settings::GradientStop& s) { return s.Position > added.Position; });
    stops.insert(at, added);
    settings.SetAirwayGradient(stops);
    FillGradient();
    SetStudy(m_Study);
}

void AirwaysTabWidget::RemoveGradientStopButtonClicked()
{
    const int row = m_StopList->currentRow();
    ApplicationSettings::Settings& settings = ApplicationSettings::Settings::Instance();
    std::vector<ApplicationSettings::Settings::GradientStop> stops = settings.AirwayGradient;
    // The row is used as an index into the saved stops, so it is checked against them and not
    // against the list.
    if (row < 0 || row >= static_cast<int>(stops.size()))
        return;
    stops.erase(stops.begin() + row);
    settings.SetAirwayGradient(stops);
    FillGradient();
    SetStudy(m_Study);
}

// ---- Texts ----

void AirwaysTabWidget::changeEvent(QEvent* event)
{
    // Switching the language updates the texts in place; the widgets and their state are kept.
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    QDockWidget::changeEvent(event);
}

// Tells the user how many points are still to be picked: one text for none, another for one. From
// two points on it returns an empty string, which SetStudy takes as the sign to hide the label.
QString AirwaysTabWidget::PathHint(int points)
{
    // "Create 3D Object" needs a path of two points at least.
    constexpr int LeastPathPoints = 2;
    if (points >= LeastPathPoints)
        return QString();
    if (points == 0)
        return tr("Choose \"Pick point\" and click on the airway in the slice views: two points along it make "
                  "\"Create 3D Object\" available.");
    return tr("Click one more point along the airway in the slice views for \"Create 3D Object\".");
}

// Runs at the end of the constructor and at each language change, so a new widget or action with a
// fixed text needs a line here and must exist before the first call.
void AirwaysTabWidget::Retranslate()
{
    m_CreateObjectButton->setText(tr("Create 3D Object"));
    m_ClearButton->setText(tr("Clear selected"));
    m_CreateObject->setText(tr("Create 3D Object"));
    m_CreateTool->setToolTip(tr("Create new mask"));
    m_CreateTool->setText(tr("Create new mask"));
    m_Create->setText(tr("Create new mask"));
    m_Clear->setText(tr("Clear"));
    m_Rename->setText(tr("Rename"));
    m_ChangeColour->setText(tr("Change color"));
    m_Remove->setText(tr("Remove mask"));
    m_ChangeStopColour->setText(tr("Change color"));
    m_ChangeStopValue->setText(tr("Change value"));
    m_AddStop->setText(tr("Add"));
    m_RemoveStop->setText(tr("Remove"));
    m_ThresholdGroup->setTitle(tr("Threshold value"));
    m_MinimumLabel->setText(tr("Minimum"));
    m_MaximumLabel->setText(tr("Maximum"));
}

} // namespace Tovo::Components
