/*
 * Fills a modal dialog with a cell for each picture of the study that passes a test, and
 * afterwards tells which picture was picked. The cells carry positions in the vector taken at
 * construction, so the same vector turns the selected cell back into a picture.
 */
#include "tovo/components/pictures/PicturePickDialog.h"

#include "tovo/components/pictures/PictureListView.h"
#include "tovo/images/ExternalImage.h"
#include "tovo/images/PictureListCreator.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace Tovo::Components {

PicturePickDialog::PicturePickDialog(Studies::Study* study,
                                     const std::function<bool(Images::InternalImage&)>& offered, QWidget* parent)
    : QDialog(parent),
      pictures(Images::PictureListCreator::GetInternalImageList(study, false, std::wstring())),
      noFiles(std::make_unique<Images::ExternalImageList>(nullptr))
{
    list = new PictureListView(this);
    list->Clear();
    list->SetExternalImageList(noFiles.get());
    list->SetStudy(study);
    // The cells hold the pictures' numbers in the list of every model.
    list->SetOnlyActiveModel(false);
    // The position in the vector is passed on, not the count of cells: if only pictures 1 and 3
    // pass, cells 0 and 1 carry the numbers 1 and 3. Null entries are skipped first, because the
    // test takes a reference.
    for (std::size_t index = 0; index < pictures.size(); ++index)
        if (pictures[index] && offered(*pictures[index]))
            list->AppendPicture(static_cast<int>(index));
    auto* apply = new QPushButton(tr("Apply"), this);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    connect(apply, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list);
    layout->addWidget(apply);
    layout->addWidget(cancel);
    setModal(true);
    resize(300, 500);
    list->Refresh();
}

// Defined here because the header only forward-declares ExternalImageList, and unique_ptr needs
// the complete type to delete it.
PicturePickDialog::~PicturePickDialog() = default;

int PicturePickDialog::GetOfferedCount() const { return list->GetCellCount(); }

Images::InternalImage* PicturePickDialog::GetChosen() const
{
    // GetSelectedPicture gives 0 without a selection, which is also the number of the first
    // picture, so the selection has to be tested first.
    if (!list->HasSelection())
        return nullptr;
    const int chosen = list->GetSelectedPicture();
    return chosen >= 0 && chosen < static_cast<int>(pictures.size()) ? pictures[static_cast<std::size_t>(chosen)]
                                                                      : nullptr;
}

} // namespace Tovo::Components
