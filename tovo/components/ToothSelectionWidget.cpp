#include "tovo/components/ToothSelectionWidget.h"

#include <QPushButton>

namespace Tovo::Components {

ToothSelectionWidget::ToothSelectionWidget(QWidget* parent, int w, int h) : QWidget(parent)
{
    const int c = 4 * w;
    const int a = (2 * w) / 3;
    const int b = w / 3;
    const int d = w / 4;
    const int e = h / 2;
    const int height = 15 * h + 6;
    setFixedSize(8 * w, height);
    m_Buttons.reserve(32);
    // Left half of the chart, from the midline outwards: the steps of the arch's curve.
    int left[8] = {c - w, c - 2 * w, 0, 0, 0, 0, 0, 0};
    const int steps[6] = {a, a, b, d, 0, 0};
    for (int i = 2; i < 8; ++i)
        left[i] = left[i - 1] - steps[i - 2];
    for (int quadrant = 1; quadrant <= 4; ++quadrant) {
        const bool rightHalf = quadrant == 2 || quadrant == 3;
        const bool upper = quadrant <= 2;
        for (int position = 1; position <= 8; ++position) {
            const int i = position - 1;
            const int x = rightHalf ? 2 * c - w - left[i] : left[i];
            const int offset = i == 0 ? 0 : e + (i - 1) * h;
            const int y = upper ? offset : height - h - offset;
            const QString number = QString::number(quadrant * 10 + position);
            auto* button = new QPushButton(number, this);
            button->setObjectName(QStringLiteral("tooth") + number);
            button->setStyleSheet(QStringLiteral("min-width: 10px; padding:1px 1px;"));
            button->setGeometry(x, y, w, h);
            connect(button, &QPushButton::clicked, this, [this, number] { emit ToothButtonClicked(number); });
            m_Buttons.push_back(button);
        }
    }
}

QPushButton* ToothSelectionWidget::GetButton(const QString& number) const
{
    for (QPushButton* button : m_Buttons)
        if (button->text() == number)
            return button;
    return nullptr;
}

} // namespace Tovo::Components
