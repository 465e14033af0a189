// The contour tab's set-up page: the set-up step slider, the required steps and their
// tolerances, the contour curves, and the scene's named tooth layouts (initial and final
// positions) with their Remove, Rename and Copy menus, the final position copied from the
// brackets or the arch, and the stripping of a contact between neighbouring teeth.
#include "tovo/components/tabwidgets/ContourTabWidget.h"
#include "tovo/arches/FiorelliArch.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/studies/Study.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace Tovo::Components {

namespace {

// Makes a box for a positive amount with two decimals. The minimum of 0.01 is the smallest step
// those decimals can show, so zero cannot be entered.
QDoubleSpinBox* ToleranceSpinBox(QWidget* parent, double maximum, const char* name)
{
    auto* box = new QDoubleSpinBox(parent);
    box->setRange(0.01, maximum);
    box->setDecimals(2);
    box->setSingleStep(0.1);
    box->setObjectName(QLatin1String(name));
    return box;
}

} // namespace

// Builds the page from the selected tooth's label and three containers, which RefreshSetupPage
// shows or hides together. The widgets are connected here but filled later. Sliders, spin boxes
// and check boxes also emit their change signals when code sets them, so their slots test
// m_Updating.
QWidget* ContourTabWidget::BuildSetupPage(QWidget* parent)
{
    auto* page = new QWidget(parent);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    m_SelectedToothLabel = new QLabel(page);
    column->addWidget(m_SelectedToothLabel);

    auto* steps = new QWidget(page);
    auto* stepsLayout = new QVBoxLayout(steps);
    stepsLayout->setContentsMargins(0, 0, 0, 0);
    stepsLayout->addWidget(new QLabel(tr("Set-up step (100: final position)"), steps));
    m_StepSlider = new QSlider(Qt::Horizontal, steps);
    m_StepSlider->setRange(0, 100);
    m_StepSlider->setObjectName(QStringLiteral("setupStepSlider"));
    // Passes false for bAddHistory, so the many values of one drag do not each ask for an undo
    // step. The sections follow when the slider is released.
    connect(m_StepSlider, &QSlider::valueChanged, this, [this](int value) { SetupStepSliderValueChangedSlot(value, false); });
    connect(m_StepSlider, &QSlider::sliderReleased, this, &ContourTabWidget::SetupStepSliderReleasedSlot);
    stepsLayout->addWidget(m_StepSlider);
    // The selected tooth's and all teeth's displacements (mm) and largest rotations (degrees).
    auto* statistics = new QGridLayout();
    // The order must match the values that FillStatistics reads from GetSetupMovementRange: four
    // distances, then two rotations.
    const char* const captions[6] = {
        QT_TR_NOOP("Tooth: smallest move"), QT_TR_NOOP("Tooth: largest move"), QT_TR_NOOP("All: smallest move"),
        QT_TR_NOOP("All: largest move"),    QT_TR_NOOP("Tooth: rotation"),     QT_TR_NOOP("All: rotation")};
    for (int i = 0; i < 6; ++i) {
        auto* field = new QLineEdit(steps);
        field->setReadOnly(true);
        field->setObjectName(QStringLiteral("statistic%1").arg(i));
        // Two caption and field pairs per row: i = 3 gives row 1 with the caption in column 2 and
        // the field in column 3.
        statistics->addWidget(new QLabel(tr(captions[i]), steps), i / 2, (i % 2) * 2);
        statistics->addWidget(field, i / 2, (i % 2) * 2 + 1);
        m_StatisticFields[static_cast<std::size_t>(i)] = field;
    }
    stepsLayout->addLayout(statistics);

    auto* required = new QWidget(page);
    auto* requiredLayout = new QGridLayout(required);
    requiredLayout->setContentsMargins(0, 0, 0, 0);
    auto* calculate = new QPushButton(PaddedText(tr("Calculate steps")), required);
    connect(calculate, &QPushButton::clicked, this, &ContourTabWidget::CalculateRequiredStepsButtonClickedSlot);
    auto* previous = new QPushButton(PaddedText(tr("Previous required step")), required);
    connect(previous, &QPushButton::clicked, this, &ContourTabWidget::PreviousRequiredStepsButtonClickedSlot);
    auto* next = new QPushButton(PaddedText(tr("Next required step")), required);
    connect(next, &QPushButton::clicked, this, &ContourTabWidget::NextRequiredStepsButtonClickedSlot);
    m_MaxDistanceSpinBox = ToleranceSpinBox(required, 10.0, "maxDistance");
    m_MaxRotationSpinBox = ToleranceSpinBox(required, 45.0, "maxRotation");
    // Unlike the slider, a tolerance change asks for an undo step. The signal also comes when
    // RefreshSetupPage sets the value, which the slot ignores while m_Updating is set.
    connect(m_MaxDistanceSpinBox, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            [this](double value) { valueRequiredMaxDistanseSpinBoxSlot(value, true); });
    connect(m_MaxRotationSpinBox, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            [this](double value) { valueRequiredMaxRotationSpinBoxSlot(value, true); });
    requiredLayout->addWidget(calculate, 0, 0, 1, 2);
    requiredLayout->addWidget(previous, 1, 0);
    requiredLayout->addWidget(next, 1, 1);
    requiredLayout->addWidget(new QLabel(tr("Maximum distance per step (mm):"), required), 2, 0);
    requiredLayout->addWidget(m_MaxDistanceSpinBox, 2, 1);
    requiredLayout->addWidget(new QLabel(tr("Maximum rotation per step (degrees):"), required), 3, 0);
    requiredLayout->addWidget(m_MaxRotationSpinBox, 3, 1);
    auto* distances = new QPushButton(PaddedText(tr("Teeth distances")), required);
    connect(distances, &QPushButton::clicked, this, &ContourTabWidget::CalculateTeethDistancesButtonClickedSlot);
    requiredLayout->addWidget(distances, 4, 0, 1, 2);
    auto* fromBrackets = new QPushButton(PaddedText(tr("Copy from brackets")), required);
    connect(fromBrackets, &QPushButton::clicked, this, &ContourTabWidget::CopyFromBracketsButtonClickedSlot);
    auto* fromArch = new QPushButton(PaddedText(tr("Copy from arch")), required);
    connect(fromArch, &QPushButton::clicked, this, &ContourTabWidget::CopyFromArchButtonClickedSlot);
    m_CopyFrom3DArchButton = new QPushButton(PaddedText(tr("Copy from 3D arch")), required);
    connect(m_CopyFrom3DArchButton, &QPushButton::clicked, this, &ContourTabWidget::CopyFrom3DArchButtonClickedSlot);
    requiredLayout->addWidget(fromBrackets, 6, 0);
    requiredLayout->addWidget(fromArch, 6, 1);
    requiredLayout->addWidget(m_CopyFrom3DArchButton, 7, 0, 1, 2);
    m_ContactBox = new QComboBox(required);
    m_ContactBox->setObjectName(QStringLiteral("contacts"));
    // The contact chosen here is the one the 3D view marks, and a label picked there is chosen here.
    connect(m_ContactBox, qOverload<int>(&QComboBox::activated), this, [this](int row) {
        // activated comes from a user's choice, not from setCurrentIndex, so FillContacts can
        // select a row without calling back into the scene. The row's data is the object id of the
        // contact's first tooth.
        if (Geometry::Geometry* scene = Scene(); scene && row >= 0)
            scene->ChooseSetupContact(m_ContactBox->itemData(row).toInt());
    });
    requiredLayout->addWidget(m_ContactBox, 8, 0, 1, 2);
    requiredLayout->addWidget(new QLabel(tr("Stripping (mm):"), required), 9, 0);
    m_StripAmountSpinBox = ToleranceSpinBox(required, 5.0, "stripAmount");
    // A starting value for the user to change; RefreshSetupPage does not touch it, so the entered
    // amount stays for the next contact.
    m_StripAmountSpinBox->setValue(0.2);
    requiredLayout->addWidget(m_StripAmountSpinBox, 9, 1);
    m_StripButton = new QPushButton(PaddedText(tr("Strip contact")), required);
    connect(m_StripButton, &QPushButton::clicked, this, &ContourTabWidget::StripContactButtonClickedSlot);
    requiredLayout->addWidget(m_StripButton, 10, 0, 1, 2);
    // Both buttons have the same parent, which makes them exclusive: checking one unchecks the
    // other. They are created last but placed in grid row 5, above the copy buttons.
    m_PositionFromSetupButton = new QRadioButton(tr("Tooth positions without angulation"), required);
    m_PositionFromScanButton = new QRadioButton(tr("Tooth positions as set up"), required);
    connect(m_PositionFromSetupButton, &QRadioButton::clicked, this, &ContourTabWidget::ToothPositionFromClickedSlot);
    connect(m_PositionFromScanButton, &QRadioButton::clicked, this, &ContourTabWidget::ToothPositionFromClickedSlot);
    requiredLayout->addWidget(m_PositionFromSetupButton, 5, 0);
    requiredLayout->addWidget(m_PositionFromScanButton, 5, 1);

    auto* layouts = new QWidget(page);
    auto* layoutsLayout = new QGridLayout(layouts);
    layoutsLayout->setContentsMargins(0, 0, 0, 0);
    layoutsLayout->addWidget(new QLabel(tr("Initial layout"), layouts), 0, 0);
    layoutsLayout->addWidget(new QLabel(tr("Final layout"), layouts), 0, 1);
    m_InitialList = BuildMatrixList(layouts, true);
    m_FinalList = BuildMatrixList(layouts, false);
    layoutsLayout->addWidget(m_InitialList, 1, 0);
    layoutsLayout->addWidget(m_FinalList, 1, 1);
    m_ShowCurvesBox = new QCheckBox(tr("Show curves"), layouts);
    m_CurvesGlobalBox = new QCheckBox(tr("Show curves in global scope"), layouts);
    // stateChanged is also emitted by setChecked, so a page refresh reaches these slots too.
    connect(m_ShowCurvesBox, &QCheckBox::stateChanged, this, &ContourTabWidget::ShowCurvesSlot);
    connect(m_CurvesGlobalBox, &QCheckBox::stateChanged, this, &ContourTabWidget::ShowCurvesInGlobalScopeSlot);
    layoutsLayout->addWidget(m_ShowCurvesBox, 2, 0);
    layoutsLayout->addWidget(m_CurvesGlobalBox, 2, 1);
    m_SoftTissueBox = new QCheckBox(tr("Simulate soft-tissue movement"), layouts);
    connect(m_SoftTissueBox, &QCheckBox::stateChanged, this, &ContourTabWidget::SimulateSoftTissueMovement);
    layoutsLayout->addWidget(m_SoftTissueBox, 3, 0, 1, 2);

    // RefreshSetupPage and the loop below go through this array, so a further container has to be
    // added here to be laid out and hidden with the others.
    m_SetupContainers = {steps, required, layouts};
    for (QWidget* container : m_SetupContainers)
        column->addWidget(container);
    return page;
}

