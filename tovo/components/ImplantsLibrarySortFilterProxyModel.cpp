/*
 * Decides which rows of the implants table are shown and in what order, reading the values back
 * from the displayed cell texts. A row has to pass Qt's own pattern test before the filter record
 * narrows it by producer, line and one size. Sorting departs from Qt's only for the length and top
 * columns while the reference sort is on. The filter record is read at each test through a pointer
 * that is not owned, so it must outlive its use here.
 */
#include "tovo/components/ImplantsLibrarySortFilterProxyModel.h"

#include "tovo/implants/ImplantLayer.h"
#include "tovo/implants/ImplantSettings.h"

#include <QLocale>

#include <cmath>

namespace Tovo::Components {

namespace {

constexpr int ProducerColumn = 1;
constexpr int LineColumn = 2;
constexpr int LengthColumn = 4;
constexpr int TopColumn = 5;
constexpr double Tolerance = 1e-5;

} // namespace

ImplantsLibrarySortFilterProxyModel::ImplantsLibrarySortFilterProxyModel(QObject* parent)
    : QSortFilterProxyModel(parent)
{
}

ImplantsLibrarySortFilterProxyModel::~ImplantsLibrarySortFilterProxyModel() = default;

double ImplantsLibrarySortFilterProxyModel::Number(int sourceRow, int column) const
{
    // Parsed with the default locale, so the cells must be written with the same decimal sign; a
    // text that is no number counts as 0.
    return QLocale().toDouble(sourceModel()->index(sourceRow, column).data().toString());
}

bool ImplantsLibrarySortFilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    if (!QSortFilterProxyModel::filterAcceptsRow(sourceRow, sourceParent))
        return false;
    if (!m_Filter)
        return true;
    const auto text = [&](int column) { return sourceModel()->index(sourceRow, column).data().toString(); };
    const QString producer = QString::fromStdWString(m_Filter->GetProducer());
    // An empty producer or line in the record sets no condition.
    if (!producer.isEmpty() && text(ProducerColumn) != producer)
        return false;
    const QString line = QString::fromStdWString(m_Filter->GetLine());
    if (!line.isEmpty() && text(LineColumn) != line)
        return false;
    const Implants::ImplantLayer* body = m_Filter->GetLayer(0);
    if (!body)
        return true;
    const double radius = body->GetTopRadius();
    const double length = body->GetHeight();
    if (std::abs(radius) < Tolerance)
        return std::abs(Number(sourceRow, LengthColumn) - length) < Tolerance;
    // The column shows a diameter and the record holds a radius, hence the half: a cell of 4.5
    // matches a radius of 2.25.
    if (std::abs(length) < Tolerance)
        return std::abs(Number(sourceRow, TopColumn) * 0.5 - radius) < Tolerance;
    return true;
}

bool ImplantsLibrarySortFilterProxyModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    if (!m_ReferenceSort || (left.column() != LengthColumn && left.column() != TopColumn))
        return QSortFilterProxyModel::lessThan(left, right);
    // Sums both deviations, so either column gives the same order. For a target of 4 by 10, a row
    // of 4.5 by 11 scores 1.5 and comes after one of 3.75 by 10, which scores 0.25.
    const auto distance = [this](int row) {
        return std::abs(float(Number(row, TopColumn)) - m_TargetDiameter) +
            std::abs(float(Number(row, LengthColumn)) - m_TargetLength);
    };
    return distance(left.row()) < distance(right.row());
}

} // namespace Tovo::Components
