#pragma once
// Picks the two models of a study to superimpose: the first from all models, the second from
// the others.
#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

namespace Tovo::Studies {
class Study;
}

namespace Tovo::Components {

class ChooseModelForSuperimpositionDialog : public QDialog
{
    Q_OBJECT
public:
    ChooseModelForSuperimpositionDialog(Tovo::Studies::Study* study, QWidget* parent);

    /// Stores the study, disables Compare and lists every model in the first list.
    void SetStudy(Tovo::Studies::Study* study);
    /// The chosen models' indices in the study (0 = model A); read after acceptance.
    int GetFirstModelIndex() const { return firstModel; }
    int GetSecondModelIndex() const { return secondModel; }

public slots:
    void CompareClickedSlot();
    void CancelClickedSlot();
    void SelectOnClickFirst(int nItem);
    void SelectOnClickSecond(int nItem);

private:
    /// "Model <letter> - <name>" of the model at index.
    QString RowText(int index) const;

    Tovo::Studies::Study* study = nullptr;
    int firstModel = -1;
    int secondModel = -1;
    QLabel* firstLabel = nullptr;
    QLabel* secondLabel = nullptr;
    QPushButton* compareButton = nullptr;
    QPushButton* cancelButton = nullptr;
    QListWidget* firstList = nullptr;
    QListWidget* secondList = nullptr;
};

} // namespace Tovo::Components
