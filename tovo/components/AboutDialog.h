#pragma once
// The About box: the program's picture, version line and maker's identification.
#include <QDialog>

class QPixmap;

namespace Tovo::Components {

class AboutDialog : public QDialog
{
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent);

    /// The picture limited to 500 pixels of width and then to 850 of height, aspect kept.
    static QPixmap FitPicture(const QPixmap& picture);
    /// "<product> version <major>.<minor>.<revision>_<build>".
    static QString VersionText();

public slots:
    void OkPushButtonClickedSlot();
};

} // namespace Tovo::Components
