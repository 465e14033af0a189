#include "tovo/components/tabwidgets/GuideTabWidget.h"

#include "tovo/components/tabwidgets/FilterTabWidget.h"
#include "tovo/components/tabwidgets/MeasurementsTabWidget.h"
#include "tovo/components/tabwidgets/Objects3DTabWidget.h"
#include "tovo/components/tabwidgets/OrientationTabWidget.h"
#include "tovo/components/tabwidgets/SurgeryTabWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObjectTypes.h"
#include "tovo/geometry/TopLevelItems.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/layers/LayerContainerParameters.h"
#include "tovo/studies/Study.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <vector>

namespace Tovo::Components {

namespace {

using Geometry::GeometryObjectTypes;

/// The dock tab a step works in.
enum class StepDock { None, Filters, Orientation, Surgery, Objects, Measurements };

/// What a step starts besides raising its dock tab and choosing its layout.
enum class StepStart { Nothing, VolumeWindow, FrankfortPoints, CuttingPolyline, BothJaws, PlaneCheck };

struct GuideStep {
    const char* title;
    const char* hint;
    StepDock dock;
    /// The layout action the step checks; null: the layout stays.
    const char* layout;
    bool needsVolume;
    bool needsObjects;
    StepStart start;
};

constexpr GuideStep GuideSteps[GuideTabWidget::StepCount] = {
    {QT_TRANSLATE_NOOP("GuideTabWidget", "Data"),
     QT_TRANSLATE_NOOP("GuideTabWidget", "Open the patient's DICOM series or a model file."), StepDock::None, nullptr,
     false, false, StepStart::Nothing},
    {QT_TRANSLATE_NOOP("GuideTabWidget", "Volume"),
     QT_TRANSLATE_NOOP("GuideTabWidget", "Set the volume's window in the Filters tab."), StepDock::Filters,
     "One view", true, false, StepStart::VolumeWindow},
    {QT_TRANSLATE_NOOP("GuideTabWidget", "Orientation"),
     QT_TRANSLATE_NOOP("GuideTabWidget", "Pick the Frankfort points on the model."), StepDock::Orientation,
     "One view", false, true, StepStart::FrankfortPoints},
    {QT_TRANSLATE_NOOP("GuideTabWidget", "Bases"),
     QT_TRANSLATE_NOOP("GuideTabWidget", "Draw the line that cuts the model's base away."), StepDock::Surgery,
     "One view", false, true, StepStart::CuttingPolyline},
    {QT_TRANSLATE_NOOP("GuideTabWidget", "Jaws"),
     QT_TRANSLATE_NOOP("GuideTabWidget", "Look at the upper and the lower jaw."), StepDock::Objects, "Four views",
     false, true, StepStart::BothJaws},
    {QT_TRANSLATE_NOOP("GuideTabWidget", "Tidy up"),
     QT_TRANSLATE_NOOP("GuideTabWidget", "Remove the objects you have hidden."), StepDock::Objects, nullptr, false,
     true, StepStart::Nothing},
    {QT_TRANSLATE_NOOP("GuideTabWidget", "Split"),
     QT_TRANSLATE_NOOP("GuideTabWidget", "Split a model into its separate parts."), StepDock::Objects, "One view",
     false, true, StepStart::Nothing},
    {QT_TRANSLATE_NOOP("GuideTabWidget", "Occlusion"),
     QT_TRANSLATE_NOOP("GuideTabWidget", "Check the contacts between the jaws."), StepDock::None, "Occlusion view",
     false, true, StepStart::Nothing},
    {QT_TRANSLATE_NOOP("GuideTabWidget", "Measurements"),
     QT_TRANSLATE_NOOP("GuideTabWidget", "Measure the model."), StepDock::Measurements, "One view", false, true,
     StepStart::PlaneCheck},
};

// The volume window a volume step starts from when the shown one begins below soft tissue: the
// sample values 500 and 1500..4095, stored as offset binary (value + 32768) like every sample. A
// window of stored values 1500..4095 would lie below every sample of a scan and show nothing.
constexpr std::uint16_t SoftTissueStart = 32768 + 500;
constexpr std::uint16_t BoneWindowLow = 32768 + 1500;
constexpr std::uint16_t BoneWindowHigh = 32768 + 4095;

QDockWidget* FindDock(QWidget* window, StepDock dock)
{
    if (!window)
        return nullptr;
    switch (dock) {
    case StepDock::Filters: return window->findChild<FilterTabWidget*>();
    case StepDock::Orientation: return window->findChild<OrientationTabWidget*>();
    case StepDock::Surgery: return window->findChild<SurgeryTabWidget*>();
    case StepDock::Objects: return window->findChild<Objects3DTabWidget*>();
    case StepDock::Measurements: return window->findChild<MeasurementsTabWidget*>();
    case StepDock::None: break;
    }
    return nullptr;
}

void RaiseDock(QWidget* window, StepDock dock)
{
    if (QDockWidget* tab = FindDock(window, dock)) {
        tab->show();
        tab->raise();
    }
}

} // namespace

GuideTabWidget::GuideTabWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : TabVisibility(title, parent, flags), m_MainWindow(parent), m_Pages(new QTabWidget(this)),
      m_OpenDicom(new QPushButton), m_OpenModel(new QPushButton), m_RemoveBases(new QPushButton),
      m_Maxilla(new QPushButton), m_Mandible(new QPushButton), m_RemoveHidden(new QPushButton),
      m_Split(new QPushButton), m_Occlusion(new QPushButton)
{
    // The buttons of each page, by step.
    const std::array<std::vector<QPushButton*>, StepCount> buttons = {
        {{m_OpenDicom, m_OpenModel}, {}, {}, {m_RemoveBases}, {m_Maxilla, m_Mandible}, {m_RemoveHidden}, {m_Split},
         {m_Occlusion}, {}}};
    for (int step = 0; step < StepCount; ++step) {
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(ContentsMargins());
        column->setSpacing(ContentsSpacing());
        auto* hint = new QLabel(page);
        hint->setWordWrap(true);
        column->addWidget(hint);
        for (QPushButton* button : buttons[static_cast<std::size_t>(step)])
            column->addWidget(button);
        column->addStretch(1);
        m_PageWidgets[static_cast<std::size_t>(step)] = page;
        m_StepPages[static_cast<std::size_t>(step)] = m_Pages->addTab(page, QString());
    }
    connect(m_OpenDicom, &QPushButton::clicked, this, &GuideTabWidget::OpenDICOMSButtonClickedSlot);
    connect(m_OpenModel, &QPushButton::clicked, this, &GuideTabWidget::OpenTOVOButtonClickedSlot);
    connect(m_RemoveBases, &QPushButton::clicked, this, &GuideTabWidget::OpenRemoveBasesButtonClickedSlot);
    connect(m_Maxilla, &QPushButton::clicked, this, &GuideTabWidget::MaxillaButtonClickedSlot);
    connect(m_Mandible, &QPushButton::clicked, this, &GuideTabWidget::MandibleButtonClickedSlot);
    connect(m_RemoveHidden, &QPushButton::clicked, this, &GuideTabWidget::RemoveHiddenObjectsButtonClickedSlot);
    connect(m_Split, &QPushButton::clicked, this, &GuideTabWidget::SplitObjectButtonClickedSlot);
    connect(m_Occlusion, &QPushButton::clicked, this, &GuideTabWidget::OclussionButtonClickedSlot);
    connect(m_Pages, &QTabWidget::currentChanged, this, &GuideTabWidget::TabWidgetCurrentChanged);
    setWidget(m_Pages);
    connect(this, &QDockWidget::visibilityChanged, this, &GuideTabWidget::visibilityChangedSlot);
    Retranslate();
    SetStudy(nullptr);
}

void GuideTabWidget::Retranslate()
{
    for (int step = 0; step < StepCount; ++step) {
        const GuideStep& guide = GuideSteps[step];
        m_Pages->setTabText(m_StepPages[static_cast<std::size_t>(step)], tr(guide.title));
        m_PageWidgets[static_cast<std::size_t>(step)]->findChild<QLabel*>()->setText(tr(guide.hint));
    }
    m_OpenDicom->setText(tr("Open DICOM files"));
    m_OpenModel->setText(tr("Open model file"));
    m_RemoveBases->setText(tr("Remove bases"));
    m_Maxilla->setText(tr("Show maxilla"));
    m_Mandible->setText(tr("Show mandible"));
    m_RemoveHidden->setText(tr("Remove hidden objects"));
    m_Split->setText(tr("Split object"));
    m_Occlusion->setText(tr("Show occlusion"));
}

void GuideTabWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    TabVisibility::changeEvent(event);
}

