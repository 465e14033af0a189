// The contour tab's frame and segmentation page: the tooth controls, the step panels and their
// indicator, the contour and cone controls, the tip, and the refresh from the active scene.
#include "tovo/components/tabwidgets/ContourTabWidget.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/MeasurementEdit.h"
#include "tovo/components/TipDialog.h"
#include "tovo/contours/ToothContour.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/components/HistoryCommandContourTabWidget.h"
#include "tovo/studies/Study.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace Tovo::Components {

namespace {

// Marks the current tooth while points are picked and while cones are set; it wins over red and
// green, whatever the tooth's contour holds.
const char* const ContourBlueTooth =
    "background:none;background-color: rgb(64, 64, 255);border-width: 2px;border-color: rgb(255, 64, 64)";
// Red and green are used by ColourPickingTeeth alone: red for a tooth with no contour or fewer
// than 4 points, green from 4 points on.
const char* const ContourRedTooth =
    "background:none;background-color: rgb(255, 0, 0);border-width: 2px;border-color: rgb(255, 64, 64)";
const char* const ContourGreenTooth =
    "background:none;background-color: rgb(0, 255, 0);border-width: 2px;border-color: rgb(255, 64, 64)";
// The check steps frame the current tooth without filling it.
const char* const ContourFramedTooth = "background:none;border-width: 2px;border-color: rgb(255, 64, 64)";

// What each step panel asks of the user.
const char* const ContourStepTexts[ContourTabWidget::StepCount] = {
    QT_TRANSLATE_NOOP("Tovo::Components::ContourTabWidget",
                      "Choose an upper tooth and pick points around it on the model."),
    QT_TRANSLATE_NOOP("Tovo::Components::ContourTabWidget",
                      "Choose a lower tooth and pick points around it on the model."),
    QT_TRANSLATE_NOOP("Tovo::Components::ContourTabWidget", "Check the contours of the upper teeth."),
    QT_TRANSLATE_NOOP("Tovo::Components::ContourTabWidget", "Check the contours of the lower teeth."),
    QT_TRANSLATE_NOOP("Tovo::Components::ContourTabWidget", "Set the root cones of the upper teeth."),
    QT_TRANSLATE_NOOP("Tovo::Components::ContourTabWidget", "Set the root cones of the lower teeth."),
    QT_TRANSLATE_NOOP("Tovo::Components::ContourTabWidget", "The teeth are segmented."),
};

// The FDI number of a tooth index (0-15 upper, 16-31 lower).
QString ContourToothNumber(int tooth)
{
    // The quadrant gives the tens digit and the place within it the units, both counted from 1.
    // Index 0 gives 11, 7 gives 18, 8 gives 21, and 31 gives (3 + 1) * 10 + 7 + 1 = 48.
    return QString::number((tooth / 8 + 1) * 10 + tooth % 8 + 1);
}

QSpinBox* ContourSpinBox(QWidget* parent, int minimum, int maximum, const char* name)
{
    auto* box = new QSpinBox(parent);
    box->setRange(minimum, maximum);
    box->setObjectName(QLatin1String(name));
    return box;
}

} // namespace

