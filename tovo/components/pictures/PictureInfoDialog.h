#pragma once
// The form in which a picture is named and described: before it is added to the study (one
// form per file, " Next " up to the last, " Finish " on it, " Cancel all " to stop the series),
// and again to change the name and description of a picture.
#include <QDialog>
#include <QImage>

class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

namespace Tovo::Components {

class ViewPictureWidget;

class PictureInfoDialog : public QDialog
{
    Q_OBJECT
public:
    /// The result of " Cancel all ".
    static constexpr int CancelAll = 9999;

    /// last: the form of the last (or only) picture.
    PictureInfoDialog(QWidget* parent, const QImage& picture, bool last);

    /// The name field and its echo; OK is enabled exactly when the name is not empty.
    void SetName(const QString& name);
    void SetDescription(const QString& description);
    QString GetName() const;
    QString GetDescription() const;
    /// The picture the form shows.
    const QImage& GetImage() const { return picture; }

    /// Whether the picture is an X-ray picture (stored without reduction when the settings say so).
    bool xRay = false;

public slots:
    void OkClickSlot();
    void CancelClickSlot();
    void NameTextEditedSlot(const QString& text);
    void CancelAllClickSlot();

private:
    QLabel* nameLabel = nullptr;
    QLineEdit* nameEdit = nullptr;
    QTextEdit* descriptionEdit = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;
    QPushButton* cancelAllButton = nullptr;
    ViewPictureWidget* preview = nullptr;
    QImage picture;
};

} // namespace Tovo::Components