// Both lists show the same named layouts; they differ in which one is current and in the slots
// they call. The flag is captured by value so that CurrentRowChanged knows which list spoke.
QListWidget* ContourTabWidget::BuildMatrixList(QWidget* parent, bool initial)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(initial ? QStringLiteral("initialLayouts") : QStringLiteral("finalLayouts"));
    // With this policy the list emits customContextMenuRequested on a right click, which the
    // connections below rely on.
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QListWidget::currentRowChanged, this, [this, initial](int row) { CurrentRowChanged(row, initial); });
    if (initial)
        connect(list, &QWidget::customContextMenuRequested, this,
                &ContourTabWidget::InitialMatrixListContextMenuRequestedSlot);
    else
        connect(list, &QWidget::customContextMenuRequested, this,
                &ContourTabWidget::FinalMatrixListContextMenuRequestedSlot);
    return list;
}

// Hides the controls of the segmentation steps and fills the set-up page from the scene. The
// values set here make the widgets emit change signals, so m_Updating has to be set meanwhile;
// otherwise the tolerances would be written back to the scene with a request for an undo step.
void ContourTabWidget::RefreshSetupPage()
{
    // The scene's contour views run from 0 to 8, so -1 belongs to none of them.
    ShowStepPanel(-1);
    SetStepIndicator(0, false);
    m_ContourControls->hide();
    m_ConeControls->hide();
    m_PointPicking->hide();
    m_CreateContourButton->hide();
    Geometry::Geometry* scene = Scene();
    RefreshSetupActions(scene);
    // Runs after RefreshSetupActions, which accepts null and hides the tool actions.
    if (!scene) {
        for (QWidget* container : m_SetupContainers)
            container->hide();
        m_SelectedToothLabel->hide();
        // With a study but no scene the segmentation container stays visible; without a study it
        // is hidden as well.
        m_SegmentationContainer->setVisible(m_Study != nullptr);
        return;
    }
    m_SegmentationContainer->hide();
    for (QWidget* container : m_SetupContainers)
        container->show();
    m_SelectedToothLabel->show();
    const Geometry::GeometryObject* current = scene->GetCurrentGeometryObject();
    // The object id decides whether the current object is a tooth. For another object, or none,
    // the label shows NONE.
    const bool tooth = current && Geometry::Geometry::GetToothIndexOfObjectId(static_cast<unsigned>(
                                      current->GetObjectId())) != Geometry::Geometry::NoToothIndex;
    m_SelectedToothLabel->setText(tr("Selected tooth : ") +
                                  (tooth ? QString::fromStdWString(current->GetName()) : tr("NONE")));
    // The slider's range is 0 to 100, and Qt clamps a value outside it.
    m_StepSlider->setValue(scene->GetSetupStep());
    const Geometry::GeometryParameters& p = scene->GetParameters();
    // On the wires the teeth stand where the wires put them: no step to show, no statistics.
    m_StepSlider->setEnabled(!p.teethOnWiresShown);
    for (QLineEdit* field : m_StatisticFields)
        field->setEnabled(!p.teethOnWiresShown);
    m_MaxDistanceSpinBox->setValue(p.requiredMaxDistance);
    m_MaxRotationSpinBox->setValue(p.requiredMaxRotation);
    m_ShowCurvesBox->setChecked(scene->AreCurvesShown());
    m_CurvesGlobalBox->setChecked(scene->AreCurvesShownInGlobalScope());
    // The global scope matters for shown curves alone, so its box is disabled without them.
    // ShowCurvesSlot keeps the same rule between refreshes.
    m_CurvesGlobalBox->setEnabled(scene->AreCurvesShown());
    m_SoftTissueBox->setChecked(p.softTissueSimulation);
    // Both buttons are set from the one flag. Qt does not let the checked button of an exclusive
    // pair be unchecked directly, so when the flag turns false it is checking the second button
    // that clears the first.
    m_PositionFromSetupButton->setChecked(p.virtualSetup.toothPositionFrom);
    m_PositionFromScanButton->setChecked(!p.virtualSetup.toothPositionFrom);
    FillStatistics(*scene);
    FillContacts(*scene);
    // The same layouts go into both lists; the id passed decides which row is current in each.
    FillMatrixList(m_InitialList, *scene, scene->GetInitialMatrixId());
    FillMatrixList(m_FinalList, *scene, scene->GetFinalMatrixId());
}

