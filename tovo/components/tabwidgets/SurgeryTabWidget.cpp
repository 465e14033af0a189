#include "tovo/components/tabwidgets/SurgeryTabWidget.h"

#include "tovo/components/TextEdit.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryGroup.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryParameters.h"
#include "tovo/math/Point.h"
#include "tovo/studies/Study.h"
#include "tovo/utils/Progress.h"

#include <QEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace Tovo::Components {

namespace {

/// Pick mode of the cutting points.
constexpr int CutPickMode = 1;
/// A rotation or translation triple longer than this counts as a movement.
constexpr float MovedLength = 0.009f;

float MovementLength(const Math::Point& p)
{
    return std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
}

QString Triple(const Math::Point& p)
{
    return QStringLiteral("(%1,%2,%3)").arg(p.x, 0, 'f', 2).arg(p.y, 0, 'f', 2).arg(p.z, 0, 'f', 2);
}

/// One segment of the report when it moved: its name, rotation and translation lines.
void AppendMovement(QString& text, const std::wstring& name, const Math::Point& rotation,
                    const Math::Point& position, const char* rotationLabel, const char* translationLabel)
{
    if (MovementLength(rotation) <= MovedLength && MovementLength(position) <= MovedLength)
        return;
    text += QString::fromStdWString(name) + QStringLiteral(":\n");
    text += QStringLiteral("  %1 %2\n").arg(QLatin1String(rotationLabel), Triple(rotation));
    text += QStringLiteral("  %1 %2\n").arg(QLatin1String(translationLabel), Triple(position));
}

} // namespace

SurgeryTabWidget::SurgeryTabWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : TabVisibility(title, parent, flags), m_Progress(dynamic_cast<Utils::Progress*>(parent))
{
    setObjectName("Surgery");
    setMinimumSize(150, 100);
    CreateContentsNowOrOnFirstUse();
}

void SurgeryTabWidget::CreateContents()
{
    auto* contents = new QWidget(this);
    auto* layout = new QVBoxLayout(contents);
    layout->setContentsMargins(ContentsMargins());
    layout->setSpacing(ContentsSpacing());
    const auto makeButton = [&](const char* name, void (SurgeryTabWidget::*slot)()) {
        auto* button = new QPushButton(contents);
        button->setObjectName(name);
        button->setEnabled(false);
        connect(button, &QPushButton::clicked, this, slot);
        layout->addWidget(button, 0, Qt::AlignTop | Qt::AlignHCenter);
        return button;
    };
    m_Pick = makeButton("pickCutPoints", &SurgeryTabWidget::PickSurgeryPointsButtonClickedSlot);
    m_CutInside = makeButton("cutInside", &SurgeryTabWidget::CutSurgeryPointsButtonClickedSlot);
    m_CutOutside = makeButton("cutOutside", &SurgeryTabWidget::CutOutsideSurgeryPointsButtonClickedSlot);
    m_CutUpper = makeButton("cutUpper", &SurgeryTabWidget::CutSurgeryUpperPlaneButtonClickedSlot);
    m_CutLower = makeButton("cutLower", &SurgeryTabWidget::CutSurgeryLowerPlaneButtonClickedSlot);
    m_Cancel = makeButton("cancelCut", &SurgeryTabWidget::CancelPickSurgeryPointsButtonClickedSlot);
    m_Report = new TextEdit(contents);
    m_Report->setObjectName("movements");
    m_Report->setReadOnly(true);
    m_Report->resize(150, 100);
    layout->addWidget(m_Report, 10000);
    setWidget(contents);

    connect(this, &QDockWidget::visibilityChanged, this, &SurgeryTabWidget::visibilityChangedSlot);
    Retranslate();
}

void SurgeryTabWidget::SetStudy(Studies::Study* study)
{
    m_Study = study;
    Geometry::Geometry* scene = study ? study->GetActiveGeometry() : nullptr;
    if (!scene) {
        // The four cut buttons keep their state: without a scene their slots do nothing.
        m_Pick->setEnabled(false);
        m_Cancel->setEnabled(false);
        m_Report->clear();
        return;
    }
    const Geometry::GeometryParameters& parameters = scene->GetParameters();
    const bool picking = parameters.pickMode == CutPickMode;
    const std::size_t points = parameters.cutPolylinePoints.size();
    m_Pick->setEnabled(!picking);
    m_Cancel->setEnabled(picking);
    m_CutInside->setEnabled(picking && points >= 3);
    m_CutOutside->setEnabled(picking && points >= 3);
    m_CutUpper->setEnabled(picking && points >= 1 && points <= 2);
    m_CutLower->setEnabled(picking && points >= 1 && points <= 2);
    m_Report->setPlainText(MovementReport(*scene));
}

QString SurgeryTabWidget::MovementReport(const Geometry::Geometry& scene)
{
    QString text;
    for (const Geometry::GeometryGroup* group : scene.GetGroups()) {
        Math::Point rotation, position;
        if (group && scene.GetGroupTransform(group, rotation, position))
            AppendMovement(text, group->GetName(), rotation, position, "Rot", "Trans");
    }
    for (const Geometry::GeometryObject* object : scene.GetObjects()) {
        Math::Point rotation, position;
        if (object && object->GetGroupId() == -1 && scene.GetObjectTransform(object, rotation, position))
            AppendMovement(text, object->GetName(), rotation, position, "Rotation", "Panning");
    }
    return text;
}

void SurgeryTabWidget::PickSurgeryPointsButtonClickedSlot()
{
    if (Geometry::Geometry* scene = m_Study ? m_Study->GetActiveGeometry() : nullptr)
        scene->StartCuttingPolylinePicking();
}

void SurgeryTabWidget::CancelPickSurgeryPointsButtonClickedSlot()
{
    if (Geometry::Geometry* scene = m_Study ? m_Study->GetActiveGeometry() : nullptr)
        scene->ClearCutPolyline();
}

void SurgeryTabWidget::CutSurgeryPointsButtonClickedSlot()
{
    Cut(false);
}

void SurgeryTabWidget::CutOutsideSurgeryPointsButtonClickedSlot()
{
    Cut(true);
}

void SurgeryTabWidget::CutSurgeryUpperPlaneButtonClickedSlot()
{
    Cut(false);
}

void SurgeryTabWidget::CutSurgeryLowerPlaneButtonClickedSlot()
{
    Cut(true);
}

void SurgeryTabWidget::Cut(bool side)
{
    Geometry::Geometry* scene = m_Study ? m_Study->GetActiveGeometry() : nullptr;
    if (!scene)
        return;
    scene->SetProgress(m_Progress);
    if (!scene->CutBySurgeryPoints(side))
        QMessageBox::critical(this, tr("Cutting 3D object error"),
                              tr("Check if plane 'back' and 'front' positions are outside object structure"),
                              QMessageBox::Ok);
}

void SurgeryTabWidget::visibilityChangedSlot(bool visible)
{
    m_TabVisible = visible;
}

void SurgeryTabWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    TabVisibility::changeEvent(event);
}

void SurgeryTabWidget::Retranslate()
{
    m_Pick->setText(PaddedText(tr("Cut 3D object by planes")));
    m_CutInside->setText(PaddedText(tr("Cut (inside)")));
    m_CutOutside->setText(PaddedText(tr("Cut (outside)")));
    m_CutUpper->setText(PaddedText(tr("Cut (upper part)")));
    m_CutLower->setText(PaddedText(tr("Cut (lower part)")));
    m_Cancel->setText(PaddedText(tr("Cancel")));
}

} // namespace Tovo::Components
