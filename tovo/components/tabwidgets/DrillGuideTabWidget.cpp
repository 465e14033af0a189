/*
 * Builds a dock tab that edits the drill-guide settings of a study's active scene and starts the
 * creation of the guide. UpdateFromStudy brings data in: it stores the study, copies the scene's
 * parameters into the controls and decides which of them are enabled. Edits go the other way
 * through the value and check box slots, which take their target from EditableScene and get null
 * while loading runs. Button slots use Scene directly. Creation passes up to two questions and a
 * distance check before the scene is asked for the guide, and FailedStepAdvice turns the reported
 * step into text.
 */
#include "tovo/components/tabwidgets/DrillGuideTabWidget.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/DoubleSpinBox.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryJobCreateDrillGuide.h"
#include "tovo/geometry/GeometryParameters.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/geometry/HistoryCommandGeometry.h"
#include "tovo/studies/Study.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <initializer_list>
#include <utility>
#include <vector>

namespace Tovo::Components {

namespace {

// Pick mode of the drill-guide region points.
constexpr int DrillGuidePickMode = 27;
// Below this safety-zone size the user is warned before a guide is made.
constexpr double SecureSafetyZone = 1.0;

// Constructing the layout with the group as its parent installs it there and makes the group its
// owner, so callers only have to add widgets.
template <class Layout> Layout* GroupLayout(QGroupBox* group)
{
    auto* layout = new Layout(group);
    layout->setContentsMargins(TabVisibility::ContentsMargins());
    layout->setSpacing(TabVisibility::ContentsSpacing());
    return layout;
}

} // namespace

DrillGuideTabWidget::DrillGuideTabWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : TabVisibility(title, parent, flags)
{
    // QMainWindow saves and restores dock positions by object name, so this one is a fixed,
    // untranslated key, separate from the title.
    setObjectName("Drill guide");
    setMinimumSize(150, 100);
    CreateContentsNowOrOnFirstUse();
}

// Creates the controls without texts and without scene values; the two calls at the end supply
// both and touch nearly every member, so they must stay after the last control is created. Each
// control is a child of its group box and the boxes are children of contents, so Qt deletes them
// with the dock.
void DrillGuideTabWidget::CreateContents()
{
    // For a dock in a tabbed area Qt also emits this when its tab is selected or left, not just
    // when the dock is opened or closed.
    connect(this, &QDockWidget::visibilityChanged, this, &DrillGuideTabWidget::visibilityChangedSlot);

    auto* contents = new QWidget(this);
    auto* layout = new QVBoxLayout(contents);
    layout->setContentsMargins(3, 3, 3, 3);

    // Makes a length box in its disabled state. The range is set before the value so that the
    // value is judged against the right limits, and the slot is connected last. The signal's
    // second argument arrives in the slots as addHistory.
    const auto spin = [this](QWidget* parent, double value, double minimum, double maximum, double step,
                             void (DrillGuideTabWidget::*slot)(double, bool)) {
        auto* box = new DoubleSpinBox(parent);
        box->setRange(minimum, maximum);
        box->setSingleStep(step);
        box->SetValueNoSignal(value);
        box->setEnabled(false);
        connect(box, qOverload<double, bool>(&DoubleSpinBox::valueChanged), this, slot);
        return box;
    };
    // Check boxes have no silent setter here: a setChecked that changes the state does reach the
    // slot, which is why the slots depend on EditableScene while values are loaded.
    const auto check = [this](QWidget* parent, void (DrillGuideTabWidget::*slot)(int)) {
        auto* box = new QCheckBox(parent);
        connect(box, &QCheckBox::stateChanged, this, slot);
        return box;
    };

    QGroupBox* tool = new QGroupBox(contents);
    auto* toolGrid = GroupLayout<QGridLayout>(tool);
    m_ToolDiameterLabel = new QLabel(tool);
    m_ToolDiameter = spin(tool, 5.0, 0.0, 20.0, 0.1, &DrillGuideTabWidget::InsertDiameterValueChangedSlot);
    m_HeightToStopperLabel = new QLabel(tool);
    m_HeightToStopper = spin(tool, 10.0, 0.0, 30.0, 0.1, &DrillGuideTabWidget::InsertHeightToStopperValueChangedSlot);
    toolGrid->addWidget(m_ToolDiameterLabel, 0, 0);
    toolGrid->addWidget(m_ToolDiameter, 0, 1);
    toolGrid->addWidget(m_HeightToStopperLabel, 1, 0);
    toolGrid->addWidget(m_HeightToStopper, 1, 1);
    layout->addWidget(tool);

    QGroupBox* shown = new QGroupBox(contents);
    auto* shownLayout = GroupLayout<QVBoxLayout>(shown);
    m_ShowImplants = check(shown, &DrillGuideTabWidget::ShowImplantsCheckBoxStateChangedSlot);
    m_ShowAbutments = check(shown, &DrillGuideTabWidget::ShowAbutmentsCheckBoxStateChangedSlot);
    m_ShowInserts = check(shown, &DrillGuideTabWidget::ShowInsertsCheckBoxStateChangedSlot);
    m_ShowSleeves = check(shown, &DrillGuideTabWidget::ShowSleevesCheckBoxStateChangedSlot);
    // The order in this list is the order of the boxes on screen.
    for (QCheckBox* box : {m_ShowImplants, m_ShowAbutments, m_ShowInserts, m_ShowSleeves})
        shownLayout->addWidget(box);
    layout->addWidget(shown);

    QGroupBox* guide = new QGroupBox(contents);
    auto* guideGrid = GroupLayout<QGridLayout>(guide);
    // Read once, when the contents are built, and shared by the height, offset and thickness
    // boxes. The tool boxes above use a fixed step of 0.1 instead.
    const double step = ApplicationSettings::Settings::Instance().GetTranslationStep();
    m_Pick = new QPushButton(guide);
    m_RegionHint = new QLabel(guide);
    m_RegionHint->setObjectName(QStringLiteral("regionHint"));
    m_RegionHint->setWordWrap(true);
    m_HeightLabel = new QLabel(guide);
    m_Height = spin(guide, 10.0, 5.0, 80.0, step, &DrillGuideTabWidget::HeightValueChangedSlot);
    m_OffsetLabel = new QLabel(guide);
    m_Offset = spin(guide, 4.0, 1.0, 80.0, step, &DrillGuideTabWidget::AdditionalHeightValueChangedSlot);
    m_ThicknessLabel = new QLabel(guide);
    m_Thickness = spin(guide, 2.0, 1.0, 8.0, step, &DrillGuideTabWidget::ThicknessValueChangedSlot);
    // The fill and sleeve boxes have no slot: CreateDrillGuidesClickSlot reads them at the moment
    // of the click. They are options of this tab, not scene parameters, so UpdateFromStudy enables
    // or disables them but leaves their ticks alone.
    m_Fill = new QCheckBox(guide);
    m_AddSleeves = new QCheckBox(guide);
    m_AddSleeves->setChecked(true);
    m_Inverse = new QPushButton(guide);
    m_Cancel = new QPushButton(guide);
    m_Create = new QPushButton(guide);
    guideGrid->addWidget(m_Pick, 0, 0, 1, 2);
    guideGrid->addWidget(m_RegionHint, 1, 0, 1, 2);
    guideGrid->addWidget(m_HeightLabel, 2, 0);
    guideGrid->addWidget(m_Height, 2, 1);
    guideGrid->addWidget(m_OffsetLabel, 3, 0);
    guideGrid->addWidget(m_Offset, 3, 1);
    guideGrid->addWidget(m_ThicknessLabel, 4, 0);
    guideGrid->addWidget(m_Thickness, 4, 1);
    guideGrid->addWidget(m_Fill, 5, 1);
    guideGrid->addWidget(m_AddSleeves, 6, 1);
    guideGrid->addWidget(m_Inverse, 7, 0, 1, 2);
    guideGrid->addWidget(m_Cancel, 8, 0);
    guideGrid->addWidget(m_Create, 8, 1);
    // Nothing can be clicked until UpdateFromStudy has seen a scene that allows it.
    for (QPushButton* button : {m_Pick, m_Inverse, m_Cancel, m_Create})
        button->setEnabled(false);
    connect(m_Pick, &QPushButton::clicked, this, &DrillGuideTabWidget::PickDrillGuideRegionClickSlot);
    connect(m_Create, &QPushButton::clicked, this, &DrillGuideTabWidget::CreateDrillGuidesClickSlot);
    connect(m_Cancel, &QPushButton::clicked, this, &DrillGuideTabWidget::CancelCreateDrillGuidesClickSlot);
    connect(m_Inverse, &QPushButton::clicked, this, &DrillGuideTabWidget::InverseDrillGuidesClickSlot);
    layout->addWidget(guide);
    // The stretch takes up the spare height, so the groups stay packed at the top of the tab.
    layout->addStretch(50000);
    setWidget(contents);

    Retranslate();
    // Loading with no study also disables the check boxes, which their helper leaves enabled.
    UpdateFromStudy(nullptr);
}

void DrillGuideTabWidget::Retranslate()
{
    m_ToolDiameterLabel->setText(tr("Tool diameter"));
    m_HeightToStopperLabel->setText(tr("Height to stopper"));
    m_ShowImplants->setText(tr("Show implants"));
    m_ShowAbutments->setText(tr("Show abutments"));
    m_ShowInserts->setText(tr("Show inserts"));
    m_ShowSleeves->setText(tr("Show sleeves"));
    m_Pick->setText(tr("Pick drill guide region points"));
    m_HeightLabel->setText(tr("Height"));
    m_OffsetLabel->setText(tr("Offset"));
    m_ThicknessLabel->setText(tr("Thickness"));
    m_Fill->setText(tr("Fill the entire drill guide region"));
    m_AddSleeves->setText(tr("Add sleeves"));
    m_Inverse->setText(tr("Inverse direction"));
    m_Cancel->setText(tr("Cancel"));
    m_Create->setText(tr("Create drill guide"));
}

void DrillGuideTabWidget::changeEvent(QEvent* event)
{
    // Qt sends this event when a translator is installed or removed. The base class still receives
    // it, as it does every other event.
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    TabVisibility::changeEvent(event);
}

// Asks the study anew on each call, so a change of the active geometry is followed without any
// bookkeeping. The result is null without a study as well as for a study that has no active
// geometry, and callers must test for it.
Geometry::Geometry* DrillGuideTabWidget::Scene() const
{
    return m_Study ? m_Study->GetActiveGeometry() : nullptr;
}

// Returning null during loading lets one test in each slot cover both cases, no scene and a change
// made by the program itself.
Geometry::Geometry* DrillGuideTabWidget::EditableScene() const
{
    return m_Updating ? nullptr : Scene();
}

// Reads the scene once, then sets values, enabled states and the hint from that reading. The
// values stay as they were when there is no scene; only the enabled states and the hint change.
void DrillGuideTabWidget::UpdateFromStudy(Studies::Study* study)
{
    // Must be set before the first setChecked below, otherwise loading a value would write it back
    // into the scene.
    m_Updating = true;
    // Compared before m_Study is overwritten; only another study counts as new, not another scene
    // in the same one.
    const bool newStudy = study != m_Study;
    m_Study = study;
    Geometry::Geometry* scene = Scene();
    bool picking = false;
    bool regionReady = false;
    bool enoughPoints = false;
    if (scene) {
        const Geometry::GeometryParameters& p = scene->GetParameters();
        picking = p.pickMode == DrillGuidePickMode;
        regionReady = scene->IsDrillGuideRegionReady();
        // The same limit as in InverseDrillGuidesClickSlot: with 2 points there is no plane to
        // turn, with 3 there is.
        enoughPoints = p.drillGuideRegion.points.size() > 2;
        m_Height->SetValueNoSignal(p.drillGuideRegion.height);
        m_Offset->SetValueNoSignal(p.drillGuideRegion.additionalHeight);
        m_Thickness->SetValueNoSignal(p.drillGuideRegion.thickness);
        m_ToolDiameter->SetValueNoSignal(p.insertDiameter);
        m_HeightToStopper->SetValueNoSignal(p.insertHeightToStopper);
        // These calls emit stateChanged when the tick changes; the slots then find no editable
        // scene and do nothing.
        m_ShowImplants->setChecked(p.showImplants);
        m_ShowAbutments->setChecked(p.showAbutments);
        m_ShowInserts->setChecked(p.showInserts);
        m_ShowSleeves->setChecked(p.showSleeves);
    }
    const bool hasScene = scene != nullptr;
    // The display switches and tool sizes need only a scene, whether or not a region is being
    // picked.
    for (QWidget* control : std::initializer_list<QWidget*>{m_ShowImplants, m_ShowAbutments, m_ShowInserts,
                                                            m_ShowSleeves, m_ToolDiameter, m_HeightToStopper})
        control->setEnabled(hasScene);
    m_Inverse->setEnabled(hasScene && enoughPoints);
    // The guide's dimensions and options can be changed only while the region is being picked.
    // Cancel belongs to the same state, and the pick button below to the opposite one.
    for (QWidget* control :
         std::initializer_list<QWidget*>{m_Height, m_Offset, m_Thickness, m_Cancel, m_AddSleeves, m_Fill})
        control->setEnabled(hasScene && picking);
    m_Pick->setEnabled(hasScene && !picking);
    // Depends on the region alone, so a finished region can be used even when pick mode is off.
    m_Create->setEnabled(hasScene && regionReady);
    // Picking can be true only if a scene was found above, so the scene pointer is valid in the
    // first branch.
    m_RegionHint->setText(picking ? RegionHint(scene->GetParameters().drillGuideRegion.points.size(), regionReady)
                                  : QString());
    m_RegionHint->setVisible(picking);
    // Cleared before SetTabVisible, so that the scene is told about the tab with the controls
    // already open to edits. Since m_Study is set by then, a nested call with the same study finds
    // newStudy false and does not tell the scene again.
    m_Updating = false;
    // A study opened while the tab stays in front gets no show of the tab: its scene is told here.
    if (newStudy && IsTabVisible())
        SetTabVisible(true);
}

// Walks through the stages of picking. With 0 points it asks for 3 more plane points, with 2 for
// one more; with 3 points it asks for 3 outline points, with 5 for one more. From 6 points on the
// count no longer matters and ready decides between the last two texts.
QString DrillGuideTabWidget::RegionHint(std::size_t points, bool ready)
{
    // The first three points span the guide's plane; the outline follows on that plane.
    constexpr std::size_t PlanePoints = 3;
    constexpr std::size_t LeastOutlinePoints = 3;
    if (points < PlanePoints) {
        const std::size_t missing = PlanePoints - points;
        // The singular has its own sentence, so translations need no plural forms.
        return missing == 1 ? tr("Right-click one more point on the models for the guide's plane.")
                            : tr("Right-click %1 more points on the models for the guide's plane.").arg(missing);
    }
    if (points < PlanePoints + LeastOutlinePoints) {
        const std::size_t missing = PlanePoints + LeastOutlinePoints - points;
        return missing == 1 ? tr("Right-click one more outline point around the implants.")
                            : tr("Right-click %1 more outline points around the implants.").arg(missing);
    }
    // Enough points but no ready region is explained to the user as an outline that crosses
    // itself.
    if (!ready)
        return tr("The outline crosses itself: drag its points apart or add one.");
    return tr("The region is closed: the drill guide can be created.");
}

// The base class is updated first. A comparison study is left alone: its scene is not told that
// this tab came to the front or went away.
void DrillGuideTabWidget::SetTabVisible(bool visible)
{
    TabVisibility::SetTabVisible(visible);
    if (m_Study && !m_Study->IsComparison())
        if (Geometry::Geometry* scene = Scene())
            scene->UseDrillGuideTab(visible);
}

void DrillGuideTabWidget::visibilityChangedSlot(bool visible)
{
    SetTabVisible(visible);
}

void DrillGuideTabWidget::PickDrillGuideRegionClickSlot()
{
    // Uses Scene rather than EditableScene because a click comes from the user; loading the
    // controls does not emit clicked.
    if (Geometry::Geometry* scene = Scene())
        scene->SetPickingMode(DrillGuidePickMode, nullptr);
}

// Runs from the cheapest obstacle to the final one: two questions the user may override, a
// distance check that cannot be overridden, then the creation itself. Each refusal returns before
// the scene has been asked to create anything.
void DrillGuideTabWidget::CreateDrillGuidesClickSlot()
{
    Geometry::Geometry* scene = Scene();
    if (!scene)
        return;
    const bool usersObjects = scene->HasUserObjects();
    const bool usersVisible = scene->AreUserObjectsVisible();
    const bool implantsVisible = scene->AreImplantsVisible();
    if (!usersObjects || !usersVisible || !implantsVisible) {
        // These texts are looked up in the translation context of QLabel. Calling plain tr instead
        // would search this class's context and miss their translations.
        QString text = QLabel::tr("We have noticed that:") + QLatin1Char('\n');
        // Hidden nerves are mentioned only if there are any, so the list never holds both nerve
        // lines.
        if (!usersObjects)
            text += QStringLiteral("- ") + QLabel::tr("Nerves are not created") + QLatin1Char('\n');
        else if (!usersVisible)
            text += QStringLiteral("- ") + QLabel::tr("Nerves are hidden") + QLatin1Char('\n');
        if (!implantsVisible)
            text += QStringLiteral("- ") + QLabel::tr("Implants are hidden") + QLatin1Char('\n');
        text += QLatin1Char('\n') + QLabel::tr("Do you still want to create drill guide ?");
        // Anything but Yes stops the run, including closing the box, and no button is preset as
        // the default.
        if (QMessageBox::question(this, tr("Create drill guide"), text, QMessageBox::Yes | QMessageBox::No,
                                  QMessageBox::NoButton) != QMessageBox::Yes)
            return;
    }
    // The comparison is strict: a zone of exactly 1.0 passes without a question, 0.9 raises it.
    // The limit is shown in the user's number format with two decimals.
    if (ApplicationSettings::Settings::Instance().GetSafetyZoneSize() < SecureSafetyZone) {
        const QString text = QLabel::tr("Safety zone is set bellow secure value (%1 mm). We do not recommend to use "
                                        "it. Are you still want to continue?")
                                 .arg(QLocale().toString(SecureSafetyZone, 'f', 2));
        if (QMessageBox::warning(nullptr, QLabel::tr("Warning"), text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::NoButton) != QMessageBox::Yes)
            return;
    }

    // Each entry holds the names of two objects that the scene reports as a conflict.
    const std::vector<std::pair<std::wstring, std::wstring>> conflicts = scene->CheckSafetyZones();
    if (!conflicts.empty()) {
        QString text;
        if (conflicts.size() == 1) {
            // Both names go into one arg call, which replaces the markers in a single pass. With
            // two chained calls, a first name containing %2 would be altered by the second.
            text = tr("Please check distance between %1 and %2")
                       .arg(QString::fromStdWString(conflicts[0].first), QString::fromStdWString(conflicts[0].second));
        } else {
            QStringList pairs;
            for (const auto& [first, second] : conflicts)
                pairs << tr("%1 and %2").arg(QString::fromStdWString(first), QString::fromStdWString(second));
            text = tr("Please check distances between: %1").arg(pairs.join(QStringLiteral(", ")));
        }
        QMessageBox::critical(nullptr, tr("Checking safety zones"), text, QMessageBox::Ok);
        // A conflict ends the run with no way to continue; the user has to change the plan and
        // click again.
        return;
    }

    bool partial = false;
    Geometry::DrillGuideStep failed = Geometry::DrillGuideStep::None;
    // There are three outcomes: made in full, which stays silent; made in part, reported as
    // information; and not made, reported as an error. For the last two, failed selects the
    // advice.
    const bool made = scene->CreateDrillGuide(m_AddSleeves->isChecked(), m_Fill->isChecked(), &partial, &failed);
    if (made && !partial)
        return;
    QMessageBox box(made ? QMessageBox::Information : QMessageBox::Critical, tr("Create drill guide"),
                    made ? tr("There was a problem during creation of some parts of drill guide")
                         : tr("Error during creation of drill guide"),
                    QMessageBox::Ok, this);
    box.setInformativeText(FailedStepAdvice(failed));
    box.exec();
}

// The advice quotes the current texts of the controls, so it follows the language in use and any
// renaming in Retranslate. The result is set as the informative text of the message box under the
// main message.
QString DrillGuideTabWidget::FailedStepAdvice(Geometry::DrillGuideStep step) const
{
    // The controls are named by the texts the tab shows.
    const auto quoted = [](const QString& text) { return QStringLiteral("\"%1\"").arg(text.trimmed()); };
    // Without a default branch, compilers that check switches over enums can warn when a step is
    // added and has no advice yet. An unlisted value would end at the empty string below, like
    // None.
    switch (step) {
    case Geometry::DrillGuideStep::ModelSurface:
        return tr("No model surface lies inside the region on the side its plane faces: click %1 and create the "
                  "drill guide again, or pick the region over the models.")
            .arg(quoted(m_Inverse->text()));
    case Geometry::DrillGuideStep::SleeveInserts:
        // The three markers are filled in order: tool diameter, height to stopper, add sleeves.
        return tr("The drill guide has no sleeves: no shown implant has an insert. Set the %1 and a %2 longer "
                  "than the implants, or untick %3.")
            .arg(quoted(m_ToolDiameterLabel->text()), quoted(m_HeightToStopperLabel->text()),
                 quoted(m_AddSleeves->text()));
    case Geometry::DrillGuideStep::SleeveUnion:
        return tr("The sleeves could not be joined to the drill guide: the guide has none. Move the implants so "
                  "that their sleeves stand clear of each other, or untick %1.")
            .arg(quoted(m_AddSleeves->text()));
    case Geometry::DrillGuideStep::Holes:
        return tr("The implants' holes could not be cut out of the drill guide. Check the implants' models in the "
                  "Implants tab.");
    case Geometry::DrillGuideStep::SleeveTrim:
        return tr("The sleeves could not be trimmed where they reach into the models: they stand whole. Check them "
                  "against the teeth, or untick %1 for a guide with the holes alone.")
            .arg(quoted(m_AddSleeves->text()));
    case Geometry::DrillGuideStep::None:
        break;
    }
    return QString();
}

void DrillGuideTabWidget::CancelCreateDrillGuidesClickSlot()
{
    if (Geometry::Geometry* scene = Scene())
        scene->CancelPickMode();
}

// Changes the parameters in place instead of through a setter of the scene, so it has to take care
// of the undo step and the redraw itself.
void DrillGuideTabWidget::InverseDrillGuidesClickSlot()
{
    Geometry::Geometry* scene = Scene();
    if (!scene)
        return;
    Geometry::GeometryParameters& parameters = scene->GetParameters();
    // A reference into the scene's own parameters, so the swap below acts on the region itself.
    std::vector<Math::Point>& points = parameters.drillGuideRegion.points;
    // Indexes 0 and 2 must exist before the swap; the button's enabled state follows the same
    // rule, but the slot does not rely on it.
    if (points.size() < 3)
        return;
    // The undo step is built and pushed while the parameters still hold the old order of points.
    auto* set = new History::HistorySet();
    set->AddCommand(new History::Geometry::HistoryCommandGeometry(
        set, History::Geometry::HistoryCommandGeometry::ParametersChanged, scene, &parameters));
    History::HistoryManager::GetInstance()->PushSet(set);
    // Swapping two of the plane points turns the region plane's normal round.
    std::swap(points[0], points[2]);
    scene->UpdateDrawing();
}

// The five slots for lengths share this pattern: the box's double is narrowed to the float the
// scene works with, and addHistory is handed on unchanged.
void DrillGuideTabWidget::HeightValueChangedSlot(double value, bool addHistory)
{
    if (Geometry::Geometry* scene = EditableScene())
        scene->SetDrillGuideHeight(static_cast<float>(value), addHistory);
}

void DrillGuideTabWidget::AdditionalHeightValueChangedSlot(double value, bool addHistory)
{
    if (Geometry::Geometry* scene = EditableScene())
        scene->SetDrillGuideAdditionalHeight(static_cast<float>(value), addHistory);
}

void DrillGuideTabWidget::ThicknessValueChangedSlot(double value, bool addHistory)
{
    if (Geometry::Geometry* scene = EditableScene())
        scene->SetDrillGuideThickness(static_cast<float>(value), addHistory);
}

void DrillGuideTabWidget::InsertDiameterValueChangedSlot(double value, bool addHistory)
{
    if (Geometry::Geometry* scene = EditableScene())
        scene->SetInsertDiameter(static_cast<float>(value), addHistory);
}

void DrillGuideTabWidget::InsertHeightToStopperValueChangedSlot(double value, bool addHistory)
{
    if (Geometry::Geometry* scene = EditableScene())
        scene->SetInsertHeightToStopper(static_cast<float>(value), addHistory);
}

// The member pointer tells the shared setter which flag to change. Only Qt::Checked counts as
// shown; any other state hides the part.
void DrillGuideTabWidget::ShowImplantsCheckBoxStateChangedSlot(int state)
{
    if (Geometry::Geometry* scene = EditableScene())
        scene->SetShowImplantPart(&Geometry::GeometryParameters::showImplants, state == Qt::Checked);
}

// Abutments go through a setter of their own instead of the shared one with a member pointer.
void DrillGuideTabWidget::ShowAbutmentsCheckBoxStateChangedSlot(int state)
{
    if (Geometry::Geometry* scene = EditableScene())
        scene->SetShowImplantAbutments(state == Qt::Checked);
}

void DrillGuideTabWidget::ShowInsertsCheckBoxStateChangedSlot(int state)
{
    if (Geometry::Geometry* scene = EditableScene())
        scene->SetShowImplantPart(&Geometry::GeometryParameters::showInserts, state == Qt::Checked);
}

void DrillGuideTabWidget::ShowSleevesCheckBoxStateChangedSlot(int state)
{
    if (Geometry::Geometry* scene = EditableScene())
        scene->SetShowImplantPart(&Geometry::GeometryParameters::showSleeves, state == Qt::Checked);
}

} // namespace Tovo::Components