// Shows the selected tooth's and all teeth's movement as text in the user's number format.
void ContourTabWidget::FillStatistics(Geometry::Geometry& scene)
{
    float values[6] = {};
    // The argument order is that of the captions. Values 4 and 5 are cosines and are turned into
    // degrees below: 0.5 gives acos 1.0472, shown as 60.00. They are clamped to -1..1 first,
    // because a rounding error such as 1.0000001 would make acos return NaN.
    scene.GetSetupMovementRange(values[0], values[1], values[2], values[3], values[4], values[5]);
    // The rotations come as the cosines of the turn.
    for (int i = 4; i < 6; ++i)
        values[i] = static_cast<float>(std::acos(std::clamp(values[i], -1.0f, 1.0f)) * 180.0 / 3.1415);
    const QLocale locale;
    for (int i = 0; i < 6; ++i) {
        // A value above 99999 is shown as 0.00.
        const float value = values[i] > 99999.0f ? 0.0f : values[i];
        m_StatisticFields[static_cast<std::size_t>(i)]->setText(locale.toString(value, 'f', 2));
    }
}

// Rebuilds the contact box from the virtual set-up. The data of each row is the first tooth's
// object id, which both ChooseSetupContact and StripContact take to identify the contact.
void ContourTabWidget::FillContacts(Geometry::Geometry& scene)
{
    const Geometry::VirtualSetup& setup = scene.GetParameters().virtualSetup;
    const QLocale locale;
    m_ContactBox->clear();
    // The key holds the two teeth's object ids, and the value is the position of their contact in
    // setup.contacts.
    for (const auto& [pair, index] : setup.contactIndex) {
        const Geometry::GeometryObject* first = scene.GetGeometryObject(pair.first);
        const Geometry::GeometryObject* second = scene.GetGeometryObject(pair.second);
        // A contact whose teeth are not both in the scene is left out; the names are read from
        // both objects below.
        if (!first || !second)
            continue;
        const float gap = setup.contacts[static_cast<std::size_t>(index)].distance;
        // All three texts go into one arg() call, which replaces the markers in a single pass, so
        // a tooth name that contains something like %3 is not replaced again.
        m_ContactBox->addItem(tr("%1 / %2: %3 mm")
                                  .arg(QString::fromStdWString(first->GetName()),
                                       QString::fromStdWString(second->GetName()), locale.toString(gap, 'f', 2)),
                              pair.first);
    }
    // clear() dropped the selection, so the scene's chosen contact is looked up again. When it is
    // not listed, findData returns -1 and the box stays on its first row, which Qt selects when a
    // row is added to an empty box.
    if (const int chosen = m_ContactBox->findData(setup.chosenContact); chosen >= 0)
        m_ContactBox->setCurrentIndex(chosen);
    m_StripButton->setEnabled(m_ContactBox->count() > 0);
    // The 3D arch places teeth only once both its curves and every tooth pair are there.
    m_CopyFrom3DArchButton->setEnabled(scene.GetFiorelliArch().IsComplete());
}