// Builds the widget tree once; later changes go through the refresh methods, which show, hide and
// enable what is made here. The builders must run before the final refresh, because that refresh
// uses the members they fill without null checks.
ContourTabWidget::ContourTabWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : TabVisibility(title, parent, flags)
{
    setWindowTitle(tr("Teeth Segmentation"));
    auto* contents = new QWidget(this);
    auto* column = new QVBoxLayout(contents);
    column->setContentsMargins(ContentsMargins());
    column->setSpacing(ContentsSpacing());

    m_StepIndicator = new QWidget(contents);
    auto* indicator = new QHBoxLayout(m_StepIndicator);
    indicator->setContentsMargins(0, 0, 0, 0);
    for (int step = 1; step <= StepCount; ++step) {
        // Steps count from 1 and the array from 0, so step 1 is kept in slot 0. SetStepIndicator
        // uses the same shift.
        auto* label = new QLabel(tr("Step %1").arg(step), m_StepIndicator);
        indicator->addWidget(label);
        m_StepLabels[static_cast<std::size_t>(step - 1)] = label;
    }
    column->addWidget(BuildToolActions(contents));
    column->addWidget(m_StepIndicator);

    m_SegmentationContainer = new QWidget(contents);
    m_SegmentationContainer->setObjectName(QStringLiteral("segmentationContainer"));
    auto* segmentation = new QVBoxLayout(m_SegmentationContainer);
    segmentation->setContentsMargins(0, 0, 0, 0);
    segmentation->addWidget(BuildToothControls(m_SegmentationContainer));
    segmentation->addWidget(BuildEditControls(m_SegmentationContainer));
    m_StatusLabel = new QLabel(m_SegmentationContainer);
    segmentation->addWidget(m_StatusLabel);
    segmentation->addWidget(BuildStepPanels(m_SegmentationContainer));
    column->addWidget(m_SegmentationContainer);
    column->addWidget(BuildSetupPage(contents));
    column->addStretch(1);
    // Qt expects the contents to have their layout before they are handed to the dock; otherwise
    // they may not become visible.
    setWidget(contents);

    m_TipAnchor = m_StepIndicator;
    m_Tip = new TipDialog(m_TipAnchor);
    m_Tip->hide();
    // Connected after m_Tip exists, because the slot hides the tip when the tab disappears.
    connect(this, &QDockWidget::visibilityChanged, this, &ContourTabWidget::visibilityChangedSlot);
    RefreshSegmentationPage();
}

QWidget* ContourTabWidget::BuildToothControls(QWidget* parent)
{
    auto* teeth = new QWidget(parent);
    auto* grid = new QGridLayout(teeth);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(1);
    // Upper teeth in one row from the patient's right to left (18 .. 11, 21 .. 28), lower
    // teeth beneath them (48 .. 41, 31 .. 38).
    for (int tooth = 0; tooth < ToothCount; ++tooth) {
        // The tooth index is passed as the edit's kind, and EditFocusInSlot reads it back with
        // GetKind() to learn which tooth was chosen.
        auto* edit = new MeasurementEdit(ContourToothNumber(tooth), tooth, teeth);
        // These edits serve as selectors: a read-only edit still takes focus, and gaining focus is
        // what selects the tooth.
        edit->setReadOnly(true);
        edit->setText(ContourToothNumber(tooth));
        edit->setAlignment(Qt::AlignCenter);
        edit->setFixedWidth(26);
        edit->setObjectName(QStringLiteral("tooth%1").arg(ContourToothNumber(tooth)));
        const int quadrant = tooth / 8;
        const int number = tooth % 8;
        // Quadrants 0 and 3 run towards the left, so their numbers are mirrored. Tooth 0 (11) gets
        // column 7, tooth 7 (18) column 0, tooth 8 (21) column 8 and tooth 31 (48) column 7 - 7 =
        // 0.
        const int columnIndex = quadrant == 0 || quadrant == 3 ? 7 - number : 8 + number;
        // Quadrants 0 and 1 divide to row 0, quadrants 2 and 3 to row 1.
        grid->addWidget(edit, quadrant / 2, columnIndex);
        connect(edit, &MeasurementEdit::FocusIn, this, &ContourTabWidget::EditFocusInSlot);
        m_ToothEdits[static_cast<std::size_t>(tooth)] = edit;
    }
    return teeth;
}

