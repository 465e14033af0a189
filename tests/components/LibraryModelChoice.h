#pragma once
// Chooses a model in the implants library dialog as a user does: its row, then "Use implant".
#include "tests/components/ModalAnswers.h"
#include "tovo/components/ImplantsLibraryDialog.h"

#include <QAbstractItemModel>
#include <QItemSelectionModel>
#include <QTest>
#include <QTreeView>

#include <functional>

namespace Tovo::Test {

/// Picks the library row of the model and clicks "Use implant".
inline std::function<void(QWidget*)> UseModel(const QString& model)
{
    return [model](QWidget* window) {
        auto* dialog = qobject_cast<Components::ImplantsLibraryDialog*>(window);
        ASSERT_NE(dialog, nullptr);
        QTreeView* view = dialog->GetImplantsView();
        QAbstractItemModel* table = view->model();
        int row = 0;
        while (row < table->rowCount() &&
               table->index(row, Components::ImplantsLibraryDialog::ModelColumn).data().toString() != model)
            ++row;
        ASSERT_LT(row, table->rowCount()) << model.toStdString();
        view->selectionModel()->select(table->index(row, 0),
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QPushButton* use = ButtonText(dialog, QStringLiteral("Use implant"));
        ASSERT_NE(use, nullptr);
        QTest::mouseClick(use, Qt::LeftButton);
    };
}

} // namespace Tovo::Test