// Brings a list in line with the scene's layouts, rebuilding it just when the count, a text or the
// current row differs. An unchanged list keeps its items and its scroll position.
void ContourTabWidget::FillMatrixList(QListWidget* list, const Geometry::Geometry& scene, std::uint32_t currentId)
{
    const std::map<std::uint32_t, std::wstring>& matrices = scene.GetNamedMatrices();
    // Starting with the count also protects the loop: if the counts differ, same is already false
    // and list->item(row) is not evaluated, so a missing row is not dereferenced.
    bool same = list->count() == static_cast<int>(matrices.size());
    int row = 0;
    // Stays -1 when no layout has currentId; setCurrentRow(-1) then leaves the list without a
    // current row.
    int currentRow = -1;
    for (const auto& [id, name] : matrices) {
        if (id == currentId)
            currentRow = row;
        same = same && list->item(row)->text() == QString::fromStdWString(name);
        ++row;
    }
    if (same && list->currentRow() == currentRow)
        return;
    // Disabling updates does more than avoid flicker. clear(), adding rows and setCurrentRow emit
    // currentRowChanged, and CurrentRowChanged ignores a list whose updates are disabled. Without
    // this, filling the list could choose another layout in the scene.
    list->setUpdatesEnabled(false);
    list->clear();
    for (const auto& [id, name] : matrices) {
        // The constructor appends the item to the list, which then owns it. Rows follow the map's
        // order, by ascending id.
        auto* item = new QListWidgetItem(QString::fromStdWString(name), list);
        item->setData(Qt::UserRole, id);
    }
    // Has to come before updates are enabled again, since it emits currentRowChanged as well.
    list->setCurrentRow(currentRow);
    list->setUpdatesEnabled(true);
}