// Stacks the contour controls, the picking hint, the create button and the cone controls in one
// column. They are not alternatives by construction: RefreshSegmentationPage decides which of them
// the current view shows.
QWidget* ContourTabWidget::BuildEditControls(QWidget* parent)
{
    auto* controls = new QWidget(parent);
    auto* column = new QVBoxLayout(controls);
    column->setContentsMargins(0, 0, 0, 0);

    m_ContourControls = new QWidget(controls);
    auto* contour = new QGridLayout(m_ContourControls);
    contour->setContentsMargins(0, 0, 0, 0);
    auto* find = new QPushButton(PaddedText(tr("Find contours")), m_ContourControls);
    connect(find, &QPushButton::clicked, this, &ContourTabWidget::FindContoursButtonClickedSlot);
    auto* accept = new QPushButton(PaddedText(tr("Accept all contours")), m_ContourControls);
    connect(accept, &QPushButton::clicked, this, &ContourTabWidget::AcceptAllContoursButtonClickedSlot);
    // The box accepts far more than the span may be; valueChangedSpinBoxSlot brings the entry back
    // into 0 to 10 and writes the result into the box.
    m_SpanSpinBox = ContourSpinBox(m_ContourControls, -1000, 1000, "contourEditSpan");
    m_SpanSpinBox->setValue(0);
    // The true asks for a history entry, as a change arriving here outside a refresh is the
    // user's.
    connect(m_SpanSpinBox, qOverload<int>(&QSpinBox::valueChanged), this,
            [this](int value) { valueChangedSpinBoxSlot(value, true); });
    // A press on a contour point in the 3D view then splits its longer edge or removes it.
    auto* addPoint = new QPushButton(PaddedText(tr("Add point")), m_ContourControls);
    addPoint->setObjectName(QStringLiteral("addContourPoint"));
    connect(addPoint, &QPushButton::clicked, this, &ContourTabWidget::AddPointToContourButtonClickedSlot);
    auto* removePoint = new QPushButton(PaddedText(tr("Remove point")), m_ContourControls);
    removePoint->setObjectName(QStringLiteral("removeContourPoint"));
    connect(removePoint, &QPushButton::clicked, this, &ContourTabWidget::RemovePointFromContourClickedSlot);
    auto* cancelLast = new QPushButton(PaddedText(tr("Cancel last action")), m_ContourControls);
    cancelLast->setObjectName(QStringLiteral("cancelContourAction"));
    connect(cancelLast, &QPushButton::clicked, this, &ContourTabWidget::CanceLastActionClickedSlot);
    contour->addWidget(find, 0, 0);
    contour->addWidget(accept, 0, 1);
    contour->addWidget(addPoint, 1, 0);
    contour->addWidget(removePoint, 1, 1);
    contour->addWidget(cancelLast, 2, 0, 1, 2);
    contour->addWidget(new QLabel(tr("Neighbour points that follow a drag:"), m_ContourControls), 3, 0);
    contour->addWidget(m_SpanSpinBox, 3, 1);
    column->addWidget(m_ContourControls);

    // Shown in views 1 and 2, where points are picked; RefreshSegmentationPage hides it at the
    // start of each refresh.
    m_PointPicking = new QWidget(controls);
    auto* picking = new QHBoxLayout(m_PointPicking);
    picking->setContentsMargins(0, 0, 0, 0);
    picking->addWidget(new QLabel(tr("Pick the points around the tooth in the 3D view."), m_PointPicking));
    auto* remove = new QPushButton(PaddedText(tr("Remove contour")), m_PointPicking);
    connect(remove, &QPushButton::clicked, this, &ContourTabWidget::RemoveContourButtonClickedSlot);
    picking->addWidget(remove);
    column->addWidget(m_PointPicking);

    // Stays hidden unless MarkContourTeeth finds that the current tooth has an unfinished contour.
    m_CreateContourButton = new QPushButton(PaddedText(tr("Create contour")), controls);
    connect(m_CreateContourButton, &QPushButton::clicked, this, &ContourTabWidget::CreateContourButtonClickedSlot);
    column->addWidget(m_CreateContourButton);

    m_ConeControls = new QWidget(controls);
    auto* cones = new QHBoxLayout(m_ConeControls);
    cones->setContentsMargins(0, 0, 0, 0);
    m_ConeRotationSpinBox = ContourSpinBox(m_ConeControls, -180, 180, "coneRotation");
    m_ConeSizeSpinBox = ContourSpinBox(m_ConeControls, 0, 10, "coneSize");
    connect(m_ConeRotationSpinBox, qOverload<int>(&QSpinBox::valueChanged), this,
            [this](int value) { valueChangedConeRotationSlot(value, false); });
    // The flag is passed on to the scene's SetConeSize, so the history of this value is left to
    // the scene and not kept in this widget.
    connect(m_ConeSizeSpinBox, qOverload<int>(&QSpinBox::valueChanged), this,
            [this](int value) { valueChangedConeSpinBoxSlot(value, true); });
    cones->addWidget(new QLabel(tr("Cone rotation:"), m_ConeControls));
    cones->addWidget(m_ConeRotationSpinBox);
    cones->addWidget(new QLabel(tr("Cone size:"), m_ConeControls));
    cones->addWidget(m_ConeSizeSpinBox);
    column->addWidget(m_ConeControls);
    return controls;
}

