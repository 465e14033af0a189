#pragma once
// The dialog that chooses the quality of the volume texture.

#include <QDialog>

class QRadioButton;

namespace Tovo::Components {

/// Low, standard (preselected) or high quality; the caller reads the buttons however the
/// dialog was closed.
class TextureQualityDialog : public QDialog {
    Q_OBJECT
public:
    explicit TextureQualityDialog(QWidget* parent);

    bool IsHighQuality() const;
    bool IsStandardQuality() const;

public slots:
    void OkPushButtonClickedSlot();

private:
    QRadioButton* lowRadioButton;
    QRadioButton* standardRadioButton;
    QRadioButton* highRadioButton;
};

} // namespace Tovo::Components