// Passes the step on unless a refresh is moving the slider. The slider's connection gives false
// for bAddHistory.
void ContourTabWidget::SetupStepSliderValueChangedSlot(int value, bool bAddHistory)
{
    if (Geometry::Geometry* scene = Scene(); scene && !m_Updating)
        scene->SetSetupStep(value, bAddHistory);
}

// Completes a drag: the sections are reapplied once at the end instead of for each value passed on
// the way.
void ContourTabWidget::SetupStepSliderReleasedSlot()
{
    Geometry::Geometry* scene = Scene();
    if (!scene)
        return;
    // The set is handed over to Finish, which pushes it as one undo step or drops it when it holds
    // no commands. The page is not refreshed, hence false.
    auto* set = new History::HistorySet();
    scene->ReapplySections(set);
    Finish(set, false);
}

void ContourTabWidget::CalculateRequiredStepsButtonClickedSlot()
{
    if (Geometry::Geometry* scene = Scene()) {
        scene->CalculateSetupSteps();
        // Binds the same study again to refresh the page from the scene after the calculation.
        SetStudy(m_Study);
    }
}

// Shared by the buttons that change the set-up. The change comes first, so that the refresh shows
// its result and the study is told last. Without a scene nothing is called, and with one m_Study
// is not null.
void ContourTabWidget::ChangeSetup(const std::function<void(Geometry::Geometry&)>& change)
{
    if (Geometry::Geometry* scene = Scene()) {
        change(*scene);
        SetStudy(m_Study);
        m_Study->StateModified();
    }
}