// Makes one panel per step, with its own Previous and Next buttons, and stores all three at the
// same index so that ShowStepPanel can switch them together.
QWidget* ContourTabWidget::BuildStepPanels(QWidget* parent)
{
    auto* panels = new QWidget(parent);
    auto* column = new QVBoxLayout(panels);
    column->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < StepCount; ++i) {
        auto* panel = new QWidget(panels);
        panel->setObjectName(QStringLiteral("stepPanel%1").arg(i + 1));
        auto* layout = new QVBoxLayout(panel);
        layout->setContentsMargins(0, 0, 0, 0);
        // The texts are marked for translation under this class's context where they are declared,
        // so tr() can find them here through a variable. A text added without that mark would stay
        // untranslated.
        auto* text = new QLabel(tr(ContourStepTexts[i]), panel);
        text->setWordWrap(true);
        layout->addWidget(text);
        auto* buttons = new QHBoxLayout();
        auto* previous = new QPushButton(PaddedText(tr("Previous")), panel);
        auto* next = new QPushButton(PaddedText(tr("Next")), panel);
        connect(previous, &QPushButton::clicked, this, &ContourTabWidget::PreviousClickedSlot);
        connect(next, &QPushButton::clicked, this, &ContourTabWidget::NextStep);
        buttons->addWidget(previous);
        buttons->addWidget(next);
        // The first panel serves both view 0 and view 1, so Cancel is offered in those two views.
        if (i == 0) {
            auto* cancel = new QPushButton(PaddedText(tr("Cancel")), panel);
            connect(cancel, &QPushButton::clicked, this, &ContourTabWidget::CancelClickedSlot);
            buttons->addWidget(cancel);
        }
        layout->addLayout(buttons);
        column->addWidget(panel);
        m_Panels[static_cast<std::size_t>(i)] = panel;
        m_PreviousButtons[static_cast<std::size_t>(i)] = previous;
        m_NextButtons[static_cast<std::size_t>(i)] = next;
    }
    return panels;
}

QWidget* ContourTabWidget::GetStepPanel(int view) const
{
    // View 0, view 1 and negative views map to the first panel, and view 3 maps to index 2. A view
    // beyond the last step yields null, so callers must check the result.
    const int index = std::max(view, 1) - 1;
    return index < StepCount ? m_Panels[static_cast<std::size_t>(index)] : nullptr;
}

// Null both without a study and when the study has no active geometry. A non-null result therefore
// also tells the caller that m_Study is set.
Geometry::Geometry* ContourTabWidget::Scene() const
{
    return m_Study ? m_Study->GetActiveGeometry() : nullptr;
}

int ContourTabWidget::GetContourEditSpan() const
{
    return m_SpanSpinBox->value();
}

// Takes the study to show and refreshes the page that fits its scene. It also serves as the
// general refresh: Finish and visibilityChangedSlot call it with the study already held.
void ContourTabWidget::SetStudy(Studies::Study* study)
{
    m_Study = study;
    // Filling the spin boxes emits valueChanged at once, as if the user had typed. While this flag
    // is set the slots return early, so a refresh neither writes values back to the scene nor
    // records history. It must stay set until both pages are done.
    m_Updating = true;
    Geometry::Geometry* scene = Scene();
    // Stage 5 alone does not lead to the set-up page: the contour view must also lie outside 1 to
    // 7. Stage 5 with view 7 still shows segmentation, while stage 5 with view 0 shows the set-up.
    const bool segmenting = !scene || scene->GetSegmentationStage() != 5 ||
                            (scene->GetContourView() >= 1 && scene->GetContourView() <= 7);
    m_ShowCurvesBox->setEnabled(study != nullptr);
    m_CurvesGlobalBox->setEnabled(study != nullptr);
    m_SoftTissueBox->setEnabled(study != nullptr);
    setWindowTitle(segmenting ? tr("Teeth Segmentation") : tr("Setup"));
    if (!scene) {
        // Both pages in their empty state: the set-up page's hides every action and, without a
        // study, the tooth controls too.
        RefreshSegmentationPage();
        RefreshSetupPage();
    } else if (segmenting) {
        RefreshSegmentationPage();
    } else {
        RefreshSetupPage();
    }
    m_Updating = false;
}

