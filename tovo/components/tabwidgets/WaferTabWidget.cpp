/*
 * Builds the wafer controls once and turns user actions into calls on the active geometry of the
 * current study. CreateContents makes every control disabled, and SetStudy then stores the study,
 * loads its heights and decides which controls are usable. Between those calls the slots work from
 * the stored study pointer and look the active geometry up again at each use, so a switch of
 * geometry inside the study is followed. The slots leave the enabled states alone: after Show or
 * Cancel the buttons change when SetStudy runs again.
 */
#include "tovo/components/tabwidgets/WaferTabWidget.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/DoubleSpinBox.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryParameters.h"
#include "tovo/studies/Study.h"
#include "tovo/utils/Progress.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace Tovo::Components {

namespace {

/// The range of either height, in millimetres.
constexpr double MinimumHeight = 1.0;
constexpr double MaximumHeight = 10.0;
// Shown until SetStudy finds an active geometry and loads its stored heights over it.
constexpr double DefaultHeight = 4.0;

} // namespace

// The parent doubles as the progress display when it is a Utils::Progress; for any other parent
// the cast gives null, and CreateWaferClickSlot passes that null on.
WaferTabWidget::WaferTabWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : TabVisibility(title, parent, flags), m_Progress(dynamic_cast<Utils::Progress*>(parent))
{
    setObjectName("Wafer");
    setMinimumSize(150, 100);
    CreateContentsNowOrOnFirstUse();
}

void WaferTabWidget::CreateContents()
{
    auto* contents = new QWidget(this);
    auto* layout = new QVBoxLayout(contents);
    layout->setContentsMargins(ContentsMargins());
    layout->setSpacing(ContentsSpacing());

    // Buttons start disabled because no study is set yet; SetStudy enables them. The object name
    // is a fixed identifier, while the visible text comes from Retranslate and changes with the
    // language.
    const auto makeButton = [&](const char* name, void (WaferTabWidget::*slot)()) {
        auto* button = new QPushButton(contents);
        button->setObjectName(name);
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        button->setEnabled(false);
        connect(button, &QPushButton::clicked, this, slot);
        return button;
    };
    m_Show = makeButton("showWafer", &WaferTabWidget::ShowWaferClickSlot);
    m_Create = makeButton("createWafer", &WaferTabWidget::CreateWaferClickSlot);
    m_Cancel = makeButton("cancelWafer", &WaferTabWidget::CancelWaferClickSlot);

    m_HeightGroup = new QGroupBox(contents);
    auto* grid = new QGridLayout(m_HeightGroup);
    grid->setContentsMargins(ContentsMargins());
    grid->setSpacing(ContentsSpacing());
    m_MaxillaLabel = new QLabel(m_HeightGroup);
    m_MandibleLabel = new QLabel(m_HeightGroup);
    // Read once while the contents are built, so this code does not carry a later change of the
    // setting into the boxes.
    const double step = ApplicationSettings::Settings::Instance().GetTranslationStep();
    const auto makeHeight = [&](const char* name, void (WaferTabWidget::*slot)(double, bool)) {
        auto* box = new DoubleSpinBox(m_HeightGroup);
        box->setObjectName(name);
        box->setRange(MinimumHeight, MaximumHeight);
        box->setSingleStep(step);
        box->SetValueNoSignal(DefaultHeight);
        box->setEnabled(false);
        // Connected last, so that setting the range and the default cannot reach the slots.
        // qOverload picks the two-argument signal, whose signature matches the slots.
        connect(box, qOverload<double, bool>(&DoubleSpinBox::valueChanged), this, slot);
        return box;
    };
    m_MaxillaHeight = makeHeight("maxillaHeight", &WaferTabWidget::MaxillaHeightValueChangedSlot);
    m_MandibleHeight = makeHeight("mandibleHeight", &WaferTabWidget::MandibleHeightValueChangedSlot);
    grid->addWidget(m_MaxillaLabel, 0, 0);
    grid->addWidget(m_MaxillaHeight, 0, 1);
    grid->addWidget(m_MandibleLabel, 1, 0);
    grid->addWidget(m_MandibleHeight, 1, 1);

    layout->addWidget(m_Show, 0, Qt::AlignTop | Qt::AlignHCenter);
    layout->addWidget(m_HeightGroup, 0, Qt::AlignTop);
    layout->addWidget(m_Create, 0, Qt::AlignTop | Qt::AlignHCenter);
    layout->addWidget(m_Cancel, 0, Qt::AlignTop | Qt::AlignHCenter);
    // The empty widget has the only non-zero stretch and so takes the spare height, which keeps
    // the controls together at the top.
    layout->addWidget(new QWidget(contents), 1);
    setWidget(contents);

    connect(this, &QDockWidget::visibilityChanged, this, &WaferTabWidget::visibilityChangedSlot);
    // Has to follow the creation of all the widgets above, since it writes to the buttons, the
    // group and the labels without a null check.
    Retranslate();
}

