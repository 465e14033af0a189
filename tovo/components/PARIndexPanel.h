#pragma once
// The base of the pop-up panels in which the user scores the parts of the PAR index that are not
// computed from tooth measurements: groups of exclusive choices, Apply and Cancel.

#include <QWidget>

#include <initializer_list>

class QButtonGroup;
class QVBoxLayout;

namespace Tovo::Components {

/// A choice is a group of radio buttons; its value is the position of the checked button (0 for
/// the first), -1 when none is checked. The panel keeps no copy of the analysis: the owner presets
/// it before showing it and reads it back on applyChanges.
class PARIndexPanel : public QWidget {
    Q_OBJECT
public:
    explicit PARIndexPanel(const QString& title, QWidget* parent = nullptr);

    /// Checks the button at value and unchecks the others (a value outside the group checks none).
    static void SetChoice(QButtonGroup& group, int value);
    /// The position of the first checked button of the group, or -1.
    static int GetChoice(const QButtonGroup& group);

signals:
    void applyChanges();

public slots:
    /// Runs the panel's clean-up, emits applyChanges and hides the panel.
    void ApplyButtonClicked();
    /// Hides the panel; nothing is emitted.
    void CancelButtonClicked();

protected:
    /// Adds a titled group of exclusive radio buttons, one per caption, to the panel's body.
    QButtonGroup* AddChoice(const QString& title, std::initializer_list<const char*> captions);
    /// The layout the derived panel adds its controls to, above Apply and Cancel.
    QVBoxLayout* Body() const { return m_Body; }
    /// What the panel does before it emits applyChanges; nothing by default.
    virtual void BeforeApply() {}

private:
    QVBoxLayout* m_Body = nullptr;
};

} // namespace Tovo::Components