// Both ends of the range are included. A contour counts as soon as it exists, however few points
// it has and whether or not it is finished; a range with first above last gives false.
bool ContourTabWidget::HasContours(const Geometry::Geometry& scene, int first, int last)
{
    for (int tooth = first; tooth <= last; ++tooth) {
        if (scene.GetToothContourAt(tooth))
            return true;
    }
    return false;
}

// Puts a run of teeth, both ends included, in the plain, unselectable state. The refresh uses it
// for the jaw that the current step does not work on.
void ContourTabWidget::ResetTeeth(int first, int last)
{
    for (int tooth = first; tooth <= last; ++tooth) {
        MeasurementEdit* edit = m_ToothEdits[static_cast<std::size_t>(tooth)];
        edit->setStyleSheet(QString());
        // Focus is dropped before disabling, because Qt passes the focus of a widget being
        // disabled to the next one in the tab order. That may be another tooth's edit, where
        // gaining focus means a selection.
        edit->clearFocus();
        edit->setEnabled(false);
    }
}

// Used while points are being picked. Teeth without a contour are enabled too, since choosing one
// is how its contour is begun.
void ContourTabWidget::ColourPickingTeeth(const Geometry::Geometry& scene, int first, int last)
{
    const int current = scene.GetParameters().currentToothIndex;
    for (int tooth = first; tooth <= last; ++tooth) {
        MeasurementEdit* edit = m_ToothEdits[static_cast<std::size_t>(tooth)];
        edit->setEnabled(true);
        const Contours::ToothContour* contour = scene.GetToothContourAt(tooth);
        // The current tooth is tested first, so it stays blue even with enough points. For the
        // others, 3 points still give red and 4 give green; the null test must come before
        // GetPoints().
        if (tooth == current)
            edit->setStyleSheet(QLatin1String(ContourBlueTooth));
        else
            edit->setStyleSheet(QLatin1String(contour && contour->GetPoints().size() >= 4 ? ContourGreenTooth : ContourRedTooth));
    }
}

// Used on the check steps, where a tooth without a contour has nothing to check and cannot be
// chosen, even if it is the current one.
void ContourTabWidget::MarkContourTeeth(const Geometry::Geometry& scene, int first, int last)
{
    const int current = scene.GetParameters().currentToothIndex;
    for (int tooth = first; tooth <= last; ++tooth) {
        MeasurementEdit* edit = m_ToothEdits[static_cast<std::size_t>(tooth)];
        const Contours::ToothContour* contour = scene.GetToothContourAt(tooth);
        edit->setEnabled(contour != nullptr);
        edit->setStyleSheet(tooth == current && contour ? QLatin1String(ContourFramedTooth) : QString());
        // The button is only ever shown here, never hidden, so this relies on
        // RefreshSegmentationPage having hidden it first. Otherwise it would remain after a
        // finished contour or another tooth became current.
        if (tooth == current && contour && !contour->IsFinished())
            m_CreateContourButton->show();
    }
}

// Used for the cone steps with one jaw and for view 7 with both.
void ContourTabWidget::MarkConeTeeth(const Geometry::Geometry& scene, int first, int last)
{
    const int current = scene.GetParameters().currentToothIndex;
    for (int tooth = first; tooth <= last; ++tooth) {
        MeasurementEdit* edit = m_ToothEdits[static_cast<std::size_t>(tooth)];
        // Once the teeth are clipped their contours are gone and their meshes stand for them.
        const bool has = scene.GetToothContourAt(tooth) != nullptr ||
                         scene.GetGeometryObject(Geometry::Geometry::GetToothObjectId(static_cast<unsigned>(tooth)));
        // The current tooth stays enabled even with neither contour nor mesh, so the selection
        // shown in blue is never a disabled edit.
        edit->setEnabled(has || tooth == current);
        edit->setStyleSheet(tooth == current ? QLatin1String(ContourBlueTooth) : QString());
    }
}

