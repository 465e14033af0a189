#include "MenageModelWidget.h"

#include "tovo/components/YesNoDialog.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/studies/Study.h"

#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace Tovo::Components {

MenageModelWidget::MenageModelWidget(Tovo::Studies::Study* study, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Manage models"));
    nameLabel = new QLabel(tr("Name"));
    nameEdit = new QLineEdit;
    renameButton = new QPushButton(tr("Rename"));
    upButton = new QPushButton;
    upButton->setIcon(QIcon(QStringLiteral(":/layout_light/arrow_up_ic.png")));
    downButton = new QPushButton;
    downButton->setIcon(QIcon(QStringLiteral(":/layout_light/arrow_down_ic.png")));
    removeButton = new QPushButton(tr("Remove selected"));
    list = new QListWidget;

    auto* grid = new QGridLayout(this);
    grid->addWidget(nameLabel, 3, 1);
    grid->addWidget(nameEdit, 3, 2);
    grid->addWidget(renameButton, 10, 1, 1, 2);
    grid->addWidget(list, 11, 1, 1, 2);
    grid->addWidget(upButton, 11, 3, Qt::AlignTop);
    grid->addWidget(downButton, 11, 3, Qt::AlignBottom);
    grid->addWidget(removeButton, 12, 1, 1, 2);

    connect(renameButton, &QPushButton::clicked, this, &MenageModelWidget::SaveClickedSlot);
    connect(upButton, &QPushButton::clicked, this, &MenageModelWidget::MoveUpClickedSlot);
    connect(downButton, &QPushButton::clicked, this, &MenageModelWidget::MoveDownClickedSlot);
    connect(removeButton, &QPushButton::clicked, this, &MenageModelWidget::RemoveClickedSlot);
    connect(list, &QListWidget::currentRowChanged, this, &MenageModelWidget::SelectOnClick);
    SetStudy(study);
}

MenageModelWidget::~MenageModelWidget()
{
    delete confirmation;
}

void MenageModelWidget::SetStudy(Tovo::Studies::Study* target)
{
    study = target;
    for (QPushButton* button : {removeButton, renameButton, downButton, upButton})
        button->setEnabled(false);
    nameEdit->clear();
    Refill();
}

QString MenageModelWidget::RowText(std::uint32_t index) const
{
    return tr("Model") + ' ' + QChar('A' + static_cast<int>(index)) + " - " +
           QString::fromStdWString(study->GetGeometry(static_cast<int>(index))->GetName());
}

void MenageModelWidget::Refill()
{
    if (!study)
        return;
    list->clear();
    list->setCurrentRow(-1);
    for (std::uint32_t i = 0; i < study->GetGeometryCount(); ++i) {
        if (study->GetGeometry(static_cast<int>(i)))
            list->addItem(RowText(i));
    }
}

void MenageModelWidget::showEvent(QShowEvent* event)
{
    Refill();
    QDialog::showEvent(event);
}

void MenageModelWidget::SelectOnClick(int nItem)
{
    if (nItem < 0) {
        removeButton->setEnabled(false);
        renameButton->setEnabled(false);
        return;
    }
    Tovo::Geometry::Geometry* scene = study ? study->GetGeometry(nItem) : nullptr;
    if (!scene)
        return;
    nameEdit->setText(QString::fromStdWString(scene->GetName()));
    renameButton->setEnabled(true);
    if (study->GetGeometryCount() < 2) {
        for (QPushButton* button : {removeButton, downButton, upButton})
            button->setEnabled(false);
        return;
    }
    for (QPushButton* button : {upButton, removeButton, downButton})
        button->setEnabled(nItem != 0);
    if (nItem == 1)
        upButton->setEnabled(false);
    if (nItem == list->count() - 1)
        downButton->setEnabled(false);
}

void MenageModelWidget::SaveClickedSlot()
{
    const int row = list->currentRow();
    Tovo::Geometry::Geometry* scene = study && row >= 0 ? study->GetGeometry(row) : nullptr;
    if (!scene)
        return;
    scene->SetGeometryName(nameEdit->text().toStdWString());
    study->NotifyModified();
    Refill();
}

void MenageModelWidget::MoveUpClickedSlot()
{
    const int row = list->currentRow();
    // Model A stays first: nothing moves up into row 0.
    if (!study || row < 2)
        return;
    QListWidgetItem* item = list->takeItem(row);
    study->SwapGeometries(static_cast<std::uint32_t>(row - 1), static_cast<std::uint32_t>(row));
    list->insertItem(row - 1, item);
    list->setCurrentRow(row - 1);
}

void MenageModelWidget::MoveDownClickedSlot()
{
    const int row = list->currentRow();
    // Model A stays first: it never moves down.
    if (!study || row < 1 || row >= list->count() - 1)
        return;
    study->SwapGeometries(static_cast<std::uint32_t>(row + 1), static_cast<std::uint32_t>(row));
    QListWidgetItem* item = list->takeItem(row);
    list->insertItem(row + 1, item);
    list->setCurrentRow(row + 1);
}

void MenageModelWidget::RemoveClickedSlot()
{
    if (!confirmation) {
        confirmation = new YesNoDialog(nullptr);
        connect(confirmation, &QDialog::accepted, this, &MenageModelWidget::RemoveClickedSlotStep2);
    }
    confirmation->SetMessage(tr("Warning!"), tr("This operation will delete all notes and photos. Do you want to continue?"));
    confirmation->setModal(true);
    confirmation->open();
}

void MenageModelWidget::RemoveClickedSlotStep2()
{
    const int row = list->currentRow();
    if (!study || row <= 0)
        return;
    // Undo steps may point into the model that goes: they go first.
    Tovo::History::HistoryManager::GetInstance()->ClearHistory();
    study->RemoveGeometry(static_cast<std::uint32_t>(row));
    Refill();
    for (QPushButton* button : {removeButton, downButton, upButton, renameButton})
        button->setEnabled(false);
    list->setCurrentRow(-1);
}

} // namespace Tovo::Components
