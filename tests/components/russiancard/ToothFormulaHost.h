#pragma once
// Stands in for the card wizard on the dental formula page: moves the surface codes between the
// tooth surface editor and the card record each time a tooth is chosen, as the wizard does.

#include "tovo/components/russiancard/RusianTooth.h"
#include "tovo/components/russiancard/RussianToothPicture.h"
#include "tovo/studies/RusianCardData.h"

#include <QObject>

namespace Tovo::Test {

class ToothFormulaHost {
public:
    ToothFormulaHost(Studies::RusianCardData& card, Components::RussianToothPicture& chart, Components::RusianTooth& editor)
        : m_Card(card), m_Chart(chart), m_Editor(editor)
    {
        QObject::connect(&chart, &Components::RussianToothPicture::ChangeTooth, [this](int tooth) { ChangeTooth(tooth); });
        QObject::connect(&editor, &Components::RusianTooth::ChangeTooth, [this](int tooth) { ChangeTooth(tooth); });
    }

    void ChangeTooth(int tooth)
    {
        using Card = Studies::RusianCardData;
        m_Editor.SetTooth(tooth);
        const int previous = m_Editor.GetPreviousTooth();
        if (const int first = Card::FirstSurfaceIndex(previous); first >= 0)
            for (int s = 0; s < Card::SurfaceCount(previous); ++s)
                m_Card.ToothSurfaceCodes[static_cast<std::size_t>(first + s)] = m_Editor.GetSurfaceCodes()[static_cast<std::size_t>(s)];
        if (const int first = Card::FirstSurfaceIndex(tooth); first >= 0) {
            Components::RusianTooth::SurfaceCodes codes;
            for (int s = 0; s < Card::SurfaceCount(tooth); ++s)
                codes[static_cast<std::size_t>(s)] = m_Card.ToothSurfaceCodes[static_cast<std::size_t>(first + s)];
            m_Editor.SetSurfaceCodes(codes);
        }
        m_Chart.repaint();
        m_Editor.repaint();
    }

private:
    Studies::RusianCardData& m_Card;
    Components::RussianToothPicture& m_Chart;
    Components::RusianTooth& m_Editor;
};

} // namespace Tovo::Test