// Rebuilds the page from the scene: it first hides what belongs to the set-up page or to single
// steps, then lets the contour view choose what to show again. With a scene present it must run
// under m_Updating, as SetStudy does, because it sets spin boxes whose slots would otherwise write
// to the scene.
void ContourTabWidget::RefreshSegmentationPage()
{
    for (QWidget* container : m_SetupContainers)
        container->hide();
    m_SelectedToothLabel->hide();
    m_CreateContourButton->hide();
    m_PointPicking->hide();
    ShowSegmentationActions();
    Geometry::Geometry* scene = Scene();
    // Without a scene the method ends here, with all teeth disabled and no step panel or
    // indicator. m_LastView keeps its value, so the next scene is compared with the last view
    // actually shown.
    if (!scene) {
        m_ContourControls->setEnabled(false);
        m_ContourControls->hide();
        m_ConeControls->setEnabled(false);
        m_ConeControls->hide();
        ResetTeeth(0, ToothCount - 1);
        m_StatusLabel->clear();
        ShowStepPanel(-1);
        SetStepIndicator(0, false);
        return;
    }
    if (scene->GetParameters().showBrackets)
        scene->SetShowBrackets(false);
    m_ConeSizeSpinBox->setValue(scene->GetConeSize());
    m_SpanSpinBox->setValue(scene->GetContourEditSpan());
    // The span slot returns early during a refresh, so the stored span has to be taken over here.
    // It is the value the next edit is compared with: a scene with span 3 makes a change to 4
    // worth a history entry.
    m_TabState.first = scene->GetContourEditSpan();
    m_SegmentationContainer->show();
    // Swaps the two groups, so that contour and cone controls are never enabled together. View 7
    // hides both itself instead of calling this.
    const auto contourControls = [this](bool on) {
        m_ContourControls->setVisible(on);
        m_ContourControls->setEnabled(on);
        m_ConeControls->setVisible(!on);
        m_ConeControls->setEnabled(!on);
    };
    const int view = scene->GetContourView();
    // Odd views deal with the upper jaw and even ones with the lower. View 1 thus resets teeth 16
    // to 31 and colours 0 to 15; view 2 does the reverse. View 7 is odd as well but handles both
    // jaws and ignores this.
    const bool upper = view % 2 == 1;
    switch (view) {
    case 0:
        ShowStepPanel(0);
        // Clears the flag on arrival in view 0 from another view, not on each refresh within it,
        // and only while the tab is visible. This works because m_LastView is updated at the end
        // of the method.
        if (view != m_LastView && m_TabVisible)
            m_ChoiceAsked = false;
        break;
    case 1:
    case 2:
        SetStepIndicator(view, true);
        ShowStepPanel(view);
        m_PointPicking->show();
        contourControls(true);
        ResetTeeth(upper ? 16 : 0, upper ? 31 : 15);
        ColourPickingTeeth(*scene, upper ? 0 : 16, upper ? 15 : 31);
        break;
    case 3:
    case 4:
        SetStepIndicator(view, true);
        ShowStepPanel(view);
        contourControls(true);
        ResetTeeth(upper ? 16 : 0, upper ? 31 : 15);
        MarkContourTeeth(*scene, upper ? 0 : 16, upper ? 15 : 31);
        break;
    case 5:
    case 6:
        SetStepIndicator(view, true);
        ShowStepPanel(view);
        contourControls(false);
        ResetTeeth(upper ? 16 : 0, upper ? 31 : 15);
        MarkConeTeeth(*scene, upper ? 0 : 16, upper ? 15 : 31);
        // The rotation belongs to the current tooth's contour. With no such contour the box keeps
        // the number it had.
        if (const Contours::ToothContour* contour = scene->GetToothContourAt(scene->GetParameters().currentToothIndex))
            m_ConeRotationSpinBox->setValue(contour->GetConeRotation());
        break;
    case 7:
        SetStepIndicator(view, true);
        ShowStepPanel(view);
        m_ContourControls->hide();
        m_ConeControls->hide();
        MarkConeTeeth(*scene, 0, ToothCount - 1);
        break;
    default:
        break;
    }
    m_LastView = view;
}

// Steps before the given one turn green, the step itself red and later ones black: step 3 gives
// two green labels, one red and the rest black. Step 0 hides the row even when visible is true.
void ContourTabWidget::SetStepIndicator(int step, bool visible)
{
    for (int i = 1; i <= StepCount; ++i) {
        QLabel* label = m_StepLabels[static_cast<std::size_t>(i - 1)];
        label->setVisible(visible && step != 0);
        label->setStyleSheet(i < step ? QStringLiteral("color: green;")
                             : i == step ? QStringLiteral("color: red;")
                                         : QStringLiteral("color: black;"));
    }
}

