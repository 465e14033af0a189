#pragma once
// The controller of the tool bar that shows and edits the current implant of the active scene.

#include <QObject>

class QWidget;

namespace Tovo::Studies {
class Study;
}

namespace Tovo::Components {

/// Holds no implant state of its own: every slot works on the active scene of the study that
/// SetStudy gave it. Its message boxes open over the message parent.
class ImplantPropertiesToolbar : public QObject
{
    Q_OBJECT
public:
    /// A controller whose message boxes open over messageParent (may be null).
    explicit ImplantPropertiesToolbar(QWidget* messageParent, QObject* parent = nullptr);

    /// The study the slots work on (may be null); called on every study change.
    void SetStudy(Studies::Study* study);

public slots:
    /// Sends what a production service needs for a drill guide into the upload folder: the
    /// scene's objects named "Model" and "Set-up" and, for every implant, a cylinder along its
    /// guiding sleeve, after the user confirmed (and confirmed again when safety zones meet).
    void ExportGuidingTriggered();

private:
    Studies::Study* m_Study = nullptr;
    QWidget* m_MessageParent = nullptr;
};

} // namespace Tovo::Components
