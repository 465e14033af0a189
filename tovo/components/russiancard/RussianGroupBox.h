#pragma once
// A group box of the orthodontic card whose title check box re-enables everything inside it when
// checked and clears everything inside it when unchecked.

#include <QGroupBox>

namespace Tovo::Components {

class RussianGroupBox : public QGroupBox
{
    Q_OBJECT
public:
    RussianGroupBox(const QString& title, QWidget* parent);
    explicit RussianGroupBox(QWidget* parent);

    /// Checks or unchecks the box from code with the same effect on its contents as a click.
    void SetCheckedAndApply(bool state);

public slots:
    void Clicked(bool bClicked);

private:
    void ApplyToContents(bool checked);
};

} // namespace Tovo::Components
