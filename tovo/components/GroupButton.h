#pragma once
// A button group with at most one checked button, which a second click unchecks.

#include <QButtonGroup>

namespace Tovo::Components {

/// Non-exclusive group that keeps the clicked button's new state and unchecks all others.
class GroupButton : public QButtonGroup {
    Q_OBJECT
public:
    explicit GroupButton(QObject* parent = nullptr);

public slots:
    void myButtonClicked(QAbstractButton* button);
};

} // namespace Tovo::Components
