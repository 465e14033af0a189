/*
 * Shows a list of texts in a modal dialog and returns the chosen row numbers, and builds the row
 * texts for a scene's pictures. PictureRows makes one row per picture in the scene's order, so row
 * numbers that Run returns for such a list are indices into the scene's internal images.
 */
#include "tovo/components/PickListDialog.h"

#include "tovo/components/ListView.h"
#include "tovo/components/pictures/PictureListView.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryParameters.h"
#include "tovo/images/InternalImage.h"

#include <QAbstractItemDelegate>
#include <QDialog>
#include <QGridLayout>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QStringListModel>

#include <algorithm>

namespace Tovo::Components {

// Blocks until the dialog closes. An empty result means either that the user cancelled or that
// nothing was selected; the caller cannot tell the two apart.
std::vector<int> PickListDialog::Run(const QString& title, const QStringList& rows, QAbstractItemDelegate* delegate,
                                     bool doubleClickAccepts)
{
    QDialog dialog;
    dialog.setObjectName("pickDialog");
    dialog.setWindowTitle(title);
    dialog.setMinimumWidth(300);
    dialog.setMinimumHeight(500);
    auto* layout = new QGridLayout(&dialog);
    auto* list = new ListView();
    list->setObjectName("pickList");
    list->setViewMode(QListView::ListMode);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setModel(new QStringListModel(rows, list));
    if (delegate) {
        // The list takes ownership and deletes the delegate when the dialog goes out of scope. It
        // must be allocated with new and not be used after Run; with null the list keeps its
        // default delegate.
        delegate->setParent(list);
        list->setItemDelegate(delegate);
    }
    auto* apply = new QPushButton(tr("Apply"));
    apply->setObjectName("applyButton");
    auto* cancel = new QPushButton(tr("Cancel"));
    cancel->setObjectName("cancelButton");
    layout->addWidget(list, 0, 0);
    layout->addWidget(apply, 1, 0);
    layout->addWidget(cancel, 2, 0);
    QObject::connect(apply, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    if (doubleClickAccepts)
        QObject::connect(list, &ListView::mouseDoubleClicked, &dialog, &QDialog::accept);
    std::vector<int> chosen;
    if (dialog.exec() != QDialog::Accepted)
        return chosen;
    // The selection is read while the dialog object still exists, since the list and its selection
    // model are destroyed with it on return.
    for (const QModelIndex& index : list->selectionModel()->selectedRows())
        chosen.push_back(index.row());
    // The selection model promises no row order. Selecting row 4 and then row 1 still returns 1,
    // 4.
    std::sort(chosen.begin(), chosen.end());
    return chosen;
}

QStringList PickListDialog::PictureRows(const Geometry::Geometry& scene)
{
    // The cast is needed because GetInternalImages is called on a const scene; the list is only
    // read here.
    const std::vector<Images::InternalImage*>& pictures = const_cast<Geometry::Geometry&>(scene).GetInternalImages();
    // An index that matches no picture, such as a negative one, leaves every row unmarked.
    const int current = scene.GetParameters().currentImageIndex;
    QStringList rows;
    for (std::size_t i = 0; i < pictures.size(); ++i)
        rows << PictureListView::PictureName(*pictures[i], static_cast<int>(i) == current);
    return rows;
}

} // namespace Tovo::Components
