#include "tovo/components/tabwidgets/SelectionTabWidget.h"

#include "tovo/components/DoubleSpinBox.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/Selection.h"
#include "tovo/studies/Study.h"

#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace Tovo::Components {

SelectionTabWidget::SelectionTabWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : TabVisibility(title, parent, flags)
{
    setObjectName("Selection");
    setMinimumSize(150, 100);
    auto* contents = new QWidget(this);
    auto* layout = new QVBoxLayout(contents);
    layout->setContentsMargins(ContentsMargins());
    layout->setSpacing(ContentsSpacing());

    auto* form = new QFormLayout;
    m_BrushSize = new DoubleSpinBox(contents);
    m_BrushSize->setObjectName("brushSize");
    m_BrushSize->setRange(0.1, 20.0);
    m_BrushSize->setSingleStep(0.5);
    m_BrushSize->setSuffix(tr(" mm"));
    form->addRow(tr("Brush size:"), m_BrushSize);
    layout->addLayout(form);
    const auto makeButton = [&](const char* name, const QString& text, void (SelectionTabWidget::*slot)()) {
        auto* button = new QPushButton(PaddedText(text), contents);
        button->setObjectName(name);
        connect(button, &QPushButton::clicked, this, slot);
        layout->addWidget(button, 0, Qt::AlignHCenter);
        return button;
    };
    m_Start = makeButton("startBrush", tr("Start"), &SelectionTabWidget::StartClicked);
    m_Stop = makeButton("stopBrush", tr("Stop"), &SelectionTabWidget::StopClicked);
    m_Invert = makeButton("invertSelection", tr("Invert"), &SelectionTabWidget::InvertClicked);
    m_Clear = makeButton("clearSelection", tr("Clear"), &SelectionTabWidget::ClearClicked);
    layout->addStretch(1);
    setWidget(contents);

    connect(m_BrushSize, qOverload<double, bool>(&DoubleSpinBox::valueChanged), this,
            [this](double size, bool) { BrushSizeChanged(static_cast<float>(size)); });
    connect(this, &QDockWidget::visibilityChanged, this, &SelectionTabWidget::VisibilityChanged);
    SetStudy(nullptr);
}

void SelectionTabWidget::SetStudy(Studies::Study* study)
{
    m_Study = study;
    Geometry::Geometry* scene = study ? study->GetActiveGeometry() : nullptr;
    const Geometry::Selection* selection = scene ? scene->GetSelection() : nullptr;
    const bool painting = selection && selection->IsBrushEnabled();
    if (selection)
        m_BrushSize->SetValueNoSignal(selection->GetBrushRadius());
    m_BrushSize->setEnabled(selection != nullptr);
    m_Start->setEnabled(selection && !painting);
    m_Stop->setEnabled(painting);
    m_Invert->setEnabled(selection != nullptr);
    m_Clear->setEnabled(selection != nullptr);
}

void SelectionTabWidget::WithActiveScene(const std::function<void(Geometry::Geometry&)>& work) const
{
    Geometry::Geometry* scene = m_Study ? m_Study->GetActiveGeometry() : nullptr;
    if (scene && scene->GetSelection())
        work(*scene);
}

void SelectionTabWidget::VisibilityChanged(bool visible)
{
    SetTabVisible(visible);
    if (visible)
        return;
    WithActiveScene([this](Geometry::Geometry& scene) {
        if (scene.GetSelection()->IsBrushEnabled())
            StopClicked();
    });
}

void SelectionTabWidget::BrushSizeChanged(float size)
{
    WithActiveScene([size](Geometry::Geometry& scene) { scene.GetSelection()->SetBrushRadius(size); });
}

void SelectionTabWidget::StartClicked()
{
    WithActiveScene([](Geometry::Geometry& scene) { scene.GetSelection()->StartBrush(); });
}

void SelectionTabWidget::StopClicked()
{
    WithActiveScene([](Geometry::Geometry& scene) {
        Geometry::Selection& selection = *scene.GetSelection();
        selection.StopBrush();
        selection.InvalidateRenderData(true);
        scene.UpdateGeometry();
        scene.UpdateState();
    });
}

void SelectionTabWidget::InvertClicked()
{
    WithActiveScene([](Geometry::Geometry& scene) { scene.GetSelection()->Invert(); });
}

void SelectionTabWidget::ClearClicked()
{
    WithActiveScene([](Geometry::Geometry& scene) { scene.GetSelection()->Clear(nullptr); });
}

} // namespace Tovo::Components
