/*
 * Lets the user pick two different models of a study and keeps their indices for the caller to
 * read after acceptance. Control runs one way: SetStudy() fills the first list, a pick there fills
 * the second with the remaining models, and a pick in the second enables Compare. The study is
 * held as a plain pointer and read again on each pick, so it must outlive the dialog's use of it.
 */
#include "ChooseModelForSuperimpositionDialog.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/studies/Study.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace Tovo::Components {

ChooseModelForSuperimpositionDialog::ChooseModelForSuperimpositionDialog(Tovo::Studies::Study* study,
                                                                         QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Choose models to superimposition"));
    firstLabel = new QLabel(tr("First model"));
    secondLabel = new QLabel(tr("Second model"));
    compareButton = new QPushButton(tr("Compare"));
    cancelButton = new QPushButton(tr("Cancel"));
    firstList = new QListWidget;
    secondList = new QListWidget;
    auto* grid = new QGridLayout(this);
    grid->addWidget(firstLabel, 0, 0, 1, 2);
    grid->addWidget(secondLabel, 0, 3, 1, 2);
    grid->addWidget(firstList, 1, 0, 1, 2);
    grid->addWidget(secondList, 1, 3, 1, 2);
    grid->addWidget(cancelButton, 2, 0, 1, 2);
    grid->addWidget(compareButton, 2, 3, 1, 2);
    connect(compareButton, &QPushButton::clicked, this, &ChooseModelForSuperimpositionDialog::CompareClickedSlot);
    connect(cancelButton, &QPushButton::clicked, this, &ChooseModelForSuperimpositionDialog::CancelClickedSlot);
    connect(firstList, &QListWidget::currentRowChanged, this, &ChooseModelForSuperimpositionDialog::SelectOnClickFirst);
    connect(secondList, &QListWidget::currentRowChanged, this,
            &ChooseModelForSuperimpositionDialog::SelectOnClickSecond);
    // Comes last because it uses the button and both lists.
    SetStudy(study);
}

QString ChooseModelForSuperimpositionDialog::RowText(int index) const
{
    // Index 0 gives "Model A", index 2 "Model C". The model is dereferenced, so callers first
    // check that it is not null.
    return tr("Model") + ' ' + QChar('A' + index) + " - " + QString::fromStdWString(study->GetGeometry(index)->GetName());
}

void ChooseModelForSuperimpositionDialog::SetStudy(Tovo::Studies::Study* target)
{
    study = target;
    compareButton->setEnabled(false);
    secondList->clear();
    firstList->clear();
    if (!study)
        return;
    for (int i = 0; i < static_cast<int>(study->GetGeometryCount()); ++i) {
        if (study->GetGeometry(i))
            firstList->addItem(RowText(i));
    }
}

void ChooseModelForSuperimpositionDialog::CompareClickedSlot()
{
    accept();
}

void ChooseModelForSuperimpositionDialog::CancelClickedSlot()
{
    reject();
}

void ChooseModelForSuperimpositionDialog::SelectOnClickFirst(int nItem)
{
    if (nItem >= 0 && study && study->GetGeometry(nItem)) {
        secondList->clear();
        firstModel = nItem;
        for (int i = 0; i < static_cast<int>(study->GetGeometryCount()); ++i) {
            if (i != nItem && study->GetGeometry(i))
                secondList->addItem(RowText(i));
        }
    }
    // A rebuilt second list has no choice yet, so Compare waits for a new pick.
    compareButton->setEnabled(false);
}

void ChooseModelForSuperimpositionDialog::SelectOnClickSecond(int nItem)
{
    if (nItem < 0) {
        compareButton->setEnabled(false);
        return;
    }
    // The second list omits the first model, so later rows sit one below their index. With three
    // models present and firstModel = 1, row 0 gives 0 and row 1 gives 2.
    secondModel = nItem < firstModel ? nItem : nItem + 1;
    compareButton->setEnabled(true);
}

} // namespace Tovo::Components
