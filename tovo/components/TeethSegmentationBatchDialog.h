#pragma once
// Collects the model files that one batch run segments: a sorted list of paths, each with a
// check box. A file is listed only when the owner's check admits it.
#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>

class QLabel;
class QListWidget;
class QPushButton;

namespace Tovo::Components {

class TeethSegmentationBatchDialog : public QDialog
{
    Q_OBJECT
public:
    /// Answers whether a chosen model file may enter the list (it may show its own message).
    using FileCheck = std::function<bool(const QString& path)>;

    TeethSegmentationBatchDialog(QWidget* parent, FileCheck check = FileCheck());

    /// The path of every ticked entry, in list order.
    QStringList GetCheckedFiles() const;

public slots:
    void AddFilesToBatchListButtonClickedSlot();
    void RemoveFilesFromBatchListButtonClickedSlot();
    void SelectAllNoneButtonClickedSlot();
    void OkButtonClickedSlot();
    void CancelButtonClickedSlot();

private:
    // Appends the path as a ticked entry unless the list holds it already.
    void AddFile(const QString& path);

    QPushButton* m_AddButton;
    QPushButton* m_RemoveButton;
    QPushButton* m_SelectButton;
    QListWidget* m_FileList;
    QLabel* m_ListLabel;
    QPushButton* m_OkButton;
    QPushButton* m_CancelButton;
    bool m_AllUnticked = false;
    FileCheck m_Check;
};

} // namespace Tovo::Components