// Leaves at most one panel shown and enabled. All are switched off first, so a view outside 0 to
// StepCount, such as the -1 used without a scene, ends with none.
void ContourTabWidget::ShowStepPanel(int view)
{
    for (int i = 0; i < StepCount; ++i) {
        m_Panels[static_cast<std::size_t>(i)]->setEnabled(false);
        m_Panels[static_cast<std::size_t>(i)]->hide();
    }
    if (view < 0 || view > StepCount)
        return;
    const int index = std::max(view, 1) - 1;
    QWidget* panel = m_Panels[static_cast<std::size_t>(index)];
    panel->setEnabled(true);
    panel->show();
    // Views 0 and 1 share the first panel and have no step to go back to, so Previous works from
    // view 2 on.
    m_PreviousButtons[static_cast<std::size_t>(index)]->setEnabled(view >= 2);
    m_NextButtons[static_cast<std::size_t>(index)]->setEnabled(true);
}

void ContourTabWidget::ShowTip(const QString& text)
{
    // The user's setting is read at each call, so switching tips off takes effect from the next
    // one.
    if (text.isEmpty() || !ApplicationSettings::Settings::Instance().ShowTips)
        return;
    // A tip gets this far only when the setting is on, so the dialog's check box is brought into
    // line with it.
    m_Tip->SetShowTipsChecked(true);
    m_Tip->SetText(text);
    m_Tip->PlaceNearWidget(m_TipAnchor);
    m_Tip->show();
}

void ContourTabWidget::ShowConeTip()
{
    Geometry::Geometry* scene = Scene();
    // The order matters: a scene implies a study, so m_Study may be used only after the scene
    // test. Refreshes, comparison studies and stages other than 4 give no tip.
    if (!scene || m_Updating || m_Study->IsComparison() || scene->GetSegmentationStage() != 4)
        return;
    ShowTip(tr("To change tooth axis please select tooth on a contour tab.\nThen add the cones."));
}

// Ends an action and takes ownership of the set: one with commands goes to the history manager, an
// empty one is deleted so that undo gets no step that does nothing. The caller must not use the
// set afterwards. The study is told of the change even when no refresh is asked for.
void ContourTabWidget::Finish(History::HistorySet* set, bool refresh)
{
    if (set->GetCommandCount() > 0)
        History::HistoryManager::GetInstance()->PushSet(set);
    else
        delete set;
    if (refresh)
        SetStudy(m_Study);
    if (m_Study)
        m_Study->StateModified();
}

// Selecting a tooth means giving focus to its edit. The scene changes share one history set, so
// they can be undone as one step, and Finish then stores the set and refreshes the page.
void ContourTabWidget::EditFocusInSlot(MeasurementEdit* pEdit)
{
    m_Tip->hide();
    Geometry::Geometry* scene = Scene();
    // Focus can also move while a refresh enables and disables edits; that must not count as a
    // choice. The set is created after this test, so returning here leaves nothing to delete.
    if (!scene || !pEdit || m_Updating)
        return;
    const int tooth = pEdit->GetKind();
    auto* set = new History::HistorySet();
    scene->SetEditContextTooth(tooth);
    scene->SetKindOfTools(3);
    const int stage = scene->GetSegmentationStage();
    if (stage == 3 || stage == 4) {
        scene->UpdateToothSequence();
        scene->SetActiveTooth(tooth, set);
    }
    // In stages 0 and 2 choosing a tooth also opens its contour for editing. Stages 1 and 5 match
    // neither branch and just make the tooth active below.
    if (stage == 0 || stage == 2) {
        scene->UpdateToothSequence();
        scene->StartToothContourEdit(tooth, set);
    }
    scene->SetActiveTooth(tooth, set);
    m_SelectedTooth = tooth;
    Finish(set, true);
}

