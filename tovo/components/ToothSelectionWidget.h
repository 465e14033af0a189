#pragma once
// A chart of the 32 permanent teeth as small buttons in two arches, reporting the clicked
// tooth's FDI number.
#include <QWidget>

#include <vector>

class QPushButton;

namespace Tovo::Components {

class ToothSelectionWidget : public QWidget
{
    Q_OBJECT
public:
    /// The chart with buttons of this size; the widget's size is fixed by it (8 w x 15 h + 6).
    ToothSelectionWidget(QWidget* parent, int buttonWidth, int buttonHeight);

    /// The button of the tooth ("11" .. "48"); null for another text.
    QPushButton* GetButton(const QString& number) const;

signals:
    void ToothButtonClicked(const QString& number);

private:
    std::vector<QPushButton*> m_Buttons;
};

} // namespace Tovo::Components