void ContourTabWidget::PreviousRequiredStepsButtonClickedSlot()
{
    ChangeSetup([](Geometry::Geometry& scene) { scene.PreviousRequiredSetupStep(); });
}

// The refresh in ChangeSetup lists the contacts again, so the updated gaps appear in the contact
// box.
void ContourTabWidget::CalculateTeethDistancesButtonClickedSlot()
{
    ChangeSetup([](Geometry::Geometry& scene) { scene.UpdateVirtualSetup(); });
}

void ContourTabWidget::CopyFromBracketsButtonClickedSlot()
{
    ChangeSetup([](Geometry::Geometry& scene) { scene.SetSetupFromBrackets(); });
}

void ContourTabWidget::CopyFromArchButtonClickedSlot()
{
    ChangeSetup([](Geometry::Geometry& scene) { scene.SetSetupFromArch(); });
}

void ContourTabWidget::CopyFrom3DArchButtonClickedSlot()
{
    ChangeSetup([](Geometry::Geometry& scene) { scene.SetSetupFrom3DArch(); });
}

void ContourTabWidget::StripContactButtonClickedSlot()
{
    // An empty box has index -1. Its data would convert to 0 and be passed on as a tooth's object
    // id.
    if (m_ContactBox->currentIndex() < 0)
        return;
    // The id and the amount are read first and captured by value, so the change itself does not
    // depend on the widgets that the refresh fills anew.
    const int firstTooth = m_ContactBox->currentData().toInt();
    const auto amount = static_cast<float>(m_StripAmountSpinBox->value());
    ChangeSetup([firstTooth, amount](Geometry::Geometry& scene) {
        // The set-up is one part of the scene's parameters, so the scene is passed to it as well.
        scene.GetParameters().virtualSetup.StripContact(scene, firstTooth, amount);
    });
}