void GuideTabWidget::SetStudy(Studies::Study* study)
{
    m_Study = study;
    const Geometry::Geometry* scene = study ? study->GetActiveGeometry() : nullptr;
    const bool volume = study && study->GetLayerContainer().GetLayerCount() > 0;
    const bool objects = scene && !scene->GetObjects().empty();
    for (int step = 0; step < StepCount; ++step) {
        const GuideStep& guide = GuideSteps[step];
        const bool enabled = (!guide.needsVolume || volume) && (!guide.needsObjects || objects);
        m_StepEnabled[static_cast<std::size_t>(step)] = enabled;
        m_Pages->setTabEnabled(m_StepPages[static_cast<std::size_t>(step)], enabled);
    }
    m_OpenModel->setEnabled(study != nullptr);
}

Geometry::Geometry* GuideTabWidget::Scene() const
{
    return m_Study ? m_Study->GetActiveGeometry() : nullptr;
}

QAction* GuideTabWidget::Action(const char* key) const
{
    return m_MainWindow && key ? m_MainWindow->findChild<QAction*>(QString::fromLatin1(key)) : nullptr;
}

void GuideTabWidget::Trigger(const char* key) const
{
    if (QAction* action = Action(key))
        action->trigger();
}

void GuideTabWidget::SetChecked(const char* key, bool checked) const
{
    QAction* action = Action(key);
    if (action && action->isEnabled() && action->isChecked() != checked)
        action->trigger();
}