void WaferTabWidget::SetStudy(Studies::Study* study)
{
    m_Study = study;
    Geometry::Geometry* scene = study ? study->GetActiveGeometry() : nullptr;
    if (scene) {
        const Geometry::GeometryParameters& parameters = scene->GetParameters();
        // Loaded without a signal because a signal would run SendHeights between the two
        // assignments. With 4 and 4 in the boxes and 3 and 5 stored, the first assignment would
        // send 3 and 4 and overwrite the stored 5.
        m_MaxillaHeight->SetValueNoSignal(parameters.waferMaxillaHeight);
        m_MandibleHeight->SetValueNoSignal(parameters.waferMandibleHeight);
    }
    // Show and the other controls exclude each other: with a plane Show is off and the heights,
    // Create and Cancel are on; without one it is the reverse. A null study turns everything off.
    // A study without an active geometry leaves Show on, and its slot then returns at once.
    const bool plane = scene && scene->HasThreePlanePoints();
    m_Show->setEnabled(study && !plane);
    // The casts give the braced list one element type, which the range loop needs to deduce it.
    for (QWidget* control : {static_cast<QWidget*>(m_MaxillaHeight), static_cast<QWidget*>(m_MandibleHeight),
                             static_cast<QWidget*>(m_Create), static_cast<QWidget*>(m_Cancel)})
        control->setEnabled(plane);
}

// Sends the pair even when one box changed, because the scene takes both heights in one call.
// Without a study or an active geometry the edit goes nowhere.
void WaferTabWidget::SendHeights()
{
    if (Geometry::Geometry* scene = m_Study ? m_Study->GetActiveGeometry() : nullptr)
        scene->UpdateBiteWaferHeights(static_cast<float>(m_MaxillaHeight->value()),
                                      static_cast<float>(m_MandibleHeight->value()));
}

// Both arguments are ignored: SendHeights reads the current values from the boxes themselves.
void WaferTabWidget::MaxillaHeightValueChangedSlot(double, bool)
{
    SendHeights();
}

void WaferTabWidget::MandibleHeightValueChangedSlot(double, bool)
{
    SendHeights();
}

void WaferTabWidget::ShowWaferClickSlot()
{
    Geometry::Geometry* scene = m_Study ? m_Study->GetActiveGeometry() : nullptr;
    if (!scene)
        return;
    // Must run before the test below, which judges success by whether the scene now has its three
    // plane points.
    scene->ValidatePlanePicking();
    // The plane is proposed between the shown upper and lower jaws; with one of them missing or
    // hidden there is none, and the user is told why nothing shows.
    if (!scene->HasThreePlanePoints())
        QMessageBox::information(this, tr("Wafer"),
                                 tr("The wafer lies between the upper and the lower jaw: show both jaw models to "
                                    "set its plane."),
                                 QMessageBox::Ok);
}

void WaferTabWidget::CreateWaferClickSlot()
{
    Geometry::Geometry* scene = m_Study ? m_Study->GetActiveGeometry() : nullptr;
    if (!scene)
        return;
    // Set before the creation starts, so that the scene already has the display and its text while
    // CreateWafer runs.
    scene->SetProgressWithText(m_Progress, tr("Creating wafer...").toStdWString());
    if (!scene->CreateWafer(true, true, true, tr("Wafer").toStdWString()))
        QMessageBox::critical(this, tr("Creating wafer error"), tr("Error during wafer creation"), QMessageBox::Ok);
}

void WaferTabWidget::CancelWaferClickSlot()
{
    if (Geometry::Geometry* scene = m_Study ? m_Study->GetActiveGeometry() : nullptr)
        scene->ClearWaferPlanePoints();
}

void WaferTabWidget::visibilityChangedSlot(bool visible)
{
    m_TabVisible = visible;
}

void WaferTabWidget::changeEvent(QEvent* event)
{
    // The texts are fetched again on a language change; the event still goes to the base class,
    // whatever its type.
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    TabVisibility::changeEvent(event);
}

void WaferTabWidget::Retranslate()
{
    m_Show->setText(PaddedText(tr("Show")));
    m_Create->setText(PaddedText(tr("Create")));
    m_Cancel->setText(PaddedText(tr("Cancel")));
    m_HeightGroup->setTitle(tr("Height"));
    m_MaxillaLabel->setText(tr("Maxilla"));
    m_MandibleLabel->setText(tr("Mandible"));
}

} // namespace Tovo::Components
