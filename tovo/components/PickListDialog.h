#pragma once
// A modal list of rows to choose from, with "Apply" and "Cancel": the pictures or notes a view
// cell may show, the picture to make the cephalometry picture.
#include <QCoreApplication>
#include <QStringList>

#include <vector>

class QAbstractItemDelegate;

namespace Tovo::Geometry {
class Geometry;
}

namespace Tovo::Components {

class PickListDialog
{
    Q_DECLARE_TR_FUNCTIONS(PickListDialog)
public:
    /// Runs the list of rows under title; the rows chosen, in ascending order, empty when
    /// cancelled. delegate (taken over; may be null) paints the rows; with doubleClickAccepts a
    /// double click on a row chooses it.
    static std::vector<int> Run(const QString& title, const QStringList& rows, QAbstractItemDelegate* delegate,
                                bool doubleClickAccepts);
    /// One row per picture of the scene, in its order, named as the picture lists name them.
    static QStringList PictureRows(const Geometry::Geometry& scene);
};

} // namespace Tovo::Components