// Either button's click arrives here. As they are exclusive, the first one's state is enough: true
// for positions without angulation, false for positions as set up. The buttons already show the
// choice, so no refresh follows.
void ContourTabWidget::ToothPositionFromClickedSlot()
{
    if (Geometry::Geometry* scene = Scene(); scene && !m_Updating) {
        scene->SetToothPositionFrom(m_PositionFromSetupButton->isChecked());
        m_Study->StateModified();
    }
}

// The box itself is read instead of the signal's state, which is a Qt::CheckState number and not a
// bool.
void ContourTabWidget::SimulateSoftTissueMovement(int /*state*/)
{
    if (Geometry::Geometry* scene = Scene(); scene && !m_Updating)
        scene->VirtualSoftTissueMovement(m_SoftTissueBox->isChecked());
}

void ContourTabWidget::NextRequiredStepsButtonClickedSlot()
{
    ChangeSetup([](Geometry::Geometry& scene) { scene.NextRequiredSetupStep(); });
}

void ContourTabWidget::valueRequiredMaxDistanseSpinBoxSlot(double value, bool bAddHistory)
{
    if (Geometry::Geometry* scene = Scene(); scene && !m_Updating)
        scene->SetRequiredMaxDistance(static_cast<float>(value), bAddHistory);
}

// Same guard as for the distance; here the box ends at 45 degrees.
void ContourTabWidget::valueRequiredMaxRotationSpinBoxSlot(double value, bool bAddHistory)
{
    if (Geometry::Geometry* scene = Scene(); scene && !m_Updating)
        scene->SetRequiredMaxRotation(static_cast<float>(value), bAddHistory);
}

void ContourTabWidget::ShowCurvesSlot(int /*state*/)
{
    if (Geometry::Geometry* scene = Scene(); scene && !m_Updating) {
        scene->SetShowCurves(m_ShowCurvesBox->isChecked());
        // No refresh follows, so the dependent box is enabled or disabled here.
        m_CurvesGlobalBox->setEnabled(m_ShowCurvesBox->isChecked());
    }
}

void ContourTabWidget::ShowCurvesInGlobalScopeSlot(int /*state*/)
{
    if (Geometry::Geometry* scene = Scene(); scene && !m_Updating)
        scene->SetShowCurvesInGlobalScope(m_CurvesGlobalBox->isChecked());
}

// Makes the chosen row's layout the scene's initial or final one. It acts on a user's choice and
// not on the signals of a refresh.
void ContourTabWidget::CurrentRowChanged(int currentRow, bool initial)
{
    Geometry::Geometry* scene = Scene();
    QListWidget* list = initial ? m_InitialList : m_FinalList;
    // Row -1 means that the list has no current row, for which item() would return null. Disabled
    // updates mean that FillMatrixList is rebuilding the list.
    if (!scene || m_Updating || currentRow < 0 || !list->updatesEnabled())
        return;
    // The id comes from the item's data, not from its row or text, so two layouts with the same
    // name remain distinct.
    const std::uint32_t id = list->item(currentRow)->data(Qt::UserRole).toUInt();
    if (initial)
        scene->SetInitialMatrix(id, nullptr);
    else
        scene->SetFinalMatrix(id, nullptr);
    m_Study->StateModified();
}

