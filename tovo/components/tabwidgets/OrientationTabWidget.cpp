#include "tovo/components/tabwidgets/OrientationTabWidget.h"

#include "tovo/geometry/FrankfortPlane.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryParameters.h"
#include "tovo/studies/Study.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace Tovo::Components {

namespace {

/// The scene's pick mode while the Frankfort points are picked.
constexpr int FrankfortPickMode = 2;
/// The method box's index of the two porions (the other one is the two orbitales).
constexpr int PorionMethod = 0;

} // namespace

OrientationTabWidget::OrientationTabWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : TabVisibility(title, parent, flags)
{
    setObjectName("Orientation");
    setMinimumSize(150, 100);
    CreateContentsNowOrOnFirstUse();
}

void OrientationTabWidget::CreateContents()
{
    auto* contents = new QWidget(this);
    auto* layout = new QVBoxLayout(contents);
    layout->setContentsMargins(ContentsMargins());
    layout->setSpacing(ContentsSpacing());

    m_Method = new QComboBox(contents);
    m_Method->setObjectName("frankfortMethod");
    m_Pictures = new QStackedWidget(contents);
    m_Pictures->setMinimumHeight(250);
    for (const auto& [first, second] : {std::pair{"frankfort_porion1.png", "frankfort_porion2.png"},
                                        std::pair{"frankfort_orbitale1.png", "frankfort_orbitale2.png"}}) {
        auto* page = new QWidget(m_Pictures);
        auto* pageLayout = new QVBoxLayout(page);
        pageLayout->setContentsMargins(ContentsMargins());
        pageLayout->setSpacing(ContentsSpacing());
        for (const char* file : {first, second}) {
            const QPixmap picture(QStringLiteral(":/resources/") + QLatin1String(file));
            auto* label = new QLabel(page);
            label->setPixmap(picture);
            label->resize(picture.size());
            label->setAlignment(Qt::AlignCenter);
            pageLayout->addWidget(label);
        }
        m_Pictures->addWidget(page);
    }

    const auto makeButton = [this](QWidget* owner, const char* name, void (OrientationTabWidget::*slot)()) {
        auto* button = new QPushButton(owner);
        button->setObjectName(name);
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        button->setEnabled(false);
        connect(button, &QPushButton::clicked, this, slot);
        return button;
    };
    m_Pick = makeButton(contents, "pickOrientationPoints", &OrientationTabWidget::PickFrankfurtPointsButtonClickedSlot);
    auto* row = new QWidget(contents);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(ContentsMargins());
    rowLayout->setSpacing(ContentsSpacing());
    m_Done = makeButton(row, "doneOrientationPoints", &OrientationTabWidget::DonePickFrankfurtPointsButtonClickedSlot);
    m_Cancel = makeButton(row, "cancelOrientationPoints", &OrientationTabWidget::CancelPickFrankfurtPointsButtonClickedSlot);
    rowLayout->addWidget(m_Done);
    rowLayout->addWidget(m_Cancel);

    m_Natural = new QGroupBox(contents);
    auto* naturalLayout = new QHBoxLayout(m_Natural);
    m_Left = makeButton(m_Natural, "naturalLeft", &OrientationTabWidget::SetNaturalHeadPositioningFromLeft);
    m_Front = makeButton(m_Natural, "naturalFront", &OrientationTabWidget::SetNaturalHeadPositioningFromFront);
    m_Right = makeButton(m_Natural, "naturalRight", &OrientationTabWidget::SetNaturalHeadPositioningFromRight);
    naturalLayout->addWidget(m_Left);
    naturalLayout->addWidget(m_Front);
    naturalLayout->addWidget(m_Right);

    layout->addWidget(m_Method, 0, Qt::AlignTop);
    layout->addWidget(m_Pictures, 0, Qt::AlignTop);
    layout->addWidget(m_Pick, 0, Qt::AlignHCenter);
    layout->addWidget(row);
    layout->addWidget(m_Natural, 0, Qt::AlignHCenter);
    layout->addWidget(new QWidget(contents), 1);
    setWidget(contents);

    connect(m_Method, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &OrientationTabWidget::FrankfortMethodIndexChangedSlot);
    connect(this, &QDockWidget::visibilityChanged, this, &OrientationTabWidget::visibilityChangedSlot);
    Retranslate();
}

void OrientationTabWidget::SetStudy(Studies::Study* study)
{
    m_Study = study;
    Geometry::Geometry* scene = study ? study->GetActiveGeometry() : nullptr;
    const Geometry::GeometryParameters* parameters = scene ? &scene->GetParameters() : nullptr;
    const bool picking = parameters && parameters->pickMode == FrankfortPickMode;
    m_Done->setEnabled(picking && parameters->orientationPoints.size() == 4);
    m_Cancel->setEnabled(picking);
    m_Pick->setEnabled(parameters && !picking);
    for (QPushButton* button : {m_Front, m_Left, m_Right})
        button->setEnabled(scene != nullptr);
}

void OrientationTabWidget::PickFrankfurtPointsButtonClickedSlot()
{
    if (Geometry::Geometry* scene = m_Study ? m_Study->GetActiveGeometry() : nullptr)
        scene->SetFrankfortPlanePicking();
}

void OrientationTabWidget::DonePickFrankfurtPointsButtonClickedSlot()
{
    if (Geometry::Geometry* scene = m_Study ? m_Study->GetActiveGeometry() : nullptr)
        Geometry::FrankfortPlane::Orient(*scene, m_Method->currentIndex() == PorionMethod);
}

void OrientationTabWidget::CancelPickFrankfurtPointsButtonClickedSlot()
{
    if (Geometry::Geometry* scene = m_Study ? m_Study->GetActiveGeometry() : nullptr)
        scene->CancelPickMode();
}

void OrientationTabWidget::FrankfortMethodIndexChangedSlot(int index)
{
    m_Pictures->setCurrentIndex(index);
}

void OrientationTabWidget::visibilityChangedSlot(bool visible)
{
    m_TabVisible = visible;
}

void OrientationTabWidget::SetNaturalHeadPositioningFromFront()
{
    emit SetNaturalHeadPositioningFromCurrentView(0.0f);
}

void OrientationTabWidget::SetNaturalHeadPositioningFromLeft()
{
    emit SetNaturalHeadPositioningFromCurrentView(90.0f);
}

void OrientationTabWidget::SetNaturalHeadPositioningFromRight()
{
    emit SetNaturalHeadPositioningFromCurrentView(-90.0f);
}

void OrientationTabWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    TabVisibility::changeEvent(event);
}

void OrientationTabWidget::Retranslate()
{
    m_Pick->setText(PaddedText(tr("Pick orientation points")));
    m_Cancel->setText(PaddedText(tr("Cancel")));
    m_Done->setText(PaddedText(tr("Done")));
    m_Natural->setTitle(tr("Natural head positioning"));
    m_Front->setText(tr("Front"));
    m_Left->setText(tr("Left"));
    m_Right->setText(tr("Right"));

    const int index = std::max(m_Method->currentIndex(), 0);
    m_Method->setUpdatesEnabled(false);
    const QSignalBlocker blocker(m_Method);
    m_Method->clear();
    const QString prefix = tr("Frankfort plane:") + QLatin1Char(' ');
    m_Method->addItem(prefix + tr("Two Porion points"));
    m_Method->addItem(prefix + tr("Two Orbitale points"));
    m_Method->setCurrentIndex(index);
    m_Method->setUpdatesEnabled(true);
}

} // namespace Tovo::Components
