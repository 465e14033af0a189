#pragma once
// Whether the jaw model of the active scene is still the one that was delivered: how often it
// was saved in studies and whether its content still matches the digest that came with it.
#include <QDialog>

class QLabel;
class QPushButton;

namespace Tovo::Geometry {
class Geometry;
}

namespace Tovo::Components {

class ModelInfoDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ModelInfoDialog(QWidget* parent);

    /// Shows the scene's modification counter, its digest computed now and whether that is the
    /// digest kept with the model; nothing for null.
    void SetGeometry(Geometry::Geometry* scene);

public slots:
    void OkClickSlot();

private:
    QLabel* m_Counter = nullptr;
    QLabel* m_Status = nullptr;
    QLabel* m_Digest = nullptr;
    QPushButton* m_Ok = nullptr;
};

} // namespace Tovo::Components