// Opens the menu of one list. The flag picks the slots, so it has to match the list; the actions
// work on that list's current row, not on the point clicked.
void ContourTabWidget::ShowMatrixMenu(QListWidget* list, bool initial, const QPoint& point)
{
    Geometry::Geometry* scene = Scene();
    if (!scene)
        return;
    QMenu menu(this);
    // Remove is offered from two layouts on, so the last one cannot be removed through this menu.
    if (scene->GetNamedMatrices().size() > 1)
        menu.addAction(tr("Remove"), this,
                       initial ? &ContourTabWidget::RemoveInitialMatrixActionTriggered
                               : &ContourTabWidget::RemoveFinalMatrixActionTriggered);
    menu.addAction(tr("Rename"), this,
                   initial ? &ContourTabWidget::RenameInitialMatrixActionTriggered
                           : &ContourTabWidget::RenameFinalMatrixActionTriggered);
    menu.addAction(tr("Copy"), this,
                   initial ? &ContourTabWidget::CopyInitialMatrixActionTriggered
                           : &ContourTabWidget::CopyFinalMatrixActionTriggered);
    // The point is relative to the list's viewport, so it is mapped from there. exec returns after
    // the menu has closed, which lets the menu live on the stack.
    menu.exec(list->viewport()->mapToGlobal(point));
}

void ContourTabWidget::InitialMatrixListContextMenuRequestedSlot(const QPoint& point)
{
    ShowMatrixMenu(m_InitialList, true, point);
}

void ContourTabWidget::FinalMatrixListContextMenuRequestedSlot(const QPoint& point)
{
    ShowMatrixMenu(m_FinalList, false, point);
}

// Gives false and leaves id unchanged when the list has no current row, for instance when it is
// empty. RemoveMatrix and NameMatrix then do nothing.
bool ContourTabWidget::CurrentMatrixId(const QListWidget* list, std::uint32_t& id)
{
    const QListWidgetItem* item = list->currentItem();
    if (!item)
        return false;
    id = item->data(Qt::UserRole).toUInt();
    return true;
}

void ContourTabWidget::RemoveMatrix(QListWidget* list)
{
    Geometry::Geometry* scene = Scene();
    std::uint32_t id = 0;
    if (!scene || !CurrentMatrixId(list, id))
        return;
    // The id was copied from the item beforehand; the refresh that follows finds a different count
    // and rebuilds both lists, deleting their items.
    scene->RemoveNamedMatrix(id, nullptr);
    SetStudy(m_Study);
    m_Study->StateModified();
}

// Renaming and copying share one dialog, preset with the current name. Copying without editing it
// therefore asks for a second layout of the same name, which the ids keep apart.
void ContourTabWidget::NameMatrix(QListWidget* list, bool copy)
{
    Geometry::Geometry* scene = Scene();
    std::uint32_t id = 0;
    if (!scene || !CurrentMatrixId(list, id))
        return;
    bool ok = false;
    const QString name = QInputDialog::getText(this, copy ? tr("Copy layout") : tr("Change layout name"),
                                               tr("New name:"), QLineEdit::Normal, list->currentItem()->text(), &ok);
    // Cancelling the dialog leaves ok false, so the scene and the study stay untouched.
    if (!ok)
        return;
    if (copy)
        scene->DuplicateNamedMatrix(id, name.toStdWString(), nullptr);
    else
        scene->RenameNamedMatrix(id, name.toStdWString(), nullptr);
    SetStudy(m_Study);
    m_Study->StateModified();
}

// The menu's actions carry no argument, so each combination of list and command has a slot of its
// own, and the slot supplies the list.
void ContourTabWidget::RemoveInitialMatrixActionTriggered()
{
    RemoveMatrix(m_InitialList);
}

void ContourTabWidget::RemoveFinalMatrixActionTriggered()
{
    RemoveMatrix(m_FinalList);
}

void ContourTabWidget::RenameInitialMatrixActionTriggered()
{
    NameMatrix(m_InitialList, false);
}

void ContourTabWidget::RenameFinalMatrixActionTriggered()
{
    NameMatrix(m_FinalList, false);
}

// The true passed on selects copying in NameMatrix; the rename slots pass false.
void ContourTabWidget::CopyInitialMatrixActionTriggered()
{
    NameMatrix(m_InitialList, true);
}

void ContourTabWidget::CopyFinalMatrixActionTriggered()
{
    NameMatrix(m_FinalList, true);
}

} // namespace Tovo::Components