// Limits the span, passes it to the scene and records a real change. Going from 4 to an entry of
// 25 sets the box and scene to 10 and adds one command; entering 11 after that is cut back to 10
// again and adds none.
void ContourTabWidget::valueChangedSpinBoxSlot(int value, bool bAddHistory)
{
    if (m_SpanRunning || m_Updating)
        return;
    // Writing the limited value into the box emits valueChanged again, and this flag stops that
    // nested call.
    m_SpanRunning = true;
    const int span = std::clamp(value, 0, 10);
    m_SpanSpinBox->setValue(span);
    if (Geometry::Geometry* scene = Scene())
        scene->SetContourEditSpan(span);
    // The stored span must still be the old one here: the comparison depends on it, and the
    // command is created before it is overwritten.
    if (bAddHistory && span != m_TabState.first) {
        auto* set = new History::HistorySet();
        set->AddCommand(new History::Components::HistoryCommandContourTabWidget(set, this, m_Study));
        History::HistoryManager::GetInstance()->PushSet(set);
    }
    m_TabState.first = span;
    m_SpanRunning = false;
}

// Works the other way round from the slot: it pushes the stored span out to the box and the scene.
// The flag silences the slot, so applying a stored value does not record another command.
void ContourTabWidget::ApplyContourEditSpan()
{
    m_SpanRunning = true;
    m_SpanSpinBox->setValue(m_TabState.first);
    if (Geometry::Geometry* scene = Scene())
        scene->SetContourEditSpan(m_TabState.first);
    m_SpanRunning = false;
}

void ContourTabWidget::valueChangedConeRotationSlot(int value, bool /*bAddHistory*/)
{
    Geometry::Geometry* scene = Scene();
    if (!scene || m_Updating)
        return;
    // Rotation is kept per tooth, so without a current tooth that has a contour the entry changes
    // nothing and the study is not notified.
    if (Contours::ToothContour* contour = scene->GetToothContourAt(scene->GetParameters().currentToothIndex)) {
        contour->SetConeRotation(value);
        m_Study->StateModified();
    }
}

// Unlike the rotation, the size is set on the scene as a whole, so it needs no current tooth.
void ContourTabWidget::valueChangedConeSpinBoxSlot(int value, bool bAddHistory)
{
    Geometry::Geometry* scene = Scene();
    if (!scene || m_Updating)
        return;
    scene->SetConeSize(value, bAddHistory);
}

// Qt emits this signal not only when the dock is shown or hidden, but also when its tab is
// selected or covered by another in a tabbed area. Hiding stops after the scene has been told;
// showing goes on to the segmentation choice, a refresh and perhaps a tip.
void ContourTabWidget::visibilityChangedSlot(bool visible)
{
    SetTabVisible(visible);
    if (!visible)
        m_Tip->hide();
    // Every scene of the study follows the tab: a hidden tab leaves the models in the final
    // position and remembers the step shown, which comes back with the tab.
    if (m_Study)
        m_Study->SetContourTabActive(visible, m_StepSlider->value());
    // The call above reaches comparison studies too; what follows is for ordinary studies and
    // outside a refresh.
    if (!m_Study || m_Updating || m_Study->IsComparison())
        return;
    Geometry::Geometry* scene = Scene();
    if (!scene)
        return;
    scene->SetContourTabActive(visible);
    if (!visible)
        return;
    // The choice comes before the refresh, so that the page shows the state it leaves behind.
    RunSegmentationChoice(m_Study, nullptr);
    SetStudy(m_Study);
    // Read after the choice and the refresh, so that the tip fits the stage they end with.
    const int stage = scene->GetSegmentationStage();
    const Geometry::GeometryParameters& p = scene->GetParameters();
    // A tip appears only while no tooth is chosen: stages 0 and 1 look at the tooth whose contour
    // is edited, stages 3 and 4 at the current tooth. Stages 2 and 5 show none.
    if ((stage == 0 || stage == 1) && p.contourEditTooth == NoTooth)
        ShowTip(tr("To start defining contours please select tooth on a contour tab."));
    else if ((stage == 3 || stage == 4) && p.currentToothIndex == NoTooth)
        ShowTip(tr("To change tooth axis please select tooth on a contour tab.\nThen clip teeth."));
    // A finished segmentation shown again changes what the study's views show.
    if (scene->IsSegmentationFinished())
        m_Study->StateModified();
}

} // namespace Tovo::Components
