/*
 * Lists the scene's measurements of one kind with a score for each, and turns a picked row into
 * the panel's measured score. Derived panels say which measurements count, how a value is scored
 * and which button stands for a measured score. They must call AddMeasurementControls before
 * SetGeometry or SetMeasuredScore is used, since the controls do not exist until then. Filling the
 * list leaves the score alone; only a row picked by the user changes it.
 */
#include "tovo/components/PARIndexMeasuredPanel.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/measurements/Measurement.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace Tovo::Components {

PARIndexMeasuredPanel::PARIndexMeasuredPanel(const QString& title, QWidget* parent) : PARIndexPanel(title, parent) {}

void PARIndexMeasuredPanel::AddMeasurementControls(const QString& makeCaption)
{
    auto* grid = new QGridLayout;
    m_Measurements = new QComboBox(this);
    m_Measurements->setObjectName(QStringLiteral("measurementList"));
    // The width is worked out from a minimum of 12 characters, so long measurement names do not
    // widen the panel.
    m_Measurements->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_Measurements->setMinimumContentsLength(12);
    m_Show = new QPushButton(tr("Show"), this);
    m_Show->setObjectName(QStringLiteral("showButton"));
    m_Show->setEnabled(false);
    m_Make = new QPushButton(makeCaption, this);
    m_Make->setObjectName(QStringLiteral("makeButton"));
    m_ScoreLabel = new QLabel(QStringLiteral("-"), this);
    m_ScoreLabel->setObjectName(QStringLiteral("scoreLabel"));
    grid->addWidget(new QLabel(tr("From measurement"), this), 0, 0);
    grid->addWidget(m_Measurements, 0, 1);
    grid->addWidget(m_Show, 0, 2);
    grid->addWidget(new QLabel(tr("Measured score"), this), 1, 0);
    grid->addWidget(m_ScoreLabel, 1, 1);
    grid->addWidget(m_Make, 1, 2);
    Body()->addLayout(grid);
    // activated is emitted for a user's pick and not for setCurrentIndex, so refilling the list in
    // SetGeometry does not overwrite the score or the choice.
    connect(m_Measurements, QOverload<int>::of(&QComboBox::activated), this,
            &PARIndexMeasuredPanel::FromMeasurementIndexChangedSlot);
}

void PARIndexMeasuredPanel::SetGeometry(Geometry::Geometry* scene)
{
    m_Geometry = scene;
    if (!scene) {
        m_Measurements->clear();
        m_Show->setEnabled(false);
        return;
    }
    // Read before clear(), which resets the current index to -1.
    const int current = m_Measurements->currentIndex();
    m_Measurements->clear();
    m_Scores.clear();
    for (const Measurements::Measurement* measurement : scene->GetMeasurements()) {
        // Skipped measurements add neither a score nor a row, which keeps m_Scores[i] in step with
        // row i.
        if (!measurement || !IsOfKind(*measurement))
            continue;
        // The value is narrowed to float before scoring, so 3.00000001 becomes exactly 3.0 and
        // still meets a limit of 3.
        const int score = Score(static_cast<double>(static_cast<float>(measurement->GetValue())));
        m_Scores.push_back(score);
        m_Measurements->addItem(QStringLiteral("%1 - ").arg(score) + QString::fromStdWString(measurement->GetName()));
    }
    // The row is kept by position: if row 2 was chosen and two rows remain, nothing is selected.
    // The explicit -1 matters because a combo box selects its first item by itself when filled
    // from empty.
    m_Measurements->setCurrentIndex(current < m_Measurements->count() ? current : -1);
    m_Show->setEnabled(m_Measurements->currentIndex() != -1);
}

void PARIndexMeasuredPanel::SetMeasuredScore(int score)
{
    m_MeasuredScore = score;
    m_ScoreLabel->setText(score < 0 ? QStringLiteral("-") : QStringLiteral("%1").arg(score));
}

void PARIndexMeasuredPanel::FromMeasurementIndexChangedSlot(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_Scores.size())
        return;
    SetMeasuredScore(m_Scores[static_cast<std::size_t>(index)]);
    // Picking a row also checks the button for a measured score, so the choice and the label
    // agree.
    ChooseMeasured();
    m_Show->setEnabled(m_Measurements->currentIndex() != -1);
}

void PARIndexMeasuredPanel::BeforeApply()
{
    if (!m_Geometry)
        return;
    m_Geometry->RestoreSectionedObjects(nullptr, false);
    for (Measurements::Measurement* measurement : m_Geometry->GetMeasurements())
        if (measurement && IsOfKind(*measurement))
            measurement->SetVisible(false, nullptr);
}

} // namespace Tovo::Components