void GuideTabWidget::TabWidgetCurrentChanged(int nIndex)
{
    Geometry::Geometry* scene = Scene();
    for (int step = 0; step < StepCount; ++step) {
        if (m_StepPages[static_cast<std::size_t>(step)] != nIndex || !m_StepEnabled[static_cast<std::size_t>(step)] ||
            !scene)
            continue;
        const GuideStep& guide = GuideSteps[step];
        scene->CancelPickMode();
        RaiseDock(m_MainWindow, guide.dock);
        SetChecked(guide.layout, true);
        switch (guide.start) {
        case StepStart::VolumeWindow: {
            SetChecked("Show volume", true);
            Layers::LayerContainer& volume = m_Study->GetLayerContainer();
            if (volume.GetParameters().m_nVolumeRangeLow < SoftTissueStart)
                volume.SetVolumeRange(BoneWindowLow, BoneWindowHigh);
            break;
        }
        case StepStart::FrankfortPoints: scene->SetFrankfortPlanePicking(); break;
        case StepStart::CuttingPolyline: scene->StartCuttingPolylinePicking(); break;
        case StepStart::BothJaws:
            Geometry::TopLevelItems::ShowObjectsInIdRange(*scene, 0, GeometryObjectTypes::GetMandibleLastObjectId());
            break;
        case StepStart::PlaneCheck: scene->ValidatePlanePicking(); break;
        case StepStart::Nothing: break;
        }
    }
}

void GuideTabWidget::OpenDICOMSButtonClickedSlot()
{
    Trigger("Import DICOM files");
}

void GuideTabWidget::OpenTOVOButtonClickedSlot()
{
    if (m_Study)
        Trigger("Open model file");
}

void GuideTabWidget::OpenRemoveBasesButtonClickedSlot()
{
    Geometry::Geometry* scene = Scene();
    if (!scene)
        return;
    RaiseDock(m_MainWindow, StepDock::Surgery);
    SetChecked("One view", true);
    scene->StartCuttingPolylinePicking();
}

void GuideTabWidget::MaxillaButtonClickedSlot()
{
    if (Geometry::Geometry* scene = Scene())
        Geometry::TopLevelItems::ShowObjectsInIdRange(*scene, 0, GeometryObjectTypes::GetMaxillaLastObjectId());
}

void GuideTabWidget::MandibleButtonClickedSlot()
{
    if (Geometry::Geometry* scene = Scene())
        Geometry::TopLevelItems::ShowObjectsInIdRange(*scene, GeometryObjectTypes::GetMandibleFirstObjectId(),
                                                      GeometryObjectTypes::GetMandibleLastObjectId());
}

void GuideTabWidget::RemoveHiddenObjectsButtonClickedSlot()
{
    if (Geometry::Geometry* scene = Scene())
        Geometry::TopLevelItems::RemoveHidden(*scene);
}

void GuideTabWidget::OclussionButtonClickedSlot()
{
    Trigger("Show occlusion");
}

void GuideTabWidget::SplitObjectButtonClickedSlot()
{
    if (Geometry::Geometry* scene = Scene())
        scene->SetPickingMode(6, nullptr);
}

void GuideTabWidget::visibilityChangedSlot(bool bVisible)
{
    m_TabVisible = bVisible;
}

} // namespace Tovo::Components
