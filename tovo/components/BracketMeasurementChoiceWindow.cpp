/*
 * Turns a row of check boxes into one number held by the scene. A change of any box ends in
 * StoreChoice, which reads the boxes afresh, so the slots can ignore the state they are passed.
 * The boxes do not exclude one another; the order in m_Boxes settles which one counts.
 */
#include "tovo/components/BracketMeasurementChoiceWindow.h"

#include "tovo/geometry/Geometry.h"

#include <QCheckBox>
#include <QHBoxLayout>

namespace Tovo::Components {

BracketMeasurementChoiceWindow::BracketMeasurementChoiceWindow(const QString& title, QWidget* parent)
    : QWidget(parent, Qt::Tool)
{
    setWindowTitle(title);
    auto* layout = new QHBoxLayout(this);
    // names, handlers and m_Boxes share one index, and StoreChoice derives the stored number from
    // it, so reordering one list alone would mismatch labels and choices.
    const char* const names[] = {"A1", "A2", "B", "C", "D1", "D2", "E"};
    using Slot = void (BracketMeasurementChoiceWindow::*)(int);
    const Slot handlers[] = {&BracketMeasurementChoiceWindow::A1Clicked, &BracketMeasurementChoiceWindow::A2Clicked,
                          &BracketMeasurementChoiceWindow::BClicked,  &BracketMeasurementChoiceWindow::CClicked,
                          &BracketMeasurementChoiceWindow::D1Clicked, &BracketMeasurementChoiceWindow::D2Clicked,
                          &BracketMeasurementChoiceWindow::EClicked};
    for (std::size_t i = 0; i < m_Boxes.size(); ++i) {
        m_Boxes[i] = new QCheckBox(QLatin1String(names[i]), this);
        m_Boxes[i]->setObjectName(QLatin1String(names[i]));
        layout->addWidget(m_Boxes[i]);
        connect(m_Boxes[i], &QCheckBox::stateChanged, this, handlers[i]);
    }
}

void BracketMeasurementChoiceWindow::A2Clicked(int)
{
    StoreChoice();
}

void BracketMeasurementChoiceWindow::A1Clicked(int)
{
    StoreChoice();
}

void BracketMeasurementChoiceWindow::CClicked(int)
{
    StoreChoice();
}

void BracketMeasurementChoiceWindow::BClicked(int)
{
    StoreChoice();
}

void BracketMeasurementChoiceWindow::D1Clicked(int)
{
    StoreChoice();
}

void BracketMeasurementChoiceWindow::D2Clicked(int)
{
    StoreChoice();
}

void BracketMeasurementChoiceWindow::EClicked(int)
{
    StoreChoice();
}

void BracketMeasurementChoiceWindow::StoreChoice()
{
    if (!m_Geometry)
        return;
    int choice = 0;
    // The test on choice stops the loop at the first hit: with B and D1 checked, i = 2 gives 3 and
    // D1 is not read; unchecking B then gives 5.
    for (std::size_t i = 0; i < m_Boxes.size() && choice == 0; ++i)
        if (m_Boxes[i]->isChecked())
            choice = static_cast<int>(i) + 1;
    m_Geometry->SetBracketMeasurementChoice(choice);
}

} // namespace Tovo::Components
